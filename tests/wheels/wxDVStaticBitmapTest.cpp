// SPDX-License-Identifier: MIT
#include "PaletteHost.h"
#include "wxDVStaticBitmap.h"

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

namespace {

// A palette host that writes down what it is asked, in order.
class RecordingHostFrame : public wxFrame, public PaletteHost
{
public:
    RecordingHostFrame()
        : wxFrame(nullptr, wxID_ANY, "palette", wxPoint(50, 50), wxSize(300, 200))
    {
    }

    void PlayPaletteSound(const int& paletteIndex) override
    {
        m_calls.push_back("play " + std::to_string(paletteIndex));
    }

    void BeginPaletteDrag(const int& paletteIndex, const wxPoint& offset) override
    {
        // With position 3 and offset (7, 11) this records "drag 3 at 7,11", the form the press
        // test compares against.
        m_calls.push_back("drag " + std::to_string(paletteIndex) + " at " + std::to_string(offset.x) +
                          "," + std::to_string(offset.y));
    }

    std::vector<std::string> m_calls;
};

wxBitmap SolidBitmap(int size)
{
    wxBitmap bitmap(size, size, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxRED_BRUSH);
    dc.Clear();
    // The bitmap must leave the DC before it is returned, since wxWidgets does not let a bitmap be
    // used elsewhere while a DC has it selected.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

TEST(wxDVStaticBitmapTest, IdGivesThePalettePosition)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "ids");
    // The position is the id's distance from 300: 303 gives 3, and 315 gives 15.
    const struct {
        int id;
        int position;
    } cases[] = {{300, 0}, {303, 3}, {315, 15}};
    for (const auto& c : cases) {
        auto* bitmap = new wxDVStaticBitmap(frame, c.id, SolidBitmap(16));
        EXPECT_EQ(bitmap->m_paletteIndex, c.position) << "id " << c.id;
    }
    // Destroying the frame deletes the bitmaps too, as they are its children.
    frame->Destroy();
}

TEST(wxDVStaticBitmapTest, PressPlaysThenDragsItsPositionFromThePressPoint)
{
    auto* frame = new RecordingHostFrame;
    auto* bitmap = new wxDVStaticBitmap(frame, kPaletteIdBase + 3, SolidBitmap(40), wxPoint(30, 20),
                                        wxSize(40, 40), 0, "staticBitmap");
    frame->Show();
    Settle(300);
    ASSERT_TRUE(WaitFor([&] { return bitmap->IsShownOnScreen(); }));

    // The two coordinates differ, so an offset with x and y swapped would not match "7,11".
    const wxPoint inside(7, 11);
    wxUIActionSimulator sim;
    sim.MouseMove(bitmap->ClientToScreen(inside));
    Settle(50);
    sim.MouseDown();
    // Both calls must arrive while the button is still down; the release comes only afterwards.
    ASSERT_TRUE(WaitFor([&] { return frame->m_calls.size() >= 2; }));
    sim.MouseUp();
    Settle(50);

    // Comparing the whole list checks the order as well, sound before drag, and that nothing else
    // was called.
    const std::vector<std::string> expected = {"play 3", "drag 3 at 7,11"};
    EXPECT_EQ(frame->m_calls, expected);
    frame->Destroy();
    Settle(50);
}

} // namespace
