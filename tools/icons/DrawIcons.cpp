// SPDX-License-Identifier: MIT
// Draws the shipped pictures: one icon per sound in Sounds/<set>/, the rest
// icon and the program icon in Sounds/, and the palette base in resource/.
//
// Pictures are drawn without anti-aliasing: the program makes exactly white
// pixels transparent, so a blended edge would leave a pale halo on the dark
// wheel. Any pixel that still comes out nearly white is snapped to white.
//
// The desktop's icons of the program (packaging/icons/hicolor/<n>x<n>/apps/)
// are the program icon again, drawn anti-aliased at each size on a
// transparent ground, as PNG.
//
// The sound icons, the rest icon and the palette base are also drawn at twice
// their size, as <name>@2x.bmp beside each, for screens of two pixels per
// window pixel: the same shapes, not the small picture enlarged.
//
// Usage: drovana_draw_icons <project root> [preview folder]
// With a preview folder it also writes PNG previews of the palette pictures
// (icon composed onto the base) and of icons scaled as the wheels scale them.
#include "ProgramIconDrawing.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/init.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Every picture is a function that takes a Painter and lays down shapes in the units of its own
// layout. SoundPictures pairs such functions with file names, main hands them to Draw, which runs
// them on a white bitmap, and Save writes the result. Draw alone knows the output scale, so one
// function serves both sizes. Within a picture later shapes cover earlier ones, so the order of
// calls is the depth order. Exact white is the key for "nothing here" from Draw through to the
// previews, where ComposePalette and Blit test for it.
const int kIconSize = 48;
const int kAppIconSize = ProgramIconDrawing::kLayoutSize;
const int kBaseWidth = 64;
const int kBaseHeight = 78;
// Pixels whose every channel is at least this are taken for white.
const unsigned char kNearWhite = 245;

// Palette of the pictures. Light parts use cream, never pure white.
const wxColour kInk(28, 28, 34);
// All three channels lie below kNearWhite, so the snapping in Draw leaves cream parts opaque
// instead of turning them into holes.
const wxColour kCream(240, 232, 206);
const wxColour kHeadShade(214, 204, 176);
const wxColour kRed(204, 44, 44);
const wxColour kDarkRed(130, 24, 24);
const wxColour kBlue(46, 100, 206);
const wxColour kDarkBlue(26, 56, 130);
const wxColour kSilver(176, 182, 194);
const wxColour kDarkSilver(110, 116, 128);
const wxColour kBrass(226, 182, 56);
const wxColour kDarkBrass(150, 110, 20);
const wxColour kWood(184, 116, 56);
const wxColour kDarkWood(112, 66, 28);
const wxColour kLightWood(226, 170, 104);
const wxColour kOrange(250, 128, 24);
const wxColour kYellow(246, 214, 40);
const wxColour kGreen(60, 170, 70);
const wxColour kSkin(236, 184, 140);
const wxColour kMachine(64, 66, 74);
const wxColour kPurple(150, 70, 200);
const wxColour kCyan(40, 200, 220);

// Borrows the graphics context: Draw creates and deletes it, so a Painter must not outlive that
// call. Each shape sets the pen and brush it needs, so shapes can be reordered without inheriting
// a colour from the one before.
class Painter {
public:
    explicit Painter(wxGraphicsContext* gc) : m_gc(gc) {}

