// SPDX-License-Identifier: MIT
#include "wxPreferencesDialog.h"

#include "Mixer.h"

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>

namespace
{
// Fills the device, buffer and rate choices from the given device list and the AudioOutputSettings
// tables, selects the entries matching the current settings, and turns the selections back into
// settings by position. Each choice must therefore keep the order of the list behind it:
// m_deviceNames for devices, BufferSizes() and Rates() for the others. A new buffer or rate
// selection refreshes the latency text from the same selections.
const char* const kDefaultOutput = "Default output";
const char* const kNotConnected = " (not connected)";
constexpr int kNoteWidth = 420;

// The position of value in values, or 0.
int IndexOf(const std::vector<int>& values, int value)
{
    // A value missing from the table falls back to its first entry, so the result is a valid
    // selection whenever the table has entries.
    const auto found = std::find(values.begin(), values.end(), value);
    return found == values.end() ? 0 : static_cast<int>(found - values.begin());
}
} // namespace

wxPreferencesDialog::wxPreferencesDialog(wxWindow* parent, const std::vector<std::string>& devices,
                                         const AudioOutputSettings& current, const std::string& driver)
    : m_driver(driver)
{
    // Without the layout the control pointers stay null and no handler is bound; GetSettings tests
    // m_device for this and answers default settings.
    if (!wxXmlResource::Get()->LoadDialog(this, parent, "preferences_dialog")) {
        Create(parent, wxID_ANY, "Preferences");
        return;
    }
    m_device = XRCCTRL(*this, "preferences_device", wxChoice);
    m_buffer = XRCCTRL(*this, "preferences_buffer", wxChoice);
    m_rate = XRCCTRL(*this, "preferences_rate", wxChoice);
    m_latency = XRCCTRL(*this, "preferences_latency", wxStaticText);
    m_latencyNote = XRCCTRL(*this, "preferences_latency_note", wxStaticText);

    const AudioOutputSettings shown = current.Normalised();
    m_deviceNames.push_back("");
    m_device->Append(kDefaultOutput);
    for (const std::string& name : devices) {
        m_deviceNames.push_back(name);
        m_device->Append(wxString::FromUTF8(name));
    }
    // A device that is gone is added to both lists: with two devices given it lands at position 3,
    // after the default and those two. Only the label gets the suffix; m_deviceNames keeps the
    // bare name for GetSettings to return.
    auto chosen = std::find(m_deviceNames.begin(), m_deviceNames.end(), shown.device);
    if (chosen == m_deviceNames.end()) {
        m_deviceNames.push_back(shown.device);
        m_device->Append(wxString::FromUTF8(shown.device) + kNotConnected);
        chosen = m_deviceNames.end() - 1;
    }
    m_device->SetSelection(static_cast<int>(chosen - m_deviceNames.begin()));

    for (int frames : AudioOutputSettings::BufferSizes()) {
        m_buffer->Append(wxString::Format("%d frames", frames));
    }
    if (shown.bufferFrames == AudioOutputSettings::kDriverBufferFrames) {
        // No size chosen yet: the driver's is shown, and stays unchosen
        // unless another is picked.
        m_unchosenBuffer =
            IndexOf(AudioOutputSettings::BufferSizes(), AudioOutputSettings::DriverBufferFrames(m_driver));
        m_buffer->SetSelection(m_unchosenBuffer);
    } else {
        m_buffer->SetSelection(IndexOf(AudioOutputSettings::BufferSizes(), shown.bufferFrames));
    }
    for (int rate : AudioOutputSettings::Rates()) {
        m_rate->Append(wxString::Format("%d Hz", rate));
    }
    m_rate->SetSelection(IndexOf(AudioOutputSettings::Rates(), shown.rate));

    m_buffer->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ShowLatency(); });
    m_rate->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ShowLatency(); });
    // SetSelection sends no choice event, so the first latency text needs a direct call.
    ShowLatency();
    // Comes after the note is filled and wrapped, so that the minimum size has room for it.
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
}

int wxPreferencesDialog::SelectedBufferFrames() const
{
    const std::vector<int> sizes = AudioOutputSettings::BufferSizes();
    // The clamp turns wxNOT_FOUND (-1) into the first entry.
    return sizes[static_cast<std::size_t>(std::clamp(m_buffer->GetSelection(), 0, int(sizes.size()) - 1))];
}

AudioOutputSettings wxPreferencesDialog::GetSettings() const
{
    AudioOutputSettings settings;
    if (m_device == nullptr) {
        return settings;
    }
    const int device = m_device->GetSelection();
    if (device > 0 && device < static_cast<int>(m_deviceNames.size())) {
        settings.device = m_deviceNames[static_cast<std::size_t>(device)];
    }
    const std::vector<int> sizes = AudioOutputSettings::BufferSizes();
    const std::vector<int> rates = AudioOutputSettings::Rates();
    // Compares positions, not clicks: picking another size and then coming back to the driver's
    // entry counts as unchosen again.
    settings.bufferFrames = m_buffer->GetSelection() == m_unchosenBuffer ? AudioOutputSettings::kDriverBufferFrames
                                                                         : SelectedBufferFrames();
    settings.rate = rates[static_cast<std::size_t>(std::clamp(m_rate->GetSelection(), 0, int(rates.size()) - 1))];
    return settings;
}

void wxPreferencesDialog::ShowLatency()
{
    AudioOutputSettings settings = GetSettings();
    // GetSettings may answer kDriverBufferFrames, which marks a choice not made; the latency needs
    // the frame count of the selected entry.
    settings.bufferFrames = SelectedBufferFrames();
    m_latency->SetLabel(wxString::FromUTF8(settings.LatencyText()));
    const wxString driver = m_driver.empty() ? wxString("the audio driver") : "the audio driver (" + m_driver + ")";
    m_latencyNote->SetLabel(wxString::Format(
        "At most, from a palette press to the sound leaving the mixer: one buffer of %d frames and the mixer's "
        "look-ahead of %d frames. After that, %s, a sound server and the device add their own delay, which SDL "
        "does not report.",
        settings.bufferFrames, Mixer::kLatencyFrames, driver));
    // SetLabel replaced the text along with its earlier line breaks, so it is wrapped anew each
    // time, before the layout is worked out.
    m_latencyNote->Wrap(FromDIP(kNoteWidth));
    Layout();
}
