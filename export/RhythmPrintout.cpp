// SPDX-License-Identifier: MIT
#include "RhythmPrintout.h"

#include "PictureExport.h"

// Prints a rhythm as a single page: the constructor builds the picture once, and OnPrintPage
// scales the page to the fixed export size and draws the picture in those units.
RhythmPrintout::RhythmPrintout(const Rhythm& rhythm, int periodMs, const wxString& title)
    : wxPrintout(title.empty() ? wxString("Drovana rhythm") : title)
    , m_picture(rhythm, periodMs, title)
{
}

void RhythmPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo)
{
    *minPage = *maxPage = *pageFrom = *pageTo = 1;
}

bool RhythmPrintout::OnPrintPage(int page)
{
    wxDC* dc = GetDC();
    if (page != 1 || dc == nullptr) {
        return false;
    }
    const wxSize size = PictureExport::kDefaultSize;
    // Sets the scale that Draw relies on, so it comes first.
    FitThisSizeToPage(size);
    m_picture.Draw(*dc, size);
    return true;
}
