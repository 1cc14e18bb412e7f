#include "CommandLine.h"

#include <wx/cmdline.h>
#include <wx/msgout.h>

#include <cstdio>

namespace {

const char* const kHelp = "help";
const char* const kVersion = "version";

void Print(FILE* stream, const wxString& text)
{
    std::fputs(text.utf8_str(), stream);
    std::fflush(stream);
}

} // namespace

void CommandLine::Describe(wxCmdLineParser& parser)
{
    static const wxCmdLineEntryDesc entries[] = {
        {wxCMD_LINE_SWITCH, "h", kHelp, "show this help and end", wxCMD_LINE_VAL_NONE, wxCMD_LINE_OPTION_HELP},
        {wxCMD_LINE_SWITCH, "v", kVersion, "show the version and end", wxCMD_LINE_VAL_NONE, 0},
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
    const int parsed = parser.Parse(false);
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
        return -1;
    default:
        Print(err, parser.GetUsageString());
        return 2;
    }
}

wxString CommandLine::FileArgument(const wxCmdLineParser& parser)
{
    return parser.GetParamCount() > 0 ? parser.GetParam(0) : wxString();
}