    // The position is the top left corner of the bounding box, while Circle takes a centre and
    // converts it.
    void Ellipse(double x, double y, double w, double h, const wxColour& fill, const wxColour& line,
                 double width = 2)
    {
        Use(fill, line, width);
        m_gc->DrawEllipse(x, y, w, h);
    }
    void Circle(double cx, double cy, double r, const wxColour& fill, const wxColour& line,
                double width = 2)
    {
        Ellipse(cx - r, cy - r, 2 * r, 2 * r, fill, line, width);
    }
    void Rect(double x, double y, double w, double h, const wxColour& fill, const wxColour& line,
              double width = 2, double radius = 0)
    {
        Use(fill, line, width);
        if (radius > 0) {
            m_gc->DrawRoundedRectangle(x, y, w, h, radius);
        } else {
            m_gc->DrawRectangle(x, y, w, h);
        }
    }
    // The outline runs only through the points given, so callers repeat the first point at the
    // end; without it the fill would still close but one edge would have no line.
    void Polygon(const std::vector<wxPoint2DDouble>& pts, const wxColour& fill, const wxColour& line,
                 double width = 2)
    {
        Use(fill, line, width);
        m_gc->DrawLines(pts.size(), pts.data());
    }
    void Line(double x1, double y1, double x2, double y2, const wxColour& colour, double width)
    {
        // wxPen takes whole widths, so a fraction is cut off here: 2.5 would draw as 2. Stick
        // builds its pens through wxGraphicsPenInfo, which keeps the fraction.
        m_gc->SetPen(wxPen(colour, static_cast<int>(width)));
        m_gc->StrokeLine(x1, y1, x2, y2);
    }
    // A stroke with a dark outline: drawn wide in ink, then narrower in colour.
    void Stick(double x1, double y1, double x2, double y2, const wxColour& colour, double width = 3)
    {
        // The ink is 2 units wider than the colour, which leaves 1 unit showing on each side. The
        // round caps reach past the end points by half the width, so a default stick of 3 has ink
        // 2.5 units beyond each end.
        wxGraphicsPen outline = m_gc->CreatePen(wxGraphicsPenInfo(kInk, width + 2).Cap(wxCAP_ROUND));
        m_gc->SetPen(outline);
        m_gc->StrokeLine(x1, y1, x2, y2);
        wxGraphicsPen inner = m_gc->CreatePen(wxGraphicsPenInfo(colour, width).Cap(wxCAP_ROUND));
        m_gc->SetPen(inner);
        m_gc->StrokeLine(x1, y1, x2, y2);
    }
    // Angles are in radians and grow clockwise on the screen, since y points down. Going from -2.4
    // to -0.7 therefore passes through -1.57, straight above the centre.
    void Arc(double cx, double cy, double r, double from, double to, const wxColour& colour, double width)
    {
        wxGraphicsPath path = m_gc->CreatePath();
        path.AddArc(cx, cy, r, from, to, true);
        m_gc->SetPen(wxPen(colour, static_cast<int>(width)));
        m_gc->SetBrush(*wxTRANSPARENT_BRUSH);
        m_gc->StrokePath(path);
    }
    // For what the shapes above don't cover: transforms, curves and joined strokes. A caller that
    // changes the transform must restore it, or every later shape moves with it.
    wxGraphicsContext* Gc() { return m_gc; }

private:
    void Use(const wxColour& fill, const wxColour& line, double width)
    {
        // A colour that is not Ok selects the transparent brush or pen, which is how kNone gives a
        // shape without a fill or without an outline. Both are set every time, so nothing stays
        // over from the previous shape.
        m_gc->SetBrush(fill.IsOk() ? wxBrush(fill) : *wxTRANSPARENT_BRUSH);
        m_gc->SetPen(line.IsOk() ? wxPen(line, static_cast<int>(width)) : *wxTRANSPARENT_PEN);
    }
    wxGraphicsContext* m_gc;
};

const wxColour kNone; // not Ok: no fill / no outline

// --- shared shapes --------------------------------------------------------

// A drum seen a little from above: shell, then the head as an ellipse on top.
void Drum(Painter& p, double x, double y, double w, double h, const wxColour& shell,
          const wxColour& shellDark, const wxColour& head = kCream)
{
    // The height of the head's ellipse. For the snare, 36 wide at y = 20, it is 10.8: the head
    // spans 20 to 30.8 and the shell starts at its middle, 25.4.
    const double lip = w * 0.3;
    p.Rect(x, y + lip / 2, w, h - lip / 2, shell, kInk);
    // The rounded bottom hangs below y + h by lip / 2 - 1, so callers need room there: the snare
    // ends at 46.4, not at 42.
    p.Ellipse(x, y + h - lip / 2 - 1, w, lip, shell, kInk);
    // Fills the shell again without an outline to hide the upper rim of the bottom ellipse, which
    // would otherwise cross the shell. The inset of 1.5 spares the side outlines, which reach 1
    // unit inwards.
    p.Rect(x + 1.5, y + lip / 2, w - 3, h - lip / 2, shell, kNone);
    // hoops
    p.Line(x + 1, y + lip / 2 + 3, x + w - 1, y + lip / 2 + 3, shellDark, 2);
    // The head comes last because it must hide the shell's straight top edge and, on wide drums,
    // the middle of the hoop line.
    p.Ellipse(x, y, w, lip, head, kInk);
}

// Takes the centre. The raised middle is a third of the width and starts 1 unit above the rim, so
// it seems to stand out of the disc.
void Cymbal(Painter& p, double cx, double cy, double w, double h)
{
    p.Ellipse(cx - w / 2, cy - h / 2, w, h, kBrass, kDarkBrass);
    p.Ellipse(cx - w / 6, cy - h / 2 - 1, w / 3, h * 0.7, kYellow, kDarkBrass);
}

void StandLegs(Painter& p, double cx, double top, double bottom)
{
    p.Line(cx, top, cx, bottom - 4, kDarkSilver, 2);
    p.Line(cx, bottom - 5, cx - 9, bottom, kDarkSilver, 2);
    p.Line(cx, bottom - 5, cx + 9, bottom, kDarkSilver, 2);
}

