// SPDX-License-Identifier: MIT
#include "AudioExportCommand.h"

#include "ExportTarget.h"
#include "MessageText.h"
#include "Rhythm.h"
#include "RhythmRenderer.h"

#include <wx/filedlg.h>
#include <wx/filedlgcustomize.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>
#include <wx/stopwatch.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Turns a choice in a file dialog into a rendered audio file. Run gets the path, the filter and
// the count-in answer, then hands over to ExportTo, which can also be called directly. ExportTo
// refuses the rhythm's own file, plans the size, has long audio confirmed, and lets Render drive
// AudioExporter with a progress callback. Failure reasons travel back in one problem string that
// ExportTo alone shows; a cancelled export ends without a message.
const char* const kDialogMessage = "Export the rhythm as audio";
const char* const kFailedCaption = "Export Failed";
const char* const kLongCaption = "Export Audio";

// A reason as a sentence of its own.
wxString Sentence(const std::string& reason)
{
    wxString text = wxString::FromUTF8(reason.c_str());
    // Indexing the first character below needs a text that is not empty.
    if (text.empty()) {
        return text;
    }
    text[0] = wxToupper(text[0]);
    return text.EndsWith(".") ? text : text + ".";
}

} // namespace

const std::vector<AudioExportCommand::Choice>& AudioExportCommand::Choices()
{
    // The order matters: the dialog's filter index is used as an index into this list, and the
    // first entry gives the default extension and the fallback. Being static, the list keeps
    // references to its entries valid after the call.
    static const std::vector<Choice> choices = {
        {"WAV 16-bit, 44.1 kHz", "wav", AudioExporter::Format::Wav16, AudioExporter::kRate44100},
        {"WAV 16-bit, 48 kHz", "wav", AudioExporter::Format::Wav16, AudioExporter::kRate48000},
        {"WAV 24-bit, 44.1 kHz", "wav", AudioExporter::Format::Wav24, AudioExporter::kRate44100},
        {"WAV 24-bit, 48 kHz", "wav", AudioExporter::Format::Wav24, AudioExporter::kRate48000},
        {"FLAC, 44.1 kHz", "flac", AudioExporter::Format::Flac, AudioExporter::kRate44100},
        {"FLAC, 48 kHz", "flac", AudioExporter::Format::Flac, AudioExporter::kRate48000},
        {"Ogg Vorbis, 44.1 kHz", "ogg", AudioExporter::Format::OggVorbis, AudioExporter::kRate44100},
        {"Ogg Vorbis, 48 kHz", "ogg", AudioExporter::Format::OggVorbis, AudioExporter::kRate48000},
    };
    return choices;
}

wxString AudioExportCommand::Wildcard()
{
    wxString wildcard;
    for (const Choice& choice : Choices()) {
        if (!wildcard.empty()) {
            wildcard += "|";
        }
        // The first entry becomes "WAV 16-bit, 44.1 kHz (*.wav)|*.wav". Each choice adds exactly
        // one description and pattern pair, which keeps filter indexes equal to list indexes.
        wildcard += wxString::Format("%s (*.%s)|*.%s", choice.label, choice.extension, choice.extension);
    }
    return wildcard;
}

// The rhythm is held by reference and must outlive the command; the sample paths and the file name
// are copies.
AudioExportCommand::AudioExportCommand(wxWindow* parent, const Rhythm& rhythm, bool repeat,
                                       std::vector<std::string> samplePaths, const wxString& rhythmFile)
    : m_parent(parent)
    , m_rhythm(rhythm)
    , m_repeat(repeat)
    , m_samplePaths(std::move(samplePaths))
    , m_rhythmFile(rhythmFile)
{
}

int AudioExportCommand::ProgressValue(int64_t done, int64_t total)
{
    if (total <= 0 || done <= 0) {
        return 0;
    }
    // Rounded up, so that the dialog has a rate to estimate the remaining
    // time from as soon as the first block is written; the last step is
    // never reached (the dialog would hide itself there).
    const long double value = std::ceil(static_cast<long double>(done) * kProgressRange / total);
    // For an hour at 44100 Hz, 158760000 frames, the first block of 4096 gives 0.26, rounded up to
    // 1. When done equals total the value is 10000 and is held at 9999.
    return static_cast<int>(std::min<long double>(value, kProgressRange - 1));
}

namespace {

// "Include the count-in" in the file dialog, for a rhythm that has one.
class CountInBox : public wxFileDialogCustomizeHook
{
public:
    void AddCustomControls(wxFileDialogCustomize& customize) override
    {
        m_box = customize.AddCheckBox("Include the &count-in");
    }
    // The answer is copied out of the check box here so that it can be read after the dialog has
    // ended. Without a box it stays false.
    void TransferDataFromCustomControls() override { m_include = m_box != nullptr && m_box->GetValue(); }
    bool Includes() const { return m_include; }

private:
    wxFileDialogCheckBox* m_box = nullptr;
    bool m_include = false;
};

} // namespace

