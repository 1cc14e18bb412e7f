// SPDX-License-Identifier: MIT
#include "DrovanaAbout.h"

#include "DrovanaVersion.h"
#include "ProgramIconDrawing.h"

#include <wx/bitmap.h>
#include <wx/display.h>
#include <wx/icon.h>
#include <wx/window.h>

#include <cmath>
#include <utility>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

#ifdef __WXGTK__
namespace {

// The image of the box that shows logo, searched among all its children,
// the dialog's own inner ones too.
void FindLogoImage(GtkWidget* widget, gpointer found)
{
    auto* search = static_cast<std::pair<GdkPixbuf*, GtkImage*>*>(found);
    if (search->second != nullptr) {
        return;
    }
    if (GTK_IS_IMAGE(widget) && gtk_image_get_storage_type(GTK_IMAGE(widget)) == GTK_IMAGE_PIXBUF &&
        gtk_image_get_pixbuf(GTK_IMAGE(widget)) == search->first) {
        search->second = GTK_IMAGE(widget);
    } else if (GTK_IS_CONTAINER(widget)) {
        gtk_container_forall(GTK_CONTAINER(widget), FindLogoImage, found);
    }
}

// The toolkit's about box takes its picture as a plain pixbuf and shows one
// image pixel per window pixel, which on a doubled screen would stretch the
// finely drawn picture to twice its size. Handing the same pixels over as a
// surface of the screen's scale shows them at the intended size, one image
// pixel per screen pixel.
void ShowLogoAtScale(wxWindow* parent, double scale)
{
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item != nullptr; item = item->next) {
        if (!GTK_IS_ABOUT_DIALOG(item->data)) {
            continue;
        }
        GtkAboutDialog* box = GTK_ABOUT_DIALOG(item->data);
        GdkPixbuf* logo = gtk_about_dialog_get_logo(box);
        if (logo == nullptr) {
            continue;
        }
        std::pair<GdkPixbuf*, GtkImage*> search(logo, nullptr);
        FindLogoImage(GTK_WIDGET(box), &search);
        if (search.second != nullptr) {
            GdkWindow* window = parent != nullptr ? gtk_widget_get_window(parent->m_widget) : nullptr;
            cairo_surface_t* surface =
                gdk_cairo_surface_create_from_pixbuf(logo, static_cast<int>(std::lround(scale)), window);
            gtk_image_set_from_surface(search.second, surface);
            cairo_surface_destroy(surface);
        }
    }
    g_list_free(windows);
}

} // namespace
#endif

wxAboutDialogInfo DrovanaAboutInfo()
{
    return DrovanaAboutInfo(wxDisplay().GetScaleFactor());
}

void ShowDrovanaAbout(wxWindow* parent)
{
    const double scale = parent != nullptr ? parent->GetContentScaleFactor() : wxDisplay().GetScaleFactor();
    wxAboutBox(DrovanaAboutInfo(scale), parent);
#ifdef __WXGTK__
    if (scale != 1.0) {
        ShowLogoAtScale(parent, scale);
    }
#endif
}

wxAboutDialogInfo DrovanaAboutInfo(double scale)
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
    // missing image. Drawn afresh at the size the box shows it, as the
    // desktop's icons are, rather than stretched from the small one.
    wxIcon icon;
    icon.CopyFromBitmap(ProgramIconDrawing::MakeBitmap(kAboutIconSide, scale));
    info.SetIcon(icon);
    return info;
}
