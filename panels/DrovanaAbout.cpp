// SPDX-License-Identifier: MIT
#include "DrovanaAbout.h"

#include "DataFolder.h"
#include "DrovanaVersion.h"

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/image.h>

namespace {

// The program's picture, beside the sounds.
const char* const kProgramIconFile = "ICON.bmp";
// Shown at twice its drawn size, pixel for pixel.
constexpr int kAboutIconScale = 2;

} // namespace

wxAboutDialogInfo DrovanaAboutInfo()
{
    wxAboutDialogInfo info;
    info.SetName("Drovana");
    info.SetVersion(DROVANA_VERSION);
    // The sounds are credited here rather than as artwork, which is for
    // the people who drew the pictures.
    info.SetDescription("Build rhythms on up to three wheels and hear them turn.\n\n"
                        "Sounds from the FluidR3_GM sound font by Frank Wen and Toby Smithe (MIT licence); "
                        "pictures drawn for Drovana (public domain, CC0 1.0).");
    // The program's licence is the text of LICENSE, then come the sounds' and
    // pictures'. Wide: the copyright sign must not depend on the locale.
    info.SetLicence(
        L"MIT License\n"
        L"\n"
        L"Copyright \u00a9 2026 The Drovana developers\n"
        L"\n"
        L"Permission is hereby granted, free of charge, to any person obtaining a copy\n"
        L"of this software and associated documentation files (the \"Software\"), to deal\n"
        L"in the Software without restriction, including without limitation the rights\n"
        L"to use, copy, modify, merge, publish, distribute, sublicense, and/or sell\n"
        L"copies of the Software, and to permit persons to whom the Software is\n"
        L"furnished to do so, subject to the following conditions:\n"
        L"\n"
        L"The above copyright notice and this permission notice shall be included in all\n"
        L"copies or substantial portions of the Software.\n"
        L"\n"
        L"THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR\n"
        L"IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,\n"
        L"FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE\n"
        L"AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER\n"
        L"LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,\n"
        L"OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE\n"
        L"SOFTWARE.\n"
        L"\n"
        L"The sounds are rendered from the FluidR3_GM sound font,\n"
        L"Copyright \u00a9 2000-2002, 2008 Frank Wen, Copyright \u00a9 2008 Toby Smithe,\n"
        L"released under the MIT licence.\n"
        L"The pictures are public domain (CC0 1.0).");
    // Without a picture of its own the box shows the toolkit's sign for a
    // missing image. Drovana's pictures stand on exact white.
    wxImage picture;
    if (picture.LoadFile(DataFolderPath("Sounds") + kProgramIconFile, wxBITMAP_TYPE_BMP)) {
        picture.SetMaskColour(255, 255, 255);
        picture.Rescale(picture.GetWidth() * kAboutIconScale, picture.GetHeight() * kAboutIconScale);
        wxIcon icon;
        icon.CopyFromBitmap(wxBitmap(picture));
        info.SetIcon(icon);
    }
    return info;
}
