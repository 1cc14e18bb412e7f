#include "SoundCatalogue.h"

#include "DataFolder.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/sstream.h>
#include <wx/utils.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>

namespace {

const char* const kEncoding = "UTF-8";

bool IsElement(const wxXmlNode* node, const char* name)
{
    return node->GetType() == wxXML_ELEMENT_NODE && node->GetName().IsSameAs(name, false);
}

// A path below the "Sounds" folder of the data folder; an absolute one (the
// user's catalogue names files anywhere) as it is. Empty stays empty: the
// sound has no such file. The folder is looked up once per catalogue read,
// not once per file: each look-up goes to the disk.
class SoundsPath
{
public:
    wxString operator()(const wxString& fileName)
    {
        if (fileName.empty() || wxFileName(fileName).IsAbsolute()) {
            return fileName;
        }
        if (m_folder.empty()) {
            m_folder = DataFolderPath("Sounds");
        }
        return m_folder + fileName;
    }

private:
    wxString m_folder;
};

// Every text piece of the element replaces the field in turn: the last wins.
// Hand-edited catalogues indent their elements, so each piece is taken
// without the blanks and line breaks around it.
template <class Convert>
void SetFromText(const wxXmlNode* element, wxString& field, Convert& convert)
{
    for (const wxXmlNode* piece = element->GetChildren(); piece; piece = piece->GetNext()) {
        if (piece->GetType() == wxXML_TEXT_NODE || piece->GetType() == wxXML_CDATA_SECTION_NODE) {
            field = convert(TrimmedCatalogueText(piece->GetContent()));
        }
    }
}

void ReadSound(const wxXmlNode* soundNode, Sound& sound, SoundsPath& soundsPath)
{
    const auto asIs = [](const wxString& text) { return text; };
    for (const wxXmlNode* child = soundNode->GetChildren(); child; child = child->GetNext()) {
        if (IsElement(child, "NAME")) {
            SetFromText(child, sound.m_name, asIs);
        } else if (IsElement(child, "DESCRIPTION")) {
            SetFromText(child, sound.m_description, asIs);
        } else if (IsElement(child, "ICON")) {
            SetFromText(child, sound.m_iconFile, soundsPath);
        } else if (IsElement(child, "FILENAME")) {
            SetFromText(child, sound.m_sampleFile, soundsPath);
        }
    }
}

// A SOUNDSET with a NAME starts a set; one without joins its sounds to the
// set before it. A sound with no set to join is skipped.
void ReadSoundSet(const wxXmlNode* setNode, SoundSetArray& sets, SoundsPath& soundsPath)
{
    wxString name;
    if (setNode->GetAttribute("NAME", &name)) {
        sets.emplace_back(TrimmedCatalogueText(name));
        sets.back().m_userSet = setNode->GetAttribute("ADDED") == "1";
    }
    for (const wxXmlNode* child = setNode->GetChildren(); child; child = child->GetNext()) {
        if (!IsElement(child, "SOUND") || sets.empty()) {
            continue;
        }
        SoundArray& sounds = sets.back().m_sounds;
        sounds.emplace_back();
        ReadSound(child, sounds.back(), soundsPath);
    }
}

bool ReadCatalogue(SoundSetArray& sets, wxInputStream& stream)
{
    wxXmlDocument document;
    if (!document.Load(stream, kEncoding) || document.GetRoot() == nullptr) {
        return false;
    }
    const wxXmlNode* root = document.GetRoot();
    if (!IsElement(root, "DROVANASOUNDS")) {
        return false;
    }
    const wxXmlNode* soundSets = root->GetChildren();
    while (soundSets != nullptr && !IsElement(soundSets, "SOUNDSETS")) {
        soundSets = soundSets->GetNext();
    }
    if (soundSets == nullptr) {
        return false;
    }

    // True once SOUNDSETS holds anything at all, even only unknown elements.
    bool result = false;
    SoundsPath soundsPath;
    for (const wxXmlNode* child = soundSets->GetChildren(); child; child = child->GetNext()) {
        if (IsElement(child, "SOUNDSET")) {
            ReadSoundSet(child, sets, soundsPath);
        }
        result = true;
    }
    return result;
}

// Appends an element holding text to parent; empty text adds nothing.
void AddTextElement(wxXmlNode* parent, const char* name, const wxString& text)
{
    if (text.empty()) {
        return;
    }
    auto* element = new wxXmlNode(wxXML_ELEMENT_NODE, name);
    element->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxEmptyString, text));
    parent->AddChild(element);
}

wxXmlNode* AddElement(wxXmlNode* parent, const char* name)
{
    auto* element = new wxXmlNode(wxXML_ELEMENT_NODE, name);
    parent->AddChild(element);
    return element;
}

} // namespace

wxString TrimmedCatalogueText(const wxString& text)
{
    wxString trimmed = text;
    return trimmed.Trim(true).Trim(false);
}

wxString FormatSoundCatalogue(const SoundSetArray& sets)
{
    wxXmlDocument document;
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, "DROVANASOUNDS");
    document.SetRoot(root);
    wxXmlNode* soundSets = AddElement(root, "SOUNDSETS");
    for (const SoundSet& set : sets) {
        wxXmlNode* setNode = AddElement(soundSets, "SOUNDSET");
        setNode->AddAttribute("NAME", set.m_name);
        if (set.m_userSet) {
            setNode->AddAttribute("ADDED", "1");
        }
        for (const Sound& sound : set.m_sounds) {
            wxXmlNode* soundNode = AddElement(setNode, "SOUND");
            AddTextElement(soundNode, "NAME", sound.m_name);
            AddTextElement(soundNode, "DESCRIPTION", sound.m_description);
            AddTextElement(soundNode, "ICON", sound.m_iconFile);
            AddTextElement(soundNode, "FILENAME", sound.m_sampleFile);
        }
    }
    wxStringOutputStream out(nullptr, wxConvUTF8);
    document.Save(out, 2);
    return out.GetString();
}

bool LoadSoundCatalogue(SoundSetArray& sets, const wxString& path)
{
    // Unreadable and malformed files are answered with false, not logged.
    wxLogNull quiet;
    if (path.empty() || !wxFileName::FileExists(path)) {
        return false;
    }
    wxFileInputStream stream(path);
    if (!stream.IsOk()) {
        return false;
    }
    return ReadCatalogue(sets, stream);
}

bool LoadSoundCatalogueFromString(SoundSetArray& sets, const wxString& xmlText)
{
    wxLogNull quiet;
    const wxScopedCharBuffer utf8 = xmlText.utf8_str();
    wxMemoryInputStream stream(utf8.data(), utf8.length());
    return ReadCatalogue(sets, stream);
}
