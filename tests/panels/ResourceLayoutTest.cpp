// SPDX-License-Identifier: MIT
// The XRC layouts in "resource": each loads, names the resource the program
// asks for, and holds every control the program finds by XRC name, of the
// kind it casts it to. Panels are laid out in a real frame and checked for
// controls that are hidden, empty or overlapping.
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xmlres.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Checks the layouts mostly by building them with wxWidgets and comparing the result with tables
// of expected names, kinds and labels. LoadLayout gives each test a wxXmlResource of its own, so
// one layout cannot supply an object that another lacks. PanelHost puts a panel into a shown
// frame, because sizes and positions mean little before that. Objects are found through XRCID,
// which gives a name the same id throughout the process. The folder test reads the plain XML
// instead, to see what a file defines without building it.
wxString ResourcePath(const wxString& file)
{
    return SourceDir() + "/resource/" + file;
}

// Returns null when the file does not load, so callers check the result before using it. The
// caller owns the resource object.
std::unique_ptr<wxXmlResource> LoadLayout(const wxString& file)
{
    auto resource = std::make_unique<wxXmlResource>(wxXRC_USE_LOCALE);
    // The handlers turn XML nodes into windows and menus. Without them the file could still be
    // read, but no panel, menu bar or dialog could be made from it.
    resource->InitAllHandlers();
    if (!resource->Load(ResourcePath(file))) {
        return nullptr;
    }
    return resource;
}

// The kind is tested with IsKindOf, so a control of a derived class passes too.
struct NamedControl {
    const char* name;
    wxClassInfo* kind;
};

struct PanelCase {
    const char* file;
    const char* resource;
    std::vector<NamedControl> controls;
};

// GoogleTest finds this overload through the namespace of PanelCase and uses it to describe the
// parameter in its output; otherwise it would print the raw bytes of the struct.
void PrintTo(const PanelCase& c, std::ostream* os)
{
    *os << c.resource;
}

// The order matters: later tests take entry 0 as the sound panel and entry 1 as the control panel.
// New panels belong at the end.
const std::vector<PanelCase> kPanels = {
    {"sound_panel.xrc", "sound_panel",
     {{"sound_cat_label", wxCLASSINFO(wxStaticText)}, {"sound_cat_choice", wxCLASSINFO(wxChoice)}}},
    {"control_panel.xrc", "control_panel",
     {{"sound_start_button", wxCLASSINFO(wxButton)},
      {"sound_stop_button", wxCLASSINFO(wxButton)},
      {"sound_tempo_label", wxCLASSINFO(wxStaticText)},
      {"sound_tempo_slider", wxCLASSINFO(wxSlider)},
      {"wheel_num_label", wxCLASSINFO(wxStaticText)},
      {"wheel_num_choice", wxCLASSINFO(wxChoice)}}},
};

// A shown frame holding one panel loaded from its layout, laid out by the
// panel's own sizer.
class PanelHost
{
public:
    // If the layout does not load or holds no such panel, m_panel stays null and an empty frame is
    // shown. The constructor does not report this, so tests must check Panel() or the pointers
    // from Find.
    explicit PanelHost(const PanelCase& c)
        : m_resource(LoadLayout(c.file))
        , m_frame(new wxFrame(nullptr, wxID_ANY, c.resource, wxPoint(20, 20)))
    {
        if (m_resource) {
            m_panel = m_resource->LoadPanel(m_frame, c.resource);
        }
        if (m_panel != nullptr) {
            auto* sizer = new wxBoxSizer(wxVERTICAL);
            // Proportion 1 with wxEXPAND makes the panel fill the frame, and SetSizerAndFit sizes
            // the frame to what the panel needs, so the controls are measured at the size the
            // layout asks for.
            sizer->Add(m_panel, 1, wxEXPAND);
            m_frame->SetSizerAndFit(sizer);
        }
        m_frame->Show();
        // The tests read rectangles straight after construction, so the wait for the shown window
        // to be laid out belongs here.
        Settle(150);
    }
    // Top-level windows are ended with Destroy, not delete, so that events still pending for them
    // can be dealt with. The panel is a child of the frame and goes with it.
    ~PanelHost() { m_frame->Destroy(); }

    wxPanel* Panel() const { return m_panel; }

    // Gives null for a missing panel, a missing control and a control of another class alike, so
    // one null check by the caller covers all three.
    template <class Control>
    Control* Find(const char* name) const
    {
        return m_panel ? wxDynamicCast(m_panel->FindWindow(XRCID(name)), Control) : nullptr;
    }

private:
    std::unique_ptr<wxXmlResource> m_resource;
    wxFrame* m_frame;
    wxPanel* m_panel = nullptr;
};

