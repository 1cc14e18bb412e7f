// SPDX-License-Identifier: MIT
// Message boxes that fit on the screen: the text as Fit leaves it, the
// toolkit's real box measured on the display, and every box of the program
// going through Fit.
#include "MessageText.h"

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/dir.h>
#include <wx/display.h>
#include <wx/ffile.h>
#include <wx/frame.h>

#include <string>
#include <vector>

namespace {

const wxUniChar kZeroWidthSpace(0x200B);
const wxUniChar kEllipsis(0x2026);

wxString Repeat(const wxString& piece, int times)
{
    wxString text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

wxString WithoutBreaks(wxString text)
{
    text.Replace(wxString(kZeroWidthSpace), "");
    return text;
}

size_t CountLines(const wxString& text)
{
    return static_cast<size_t>(text.Freq('\n')) + 1;
}

// Texts that fit are left exactly as they are: paths break after "/" and
// sentences at blanks already.
TEST(MessageText, TextThatFitsIsLeftAsItIs)
{
    const wxString texts[] = {
        "",
        "Could not open \"/home/user/Rhythms/a rhythm.dv\".\n\nLine 3: wheel 1 has 17 slots; a wheel has 1 to 16.",
        "/" + Repeat("folder-name/", 19),
        Repeat(wxString('w', 60) + " ", 3),
        Repeat("Wheel 1, slot 2: My Kit/Snare Rim\n", 29) + "Add the set again.",
    };
    for (const wxString& text : texts) {
        EXPECT_EQ(MessageText::Fit(text), text);
    }
}

// A run of characters the box cannot break gets a break every 60 characters,
// invisible; a line too long keeps its beginning and end; too many lines
// keep the first and the last, with a line saying how many are not shown.
TEST(MessageText, LongRunsLinesAndListsAreMadeToFit)
{
    const wxString word = Repeat("0123456789", 7); // 70 characters, no break
    const wxString broken = MessageText::Fit("Name \"" + word + "\" is long.");
    EXPECT_EQ(WithoutBreaks(broken), "Name \"" + word + "\" is long.");
    // "\"" and the first 59 digits make the first run of 60.
    EXPECT_EQ(broken.Find(kZeroWidthSpace), static_cast<int>(std::string("Name \"").size()) + 59);
    EXPECT_EQ(broken.Freq(kZeroWidthSpace), 1);

    const wxString megabyte = "Set/" + wxString('k', 1 << 20) + "END";
    const wxString elided = MessageText::Fit("Wheel 1, slot 1: " + megabyte + "\n\nAdd the set again.");
    const wxString first = elided.BeforeFirst('\n');
    EXPECT_LE(WithoutBreaks(first).length(), MessageText::kMaxLineCharacters);
    EXPECT_TRUE(first.StartsWith("Wheel 1, slot 1: Set/kkk"));
    EXPECT_TRUE(WithoutBreaks(first).EndsWith(wxString(kEllipsis) + wxString('k', 77) + "END")) << first;
    EXPECT_TRUE(elided.EndsWith("\n\nAdd the set again."));

    wxString list = "\"/tmp/a.dv\" uses sounds that are in none of the sound sets now:\n\n";
    for (int slot = 1; slot <= 1000; ++slot) {
        list += wxString::Format("Wheel 1, slot %d: Kit/Sound\n", slot);
    }
    list += "\nAdd their sound set again.";
    const wxString cut = MessageText::Fit(list);
    EXPECT_LE(CountLines(cut), MessageText::kMaxScreenLines);
    EXPECT_TRUE(cut.StartsWith("\"/tmp/a.dv\" uses sounds that are in none of the sound sets now:\n\nWheel 1, slot 1: "))
        << cut;
    EXPECT_TRUE(cut.EndsWith("Wheel 1, slot 1000: Kit/Sound\n\nAdd their sound set again.")) << cut;
    // The first line wraps to two: 18 lines before the note, 10 after it.
    const wxString note = wxString(kEllipsis) + " (976 more lines not shown)";
    EXPECT_TRUE(cut.Contains("\n" + note + "\n")) << cut;

    // Long lines count as the lines they wrap to: 4 each, for 200 characters.
    const wxString longLines = Repeat(Repeat("word ", 40) + "\n", 20) + "End.";
    const wxString wrapped = MessageText::Fit(longLines);
    EXPECT_EQ(CountLines(wrapped), 8u) << wrapped;
    EXPECT_TRUE(wrapped.EndsWith("\nEnd."));
}

// What the toolkit's box did with the text when it showed: where it stood
// and how large it was, on the screen.
struct ShownBox
{
    bool seen = false;
    wxRect rect;
};

gboolean MeasureAndClose(gpointer data)
{
    auto* shown = static_cast<ShownBox*>(data);
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item != nullptr; item = item->next) {
        GtkWindow* window = GTK_WINDOW(item->data);
        if (GTK_IS_MESSAGE_DIALOG(window) && gtk_widget_get_visible(GTK_WIDGET(window))) {
            int x = 0;
            int y = 0;
            int width = 0;
            int height = 0;
            gtk_window_get_position(window, &x, &y);
            gtk_window_get_size(window, &width, &height);
            shown->seen = true;
            shown->rect = wxRect(x, y, width, height);
            gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_OK);
        }
    }
    g_list_free(windows);
    return shown->seen ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
}