void HiHat(Painter& p, double gap, bool pedal)
{
    // The stand goes first so that its rod disappears behind the cymbals.
    StandLegs(p, 24, 14, 45);
    // Only the lower cymbal moves with the gap; the upper one stays at 10 to 18. With gap 0 the
    // lower spans 14 to 22 and tucks under the upper, with gap 7 it spans 21 to 29 and the two
    // come apart.
    Cymbal(p, 24, 14 + gap + 4, 38, 8);
    p.Ellipse(5, 10, 38, 8, kBrass, kDarkBrass);
    p.Ellipse(19, 7, 10, 5, kYellow, kDarkBrass);
    if (pedal) {
        std::vector<wxPoint2DDouble> plate = {{22, 46}, {44, 36}, {46, 41}, {24, 47}, {22, 46}};
        p.Polygon(plate, kOrange, kInk);
    }
}

void Waves(Painter& p, double cx, double cy, const wxColour& colour)
{
    p.Arc(cx, cy, 6, -2.4, -0.7, colour, 2);
    p.Arc(cx, cy, 11, -2.4, -0.7, colour, 2);
}

// --- acoustic kit ---------------------------------------------------------

void Kick(Painter& p)
{
    // The two spurs precede the shell so that the circle covers their upper ends.
    p.Line(9, 40, 4, 46, kDarkSilver, 3);
    p.Line(39, 40, 44, 46, kDarkSilver, 3);
    p.Circle(24, 23, 21, kRed, kInk);
    p.Circle(24, 23, 16, kCream, kDarkRed);
    p.Circle(24, 23, 7, kRed, kDarkRed);
    p.Rect(18, 42, 12, 4, kDarkSilver, kInk, 1);
}

void Snare(Painter& p)
{
    Drum(p, 6, 20, 36, 22, kSilver, kDarkSilver);
    p.Line(8, 39, 40, 39, kDarkSilver, 1);
    p.Stick(6, 4, 28, 26, kLightWood);
    p.Stick(42, 4, 20, 26, kLightWood);
}

void SideStick(Painter& p)
{
    p.Ellipse(4, 14, 40, 24, kSilver, kInk);
    p.Ellipse(8, 17, 32, 18, kCream, kDarkSilver);
    p.Stick(10, 34, 44, 12, kLightWood, 4);
}

void HiHatClosed(Painter& p) { HiHat(p, 0, false); }
void HiHatPedal(Painter& p) { HiHat(p, 0, true); }
void HiHatOpen(Painter& p)
{
    HiHat(p, 7, false);
    Waves(p, 24, 6, kOrange);
}

void TomLow(Painter& p)
{
    Drum(p, 6, 6, 36, 32, kBlue, kDarkBlue);
    p.Line(8, 36, 6, 46, kDarkSilver, 3);
    p.Line(40, 36, 42, 46, kDarkSilver, 3);
}

void TomHigh(Painter& p)
{
    Drum(p, 11, 10, 26, 20, kBlue, kDarkBlue);
    p.Line(24, 30, 24, 44, kDarkSilver, 3);
    p.Rect(18, 43, 12, 3, kDarkSilver, kInk, 1);
}

void Crash(Painter& p)
{
    StandLegs(p, 24, 22, 46);
    std::vector<wxPoint2DDouble> tilt = {{3, 26}, {24, 12}, {45, 16}, {26, 30}, {3, 26}};
    p.Polygon(tilt, kBrass, kDarkBrass);
    p.Circle(24, 21, 4, kYellow, kDarkBrass);
    p.Line(6, 8, 12, 13, kOrange, 2);
    p.Line(24, 2, 24, 8, kOrange, 2);
    p.Line(42, 6, 36, 11, kOrange, 2);
}

void Ride(Painter& p)
{
    StandLegs(p, 24, 26, 46);
    p.Ellipse(2, 18, 44, 14, kBrass, kDarkBrass);
    p.Ellipse(16, 18, 16, 8, kYellow, kDarkBrass);
    p.Stick(40, 4, 28, 20, kLightWood);
}

// --- Latin and world ------------------------------------------------------

void Bongos(Painter& p, bool highPlayed)
{
    // The played drum gets the light wood and the cream head, the other the dark wood and the
    // shaded head, so the two pictures differ in more than the waves.
    const wxColour small = highPlayed ? kLightWood : kDarkWood;
    const wxColour large = highPlayed ? kDarkWood : kLightWood;
    p.Rect(18, 26, 12, 6, kDarkSilver, kInk, 1);
    Drum(p, 2, 18, 18, 22, small, kInk, highPlayed ? kCream : kHeadShade);
    Drum(p, 24, 12, 22, 30, large, kInk, highPlayed ? kHeadShade : kCream);
    // Centres the waves over the played drum, 4 units above its head: x is 2 + 18 / 2 = 11 for the
    // small drum and 24 + 22 / 2 = 35 for the large one.
    Waves(p, highPlayed ? 11 : 35, highPlayed ? 14 : 8, kOrange);
}
void BongoHigh(Painter& p) { Bongos(p, true); }
void BongoLow(Painter& p) { Bongos(p, false); }

