// SPDX-License-Identifier: MIT
// The icon store: palette composition by pixels, table lookup by exact path,
// failed entries, transparency. Bitmaps are made per test in a temporary
// working directory, which also holds "resource/base_triangle.bmp".
#include "IconSystem.h"

#include "SoundIconDrawing.h"

#include "GtestDialogHook.h"
#include "PipeWatchdog.h"
#include "ScopedWorkDir.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dir.h>
#include <wx/file.h>
#include <wx/image.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

namespace {

using PixelFn = std::function<wxColour(int x, int y)>;

bool WriteBmp(const wxString& path, int width, int height, const PixelFn& pixel)
{
    wxImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const wxColour c = pixel(x, y);
            image.SetRGB(x, y, c.Red(), c.Green(), c.Blue());
        }
    }
    return image.SaveFile(path, wxBITMAP_TYPE_BMP);
}

const wxColour kRed(200, 0, 0);
const wxColour kWhite(255, 255, 255);

// Every icon pixel tells where it came from, so a misplaced or mirrored
// draw shows up at the first wrong pixel.
wxColour IconPixel(int x, int y)
{
    return wxColour(static_cast<unsigned char>(x * 4), static_cast<unsigned char>(y * 4), 100);
}

wxColour ColourAt(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

wxString TrianglePath(const ScopedWorkDir& dir)
{
    return dir.Child("resource/base_triangle.bmp");
}

struct PlacementCase {
    int triangleW, triangleH, iconW, iconH;
    int expectX, expectY;
};

void PrintTo(const PlacementCase& c, std::ostream* os)
{
    *os << "triangle " << c.triangleW << "x" << c.triangleH << ", icon " << c.iconW << "x" << c.iconH;
}

class ComposePlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(ComposePlacement, IconPixelsLandAtTheCentredOffsetAndTheRestIsTriangle)
{
    const PlacementCase c = GetParam();
    ScopedWorkDir dir;
    ASSERT_TRUE(dir.IsOk());
    const wxString triangle = TrianglePath(dir);
    const wxString icon = dir.Child("icon.bmp");
    ASSERT_TRUE(WriteBmp(triangle, c.triangleW, c.triangleH, [](int, int) { return kRed; }));
    ASSERT_TRUE(WriteBmp(icon, c.iconW, c.iconH, IconPixel));

    const wxBitmap composed = ComposePaletteBitmap(triangle, icon);
    ASSERT_TRUE(composed.IsOk());
    ASSERT_EQ(composed.GetWidth(), c.triangleW);
    ASSERT_EQ(composed.GetHeight(), c.triangleH);
    const wxImage image = composed.ConvertToImage();

    int iconPixelsSeen = 0;
    for (int y = 0; y < c.triangleH; ++y) {
        for (int x = 0; x < c.triangleW; ++x) {
            const int ix = x - c.expectX;
            const int iy = y - c.expectY;
            const bool insideIcon = ix >= 0 && iy >= 0 && ix < c.iconW && iy < c.iconH;
            const wxColour expected = insideIcon ? IconPixel(ix, iy) : kRed;
            iconPixelsSeen += insideIcon ? 1 : 0;
            ASSERT_EQ(ColourAt(image, x, y), expected) << "at " << x << "," << y;
        }
    }
    EXPECT_GT(iconPixelsSeen, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ComposePlacement,
                         ::testing::Values(
                             // centred across, centre a third of the way down
                             PlacementCase{40, 40, 20, 20, 10, 3},
                             // odd sizes: each division rounds toward zero
                             PlacementCase{41, 31, 7, 9, 17, 6},
                             // larger than the triangle: negative offsets, clipped
                             PlacementCase{40, 40, 60, 50, -10, -12},
                             // taller only
                             PlacementCase{40, 30, 10, 70, 15, -25}));

TEST(ComposePaletteBitmap, WhiteIconPixelsLeaveTheTriangleVisible)
{
    ScopedWorkDir dir;
    ASSERT_TRUE(dir.IsOk());
    const wxString triangle = TrianglePath(dir);
    const wxString icon = dir.Child("icon.bmp");
    ASSERT_TRUE(WriteBmp(triangle, 40, 40, [](int, int) { return kRed; }));
    // Left half of the icon white, right half blue.
    ASSERT_TRUE(WriteBmp(icon, 20, 20, [](int x, int) { return x < 10 ? kWhite : *wxBLUE; }));

    const wxImage image = ComposePaletteBitmap(triangle, icon).ConvertToImage();
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(ColourAt(image, 10, 3), kRed);
    EXPECT_EQ(ColourAt(image, 19, 22), kRed);
    EXPECT_EQ(ColourAt(image, 20, 3), *wxBLUE);
    EXPECT_EQ(ColourAt(image, 29, 22), *wxBLUE);
}

TEST(ComposePaletteBitmap, MaskComesFromTheTrianglesWhiteEvenUnderTheIcon)
{
    ScopedWorkDir dir;
    ASSERT_TRUE(dir.IsOk());
    const wxString triangle = TrianglePath(dir);
    const wxString icon = dir.Child("icon.bmp");
    // Triangle: top half white, bottom half red. Icon (at 10,3 .. 29,22) blue,
    // so it straddles the border at y = 20.
    ASSERT_TRUE(WriteBmp(triangle, 40, 40, [](int, int y) { return y < 20 ? kWhite : kRed; }));
    ASSERT_TRUE(WriteBmp(icon, 20, 20, [](int, int) { return *wxBLUE; }));

    const wxBitmap composed = ComposePaletteBitmap(triangle, icon);
    ASSERT_TRUE(composed.IsOk());
    ASSERT_NE(composed.GetMask(), nullptr);
    const wxImage image = composed.ConvertToImage();
    ASSERT_TRUE(image.HasMask());

    EXPECT_TRUE(image.IsTransparent(0, 0));    // white triangle, no icon
    EXPECT_TRUE(image.IsTransparent(15, 10));  // white triangle under the icon
    EXPECT_FALSE(image.IsTransparent(15, 21)); // red triangle under the icon
    EXPECT_EQ(ColourAt(image, 15, 21), *wxBLUE);
    EXPECT_FALSE(image.IsTransparent(0, 30));  // red triangle, no icon
    EXPECT_EQ(ColourAt(image, 0, 30), kRed);
}

TEST(ComposePaletteBitmap, AnswersNullBitmapWhenEitherFileFailsToLoad)
{
    ScopedWorkDir dir;
    ASSERT_TRUE(dir.IsOk());
    const wxString triangle = TrianglePath(dir);
    const wxString icon = dir.Child("icon.bmp");
    const wxString notBmp = dir.Child("text.bmp");
    ASSERT_TRUE(WriteBmp(triangle, 40, 40, [](int, int) { return kRed; }));
    ASSERT_TRUE(WriteBmp(icon, 20, 20, [](int, int) { return *wxBLUE; }));
    {
        wxFile text(notBmp, wxFile::write);
        ASSERT_TRUE(text.Write(wxString("not a bitmap")));
    }

    EXPECT_TRUE(ComposePaletteBitmap(triangle, icon).IsOk());
    EXPECT_FALSE(ComposePaletteBitmap(dir.Child("missing.bmp"), icon).IsOk());
    EXPECT_FALSE(ComposePaletteBitmap(triangle, dir.Child("missing.bmp")).IsOk());
    EXPECT_FALSE(ComposePaletteBitmap(triangle, notBmp).IsOk());
    EXPECT_FALSE(ComposePaletteBitmap(notBmp, icon).IsOk());
}

// A working directory with the base triangle (white top-left quadrant, the
// rest green) and a few icons in "Sounds".
class IconSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.IsOk());
        ASSERT_TRUE(WriteBmp(TrianglePath(m_dir), 40, 40,
                             [](int x, int y) { return x < 20 && y < 20 ? kWhite : *wxGREEN; }));
        // Icon: a white frame one pixel wide around blue.
        ASSERT_TRUE(WriteBmp(Sound("Kick.bmp"), 20, 20, [](int x, int y) {
            return x == 0 || y == 0 || x == 19 || y == 19 ? kWhite : *wxBLUE;
        }));
        ASSERT_TRUE(WriteBmp(Sound("kick.bmp"), 20, 20, [](int, int) { return kRed; }));
    }

    wxString Sound(const wxString& name) const { return m_dir.Child("Sounds/" + name); }

    ScopedWorkDir m_dir;
    IconSystem m_store;
};

