// SPDX-License-Identifier: MIT
#include "AccessibleName.h"

#include <wx/window.h>

#include <gtk/gtk.h>

// Both functions work on the ATK object behind the GTK widget, one storing the name there and the
// other reading it back, and each passes over that step when the widget or its accessible object
// is null.
void SetAccessibleName(wxWindow& window, const wxString& name, bool tooltip)
{
    window.SetHelpText(name);
    // A tooltip that says more than the name stays.
    if (tooltip && (window.GetToolTipText().empty() || window.GetToolTipText() == window.GetHelpText())) {
        window.SetToolTip(name);
    }
    if (GtkWidget* widget = window.GetHandle()) {
        if (AtkObject* accessible = gtk_widget_get_accessible(widget)) {
            atk_object_set_name(accessible, name.utf8_str());
        }
    }
}

wxString GetAccessibleName(wxWindow& window)
{
    GtkWidget* widget = window.GetHandle();
    AtkObject* accessible = widget ? gtk_widget_get_accessible(widget) : nullptr;
    const char* name = accessible ? atk_object_get_name(accessible) : nullptr;
    // An accessible object may carry no name, so null becomes an empty string.
    return name ? wxString::FromUTF8(name) : wxString();
}
