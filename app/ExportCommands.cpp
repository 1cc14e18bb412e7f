// SPDX-License-Identifier: MIT
#include "ExportCommands.h"

#include "AudioExportCommand.h"
#include "ExportTarget.h"
#include "MessageText.h"
#include "MidiExport.h"
#include "PictureExport.h"
#include "RhythmPrintout.h"
#include "RhythmPicture.h"

#include <wx/choicdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/print.h>
#include <wx/sizer.h>
#include <wx/stdpaths.h>
#include <wx/window.h>

#include <gtk/gtk.h>

#include <algorithm>

namespace {

// Carries out the export and print commands of one window. Each command asks the capture function
// for the rhythm when it needs it, so nothing here holds a rhythm between commands. MIDI and
// picture take the same path: ask for a file name, refuse the rhythm's own file, write, then show
// any problem in a message box. Audio only gathers the sample table and a suggested folder and
// name, and leaves the dialogs to AudioExportCommand. The file function supplies the current path
// for names, titles and that refusal.
const char* const kMidiCaption = "Export MIDI";
const char* const kPictureCaption = "Export Picture";
const char* const kSizeCaption = "Picture Size";
const char* const kSizePrompt = "Size of the picture in pixels:";
const char* const kUntitled = "rhythm";

// A short list shows all its entries: the toolkit guesses rows lower than
// GTK draws them, which leaves the last one cut.
void ShowEveryRow(wxDialog& dialog)
{
    for (wxWindow* child : dialog.GetChildren()) {
        auto* list = wxDynamicCast(child, wxListBox);
        GtkWidget* scrolled = list ? list->GetHandle() : nullptr;
        // The list's handle is the scrolled window; the rows are its child. Anything that doesn't
        // have this structure is left at the toolkit's size.
        GtkWidget* rows = scrolled && GTK_IS_BIN(scrolled) ? gtk_bin_get_child(GTK_BIN(scrolled)) : nullptr;
        if (rows == nullptr) {
            continue;
        }
        // GTK measures rows only once they can be drawn.
        gtk_widget_realize(dialog.GetHandle());
        gtk_widget_realize(rows);
        int height = 0;
        gtk_widget_get_preferred_height(rows, nullptr, &height);
        int width = 0;
        gtk_widget_get_preferred_width(rows, nullptr, &width);
        // The scrolled window's frame around the rows.
        GtkStyleContext* style = gtk_widget_get_style_context(scrolled);
        GtkBorder border{};
        gtk_style_context_get_border(style, gtk_style_context_get_state(style), &border);
        const wxSize frame(border.left + border.right, border.top + border.bottom);
        // The width only grows, keeping an existing wider minimum, while the height becomes
        // exactly the rows plus the frame.
        list->SetMinSize(wxSize(std::max(width + frame.x, list->GetMinSize().x), height + frame.y));
    }
    // The new minimum reaches the dialog only when its sizer computes the size again.
    dialog.GetSizer()->SetSizeHints(&dialog);
}

} // namespace

ExportCommands::ExportCommands(wxWindow& parent, const SoundSetArray& sets, std::function<Rhythm()> capture,
                               std::function<wxString()> file)
    : m_parent(parent)
    , m_sets(sets)
    , m_capture(std::move(capture))
    , m_file(std::move(file))
{
}

const std::vector<wxSize>& ExportCommands::PictureSizes()
{
    // The order matters: kDefaultSizeChoice is an index into this list, so 1 means 1200 x 800, and
    // the size dialog's selection is looked up here as well.
    static const std::vector<wxSize> sizes = {wxSize(800, 600), wxSize(1200, 800), wxSize(1600, 1200),
                                              wxSize(1920, 1080), wxSize(3000, 2000)};
    return sizes;
}

wxString ExportCommands::Title() const
{
    const wxString file = m_file();
    return file.empty() ? wxString() : wxFileName(file).GetName();
}

wxString ExportCommands::DefaultName() const
{
    const wxString title = Title();
    return title.empty() ? wxString(kUntitled) : title;
}

bool ExportCommands::RefuseRhythmFile(const wxString& path, const wxString& what, const wxString& caption)
{
    const wxString file = m_file();
    // A rhythm that has no file yet has nothing to protect, so any path passes.
    if (file.empty() || !ExportTarget::IsSameFile(std::string(path.fn_str()), std::string(file.fn_str()))) {
        return false;
    }
    MessageText::Show("The " + what + " " + path + " was not written: " + ExportTarget::SameFileReason() + ".", caption,
                      wxOK | wxICON_ERROR, &m_parent);
    return true;
}

wxString ExportCommands::AskPath(const wxString& caption, const wxString& wildcard,
                                 const std::vector<wxString>& extensions)
{
    // The first extension completes the offered name: an untitled rhythm's picture is offered as
    // rhythm.png.
    wxFileDialog dialog(&m_parent, caption, wxString(), DefaultName() + "." + extensions.front(), wildcard,
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) {
        return wxString();
    }
    wxFileName path(dialog.GetPath());
    const int filter = dialog.GetFilterIndex();
    // The extensions run parallel to the wildcard's filters. With the second picture filter
    // chosen, "beat" becomes "beat.svg", while a name that already has an extension is kept.
    if (!path.HasExt() && filter >= 0 && filter < static_cast<int>(extensions.size())) {
        path.SetExt(extensions[static_cast<size_t>(filter)]);
    }
    return path.GetFullPath();
}

