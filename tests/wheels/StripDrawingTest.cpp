// SPDX-License-Identifier: MIT
#include "ScaledIconCache.h"
#include "SlotVolume.h"
#include "StripDrawing.h"
#include "ScreenGrab.h"
#include "WheelTestSupport.h"
#include "wxStripWindow.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

constexpr Rgb kMark{255, 200, 0};
// An axis of 400 pixels: 100 pixels a beat over a 4-beat cycle.
constexpr int kWidth = 400 + 2 * StripDrawing::kMargin;

StripRow Row(int slots, int turnBeats, std::vector<int> icons = {}, std::vector<int> volumes = {})
{
    return StripRow{WheelSchedule(slots, turnBeats), std::move(icons), std::move(volumes)};
}

wxImage Paint(const StripModel& model, int width = kWidth)
{
    wxBitmap bitmap(width, StripDrawing::HeightFor(static_cast<int>(model.rows.size())), 24);
    wxMemoryDC dc(bitmap);
    StripDrawing(model).Draw(dc);
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

int RowMiddle(int row)
{
    return StripDrawing::RowTop(row) + StripDrawing::RowHeight() / 2;
}

class StripDrawingTest : public ::testing::Test
{
protected:
    void SetUp() override { ScaledIconCache::Shared().Clear(); }

    ScopedTestIcons m_icons;
};

TEST_F(StripDrawingTest, EveryStepIsABoxAtItsExactTimeOnARowOfItsWheel)
{
    // 3 against 4: one cycle is 4 beats; the triplet steps fall at 4/3 and
    // 8/3 beats, 133.3 and 266.7 pixels from the axis start.
    StripModel model;
    model.rows = {Row(3, 4), Row(4, 4), Row(2, 2)};
    const wxImage picture = Paint(model);
    const int left = StripDrawing::AxisLeft();
    const struct {
        int row;
        std::vector<int> xs;
    } rows[] = {
        {0, {left, left + 133, left + 267}},
        {1, {left, left + 100, left + 200, left + 300}},
        {2, {left, left + 100, left + 200, left + 300}},
    };
    const StripDrawing drawing(model);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        ASSERT_EQ(drawing.StepsInCycle(r.row), static_cast<int64_t>(r.xs.size()));
        for (size_t step = 0; step < r.xs.size(); ++step) {
            const int x = r.xs[step];
            EXPECT_EQ(drawing.StepX(r.row, static_cast<int64_t>(step), picture.GetSize()), x);
            // The box's left edge, and the gap before it.
            EXPECT_EQ(PixelAt(picture, x, RowMiddle(r.row)), kBlue) << "step " << step;
            EXPECT_NE(PixelAt(picture, x - 1, RowMiddle(r.row)), kBlue) << "step " << step;
        }
    }

    // One row of boxes per wheel: blue runs down the first box's edge.
    int runs = 0;
    bool inRun = false;
    for (int y = 0; y < picture.GetHeight(); ++y) {
        const bool blue = PixelAt(picture, left, y) == kBlue;
        runs += blue && !inRun ? 1 : 0;
        inRun = blue;
    }
    EXPECT_EQ(runs, 3);
}

TEST_F(StripDrawingTest, BoxesShowTheirIconAndVolumeInPlayOrder)
{
    StripModel model;
    // Play order: step 0 has icon 1, step 1 no icon at low volume.
    model.rows = {Row(2, 2, {1, -1}, {kVolumeHigh, kVolumeLow})};
    const wxImage picture = Paint(model);
    const int y = RowMiddle(0);
    const int left = StripDrawing::AxisLeft();
    EXPECT_EQ(PixelAt(picture, left + 100, y), kIconColours[1]);
    EXPECT_EQ(PixelAt(picture, left + 300, y), kLowFill);
    // The box of the high step around its icon is black.
    EXPECT_EQ(PixelAt(picture, left + 3, y), kBlack);
}