TEST_F(IconSystemTest, EntryHoldsMaskedImageAndPaletteIconOnTheTriangle)
{
    const int index = m_store.LoadIcon(Sound("Kick.bmp"));
    ASSERT_EQ(index, 0);
    ASSERT_EQ(m_store.m_icons.size(), 1u);
    const IconEntry& entry = m_store.m_icons[0];
    EXPECT_EQ(entry.m_fileName, Sound("Kick.bmp"));

    ASSERT_TRUE(entry.m_image.IsOk());
    EXPECT_EQ(entry.m_image.GetWidth(), 20);
    ASSERT_TRUE(entry.m_image.HasMask());
    EXPECT_TRUE(entry.m_image.IsTransparent(0, 0));
    EXPECT_TRUE(entry.m_image.IsTransparent(19, 7));
    EXPECT_FALSE(entry.m_image.IsTransparent(1, 1));
    EXPECT_EQ(ColourAt(entry.m_image, 10, 10), *wxBLUE);

    ASSERT_TRUE(entry.m_paletteIcon.IsOk());
    wxBitmap paletteBitmap;
    paletteBitmap.CopyFromIcon(entry.m_paletteIcon);
    EXPECT_EQ(paletteBitmap.GetWidth(), 40);
    EXPECT_EQ(paletteBitmap.GetHeight(), 40);
    const wxImage palette = paletteBitmap.ConvertToImage();
    ASSERT_TRUE(palette.HasMask());
    EXPECT_TRUE(palette.IsTransparent(5, 5));   // white triangle
    EXPECT_TRUE(palette.IsTransparent(15, 10)); // white triangle under the icon
    EXPECT_FALSE(palette.IsTransparent(25, 10));
    EXPECT_EQ(ColourAt(palette, 25, 10), *wxBLUE); // icon over green
    EXPECT_EQ(ColourAt(palette, 10, 3 + 19), *wxGREEN); // icon's white frame: not drawn
    EXPECT_EQ(ColourAt(palette, 35, 35), *wxGREEN);
}