void Conga(Painter& p)
{
    // The bare drum is shared: CongaMute and CongaOpen add to it, and the 808 conga puts it on a
    // pad. A change here shows in all of them.
    std::vector<wxPoint2DDouble> body = {{12, 12}, {36, 12}, {40, 28}, {34, 46}, {14, 46}, {8, 28}, {12, 12}};
    p.Polygon(body, kWood, kInk);
    p.Line(10, 22, 38, 22, kDarkWood, 2);
    p.Line(9, 34, 39, 34, kDarkWood, 2);
    p.Ellipse(11, 7, 26, 9, kCream, kInk);
}

void CongaMute(Painter& p)
{
    Conga(p);
    // a flat hand resting on the head
    p.Ellipse(16, 2, 18, 10, kSkin, kInk);
    p.Rect(30, 4, 12, 5, kSkin, kInk, 2, 2);
}

void CongaOpen(Painter& p)
{
    Conga(p);
    Waves(p, 24, 8, kOrange);
}

void Timbale(Painter& p)
{
    Drum(p, 4, 18, 40, 18, kSilver, kDarkSilver);
    p.Line(24, 36, 24, 46, kDarkSilver, 3);
    p.Stick(44, 4, 30, 20, kLightWood);
}

void Cowbell(Painter& p)
{
    std::vector<wxPoint2DDouble> bell = {{16, 10}, {32, 10}, {40, 42}, {8, 42}, {16, 10}};
    p.Polygon(bell, kSilver, kInk);
    // The mouth is centred on y = 42, the bell's lower edge, and so covers that straight line.
    p.Ellipse(8, 38, 32, 8, kMachine, kInk);
    // Without a fill the handle stays open: white, and so transparent, in the plain icon, and the
    // pad's colour in the 808 one.
    p.Rect(20, 3, 8, 8, kNone, kInk, 2, 2);
    p.Line(19, 14, 14, 38, kCream, 2);
}

void Agogo(Painter& p)
{
    // the bent rod that joins the two bells
    p.Stick(10, 34, 14, 44, kDarkSilver, 2);
    p.Stick(14, 44, 34, 44, kDarkSilver, 2);
    p.Stick(34, 44, 37, 34, kDarkSilver, 2);
    std::vector<wxPoint2DDouble> big = {{4, 34}, {10, 6}, {16, 34}, {4, 34}};
    std::vector<wxPoint2DDouble> small = {{32, 34}, {37, 14}, {42, 34}, {32, 34}};
    // The bells follow the rod because they have to cover its two upper ends at y = 34.
    p.Polygon(big, kBrass, kInk);
    p.Polygon(small, kYellow, kInk);
}

void Claves(Painter& p)
{
    p.Stick(6, 10, 42, 38, kWood, 6);
    p.Stick(6, 38, 42, 10, kLightWood, 6);
}

void WoodBlock(Painter& p)
{
    p.Rect(4, 18, 40, 20, kWood, kInk, 2, 4);
    p.Rect(8, 25, 32, 5, kDarkWood, kInk, 1, 2);
    p.Stick(40, 2, 26, 16, kDarkWood, 3);
    p.Circle(26, 15, 4, kRed, kInk);
}

void Maracas(Painter& p)
{
    p.Stick(16, 28, 8, 46, kDarkWood, 4);
    p.Stick(32, 28, 40, 46, kDarkWood, 4);
    // Each head reaches down to y = 32 and so hides the upper end of its handle, which starts at
    // 28.
    p.Ellipse(3, 6, 22, 26, kRed, kInk);
    p.Line(7, 18, 21, 18, kYellow, 3);
    p.Ellipse(23, 6, 22, 26, kGreen, kInk);
    p.Line(27, 18, 41, 18, kYellow, 3);
}

void Tambourine(Painter& p)
{
    p.Circle(24, 24, 20, kWood, kInk);
    p.Circle(24, 24, 14, kCream, kDarkWood);
    for (int i = 0; i < 6; ++i) {
        // Six jingles 60 degrees apart, turned by 30. They sit at radius 17, midway between the
        // rim's circles of 14 and 20; the first lands at about (38.7, 32.5).
        const double a = i * M_PI / 3 + M_PI / 6;
        p.Circle(24 + 17 * std::cos(a), 24 + 17 * std::sin(a), 4, kSilver, kInk, 1);
    }
}

void Guiro(Painter& p)
{
    p.Ellipse(2, 14, 44, 20, kBrass, kInk);
    // The grooves stand at 10, 15 and so on up to 35; the next step, 40, is past the limit.
    for (int x = 10; x <= 38; x += 5) {
        p.Line(x, 17, x, 31, kDarkBrass, 2);
    }
    p.Stick(6, 42, 40, 40, kDarkWood, 3);
}

