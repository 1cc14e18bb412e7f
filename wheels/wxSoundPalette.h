// SPDX-License-Identifier: MIT
#pragma once

#include "PaletteHost.h"
#include "SoundDrag.h"
#include "SoundSet.h"
#include "WheelPattern.h"

#include <wx/panel.h>

#include <functional>
#include <vector>

class wxDVStaticBitmap;
class wxGridSizer;
class wxStaticText;

// The sounds of one set in a row of icons above a row of names, the rest
// first. One position is the chosen one (its name in bold): the sound that
// Enter, the fills and the Euclidean fill place. Pressing an icon plays its
// sound, chooses it and starts dragging it; where the drag is let go is
// handed on, with the sound as a slot, to whoever places it.
class wxSoundPalette : public wxPanel, public PaletteHost
{
public:
    // The position chosen last, where a position is asked for.
    static constexpr int kChosen = -1;

    // The screen point where a drag from the palette was let go, and the
    // sound it carried as a slot at high volume.
    using Drop = std::function<void(const wxPoint& screen, const WheelSlot& slot)>;

    // Shows `set` (none: the rest alone); restIcon is the rest's icon.
    wxSoundPalette(wxWindow* parent, const SoundSet* set, int restIcon);
    ~wxSoundPalette() override;

    // Shows another set, keeping the chosen position where the new set has
    // it, and grows the window when its entries no longer fit.
    void ShowSet(const SoundSet* set, int restIcon);
    void SetDropHandler(Drop drop) { m_drop = std::move(drop); }

    // Positions, the rest included.
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    int GetChosen() const { return m_chosen; }
    // Chooses a position (kept inside the palette) without playing it.
    void Choose(int position);
    // Chooses the position `delta` places after (before) the chosen one,
    // round the ends, and plays it as a press would.
    void StepChosen(int delta);

    // The sound of `position` (kChosen: the chosen one) as a slot at high
    // volume; false for a position the palette does not have.
    bool GetSlot(int position, WheelSlot& slot) const;
    // The sample (-1 for none) and icon index (0 for none) of a sound
    // position; the rest and positions beyond the set have none.
    int GetSampleIndex(int position) const;
    int GetIconIndex(int position) const;

    // True while a sound from the palette is under the mouse.
    bool IsDragging() const { return m_drag.IsOn(); }

    // The controls of a position, for whoever needs its place on the screen;
    // null beyond the palette.
    wxDVStaticBitmap* GetIcon(int position) const;
    wxStaticText* GetNameLabel(int position) const;

    // PaletteHost: a press on an icon.
    void PlayPaletteSound(const int& paletteIndex) override;
    void BeginPaletteDrag(const int& paletteIndex, const wxPoint& offset) override;

    // Only icons and names: the keyboard passes by.
    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

private:
    // The palette picture of a position for a screen of `scale` pixels per
    // window pixel; invalid when its icon did not load.
    wxBitmap PaletteBitmap(int position, double scale) const;

    struct Entry
    {
        wxString label;
        wxString tooltip;
        int icon = 0;
        int sample = -1;
    };

    void BuildEntries(const SoundSet* set, int restIcon);
    void CreateControls();
    void DestroyControls();
    // Bold for the chosen position's name, normal for the others.
    void ShowChosen();
    // The window grows (never shrinks) until every entry fits.
    void GrowWindowToFit();
    void Released(const wxPoint& screen);

    std::vector<Entry> m_entries;
    std::vector<wxDVStaticBitmap*> m_icons;
    std::vector<wxStaticText*> m_labels;
    wxGridSizer* m_iconRow = nullptr;
    wxGridSizer* m_labelRow = nullptr;
    int m_chosen = 1;
    // The slot the drag carries.
    WheelSlot m_carried;
    SoundDrag m_drag;
    Drop m_drop;
};