TEST(SoundIconDrawing, InitialsOfSoundNames)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Snare Rim", "SR"}, {"kick_02", "K0"},  {"Clap", "CL"},        {"x", "X"},
        {"  hi-hat open ", "HH"}, {"808", "80"}, {"--- ...", "?"},      {"", "?"},
        {"Tambourín grande", "TG"},
    };
    for (const auto& [name, initials] : cases) {
        EXPECT_EQ(SoundIconDrawing::Initials(wxString::FromUTF8(name)), wxString::FromUTF8(initials)) << name;
    }
}

// A sound without a picture: its initials on a plate, white ground clear,
// drawn once for every sound of the same initials.
TEST_F(IconSystemTest, DrawnIconsArePlatesOnTheTriangleSharedByInitials)
{
    const int snareRim = m_store.LoadDrawnIcon("Snare Rim");
    ASSERT_EQ(snareRim, 0);
    EXPECT_EQ(m_store.LoadDrawnIcon("snare roll"), snareRim);
    EXPECT_EQ(m_store.LoadDrawnIcon("Clap"), 1);
    EXPECT_EQ(m_store.LoadIcon(Sound("Kick.bmp")), 2);
    ASSERT_EQ(m_store.m_icons.size(), 3u);
    EXPECT_EQ(m_store.m_icons[0].m_fileName, "drawn:SR");

    const IconEntry& entry = m_store.m_icons[0];
    ASSERT_TRUE(entry.m_image.IsOk());
    EXPECT_EQ(entry.m_image.GetWidth(), SoundIconDrawing::kSize);
    ASSERT_TRUE(entry.m_image.HasMask());
    // The corner outside the plate is clear; the plate's middle row holds
    // the plate colour and, where the letters are, light pixels.
    EXPECT_TRUE(entry.m_image.IsTransparent(0, 0));
    const int middle = SoundIconDrawing::kSize / 2;
    int plate = 0;
    int light = 0;
    for (int x = 0; x < SoundIconDrawing::kSize; ++x) {
        const wxColour c = ColourAt(entry.m_image, x, middle);
        plate += c == wxColour(52, 64, 84);
        light += c.Red() > 180 && c != kWhite;
    }
    EXPECT_GT(plate, 4);
    EXPECT_GT(light, 2);

    // On the palette it sits on the triangle like a picture would.
    wxBitmap paletteBitmap;
    paletteBitmap.CopyFromIcon(entry.m_paletteIcon);
    EXPECT_EQ(paletteBitmap.GetWidth(), 40);
}