// Read from the drawn pixels: the volumes tell apart from each other and
// from the ground at a glance (3:1, as WCAG asks of graphics), high stays
// black; a muted wheel's row is dimmed towards the ground while its marks
// and the playhead keep their colours.
TEST_F(StripDrawingTest, VolumesStandApartAndAMutedRowIsDimmed)
{
    StripModel model;
    StripRow muted = Row(4, 4, {-1, -1, -1, -1}, {kVolumeHigh, kVolumeMedium, kVolumeLow, kVolumeLow});
    muted.muted = true;
    model.rows = {Row(4, 4, {-1, -1, -1, -1}, {kVolumeHigh, kVolumeMedium, kVolumeLow, kVolumeLow}), muted};
    model.playheadBeats = 2.5;
    const wxImage picture = Paint(model);
    const int left = StripDrawing::AxisLeft();
    const Rgb ground = PixelAt(picture, 1, 1);
    EXPECT_EQ(ground, kGround);
    Rgb fill[3];
    for (int step = 0; step < 3; ++step) {
        fill[step] = PixelAt(picture, left + 40 + 100 * step, RowMiddle(0));
    }
    EXPECT_EQ(fill[0], kBlack);
    EXPECT_GE(ContrastRatio(fill[0], fill[1]), 3.0) << fill[0] << " " << fill[1];
    EXPECT_GE(ContrastRatio(fill[1], fill[2]), 3.0) << fill[1] << " " << fill[2];
    EXPECT_GE(ContrastRatio(fill[1], ground), 3.0) << fill[1] << " on " << ground;
    EXPECT_GE(ContrastRatio(fill[2], ground), 3.0) << fill[2] << " on " << ground;

    for (int step = 1; step < 3; ++step) {
        const Rgb dimmed = PixelAt(picture, left + 40 + 100 * step, RowMiddle(1));
        EXPECT_LT(ContrastRatio(dimmed, ground), ContrastRatio(fill[step], ground) / 1.5)
            << "step " << step << ": " << fill[step] << " muted is " << dimmed;
    }
    const int markY = StripDrawing::RowTop(1) - StripDrawing::kMarkHeight / 2 - 1;
    EXPECT_EQ(PixelAt(picture, left + 2, markY), kMark);
    EXPECT_EQ(PixelAt(picture, left + 250, RowMiddle(1)), kCyan) << "the playhead";
}

TEST_F(StripDrawingTest, StepsSoundingTogetherWithAnotherWheelAreMarked)
{
    // 3 in 4 against 2 in 4 (beats 0 and 2) and 4 in 4: only the downbeat
    // of the triplet meets another wheel; the 4-wheel meets the 2-wheel on
    // beats 0 and 2, not on 1 and 3.
    StripModel model;
    model.rows = {Row(3, 4), Row(4, 4), Row(2, 4)};
    const wxImage picture = Paint(model);
    const StripDrawing drawing(model);
    const struct {
        int row;
        int step;
        bool marked;
    } cases[] = {
        {0, 0, true}, {0, 1, false}, {0, 2, false}, {1, 0, true}, {1, 1, false},
        {1, 2, true}, {1, 3, false}, {2, 0, true},  {2, 1, true},
    };
    for (const auto& c : cases) {
        const int x = drawing.StepX(c.row, c.step, picture.GetSize());
        const int y = StripDrawing::RowTop(c.row) - StripDrawing::kMarkHeight / 2 - 1;
        EXPECT_EQ(drawing.SoundsTogether(c.row, c.step), c.marked) << c.row << "/" << c.step;
        EXPECT_EQ(PixelAt(picture, x + 2, y) == kMark, c.marked) << c.row << "/" << c.step;
    }
}