class PanelLayout : public ::testing::TestWithParam<PanelCase> {};

TEST_P(PanelLayout, HoldsEveryNamedControlVisibleAndApart)
{
    const PanelCase& c = GetParam();
    PanelHost host(c);
    ASSERT_NE(host.Panel(), nullptr) << "no panel \"" << c.resource << "\" in " << c.file;
    EXPECT_NE(host.Panel()->GetSizer(), nullptr) << "controls are placed by a sizer";
    EXPECT_EQ(host.Panel()->GetName(), c.resource);

    // This rectangle starts at (0, 0) of the panel, the same origin that GetRect uses for the
    // panel's direct children.
    const wxRect inside(host.Panel()->GetClientSize());
    std::vector<wxRect> placed;
    for (const NamedControl& control : c.controls) {
        SCOPED_TRACE(control.name);
        // FindWindow also searches nested windows, and the assertion after it guards the calls
        // made through the pointer.
        wxWindow* window = host.Panel()->FindWindow(XRCID(control.name));
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->IsKindOf(control.kind)) << "is a " << window->GetClassInfo()->GetClassName();
        // A control inside another window would give its position relative to that window, and the
        // comparisons below would mix two origins.
        EXPECT_EQ(window->GetParent(), host.Panel());
        const wxRect rect = window->GetRect();
        EXPECT_GT(rect.width, 0);
        EXPECT_GT(rect.height, 0);
        EXPECT_TRUE(inside.Contains(rect)) << "sticks out of the panel";
        // Only the controls placed earlier are compared, so each pair is checked once: the six
        // controls of the control panel make 0+1+2+3+4+5 = 15 pairs.
        for (const wxRect& other : placed) {
            EXPECT_FALSE(rect.Intersects(other)) << "overlaps another control";
        }
        placed.push_back(rect);
    }
}

INSTANTIATE_TEST_SUITE_P(Resources, PanelLayout, ::testing::ValuesIn(kPanels));

TEST(ControlPanelLayout, ControlsStartWithTheProgramsDefaults)
{
    PanelHost host(kPanels[1]);
    ASSERT_NE(host.Panel(), nullptr);

    auto* start = host.Find<wxButton>("sound_start_button");
    auto* stop = host.Find<wxButton>("sound_stop_button");
    ASSERT_NE(start, nullptr);
    ASSERT_NE(stop, nullptr);
    // GetLabelText leaves out mnemonic markers, so "&Start" in the layout would match as well.
    EXPECT_EQ(start->GetLabelText(), "Start");
    EXPECT_EQ(stop->GetLabelText(), "Stop");

    // The slider is the beat period in milliseconds, starting at 250.
    auto* slider = host.Find<wxSlider>("sound_tempo_slider");
    ASSERT_NE(slider, nullptr);
    // 250 ms a beat is 60000 / 250 = 240 beats a minute. The limits below run from 60 ms, or 1000
    // beats a minute, to 1000 ms, or 60; a larger value is slower.
    EXPECT_EQ(slider->GetValue(), 250);
    EXPECT_EQ(slider->GetMin(), 60);
    EXPECT_EQ(slider->GetMax(), 1000);
    auto* tempoLabel = host.Find<wxStaticText>("sound_tempo_label");
    ASSERT_NE(tempoLabel, nullptr);
    // Only the unit is looked for, which leaves the wording and the number in the label free to
    // change.
    EXPECT_NE(tempoLabel->GetLabelText().Find("ms"), wxNOT_FOUND);

    // Item n - 1 stands for n wheels.
    auto* wheels = host.Find<wxChoice>("wheel_num_choice");
    ASSERT_NE(wheels, nullptr);
    ASSERT_EQ(wheels->GetCount(), 3u);
    EXPECT_EQ(wheels->GetString(0), "1 Wheel");
    EXPECT_EQ(wheels->GetString(1), "2 Wheels");
    EXPECT_EQ(wheels->GetString(2), "3 Wheels");
    EXPECT_EQ(wheels->GetSelection(), 0);
}