TEST_F(IconSystemTest, SamePathAnswersSameIndexAndLetterCaseMakesANewEntry)
{
    EXPECT_EQ(m_store.LoadIcon(Sound("Kick.bmp")), 0);
    EXPECT_EQ(m_store.LoadIcon(Sound("kick.bmp")), 1);
    EXPECT_EQ(m_store.LoadIcon(Sound("Kick.bmp")), 0);
    EXPECT_EQ(m_store.LoadIcon(Sound("kick.bmp")), 1);
    ASSERT_EQ(m_store.m_icons.size(), 2u);
    EXPECT_EQ(m_store.m_icons[1].m_fileName, Sound("kick.bmp"));
    EXPECT_EQ(ColourAt(m_store.m_icons[1].m_image, 5, 5), kRed);
}

TEST_F(IconSystemTest, FailedEntryStaysAndIsFoundAgainAtItsPosition)
{
    EXPECT_EQ(m_store.LoadIcon(Sound("Kick.bmp")), 0);
    EXPECT_EQ(m_store.LoadIcon(Sound("missing.bmp")), -1);
    ASSERT_EQ(m_store.m_icons.size(), 2u);
    EXPECT_EQ(m_store.m_icons[1].m_fileName, Sound("missing.bmp"));
    EXPECT_FALSE(m_store.m_icons[1].m_paletteIcon.IsOk());
    EXPECT_FALSE(m_store.m_icons[1].m_image.IsOk());

    EXPECT_EQ(m_store.LoadIcon(Sound("missing.bmp")), 1);
    EXPECT_EQ(m_store.m_icons.size(), 2u);
    // Later entries keep counting after the failed one.
    EXPECT_EQ(m_store.LoadIcon(Sound("kick.bmp")), 2);
}

// Start-up must not stall on a pipe where an icon should be, and the reason
// names the file.
TEST_F(IconSystemTest, OnlyRegularBmpFilesLoadAndFailuresSayWhy)
{
    PipeWatchdog pipe(Sound("pipe.bmp").ToStdString());
    ASSERT_TRUE(pipe.IsMade());
    ASSERT_TRUE(wxMkdir(Sound("folder.bmp")));
    {
        wxFile text(Sound("text.bmp"), wxFile::write);
        ASSERT_TRUE(text.Write(wxString("not a bitmap")));
    }
    struct Case {
        const char* file;
        const char* reason;
    };
    for (const Case& c : {Case{"pipe.bmp", "not a regular file"}, Case{"folder.bmp", "not a regular file"},
                          Case{"text.bmp", "not a BMP picture"}, Case{"missing.bmp", "No such file"},
                          Case{"Kick.bmp", ""}}) {
        SCOPED_TRACE(c.file);
        pipe.Arm();
        const int index = m_store.LoadIcon(Sound(c.file));
        EXPECT_FALSE(pipe.Disarm()) << "the load waited on a pipe";
        const IconEntry& entry = m_store.m_icons.back();
        if (*c.reason == '\0') {
            EXPECT_GE(index, 0);
            EXPECT_EQ(entry.m_loadError, "");
        } else {
            EXPECT_EQ(index, -1);
            EXPECT_TRUE(entry.m_loadError.StartsWith(Sound(c.file) + ": ")) << entry.m_loadError;
            EXPECT_TRUE(entry.m_loadError.Contains(c.reason)) << entry.m_loadError;
        }
    }
}