// A swung wheel's boxes stand at their swung times: with 50 % swing on 4 in
// 4, steps at beats 0, 1.5, 2 and 3.5; a box reaches to the next step, so the
// boxes before swung steps are wider. Marks follow the swung times: step 1
// meets the eighths' step 3; the eighths' step 1 (beat 0.5) meets nothing.
TEST_F(StripDrawingTest, SwungStepsStandAtTheirSwungTimesAndMeetThere)
{
    StripModel model;
    model.rows = {StripRow{WheelSchedule(4, 4, 50), {}, {}}, Row(8, 4), Row(4, 4)};
    const wxImage picture = Paint(model);
    const StripDrawing drawing(model);
    const int left = StripDrawing::AxisLeft();
    const int xs[] = {left, left + 150, left + 200, left + 350, left + 400};
    for (int step = 0; step < 4; ++step) {
        EXPECT_EQ(drawing.StepX(0, step, picture.GetSize()), xs[step]) << step;
        EXPECT_EQ(PixelAt(picture, xs[step], RowMiddle(0)), kBlue) << step;
        EXPECT_NE(PixelAt(picture, xs[step] - 1, RowMiddle(0)), kBlue) << step;
        // The box's right edge, just before the gap to the next step.
        EXPECT_EQ(PixelAt(picture, xs[step + 1] - 3, RowMiddle(0)), kBlue) << step;
    }
    const struct {
        int row;
        int step;
        bool marked;
    } cases[] = {
        {0, 0, true}, {0, 1, true}, {0, 2, true}, {0, 3, true}, {1, 3, true},
        {1, 2, true}, {1, 1, false}, {1, 5, false}, {2, 1, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(drawing.SoundsTogether(c.row, c.step), c.marked) << c.row << "/" << c.step;
    }
    StripModel straight = model;
    straight.rows[0].schedule = WheelSchedule(4, 4);
    EXPECT_NE(straight.rows[0], model.rows[0]) << "a swing change repaints the strip";
}

TEST_F(StripDrawingTest, ThePlayheadStandsAtTheBeatsPlayedWithinTheCycle)
{
    StripModel model;
    model.rows = {Row(3, 4), Row(4, 4)};
    const int left = StripDrawing::AxisLeft();
    const struct {
        double beats;
        int x;
    } cases[] = {{0.0, left}, {1.5, left + 150}, {3.25, left + 325}, {5.5, left + 150}};
    for (const auto& c : cases) {
        model.playheadBeats = c.beats;
        const wxImage picture = Paint(model);
        EXPECT_EQ(StripDrawing(model).PlayheadX(picture.GetSize()), c.x) << c.beats;
        EXPECT_EQ(PixelAt(picture, c.x, RowMiddle(1) + 3), kCyan) << c.beats;
    }

    model.playheadBeats = StripModel::kNoPlayhead;
    const wxImage picture = Paint(model);
    EXPECT_EQ(StripDrawing(model).PlayheadX(picture.GetSize()), -1);
    for (int x = 0; x < picture.GetWidth(); ++x) {
        ASSERT_NE(PixelAt(picture, x, RowMiddle(1) + 3), kCyan) << x;
    }
}

// In a window, a moving playhead is drawn straight on the screen without a
// paint event (an X display takes that), only when it changes columns, and
// the window then shows exactly what the drawing draws whole: the playhead
// at its new place and the strip back at the old one. An expose still
// paints the same picture.
TEST_F(StripDrawingTest, TheWindowDrawsAMovingPlayheadWithoutAPaintAndShowsTheWholeDrawing)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "strip", wxPoint(0, 0));
    auto* strip = new wxStripWindow(frame);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(strip, 0, wxEXPAND);
    frame->SetSizerAndFit(sizer);
    frame->SetClientSize(kWidth, strip->GetBestSize().y);
    frame->Show();
    ASSERT_TRUE(strip->SetRows({Row(3, 4, {1, 2, 0}, {kVolumeHigh, kVolumeLow, kVolumeMedium}), Row(4, 4)}));
    ASSERT_TRUE(WaitFor([strip] { return strip->IsShownOnScreen() && strip->GetClientSize().x == kWidth; }));
    int paints = 0;
    strip->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    });
    strip->SetPlayhead(1.0);
    Settle(200);

    const wxSize size = strip->GetClientSize();
    const wxRect screen(strip->ClientToScreen(wxPoint(0, 0)), size);
    auto expectShowsWholeDrawing = [&](const char* what) {
        wxBitmap bitmap(size.x, size.y, 24);
        {
            wxMemoryDC dc(bitmap);
            StripDrawing(strip->GetModel()).Draw(dc);
        }
        const wxImage expected = bitmap.ConvertToImage();
        int differing = -1;
        WaitFor([&] {
            const wxImage shown = GrabScreen(screen);
            differing = shown.IsOk() ? Differing(shown, expected) : -1;
            return differing == 0;
        });
        EXPECT_EQ(differing, 0) << what;
    };
    const struct {
        double beats;
        bool draws;
        const char* what;
    } moves[] = {
        {2.5, true, "a jump to a far column"},
        {2.51, true, "the next column, overlapping the old one"},
        {2.5101, false, "the same column"},
        {2.49, true, "a column back"},
        {4.0, true, "the end of the cycle wraps to its start"},
        {3.999, true, "the last column of the cycle"},
        {StripModel::kNoPlayhead, true, "stopped: no playhead"},
        {0.5, true, "started again"},
    };
    paints = 0;
    for (const auto& move : moves) {
        const int drawn = strip->PlayheadMovesDrawn();
        strip->SetPlayhead(move.beats);
        EXPECT_EQ(strip->PlayheadMovesDrawn() - drawn, move.draws ? 1 : 0) << move.what;
        expectShowsWholeDrawing(move.what);
        EXPECT_EQ(paints, 0) << move.what;
    }

    strip->Refresh();
    ASSERT_TRUE(WaitFor([&] { return paints > 0; })) << "an expose paints";
    expectShowsWholeDrawing("after an expose");
    frame->Destroy();
    Settle(50);
}

