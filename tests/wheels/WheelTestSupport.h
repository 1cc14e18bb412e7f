// SPDX-License-Identifier: MIT
#pragma once

// Shared fixtures of the wheel window tests: a small icon store of solid
// coloured icons, a recording sound system, the wheel layouts, and reading
// colours back from pictures.

#include "IconSystem.h"
#include "RecordingSoundSystem.h"
#include "ScreenGrab.h"
#include "SystemHolder.h"
#include "TestSupport.h"
#include "wxDVStaticTextXmlHandler.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

// Colours as plain values, so failures print them.
struct Rgb
{
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "RGB(" << c.r << ", " << c.g << ", " << c.b << ")";
}

inline Rgb PixelAt(const wxImage& image, int x, int y)
{
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

// Pixels of `shown` that differ from `expected` (their common size).
inline int Differing(const wxImage& shown, const wxImage& expected)
{
    int differing = 0;
    for (int y = 0; y < expected.GetHeight(); ++y) {
        for (int x = 0; x < expected.GetWidth(); ++x) {
            differing += PixelAt(shown, x, y) == PixelAt(expected, x, y) ? 0 : 1;
        }
    }
    return differing;
}

constexpr Rgb kGround{68, 68, 68};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kCyan{0, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kLowFill{255, 255, 255};
constexpr Rgb kMediumFill{146, 146, 146};
constexpr Rgb kRimMark{255, 200, 0};

// The contrast ratio of two colours as WCAG defines it, from 1 (the same
// lightness) to 21 (black on white).
inline double ContrastRatio(const Rgb& a, const Rgb& b)
{
    const auto luminance = [](const Rgb& c) {
        const auto channel = [](int value) {
            const double v = value / 255.0;
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Icon colours: entry i of the test store is a solid square of colour i.
const std::vector<Rgb> kIconColours = {
    {200, 30, 30}, {30, 200, 30}, {200, 200, 30}, {200, 30, 200}, {30, 120, 200}, {250, 150, 40},
};

// Puts an icon store holding kIconColours.size() solid icons (20 x 20) into
// the holder for the lifetime of the object, and the previous one back after.
class ScopedTestIcons
{
public:
    ScopedTestIcons()
    {
        m_previous = GetIconSystemHolder()->m_instance;
        GetIconSystemHolder()->m_instance = &m_store;
        wxLogNull quiet; // the entries are made from no file
        for (const Rgb& colour : kIconColours) {
            IconEntry entry(wxT("test-icon.bmp"));
            wxImage image(20, 20);
            image.SetRGB(wxRect(0, 0, 20, 20), colour.r, colour.g, colour.b);
            entry.m_image = image;
            m_store.m_icons.push_back(entry);
        }
    }
    ~ScopedTestIcons() { GetIconSystemHolder()->m_instance = m_previous; }

    IconSystem m_store;

private:
    IconSystem* m_previous = nullptr;
};

// A recording fake in the sound system's holder while the object lives.
class ScopedRecordingSound
{
public:
    ScopedRecordingSound()
    {
        m_previous = GetSoundSystemHolder()->m_instance;
        GetSoundSystemHolder()->m_instance = &m_sound;
    }
    ~ScopedRecordingSound() { GetSoundSystemHolder()->m_instance = m_previous; }

    RecordingSoundSystem m_sound;

private:
    SoundSystem* m_previous = nullptr;
};

// The toolkit's handlers, ours, and the two wheel layouts, in the global
// loader the wheel windows use. Loaded once per test program.
inline bool LoadWheelLayouts()
{
    static bool loaded = false;
    if (!loaded) {
        wxXmlResource* res = wxXmlResource::Get();
        res->InitAllHandlers();
        res->AddHandler(new wxDVStaticTextXmlHandler);
        const wxString dir = SourceDir() + wxT("/resource/");
        loaded = res->Load(dir + wxT("wheel_panel.xrc")) && res->Load(dir + wxT("volume_popup_menu.xrc"));
    }
    return loaded;
}
