// SPDX-License-Identifier: MIT
#include "wxControlPanel.h"

#include "GtestDialogHook.h"
#include "TestSupport.h"
#include "XrcText.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/slider.h>
#include <wx/xrc/xmlres.h>

namespace {

const char* const kControlPanel = R"(<?xml version="1.0"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="wxPanel" name="control_panel">
    <object class="wxBoxSizer">
      <object class="sizeritem">
        <object class="wxSlider" name="sound_tempo_slider">
          <value>250</value><min>100</min><max>1000</max>
        </object>
      </object>
      <object class="sizeritem">
        <object class="wxButton" name="sound_start_button"><label>Start</label></object>
      </object>
    </object>
  </object>
</resource>)";

TEST(wxControlPanelTest, LoadsTheControlLayoutIntoItselfUnderTheFrame)
{
    ReportWxAssertsAsFailures();
    wxXmlResource::Get()->InitAllHandlers();
    ScopedXrcText layout("control_panel_test.xrc", kControlPanel);
    ASSERT_TRUE(layout.IsOk());
    auto* frame = new wxFrame(nullptr, wxID_ANY, "panel host");

    auto* panel = new wxControlPanel(frame);

    EXPECT_EQ(panel->GetParent(), frame);
    EXPECT_EQ(panel->GetName(), "control_panel");
    EXPECT_STREQ(panel->GetClassInfo()->GetClassName(), L"wxControlPanel");
    auto* slider = wxDynamicCast(panel->FindWindow(XRCID("sound_tempo_slider")), wxSlider);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetValue(), 250);
    EXPECT_NE(panel->FindWindow(XRCID("sound_start_button")), nullptr);
    frame->Destroy();
}

} // namespace