void ExportCommands::ExportAudio(bool repeat)
{
    const Rhythm rhythm = m_capture();
    // The sample table, each sample at its index.
    std::vector<std::string> samples;
    for (const SoundSet& set : m_sets) {
        for (const Sound& sound : set.m_sounds) {
            // A negative index has no place in the table and would turn into a huge size once
            // cast.
            if (sound.m_sampleIndex < 0) {
                continue;
            }
            // The table only grows, whatever order the indexes come in. Index 4 in an empty table
            // makes five entries, and 0 to 3 stay empty strings unless another sound fills them.
            samples.resize(std::max(samples.size(), static_cast<size_t>(sound.m_sampleIndex) + 1));
            samples[static_cast<size_t>(sound.m_sampleIndex)] = std::string(sound.m_sampleFile.fn_str());
        }
    }
    const wxString file = m_file();
    const wxFileName current(file);
    // Without a current file the name is not OK, and the suggestion falls back to the documents
    // folder and "rhythm".
    const wxString folder = current.IsOk() ? current.GetPath() : wxStandardPaths::Get().GetDocumentsDir();
    const wxString name = current.IsOk() ? current.GetName() : wxString(kUntitled);
    AudioExportCommand(&m_parent, rhythm, repeat, samples, file).Run(folder, name);
}

bool ExportCommands::ExportMidi()
{
    const wxString path = AskPath(kMidiCaption, "MIDI files (*.mid)|*.mid", {"mid"});
    // An empty path means the dialog was cancelled, which ends the command without a message.
    if (path.empty() || RefuseRhythmFile(path, "MIDI file", kMidiCaption)) {
        return false;
    }
    wxString notesProblem;
    // A problem with the catalogue's notes does not stop the export; it is kept and shown with the
    // warnings after the file is written.
    const std::vector<SampleNote> notes = MidiExport::CatalogueNotes(m_sets, notesProblem);
    wxString error;
    wxString warning;
    if (!MidiExport::Write(m_capture(), notes, path, error, warning)) {
        MessageText::Show(error, kMidiCaption, wxOK | wxICON_ERROR, &m_parent);
        return false;
    }
    // Both texts go into one message, the catalogue's problem first, so the user has a single box
    // to close.
    if (!notesProblem.empty()) {
        warning = warning.empty() ? notesProblem : notesProblem + "\n\n" + warning;
    }
    if (!warning.empty()) {
        MessageText::Show(warning, kMidiCaption, wxOK | wxICON_WARNING, &m_parent);
    }
    return true;
}

bool ExportCommands::ExportPicture()
{
    const wxString path =
        AskPath(kPictureCaption, "PNG images (*.png)|*.png|SVG drawings (*.svg)|*.svg", {"png", "svg"});
    if (path.empty() || RefuseRhythmFile(path, "picture", kPictureCaption)) {
        return false;
    }
    wxArrayString choices;
    // The choices are added in the order of PictureSizes, which lets the selection serve as an
    // index into it below.
    for (const wxSize& size : PictureSizes()) {
        choices.Add(wxString::Format("%d x %d", size.x, size.y));
    }
    wxSingleChoiceDialog sizeDialog(&m_parent, kSizePrompt, kSizeCaption, choices);
    // Has to come before ShowModal, while the dialog can still be sized unseen.
    ShowEveryRow(sizeDialog);
    sizeDialog.SetSelection(kDefaultSizeChoice);
    if (sizeDialog.ShowModal() != wxID_OK) {
        return false;
    }
    const wxSize size = PictureSizes()[static_cast<size_t>(sizeDialog.GetSelection())];
    // Captured after both dialogs, so the picture shows the rhythm as it is when the size is
    // confirmed.
    const Rhythm rhythm = m_capture();
    const RhythmPicture picture(rhythm, rhythm.m_tempo, Title());
    wxString error;
    if (!PictureExport::Write(picture, size, path, error)) {
        MessageText::Show(error, kPictureCaption, wxOK | wxICON_ERROR, &m_parent);
        return false;
    }
    return true;
}

bool ExportCommands::Print()
{
    const Rhythm rhythm = m_capture();
    RhythmPrintout printout(rhythm, rhythm.m_tempo, Title());
    wxPrinter printer;
    if (printer.Print(&m_parent, &printout, true)) {
        return true;
    }
    // Print answers false for a cancelled dialog as well as for a failure; only the failure gets a
    // message.
    if (wxPrinter::GetLastError() == wxPRINTER_ERROR) {
        MessageText::Show("The rhythm was not printed: the printer reported an error.", "Print", wxOK | wxICON_ERROR,
                     &m_parent);
    }
    return false;
}