// One notch of the real mouse wheel where the pointer is: X buttons 4 (up)
// and 5 (down).
void TurnMouseWheel(unsigned int button)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XTestFakeButtonEvent(display, button, False, CurrentTime);
    XFlush(display);
    XCloseDisplay(display);
}

// Widths of the runs of `colour` along row y of an image.
std::vector<int> Runs(const wxImage& image, int y, const Rgb& colour)
{
    std::vector<int> runs;
    int run = 0;
    for (int x = 0; x <= image.GetWidth(); ++x) {
        if (x < image.GetWidth() && PixelAt(image, x, y) == colour) {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    return runs;
}

// 16 against 15 beats lines up after 240 beats: squeezed into the window
// the boxes would be a solid band. The strip draws them at a readable
// width and scrolls: the playhead stays in view as it moves on, and the
// mouse wheel scrolls along the cycle and back.
TEST_F(StripDrawingTest, ALongCycleIsDrawnReadableAndScrollsWithThePlayheadAndTheMouseWheel)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "strip", wxPoint(0, 0));
    auto* strip = new wxStripWindow(frame);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(strip, 0, wxEXPAND);
    frame->SetSizerAndFit(sizer);
    frame->SetClientSize(kWidth, strip->GetBestSize().y);
    frame->Show();
    ASSERT_TRUE(strip->SetRows({Row(16, 16), Row(15, 15)}));
    ASSERT_TRUE(WaitFor([strip] { return strip->IsShownOnScreen() && strip->GetClientSize().x == kWidth; }));
    ASSERT_EQ(strip->GetModel().CycleBeats(), 240);
    EXPECT_GE(strip->GetStripWidth(), 240 * StripDrawing::kReadableBoxWidth);
    const wxRect screen(strip->ClientToScreen(wxPoint(0, 0)), strip->GetClientSize());
    auto shown = [&] {
        Settle(100);
        return GrabScreen(screen);
    };

    // Every box whole in the window is readable: its black inside at least
    // the readable width less its outline.
    wxImage picture = shown();
    ASSERT_TRUE(picture.IsOk());
    const std::vector<int> boxes = Runs(picture, RowMiddle(0), kBlack);
    ASSERT_GE(boxes.size(), 5u);
    for (size_t i = 1; i + 1 < boxes.size(); ++i) {
        EXPECT_GE(boxes[i], StripDrawing::kReadableBoxWidth - 2) << "box " << i;
    }
    EXPECT_EQ(strip->GetScroll(), 0);

    // Far along the cycle, the playhead is in the window.
    for (double beats : {200.5, 239.5, 240.0 + 3.5}) {
        strip->SetPlayhead(beats);
        picture = shown();
        EXPECT_FALSE(Runs(picture, RowMiddle(1) + 3, kCyan).empty()) << beats;
    }
    strip->SetPlayhead(StripModel::kNoPlayhead);

    // The mouse wheel: down goes on in time, up back.
    wxUIActionSimulator().MouseMove(screen.GetPosition() + wxSize(screen.width / 2, screen.height / 2));
    Settle(50);
    const int before = strip->GetScroll();
    TurnMouseWheel(5);
    TurnMouseWheel(5);
    ASSERT_TRUE(WaitFor([strip, before] { return strip->GetScroll() > before; })) << before;
    const int scrolled = strip->GetScroll();
    TurnMouseWheel(4);
    ASSERT_TRUE(WaitFor([strip, scrolled] { return strip->GetScroll() < scrolled; })) << scrolled;
    // What the window shows is the strip from there on.
    wxBitmap whole(strip->GetStripWidth(), screen.height, 24);
    {
        wxMemoryDC dc(whole);
        StripDrawing(strip->GetModel()).DrawStillIn(dc, wxRect(whole.GetSize()));
    }
    const wxImage expected = whole.ConvertToImage().GetSubImage(wxRect(wxPoint(strip->GetScroll(), 0), screen.GetSize()));
    int differing = -1;
    WaitFor([&] {
        const wxImage now = GrabScreen(screen);
        differing = now.IsOk() ? Differing(now, expected) : -1;
        return differing == 0;
    });
    EXPECT_EQ(differing, 0);
    frame->Destroy();
    Settle(50);
}

} // namespace