// The header of a BMP file and nothing else: infoSize 12 is the oldest
// header (16-bit sizes), 40 the usual one (32-bit, a negative height for rows
// stored top down).
std::string BmpHeaderOnly(std::int32_t width, std::int32_t height, std::uint32_t infoSize = 40)
{
    std::string bytes = "BM";
    const auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    };
    put(14 + infoSize, 4); // file size
    put(0, 4);             // reserved
    put(14 + infoSize, 4); // pixels start
    put(infoSize, 4);
    if (infoSize == 12) {
        put(static_cast<std::uint32_t>(width), 2);
        put(static_cast<std::uint32_t>(height), 2);
        put(1, 2);  // planes
        put(24, 2); // bits per pixel
    } else {
        put(static_cast<std::uint32_t>(width), 4);
        put(static_cast<std::uint32_t>(height), 4);
        put(1, 2);
        put(24, 2);
        bytes.append(infoSize - 12, '\0');
    }
    return bytes;
}

// A picture wider or taller than 1024 pixels is no icon: refused from its
// header, naming the file and its size, before a decoder sets aside memory
// for it or the toolkit's reader stops on an assertion.
TEST_F(IconSystemTest, PicturesLargerThanAnIconAreRefusedFromTheirHeader)
{
    ReportWxAssertsAsFailures();
    const auto write = [this](const char* name, const std::string& bytes) {
        wxFile file(Sound(name), wxFile::write);
        return file.IsOpened() && file.Write(bytes.data(), bytes.size()) == bytes.size();
    };
    ASSERT_TRUE(write("huge.bmp", BmpHeaderOnly(30000, 30000)));
    ASSERT_TRUE(write("huge-top-down.bmp", BmpHeaderOnly(30000, -30000)));
    ASSERT_TRUE(write("huge-old-header.bmp", BmpHeaderOnly(30000, 30000, 12)));
    ASSERT_TRUE(write("tall.bmp", BmpHeaderOnly(16, 1025)));
    ASSERT_TRUE(WriteBmp(Sound("wide.bmp"), 1025, 2, [](int, int) { return kRed; }));
    ASSERT_TRUE(WriteBmp(Sound("largest.bmp"), 1024, 1024, IconPixel));
    struct Case {
        const char* file;
        const char* reason; // "" when it loads
    };
    for (const Case& c : {Case{"huge.bmp", "is 30000 x 30000 pixels; an icon is at most 1024 x 1024"},
                          Case{"huge-top-down.bmp", "is 30000 x 30000 pixels"},
                          Case{"huge-old-header.bmp", "is 30000 x 30000 pixels"}, Case{"tall.bmp", "is 16 x 1025"},
                          Case{"wide.bmp", "is 1025 x 2 pixels"}, Case{"largest.bmp", ""}}) {
        SCOPED_TRACE(c.file);
        const int index = m_store.LoadIcon(Sound(c.file));
        const IconEntry& entry = m_store.m_icons.back();
        if (*c.reason == '\0') {
            EXPECT_GE(index, 0);
            EXPECT_EQ(entry.m_loadError, "");
            EXPECT_EQ(entry.m_image.GetSize(), wxSize(1024, 1024));
        } else {
            EXPECT_EQ(index, -1);
            EXPECT_TRUE(entry.m_loadError.StartsWith(Sound(c.file) + ": ")) << entry.m_loadError;
            EXPECT_TRUE(entry.m_loadError.Contains(c.reason)) << entry.m_loadError;
        }
    }
}

TEST_F(IconSystemTest, MissingBaseTriangleFailsEveryNewPath)
{
    EXPECT_EQ(m_store.LoadIcon(Sound("Kick.bmp")), 0);
    ASSERT_TRUE(wxRemoveFile(TrianglePath(m_dir)));

    EXPECT_EQ(m_store.LoadIcon(Sound("kick.bmp")), -1);
    ASSERT_EQ(m_store.m_icons.size(), 2u);
    // The bitmap itself loaded; only the palette icon is missing.
    EXPECT_TRUE(m_store.m_icons[1].m_image.IsOk());
    EXPECT_FALSE(m_store.m_icons[1].m_paletteIcon.IsOk());
    // An entry made before keeps answering.
    EXPECT_EQ(m_store.LoadIcon(Sound("Kick.bmp")), 0);
}

