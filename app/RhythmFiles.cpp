// SPDX-License-Identifier: MIT
#include "RhythmFiles.h"

#include "MessageText.h"
#include "RhythmSession.h"

#include <wx/config.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>
#include <wx/toplevel.h>
#include <wx/xrc/xmlres.h>

namespace
{

// Carries out the file commands by putting dialogs and messages around the session, which does the
// actual reading and writing. Opening runs through Load, which reports a failure or the losses of
// a successful open; saving runs through SaveFile. Both end in StoredAs when the path becomes the
// current file, which updates the Recent list and the remembered folder in wxConfig. Commands that
// drop the rhythm call ConfirmDiscard first, because OpenFile itself does not ask.
const char* const kRhythmFileMessage = "Choose a Drovana File";
const char* const kSaveAsTitle = "Save Rhythm As";
// The name Save As offers for a rhythm that has no file yet.
const char* const kUntitledName = "Untitled.dv";
const char* const kRhythmFileWildcard = "Drovana Files (*.dv)|*.dv|All Files (*.*)|*.*";
const char* const kProgramCaption = "Drovana";
const char* const kOpenFailedCaption = "Open Failed";
const char* const kSaveFailedCaption = "Save Failed";
const char* const kRecentLabel = "&Recent";
const char* const kRecentHelp = "Open a rhythm file used lately";
const char* const kExtrasDamagedCaption = "Rhythm Opened Without Its Extra Settings";
const char* const kExtrasDamagedText =
    "The extra settings at the end of \"%s\" are damaged (%s).\n\n"
    "The rhythm opened without them: every wheel plays one slot a beat.";
const char* const kRecentMissingCaption = "File Not Found";
const char* const kWheelsUnshownCaption = "More Wheels Than Shown";
const char* const kWheelsUnshownText =
    "\"%s\" has %d wheels; Drovana shows and plays the first %d.\n\n"
    "%s and saved with the rhythm, but not shown or played. Choosing another number of wheels leaves %s out.";
const char* const kSoundsLostCaption = "Sounds Not Found";
const char* const kSoundsLostText =
    "\"%s\" uses sounds that are in none of the sound sets now; these slots are rests:\n\n%s\n\n"
    "Add their sound set again (Sounds > Add Sound Set...) and open the rhythm again to hear them.";

// A reason as a sentence of its own.
wxString Sentence(const wxString& reason)
{
    // Text that is empty stays empty, which also keeps text[0] within bounds; "disk is full"
    // becomes "Disk is full."
    if (reason.empty()) {
        return reason;
    }
    wxString text = reason;
    text[0] = wxToupper(text[0]);
    return text.EndsWith(".") ? text : text + ".";
}

} // namespace

RhythmFiles::RhythmFiles(wxTopLevelWindow& window, RhythmSession& session) : m_window(window), m_session(session)
{
    // wxConfigBase::Get can return null, and the session then keeps the folder it has.
    if (wxConfigBase* config = wxConfigBase::Get()) {
        m_session.GetFileState().SetLastFolder(config->Read(kLastFolderKey, wxString()));
    }
}

const wxString& RhythmFiles::GetFileName() const
{
    return m_session.GetPath();
}

bool RhythmFiles::IsModified()
{
    return m_session.IsModified();
}

void RhythmFiles::UpdateTitle()
{
    m_window.SetTitle(m_session.GetTitle());
}

bool RhythmFiles::ConfirmDiscard()
{
    if (!IsModified()) {
        return true;
    }
    wxMessageDialog question(&m_window, MessageText::Fit(m_session.GetFileState().GetSaveQuestion()), kProgramCaption,
                             wxYES_NO | wxCANCEL | wxICON_QUESTION);
    question.SetYesNoLabels("&Save", "Do&n't Save");
    switch (question.ShowModal()) {
    case wxID_YES:
        // Choosing Save lets the caller go on only if the file was written; cancelling the Save As
        // chooser or a failed write returns false and keeps the rhythm on the screen.
        return Save();
    case wxID_NO:
        return true;
    // Covers Cancel and closing the question by other means.
    default:
        return false;
    }
}

void RhythmFiles::New()
{
    if (!ConfirmDiscard()) {
        return;
    }
    m_session.New();
}

void RhythmFiles::Open()
{
    if (!ConfirmDiscard()) {
        return;
    }
    const wxString current = GetFileName().empty() ? wxString() : wxFileName(GetFileName()).GetFullName();
    wxFileDialog dialog(&m_window, kRhythmFileMessage, DialogFolder(), current, kRhythmFileWildcard,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() == wxID_OK) {
        OpenFile(dialog.GetPath());
    }
}