// --- electronic -----------------------------------------------------------

// A drum machine pad with a small picture on it.
void Pad(Painter& p, const wxColour& colour, const std::function<void(Painter&)>& glyph)
{
    p.Rect(1, 1, 46, 46, kMachine, kInk, 2, 6);
    p.Rect(6, 6, 36, 36, colour, kInk, 2, 4);
    p.Circle(40, 8, 3, kRed, kInk, 1);
    wxGraphicsContext* gc = p.Gc();
    // The glyph draws in its usual 48 units while the transform shrinks it. The state is saved and
    // restored around it, so whatever is drawn after the pad is back in the outer units.
    gc->PushState();
    // Moving before scaling keeps the 11 in pad units; the other way round it would shrink to
    // about 6. The glyph then fills 11 to 37, which leaves 5 units to each side of the coloured
    // plate at 6 to 42.
    gc->Translate(11, 11);
    gc->Scale(26.0 / kIconSize, 26.0 / kIconSize);
    glyph(p);
    gc->PopState();
}

void Clap(Painter& p)
{
    std::vector<wxPoint2DDouble> left = {{6, 44}, {4, 24}, {12, 8}, {20, 10}, {22, 30}, {16, 44}, {6, 44}};
    // The left hand mirrored about x = 24: each x becomes 48 - x, so 22 turns into 26. Change both
    // lists together to keep the hands alike.
    std::vector<wxPoint2DDouble> right = {{42, 44}, {44, 24}, {36, 8}, {28, 10}, {26, 30}, {32, 44}, {42, 44}};
    p.Polygon(left, kSkin, kInk);
    p.Polygon(right, kSkin, kInk);
    p.Line(24, 2, 24, 8, kOrange, 2);
    p.Line(16, 3, 19, 8, kOrange, 2);
    p.Line(32, 3, 29, 8, kOrange, 2);
}

