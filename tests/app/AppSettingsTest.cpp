// SPDX-License-Identifier: MIT
// What the main window remembers between runs: each test closes one frame
// and builds the next with the same settings file, as a restart does.
#include "AppSettings.h"

#include "FrameTestSupport.h"
#include "TempConfig.h"

#include <gtest/gtest.h>
#include <wx/config.h>
#include <wx/display.h>
#include <wx/weakref.h>

#include <memory>
#include <ostream>

// How a failed comparison shows a rectangle (found beside wxRect).
static void PrintTo(const wxRect& rect, std::ostream* out)
{
    *out << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;
}

namespace
{

wxChoice* SetChoice(wxDrovanaFrame* frame)
{
    return wxDynamicCast(frame->FindWindow(XRCID("sound_cat_choice")), wxChoice);
}

class AppSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ReportWxAssertsAsFailures();
        ASSERT_TRUE(PrepareStartup());
        UseProjectFolders();
        ASSERT_TRUE(m_config.IsOk());
    }

    // Closes frame the way the user does (nothing to save) and waits until
    // it is gone.
    static void CloseAndWait(wxDrovanaFrame* frame)
    {
        wxWeakRef<wxDrovanaFrame> alive(frame);
        {
            GtestDialogHook noDialogs(__FILE__, __LINE__, "closing an unchanged rhythm");
            frame->Close();
        }
        EXPECT_TRUE(WaitFor([&] { return !alive; }, 3000));
    }

    TempConfig m_config;
};

// The window's place and the sound set chosen from the keyboard come back in
// the next frame.
TEST_F(AppSettingsTest, WindowPlaceAndSoundSetSurviveARestart)
{
    const wxRect area = wxDisplay(0u).GetClientArea();
    wxRect placed;
    wxString chosen;
    {
        auto* frame = new wxDrovanaFrame(nullptr);
        frame->Show();
        ASSERT_TRUE(WaitFor([frame] { return frame->IsShownOnScreen(); }));
        Settle(150);
        wxChoice* sets = SetChoice(frame);
        ASSERT_NE(sets, nullptr);
        ASSERT_GE(sets->GetCount(), 2u);
        chosen = sets->GetString(1);
        ASSERT_TRUE(SelectItem(sets, chosen));
        ASSERT_TRUE(WaitFor([frame] { return frame->GetSetChooser().GetShownIndex() == 1; }));

        const wxSize size = frame->GetSize();
        frame->SetSize(wxRect(area.x + 37, area.y + 23, size.x + 41, size.y + 29));
        ASSERT_TRUE(WaitFor([&] { return frame->GetRect().GetPosition() == area.GetPosition() + wxSize(37, 23); }));
        Settle(100);
        placed = frame->GetRect();
        CloseAndWait(frame);
    }
    ShownFrame again;
    EXPECT_EQ(again.frame->GetRect(), placed);
    EXPECT_EQ(again.frame->GetSetChooser().GetShownIndex(), 1);
    EXPECT_EQ(SetChoice(again.frame)->GetStringSelection(), chosen);
    // The palette shows that set's sounds, not the first set's.
    ASSERT_GE(again.frame->GetPalette()->GetCount(), 2);
    EXPECT_EQ(again.frame->GetPalette()->GetNameLabel(1)->GetLabel(), again.frame->GetSetChooser().GetSets()[1].m_sounds.at(0).m_name);
}

// A saved place is kept on the screen: moved and shrunk onto the display
// under its centre, or, off every display, replaced by the place a first
// start uses. A sound set the catalogue no longer has leaves the first set.
TEST_F(AppSettingsTest, ASavedPlaceIsKeptOnScreenAndAMissingSoundSetIsIgnored)
{
    const wxRect area = wxDisplay(0u).GetClientArea();
    wxRect first;
    {
        ShownFrame shown;
        first = shown.frame->GetRect();
    }
    const wxSize size = first.GetSize();
    const struct
    {
        const char* name;
        wxRect saved;
        wxRect shown;
    } cases[] = {
        {"on the display", wxRect(area.x + 10, area.y + 20, size.x, size.y),
         wxRect(area.x + 10, area.y + 20, size.x, size.y)},
        {"off every display", wxRect(area.GetRight() + 500, area.GetBottom() + 500, size.x, size.y), first},
        {"half off the left", wxRect(area.x - size.x / 3, area.y + 30, size.x, size.y),
         wxRect(area.x, area.y + 30, size.x, size.y)},
        {"larger than the display", wxRect(area.x - 100, area.y - 100, area.width + 200, area.height + 200), area},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wxConfigBase* config = wxConfigBase::Get();
        config->Write(AppSettings::kWindowXKey, c.saved.x);
        config->Write(AppSettings::kWindowYKey, c.saved.y);
        config->Write(AppSettings::kWindowWidthKey, c.saved.width);
        config->Write(AppSettings::kWindowHeightKey, c.saved.height);
        config->Write(AppSettings::kSoundSetKey, "A set that was removed");
        ShownFrame shown;
        EXPECT_EQ(shown.frame->GetRect(), c.shown);
        EXPECT_EQ(shown.frame->GetSetChooser().GetShownIndex(), 0);
        EXPECT_EQ(SetChoice(shown.frame)->GetSelection(), 0);
    }
}

} // namespace