bool AudioExportCommand::Run(const wxString& folder, const wxString& name)
{
    wxFileDialog dialog(m_parent, kDialogMessage, folder, name + "." + Choices().front().extension, Wildcard(),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    CountInBox countIn;
    // The hook is set before ShowModal, and countIn has to live until that call returns, since the
    // dialog calls back into it.
    if (m_rhythm.m_practice.m_countInBars > 0) {
        dialog.SetCustomizeHook(countIn);
    }
    if (dialog.ShowModal() != wxID_OK) {
        return false;
    }
    // This replaces whatever SetCountIn set before; that setter matters to callers who go straight
    // to ExportTo.
    m_countIn = countIn.Includes();
    const int index = dialog.GetFilterIndex();
    // An index outside the list falls back to the first choice.
    const Choice& choice = Choices()[index >= 0 && index < static_cast<int>(Choices().size()) ? index : 0];
    wxFileName path(dialog.GetPath());
    // The comparison ignores case, so "take.WAV" stays as it is for a WAV choice. Otherwise the
    // extension is appended, not swapped, which keeps a dot that belongs to the name: "take 1.5"
    // becomes "take 1.5.flac".
    if (path.GetExt().Lower() != choice.extension) {
        path.SetFullName(path.GetFullName() + "." + choice.extension);
    }
    return ExportTo(path.GetFullPath(), choice);
}

bool AudioExportCommand::ExportTo(const wxString& path, const Choice& choice)
{
    const std::string file(path.fn_str());
    std::string problem;
    // Starting as Failed lets the branches that only fill in problem, the same file and a refused
    // plan, reach the error message below.
    AudioExporter::Result result = AudioExporter::Result::Failed;
    // The length is known before anything is loaded or rendered.
    const int64_t frames = RhythmRenderer::LengthOf(m_rhythm, m_repeat, choice.rate, m_countIn);
    AudioExporter::Plan plan;
    if (!m_rhythmFile.empty() && ExportTarget::IsSameFile(file, std::string(m_rhythmFile.fn_str()))) {
        problem = ExportTarget::SameFileReason();
    } else if (frames <= 0 || AudioExporter::PlanFor(choice.format, choice.rate, frames, plan, problem)) {
        // A length of zero or less skips PlanFor and leaves plan as constructed; Prepare can still
        // refuse the render with a reason of its own.
        if (AudioExporter::IsLong(frames, choice.rate) && !ConfirmLong(path, frames, choice, plan)) {
            return false;
        }
        result = Render(file, path, choice, problem);
    }
    if (result == AudioExporter::Result::Failed) {
        MessageText::Show("Could not export the audio to \"" + path + "\".\n\n" + Sentence(problem), kFailedCaption,
                          wxOK | wxICON_ERROR, m_parent);
    }
    return result == AudioExporter::Result::Written;
}

bool AudioExportCommand::ConfirmLong(const wxString& path, int64_t frames, const Choice& choice,
                                     const AudioExporter::Plan& plan)
{
    wxMessageDialog question(
        m_parent,
        MessageText::Fit(wxString::Format(
            "The audio of this rhythm lasts %s: as %s it takes up to %s.\n\nExport it to \"%s\" all the same?",
            AudioExporter::DurationText(frames, choice.rate), choice.label, AudioExporter::SizeText(plan.bytes),
            path)),
        kLongCaption, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    // The No button is relabelled as Cancel and is the default, so pressing Enter does not start a
    // long export.
    question.SetYesNoLabels("&Export", "&Cancel");
    return question.ShowModal() == wxID_YES;
}

AudioExporter::Result AudioExportCommand::Render(const std::string& file, const wxString& path, const Choice& choice,
                                                 std::string& problem)
{
    RhythmRenderer renderer(m_rhythm, m_repeat, choice.rate, m_countIn);
    // Preparing comes before the stopwatch is made, so the time it takes does not count towards
    // the quiet period.
    if (!renderer.Prepare(m_samplePaths, problem)) {
        return AudioExporter::Result::Failed;
    }
    std::unique_ptr<wxProgressDialog> progress;
    wxStopWatch watch;
    auto report = [&](int64_t done, int64_t total) {
        // Once the dialog exists the time is no longer looked at, and each report goes to Update.
        if (!progress && watch.Time() < kQuietMilliseconds) {
            return true;
        }
        if (!progress) {
            progress = std::make_unique<wxProgressDialog>(
                "Export Audio", "Rendering " + wxFileName(path).GetFullName(), kProgressRange, m_parent,
                wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_ELAPSED_TIME | wxPD_REMAINING_TIME | wxPD_AUTO_HIDE);
        }
        // Update answers false after the user presses Cancel, which Export turns into
        // Result::Cancelled. The dialog is destroyed when Render returns, before ExportTo shows an
        // error.
        return progress->Update(ProgressValue(done, total));
    };
    return AudioExporter::Export(renderer, file, choice.format, report, problem);
}