void Hexagon(Painter& p, double cx, double cy, double r, const wxColour& fill)
{
    std::vector<wxPoint2DDouble> pts;
    // Seven points for six corners: the last repeats the first and closes the outline. The turn of
    // 30 degrees puts corners at the very top and bottom, so radius 23 around y = 24 reaches from
    // 1 to 47.
    for (int i = 0; i <= 6; ++i) {
        const double a = i * M_PI / 3 + M_PI / 6;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    p.Polygon(pts, fill, kInk);
}

void ElectronicKick(Painter& p)
{
    Hexagon(p, 24, 24, 23, kPurple);
    Hexagon(p, 24, 24, 15, kMachine);
    p.Circle(24, 24, 5, kPurple, kInk);
}

void ElectronicSnare(Painter& p)
{
    Hexagon(p, 24, 26, 20, kCyan);
    Hexagon(p, 24, 26, 12, kMachine);
    p.Stick(30, 2, 18, 22, kLightWood);
}

// The file is a path below Sounds/, folder included. It has to end in a dot and three letters,
// because Doubled cuts off exactly four characters.
struct Picture {
    std::string file;
    std::function<void(Painter&)> draw;
};

// A new sound icon needs a drawing function and a row here; main takes both sizes and the previews
// from this list, and the previews keep its order. The lambdas put a picture made for the plain
// icons onto a coloured pad.
std::vector<Picture> SoundPictures()
{
    return {
        {"acoustic/kick.bmp", Kick},
        {"acoustic/snare.bmp", Snare},
        {"acoustic/sidestick.bmp", SideStick},
        {"acoustic/hihat-closed.bmp", HiHatClosed},
        {"acoustic/hihat-pedal.bmp", HiHatPedal},
        {"acoustic/hihat-open.bmp", HiHatOpen},
        {"acoustic/tom-low.bmp", TomLow},
        {"acoustic/tom-high.bmp", TomHigh},
        {"acoustic/crash.bmp", Crash},
        {"acoustic/ride.bmp", Ride},
        {"latin/bongo-high.bmp", BongoHigh},
        {"latin/bongo-low.bmp", BongoLow},
        {"latin/conga-mute.bmp", CongaMute},
        {"latin/conga-open.bmp", CongaOpen},
        {"latin/timbale.bmp", Timbale},
        {"latin/cowbell.bmp", Cowbell},
        {"latin/agogo.bmp", Agogo},
        {"latin/claves.bmp", Claves},
        {"latin/woodblock.bmp", WoodBlock},
        {"latin/maracas.bmp", Maracas},
        {"latin/tambourine.bmp", Tambourine},
        {"latin/guiro.bmp", Guiro},
        {"electronic/808-kick.bmp", [](Painter& p) { Pad(p, kOrange, Kick); }},
        {"electronic/808-snare.bmp", [](Painter& p) { Pad(p, kRed, Snare); }},
        {"electronic/808-clap.bmp", Clap},
        {"electronic/808-hihat-closed.bmp", [](Painter& p) { Pad(p, kYellow, HiHatClosed); }},
        {"electronic/808-hihat-open.bmp", [](Painter& p) { Pad(p, kYellow, HiHatOpen); }},
        {"electronic/808-cowbell.bmp", [](Painter& p) { Pad(p, kOrange, Cowbell); }},
        {"electronic/808-clave.bmp", [](Painter& p) { Pad(p, kCream, Claves); }},
        {"electronic/808-tom.bmp", [](Painter& p) { Pad(p, kRed, TomHigh); }},
        {"electronic/808-conga.bmp", [](Painter& p) { Pad(p, kYellow, Conga); }},
        {"electronic/e-kick.bmp", ElectronicKick},
        {"electronic/e-snare.bmp", ElectronicSnare},
    };
}

// --- the other pictures ---------------------------------------------------

void Rest(Painter& p)
{
    // A quarter rest: a zigzag with a hook, outlined so it reads on dark too.
    std::vector<wxPoint2DDouble> zig = {{19, 3}, {31, 15}, {21, 25}, {32, 35}};
    // The whole figure is drawn in ink before any of it in silver. Outlining the zigzag and the
    // hook one after the other would lay the hook's ink over the finished zigzag. Widths 10 and 5
    // leave 2.5 units of ink on each side.
    for (int pass = 0; pass < 2; ++pass) {
        const wxColour c = pass == 0 ? kInk : kSilver;
        const double w = pass == 0 ? 10 : 5;
        wxGraphicsPen pen = p.Gc()->CreatePen(wxGraphicsPenInfo(c, w).Cap(wxCAP_ROUND).Join(wxJOIN_ROUND));
        p.Gc()->SetPen(pen);
        p.Gc()->StrokeLines(zig.size(), zig.data());
        wxGraphicsPath hook = p.Gc()->CreatePath();
        hook.MoveToPoint(31, 35);
        hook.AddCurveToPoint(16, 29, 12, 40, 24, 45);
        p.Gc()->StrokePath(hook);
    }
}

// The program's picture, shared with the About box, which draws it at the
// size it shows it.
void AppIcon(Painter& p) { ProgramIconDrawing::Draw(*p.Gc()); }

void BaseTriangle(Painter& p)
{
    // A stand pointing up with a plate on top that holds the sound's icon:
    // the icon lands centred, a third of the way down.
    std::vector<wxPoint2DDouble> tri = {{32, 6}, {62, 76}, {1, 76}, {32, 6}};
    p.Polygon(tri, kOrange, wxColour(110, 60, 10));
    // The plate covers 5 to 59 across and 0 to 53 down. A 48 pixel icon composed onto the base
    // takes 8 to 56 and 2 to 50, so it stays within the plate; keep that when changing either.
    p.Rect(5, 0, 54, 53, wxColour(206, 214, 228), wxColour(50, 60, 80), 2, 8);
}

// --- output ---------------------------------------------------------------

// The picture laid out in w x h, drawn `scale` times as large.
wxImage Draw(int w, int h, const std::function<void(Painter&)>& draw, int scale = 1)
{
    // From here on w and h are output pixels; the loop at the end relies on that to cover the
    // whole enlarged picture.
    w *= scale;
    h *= scale;
    wxBitmap bmp(w, h, 24);
    {
        // The inner block settles the order of release: first the graphics context, which finishes
        // its drawing, then the DC, which lets go of the bitmap. Only after that may the bitmap be
        // converted.
        wxMemoryDC dc(bmp);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        wxGraphicsContext* gc = wxGraphicsContext::Create(dc);
        gc->SetAntialiasMode(wxANTIALIAS_NONE);
        // Enlarges the shapes and their pens alike, so the picture functions need not know the
        // scale. At 2 the centre of the kick, (24, 23), lands on (48, 46).
        gc->Scale(scale, scale);
        Painter p(gc);
        draw(p);
        delete gc;
    }
    wxImage img = bmp.ConvertToImage();
    unsigned char* d = img.GetData();
    for (int i = 0; i < w * h; ++i, d += 3) {
        // All three channels must pass: (250, 247, 245) becomes white, while (250, 244, 250) keeps
        // its tint and stays opaque.
        if (d[0] >= kNearWhite && d[1] >= kNearWhite && d[2] >= kNearWhite) {
            d[0] = d[1] = d[2] = 255;
        }
    }
    return img;
}

// The icon sizes of the desktop's hicolor theme that Drovana ships.
const int kDesktopIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
const char* const kDesktopIconName = "org.drovana.Drovana.png";

// The program icon drawn at size x size, smoothed, on transparency.
wxImage DrawDesktopIcon(int size) { return ProgramIconDrawing::MakeImage(size); }

bool SaveDesktopIcons(const wxString& root)
{
    // A size that cannot be written is reported and remembered, and the remaining sizes are still
    // tried.
    bool ok = true;
    for (int size : kDesktopIconSizes) {
        const wxString path = wxString::Format("%s/packaging/icons/hicolor/%dx%d/apps/%s", root, size, size,
                                               kDesktopIconName);
        // Creates the missing parent folders too and accepts ones that exist. Its result is not
        // looked at, since a missing folder makes the save below fail and be reported.
        wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        if (DrawDesktopIcon(size).SaveFile(path, wxBITMAP_TYPE_PNG)) {
            std::printf("%s\n", static_cast<const char*>(path.utf8_str()));
        } else {
            std::fprintf(stderr, "cannot write %s\n", static_cast<const char*>(path.utf8_str()));
            ok = false;
        }
    }
    return ok;
}

// The name of the picture drawn at twice the size: "kick.bmp" gives
// "kick@2x.bmp".
std::string Doubled(const std::string& file)
{
    return file.substr(0, file.size() - 4) + "@2x.bmp";
}

bool Save(const wxImage& img, const wxString& path)
{
    wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // BMP of 24 bits: the handler writes what the image holds (no alpha).
    wxImage copy = img;
    // Set on a copy because the caller's image is const, and main goes on using some of these
    // images for the previews.
    copy.SetOption(wxIMAGE_OPTION_BMP_FORMAT, wxBMP_24BPP);
    if (!copy.SaveFile(path, wxBITMAP_TYPE_BMP)) {
        std::fprintf(stderr, "cannot write %s\n", static_cast<const char*>(path.utf8_str()));
        return false;
    }
    std::printf("%s\n", static_cast<const char*>(path.utf8_str()));
    return true;
}

// The palette picture as the program composes it: the icon drawn with its
// white masked out onto the base, then everything white in the base itself
// left transparent (shown here on the window background).
wxImage ComposePalette(const wxImage& base, const wxImage& icon, const wxColour& ground)
{
    wxImage out(base.GetWidth(), base.GetHeight());
    // The same placing works at both sizes: 64 x 78 with a 48 pixel icon gives the offset (8, 2),
    // and the doubled pictures give (16, 4).
    const int ox = base.GetWidth() / 2 - icon.GetWidth() / 2;
    const int oy = base.GetHeight() / 3 - icon.GetHeight() / 2;
    for (int y = 0; y < base.GetHeight(); ++y) {
        for (int x = 0; x < base.GetWidth(); ++x) {
            const bool baseWhite = base.GetRed(x, y) == 255 && base.GetGreen(x, y) == 255 && base.GetBlue(x, y) == 255;
            // The base decides first: where it is white the icon is not consulted at all, so an
            // icon shows only on painted parts of the base.
            if (baseWhite) {
                out.SetRGB(x, y, ground.Red(), ground.Green(), ground.Blue());
                continue;
            }
            unsigned char r = base.GetRed(x, y), g = base.GetGreen(x, y), b = base.GetBlue(x, y);
            const int ix = x - ox, iy = y - oy;
            if (ix >= 0 && iy >= 0 && ix < icon.GetWidth() && iy < icon.GetHeight()) {
                const bool iconWhite = icon.GetRed(ix, iy) == 255 && icon.GetGreen(ix, iy) == 255 && icon.GetBlue(ix, iy) == 255;
                if (!iconWhite) {
                    r = icon.GetRed(ix, iy), g = icon.GetGreen(ix, iy), b = icon.GetBlue(ix, iy);
                }
            }
            out.SetRGB(x, y, r, g, b);
        }
    }
    return out;
}

// Copies everything but exact white, so the sheet's ground shows through. No bounds are checked
// here; callers must leave room for the whole image at (x0, y0).
void Blit(wxImage& sheet, const wxImage& img, int x0, int y0)
{
    for (int y = 0; y < img.GetHeight(); ++y) {
        for (int x = 0; x < img.GetWidth(); ++x) {
            const bool white = img.GetRed(x, y) == 255 && img.GetGreen(x, y) == 255 && img.GetBlue(x, y) == 255;
            if (!white) {
                sheet.SetRGB(x0 + x, y0 + y, img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y));
            }
        }
    }
}

