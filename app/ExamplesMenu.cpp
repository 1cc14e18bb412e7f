// SPDX-License-Identifier: MIT
#include "ExamplesMenu.h"

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/xrc/xmlres.h>

namespace {

// Builds a submenu of example rhythms, ties each item to the caller's open function and inserts
// the submenu near the end of the menu that holds Exit. The menu bar must already be on the frame.
const char* const kExamplesLabel = "&Examples";
const char* const kExamplesHelp = "Open one of the example rhythms";
const char* const kExampleHelp = "Open the example rhythm \"%s\"";

} // namespace

bool ExamplesMenu::Attach(wxFrame& frame, const std::vector<ExampleRhythm>& examples,
                          const std::function<void(const wxString&)>& open)
{
    wxMenuBar* menuBar = frame.GetMenuBar();
    wxMenu* fileMenu = nullptr;
    if (menuBar == nullptr || menuBar->FindItem(XRCID("file_menu_exit"), &fileMenu) == nullptr || !fileMenu) {
        return false;
    }

    auto* submenu = new wxMenu;
    for (const ExampleRhythm& example : examples) {
        wxString label = example.label;
        // A single & would mark a shortcut letter; "A & B" has to be passed as "A && B" to show as
        // written.
        label.Replace("&", "&&");
        wxMenuItem* item = submenu->Append(wxID_ANY, label, wxString::Format(kExampleHelp, example.label));
        const wxString path = example.path;
        // The handler holds copies of open and path, as it runs long after Attach has returned.
        frame.Bind(wxEVT_MENU, [open, path](wxCommandEvent&) { open(path); }, item->GetId());
    }

    // Above Exit and the separator that sets it apart.
    size_t position = 0;
    fileMenu->FindChildItem(XRCID("file_menu_exit"), &position);
    // With Exit at 7 and a separator at 6, the submenu goes in at 6.
    if (position > 0 && fileMenu->FindItemByPosition(position - 1)->IsSeparator()) {
        --position;
    }
    wxMenuItem* entry = fileMenu->Insert(position, wxID_ANY, kExamplesLabel, submenu, kExamplesHelp);
    entry->Enable(!examples.empty());
    return true;
}
