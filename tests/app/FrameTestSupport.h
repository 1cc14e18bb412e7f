// SPDX-License-Identifier: MIT
#pragma once

// What start-up prepares before it builds the main frame, and helpers to
// drive the frame with the real mouse.

#include "GtestDialogHook.h"
#include "IconSystem.h"
#include "ResourceFiles.h"
#include "RhythmSession.h"
#include "SampleDecoding.h"
#include "SlotVolume.h"
#include "SoundSystem.h"
#include "SystemHolder.h"
#include "TestSupport.h"
#include "wxControlPanel.h"
#include "wxDVStaticBitmap.h"
#include "wxDVStaticTextXmlHandler.h"
#include "wxDragPicture.h"
#include "wxDrawWindow.h"
#include "PlaybackCommands.h"
#include "wxDrovanaFrame.h"
#include "wxSoundPalette.h"
#include "wxSoundPanel.h"
#include "wxWheelPanel.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/xrc/xmlres.h>

#include <cmath>
#include <vector>

// The project root holds the real "resource" and "Sounds" folders.
inline void UseProjectFolders()
{
    wxSetWorkingDirectory(SourceDir());
}

// Layouts, sound system and icon store, once per process, as start-up does.
inline bool PrepareStartup()
{
    static bool ready = false;
    if (ready) {
        return true;
    }
    UseProjectFolders();
    wxXmlResource* layouts = wxXmlResource::Get();
    layouts->InitAllHandlers();
    layouts->AddHandler(new wxDVStaticTextXmlHandler);
    const wxString folder = DataFolderPath("resource");
    for (const char* file : {"main_dialog.xrc", "drovana_frame.xrc", "drovana_menubar.xrc", "wheel_panel.xrc",
                             "sound_panel.xrc", "control_panel.xrc", "volume_popup_menu.xrc",
                             "preferences_dialog.xrc", "euclid_dialog.xrc", "practice_dialog.xrc"}) {
        if (!layouts->Load(folder + file)) {
            return false;
        }
    }
    ready = GetSoundSystemHolder()->m_instance->Initialize() && GetIconSystemHolder()->m_instance->Initialize();
    return ready;
}

// A main frame built and shown like start-up does, destroyed at the end.
class ShownFrame
{
public:
    explicit ShownFrame(wxDrovanaFrame* made = new wxDrovanaFrame(nullptr))
        : frame(made)
    {
        frame->Show(true);
        frame->Raise();
        WaitFor([this] { return frame->IsShownOnScreen(); });
        // Shown, the frame decodes its samples in idle time: the tests start
        // from a frame that has done so, as a user who looks first does.
        WaitFor([this] { return !frame->GetSampleDecoding() || frame->GetSampleDecoding()->IsDone(); });
        Settle(150);
    }

    ~ShownFrame()
    {
        frame->Destroy();
        Settle(50);
    }

    ShownFrame(const ShownFrame&) = delete;
    ShownFrame& operator=(const ShownFrame&) = delete;

    wxDrovanaFrame* const frame;
};

// Writes a copy of the frame's rhythm to a ".dv" file, as the session does
// for every save; false when it was not written.
inline bool SaveCopy(wxDrovanaFrame* frame, const wxString& path)
{
    wxString problem;
    return frame->GetSession().SaveCopy(path, problem);
}

// Opens a ".dv" file as a new, untitled rhythm without the question about
// the rhythm shown, then tells what the window tells after an open (damaged
// extras, unshown wheels, lost sounds); false, changing nothing and telling
// nothing, when the file is no rhythm.
inline bool OpenCopyQuietly(wxDrovanaFrame* frame, const wxString& path)
{
    wxString problem;
    RhythmSession::OpenReport report;
    if (!frame->GetSession().OpenCopy(path, problem, &report)) {
        return false;
    }
    frame->GetFiles().WarnIfExtrasDamaged(path, report.m_extrasWarning);
    frame->GetFiles().WarnIfWheelsUnshown(path, report.m_unshownWheels);
    frame->GetFiles().WarnIfSoundsLost(path, report.m_lostSounds);
    return true;
}

