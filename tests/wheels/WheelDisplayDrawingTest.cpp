// SPDX-License-Identifier: MIT
#include "IntLists.h"
#include "SlotVolume.h"
#include "ScaledIconCache.h"
#include "WheelDisplay.h"
#include "WheelTestSupport.h"

#include <gtest/gtest.h>
#include <wx/brush.h>

#include <cstdlib>
#include <cstring>

namespace {

// The picture of a display in a memory bitmap with the drawing window's
// background colour.
wxImage Paint(WheelDisplay& display, const wxSize& size = wxSize(400, 300))
{
    wxBitmap bitmap(size.x, size.y, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxColour(68, 68, 68)));
    display.Draw(dc);
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

bool IsNear(const Rgb& a, const Rgb& b)
{
    const int tolerance = 10;
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// A display of the given icons in wheel order (and so as many slots).
void SetUpWheel(WheelDisplay& display, std::initializer_list<int> icons)
{
    ASSERT_TRUE(display.SetIcons(Ints(icons)));
}

class WheelDisplayDrawingTest : public ::testing::Test
{
protected:
    void SetUp() override { ScaledIconCache::Shared().Clear(); }

    ScopedTestIcons m_icons;
    WheelDisplay m_display;
};

TEST_F(WheelDisplayDrawingTest, RingPointerArrowAndBeatNumberOfA400By300Window)
{
    const wxImage picture = Paint(m_display);
    const struct {
        int x, y;
        Rgb colour;
        const char* what;
    } points[] = {
        {75, 150, kBlue, "ring, left"},
        {325, 150, kBlue, "ring, right"},
        {200, 25, kBlue, "ring, top"},
        {76, 150 - 30, kGround, "inside the ring, off the slot"},
        {200, 281, kCyan, "pointer, inside"},
        {195, 284, kCyan, "pointer, near its left corner"},
        {205, 284, kCyan, "pointer, near its right corner"},
        {190, 280, kGround, "left of the pointer"},
        {210, 280, kGround, "right of the pointer"},
        {200, 15, kCyan, "arrow head, inside"},
        {204, 15, kCyan, "arrow head, near its tip"},
        {207, 15, kGround, "beyond the arrow head's tip"},
        {199, 11, kCyan, "arrow head, near its upper corner"},
        {199, 19, kCyan, "arrow head, near its lower corner"},
        {65, 150, kGround, "the arc does not reach nine o'clock"},
        {200, 2, kGround, "above the arc"},
    };
    for (const auto& p : points) {
        // Edges of shapes are smoothed by a few levels.
        EXPECT_PRED2(IsNear, PixelAt(picture, p.x, p.y), p.colour) << p.what << " at " << p.x << "," << p.y;
    }
    // The arc runs from twelve o'clock to ten o'clock at radius 135: left of
    // the top, never right of it.
    int arcLeft = 0, arcRight = 0;
    for (int y = 10; y < 70; ++y) {
        for (int x = 60; x < 195; ++x) {
            arcLeft += PixelAt(picture, x, y) == kCyan;
        }
        for (int x = 210; x < 340; ++x) {
            arcRight += PixelAt(picture, x, y) == kCyan;
        }
    }
    EXPECT_GT(arcLeft, 60);
    EXPECT_EQ(arcRight, 0);
}

TEST_F(WheelDisplayDrawingTest, BeatNumberStandsUnderThePointer)
{
    // The beat number's top is at y = 286; nothing cyan lies below the
    // pointer before a number is drawn there.
    auto cyanBelowPointer = [](const wxImage& picture) {
        int count = 0;
        for (int y = 288; y < 300; ++y) {
            for (int x = 180; x < 220; ++x) {
                count += PixelAt(picture, x, y) == kCyan;
            }
        }
        return count;
    };
    const int oneDigit = cyanBelowPointer(Paint(m_display));
    EXPECT_GT(oneDigit, 0);

    m_display.SetSlotCount(4);
    m_display.SetBeatSeconds(0.5);
    m_display.SetLoopCount(4);
    m_display.Step(5.5); // beat 12
    ASSERT_EQ(m_display.GetBeat(), 12);
    EXPECT_GT(cyanBelowPointer(Paint(m_display)), oneDigit);
}

TEST_F(WheelDisplayDrawingTest, FourSlotsCarryTheirIconsAtTheirCentres)
{
    SetUpWheel(m_display, {1, 2, 3, 4});
    const wxImage picture = Paint(m_display);
    const wxPoint centres[] = {{199, 222}, {127, 149}, {200, 77}, {273, 150}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(PixelAt(picture, centres[i].x, centres[i].y), kIconColours[i + 1]) << "slot " << i;
    }
    // Slot 0's icon is 35 pixels square, from (199 - 17, 222 - 17) on.
    const Rgb icon = kIconColours[1];
    EXPECT_EQ(PixelAt(picture, 182, 222), icon);
    EXPECT_EQ(PixelAt(picture, 216, 222), icon);
    EXPECT_EQ(PixelAt(picture, 199, 205), icon);
    EXPECT_EQ(PixelAt(picture, 199, 239), icon);
    EXPECT_NE(PixelAt(picture, 181, 222), icon);
    EXPECT_NE(PixelAt(picture, 217, 222), icon);
    EXPECT_NE(PixelAt(picture, 199, 204), icon);
    EXPECT_NE(PixelAt(picture, 199, 240), icon);
}

TEST_F(WheelDisplayDrawingTest, MarkerOfSlotZeroPointsDownToTheRing)
{
    SetUpWheel(m_display, {1, 2, 3, 4});
    const wxImage picture = Paint(m_display);
    // Corners (199, 274), (162, 185), (236, 185): black fill between the
    // icon and the tip, blue outline, ground outside.
    EXPECT_EQ(PixelAt(picture, 199, 260), kBlack);
    EXPECT_EQ(PixelAt(picture, 199, 250), kBlack);
    EXPECT_EQ(PixelAt(picture, 199, 200), kBlack);
    EXPECT_EQ(PixelAt(picture, 170, 190), kBlack);
    EXPECT_EQ(PixelAt(picture, 228, 190), kBlack);
    EXPECT_EQ(PixelAt(picture, 199, 185), kBlue);
    EXPECT_EQ(PixelAt(picture, 199, 180), kGround);
    EXPECT_EQ(PixelAt(picture, 160, 200), kGround);
    EXPECT_EQ(PixelAt(picture, 240, 200), kGround);
}

TEST_F(WheelDisplayDrawingTest, MarkersAreFilledByVolume)
{
    SetUpWheel(m_display, {1, 2, 3, 4});
    const struct {
        int volume;
        Rgb fill;
    } cases[] = {
        {255, kBlack}, {65, kLowFill}, {130, kMediumFill}, {200, kBlack}, {64, kBlack}, {0, kBlack},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(m_display.SetVolume(c.volume, 0));
        const wxImage picture = Paint(m_display);
        EXPECT_EQ(PixelAt(picture, 199, 260), c.fill) << "volume " << c.volume;
        // The other slots keep their high fill: slot 2's marker points up.
        EXPECT_EQ(PixelAt(picture, 200, 40), kBlack) << "volume " << c.volume;
    }
}

// Read from the drawn pixels: the three volumes tell apart at a glance, from
// each other and from the ground (WCAG asks 3:1 of graphics); high stays
// black.
TEST_F(WheelDisplayDrawingTest, VolumeFillsStandApartFromEachOtherAndFromTheGround)
{
    SetUpWheel(m_display, {-1, 2, 3, 4});
    Rgb fill[3];
    const int volumes[] = {kVolumeHigh, kVolumeMedium, kVolumeLow};
    Rgb ground{};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(m_display.SetVolume(volumes[i], 0));
        const wxImage picture = Paint(m_display);
        fill[i] = PixelAt(picture, 199, 260);
        ground = PixelAt(picture, 76, 120);
    }
    EXPECT_EQ(fill[0], kBlack);
    EXPECT_GE(ContrastRatio(fill[0], fill[1]), 3.0) << fill[0] << " " << fill[1];
    EXPECT_GE(ContrastRatio(fill[1], fill[2]), 3.0) << fill[1] << " " << fill[2];
    EXPECT_GE(ContrastRatio(fill[1], ground), 3.0) << fill[1] << " on " << ground;
    EXPECT_GE(ContrastRatio(fill[2], ground), 3.0) << fill[2] << " on " << ground;
}

// A muted wheel's slots fade towards the ground, its icons with them; the
// ring, the pointer, the sounding slot's ring and the rim marks keep theirs.
TEST_F(WheelDisplayDrawingTest, AMutedWheelIsDimmedButItsMarksKeepTheirColours)
{
    SetUpWheel(m_display, {1, 2, 3, 4});
    ASSERT_TRUE(m_display.SetVolume(kVolumeLow, 0));
    m_display.SetSoundingSlot(0);
    m_display.SetCoincidentSteps({true, false, true, false});
    const wxImage plain = Paint(m_display);
    m_display.SetDimmed(true);
    const wxImage dimmed = Paint(m_display);

    const Rgb ground = PixelAt(plain, 76, 120);
    const struct
    {
        int x, y;
        const char* what;
    } slotPoints[] = {{199, 260, "low fill of slot 0"}, {199, 222, "icon of slot 0"}, {199, 205, "icon's top row"}};
    for (const auto& point : slotPoints) {
        const Rgb before = PixelAt(plain, point.x, point.y);
        const Rgb after = PixelAt(dimmed, point.x, point.y);
        EXPECT_LT(ContrastRatio(after, ground), ContrastRatio(before, ground) / 1.5)
            << point.what << ": " << before << " became " << after;
    }
    EXPECT_EQ(PixelAt(dimmed, 75, 150), kBlue) << "the ring";
    int marks = 0;
    for (int y = 0; y < plain.GetHeight(); ++y) {
        for (int x = 0; x < plain.GetWidth(); ++x) {
            const Rgb before = PixelAt(plain, x, y);
            if (before == kCyan || before == kRimMark) {
                ++marks;
                EXPECT_EQ(PixelAt(dimmed, x, y), before) << "at " << x << ", " << y;
            }
        }
    }
    EXPECT_GT(marks, 200);
}

TEST_F(WheelDisplayDrawingTest, OneSlotSitsInTheCentreWithAnIcon83PixelsSquare)
{
    SetUpWheel(m_display, {5});
    const wxImage picture = Paint(m_display);
    const Rgb icon = kIconColours[5];
    // Icon from (200 - 41, 150 - 41) to (200 + 41, 150 + 41).
    EXPECT_EQ(PixelAt(picture, 200, 150), icon);
    EXPECT_EQ(PixelAt(picture, 159, 150), icon);
    EXPECT_EQ(PixelAt(picture, 241, 150), icon);
    EXPECT_EQ(PixelAt(picture, 200, 109), icon);
    EXPECT_EQ(PixelAt(picture, 200, 191), icon);
    EXPECT_NE(PixelAt(picture, 158, 150), icon);
    EXPECT_NE(PixelAt(picture, 242, 150), icon);
    EXPECT_NE(PixelAt(picture, 200, 108), icon);
    EXPECT_NE(PixelAt(picture, 200, 192), icon);
    // The marker's tip reaches the ring straight below the centre.
    EXPECT_EQ(PixelAt(picture, 200, 265), kBlack);
}

TEST_F(WheelDisplayDrawingTest, HitTestsAtSlotCentresAndTheWheelCentre)
{
    SetUpWheel(m_display, {1, 2, 3, 4});
    wxBitmap bitmap(400, 300, 24);
    wxMemoryDC dc(bitmap);
    const struct {
        wxPoint point;
        int slot;
    } cases[] = {
        {{199, 222}, 0}, {{127, 149}, 1}, {{200, 77}, 2}, {{273, 150}, 3},
        {{200, 150}, -1}, {{199, 273}, 0}, {{5, 5}, -1}, {{399, 299}, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m_display.HitTest(c.point, dc), c.slot) << c.point.x << "," << c.point.y;
    }
}

TEST_F(WheelDisplayDrawingTest, ReusedIconsDrawExactlyWhatFreshScalingDraws)
{
    // Different icons at different sizes, a turned wheel, masked corners:
    // a cache keyed wrongly (by size alone, say) would show another icon.
    for (int i = 0; i < 6; ++i) {
        m_icons.m_store.m_icons[static_cast<std::size_t>(i)].m_image.SetRGB(wxRect(0, 0, 4, 4), 255, 255, 255);
        m_icons.m_store.m_icons[static_cast<std::size_t>(i)].m_image.SetMaskColour(255, 255, 255);
    }
    SetUpWheel(m_display, {1, 2, 3, 4, 5, 0, 1, 2, 3});
    m_display.SetAngle(17.5);
    const wxSize sizes[] = {{400, 300}, {250, 330}, {400, 300}};
    for (const wxSize& size : sizes) {
        ScaledIconCache::Shared().Clear();
        const int before = ScaledIconCache::Shared().GetScaleCount();
        const wxImage fresh = Paint(m_display, size);
        const int scaled = ScaledIconCache::Shared().GetScaleCount() - before;
        EXPECT_GE(scaled, 6);
        const wxImage reused = Paint(m_display, size);
        EXPECT_EQ(ScaledIconCache::Shared().GetScaleCount() - before, scaled) << "nothing rescaled";
        ASSERT_EQ(fresh.GetSize(), reused.GetSize());
        EXPECT_EQ(0, memcmp(fresh.GetData(), reused.GetData(), static_cast<std::size_t>(size.x * size.y * 3)));
    }
}

TEST_F(WheelDisplayDrawingTest, ANewSourceImageIsScaledAfresh)
{
    SetUpWheel(m_display, {1, 2, 3, 4});
    Paint(m_display);
    m_icons.m_store.m_icons[1].m_image = wxImage(20, 20);
    m_icons.m_store.m_icons[1].m_image.SetRGB(wxRect(0, 0, 20, 20), 10, 20, 250);
    const wxImage picture = Paint(m_display);
    EXPECT_EQ(PixelAt(picture, 199, 222), (Rgb{10, 20, 250}));
    EXPECT_EQ(PixelAt(picture, 127, 149), kIconColours[2]);
}

TEST_F(WheelDisplayDrawingTest, IconNumbersTheStoreDoesNotHoldAreSkipped)
{
    SetUpWheel(m_display, {1, 99, -1, 6});
    const wxImage picture = Paint(m_display);
    EXPECT_EQ(PixelAt(picture, 199, 222), kIconColours[1]);
    // Slots 1 to 3 show their markers' black fill where an icon would be.
    EXPECT_EQ(PixelAt(picture, 127, 149), kBlack);
    EXPECT_EQ(PixelAt(picture, 200, 77), kBlack);
    EXPECT_EQ(PixelAt(picture, 273, 150), kBlack);
}

TEST_F(WheelDisplayDrawingTest, WithoutAnIconStoreNoIconIsDrawn)
{
    SetUpWheel(m_display, {1, 2});
    IconSystem* store = GetIconSystemHolder()->m_instance;
    GetIconSystemHolder()->m_instance = nullptr;
    const wxImage picture = Paint(m_display);
    GetIconSystemHolder()->m_instance = store;
    EXPECT_EQ(PixelAt(picture, 200, 150 + 52), kBlack);
}

TEST_F(WheelDisplayDrawingTest, SmallWindowsDrawIconsOnlyWhereTheyHaveRoom)
{
    SetUpWheel(m_display, {1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1});
    const struct {
        wxSize size;
        bool icons;
    } cases[] = {
        // Ring radius -25 to 0: every icon size is zero or less.
        {{1, 1}, false}, {{2, 30}, false}, {{40, 40}, false}, {{50, 50}, false},
        // Ring radius 25: icons a few pixels square.
        {{120, 100}, true},
    };
    for (const auto& c : cases) {
        const wxImage picture = Paint(m_display, c.size);
        ASSERT_TRUE(picture.IsOk());
        int iconPixels = 0;
        for (int y = 0; y < c.size.y; ++y) {
            for (int x = 0; x < c.size.x; ++x) {
                for (const Rgb& colour : kIconColours) {
                    iconPixels += PixelAt(picture, x, y) == colour;
                }
            }
        }
        EXPECT_EQ(iconPixels > 0, c.icons) << c.size.x << "x" << c.size.y << ": " << iconPixels;
    }
}

} // namespace

