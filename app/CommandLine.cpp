// SPDX-License-Identifier: MIT
#include "CommandLine.h"

#include "CommandLineExport.h"

#include <wx/cmdline.h>
#include <wx/msgout.h>

#include <cstdio>

namespace {

// Parses the arguments before the toolkit starts and decides whether the process can end there.
// AnswerBeforeStart has Describe fill the parser, answers help, version and parse errors itself,
// and leaves the rest to AnswerExport, which checks the combination of options before it runs an
// export. A result of -1 passes back up unchanged and means that the program should go on and
// start. The option names are shared constants because the description and the later lookups must
// spell them alike.
const char* const kHelp = "help";
const char* const kVersion = "version";
const char* const kForce = "force";
const char* const kCountIn = "count-in";

// The exports, each an option taking the file to write.
struct ExportOption
{
    const char* name;
    CommandLineExport::Kind kind;
};
// Describe takes these entries by position, and the message about audio-only switches takes entry
// 0, so the order must stay audio, MIDI, picture.
const ExportOption kExportOptions[] = {
    {"export-audio", CommandLineExport::Kind::Audio},
    {"export-midi", CommandLineExport::Kind::Midi},
    {"export-picture", CommandLineExport::Kind::Picture},
};

void Print(FILE* stream, const wxString& text)
{
    // The text goes out as UTF-8 whatever the locale.
    std::fputs(text.utf8_str(), stream);
    std::fflush(stream);
}

} // namespace

void CommandLine::Describe(wxCmdLineParser& parser)
{
    // The wxCMD_LINE_NONE entry ends the table for SetDesc, so new options go before it. The flag
    // on the help switch is what makes Parse answer -1.
    static const wxCmdLineEntryDesc entries[] = {
        {wxCMD_LINE_SWITCH, "h", kHelp, "show this help and end", wxCMD_LINE_VAL_NONE, wxCMD_LINE_OPTION_HELP},
        {wxCMD_LINE_SWITCH, "v", kVersion, "show the version and end", wxCMD_LINE_VAL_NONE, 0},
        {wxCMD_LINE_OPTION, nullptr, kExportOptions[0].name,
         "write FILE.dv as audio to OUT (.wav, .flac or .ogg, 44.1 kHz) and end, showing no window",
         wxCMD_LINE_VAL_STRING, 0},
        {wxCMD_LINE_SWITCH, nullptr, kForce, "with --export-audio: write audio that lasts over an hour",
         wxCMD_LINE_VAL_NONE, 0},
        {wxCMD_LINE_SWITCH, nullptr, kCountIn,
         "with --export-audio: put the rhythm's count-in (if it has one) before the wheels", wxCMD_LINE_VAL_NONE, 0},
        {wxCMD_LINE_OPTION, nullptr, kExportOptions[1].name,
         "write FILE.dv as a Standard MIDI File to OUT (.mid or .midi) and end, showing no window",
         wxCMD_LINE_VAL_STRING, 0},
        {wxCMD_LINE_OPTION, nullptr, kExportOptions[2].name,
         "write a picture of FILE.dv to OUT (.png or .svg) and end, showing no window", wxCMD_LINE_VAL_STRING, 0},
        {wxCMD_LINE_PARAM, nullptr, nullptr, "FILE.dv", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL},
        {wxCMD_LINE_NONE, nullptr, nullptr, nullptr, wxCMD_LINE_VAL_NONE, 0},
    };
    parser.SetDesc(entries);
    parser.SetLogo("Drovana builds rhythms on turning wheels and plays them. FILE.dv is a rhythm to open.");
}

wxString CommandLine::VersionText()
{
    return wxString("drovana ") + DROVANA_VERSION;
}

int CommandLine::AnswerBeforeStart(int argc, char** argv, FILE* out, FILE* err)
{
    wxCmdLineParser parser(argc, argv);
    Describe(parser);
    // The parser prints its errors through the toolkit's message output,
    // which has no application object to print with yet: lend it err.
    wxMessageOutputStderr errors(err);
    wxMessageOutput* previous = wxMessageOutput::Set(&errors);
    // False keeps the parser from showing the usage itself; the cases below print it, on out for
    // help and on err for a mistake.
    const int parsed = parser.Parse(false);
    // The previous output must be back before this function returns, because errors is a local
    // object and the global pointer would outlive it.
    wxMessageOutput::Set(previous);
    switch (parsed) {
    case -1:
        Print(out, parser.GetUsageString());
        return 0;
    case 0:
        if (parser.Found(kVersion)) {
            Print(out, VersionText() + "\n");
            return 0;
        }
        return AnswerExport(parser, err);
    default:
        Print(err, parser.GetUsageString());
        return 2;
    }
}

int CommandLine::AnswerExport(const wxCmdLineParser& parser, FILE* err)
{
    const ExportOption* chosen = nullptr;
    wxString outPath;
    for (const ExportOption& option : kExportOptions) {
        wxString value;
        if (!parser.Found(option.name, &value)) {
            continue;
        }
        // With --export-audio a.wav --export-midi b.mid the second match stops here, before
        // anything is written.
        if (chosen != nullptr) {
            Print(err, "drovana: give one export at a time\n");
            return 2;
        }
        chosen = &option;
        outPath = value;
    }
    for (const char* audioOnly : {kForce, kCountIn}) {
        // A switch given without any export is refused too, since chosen is still null then.
        if (parser.Found(audioOnly) && (chosen == nullptr || chosen->kind != CommandLineExport::Kind::Audio)) {
            Print(err, wxString("drovana: --") + audioOnly + " goes with --" + kExportOptions[0].name + "\n");
            return 2;
        }
    }
    // Comes after the check above, so that a lone --force is reported rather than ignored by a
    // normal start.
    if (chosen == nullptr) {
        return -1;
    }
    const wxString rhythm = FileArgument(parser);
    if (rhythm.empty()) {
        Print(err, wxString("drovana: --") + chosen->name + " needs the rhythm file (FILE.dv) to export\n");
        return 2;
    }
    return CommandLineExport::Run(chosen->kind, std::string(outPath.fn_str()), std::string(rhythm.fn_str()),
                                  parser.Found(kForce), err, parser.Found(kCountIn));
}

wxString CommandLine::FileArgument(const wxCmdLineParser& parser)
{
    // GetParam expects an index in range, hence the count first.
    return parser.GetParamCount() > 0 ? parser.GetParam(0) : wxString();
}
