// SPDX-License-Identifier: MIT
// The settings file's lines against the toolkit's own settings reader: every
// hostile row makes that reader stop on an assertion or complain (so a user
// would have seen its box), and what SettingsLines keeps of it reads without
// a word, the good settings around it intact.
#include "SettingsLines.h"

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/sstream.h>

#include <string>
#include <vector>

namespace {

// What the toolkit's reader does with a text: its assertions and the
// warnings and errors it logs, which the program would show in boxes.
struct Verdict
{
    int asserts = 0;
    int complaints = 0;
    wxString width;
    wxString lastFolder;
};

class CountingLog : public wxLog
{
public:
    int m_count = 0;

protected:
    void DoLogRecord(wxLogLevel level, const wxString&, const wxLogRecordInfo&) override
    {
        if (level <= wxLOG_Warning) {
            ++m_count;
        }
    }
};

int s_asserts = 0;

Verdict ReadWithToolkit(const wxString& text)
{
    Verdict verdict;
    s_asserts = 0;
    CountingLog log;
    wxLog* previousLog = wxLog::SetActiveTarget(&log);
    const wxAssertHandler_t previous =
        wxSetAssertHandler([](const wxString&, int, const wxString&, const wxString&, const wxString&) { ++s_asserts; });
    {
        wxStringInputStream stream(text);
        wxFileConfig reader(stream);
        verdict.width = reader.Read("/Window/Width", "");
        verdict.lastFolder = reader.Read("/Files/LastFolder", "");
    }
    wxSetAssertHandler(previous);
    wxLog::SetActiveTarget(previousLog);
    verdict.asserts = s_asserts;
    verdict.complaints = log.m_count;
    return verdict;
}

wxString Lines(const std::vector<const char*>& lines, const char* end = "\n")
{
    wxString text;
    for (const char* line : lines) {
        text += wxString::FromUTF8(line) + end;
    }
    return text;
}

struct Case
{
    const char* name;
    wxString text;
    // Line numbers left out, and a part of the first one's reason.
    std::vector<int> skipped;
    const char* reason;
    // What the good settings read as afterwards.
    const char* width = "640";
};

TEST(SettingsLines, HostileLinesAreLeftOutAndTheRestReadsWithoutAWord)
{
    const std::vector<const char*> window = {"[Window]", "X=10", "Width=640"};
    const std::vector<const char*> files = {"[Files]", "LastFolder=/home/u", "[Files/Recent]", "file1=/home/u/a.dv"};
    const auto file = [&](std::vector<const char*> middle) {
        std::vector<const char*> all = window;
        all.insert(all.end(), middle.begin(), middle.end());
        all.insert(all.end(), files.begin(), files.end());
        return Lines(all);
    };
    const Case cases[] = {
        {"no name", file({"=novalue"}), {4}, "there is no name before \"=\""},
        {"only blanks before =", file({" \t = x"}), {4}, "no name before"},
        {"an equals sign alone", file({"="}), {4}, "no name before"},
        {"a group again, with its lines", file({"[Window]", "Width=1", "Y=3"}), {4},
         "the group comes a second time; the 2 lines under it were left out too"},
        {"a group again in other letters", file({"[window]", "Width=1"}), {4}, "second time"},
        {"a group again spelled as a path", file({"[/Window/]", "Width=1"}), {4}, "second time"},
        {"a setting again", file({"Width=1"}), {4}, "the setting \"Width\" comes a second time in its group"},
        {"a setting again in other letters", file({"width=1"}), {4}, "comes a second time"},
        {"no equals sign", file({"just some words"}), {4}, "there is no \"=\""},
        {"a group without its bracket, with its line", file({"[Window", "Width=1"}), {4},
         "no closing \"]\"; the 1 line under it was left out too"},
        {"a group above the top", file({"[..]", "Width=1"}), {4}, "cannot take this group name"},
        {"words after a group", file({"[Audio] rate", "Rate=48000"}), {4}, "cannot take this group name"},
        {"every kind at once, CR LF", Lines({"=x", "[Window]", "X=10", "Width=640", "X=11", "[Window]", "Y=1", "y",
                                             "[Files]", "LastFolder=/home/u"},
                                            "\r\n"),
         {1, 5, 6}, "no name before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Verdict raw = ReadWithToolkit(c.text);
        EXPECT_GT(raw.asserts + raw.complaints, 0) << "not a hostile row";

        const SettingsLines lines = SettingsLines::Clean(c.text);
        std::vector<int> skipped;
        for (const SettingsLines::Skipped& line : lines.GetSkipped()) {
            skipped.push_back(line.m_line);
        }
        EXPECT_EQ(skipped, c.skipped);
        ASSERT_FALSE(lines.GetSkipped().empty());
        EXPECT_NE(lines.GetSkipped().front().m_reason.Find(c.reason), wxNOT_FOUND)
            << lines.GetSkipped().front().m_reason;

        const Verdict kept = ReadWithToolkit(lines.GetKept());
        EXPECT_EQ(kept.asserts, 0);
        EXPECT_EQ(kept.complaints, 0);
        EXPECT_EQ(kept.width, c.width);
        EXPECT_EQ(kept.lastFolder, "/home/u");
    }
}

// A file the program wrote (comments, blank lines and groups the reader
// takes) is kept line for line; the top group may be opened more than once.
TEST(SettingsLines, AGoodFileIsKeptWhole)
{
    const wxString text = Lines({"; a comment", "", "Top=1", "[Window]", "X=10", "Width=640", "  # indented comment",
                                 "[]", "Other=2", "[Files]", "LastFolder=/home/u", "[Files/Recent]",
                                 "file1=/home/u/a b.dv", "[Files/Recent/Deeper]", "x=1", "[Files/Recent]"});
    // The last header repeats a group: the one line that goes.
    const SettingsLines lines = SettingsLines::Clean(text);
    ASSERT_EQ(lines.GetSkipped().size(), 1u);
    EXPECT_EQ(lines.GetSkipped()[0].m_line, 16);
    EXPECT_EQ(lines.GetKept() + "[Files/Recent]\n", text);
    EXPECT_EQ(lines.Describe(), "line 16: \"[Files/Recent]\": the group comes a second time");

    const wxString good = text.BeforeLast('[');
    const SettingsLines whole = SettingsLines::Clean(good);
    EXPECT_TRUE(whole.GetSkipped().empty());
    EXPECT_EQ(whole.GetKept(), good);
    EXPECT_EQ(whole.Describe(), "");
    const Verdict read = ReadWithToolkit(good);
    EXPECT_EQ(read.asserts + read.complaints, 0);
    EXPECT_EQ(read.width, "640");
}

// What the user reads: the line's number, its text (shortened when long)
// and the reason, a line each.
TEST(SettingsLines, DescribeQuotesEachLineShortened)
{
    const wxString longLine = "=" + wxString('v', 200);
    const SettingsLines lines = SettingsLines::Clean(Lines({"a=1", "=novalue", longLine.utf8_str().data()}));
    const wxString text = lines.Describe();
    const wxString ellipsis = wxString::FromUTF8("\xE2\x80\xA6");
    EXPECT_EQ(text, "line 2: \"=novalue\": there is no name before \"=\"\nline 3: \"=" + wxString('v', 58) +
                        ellipsis + "\": there is no name before \"=\"");
}

} // namespace
