// SPDX-License-Identifier: MIT
// The picture of a rhythm as PNG and SVG, drawn by the screen's own wheel and
// strip code: size, a few pixels where the layout puts wheels, strip and
// caption; a well-formed SVG with one ring per wheel; failures named.
#include "PictureExport.h"

#include "IconSystem.h"
#include "RhythmPicture.h"
#include "StripDrawing.h"
#include "SystemHolder.h"
#include "TempFolder.h"
#include "TestSupport.h"
#include "WheelDisplay.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/utils.h>
#include <wx/xml/xml.h>

#include <string>
#include <vector>

namespace {

// Icons that no store holds: the pixels under test are the picture's own.
constexpr int kNoIcon = 9999;

WheelRhythm Wheel(int slots, int turnBeats, std::vector<int> volumes)
{
    WheelRhythm wheel;
    wheel.m_icons.assign(static_cast<size_t>(slots), kNoIcon);
    wheel.m_samples.assign(static_cast<size_t>(slots), -1);
    wheel.m_volumes = std::move(volumes);
    wheel.m_turnBeats = turnBeats;
    return wheel;
}

// Wheel 1: four slots, the first (play order) high, the second medium;
// wheel 2: three slots in four beats.
Rhythm TwoWheels()
{
    Rhythm rhythm;
    rhythm.m_tempo = 500;
    rhythm.m_wheels = {Wheel(4, kTurnFollowsSlots, {255, 130, 255, 65}), Wheel(3, 4, {255, 255, 255})};
    return rhythm;
}

bool IsBlue(const wxColour& c)
{
    return c.Blue() > 180 && c.Red() < 90 && c.Green() < 90;
}

wxColour Pixel(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// The blue ring crosses the vertical through the wheel's centre one ring
// radius above it (give or take the pen's width and smoothing).
bool RingAt(const wxImage& image, const wxRect& area, int slots)
{
    WheelDisplay display;
    display.SetSlotCount(slots);
    const wxPoint centre = display.CentreOf(area.GetSize()) + area.GetTopLeft();
    const int top = centre.y - display.RingRadiusOf(area.GetSize());
    for (int y = top - 2; y <= top + 2; ++y) {
        if (IsBlue(Pixel(image, centre.x, y))) {
            return true;
        }
    }
    return false;
}

class PictureExportTest : public ::testing::Test
{
protected:
    std::string Path(const std::string& name) const { return m_folder.Path(name); }

    TempFolder m_folder;
};

TEST_F(PictureExportTest, PngHasTheSizeAndShowsWheelsStripAndCaption)
{
    const Rhythm rhythm = TwoWheels();
    const RhythmPicture picture(rhythm, rhythm.m_tempo, "Three over four");
    const wxArrayString& caption = picture.GetCaption();
    EXPECT_EQ(std::vector<wxString>(caption.begin(), caption.end()),
              (std::vector<wxString>{"Three over four", "Tempo: 120 BPM (a beat of 500 ms)",
                                     "The wheels line up every 4 beats (2.0 s)"}));
    for (const wxSize& size : {wxSize(800, 600), wxSize(1200, 800)}) {
        const std::string path = Path("p.png");
        wxString error;
        ASSERT_TRUE(PictureExport::Write(picture, size, wxString::FromUTF8(path), error)) << error;
        const std::string bytes = ReadBytes(path);
        wxMemoryInputStream stream(bytes.data(), bytes.size());
        wxImage image;
        ASSERT_TRUE(image.LoadFile(stream, wxBITMAP_TYPE_PNG));
        EXPECT_EQ(image.GetSize(), size);

        EXPECT_EQ(Pixel(image, 1, 1), RhythmPicture::kGround);
        EXPECT_TRUE(RingAt(image, picture.WheelArea(0, size), 4)) << size.x;
        EXPECT_TRUE(RingAt(image, picture.WheelArea(1, size), 3)) << size.x;
        // The strip's first box of each row is shaded by its slot's volume.
        const wxRect strip = picture.StripArea(size);
        const int x = strip.x + StripDrawing::AxisLeft() + 4;
        const int middle = StripDrawing::RowHeight() / 2;
        EXPECT_EQ(Pixel(image, x, strip.y + StripDrawing::RowTop(0) + middle), wxColour(0, 0, 0));
        EXPECT_EQ(Pixel(image, x, strip.y + StripDrawing::RowTop(1) + middle), wxColour(0, 0, 0));
        // Wheel 1's second step (medium) a quarter of the 4-beat cycle on.
        const int second = x + StripDrawing::AxisWidth(strip.GetSize()) / 4;
        EXPECT_EQ(Pixel(image, second, strip.y + StripDrawing::RowTop(0) + middle), wxColour(146, 146, 146));
        // The caption's text is white on the ground.
        const wxRect caption = picture.CaptionArea(size);
        int white = 0;
        for (int cy = caption.y; cy < caption.GetBottom(); ++cy) {
            for (int cx = caption.x; cx < caption.x + 200; ++cx) {
                const wxColour c = Pixel(image, cx, cy);
                white += c.Red() > 200 && c.Green() > 200 && c.Blue() > 200;
            }
        }
        EXPECT_GT(white, 50) << size.x;
    }
}

// The stroke colour an SVG element is drawn with: its own style, else the
// nearest group's around it.
wxString StrokeOf(const wxString& styles)
{
    const std::string text = styles.ToStdString();
    const size_t at = text.rfind("stroke:");
    if (at == std::string::npos) {
        return wxString();
    }
    return wxString(text.substr(at + 7, 7)).Upper();
}

// Ellipses and circles stroked in the ring's blue, anywhere in the tree.
int CountRings(const wxXmlNode* node, const wxString& inherited)
{
    int count = 0;
    for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE) {
            continue;
        }
        const wxString styles = inherited + ";" + child->GetAttribute("style") + ";stroke:" +
                                child->GetAttribute("stroke", StrokeOf(inherited + ";" + child->GetAttribute("style")));
        const wxString name = child->GetName();
        if ((name == "ellipse" || name == "circle") && StrokeOf(styles) == "#0000FF") {
            ++count;
        }
        count += CountRings(child, styles);
    }
    return count;
}

