// SPDX-License-Identifier: MIT
#include "CommandLineExport.h"

#include "AtomicFileWriter.h"
#include "AudioExporter.h"
#include "CommandLineSounds.h"
#include "ExportTarget.h"
#include "IconSystem.h"
#include "MidiExport.h"
#include "PictureExport.h"
#include "RhythmRenderer.h"
#include "RhythmTempo.h"
#include "SystemHolder.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/init.h>

#include <memory>

namespace {

// Takes one export from its arguments to an exit code. Run refuses an output that is the rhythm
// itself, sets up the removal of temporary files, starts the toolkit and hands over to the
// function for the kind. That function returns kFailed at the first step that fails, with the
// reason on err, while warnings are reported and the export goes on. The audio path settles
// format, sounds, tempo and length before it prepares a renderer; the MIDI and picture paths leave
// reading and writing to ExportMidiFile and ExportPictureFile. The toolkit object lives in Run
// until the export has returned.
void Report(FILE* err, const std::string& text)
{
    std::fprintf(err, "drovana: %s\n", text.c_str());
    std::fflush(err);
}

// The toolkit's base services (strings, files, XML) without its windows: a
// console application object stands in for the program's, so nothing asks
// for a display.
class ExportApp : public wxAppConsole
{
public:
    int OnRun() override { return 0; }
};

// A picture is drawn with the toolkit's bitmaps, fonts and icons, so for it
// the GUI starts (and needs a display), still showing no window.
class PictureApp : public wxApp
{
public:
    bool OnInit() override { return true; }
    int OnRun() override { return 0; }
};

// Starts the toolkit an export needs; false when it cannot start.
class ExportToolkit
{
public:
    explicit ExportToolkit(bool gui)
        : m_gui(gui)
    {
        if (gui) {
            // The application object must be set before wxEntryStart, which makes one of its own
            // when there is none.
            wxApp::SetInstance(new PictureApp);
            static char name[] = "drovana";
            char* argv[] = {name, nullptr};
            int argc = 1;
            // wxEntryStart only initialises: it calls neither OnInit nor OnRun, so no event loop
            // runs. Without a display it returns false, which Run reports.
            m_ok = wxEntryStart(argc, argv);
        } else {
            wxAppConsole::SetInstance(new ExportApp);
            // wxInitializer starts the base library in its constructor and shuts it down in its
            // destructor, so m_base has to live as long as this object.
            m_base = std::make_unique<wxInitializer>();
            m_ok = m_base->IsOk();
        }
    }
    ~ExportToolkit()
    {
        // Only a GUI start that succeeded is undone by hand; the base start is undone when m_base
        // is destroyed.
        if (m_gui && m_ok) {
            wxEntryCleanup();
        }
    }
    ExportToolkit(const ExportToolkit&) = delete;
    ExportToolkit& operator=(const ExportToolkit&) = delete;

    bool IsOk() const { return m_ok; }

private:
    bool m_gui;
    bool m_ok = false;
    std::unique_ptr<wxInitializer> m_base;
};

} // namespace

int CommandLineExport::Run(Kind kind, const std::string& outPath, const std::string& rhythmPath, bool force,
                           FILE* err, bool countIn)
{
    if (ExportTarget::IsSameFile(outPath, rhythmPath)) {
        Report(err, outPath + ": " + ExportTarget::SameFileReason());
        return kFailed;
    }
    // An export stopped from outside leaves no temporary file behind.
    AtomicFileWriter::RemoveTemporariesOnInterrupt();
    // Only a picture asks for the GUI, so audio and MIDI run on a machine without a display.
    const ExportToolkit toolkit(kind == Kind::Picture);
    if (!toolkit.IsOk()) {
        Report(err, kind == Kind::Picture ? outPath + ": a picture is drawn with the desktop's toolkit, which "
                                                      "cannot start here (is DISPLAY set?)"
                                          : std::string("cannot start"));
        return kFailed;
    }
    switch (kind) {
    case Kind::Audio:
        return ExportAudio(outPath, rhythmPath, force, err, countIn);
    case Kind::Midi:
        return ExportMidi(outPath, rhythmPath, err);
    case Kind::Picture:
        return ExportPicture(outPath, rhythmPath, err);
    }
    // Reached only when kind holds a value outside the enum, since each case above returns.
    return kFailed;
}

