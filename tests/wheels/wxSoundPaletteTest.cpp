// SPDX-License-Identifier: MIT
// The palette alone in a window: icons of its own drawing, a sound system
// that records what it is asked to play, the real mouse.
#include "wxSoundPalette.h"
#include "ScreenChild.h"

#include "HolderSwap.h"
#include "IconSystem.h"
#include "RecordingSoundSystem.h"
#include "TestSupport.h"
#include "wxDVStaticBitmap.h"
#include "ScreenGrab.h"
#include "wxDragPicture.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/tooltip.h>
#include <wx/uiaction.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

wxPoint Centre(wxWindow* window)
{
    const wxRect rect = window->GetScreenRect();
    return rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2);
}

// The palette's drag picture, a window of its own among its children.
wxDragPicture* DragPicture(wxWindow* palette)
{
    for (wxWindow* child : palette->GetChildren()) {
        if (auto* picture = dynamic_cast<wxDragPicture*>(child)) {
            return picture;
        }
    }
    return nullptr;
}

class wxSoundPaletteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The drawn icons stand on the shipped base picture.
        m_previousFolder = wxGetCwd();
        wxSetWorkingDirectory(SourceDir());
        // Three sounds with drawn icons, samples 10, 11, 12.
        m_set.m_name = "Test Kit";
        int sample = 10;
        for (const char* name : {"Kick", "Snare", "Hat"}) {
            Sound sound;
            sound.m_name = name;
            sound.m_description = wxString(name) + " drum";
            sound.m_sampleIndex = sample++;
            sound.m_iconIndex = m_icons.LoadDrawnIcon(name);
            m_set.m_sounds.push_back(sound);
        }
        m_restIcon = m_icons.LoadDrawnIcon("Rest");
        m_frame = new wxFrame(nullptr, wxID_ANY, "palette", wxPoint(40, 40), wxSize(500, 300));
        auto* rows = new wxBoxSizer(wxVERTICAL);
        m_palette = new wxSoundPalette(m_frame, &m_set, m_restIcon);
        // Somewhere beside the palette to let a drag go.
        m_beside = new wxWindow(m_frame, wxID_ANY, wxDefaultPosition, wxSize(400, 150));
        rows->Add(m_palette, 0, wxEXPAND);
        rows->Add(m_beside, 1, wxEXPAND);
        m_frame->SetSizer(rows);
        m_frame->Show();
        ASSERT_TRUE(WaitFor([this] { return m_palette->IsShownOnScreen(); }));
        m_frame->Layout();
        Settle(200);
        m_sounds.Reset();
    }

    void TearDown() override
    {
        m_frame->Destroy();
        Settle(50);
        wxSetWorkingDirectory(m_previousFolder);
    }

    // The positions whose names are in bold.
    std::vector<int> BoldNames() const
    {
        std::vector<int> bold;
        for (int position = 0; position < m_palette->GetCount(); ++position) {
            if (m_palette->GetNameLabel(position)->GetFont().GetWeight() == wxFONTWEIGHT_BOLD) {
                bold.push_back(position);
            }
        }
        return bold;
    }

    wxString m_previousFolder;
    RecordingSoundSystem m_sounds;
    IconSystem m_icons;
    HolderSwap<SoundSystem> m_soundSwap{GetSoundSystemHolder(), &m_sounds};
    HolderSwap<IconSystem> m_iconSwap{GetIconSystemHolder(), &m_icons};
    SoundSet m_set;
    int m_restIcon = 0;
    wxFrame* m_frame = nullptr;
    wxSoundPalette* m_palette = nullptr;
    wxWindow* m_beside = nullptr;
};