namespace {

// Slots that sound together with another wheel carry a mark just outside the
// ring, in their own direction, and the mark turns with the wheel.
TEST_F(WheelDisplayDrawingTest, RimMarksSitOutsideTheRingAtTheMeetingSlotsAndTurnWithThem)
{
    const Rgb mark{255, 200, 0};
    SetUpWheel(m_display, {0, 0, 0, 0});
    // Play order: steps 0 and 1 meet another wheel; step 1 is wheel slot 3.
    ASSERT_TRUE(m_display.SetCoincidentSteps({true, true, false, false}));
    EXPECT_FALSE(m_display.SetCoincidentSteps({true, true, false, false}));
    const wxSize size(400, 300);
    const wxPoint c = m_display.CentreOf(size);
    const int distance = m_display.RingRadiusOf(size) + WheelDisplay::kRimMarkDistance;
    for (double angle : {0.0, 30.0}) {
        SCOPED_TRACE(angle);
        ASSERT_TRUE(m_display.SetAngle(angle));
        const wxImage picture = Paint(m_display, size);
        for (int slot = 0; slot < 4; ++slot) {
            const bool marked = slot == 0 || slot == 3;
            const wxPoint p = m_display.SlotCentre(c, distance, angle + 90.0 * slot);
            EXPECT_EQ(PixelAt(picture, p.x, p.y) == mark, marked) << "slot " << slot;
        }
    }
}

} // namespace

