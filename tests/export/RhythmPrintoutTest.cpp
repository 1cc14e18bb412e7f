// SPDX-License-Identifier: MIT
// The printed page: the rhythm's picture scaled onto it by the toolkit's
// printout, checked on a page-sized bitmap standing in for the printer.
#include "RhythmPrintout.h"

#include "PictureExport.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

namespace {

TEST(RhythmPrintout, OnePageWithThePictureFittedToItsWidth)
{
    Rhythm rhythm;
    rhythm.m_tempo = 500;
    WheelRhythm wheel;
    wheel.m_loopCount = 1;
    wheel.m_icons.assign(4, 9999);
    wheel.m_samples.assign(4, -1);
    wheel.m_volumes.assign(4, 255);
    rhythm.m_wheels = {wheel};
    RhythmPrintout printout(rhythm, 500, "Four");
    EXPECT_EQ(printout.GetTitle(), "Four");
    int minPage = 0, maxPage = 0, from = 0, to = 0;
    printout.GetPageInfo(&minPage, &maxPage, &from, &to);
    EXPECT_EQ(std::vector<int>({minPage, maxPage, from, to}), std::vector<int>({1, 1, 1, 1}));
    EXPECT_TRUE(printout.HasPage(1));
    EXPECT_FALSE(printout.HasPage(2));

    // A portrait page of 600 x 900 pixels: the 3:2 picture fills its width
    // and the top 400 rows; the rest of the page stays white.
    const wxSize page(600, 900);
    wxBitmap bitmap(page, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        printout.SetDC(&dc);
        printout.SetPageSizePixels(page.x, page.y);
        printout.SetPaperRectPixels(wxRect(page));
        printout.SetPPIScreen(96, 96);
        printout.SetPPIPrinter(96, 96);
        EXPECT_FALSE(printout.OnPrintPage(2));
        EXPECT_TRUE(printout.OnPrintPage(1));
        printout.SetDC(nullptr);
    }
    const wxImage image = bitmap.ConvertToImage();
    const wxSize drawn(page.x, page.x * PictureExport::kDefaultSize.y / PictureExport::kDefaultSize.x);
    const auto colour = [&image](int x, int y) {
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    };
    for (const wxPoint& corner : {wxPoint(1, 1), wxPoint(drawn.x - 2, 1), wxPoint(1, drawn.y - 2)}) {
        EXPECT_EQ(colour(corner.x, corner.y), RhythmPicture::kGround) << corner.x << "," << corner.y;
    }
    EXPECT_EQ(colour(page.x / 2, drawn.y + 20), *wxWHITE);
    EXPECT_EQ(colour(page.x - 2, page.y - 2), *wxWHITE);
}

} // namespace