inline wxPoint ScreenCentre(wxWindow* window)
{
    const wxRect rect = window->GetScreenRect();
    return rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2);
}

// Moves the real pointer in small steps, letting the toolkit see each one.
inline void MoveMouse(wxUIActionSimulator& sim, const wxPoint& from, const wxPoint& to, int steps = 8)
{
    for (int i = 1; i <= steps; ++i) {
        sim.MouseMove(from + (to - from) * i / steps);
        Settle(15);
    }
}

inline void Click(wxWindow* window)
{
    wxUIActionSimulator sim;
    sim.MouseMove(ScreenCentre(window));
    Settle(30);
    sim.MouseClick();
    Settle(60);
}

// A screen point inside slot `slot` of a wheel panel's drawing, or
// wxDefaultPosition when the drawing shows no such slot.
inline wxPoint SlotScreenPoint(wxWheelPanel* panel, int slot)
{
    wxWindow* drawing = panel->m_drawWindow;
    const wxSize size = drawing->GetClientSize();
    const wxPoint centre = panel->m_display.CentreOf(size);
    // Search outwards from the centre so the point lies well inside the slot.
    for (int radius = 0; radius < size.x + size.y; radius += 2) {
        for (int degrees = 0; degrees < 360; degrees += 3) {
            const double phi = degrees * 3.14159265358979 / 180.0;
            const wxPoint point(centre.x + int(radius * std::sin(phi)), centre.y - int(radius * std::cos(phi)));
            if (panel->m_display.HitTestIn(point, size) == slot && panel->m_display.HitTestIn(point + wxPoint(3, 3), size) == slot &&
                panel->m_display.HitTestIn(point - wxPoint(3, 3), size) == slot) {
                return drawing->ClientToScreen(point);
            }
        }
    }
    return wxDefaultPosition;
}

// The picture a drag shows under the mouse, a window of its own among the
// children of the window holding the drag; null when no drag is on.
inline wxDragPicture* FindDragPicture(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren()) {
        if (auto* picture = dynamic_cast<wxDragPicture*>(child)) {
            return picture;
        }
        if (wxDragPicture* picture = FindDragPicture(child)) {
            return picture;
        }
    }
    return nullptr;
}

// Drags palette position `paletteIndex` with the real mouse and releases it
// at the screen point `target`.
inline void DragPaletteTo(wxDrovanaFrame* frame, int paletteIndex, const wxPoint& target)
{
    wxUIActionSimulator sim;
    const wxPoint from = ScreenCentre(frame->GetPalette()->GetIcon(int(paletteIndex)));
    sim.MouseMove(from);
    Settle(30);
    sim.MouseDown();
    WaitFor([frame] { return FindDragPicture(frame) != nullptr; }, 1000);
    MoveMouse(sim, from, target);
    sim.MouseUp();
    WaitFor([frame] { return FindDragPicture(frame) == nullptr; }, 1000);
    Settle(50);
}

// Counts the edits the session stores: every change of the rhythm it tells
// (a mute, which is no edit, changes no rhythm), but not a rhythm replaced
// whole (New, Open, undo and redo).
class CountingFrame : public wxDrovanaFrame
{
public:
    CountingFrame() : wxDrovanaFrame(nullptr), m_counter(GetSession())
    {
        GetSession().AddObserver(m_counter);
    }
    ~CountingFrame() override { GetSession().RemoveObserver(m_counter); }

    struct Counter : SessionObserver
    {
        explicit Counter(RhythmSession& session) : m_session(session), m_seen(session.GetRhythm()) {}
        void WheelChanged(int) override { Look(); }
        void TempoChanged() override { Look(); }
        void WheelCountChanged() override { Look(); }
        void RhythmReplaced() override { m_seen = m_session.GetRhythm(); }
        void Look()
        {
            if (m_session.GetRhythm() != m_seen) {
                m_seen = m_session.GetRhythm();
                ++m_edits;
            }
        }
        RhythmSession& m_session;
        Rhythm m_seen;
        int m_edits = 0;
    };