namespace {

// The slot sounding now is ringed in cyan; the others are not, and Rewind
// clears it.
TEST_F(WheelDisplayDrawingTest, TheSoundingSlotIsRinged)
{
    SetUpWheel(m_display, {0, 0, 0, 0});
    const wxSize size(400, 300);
    const wxPoint c = m_display.CentreOf(size);
    const int ringRadius = m_display.RingRadiusOf(size);
    const int d = m_display.SlotDistance(ringRadius);
    // The ring passes straight above each slot centre (slot directions are
    // 90 degrees apart; slot 0 points down to the pointer).
    const auto ringPixel = [&](const wxImage& picture, int slot) {
        const wxPoint p = m_display.SlotCentre(c, d, 90.0 * slot);
        const int radius = ringRadius - d + 3;
        return PixelAt(picture, p.x, p.y - radius);
    };
    m_display.SetSoundingSlot(2);
    wxImage picture = Paint(m_display, size);
    EXPECT_PRED2(IsNear, ringPixel(picture, 2), kCyan);
    EXPECT_FALSE(IsNear(ringPixel(picture, 1), kCyan));
    ASSERT_TRUE(m_display.Rewind());
    EXPECT_EQ(m_display.GetSoundingSlot(), -1);
    picture = Paint(m_display, size);
    EXPECT_FALSE(IsNear(ringPixel(picture, 2), kCyan));
}

} // namespace