wxImage Sheet(int w, int h, const wxColour& ground)
{
    wxImage sheet(w, h);
    sheet.SetRGB(wxRect(0, 0, w, h), ground.Red(), ground.Green(), ground.Blue());
    return sheet;
}

bool WritePreviews(const std::vector<std::pair<std::string, wxImage>>& icons, const wxImage& rest,
                   const wxImage& base, const wxImage& appIcon, const wxString& folder)
{
    // One more than the sound icons, because slot 0 holds the rest icon; slot i therefore shows
    // icons[i - 1]. The rows round up: 34 pictures at 12 a row give 45 / 12 = 3.
    const int n = static_cast<int>(icons.size()) + 1;
    const int perRow = 12;
    const int rows = (n + perRow - 1) / perRow;
    // Palette pictures on the window's light grey.
    const wxColour window(239, 239, 239);
    // Each cell is one picture plus a gap of 6, and the extra 6 closes the right and bottom edges.
    // Slot 13 falls in column 1 of row 1, at (76, 90).
    wxImage palette = Sheet(perRow * (kBaseWidth + 6) + 6, rows * (kBaseHeight + 6) + 6, window);
    for (int i = 0; i < n; ++i) {
        const wxImage& icon = i == 0 ? rest : icons[i - 1].second;
        palette.Paste(ComposePalette(base, icon, window), 6 + (i % perRow) * (kBaseWidth + 6),
                      6 + (i / perRow) * (kBaseHeight + 6));
    }
    // Icons as the wheels draw them: nearest scaling to 35 and 83 pixels on
    // the wheel's dark grey, and on black.
    const int big = 83, small = 35;
    wxImage wheel = Sheet(perRow * (big + 6) + 6, 2 * rows * (big + 6) + 6, wxColour(68, 68, 68));
    // The lower half repeats the grid for the small icons on a second ground. With 3 rows it
    // starts at y = 267 and runs to the sheet's end at 540.
    wheel.SetRGB(wxRect(0, rows * (big + 6), wheel.GetWidth(), rows * (big + 6) + 6), 0, 0, 40);
    for (int i = 0; i < n; ++i) {
        const wxImage& icon = i == 0 ? rest : icons[i - 1].second;
        const int x = 6 + (i % perRow) * (big + 6);
        const int y = 6 + (i / perRow) * (big + 6);
        // Scaling without blending matters here: mixed edge pixels would no longer be exactly
        // white, and Blit would copy them as a pale rim.
        Blit(wheel, icon.Scale(big, big), x, y);
        Blit(wheel, icon.Scale(small, small), x, y + rows * (big + 6));
        if (i == 0) {
            Blit(wheel, appIcon, x + small + 4, y + rows * (big + 6));
        }
    }
    // The second sheet is written only if the first was saved. The folder is not created here, so
    // it has to exist.
    return palette.SaveFile(folder + "/palette-preview.png", wxBITMAP_TYPE_PNG) &&
           wheel.SaveFile(folder + "/wheel-preview.png", wxBITMAP_TYPE_PNG);
}

} // namespace