bool RhythmFiles::Save()
{
    // An untitled rhythm has no path to write to, so Save turns into Save As and takes over its
    // result.
    if (GetFileName().empty()) {
        return SaveAs();
    }
    return SaveFile(GetFileName());
}

bool RhythmFiles::SaveAs()
{
    // A name is always offered: with none the chooser's name field showed ".".
    const wxString current =
        GetFileName().empty() ? wxString(kUntitledName) : wxFileName(GetFileName()).GetFullName();
    wxFileDialog dialog(&m_window, kSaveAsTitle, DialogFolder(), current, kRhythmFileWildcard,
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) {
        return false;
    }
    const wxString path = RhythmFileState::WithExtension(dialog.GetPath());
    // The chooser's own overwrite prompt has covered the name as typed, so a second question is
    // needed only when the extension changed it: "groove" typed and "groove.dv" written.
    if (path != dialog.GetPath() && !MayReplace(path)) {
        return false;
    }
    return SaveFile(path);
}

bool RhythmFiles::MayReplace(const wxString& path)
{
    // The dialog asked about the name as typed; the file written is another.
    if (!wxFileExists(path)) {
        return true;
    }
    const wxFileName name(path);
    // No is the default button and is labelled Cancel, so pressing Enter at once leaves the
    // existing file alone.
    wxMessageDialog question(&m_window,
                             MessageText::Fit("A file named \"" + name.GetFullName() + "\" already exists in \"" +
                                              name.GetPath() + "\".\n\nReplace it?"),
                             kProgramCaption, wxYES_NO | wxNO_DEFAULT | wxICON_WARNING);
    question.SetYesNoLabels("&Replace", "&Cancel");
    return question.ShowModal() == wxID_YES;
}

bool RhythmFiles::Load(const wxString& path, bool copy)
{
    wxString problem;
    RhythmSession::OpenReport report;
    // On failure the method returns before the warnings, since the report describes only a rhythm
    // that was opened.
    if (!(copy ? m_session.OpenCopy(path, problem, &report) : m_session.Open(path, problem, &report))) {
        ReportFailure("Could not open \"" + path + "\".", problem, kOpenFailedCaption);
        return false;
    }
    WarnIfExtrasDamaged(path, report.m_extrasWarning);
    WarnIfWheelsUnshown(path, report.m_unshownWheels);
    WarnIfSoundsLost(path, report.m_lostSounds);
    return true;
}

void RhythmFiles::WarnIfWheelsUnshown(const wxString& path, int unshown)
{
    if (unshown <= 0) {
        return;
    }
    // Reads the count of the rhythm just opened, so this must run after the session has taken it
    // over. With 4 wheels shown and 2 unshown, first is 5 and last is 6, which is also the total
    // named in the message.
    const int shown = m_session.GetWheelCount();
    const int first = shown + 1;
    const int last = shown + unshown;
    // One wheel needs a single number, two are joined by "and", and three or more are given as a
    // range: 4 shown and 3 unshown gives "Wheels 5 to 7 are kept as they are".
    const wxString kept = unshown == 1 ? wxString::Format("Wheel %d is kept as it is", first)
                                       : wxString::Format(unshown == 2 ? "Wheels %d and %d are kept as they are"
                                                                       : "Wheels %d to %d are kept as they are",
                                                          first, last);
    MessageText::Show(wxString::Format(kWheelsUnshownText, path, last, shown, kept, unshown == 1 ? "it" : "them"),
                      kWheelsUnshownCaption, wxOK | wxICON_INFORMATION, &m_window);
}

void RhythmFiles::WarnIfSoundsLost(const wxString& path, const std::string& lost)
{
    if (!lost.empty()) {
        MessageText::Show(wxString::Format(kSoundsLostText, path, wxString::FromUTF8(lost)), kSoundsLostCaption,
                     wxOK | wxICON_WARNING, &m_window);
    }
}

void RhythmFiles::WarnIfExtrasDamaged(const wxString& path, const std::string& warning)
{
    if (!warning.empty()) {
        MessageText::Show(wxString::Format(kExtrasDamagedText, path, wxString::FromUTF8(warning)), kExtrasDamagedCaption,
                     wxOK | wxICON_WARNING, &m_window);
    }
}

bool RhythmFiles::OpenFile(const wxString& path)
{
    // Does not ask about unsaved changes, so a caller that may be dropping a modified rhythm must
    // call ConfirmDiscard first, as Open and OpenRecent do.
    if (!Load(path, false)) {
        return false;
    }
    StoredAs(path);
    return true;
}