TEST_F(PictureExportTest, SvgIsWellFormedWithOneRingPerWheel)
{
    for (int wheels : {1, 2, 3}) {
        Rhythm rhythm = TwoWheels();
        rhythm.m_wheels.resize(static_cast<size_t>(wheels), Wheel(5, kTurnFollowsSlots, {255, 255, 255, 255, 255}));
        const RhythmPicture picture(rhythm, rhythm.m_tempo, wxString());
        const std::string path = Path("p.svg");
        wxString error;
        ASSERT_TRUE(PictureExport::Write(picture, wxSize(900, 500), wxString::FromUTF8(path), error)) << error;
        wxXmlDocument document;
        ASSERT_TRUE(document.Load(wxString::FromUTF8(path))) << wheels;
        ASSERT_NE(document.GetRoot(), nullptr);
        EXPECT_EQ(document.GetRoot()->GetName(), "svg");
        EXPECT_EQ(document.GetRoot()->GetAttribute("viewBox"), "0 0 900 500");
        EXPECT_EQ(CountRings(document.GetRoot(), wxString()), wheels) << wheels;
    }
    EXPECT_EQ(m_folder.Entries(), std::set<std::string>{"p.svg"});
}

TEST_F(PictureExportTest, FailuresNameTheFileAndTheReasonAndLeaveNothing)
{
    const RhythmPicture picture(TwoWheels(), 500, wxString());
    struct Case
    {
        std::string path;
        wxSize size;
        const char* reason;
    };
    const Case cases[] = {
        {Path("no-such-folder/p.png"), wxSize(800, 600), "No such file or directory"},
        {Path("no-such-folder/p.svg"), wxSize(800, 600), "No such file or directory"},
        {Path("p.gif"), wxSize(800, 600), ".png or .svg"},
        {Path("p.png"), wxSize(100, 600), "at least 200 x 200"},
    };
    for (const Case& c : cases) {
        wxString error;
        const wxString path = wxString::FromUTF8(c.path);
        EXPECT_FALSE(PictureExport::Write(picture, c.size, path, error)) << c.path;
        EXPECT_TRUE(error.Contains(path)) << error;
        EXPECT_TRUE(error.Contains(c.reason)) << error;
    }
    EXPECT_TRUE(m_folder.Entries().empty());
}

// The command line's export: a shipped example with the shipped icons, at
// the default size.
TEST_F(PictureExportTest, ARhythmFileBecomesAPictureWithItsIcons)
{
    wxSetEnv("DROVANA_DATA_DIR", SourceDir());
    const wxString example = SourceDir() + "/Examples/Polyrhythm 3 against 2.dv";
    const std::string path = Path("poly.png");
    wxString error;
    wxString warning;
    ASSERT_TRUE(ExportPictureFile(example, wxString::FromUTF8(path), error, warning)) << error;
    EXPECT_TRUE(warning.empty()) << warning;
    wxImage image;
    ASSERT_TRUE(image.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG));
    EXPECT_EQ(image.GetSize(), PictureExport::kDefaultSize);

    // The cowbell's icon sits in the middle of the strip's first box, a third
    // of the 2-beat cycle wide (high: black around it).
    Rhythm rhythm;
    rhythm.m_wheels = {Wheel(3, 2, {255, 130, 130}), Wheel(2, kTurnFollowsSlots, {255, 130})};
    const RhythmPicture layout(rhythm, 500, "Polyrhythm 3 against 2");
    const wxRect strip = layout.StripArea(image.GetSize());
    const int left = strip.x + StripDrawing::AxisLeft() + 2;
    const int top = strip.y + StripDrawing::RowTop(0) + 2;
    int black = 0;
    int other = 0;
    for (int y = top; y < top + StripDrawing::RowHeight() - 4; ++y) {
        for (int x = left; x < left + StripDrawing::AxisWidth(strip.GetSize()) / 3 - 4; ++x) {
            (Pixel(image, x, y) == wxColour(0, 0, 0) ? black : other) += 1;
        }
    }
    EXPECT_GT(black, 0);
    EXPECT_GT(other, 100);

    const wxString missing = wxString::FromUTF8(Path("gone.dv"));
    EXPECT_FALSE(ExportPictureFile(missing, wxString::FromUTF8(Path("gone.png")), error, warning));
    EXPECT_TRUE(error.Contains(missing)) << error;
    wxUnsetEnv("DROVANA_DATA_DIR");
}

} // namespace
