// SPDX-License-Identifier: MIT
#include "IconEntry.h"

#include "RegularFile.h"
#include "DataFolder.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/utils.h>

#include <sys/stat.h>

#ifdef __WXGTK__
#include <gdk-pixbuf/gdk-pixbuf.h>
#endif

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

namespace {

// White is transparent in every icon and in the triangle.
constexpr unsigned char kWhite = 255;
const wxColour kTransparentColour(kWhite, kWhite, kWhite);

// A picture larger than this is no icon.
constexpr std::size_t kMaxIconBytes = 16u << 20;
// Nor is one wider or taller than this. The decoders make the whole picture
// before anything can look at it: a header declaring 30000 x 30000 pixels in
// a file of a few bytes had them ask for gigabytes, and the toolkit's own
// reader stop with an assertion.
constexpr long kMaxIconSide = 1024;

// Little-endian numbers of the header.
unsigned long ReadUnsigned(const std::string& bytes, std::size_t at, std::size_t size)
{
    unsigned long value = 0;
    for (std::size_t i = size; i-- > 0;) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

// The width and height a BMP file's header declares: the 12-byte header of
// the oldest BMPs holds them as two unsigned 16-bit numbers, every later one
// as two signed 32-bit numbers (a negative height: rows stored top down).
// False when bytes do not start like a BMP; the decoders then refuse it.
bool DeclaredSize(const std::string& bytes, long& width, long& height)
{
    constexpr std::size_t kFileHeader = 14;
    if (bytes.size() < kFileHeader + 4 || bytes[0] != 'B' || bytes[1] != 'M') {
        return false;
    }
    const unsigned long infoSize = ReadUnsigned(bytes, kFileHeader, 4);
    if (infoSize == 12 && bytes.size() >= kFileHeader + 12) {
        width = static_cast<long>(ReadUnsigned(bytes, kFileHeader + 4, 2));
        height = static_cast<long>(ReadUnsigned(bytes, kFileHeader + 6, 2));
        return true;
    }
    if (infoSize >= 16 && bytes.size() >= kFileHeader + 12) {
        width = static_cast<long>(static_cast<int32_t>(ReadUnsigned(bytes, kFileHeader + 4, 4)));
        height = static_cast<long>(static_cast<int32_t>(ReadUnsigned(bytes, kFileHeader + 8, 4)));
        height = height < 0 ? -height : height;
        return true;
    }
    return false;
}

#ifdef __WXGTK__
// The toolkit's own image library reads a palette icon in a fifth of the
// instructions of wxImage's reader, which takes the file a pixel at a time
// through a stream: reading every set's icons had been a twentieth of
// start-up.
// Only plain colour pictures are taken from it; anything else (a picture with
// an alpha channel, one it cannot read) goes to wxImage's reader as before,
// so that what loads, and what is refused, stays the same.
wxImage DecodeWithPixbuf(const std::string& bytes)
{
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("bmp", nullptr);
    if (loader == nullptr) {
        return wxImage();
    }
    const bool written =
        gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data()), bytes.size(), nullptr);
    // Closed in any case: the loader is only released closed.
    const bool closed = gdk_pixbuf_loader_close(loader, nullptr);
    GdkPixbuf* pixbuf = written && closed ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    wxImage image;
    if (pixbuf != nullptr && gdk_pixbuf_get_colorspace(pixbuf) == GDK_COLORSPACE_RGB &&
        gdk_pixbuf_get_bits_per_sample(pixbuf) == 8 && gdk_pixbuf_get_n_channels(pixbuf) == 3 &&
        !gdk_pixbuf_get_has_alpha(pixbuf)) {
        const int width = gdk_pixbuf_get_width(pixbuf);
        const int height = gdk_pixbuf_get_height(pixbuf);
        const int stride = gdk_pixbuf_get_rowstride(pixbuf);
        const guchar* rows = gdk_pixbuf_read_pixels(pixbuf);
        if (width > 0 && height > 0 && image.Create(width, height, false)) {
            unsigned char* to = image.GetData();
            const size_t rowBytes = 3 * static_cast<size_t>(width);
            for (int y = 0; y < height; ++y) {
                std::copy_n(rows + static_cast<ptrdiff_t>(y) * stride, rowBytes, to + y * rowBytes);
            }
        }
    }
    g_object_unref(loader);
    return image;
}
#endif