TEST_F(wxSoundPaletteTest, ShowsTheRestThenEverySoundOfTheSet)
{
    ASSERT_EQ(m_palette->GetCount(), 4);
    const char* const names[] = {"Rest", "Kick", "Snare", "Hat"};
    for (int position = 0; position < 4; ++position) {
        SCOPED_TRACE(position);
        EXPECT_EQ(m_palette->GetNameLabel(position)->GetLabel(), names[position]);
        wxDVStaticBitmap* icon = m_palette->GetIcon(position);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->m_paletteIndex, position);
        EXPECT_TRUE(icon->GetBitmap().IsOk());
    }
    EXPECT_EQ(m_palette->GetIcon(4), nullptr);
    EXPECT_EQ(m_palette->GetIcon(1)->GetToolTip()->GetTip(), "Kick\nKick drum");
    // The slots the positions place: the rest has no sound.
    const struct {
        int position;
        bool exists;
        WheelSlot slot;
    } cases[] = {{0, true, WheelSlot{}},
                 {1, true, WheelSlot{m_set.m_sounds[0].m_iconIndex, 10, kVolumeHigh}},
                 {3, true, WheelSlot{m_set.m_sounds[2].m_iconIndex, 12, kVolumeHigh}},
                 {4, false, WheelSlot{}},
                 {-2, false, WheelSlot{}}};
    for (const auto& c : cases) {
        WheelSlot slot{7, 7, 7};
        EXPECT_EQ(m_palette->GetSlot(c.position, slot), c.exists) << c.position;
        if (c.exists) {
            EXPECT_EQ(slot, c.slot) << c.position;
        }
    }
    // No set: the rest alone.
    m_palette->ShowSet(nullptr, m_restIcon);
    EXPECT_EQ(m_palette->GetCount(), 1);
    EXPECT_EQ(m_palette->GetChosen(), 0);
}

// A press plays the sound at once and marks its name; the rest is chosen
// by a press too, and plays nothing.
TEST_F(wxSoundPaletteTest, APressPlaysTheSoundAndMarksItsName)
{
    wxUIActionSimulator sim;
    const struct {
        int position;
        std::vector<int> played;
    } cases[] = {{2, {11}}, {3, {12}}, {0, {}}, {1, {10}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        m_sounds.Reset();
        sim.MouseMove(Centre(m_palette->GetIcon(c.position)));
        Settle(30);
        sim.MouseClick();
        ASSERT_TRUE(WaitFor([&] { return m_palette->GetChosen() == c.position && !m_palette->IsDragging(); }));
        EXPECT_EQ(m_sounds.PlayedSamples(), c.played);
        EXPECT_EQ(BoldNames(), std::vector<int>{c.position});
    }
}

// [ and ] on a wheel walk the chosen sound round the palette's ends, each
// heard as a press would be.
TEST_F(wxSoundPaletteTest, SteppingMovesTheMarkRoundTheEndsAndPlaysTheSound)
{
    m_palette->Choose(1);
    const struct {
        int delta;
        int chosen;
        std::vector<int> played;
    } steps[] = {{1, 2, {11}}, {1, 3, {12}}, {1, 0, {}}, {1, 1, {10}}, {-1, 0, {}}, {-1, 3, {12}}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.chosen);
        m_sounds.Reset();
        m_palette->StepChosen(step.delta);
        EXPECT_EQ(m_palette->GetChosen(), step.chosen);
        EXPECT_EQ(BoldNames(), std::vector<int>{step.chosen});
        EXPECT_EQ(m_sounds.PlayedSamples(), step.played);
    }
    // Another set keeps the position while it has one.
    SoundSet smaller = m_set;
    smaller.m_sounds.resize(1);
    m_palette->ShowSet(&smaller, m_restIcon);
    EXPECT_EQ(m_palette->GetChosen(), 1);
    EXPECT_EQ(BoldNames(), std::vector<int>{1});
}