int CommandLineExport::ExportAudio(const std::string& outPath, const std::string& rhythmPath, bool force, FILE* err,
                                   bool countIn)
{
    AudioExporter::Format format = AudioExporter::Format::Wav16;
    // The name is checked first because it costs nothing, while the steps below read the
    // catalogues and the rhythm.
    if (!AudioExporter::FormatOfPath(outPath, format)) {
        Report(err, outPath + ": the name must end in .wav, .flac or .ogg");
        return kFailed;
    }
    CommandLineSounds sounds;
    std::string problem;
    if (!sounds.Load(problem)) {
        // Here problem already names the catalogue file, so no path goes in front of it as in the
        // reports below.
        Report(err, problem);
        return kFailed;
    }
    Rhythm rhythm;
    std::string warnings;
    if (!sounds.ReadRhythm(rhythmPath, rhythm, problem, warnings)) {
        Report(err, rhythmPath + ": " + problem);
        return kFailed;
    }
    // Warnings do not stop the export: lost sounds are already rests in rhythm by now. The text
    // names its files itself.
    if (!warnings.empty()) {
        Report(err, warnings);
    }
    if (!RhythmTempo::IsPlayable(rhythm.m_tempo)) {
        Report(err, rhythmPath + ": " + RhythmTempo::Problem(rhythm.m_tempo));
        return kFailed;
    }
    // The length is known before anything is loaded or rendered.
    const int rate = AudioExporter::kRate44100;
    // These arguments must match those of the renderer below, or the length checked here would not
    // be that of the audio written.
    const int64_t frames = RhythmRenderer::LengthOf(rhythm, false, rate, countIn);
    AudioExporter::Plan plan;
    // With no frames the plan is skipped and keeps its default of 0 bytes, and the run goes on to
    // the renderer.
    if (frames > 0 && !AudioExporter::PlanFor(format, rate, frames, plan, problem)) {
        Report(err, outPath + ": " + problem);
        return kFailed;
    }
    // At 44100 Hz the limit of 3600 s is 158,760,000 frames. Such a length has passed PlanFor, so
    // plan.bytes is filled in for the message.
    if (AudioExporter::IsLong(frames, rate) && !force) {
        Report(err, outPath + ": the audio would last " + AudioExporter::DurationText(frames, rate) + " (" +
                        AudioExporter::SizeText(plan.bytes) + " as " + AudioExporter::FormatName(format) +
                        "), over an hour; give --force to write it all the same");
        return kFailed;
    }
    RhythmRenderer renderer(rhythm, false, rate, countIn);
    // SamplePaths lists the files by sample number, the numbering the rhythm's slots were restored
    // to.
    if (!renderer.Prepare(sounds.SamplePaths(), problem)) {
        Report(err, outPath + ": cannot render the rhythm: " + problem);
        return kFailed;
    }
    // The null progress means no reports and no way to cancel, so a result other than Written is
    // treated as a failure with its reason in problem.
    if (AudioExporter::Export(renderer, outPath, format, nullptr, problem) != AudioExporter::Result::Written) {
        Report(err, outPath + ": " + problem);
        return kFailed;
    }
    return kWritten;
}

int CommandLineExport::ExportMidi(const std::string& outPath, const std::string& rhythmPath, FILE* err)
{
    // GetExt gives the ending without its dot, and Lower lets "SONG.MID" pass as "mid".
    const wxString extension = wxFileName(wxString::FromUTF8(outPath)).GetExt().Lower();
    if (extension != "mid" && extension != "midi") {
        Report(err, outPath + ": the name must end in .mid or .midi");
        return kFailed;
    }
    wxString error;
    wxString warning;
    if (!ExportMidiFile(wxString::FromUTF8(rhythmPath), wxString::FromUTF8(outPath), error, warning)) {
        Report(err, std::string(error.utf8_str()));
        return kFailed;
    }
    // The file is written by now, so a warning still ends in kWritten.
    if (!warning.empty()) {
        Report(err, std::string(warning.utf8_str()));
    }
    return kWritten;
}

int CommandLineExport::ExportPicture(const std::string& outPath, const std::string& rhythmPath, FILE* err)
{
    SystemHolder<IconSystem>* icons = GetIconSystemHolder();
    // ExportPictureFile takes its icons from this holder and loads none when it has no instance,
    // so the system must exist before the call.
    if (icons->m_instance == nullptr) {
        icons->Create();
    }
    wxString error;
    wxString warning;
    const bool written =
        ExportPictureFile(wxString::FromUTF8(rhythmPath), wxString::FromUTF8(outPath), error, warning);
    // Done before the result is looked at, so that success and failure both release the icons
    // while Run's toolkit is still up.
    icons->Destroy();
    if (!written) {
        Report(err, std::string(error.utf8_str()));
        return kFailed;
    }
    if (!warning.empty()) {
        Report(err, std::string(warning.utf8_str()));
    }
    return kWritten;
}
