#include "IconEntry.h"

#include "RegularFile.h"
#include "DataFolder.h"

#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/utils.h>

#include <sys/stat.h>

#include <utility>

namespace {

const wxColour kTransparentColour(255, 255, 255);

// A picture larger than this is no icon.
constexpr std::size_t kMaxIconBytes = 16u << 20;

// Missing or broken files are answered, not logged: the program writes no log
// and a logged error would pop up a box of the toolkit's own. Only regular
// files are read, so that a pipe in place of an icon cannot stall start-up.
wxBitmap LoadBmp(const wxString& path, wxString* reason = nullptr)
{
    RegularFile file(std::string(path.fn_str()));
    std::string bytes;
    if (!file.ReadAll(bytes, kMaxIconBytes)) {
        if (reason != nullptr) {
            *reason = path + ": " + wxString(file.Reason().c_str(), wxConvLocal);
        }
        return wxNullBitmap;
    }
    wxLogNull quiet;
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    wxImage image;
    if (!image.LoadFile(stream, wxBITMAP_TYPE_BMP) || !image.IsOk()) {
        if (reason != nullptr) {
            *reason = path + ": is not a BMP picture";
        }
        return wxNullBitmap;
    }
    return wxBitmap(image);
}

// Every palette icon is drawn on the same triangle: it is read once, and
// again only when the file has changed (size or time).
wxBitmap LoadTriangle(const wxString& path)
{
    static wxString s_path;
    static wxImage s_image;
    static std::pair<time_t, off_t> s_stamp;
    struct stat info;
    if (stat(path.fn_str(), &info) != 0) {
        return wxNullBitmap;
    }
    const std::pair<time_t, off_t> stamp(info.st_mtime, info.st_size);
    if (path != s_path || stamp != s_stamp || !s_image.IsOk()) {
        const wxBitmap bitmap = LoadBmp(path);
        s_image = bitmap.IsOk() ? bitmap.ConvertToImage() : wxImage();
        s_path = path;
        s_stamp = stamp;
    }
    // A bitmap of its own: the caller draws on it.
    return s_image.IsOk() ? wxBitmap(s_image) : wxNullBitmap;
}

wxString BaseTrianglePath()
{
    return DataFolderPath("resource") + "base_triangle.bmp";
}

} // namespace

wxBitmap ComposePaletteBitmap(const wxString& trianglePath, const wxString& iconPath)
{
    return ComposePaletteBitmap(trianglePath, LoadBmp(iconPath));
}

wxBitmap ComposePaletteBitmap(const wxString& trianglePath, wxBitmap iconBitmap)
{
    wxBitmap triangle = LoadTriangle(trianglePath);
    if (!triangle.IsOk() || !iconBitmap.IsOk()) {
        return wxNullBitmap;
    }
    triangle.SetMask(new wxMask(triangle, kTransparentColour));
    iconBitmap.SetMask(new wxMask(iconBitmap, kTransparentColour));
    wxIcon icon;
    icon.CopyFromBitmap(iconBitmap);

    // Integer division on purpose: odd sizes round toward zero, and an icon
    // larger than the triangle lands at negative offsets and is clipped.
    const int x = triangle.GetWidth() / 2 - iconBitmap.GetWidth() / 2;
    const int y = triangle.GetHeight() / 3 - iconBitmap.GetHeight() / 2;

    // Drawing changes the pixels only: the triangle keeps the mask taken
    // from its own white above.
    {
        wxMemoryDC dc(triangle);
        dc.DrawIcon(icon, x, y);
        dc.SelectObject(wxNullBitmap);
    }
    return triangle;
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
    Take(bitmap, ComposePaletteBitmap(BaseTrianglePath(), bitmap));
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
    const wxBitmap bitmap = LoadBmp(path, &m_loadError);
    // The picture read once serves both the entry and its palette icon.
    Take(bitmap, ComposePaletteBitmap(BaseTrianglePath(), bitmap));
    if (!m_paletteIcon.IsOk() && m_loadError.empty()) {
        LoadBmp(BaseTrianglePath(), &m_loadError);
    }
    return true;
}

void IconEntry::Take(wxBitmap bitmap, const wxBitmap& palette)
{
    if (bitmap.IsOk()) {
        bitmap.SetMask(new wxMask(bitmap, kTransparentColour));
        m_image = bitmap.ConvertToImage();
    }
    if (palette.IsOk()) {
        m_paletteIcon.CopyFromBitmap(palette);
    }
}
