// SPDX-License-Identifier: MIT
#include "CircleStamps.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <cstring>
#include <functional>

namespace {

constexpr int kSide = 40;

// A ground where every pixel differs from its neighbours, so a blend that
// rounds otherwise than the circle drawn in place shows.
wxBitmap Ground()
{
    wxImage image(kSide, kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            image.SetRGB(x, y, static_cast<unsigned char>(x * 37 + y * 11), static_cast<unsigned char>(y * 53 + x * 7),
                         static_cast<unsigned char>((x ^ y) * 29));
        }
    }
    return wxBitmap(image, 24);
}

using Drawer = std::function<void(wxDC&)>;

wxImage PaintOnGround(const Drawer& draw)
{
    wxBitmap bitmap = Ground();
    {
        wxMemoryDC dc(bitmap);
        draw(dc);
    }
    return bitmap.ConvertToImage();
}

// Stamped circles are exactly the circles drawn in place: outlines of odd and
// even widths, fills, both in one colour (as the rim marks are) and in two,
// whole or cut by the bitmap's edge.
TEST(CircleStampsTest, AStampIsPixelForPixelTheCircleDrawnInPlace)
{
    const wxColour yellow(255, 200, 0), cyan(0, 255, 255), grey(96, 96, 96);
    const struct {
        const char* what;
        wxPen pen;
        wxBrush brush;
        wxPoint centre;
        int radius;
    } cases[] = {
        {"outline of 2", wxPen(cyan, 2), *wxTRANSPARENT_BRUSH, wxPoint(20, 20), 9},
        {"outline of 1, filled alike", wxPen(yellow, 1), wxBrush(yellow), wxPoint(17, 21), 3},
        {"outline of 3 round another fill", wxPen(yellow, 3), wxBrush(grey), wxPoint(20, 19), 7},
        {"fill alone", *wxTRANSPARENT_PEN, wxBrush(yellow), wxPoint(12, 25), 5},
        {"cut by the corner", wxPen(cyan, 2), wxBrush(yellow), wxPoint(2, 1), 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const wxImage inPlace = PaintOnGround([&](wxDC& dc) {
            dc.SetPen(c.pen);
            dc.SetBrush(c.brush);
            dc.DrawCircle(c.centre, c.radius);
        });
        CircleStamps stamps;
        // Twice: the second is stamped from what the first made.
        for (int round = 0; round < 2; ++round) {
            const wxImage stamped =
                PaintOnGround([&](wxDC& dc) { stamps.DrawCircle(dc, c.pen, c.brush, c.centre, c.radius); });
            EXPECT_EQ(std::memcmp(stamped.GetData(), inPlace.GetData(), kSide * kSide * 3), 0) << "round " << round;
        }
        EXPECT_EQ(stamps.GetStampCount(), 1);
    }
}

TEST(CircleStampsTest, EachPenBrushAndRadiusHasItsOwnStamp)
{
    CircleStamps stamps;
    wxBitmap bitmap = Ground();
    wxMemoryDC dc(bitmap);
    const wxPen pen(wxColour(0, 255, 255), 2);
    const wxBrush brush(wxColour(255, 200, 0));
    stamps.DrawCircle(dc, pen, brush, wxPoint(10, 10), 4);
    stamps.DrawCircle(dc, pen, brush, wxPoint(30, 30), 4); // another place, the same stamp
    EXPECT_EQ(stamps.GetStampCount(), 1);
    stamps.DrawCircle(dc, pen, brush, wxPoint(10, 10), 5);
    stamps.DrawCircle(dc, wxPen(wxColour(0, 255, 255), 1), brush, wxPoint(10, 10), 4);
    stamps.DrawCircle(dc, pen, *wxTRANSPARENT_BRUSH, wxPoint(10, 10), 4);
    EXPECT_EQ(stamps.GetStampCount(), 4);
}

} // namespace
