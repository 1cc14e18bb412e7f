// SPDX-License-Identifier: MIT
#include "wxControlPanel.h"

#include <wx/slider.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

wxIMPLEMENT_CLASS(wxControlPanel, wxPanel);

namespace {

#ifdef __WXGTK__
// The tempo slider is a beat period shown inverted, so that its right end is
// the fastest. GTK's scale moves an inverted range's value up on Up and Page
// Up, which would make those keys slower, and it acts on them before any
// handler of ours on the slider's outer widget: the scale itself is given
// this handler, which runs before its own key bindings.
gboolean OnScaleKey(GtkWidget*, GdkEventKey* key, gpointer data)
{
    auto* slider = static_cast<wxSlider*>(data);
    int change = 0;
    switch (key->keyval) {
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
        change = -slider->GetLineSize();
        break;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
        change = slider->GetLineSize();
        break;
    case GDK_KEY_Page_Up:
    case GDK_KEY_KP_Page_Up:
        change = -slider->GetPageSize();
        break;
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down:
        change = slider->GetPageSize();
        break;
    default:
        return FALSE;
    }
    const int value = std::clamp(slider->GetValue() + change, slider->GetMin(), slider->GetMax());
    slider->SetValue(value);
    wxScrollEvent event(change < 0 ? wxEVT_SCROLL_LINEUP : wxEVT_SCROLL_LINEDOWN, slider->GetId(), value,
                        wxHORIZONTAL);
    event.SetEventObject(slider);
    slider->HandleWindowEvent(event);
    return TRUE;
}

void ConnectScaleKeys(GtkWidget* widget, gpointer slider)
{
    if (GTK_IS_RANGE(widget)) {
        g_signal_connect(widget, "key-press-event", G_CALLBACK(OnScaleKey), slider);
    } else if (GTK_IS_CONTAINER(widget)) {
        gtk_container_forall(GTK_CONTAINER(widget), ConnectScaleKeys, slider);
    }
}
#endif

// Every key that moves the tempo slider towards its fast end makes the beat
// shorter.
void MakeKeysFaster(wxSlider* slider)
{
#ifdef __WXGTK__
    if (slider != nullptr && slider->HasFlag(wxSL_INVERSE)) {
        ConnectScaleKeys(GTK_WIDGET(slider->GetHandle()), slider);
    }
#else
    (void)slider;
#endif
}

} // namespace

wxControlPanel::wxControlPanel(wxWindow* parent)
{
    wxXmlResource::Get()->LoadPanel(this, parent, "control_panel");
    MakeKeysFaster(wxDynamicCast(FindWindow(XRCID("sound_tempo_slider")), wxSlider));
}