TEST(SoundPanelLayout, SetChoiceStartsEmptyBesideItsLabel)
{
    // The panel itself needs no check here: Find returns null without one, and the assertions
    // below catch that.
    PanelHost host(kPanels[0]);
    auto* choice = host.Find<wxChoice>("sound_cat_choice");
    auto* label = host.Find<wxStaticText>("sound_cat_label");
    ASSERT_NE(choice, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(choice->GetCount(), 0u);
    EXPECT_EQ(label->GetLabelText(), "Sound set:");
    // GetRight is the last column inside the rectangle, so the strict comparison allows the two to
    // touch but not to share a column: a label at x 5 and 80 wide ends at 84, and the choice may
    // start at 85.
    EXPECT_LT(label->GetRect().GetRight(), choice->GetRect().GetLeft());
}

// kind stands last and has a default, so rows for ordinary items can leave it out.
struct MenuItemCase {
    const char* name;
    const char* menu;
    const char* label;
    const char* accel; // "" when the item has none
    // The wheel counts are radio items, the shown one ticked.
    wxItemKind kind = wxITEM_NORMAL;
};

// Rows need not follow the order of the menus, since each item is found by its name and carries
// the title of its menu. Accelerators are written the way wxAcceleratorEntry::ToString spells
// them. The item of the View menu is checked apart from this table because its ticked state
// matters too.
const std::vector<MenuItemCase> kMenuItems = {
    {"file_menu_new", "File", "New", "Ctrl+N"},
    {"file_menu_open", "File", "Open...", "Ctrl+O"},
    {"file_menu_save", "File", "Save", "Ctrl+S"},
    {"file_menu_saveas", "File", "Save As...", "Ctrl+Shift+S"},
    {"file_menu_export_midi", "File", "Export MIDI...", ""},
    {"file_menu_export_picture", "File", "Export Picture...", ""},
    {"file_menu_print", "File", "Print...", "Ctrl+P"},
    {"file_menu_exit", "File", "Exit", "Ctrl+Q"},
    {"wxID_UNDO", "Edit", "Undo", "Ctrl+Z"},
    {"wxID_REDO", "Edit", "Redo", "Ctrl+Shift+Z"},
    {"option_menu_1_wheel", "Options", "One Wheel", "", wxITEM_RADIO},
    {"option_menu_2_wheel", "Options", "Two Wheels", "", wxITEM_RADIO},
    {"option_menu_3_wheel", "Options", "Three Wheels", "", wxITEM_RADIO},
    {"option_menu_line_up", "Options", "Loop Until They Line Up...", ""},
    {"wxID_PREFERENCES", "Edit", "Preferences...", ""},
    {"sounds_menu_add", "Sounds", "Add Sound Set...", ""},
    {"sounds_menu_remove", "Sounds", "Remove Sound Set...", ""},
    {"help_menu_help", "Help", "Help", ""},
    {"help_menu_diagnostics", "Help", "Diagnostics...", ""},
    {"help_menu_about", "Help", "About", ""},
};

TEST(MenuBarLayout, EveryCommandSitsInItsMenuWithItsShortcut)
{
    auto resource = LoadLayout("drovana_menubar.xrc");
    ASSERT_NE(resource, nullptr);
    // No frame takes this menu bar over, so the test owns it and deletes it together with its
    // menus.
    std::unique_ptr<wxMenuBar> bar(resource->LoadMenuBar(nullptr, "drovana_menubar"));
    ASSERT_NE(bar, nullptr);
    // Ends the test on a wrong count, since the lines below ask for menus by index.
    ASSERT_EQ(bar->GetMenuCount(), 6u);
    EXPECT_EQ(bar->GetMenuLabelText(0), "File");
    EXPECT_EQ(bar->GetMenuLabelText(1), "Edit");
    EXPECT_EQ(bar->GetMenuLabelText(2), "Options");
    EXPECT_EQ(bar->GetMenuLabelText(3), "Sounds");
    EXPECT_EQ(bar->GetMenuLabelText(4), "View");
    EXPECT_EQ(bar->GetMenuLabelText(5), "Help");
    // The command processor finds undo and redo by their standard ids.
    EXPECT_EQ(XRCID("wxID_UNDO"), wxID_UNDO);
    EXPECT_EQ(XRCID("wxID_REDO"), wxID_REDO);

    for (const MenuItemCase& c : kMenuItems) {
        SCOPED_TRACE(c.name);
        // FindItem sets this to the menu that directly holds the item. Comparing it with the
        // top-level menu therefore also fails for an item that has slipped into a submenu.
        wxMenu* owner = nullptr;
        wxMenuItem* item = bar->FindItem(XRCID(c.name), &owner);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetKind(), c.kind);
        EXPECT_EQ(owner, bar->GetMenu(bar->FindMenu(c.menu)));
        EXPECT_EQ(item->GetItemLabelText(), c.label);
        // GetAccel returns a new object that the caller must delete, or null for an item without a
        // shortcut; null is compared as the empty string used in the table.
        std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        EXPECT_EQ(accel ? accel->ToString() : wxString(), c.accel);
    }

    // The strip is shown until the user hides it.
    wxMenuItem* strip = bar->FindItem(XRCID("view_menu_strip"));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->GetKind(), wxITEM_CHECK);
    EXPECT_TRUE(strip->IsChecked());
    EXPECT_EQ(strip->GetItemLabelText(), "Strip");

    // Exit stands apart from the file commands.
    wxMenu* file = bar->GetMenu(0);
    const size_t count = file->GetMenuItemCount();
    // count is unsigned, so with fewer than two items count - 2 would wrap round to a huge
    // position. Separators are counted as items here.
    ASSERT_GE(count, 2u);
    EXPECT_TRUE(file->FindItemByPosition(count - 2)->IsSeparator());
    EXPECT_EQ(file->FindItemByPosition(count - 1)->GetId(), XRCID("file_menu_exit"));
}