int main(int argc, char** argv)
{
    // Exit code 2 means that nothing was drawn, 1 that at least one file could not be written, 0
    // that all went well.
    if (argc < 2) {
        std::fprintf(stderr, "usage: drovana_draw_icons <project root> [preview folder]\n");
        return 2;
    }
    // The application object has to be in place before the toolkit starts. Bitmaps and DCs need
    // the started toolkit, but no event loop is run.
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "cannot start the toolkit (is DISPLAY set?)\n");
        return 2;
    }
    // PNG has no handler until this call, so it must precede the desktop icons and the previews.
    wxInitAllImageHandlers();
    const wxString root = wxString::FromUTF8(argv[1]);
    const wxString sounds = root + "/Sounds/";
    bool ok = true;
    std::vector<std::pair<std::string, wxImage>> icons;
    for (const Picture& pic : SoundPictures()) {
        wxImage img = Draw(kIconSize, kIconSize, pic.draw);
        // Save stands to the left of && so that it runs even after an earlier failure; with ok
        // first, one bad file would skip all the later ones.
        ok = Save(img, sounds + pic.file) && ok;
        ok = Save(Draw(kIconSize, kIconSize, pic.draw, 2), sounds + Doubled(pic.file)) && ok;
        // Only the single-size picture is kept, as the previews scale and compose that one.
        icons.emplace_back(pic.file, img);
    }
    const wxImage rest = Draw(kIconSize, kIconSize, Rest);
    const wxImage app = Draw(kAppIconSize, kAppIconSize, AppIcon);
    const wxImage base = Draw(kBaseWidth, kBaseHeight, BaseTriangle);
    ok = Save(rest, sounds + "rest.bmp") && ok;
    ok = Save(app, sounds + "ICON.bmp") && ok;
    ok = Save(base, root + "/resource/base_triangle.bmp") && ok;
    ok = Save(Draw(kIconSize, kIconSize, Rest, 2), sounds + Doubled("rest.bmp")) && ok;
    ok = Save(Draw(kBaseWidth, kBaseHeight, BaseTriangle, 2), root + "/resource/" + Doubled("base_triangle.bmp")) && ok;
    ok = SaveDesktopIcons(root) && ok;
    if (argc > 2) {
        ok = WritePreviews(icons, rest, base, app, wxString::FromUTF8(argv[2])) && ok;
    }
    wxEntryCleanup();
    return ok ? 0 : 1;
}
