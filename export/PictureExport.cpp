// SPDX-License-Identifier: MIT
#include "PictureExport.h"

#include "AtomicFileWriter.h"
#include "CommandLineSounds.h"
#include "DataFolder.h"
#include "IconSystem.h"
#include "SystemHolder.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcsvg.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <string>

namespace {

bool PngBytes(const RhythmPicture& picture, const wxSize& size, std::string& bytes, wxString& reason)
{
    wxBitmap bitmap(size, 24);
    if (!bitmap.IsOk()) {
        reason = wxString::Format("a picture of %d x %d pixels cannot be made", size.x, size.y);
        return false;
    }
    {
        wxMemoryDC dc(bitmap);
        picture.Draw(dc, size);
    }
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
        wxImage::AddHandler(new wxPNGHandler);
    }
    wxMemoryOutputStream stream;
    if (!bitmap.ConvertToImage().SaveFile(stream, wxBITMAP_TYPE_PNG)) {
        reason = "the picture cannot be encoded as PNG";
        return false;
    }
    bytes.resize(stream.GetSize());
    stream.CopyTo(bytes.data(), bytes.size());
    return true;
}

// The SVG device context writes only to a file of its own, in full when it is
// destroyed: it writes into a temporary file whose bytes then go to the
// destination like any other. Left to itself it would also write every icon
// as a PNG file beside that temporary file and link it by its bare name, so
// that the drawing lost its icons once moved and the files stayed behind; the
// icons go into the drawing itself instead, as data: links.
bool SvgBytes(const RhythmPicture& picture, const wxSize& size, std::string& bytes, wxString& reason)
{
    const wxString temporary = wxFileName::CreateTempFileName("drovana-picture");
    if (temporary.empty()) {
        reason = "no temporary file can be made for the drawing";
        return false;
    }
    {
        wxSVGFileDC dc(temporary, size.x, size.y, 72.0, "Drovana rhythm");
        dc.SetBitmapHandler(new wxSVGBitmapEmbedHandler);
        picture.Draw(dc, size);
    }
    wxFFile file(temporary, "rb");
    wxString text;
    const bool read = file.IsOpened() && file.ReadAll(&text, wxConvUTF8);
    file.Close();
    wxRemoveFile(temporary);
    if (!read || text.empty()) {
        reason = "the drawing could not be read back from " + temporary;
        return false;
    }
    const wxScopedCharBuffer utf8 = text.utf8_str();
    bytes.assign(utf8.data(), utf8.length());
    return true;
}

} // namespace

const wxSize PictureExport::kDefaultSize(1200, 800);

bool PictureExport::FormatOf(const wxString& path, Format& format)
{
    const wxString extension = wxFileName(path).GetExt().Lower();
    if (extension == "png") {
        format = Format::Png;
        return true;
    }
    if (extension == "svg") {
        format = Format::Svg;
        return true;
    }
    return false;
}

bool PictureExport::Write(const RhythmPicture& picture, const wxSize& size, const wxString& path, wxString& error)
{
    wxLogNull quiet;
    const wxString prefix = "The picture " + path + " was not written: ";
    Format format = Format::Png;
    if (!FormatOf(path, format)) {
        error = prefix + "its name must end in .png or .svg.";
        return false;
    }
    if (size.x < RhythmPicture::kMinWidth || size.y < RhythmPicture::kMinHeight) {
        error = prefix + wxString::Format("a picture needs at least %d x %d pixels.", RhythmPicture::kMinWidth,
                                          RhythmPicture::kMinHeight);
        return false;
    }
    std::string bytes;
    wxString reason;
    const bool drawn =
        format == Format::Png ? PngBytes(picture, size, bytes, reason) : SvgBytes(picture, size, bytes, reason);
    std::string problem;
    if (!drawn) {
        error = prefix + reason + ".";
        return false;
    }
    if (!AtomicFileWriter::Replace(std::string(path.fn_str()), bytes, problem)) {
        error = prefix + wxString::FromUTF8(problem) + ".";
        return false;
    }
    return true;
}

bool ExportPictureFile(const wxString& rhythmPath, const wxString& outPath, wxString& error, wxString& warning)
{
    CommandLineSounds sounds;
    std::string problem;
    // Without the catalogue the wheels are drawn with rests' and no icons.
    const bool catalogued = sounds.Load(problem);
    Rhythm rhythm;
    std::string opened; // what the window warns of when it opens the rhythm
    if (!sounds.ReadRhythm(std::string(rhythmPath.fn_str()), rhythm, problem, opened)) {
        error = "The rhythm " + rhythmPath + " cannot be read: " + wxString::FromUTF8(problem) + ".";
        return false;
    }
    warning = wxString::FromUTF8(opened);
    // The icons get the numbers the program gives them at start: the rest
    // first, then every sound of every set in order.
    IconSystem* icons = GetIconSystemHolder()->m_instance;
    if (icons != nullptr && icons->m_icons.empty()) {
        icons->LoadIcon(DataFolderPath("Sounds") + "rest.bmp");
        if (catalogued) {
            sounds.LoadIcons();
        }
    }
    const RhythmPicture picture(rhythm, rhythm.m_tempo, wxFileName(rhythmPath).GetName());
    return PictureExport::Write(picture, PictureExport::kDefaultSize, outPath, error);
}
