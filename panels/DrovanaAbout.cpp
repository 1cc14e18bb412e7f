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
    // Wide: the copyright sign must not depend on the locale.
    info.SetLicence(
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
