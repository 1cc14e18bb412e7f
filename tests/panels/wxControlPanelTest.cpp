// SPDX-License-Identifier: MIT
#include "wxControlPanel.h"

#include "GtestDialogHook.h"
#include "TestSupport.h"
#include "XrcText.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/button.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/xrc/xmlres.h>

#include <utility>
#include <vector>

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

// The tempo controls as the program lays them out: an inverted slider of
// beats from 60 to 1000 ms, the BPM field, Tap, and a field to Tab to.
const char* const kTempoControls = R"(<?xml version="1.0"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="wxPanel" name="control_panel">
    <object class="wxBoxSizer">
      <object class="sizeritem">
        <object class="wxSlider" name="sound_tempo_slider">
          <value>250</value><min>60</min><max>1000</max><size>240,-1</size>
          <style>wxSL_HORIZONTAL|wxSL_INVERSE</style>
        </object>
      </object>
      <object class="sizeritem">
        <object class="wxTextCtrl" name="sound_bpm_text">
          <value>240</value><size>56,-1</size><style>wxTE_PROCESS_ENTER</style>
        </object>
      </object>
      <object class="sizeritem">
        <object class="wxButton" name="sound_tap_button"><label>Tap</label></object>
      </object>
      <object class="sizeritem">
        <object class="wxTextCtrl" name="next_field"><value>x</value></object>
      </object>
    </object>
  </object>
</resource>)";

class wxControlPanelTempoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ReportWxAssertsAsFailures();
        wxXmlResource::Get()->InitAllHandlers();
        ASSERT_TRUE(m_layout.IsOk());
        m_frame = new wxFrame(nullptr, wxID_ANY, "tempo", wxPoint(60, 60), wxSize(520, 120));
        m_panel = new wxControlPanel(m_frame);
        m_panel->SetTempoHandler(
            [this](const Tempo& tempo, bool settled) { m_told.emplace_back(Describe(tempo), settled); });
        m_slider = wxDynamicCast(m_panel->FindWindow(XRCID("sound_tempo_slider")), wxSlider);
        m_bpm = wxDynamicCast(m_panel->FindWindow(XRCID("sound_bpm_text")), wxTextCtrl);
        ASSERT_TRUE(m_slider && m_bpm);
        m_frame->Show();
        ASSERT_TRUE(WaitFor([this] { return m_bpm->IsShownOnScreen(); }));
        Settle(150);
    }

    void TearDown() override
    {
        m_frame->Destroy();
        Settle(50);
    }

    // Types text into the BPM field with the keyboard, then the key.
    void TypeIntoBpm(const wxString& text, int key)
    {
        wxUIActionSimulator sim;
        const wxRect rect = m_bpm->GetScreenRect();
        sim.MouseMove(rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2));
        Settle(30);
        sim.MouseClick();
        WaitFor([this] { return wxWindow::FindFocus() == m_bpm; });
        Settle(60);
        m_bpm->SelectAll();
        sim.Text(text.utf8_str());
        Settle(50);
        sim.Char(key);
        Settle(150);
    }

    ScopedXrcText m_layout{"control_panel_tempo_test.xrc", kTempoControls};
    wxFrame* m_frame = nullptr;
    wxControlPanel* m_panel = nullptr;
    wxSlider* m_slider = nullptr;
    wxTextCtrl* m_bpm = nullptr;
    // "120 BPM" for a tempo set in BPM, "400 ms" for one in milliseconds.
    static std::string Describe(const Tempo& tempo)
    {
        return tempo.IsBpm() ? tempo.FormatBpm() + " BPM" : std::to_string(tempo.GetMilliseconds()) + " ms";
    }

    std::vector<std::pair<std::string, bool>> m_told;
};

// Shown by the program: slider and field follow, nothing is told, and the
// field holds no typing; a beat that cannot play has no beats per minute.
TEST_F(wxControlPanelTempoTest, AShownTempoIsNoEdit)
{
    const struct {
        Tempo tempo;
        int slider;
        const char* bpm;
    } cases[] = {{Tempo::FromMilliseconds(500), 500, "120"},
                 {Tempo::FromMilliseconds(333), 333, "180.18"},
                 {Tempo::FromMilliseconds(2000), 1000, "30"},
                 {Tempo::FromHundredthsBpm(9000), 667, "90"},
                 {Tempo::FromHundredthsBpm(3750), 1000, "37.5"},
                 {Tempo::FromHundredthsBpm(40000), 150, "400"},
                 {Tempo(), 60, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bpm);
        m_bpm->MarkDirty();
        ASSERT_TRUE(m_bpm->IsModified());
        m_panel->ShowTempo(c.tempo);
        EXPECT_EQ(m_slider->GetValue(), c.slider);
        EXPECT_EQ(m_bpm->GetValue(), c.bpm);
        EXPECT_FALSE(m_bpm->IsModified());
        EXPECT_EQ(m_panel->GetShownTempo(), c.tempo);
    }
    EXPECT_TRUE(m_told.empty());
}