TEST_F(IconSystemTest, TriangleIsLookedUpInTheCurrentWorkingDirectory)
{
    ScopedWorkDir elsewhere; // no "resource" folder here
    ASSERT_TRUE(elsewhere.IsOk());
    EXPECT_EQ(m_store.LoadIcon(Sound("Kick.bmp")), -1);
}

// Drawing the icon, masked white, onto the triangle through a memory device
// context: how the palette's pictures were made before they were composed
// pixel by pixel, and what they must still look like.
wxImage DrawnOnTriangle(const wxString& trianglePath, const wxString& iconPath)
{
    wxBitmap triangle(wxImage(trianglePath, wxBITMAP_TYPE_BMP));
    wxBitmap picture(wxImage(iconPath, wxBITMAP_TYPE_BMP));
    triangle.SetMask(new wxMask(triangle, kWhite));
    picture.SetMask(new wxMask(picture, kWhite));
    wxIcon icon;
    icon.CopyFromBitmap(picture);
    {
        wxMemoryDC dc(triangle);
        dc.DrawIcon(icon, triangle.GetWidth() / 2 - picture.GetWidth() / 2,
                    triangle.GetHeight() / 3 - picture.GetHeight() / 2);
        dc.SelectObject(wxNullBitmap);
    }
    return triangle.ConvertToImage();
}

// Pixels that show (all colours) and which pixels are clear must agree.
int DifferingPixels(const wxImage& a, const wxImage& b)
{
    if (a.GetSize() != b.GetSize() || a.HasMask() != b.HasMask()) {
        return -1;
    }
    int differing = 0;
    for (int y = 0; y < a.GetHeight(); ++y) {
        for (int x = 0; x < a.GetWidth(); ++x) {
            const bool clear = a.IsTransparent(x, y);
            differing += clear != b.IsTransparent(x, y) || (!clear && ColourAt(a, x, y) != ColourAt(b, x, y));
        }
    }
    return differing;
}

// Every shipped picture, read and composed the quick way, gives the pixels
// of wxImage's own reader and of drawing it onto the triangle.
TEST(ShippedIcons, ReadAndComposedAsTheToolkitDrawsThem)
{
    const wxString source = wxString::FromUTF8(DROVANA_SOURCE_DIR) + "/";
    // The store finds the triangle in the working directory's "resource".
    ScopedWorkDir dir;
    ASSERT_TRUE(dir.IsOk());
    const wxString triangle = TrianglePath(dir);
    ASSERT_TRUE(wxFileName::Mkdir(dir.Child("resource"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(wxCopyFile(source + "resource/base_triangle.bmp", triangle));
    wxArrayString pictures;
    wxDir::GetAllFiles(source + "Sounds", &pictures, "*.bmp");
    ASSERT_GE(pictures.size(), 34u);
    IconSystem store;
    for (const wxString& path : pictures) {
        const int index = store.LoadIcon(path);
        ASSERT_GE(index, 0) << path;
        const IconEntry& entry = store.m_icons[static_cast<size_t>(index)];

        wxImage read(path, wxBITMAP_TYPE_BMP);
        read.SetMaskColour(255, 255, 255);
        EXPECT_EQ(DifferingPixels(entry.m_image, read), 0) << path;

        wxBitmap palette;
        palette.CopyFromIcon(entry.m_paletteIcon);
        EXPECT_EQ(DifferingPixels(palette.ConvertToImage(), DrawnOnTriangle(triangle, path)), 0) << path;
    }
}

TEST(IconSystemHolder, FirstUseCreatesOneStoreForTheRun)
{
    SystemHolder<IconSystem>* holder = GetIconSystemHolder();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(GetIconSystemHolder(), holder);
    ASSERT_NE(holder->m_instance, nullptr);
    EXPECT_TRUE(holder->m_instance->Initialize());

    EXPECT_TRUE(holder->Destroy());
    EXPECT_EQ(holder->m_instance, nullptr);
    EXPECT_EQ(GetIconSystemHolder(), holder);
    EXPECT_TRUE(holder->Create());
    EXPECT_NE(holder->m_instance, nullptr);
}

} // namespace
