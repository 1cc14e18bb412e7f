#include "CommandLineExport.h"

#include "AudioExporter.h"
#include "DataFolder.h"
#include "Rhythm.h"
#include "RhythmReader.h"
#include "RhythmRenderer.h"
#include "SoundCatalogue.h"

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <memory>

namespace {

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

// The sample table the program builds: every sound of every set of the
// catalogue, in document order; a rhythm's sample index is a place in it.
bool SampleTable(std::vector<std::string>& paths, std::string& problem)
{
    const wxString catalogue = DataFolderPath("Sounds") + "sounds.xml";
    SoundSetArray sets;
    wxLogNull quiet;
    if (!LoadSoundCatalogue(sets, catalogue)) {
        problem = std::string(catalogue.utf8_str()) + ": cannot read the sound catalogue";
        return false;
    }
    for (const SoundSet& set : sets) {
        for (const Sound& sound : set.m_sounds) {
            paths.emplace_back(sound.m_sampleFile.fn_str());
        }
    }
    return true;
}

int NotAvailable(const std::string& what, FILE* err)
{
    Report(err, what + " export is not available in this build");
    return CommandLineExport::kFailed;
}

} // namespace

int CommandLineExport::Run(Kind kind, const std::string& outPath, const std::string& rhythmPath, FILE* err)
{
    wxAppConsole::SetInstance(new ExportApp);
    wxInitializer init;
    if (!init.IsOk()) {
        Report(err, "cannot start");
        return kFailed;
    }
    Rhythm rhythm;
    RhythmProblem problem;
    if (!RhythmReader::Read(rhythmPath, rhythm, problem)) {
        Report(err, rhythmPath + ": " + problem.Describe());
        return kFailed;
    }
    switch (kind) {
    case Kind::Audio:
        return ExportAudio(outPath, rhythm, err);
    case Kind::Midi:
        return ExportMidi(outPath, rhythmPath, rhythm, err);
    case Kind::Picture:
        return ExportPicture(outPath, rhythmPath, rhythm, err);
    }
    return kFailed;
}

int CommandLineExport::ExportAudio(const std::string& outPath, const Rhythm& rhythm, FILE* err)
{
    AudioExporter::Format format = AudioExporter::Format::Wav16;
    if (!AudioExporter::FormatOfPath(outPath, format)) {
        Report(err, outPath + ": the name must end in .wav, .flac or .ogg");
        return kFailed;
    }
    std::vector<std::string> samples;
    std::string problem;
    if (!SampleTable(samples, problem)) {
        Report(err, problem);
        return kFailed;
    }
    RhythmRenderer renderer(rhythm, false, AudioExporter::kRate44100);
    if (!renderer.Prepare(samples, problem)) {
        Report(err, outPath + ": cannot render the rhythm: " + problem);
        return kFailed;
    }
    if (AudioExporter::Export(renderer, outPath, format, nullptr, problem) != AudioExporter::Result::Written) {
        Report(err, outPath + ": " + problem);
        return kFailed;
    }
    return kWritten;
}

// ---------------------------------------------------------------------------
// MIDI and picture: each of these two bodies becomes one call into the MIDI
// and picture exports once the program has them.
// ---------------------------------------------------------------------------

int CommandLineExport::ExportMidi(const std::string& /*outPath*/, const std::string& /*rhythmPath*/,
                                  const Rhythm& /*rhythm*/, FILE* err)
{
    return NotAvailable("MIDI", err);
}

int CommandLineExport::ExportPicture(const std::string& /*outPath*/, const std::string& /*rhythmPath*/,
                                     const Rhythm& /*rhythm*/, FILE* err)
{
    return NotAvailable("picture", err);
}