bool RhythmFiles::OpenCopy(const wxString& path)
{
    // Skips StoredAs, so an example enters neither the Recent list nor the stored last folder.
    return ConfirmDiscard() && Load(path, true);
}

bool RhythmFiles::SaveFile(const wxString& path)
{
    wxString problem;
    if (!m_session.Save(path, problem)) {
        wxString text = "Could not save the rhythm to \"" + path + "\".";
        // After a failed Save As, Save goes on writing to the file the
        // title names: say which one that is.
        const wxString after = GetFileName().empty()
                                   ? wxString("The rhythm has not been saved.")
                                   : "The rhythm has not been saved; its file is still \"" + GetFileName() + "\".";
        // ReportFailure passes this joined text through Sentence again, which adds no second full
        // stop because both forms of the closing part already end in one.
        ReportFailure(text, Sentence(problem) + "\n\n" + after, kSaveFailedCaption);
        return false;
    }
    StoredAs(path);
    return true;
}

void RhythmFiles::StoredAs(const wxString& path)
{
    // wxFileHistory moves a path it already holds to the top and drops the oldest entry once
    // kRecentCount is exceeded.
    m_recent.AddFileToHistory(path);
    if (wxConfigBase* config = wxConfigBase::Get()) {
        config->Write(kLastFolderKey, m_session.GetFileState().GetLastFolder());
    }
    RecentChanged();
}

void RhythmFiles::AttachRecentMenu(wxMenuBar& menuBar)
{
    wxMenu* fileMenu = nullptr;
    // A second call does nothing once the item exists, and a menu bar without the Open item gets
    // no Recent submenu.
    if (m_recentItem != nullptr || menuBar.FindItem(XRCID("file_menu_open"), &fileMenu) == nullptr || !fileMenu) {
        return;
    }
    size_t position = 0;
    // Finds where Open stands within its menu, so that Recent can go directly below it.
    fileMenu->FindChildItem(XRCID("file_menu_open"), &position);
    auto* submenu = new wxMenu;
    m_recentItem = fileMenu->Insert(position + 1, wxID_ANY, kRecentLabel, submenu, kRecentHelp);
    if (wxConfigBase* config = wxConfigBase::Get()) {
        // Load reads its entries relative to the config's current path, which is shared by the
        // whole program; it is put back so that other relative reads and writes still find their
        // group.
        const wxString previous = config->GetPath();
        config->SetPath(kRecentGroup);
        m_recent.Load(*config);
        config->SetPath(previous);
    }
    // The list is loaded before the submenu is registered, and the next call fills the submenu
    // from it. From then on wxFileHistory keeps the registered submenu in step with additions and
    // removals.
    m_recent.UseMenu(submenu);
    m_recent.AddFilesToMenu(submenu);
    m_recentItem->Enable(m_recent.GetCount() > 0);
}

bool RhythmFiles::OpenRecent(size_t index)
{
    if (index >= m_recent.GetCount()) {
        return false;
    }
    // Kept as a local copy because the message below still names the file after its entry has been
    // removed.
    const wxString path = m_recent.GetHistoryFile(index);
    if (!wxFileExists(path)) {
        m_recent.RemoveFileFromHistory(index);
        RecentChanged();
        MessageText::Show("\"" + path + "\" is no longer there, so it has been taken off the Recent list.",
                     kRecentMissingCaption, wxOK | wxICON_WARNING, &m_window);
        return false;
    }
    // The question about unsaved changes comes after the check for the file, so nobody is asked to
    // save for a file that cannot be opened.
    return ConfirmDiscard() && OpenFile(path);
}

void RhythmFiles::RecentChanged()
{
    if (wxConfigBase* config = wxConfigBase::Get()) {
        const wxString previous = config->GetPath();
        config->SetPath(kRecentGroup);
        m_recent.Save(*config);
        config->SetPath(previous);
        // Writes the list out at once instead of leaving it to the config object's destruction.
        config->Flush();
    }
    // Null until AttachRecentMenu has run; files stored before that are still remembered.
    if (m_recentItem != nullptr) {
        m_recentItem->Enable(m_recent.GetCount() > 0);
    }
}

wxString RhythmFiles::DialogFolder() const
{
    return m_session.GetFileState().GetDialogFolder(wxStandardPaths::Get().GetDocumentsDir());
}

void RhythmFiles::ReportFailure(const wxString& text, const wxString& problem, const wxString& caption)
{
    MessageText::Show(text + "\n\n" + Sentence(problem), caption, wxOK | wxICON_ERROR, &m_window);
}
