// SPDX-License-Identifier: MIT
#include "MenuCommands.h"

#include "DrovanaAbout.h"
#include "ExportCommands.h"
#include "HistoryEditMenu.h"
#include "PlaybackCommands.h"
#include "PolySchedule.h"
#include "RhythmFiles.h"
#include "RhythmSession.h"
#include "SoundSetChooser.h"
#include "WheelEditor.h"
#include "wxDiagnosticDialog.h"
#include "wxHelpWindow.h"

#include <wx/accel.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/numdlg.h>
#include <wx/xrc/xmlres.h>

namespace {

// Connects the frame's menu items to the objects that do their work and carries session changes
// back to the window. The constructor binds the handlers first, then registers as a session
// observer. From then on commands run from the menu to the files, exports, sound sets or session,
// while FileStateChanged and HistoryChanged bring the title and the Edit menu up to date. A
// command that needs a playable tempo asks PlaybackCommands before it starts.
const char* const kNotExported = "Nothing was exported.";
const char* const kLineUpCaption = "Loop Until They Line Up";
const char* const kLineUpPrompt = "Every wheel loops until all of them end together on a shared downbeat.";
const char* const kLineUpLabel = "Times the wheels line up:";
constexpr long kMaxLineUpCycles = 100;

} // namespace

MenuCommands::MenuCommands(wxFrame& frame, RhythmSession& session, RhythmFiles& files, ExportCommands& exports,
                           PlaybackCommands& playback, SoundSetChooser& sets, wxWindow* strip)
    : m_frame(frame)
    , m_session(session)
    , m_files(files)
    , m_exports(exports)
    , m_playback(playback)
    , m_sets(sets)
    , m_strip(strip)
{
    BindFileMenu();
    // ConnectEditMenu uses the menu bar without a test of its own. With no bar, m_editMenu stays
    // null and HistoryChanged does nothing.
    if (m_frame.GetMenuBar() != nullptr) {
        ConnectEditMenu();
    }
    // The handler is captured by value, because the lambdas passed in are temporaries that end
    // with the call while the binding lives on.
    const auto bind = [this](const char* item, auto&& handler) {
        m_frame.Bind(wxEVT_MENU, [handler](wxCommandEvent& event) { handler(event); }, XRCID(item));
    };
    m_frame.Bind(wxEVT_MENU, [this](wxCommandEvent&) { m_session.Undo(); }, wxID_UNDO);
    m_frame.Bind(wxEVT_MENU, [this](wxCommandEvent&) { m_session.Redo(); }, wxID_REDO);
    bind("sounds_menu_add", [this](wxCommandEvent&) { m_sets.ChooseSetToAdd(); });
    bind("sounds_menu_remove", [this](wxCommandEvent&) { m_sets.ChooseSetToRemove(); });
    bind("option_menu_line_up", [this](wxCommandEvent&) { LoopUntilLinedUp(); });
    bind("view_menu_strip", [this](wxCommandEvent& event) {
        if (m_strip != nullptr) {
            // For a check item the event carries the new state. Layout is needed because showing
            // or hiding a child does not make the sizer share out the space again.
            m_strip->Show(event.IsChecked());
            m_frame.Layout();
        }
    });
    bind("help_menu_help", [this](wxCommandEvent&) { wxHelpWindow::ShowFor(&m_frame); });
    bind("help_menu_diagnostics", [this](wxCommandEvent&) {
        wxDiagnosticDialog dialog(&m_frame);
        dialog.ShowModal();
    });
    bind("help_menu_about", [this](wxCommandEvent&) { ShowDrovanaAbout(&m_frame); });
    m_session.AddObserver(*this);
    // No notification has arrived yet, so the first title is set by hand. The Edit menu had its
    // first update in ConnectEditMenu.
    FileStateChanged();
}

MenuCommands::~MenuCommands()
{
    m_session.RemoveObserver(*this);
}

