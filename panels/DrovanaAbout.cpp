#include "DrovanaAbout.h"

#include "DrovanaVersion.h"

wxAboutDialogInfo DrovanaAboutInfo()
{
    wxAboutDialogInfo info;
    info.SetName("Drovana");
    info.SetVersion(DROVANA_VERSION);
    info.SetDescription("Build rhythms on up to three wheels and hear them turn.");
    // Wide: the copyright sign must not depend on the locale.
    info.SetLicence(
        L"The sounds are rendered from the FluidR3_GM sound font,\n"
        L"Copyright \u00a9 2000-2002, 2008 Frank Wen, Copyright \u00a9 2008 Toby Smithe,\n"
        L"released under the MIT licence.\n"
        L"The pictures are public domain (CC0 1.0).");
    info.AddArtist("Sounds: FluidR3_GM sound font by Frank Wen and Toby Smithe (MIT licence)");
    return info;
}
