// SPDX-License-Identifier: MIT
#include "wxHelpWindow.h"

#include "MessageText.h"
#include "ResourceFiles.h"

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/html/htmlwin.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

namespace {

// Shows a local HTML page in a frame, at most one per parent. ShowFor first looks for an open
// window among the parent's children, then checks the file, and only then builds a frame, which it
// shows once the page has loaded.
const char* const kPageName = "help.html";
const char* const kCaption = "Drovana Help";
const wxSize kWindowSize(620, 640);

} // namespace

// Gives the class the run-time type information by which wxDynamicCast in ShowFor recognises an
// open window.
wxIMPLEMENT_CLASS(wxHelpWindow, wxFrame);

wxHelpWindow::wxHelpWindow(wxWindow* parent)
    : wxFrame(parent, wxID_ANY, kCaption, wxDefaultPosition, kWindowSize)
{
    m_html = new wxHtmlWindow(this);
    // The page's <title> becomes the window's.
    m_html->SetRelatedFrame(this, "%s");
    // Put away like any small window: its button, Esc and Ctrl+W.
    auto* close = new wxButton(this, wxID_CLOSE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); }, wxID_CLOSE);
    const wxAcceleratorEntry keys[] = {{wxACCEL_NORMAL, WXK_ESCAPE, wxID_CLOSE},
                                       {wxACCEL_CTRL, 'W', wxID_CLOSE}};
    SetAcceleratorTable(wxAcceleratorTable(WXSIZEOF(keys), keys));
    // The accelerators arrive as menu events and the button as a button event, so the same id is
    // bound for both.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { Close(); }, wxID_CLOSE);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_html, 1, wxEXPAND);
    sizer->Add(close, 0, wxALIGN_RIGHT | wxALL, 8);
    SetSizer(sizer);
}

wxString wxHelpWindow::PagePath()
{
    return DataFolderPath("resource") + kPageName;
}

wxHelpWindow* wxHelpWindow::ShowFor(wxWindow* parent)
{
    // With no parent there is no list to search, and each call opens another window.
    if (parent) {
        for (wxWindow* child : parent->GetChildren()) {
            if (auto* open = wxDynamicCast(child, wxHelpWindow)) {
                open->Raise();
                return open;
            }
        }
    }
    const wxString path = PagePath();
    if (!IsRegularFile(path)) {
        MessageText::Show("The help file could not be found:\n" + path, kCaption, wxOK | wxICON_ERROR, parent);
        return nullptr;
    }
    auto* window = new wxHelpWindow(parent);
    bool loaded = false;
    {
        // The reason is ours to give, in one box.
        wxLogNull quiet;
        // Loaded while the frame is still hidden, so a failure never shows an empty window. The
        // block ends the log's silence before a message box is opened.
        loaded = window->m_html->LoadFile(wxFileName(path));
    }
    if (!loaded) {
        // A frame is released with Destroy, not delete, as events for it may still be pending.
        window->Destroy();
        MessageText::Show("The help file could not be read:\n" + path, kCaption, wxOK | wxICON_ERROR, parent);
        return nullptr;
    }
    window->CentreOnParent();
    window->Show();
    return window;
}
