#include "AudioExportCommand.h"

#include "MessageText.h"
#include "Rhythm.h"
#include "RhythmRenderer.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>
#include <wx/stopwatch.h>

#include <memory>

namespace {

const char* const kDialogMessage = "Export the rhythm as audio";
const char* const kFailedCaption = "Export Failed";
constexpr int kProgressRange = 1000;

} // namespace

const std::vector<AudioExportCommand::Choice>& AudioExportCommand::Choices()
{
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
        wildcard += wxString::Format("%s (*.%s)|*.%s", choice.label, choice.extension, choice.extension);
    }
    return wildcard;
}

AudioExportCommand::AudioExportCommand(wxWindow* parent, const Rhythm& rhythm, bool repeat,
                                       std::vector<std::string> samplePaths)
    : m_parent(parent)
    , m_rhythm(rhythm)
    , m_repeat(repeat)
    , m_samplePaths(std::move(samplePaths))
{
}

bool AudioExportCommand::Run(const wxString& folder, const wxString& name)
{
    wxFileDialog dialog(m_parent, kDialogMessage, folder, name + "." + Choices().front().extension, Wildcard(),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) {
        return false;
    }
    const int index = dialog.GetFilterIndex();
    const Choice& choice = Choices()[index >= 0 && index < static_cast<int>(Choices().size()) ? index : 0];
    wxFileName path(dialog.GetPath());
    if (path.GetExt().Lower() != choice.extension) {
        path.SetFullName(path.GetFullName() + "." + choice.extension);
    }
    return ExportTo(path.GetFullPath(), choice);
}

bool AudioExportCommand::ExportTo(const wxString& path, const Choice& choice)
{
    std::string problem;
    RhythmRenderer renderer(m_rhythm, m_repeat, choice.rate);
    AudioExporter::Result result = AudioExporter::Result::Failed;
    if (renderer.Prepare(m_samplePaths, problem)) {
        std::unique_ptr<wxProgressDialog> progress;
        wxStopWatch watch;
        auto report = [&](int64_t done, int64_t total) {
            if (!progress && watch.Time() < kQuietMilliseconds) {
                return true;
            }
            if (!progress) {
                progress = std::make_unique<wxProgressDialog>(
                    "Export Audio", "Rendering " + wxFileName(path).GetFullName(), kProgressRange, m_parent,
                    wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_ELAPSED_TIME | wxPD_REMAINING_TIME | wxPD_AUTO_HIDE);
            }
            const int value = total > 0 ? static_cast<int>(done * (kProgressRange - 1) / total) : 0;
            return progress->Update(value);
        };
        result = AudioExporter::Export(renderer, std::string(path.fn_str()), choice.format, report, problem);
    }
    if (result == AudioExporter::Result::Failed) {
        MessageText::Show("Could not export the audio to \"" + path + "\".\n\n" + wxString::FromUTF8(problem.c_str()),
                     kFailedCaption, wxOK | wxICON_ERROR, m_parent);
    }
    return result == AudioExporter::Result::Written;
}
