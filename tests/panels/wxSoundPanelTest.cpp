// SPDX-License-Identifier: MIT
#include "wxSoundPanel.h"

#include "GtestDialogHook.h"
#include "TestSupport.h"
#include "XrcText.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

namespace {

// Checks that the sound panel loads its layout under a frame and that SetCategories fills the
// choice of sound sets. Each test registers one of two small layouts, with or without the choice,
// before it builds the panel, since the panel loads its layout while it is constructed. The
// fixture owns the frame and can count the selection events that reach it.
const char* const kPanelWithChoice = R"(<?xml version="1.0"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="wxPanel" name="sound_panel">
    <object class="wxBoxSizer">
      <object class="sizeritem">
        <object class="wxChoice" name="sound_cat_choice">
          <content><item>placeholder</item></content>
        </object>
      </object>
    </object>
  </object>
</resource>)";

// Bears the same panel name, so the panel loads it as usual, but finds no choice in it to fill.
const char* const kPanelWithoutChoice = R"(<?xml version="1.0"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="wxPanel" name="sound_panel">
    <object class="wxStaticText" name="only_label"><label>Sounds</label></object>
  </object>
</resource>)";

wxArrayString Names(std::initializer_list<const char*> names)
{
    wxArrayString list;
    for (const char* name : names) {
        list.Add(name);
    }
    return list;
}

// Includes the closing item that adds a set, so a comparison covers the count and the order of the
// whole list.
wxArrayString ChoiceItems(const wxChoice& choice)
{
    wxArrayString items;
    for (unsigned int i = 0; i < choice.GetCount(); ++i) {
        items.Add(choice.GetString(i));
    }
    return items;
}

class wxSoundPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ReportWxAssertsAsFailures();
        wxXmlResource::Get()->InitAllHandlers();
        m_frame = new wxFrame(nullptr, wxID_ANY, "panel host");
    }

    // Destroying the frame also destroys the panel made as its child, which is why the tests never
    // delete a panel.
    void TearDown() override { m_frame->Destroy(); }

    // Selection events would travel up to the frame; counting them there
    // shows that filling the choice sends none.
    void CountSelectionEvents()
    {
        // Command events travel from a control up through its parents, so one handler on the frame
        // is enough. Call this before the steps that are to be watched.
        m_frame->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ++m_selectionEvents; });
    }

    wxFrame* m_frame = nullptr;
    int m_selectionEvents = 0;
};

TEST_F(wxSoundPanelTest, LoadsItsLayoutAsAChildOfTheFrame)
{
    ScopedXrcText layout("sound_panel_test.xrc", kPanelWithChoice);
    ASSERT_TRUE(layout.IsOk());

    auto* panel = new wxSoundPanel(m_frame);

    EXPECT_EQ(panel->GetParent(), m_frame);
    EXPECT_EQ(panel->GetName(), "sound_panel");
    EXPECT_NE(wxDynamicCast(panel->FindWindow(XRCID("sound_cat_choice")), wxChoice), nullptr);
    EXPECT_STREQ(panel->GetClassInfo()->GetClassName(), L"wxSoundPanel");
}

TEST_F(wxSoundPanelTest, SetCategoriesReplacesTheItemsEndsWithAddingOneAndSelectsTheFirst)
{
    ScopedXrcText layout("sound_panel_test.xrc", kPanelWithChoice);
    ASSERT_TRUE(layout.IsOk());
    auto* panel = new wxSoundPanel(m_frame);
    auto* choice = wxDynamicCast(panel->FindWindow(XRCID("sound_cat_choice")), wxChoice);
    ASSERT_NE(choice, nullptr);
    CountSelectionEvents();

    struct Case
    {
        wxArrayString names;
        int selectBefore; // a selection the user left elsewhere
    };
    // The cases share one choice. The first must clear the placeholder; the second starts with
    // index 2, "Electro", selected and must return to 0; the third shortens the list from four
    // items to two.
    const Case cases[] = {
        {Names({"Rock", "Latin", "Electro"}), -1},
        {Names({"Tabla", "Djembe", "Cajon"}), 2},
        {Names({"Only"}), 0},
    };
    for (const Case& c : cases) {
        if (c.selectBefore >= 0) {
            // Setting a selection from code sends no wxEVT_CHOICE, so this line does not disturb
            // the count checked at the end.
            choice->SetSelection(c.selectBefore);
        }
        EXPECT_TRUE(panel->SetCategories(c.names));
        // The sets, then the item that adds one.
        wxArrayString expected = c.names;
        expected.Add(wxString::FromUTF8("Add Sound Set\u2026"));
        EXPECT_EQ(ChoiceItems(*choice), expected) << "after " << c.names[0];
        EXPECT_EQ(choice->GetSelection(), 0) << "after " << c.names[0];
    }
    // Gives events still in the queue time to arrive; otherwise a count of zero would prove
    // little.
    Settle(50);
    EXPECT_EQ(m_selectionEvents, 0);
}

TEST_F(wxSoundPanelTest, SetCategoriesWithoutTheChoiceLeavesTheLayoutAlone)
{
    ScopedXrcText layout("sound_panel_test.xrc", kPanelWithoutChoice);
    ASSERT_TRUE(layout.IsOk());
    auto* panel = new wxSoundPanel(m_frame);
    const size_t childrenBefore = panel->GetChildren().GetCount();
    ASSERT_NE(panel->FindWindow("only_label"), nullptr);

    // A layout without the choice is no failure: the call still answers true, and must not create
    // the missing control.
    EXPECT_TRUE(panel->SetCategories(Names({"Rock", "Latin", "Electro"})));

    EXPECT_EQ(panel->GetChildren().GetCount(), childrenBefore);
    EXPECT_EQ(panel->FindWindow(XRCID("sound_cat_choice")), nullptr);
}

} // namespace