TEST(FrameLayout, GivesTheMainWindowItsTitleAndRoomForTheWheels)
{
    auto resource = LoadLayout("drovana_frame.xrc");
    ASSERT_NE(resource, nullptr);
    // Loaded into an existing frame, the way the main window takes it.
    auto* frame = new wxFrame;
    // The default constructor creates no window yet; LoadFrame does that and applies the title,
    // size and style from the layout to this object.
    ASSERT_TRUE(resource->LoadFrame(frame, nullptr, "drovana_frame"));
    EXPECT_EQ(frame->GetTitle(), "Drovana");
    EXPECT_EQ(frame->GetName(), "drovana_frame");
    // Lower bounds, so the layout may ask for a larger window without breaking the test.
    EXPECT_GE(frame->GetSize().x, 800);
    EXPECT_GE(frame->GetSize().y, 600);
    EXPECT_TRUE(frame->HasFlag(wxRESIZE_BORDER));
    frame->Destroy();
}

TEST(MainDialogLayout, LoadsWithACloseButton)
{
    auto resource = LoadLayout("main_dialog.xrc");
    ASSERT_NE(resource, nullptr);
    wxDialog* dialog = resource->LoadDialog(nullptr, "main_dialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->GetTitle().empty());
    EXPECT_NE(dialog->GetSizer(), nullptr);
    // wxDynamicCast passes null through, so this fails both when no control has the id wxID_OK and
    // when the one that has it is not a button.
    EXPECT_NE(wxDynamicCast(dialog->FindWindow(wxID_OK), wxButton), nullptr);
    dialog->Destroy();
}

TEST(ResourceFolder, NoLayoutDefinesAResourceOfAnother)
{
    // One resource per file, named as the program asks for it; a name
    // defined twice would make which layout wins depend on load order.
    const std::vector<std::pair<wxString, wxString>> files = {
        {"main_dialog.xrc", "main_dialog"},     {"drovana_frame.xrc", "drovana_frame"},
        {"drovana_menubar.xrc", "drovana_menubar"}, {"sound_panel.xrc", "sound_panel"},
        {"control_panel.xrc", "control_panel"}, {"preferences_dialog.xrc", "preferences_dialog"},
        {"euclid_dialog.xrc", "euclid_dialog"},
        {"practice_dialog.xrc", "practice_dialog"},
    };
    for (const auto& [file, name] : files) {
        SCOPED_TRACE(file.ToStdString());
        // Read as plain XML because a lookup by name in a loaded resource returns one object and
        // would not show a second one beside it.
        wxXmlDocument document;
        ASSERT_TRUE(document.Load(ResourcePath(file)));
        const wxXmlNode* root = document.GetRoot();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->GetName(), "resource");
        int objects = 0;
        for (const wxXmlNode* child = root->GetChildren(); child; child = child->GetNext()) {
            // Only direct children of the root count as resources; controls nested inside them are
            // objects too but are not visited. The type test skips comments and blank text between
            // elements.
            if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == "object") {
                ++objects;
                EXPECT_EQ(child->GetAttribute("name"), name);
            }
        }
        // Together with the name check in the loop, this means that the file defines the expected
        // resource once and nothing else. A file without objects would pass the loop and fail
        // here.
        EXPECT_EQ(objects, 1);
    }
}

} // namespace
