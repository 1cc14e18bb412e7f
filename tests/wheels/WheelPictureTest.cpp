// SPDX-License-Identifier: MIT
#include "IntLists.h"
#include "ScaledIconCache.h"
#include "SlotVolume.h"
#include "WheelDisplay.h"
#include "WheelPicture.h"
#include "WheelTestSupport.h"

#include <gtest/gtest.h>
#include <wx/brush.h>
#include <wx/settings.h>

namespace {

const wxColour kBackground(68, 68, 68);

class WheelPictureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ScaledIconCache::Shared().Clear();
        ASSERT_TRUE(m_display.SetIcons(Ints({1, 2, 0, 3, 1})));
        ASSERT_TRUE(m_display.SetVolumes(Ints({kVolumeHigh, kVolumeLow, kVolumeMedium, kVolumeHigh, kVolumeLow})));
        ASSERT_TRUE(m_display.SetCoincidentSteps({true, false, false, true, false}));
        ASSERT_TRUE(m_display.SetBeatSeconds(0.25));
        ASSERT_TRUE(m_display.SetLoopCount(3));
    }

    // The whole picture as WheelDisplay::Draw gives it.
    wxImage Drawn(const wxSize& size)
    {
        wxBitmap bitmap(size.x, size.y, 24);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(kBackground));
        dc.SetFont(m_font);
        m_display.Draw(dc);
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    }

    ScopedTestIcons m_icons;
    WheelDisplay m_display;
    wxFont m_font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
};

// A window's picture is kept across paints: the first one at a size draws it
// whole, later ones compose from the kept layers, a turn repaints only its
// area. After each, the window holds exactly what Draw gives.
TEST_F(WheelPictureTest, EveryPaintLeavesWhatTheDisplayDraws)
{
    const wxSize large(400, 300);
    const wxSize small(320, 240);
    const struct {
        const char* what;
        wxSize size;
        double seconds; // the wheel turns this long first
        bool turn;      // only the turning area is painted
    } paints[] = {
        {"first paint at a size", large, 0.0, false},
        {"a turn", large, 0.3, true},
        {"a repaint", large, 0.0, false},
        {"a turn past a beat", large, 0.043, true},
        {"first paint after a resize", small, 0.0, false},
        {"a turn at the new size", small, 1.2, true},
        {"a repaint at the new size", small, 0.2, false},
    };
    WheelPicture picture(kBackground, m_font);
    wxBitmap window;
    for (const auto& paint : paints) {
        if (!window.IsOk() || window.GetSize() != paint.size) {
            window = wxBitmap(paint.size.x, paint.size.y, 24);
        }
        ASSERT_TRUE(m_display.Step(paint.seconds)) << paint.what;
        {
            wxMemoryDC dc(window);
            const wxRect area = paint.turn ? m_display.TurningArea(paint.size) : wxRect(paint.size);
            picture.Paint(dc, m_display, paint.size, area);
        }
        EXPECT_EQ(Differing(window.ConvertToImage(), Drawn(paint.size)), 0)
            << paint.what << ", beat " << m_display.GetBeat();
    }
}

} // namespace