// A drag shows the icon under the mouse and, let go, hands on where and
// what: the screen point of the release and the sound as a slot.
TEST_F(wxSoundPaletteTest, ADragHandsOnTheReleasePointAndTheSlot)
{
    std::vector<std::pair<wxPoint, WheelSlot>> drops;
    m_palette->SetDropHandler([&](const wxPoint& screen, const WheelSlot& slot) { drops.emplace_back(screen, slot); });
    wxUIActionSimulator sim;
    const struct {
        int position;
        wxPoint target; // in m_beside
        WheelSlot slot;
    } cases[] = {{3, {50, 60}, WheelSlot{m_set.m_sounds[2].m_iconIndex, 12, kVolumeHigh}},
                 {0, {200, 90}, WheelSlot{}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        drops.clear();
        const wxPoint from = Centre(m_palette->GetIcon(c.position));
        const wxPoint to = m_beside->ClientToScreen(c.target);
        sim.MouseMove(from);
        Settle(30);
        sim.MouseDown();
        ASSERT_TRUE(WaitFor([&] { return DragPicture(m_palette) != nullptr; }));
        EXPECT_TRUE(m_palette->HasCapture());
        for (int i = 1; i <= 8; ++i) {
            sim.MouseMove(from + (to - from) * i / 8);
            Settle(15);
        }
        ASSERT_TRUE(WaitFor([&] { return DragPicture(m_palette)->GetScreenRect().Contains(to); }))
            << "the picture follows the mouse";
        EXPECT_TRUE(drops.empty()) << "nothing is dropped before the release";
        sim.MouseUp();
        ASSERT_TRUE(WaitFor([&] { return !drops.empty(); }));
        EXPECT_EQ(drops.size(), 1u);
        EXPECT_EQ(drops[0].first, to);
        EXPECT_EQ(drops[0].second, c.slot);
        EXPECT_EQ(DragPicture(m_palette), nullptr);
        EXPECT_FALSE(m_palette->HasCapture());
        EXPECT_EQ(m_palette->GetChosen(), c.position);
    }
}

// A shipped picture, read as the program reads it.
wxImage Shipped(const wxString& file)
{
    wxImage image;
    image.LoadFile(SourceDir() + "/" + file, wxBITMAP_TYPE_BMP);
    return image;
}

// Where `expected` lies in `shown` with the fewest differing pixels, counting
// only the pixels `counts` names (x, y of expected); answers that count.
int FewestDifferences(const wxImage& shown, const wxImage& expected,
                      const std::function<bool(int, int)>& counts)
{
    int fewest = -1;
    for (int dy = 0; dy + expected.GetHeight() <= shown.GetHeight(); ++dy) {
        for (int dx = 0; dx + expected.GetWidth() <= shown.GetWidth(); ++dx) {
            int differing = 0;
            for (int y = 0; y < expected.GetHeight() && (fewest < 0 || differing < fewest); ++y) {
                for (int x = 0; x < expected.GetWidth(); ++x) {
                    if (counts(x, y)) {
                        const int most = std::max({std::abs(shown.GetRed(dx + x, dy + y) - expected.GetRed(x, y)),
                                                   std::abs(shown.GetGreen(dx + x, dy + y) - expected.GetGreen(x, y)),
                                                   std::abs(shown.GetBlue(dx + x, dy + y) - expected.GetBlue(x, y))});
                        differing += most > 2 ? 1 : 0;
                    }
                }
            }
            fewest = fewest < 0 ? differing : std::min(fewest, differing);
        }
    }
    return fewest;
}

// On a screen of two pixels per window pixel (see DoubledScreen below) a
// shipped sound's palette picture is its icon and base drawn at twice the
// size, pixel for pixel; a sound that brings only its small picture shows
// each of its pixels as a sharp square of four, not smoothed.
TEST_F(wxSoundPaletteTest, OnADoubledScreenThePicturesAreDrawnNotStretched)
{
    if (m_palette->GetContentScaleFactor() < 2.0) {
        GTEST_SKIP() << "needs a doubled screen (GDK_SCALE=2); DoubledScreen runs it so";
    }
    SoundSet set;
    set.m_name = "Shipped and drawn";
    Sound kick;
    kick.m_name = "Kick";
    kick.m_sampleIndex = 1;
    kick.m_iconIndex = m_icons.LoadIcon(SourceDir() + "/Sounds/acoustic/kick.bmp");
    ASSERT_GE(kick.m_iconIndex, 0);
    set.m_sounds.push_back(kick);
    set.m_sounds.push_back(m_set.m_sounds[0]);
    m_palette->ShowSet(&set, m_restIcon);
    m_frame->Layout();
    Settle(300);

    auto shownOf = [](wxWindow* window) {
        const wxRect logical = window->GetScreenRect();
        return GrabScreen(wxRect(logical.x * 2, logical.y * 2, logical.width * 2, logical.height * 2));
    };

    // The kick: its doubled icon on the doubled base, where the base shows.
    const wxImage base = Shipped("resource/base_triangle@2x.bmp");
    const wxImage icon = Shipped("Sounds/acoustic/kick@2x.bmp");
    ASSERT_TRUE(base.IsOk() && icon.IsOk());
    wxImage expected = base.Copy();
    const int left = base.GetWidth() / 2 - icon.GetWidth() / 2;
    const int top = base.GetHeight() / 3 - icon.GetHeight() / 2;
    for (int y = 0; y < icon.GetHeight(); ++y) {
        for (int x = 0; x < icon.GetWidth(); ++x) {
            const bool white = icon.GetRed(x, y) == 255 && icon.GetGreen(x, y) == 255 && icon.GetBlue(x, y) == 255;
            if (!white) {
                expected.SetRGB(left + x, top + y, icon.GetRed(x, y), icon.GetGreen(x, y), icon.GetBlue(x, y));
            }
        }
    }
    auto baseShows = [&base](int x, int y) {
        return !(base.GetRed(x, y) == 255 && base.GetGreen(x, y) == 255 && base.GetBlue(x, y) == 255);
    };
    const wxImage shownKick = shownOf(m_palette->GetIcon(1));
    ASSERT_TRUE(shownKick.IsOk());
    EXPECT_EQ(FewestDifferences(shownKick, expected, baseShows), 0)
        << "in " << shownKick.GetWidth() << " x " << shownKick.GetHeight() << " screen pixels";

    // The drawn icon: its palette picture of one pixel per window pixel,
    // each pixel twice as wide and high.
    wxBitmap small;
    small.CopyFromIcon(m_icons.m_icons[static_cast<size_t>(m_set.m_sounds[0].m_iconIndex)].m_paletteIcon);
    const wxImage smallImage = small.ConvertToImage();
    const wxImage doubled = smallImage.Scale(2 * smallImage.GetWidth(), 2 * smallImage.GetHeight());
    const wxImage shownDrawn = shownOf(m_palette->GetIcon(2));
    ASSERT_TRUE(shownDrawn.IsOk());
    EXPECT_EQ(FewestDifferences(shownDrawn, doubled,
                                [&smallImage](int x, int y) { return !smallImage.IsTransparent(x / 2, y / 2); }),
              0)
        << "in " << shownDrawn.GetWidth() << " x " << shownDrawn.GetHeight() << " screen pixels";
}

// Runs the test above in a process of its own on a doubled screen.
TEST(DoubledScreen, ThePaletteIsDrawnAtTheScreensResolution)
{
    const char* server = std::getenv("DROVANA_TEST_XVFB");
    if (server == nullptr || *server == '\0') {
        GTEST_SKIP() << "needs an X server per process (DROVANA_TEST_XVFB, set by ctest)";
    }
    EXPECT_EQ(RunInChildScreen("wxSoundPaletteTest.OnADoubledScreenThePicturesAreDrawnNotStretched", "2560x2048x24", {{"GDK_SCALE", "2"}}, 1), "");
}

} // namespace