void MenuCommands::BindFileMenu()
{
    m_frame.Bind(wxEVT_MENU, [this](wxCommandEvent&) { m_files.New(); }, XRCID("file_menu_new"));
    m_frame.Bind(wxEVT_MENU, [this](wxCommandEvent&) { m_files.Open(); }, XRCID("file_menu_open"));
    m_frame.Bind(wxEVT_MENU, [this](wxCommandEvent&) { m_files.Save(); }, XRCID("file_menu_save"));
    m_frame.Bind(wxEVT_MENU, [this](wxCommandEvent&) { m_files.SaveAs(); }, XRCID("file_menu_saveas"));
    // The nine ids are consecutive, so the difference is an index from 0: wxID_FILE3 opens entry
    // 2. The bound range keeps the difference from going negative before the cast.
    m_frame.Bind(
        wxEVT_MENU,
        [this](wxCommandEvent& event) { m_files.OpenRecent(static_cast<size_t>(event.GetId() - wxID_FILE1)); },
        wxID_FILE1, wxID_FILE9);
    // What is exported is what plays, at the tempo that plays.
    m_frame.Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            // TempoPlayable has already told the user when it returns false, so a refusal needs no
            // message here.
            if (m_playback.TempoPlayable("Export Audio", kNotExported)) {
                m_exports.ExportAudio(m_playback.GetTransport().IsRepeating());
            }
        },
        XRCID("file_menu_export_audio"));
    m_frame.Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            if (m_playback.TempoPlayable("Export MIDI", kNotExported)) {
                m_exports.ExportMidi();
            }
        },
        XRCID("file_menu_export_midi"));
    m_frame.Bind(wxEVT_MENU, [this](wxCommandEvent&) { m_exports.ExportPicture(); }, XRCID("file_menu_export_picture"));
    m_frame.Bind(wxEVT_MENU, [this](wxCommandEvent&) { m_exports.Print(); }, XRCID("file_menu_print"));
    // Through the close event, so Exit asks like the close box.
    m_frame.Bind(wxEVT_MENU, [this](wxCommandEvent&) { m_frame.Close(); }, XRCID("file_menu_exit"));
}

void MenuCommands::ConnectEditMenu()
{
    wxMenu* editMenu = nullptr;
    // The Edit menu is found as the menu that holds the Undo item, so its title and position do
    // not matter.
    if (m_frame.GetMenuBar()->FindItem(wxID_UNDO, &editMenu) == nullptr || editMenu == nullptr) {
        return;
    }
    m_editMenu = editMenu;
    HistoryEditMenu::Update(m_session.GetHistory(), *editMenu);
    editMenu->AppendSeparator();
    WheelEditor::AppendCommands(*editMenu);
    // This sends the same wxID_REDO command as the menu item, so the handler bound in the
    // constructor serves both. The table replaces one set on the frame earlier.
    wxAcceleratorEntry redo(wxACCEL_CTRL, 'Y', wxID_REDO);
    m_frame.SetAcceleratorTable(wxAcceleratorTable(1, &redo));
}

void MenuCommands::LoopUntilLinedUp()
{
    // The dialog starts at 1 and accepts 1 to 100; cancelling returns -1, which the test below
    // catches.
    const long cycles =
        wxGetNumberFromUser(kLineUpPrompt, kLineUpLabel, kLineUpCaption, 1, 1, kMaxLineUpCycles, &m_frame);
    // Cancelled: the loops stay as they are.
    if (cycles < 1) {
        return;
    }
    // All loop counts are worked out before the first SetLoops, so the edits in the loop cannot
    // affect the counts still to be set.
    const std::vector<int> loops = m_session.GetSchedule().LoopsToLineUp(static_cast<int>(cycles));
    for (size_t wheel = 0; wheel < loops.size(); ++wheel) {
        m_session.SetLoops(static_cast<int>(wheel), loops[wheel]);
    }
}

void MenuCommands::FileStateChanged()
{
    m_files.UpdateTitle();
}

void MenuCommands::HistoryChanged()
{
    if (m_editMenu != nullptr) {
        HistoryEditMenu::Update(m_session.GetHistory(), *m_editMenu);
    }
}
