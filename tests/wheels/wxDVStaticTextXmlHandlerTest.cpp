// SPDX-License-Identifier: MIT
#include "wxDVStaticText.h"
#include "wxDVStaticTextXmlHandler.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xmlres.h>

#include <memory>

namespace {

// A layout with labels of both classes, loaded through a private loader so
// the global one stays as the other tests expect it.
const char* const kLayout = R"(<?xml version="1.0"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="wxPanel" name="labels_panel">
    <object class="wxDVStaticText" name="static_12"><label>12</label>
      <style>wxALIGN_CENTRE|wxST_NO_AUTORESIZE</style></object>
    <object class="wxDVStaticText" name="static_x"><label>x</label></object>
    <object class="wxDVStaticText" name="label"><label>l</label>
      <style>wxALIGN_RIGHT</style></object>
    <object class="wxDVStaticText" name="a_b_3"><label>3</label></object>
    <object class="wxDVStaticText" name="7"><label>7</label></object>
    <object class="wxDVStaticText" name="static_99999999999"><label>big</label></object>
    <object class="wxStaticText" name="static_5"><label>5</label></object>
  </object>
</resource>
)";

// Builds a fresh loader, frame and panel for each test from kLayout, so a document or handler
// added by one test does not reach the next.
class wxDVStaticTextXmlHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_resource = std::make_unique<wxXmlResource>();
        // The standard handlers build the wxPanel and the wxStaticText of the layout; the handler
        // added next is for wxDVStaticText. The loader owns the handlers it is given.
        m_resource->InitAllHandlers();
        m_resource->AddHandler(new wxDVStaticTextXmlHandler);
        // On the heap because LoadDocument takes ownership of the document, so nothing here
        // deletes it.
        auto* doc = new wxXmlDocument;
        wxStringInputStream in(wxString::FromUTF8(kLayout));
        ASSERT_TRUE(doc->Load(in));
        ASSERT_TRUE(m_resource->LoadDocument(doc, "labels.xrc"));
        m_frame = new wxFrame(nullptr, wxID_ANY, "labels");
        m_panel = m_resource->LoadPanel(m_frame, "labels_panel");
        ASSERT_NE(m_panel, nullptr);
    }

    void TearDown() override
    {
        // A failed ASSERT in SetUp returns before the frame is made, yet TearDown still runs, so
        // the pointer may be null here.
        if (m_frame) {
            m_frame->Destroy();
        }
    }

    // Looks a window up by the name attribute of the layout; the result is null when the panel has
    // no such child.
    wxWindow* Child(const char* name) { return m_panel->FindWindow(wxString(name)); }

    std::unique_ptr<wxXmlResource> m_resource;
    wxFrame* m_frame = nullptr;
    wxPanel* m_panel = nullptr;
};

TEST_F(wxDVStaticTextXmlHandlerTest, LabelsTakeTheNumberAfterTheFirstUnderscore)
{
    const struct {
        const char* name;
        int number;
    } cases[] = {
        {"static_12", 12}, // the usual slot-count label
        {"static_x", -1},  // "x" is no number
        {"label", -1},     // no '_': the whole name is read
        {"a_b_3", -1},     // only the first '_' counts: "b_3"
        {"7", 7},          // no '_' and the whole name is a number
        {"static_99999999999", -1}, // does not fit a slot count's type
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* label = dynamic_cast<wxDVStaticText*>(Child(c.name));
        ASSERT_NE(label, nullptr);
        // -1 is the answer for a name that yields no number, so a label that failed to parse can
        // be told from a numbered one.
        EXPECT_EQ(label->GetNumber(), c.number);
        EXPECT_EQ(label->GetParent(), m_panel);
    }
}

TEST_F(wxDVStaticTextXmlHandlerTest, OnlyTheExactClassIsBuiltByTheHandler)
{
    // Its name would give 5 under the underscore rule, so this shows that the class, not the name,
    // decides who builds the object.
    wxWindow* plain = Child("static_5");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(dynamic_cast<wxDVStaticText*>(plain), nullptr);
    EXPECT_TRUE(plain->IsKindOf(wxCLASSINFO(wxStaticText)));

    // A handler answers through its loader, so ask one that is registered.
    wxXmlResource loader;
    auto* handler = new wxDVStaticTextXmlHandler;
    loader.AddHandler(handler);
    // The class name must match whole and in case: a base class, a lower-case spelling, a longer
    // name and an empty one are all turned down.
    const struct {
        const char* className;
        bool handled;
    } cases[] = {
        {"wxDVStaticText", true},
        {"wxStaticText", false},
        {"wxdvstatictext", false},
        {"wxDVStaticTextX", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        wxXmlNode node(wxXML_ELEMENT_NODE, "object");
        node.AddAttribute("class", c.className);
        EXPECT_EQ(handler->CanHandle(&node), c.handled);
    }
}

TEST_F(wxDVStaticTextXmlHandlerTest, StyleNamesBecomeTheirValues)
{
    // The mask keeps the low 16 bits, where the alignment and static text styles lie.
    // wxALIGN_CENTRE is 256 + 2048 and wxST_NO_AUTORESIZE is 1, which makes 2305.
    EXPECT_EQ(Child("static_12")->GetWindowStyleFlag() & 0xffff, 2305);
    EXPECT_EQ(Child("label")->GetWindowStyleFlag() & 0xffff, 512);
    EXPECT_EQ(Child("static_x")->GetWindowStyleFlag() & 0xffff, 0);
}

TEST_F(wxDVStaticTextXmlHandlerTest, UsesTheInstanceTheLoaderSupplies)
{
    auto* doc = new wxXmlDocument;
    wxStringInputStream in(wxString::FromUTF8(R"(<?xml version="1.0"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="wxDVStaticText" name="static_9"><label>9</label></object>
</resource>)"));
    ASSERT_TRUE(doc->Load(in));
    ASSERT_TRUE(m_resource->LoadDocument(doc, "one_label.xrc"));

    // Default construction only makes the object; LoadObject then creates the window in it. Until
    // then there is no name to read a number from, hence -1.
    auto* mine = new wxDVStaticText;
    EXPECT_EQ(mine->GetNumber(), -1);
    // Once loaded, the label is a child of m_panel and goes with the frame in TearDown, so the
    // test does not delete it.
    ASSERT_TRUE(m_resource->LoadObject(mine, m_panel, "static_9", "wxDVStaticText"));
    EXPECT_EQ(mine->GetNumber(), 9);
    EXPECT_EQ(mine->GetParent(), m_panel);
    EXPECT_EQ(mine->GetLabel(), "9");
}

} // namespace
