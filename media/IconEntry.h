// SPDX-License-Identifier: MIT
#pragma once

#include "FileResource.h"

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/string.h>

// The sound's bitmap drawn onto the base triangle: centred across the
// triangle's width, its centre a third of the way down. White is transparent
// in both; the result keeps the mask of the triangle's own white pixels, so
// the icon never fills a white part of the triangle. Answers wxNullBitmap
// when either file does not load as a BMP.
wxBitmap ComposePaletteBitmap(const wxString& trianglePath, const wxString& iconPath);

// One entry of the icon table: a sound's bitmap in the two forms the program
// shows it, an image the wheels scale and a palette icon.
class IconEntry : public FileResource
{
public:
    explicit IconEntry(const wxString& path);
    // An entry of a bitmap the program drew, named key in the table.
    IconEntry(const wxString& key, const wxBitmap& bitmap);
    IconEntry(const IconEntry&) = default;
    IconEntry(IconEntry&&) = default;
    IconEntry& operator=(const IconEntry&) = default;
    IconEntry& operator=(IconEntry&&) = default;
    ~IconEntry() override;

    bool Reset() override;
    bool Initialize() override;
    bool Shutdown() override;
    // Always answers true; a bitmap that did not load leaves m_image and
    // m_paletteIcon invalid, which the icon store reports, and m_loadError
    // says why. Only regular files are read.
    bool Load(const wxString& path) override;

    wxImage m_image;
    wxIcon m_paletteIcon;

    // The file of the picture drawn at twice the size, beside the icon:
    // "kick.bmp" has "kick@2x.bmp".
    static wxString DoubledPath(const wxString& path);

    // What a slot of `pixels` screen pixels scales its icon from: the picture
    // drawn at twice the size when the icon has one and the slot is larger
    // than m_image, so a large slot is not the small picture enlarged;
    // m_image otherwise. The doubled picture is read on first need.
    const wxImage& SourceFor(int pixels) const;

    // The palette icon for a screen of two or more pixels per window pixel:
    // a bitmap of scale factor 2, of twice the pixels of m_paletteIcon. It is
    // the doubled icon on the doubled base when both are drawn; otherwise
    // m_paletteIcon's pixels each made a square of four, so the screen shows
    // them sharp rather than smoothed. Invalid when m_paletteIcon is.
    const wxBitmap& DoubledPalette() const;

private:
    // Reads the doubled picture and makes the doubled palette icon, once.
    void MakeDoubled() const;

    // Read from a file, which may have a doubled drawing beside it.
    bool m_fromFile = false;
    mutable bool m_doubledMade = false;
    mutable wxImage m_doubledImage;
    mutable wxBitmap m_doubledPalette;

    // Keeps image (white transparent) and palette as the icon; one that is
    // not ok leaves its form invalid.
    void Take(const wxImage& image, const wxBitmap& palette);
};