// Missing or broken files are answered, not logged: the program writes no log
// and a logged error would pop up a box of the toolkit's own. Only regular
// files are read, so that a pipe in place of an icon cannot stall start-up.
wxImage LoadBmp(const wxString& path, wxString* reason = nullptr)
{
    RegularFile file(std::string(path.fn_str()));
    std::string bytes;
    if (!file.ReadAll(bytes, kMaxIconBytes)) {
        if (reason != nullptr) {
            *reason = path + ": " + wxString(file.Reason().c_str(), wxConvLocal);
        }
        return wxImage();
    }
    long width = 0;
    long height = 0;
    if (DeclaredSize(bytes, width, height) && (width > kMaxIconSide || height > kMaxIconSide)) {
        if (reason != nullptr) {
            *reason = path + wxString::Format(": is %ld x %ld pixels; an icon is at most %ld x %ld", width, height,
                                              kMaxIconSide, kMaxIconSide);
        }
        return wxImage();
    }
#ifdef __WXGTK__
    if (wxImage image = DecodeWithPixbuf(bytes); image.IsOk()) {
        return image;
    }
#endif
    wxLogNull quiet;
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    wxImage image;
    if (!image.LoadFile(stream, wxBITMAP_TYPE_BMP) || !image.IsOk()) {
        if (reason != nullptr) {
            *reason = path + ": is not a BMP picture";
        }
        return wxImage();
    }
    return image;
}

// The triangle every palette icon is drawn on, read once and again only when
// the file has changed (size or time), with the mask of its own white.
struct Triangle
{
    wxImage image;
    wxBitmap bitmap;
};

const Triangle* LoadTriangle(const wxString& path)
{
    // One per file: the base and its doubled drawing are both in use.
    struct Cached
    {
        Triangle triangle;
        std::pair<time_t, off_t> stamp;
    };
    static std::map<wxString, Cached> s_triangles;
    struct stat info;
    if (stat(path.fn_str(), &info) != 0) {
        return nullptr;
    }
    const std::pair<time_t, off_t> stamp(info.st_mtime, info.st_size);
    Cached& cached = s_triangles[path];
    if (stamp != cached.stamp || !cached.triangle.image.IsOk()) {
        cached.triangle.image = LoadBmp(path);
        cached.triangle.bitmap = cached.triangle.image.IsOk() ? wxBitmap(cached.triangle.image) : wxNullBitmap;
        cached.stamp = stamp;
    }
    return cached.triangle.image.IsOk() ? &cached.triangle : nullptr;
}

wxString BaseTrianglePath()
{
    return DataFolderPath("resource") + "base_triangle.bmp";
}

// A doubled screen's pixels per window pixel.
constexpr int kDoubled = 2;

bool IsTransparentWhite(const unsigned char* rgb)
{
    return rgb[0] == kWhite && rgb[1] == kWhite && rgb[2] == kWhite;
}

// The icon's pixels copied onto the triangle's, white ones left out: what
// drawing the masked icon through a device context gives, without the
// context. A context per icon (a cairo surface, the theme's font) cost more
// than all the rest of reading the icons at start.
wxBitmap ComposeOnTriangle(const Triangle& triangle, const wxImage& icon)
{
    wxImage composed = triangle.image.Copy();
    const int width = composed.GetWidth();
    const int height = composed.GetHeight();
    const int iconWidth = icon.GetWidth();
    const int iconHeight = icon.GetHeight();
    // Integer division on purpose: odd sizes round toward zero, and an icon
    // larger than the triangle lands at negative offsets and is clipped.
    const int left = width / 2 - iconWidth / 2;
    const int top = height / 3 - iconHeight / 2;
    const unsigned char* from = icon.GetData();
    unsigned char* to = composed.GetData();
    for (int y = std::max(0, -top); y < iconHeight && top + y < height; ++y) {
        for (int x = std::max(0, -left); x < iconWidth && left + x < width; ++x) {
            const unsigned char* pixel = from + 3 * (static_cast<size_t>(y) * iconWidth + x);
            if (!IsTransparentWhite(pixel)) {
                std::copy_n(pixel, 3, to + 3 * (static_cast<size_t>(top + y) * width + left + x));
            }
        }
    }
    wxBitmap bitmap(composed);
    // The mask is the triangle's own white, also where the icon lies over it.
    bitmap.SetMask(new wxMask(triangle.bitmap, kTransparentColour));
    return bitmap;
}