    int Edits() const { return m_counter.m_edits; }

private:
    Counter m_counter;
};

// Picks an item of a choice the way a user does with the keyboard.
inline bool SelectItem(wxChoice* choice, const wxString& text)
{
    choice->SetFocus();
    Settle(30);
    wxUIActionSimulator sim;
    return sim.Select(text);
}

inline wxArrayInt Ints(std::initializer_list<int> values)
{
    wxArrayInt list;
    for (int value : values) {
        list.Add(value);
    }
    return list;
}

inline std::vector<int> SlotIcons(wxWheelPanel* panel)
{
    wxArrayInt icons;
    panel->GetSlotIcons(icons);
    return std::vector<int>(icons.begin(), icons.end());
}

inline std::vector<int> SlotSounds(wxWheelPanel* panel)
{
    wxArrayInt sounds;
    panel->GetSlotSounds(sounds);
    return std::vector<int>(sounds.begin(), sounds.end());
}

// Puts icons (wheel order) and sounds (play order) on a wheel of as many
// slots, through the session the wheel shows, each slot as one edit.
inline void PutSlots(wxWheelPanel* wheel, const wxArrayInt& icons, const wxArrayInt& sounds)
{
    RhythmSession& session = wheel->GetSession();
    const int index = wheel->GetWheelIndex();
    const int count = int(icons.size());
    ASSERT_TRUE(wheel->SetSlotCount(count));
    for (int step = 0; step < count; ++step) {
        const int position = ConvertSlotIndex(step, count);
        WheelSlot slot = session.GetSlot(index, position);
        slot.icon = icons[size_t(position)];
        slot.sample = step < int(sounds.size()) ? sounds[size_t(step)] : -1;
        session.SetSlot(index, position, slot);
    }
    ASSERT_EQ(session.GetSlotCount(index), count);
}

// Gives a wheel's slots these volumes (play order), each as one edit.
inline void PutVolumes(wxWheelPanel* wheel, const wxArrayInt& volumes)
{
    RhythmSession& session = wheel->GetSession();
    const int index = wheel->GetWheelIndex();
    const int count = session.GetSlotCount(index);
    for (int step = 0; step < count && step < int(volumes.size()); ++step) {
        session.SetVolume(index, ConvertSlotIndex(step, count), volumes[size_t(step)]);
    }
}

// Puts icons and sounds on a wheel of as many slots and types its loop text.
inline void FillWheel(wxWheelPanel* wheel, const wxArrayInt& icons, const wxArrayInt& sounds, const wxString& loops)
{
    PutSlots(wheel, icons, sounds);
    auto* loopText = wxDynamicCast(wheel->FindWindow(XRCID("edit_loop")), wxTextCtrl);
    ASSERT_NE(loopText, nullptr);
    // As typing does: the box tells its text, and a count goes to the session.
    loopText->SetValue(loops);
}

// What a message box showed.
struct SeenMessage
{
    bool shown = false;
    wxWindow* parent = nullptr;
    wxString caption;
    wxString message;
    long style = 0;
    wxString yesLabel;
    wxString noLabel;
};

// Answers a message box with `answer` (wxID_OK; or wxID_YES, wxID_NO,
// wxID_CANCEL for Save / Don't Save / Cancel), noting what it showed.
class AnswerMessage : public wxExpectModalBase<wxMessageDialog, AnswerMessage>
{
public:
    AnswerMessage(SeenMessage& seen, int answer) : m_seen(&seen), m_answer(answer) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        m_seen->shown = true;
        m_seen->parent = dialog->GetParent();
        m_seen->caption = dialog->GetCaption();
        m_seen->message = dialog->GetMessage();
        m_seen->style = dialog->GetMessageDialogStyle();
        m_seen->yesLabel = dialog->GetYesLabel();
        m_seen->noLabel = dialog->GetNoLabel();
        return m_answer;
    }

private:
    SeenMessage* m_seen;
    int m_answer;
};