// The real box, over a window, for texts that made it wider or taller than
// the screen: it opens within the screen.
TEST(MessageText, TheToolkitsBoxStaysOnTheScreen)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Boxes", wxPoint(100, 100), wxSize(400, 300));
    frame->Show();
    ASSERT_TRUE(WaitFor([frame] { return frame->IsShownOnScreen(); }));
    const wxRect screen = wxDisplay(0u).GetGeometry();
    const struct
    {
        const char* name;
        wxString text;
    } cases[] = {
        {"a name of a megabyte", "\"" + wxString('a', 1 << 20) + "\" is not in any set."},
        {"a path of 4096 characters", "Could not open \"" + Repeat("/" + wxString('d', 254), 16) + "\"."},
        {"ten thousand lines", Repeat("Wheel 1, slot 2: Kit/Sound\n", 10000)},
        {"a line of ten thousand words", Repeat("word ", 10000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShownBox shown;
        const guint source = g_timeout_add(100, MeasureAndClose, &shown);
        MessageText::Show(c.text, "Fitted", wxOK | wxICON_WARNING, frame);
        if (!shown.seen) {
            g_source_remove(source);
        }
        ASSERT_TRUE(shown.seen);
        EXPECT_TRUE(screen.Contains(shown.rect)) << shown.rect.x << "," << shown.rect.y << " " << shown.rect.width
                                                 << "x" << shown.rect.height;
    }
    frame->Destroy();
    Settle(50);
}

// Every message box of the program shows its text through Fit: a plain
// wxMessageBox, or a question whose text was not fitted, is found in the
// program's sources here.
TEST(MessageText, EveryBoxOfTheProgramGoesThroughFit)
{
    std::vector<std::string> found;
    int questions = 0;
    for (const char* folder : {"app", "panels", "wheels", "media", "rhythm"}) {
        wxArrayString files;
        wxDir::GetAllFiles(SourceDir() + "/" + folder, &files, "*.cpp");
        wxDir::GetAllFiles(SourceDir() + "/" + folder, &files, "*.h");
        for (const wxString& path : files) {
            if (path.EndsWith("/MessageText.cpp") || path.EndsWith("/MessageText.h")) {
                continue;
            }
            wxString text;
            ASSERT_TRUE(wxFFile(path).ReadAll(&text)) << path;
            const wxString name = path.Mid(SourceDir().length() + 1);
            for (const char* plain : {"wxMessageBox(", "wxRichMessageDialog", "wxGenericMessageDialog"}) {
                if (text.Contains(plain)) {
                    found.push_back(std::string(name.utf8_str()) + ": " + plain);
                }
            }
            // Each dialog made here: its statement, to the ";", fits its text.
            for (size_t at = text.find("wxMessageDialog "); at != wxString::npos;
                 at = text.find("wxMessageDialog ", at + 1)) {
                const wxString statement = text.Mid(at, text.find(';', at) - at);
                ++questions;
                if (!statement.Contains("MessageText::Fit(")) {
                    found.push_back(std::string(name.utf8_str()) + ": " + std::string(statement.utf8_str()));
                }
            }
        }
    }
    EXPECT_GE(questions, 2) << "the program's questions were not found";
    EXPECT_TRUE(found.empty()) << found.front();
}

} // namespace