wxBitmap ComposePaletteImage(const wxString& trianglePath, const wxImage& icon)
{
    const Triangle* triangle = LoadTriangle(trianglePath);
    if (triangle == nullptr || !icon.IsOk()) {
        return wxNullBitmap;
    }
    return ComposeOnTriangle(*triangle, icon);
}

} // namespace

wxBitmap ComposePaletteBitmap(const wxString& trianglePath, const wxString& iconPath)
{
    return ComposePaletteImage(trianglePath, LoadBmp(iconPath));
}

IconEntry::IconEntry(const wxString& path)
{
    IconEntry::Reset();
    m_fileName = path;
    IconEntry::Load(path);
}

IconEntry::IconEntry(const wxString& key, const wxBitmap& bitmap)
{
    IconEntry::Reset();
    m_fileName = key;
    const wxImage image = bitmap.IsOk() ? bitmap.ConvertToImage() : wxImage();
    Take(image, ComposePaletteImage(BaseTrianglePath(), image));
    if (!m_paletteIcon.IsOk()) {
        LoadBmp(BaseTrianglePath(), &m_loadError);
    }
}

IconEntry::~IconEntry()
{
    IconEntry::Reset();
}

bool IconEntry::Reset()
{
    m_fileName.clear();
    return true;
}

bool IconEntry::Initialize()
{
    return true;
}

bool IconEntry::Shutdown()
{
    return Reset();
}

bool IconEntry::Load(const wxString& path)
{
    m_loadError.clear();
    m_fromFile = true;
    m_doubledMade = false;
    const wxImage image = LoadBmp(path, &m_loadError);
    // The picture read once serves both the entry and its palette icon.
    Take(image, ComposePaletteImage(BaseTrianglePath(), image));
    if (!m_paletteIcon.IsOk() && m_loadError.empty()) {
        LoadBmp(BaseTrianglePath(), &m_loadError);
    }
    return true;
}

void IconEntry::Take(const wxImage& image, const wxBitmap& palette)
{
    if (image.IsOk()) {
        m_image = image;
        m_image.SetMaskColour(kWhite, kWhite, kWhite);
    }
    if (palette.IsOk()) {
        m_paletteIcon.CopyFromBitmap(palette);
    }
}

wxString IconEntry::DoubledPath(const wxString& path)
{
    wxFileName name(path);
    name.SetName(name.GetName() + "@2x");
    return name.GetFullPath();
}

const wxImage& IconEntry::SourceFor(int pixels) const
{
    if (pixels > m_image.GetWidth() || pixels > m_image.GetHeight()) {
        MakeDoubled();
        if (m_doubledImage.IsOk()) {
            return m_doubledImage;
        }
    }
    return m_image;
}

const wxBitmap& IconEntry::DoubledPalette() const
{
    MakeDoubled();
    return m_doubledPalette;
}

void IconEntry::MakeDoubled() const
{
    if (m_doubledMade) {
        return;
    }
    m_doubledMade = true;
    // Only an icon read from a file can have a doubled drawing beside it;
    // one that is missing, unreadable or not exactly twice the size is
    // passed over for the picture itself, which still shows.
    if (m_image.IsOk() && m_fromFile) {
        const wxString doubledPath = DoubledPath(m_fileName);
        if (wxFileName::FileExists(doubledPath)) {
            wxImage doubled = LoadBmp(doubledPath);
            if (doubled.IsOk() && doubled.GetWidth() == kDoubled * m_image.GetWidth() &&
                doubled.GetHeight() == kDoubled * m_image.GetHeight()) {
                doubled.SetMaskColour(kWhite, kWhite, kWhite);
                m_doubledImage = doubled;
            }
        }
    }
    if (!m_paletteIcon.IsOk()) {
        return;
    }
    const wxBitmap drawn = m_doubledImage.IsOk()
                               ? ComposePaletteImage(DoubledPath(BaseTrianglePath()), m_doubledImage)
                               : wxBitmap();
    if (drawn.IsOk() && drawn.GetWidth() == kDoubled * m_paletteIcon.GetWidth() &&
        drawn.GetHeight() == kDoubled * m_paletteIcon.GetHeight()) {
        m_doubledPalette = drawn;
    } else {
        wxBitmap palette;
        palette.CopyFromIcon(m_paletteIcon);
        const wxImage small = palette.ConvertToImage();
        // Nearest pixel: each pixel a square of four, the mask kept.
        m_doubledPalette = wxBitmap(small.Scale(kDoubled * small.GetWidth(), kDoubled * small.GetHeight()));
    }
    m_doubledPalette.SetScaleFactor(kDoubled);
}