// Typed into the BPM field and taken by Enter or by leaving it with Tab:
// one settled edit in BPM to a hundredth, within 20 to 400 BPM (the slider
// shows its end beyond its own range); a text that is no tempo gives way to
// the tempo shown, and nothing is told.
TEST_F(wxControlPanelTempoTest, ATypedTempoIsTakenByEnterOrTabAndBadTextGivesWay)
{
    const struct {
        const char* typed;
        int key;
        std::vector<std::pair<std::string, bool>> told;
        int slider;
        const char* field;
    } cases[] = {
        {"120", WXK_RETURN, {{"120 BPM", true}}, 500, "120"},
        {"100", WXK_TAB, {{"100 BPM", true}}, 600, "100"},
        {"abc", WXK_RETURN, {}, 600, "100"},
        {"-5", WXK_TAB, {}, 600, "100"},
        {"100.00", WXK_RETURN, {}, 600, "100"},
        {"2000", WXK_RETURN, {{"400 BPM", true}}, 150, "400"},
        {"30", WXK_TAB, {{"30 BPM", true}}, 1000, "30"},
        {"10", WXK_RETURN, {{"20 BPM", true}}, 1000, "20"},
        {"37.5", WXK_RETURN, {{"37.5 BPM", true}}, 1000, "37.5"},
        {"89,95", WXK_TAB, {{"89.95 BPM", true}}, 667, "89.95"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        m_told.clear();
        TypeIntoBpm(c.typed, c.key);
        ASSERT_TRUE(WaitFor([&] { return m_bpm->GetValue() == c.field; }, 2000)) << m_bpm->GetValue();
        EXPECT_EQ(m_told, c.told);
        EXPECT_EQ(m_panel->GetShownTempo().FormatBpm(), c.field);
        EXPECT_EQ(m_slider->GetValue(), c.slider);
        EXPECT_FALSE(m_bpm->IsModified());
        if (c.key == WXK_TAB) {
            EXPECT_NE(wxWindow::FindFocus(), m_bpm) << "the field was left";
        }
    }
    // Passed through untouched, the field keeps a tempo it shows rounded.
    m_panel->ShowTempo(Tempo::FromMilliseconds(333));
    m_told.clear();
    m_bpm->SetFocus();
    Settle(50);
    wxUIActionSimulator().Char(WXK_TAB);
    ASSERT_TRUE(WaitFor([this] { return wxWindow::FindFocus() != m_bpm; }));
    Settle(50);
    EXPECT_TRUE(m_told.empty());
    EXPECT_EQ(m_panel->GetShownTempo(), Tempo::FromMilliseconds(333));
}

// Tap, timed by the panel's clock: the second tap of a run gives the beat;
// Up on the slider makes the beat shorter, told at once.
TEST_F(wxControlPanelTempoTest, TapAndTheSliderKeysTellTheTempo)
{
    std::vector<double> times{10.0, 10.4, 10.8};
    size_t next = 0;
    m_panel->SetTapClock([&] { return times.at(next++); });
    wxWindow* tap = m_panel->FindWindow(XRCID("sound_tap_button"));
    ASSERT_NE(tap, nullptr);
    wxUIActionSimulator sim;
    for (size_t press = 0; press < times.size(); ++press) {
        const wxRect rect = tap->GetScreenRect();
        sim.MouseMove(rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2));
        Settle(30);
        sim.MouseClick();
        ASSERT_TRUE(WaitFor([&] { return next == press + 1; }));
        Settle(50);
    }
    EXPECT_EQ(m_told, (std::vector<std::pair<std::string, bool>>{{"150 BPM", true}, {"150 BPM", true}}));
    EXPECT_EQ(m_bpm->GetValue(), "150");
    EXPECT_EQ(m_slider->GetValue(), 400);

    m_told.clear();
    m_slider->SetFocus();
    Settle(50);
    sim.Char(WXK_UP);
    ASSERT_TRUE(WaitFor([this] { return !m_told.empty(); }));
    EXPECT_LT(m_slider->GetValue(), 400);
    EXPECT_EQ(m_told.back().first, std::to_string(m_slider->GetValue()) + " ms");
    EXPECT_TRUE(m_told.back().second);
    EXPECT_EQ(m_panel->GetShownTempo(), Tempo::FromMilliseconds(m_slider->GetValue()));

    // The tempo keys step a whole BPM, within 20 to 400.
    m_panel->ShowTempo(Tempo::FromHundredthsBpm(2050));
    m_told.clear();
    m_panel->StepBpm(1);
    m_panel->StepBpm(-1);
    m_panel->StepBpm(-1);
    m_panel->StepBpm(-1);
    EXPECT_EQ(m_told, (std::vector<std::pair<std::string, bool>>{
                          {"21.5 BPM", true}, {"20.5 BPM", true}, {"20 BPM", true}}));
}

} // namespace
