// SPDX-License-Identifier: MIT
#pragma once

#include "RhythmPicture.h"

#include <wx/prntbase.h>

// File > Print...: the rhythm's picture on one page, through the toolkit's
// printing framework, drawn by RhythmPicture at its export size and scaled
// to fit the page (keeping its proportions, from the page's top left).
class RhythmPrintout : public wxPrintout
{
public:
    RhythmPrintout(const Rhythm& rhythm, int periodMs, const wxString& title);

    bool OnPrintPage(int page) override;
    bool HasPage(int page) override { return page == 1; }
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;

private:
    RhythmPicture m_picture;
};
