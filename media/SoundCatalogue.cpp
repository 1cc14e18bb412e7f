// SPDX-License-Identifier: MIT
#include "SoundCatalogue.h"

#include "GmNoteTable.h"

#include "DataFolder.h"
#include "RegularFile.h"
#include "XmlTree.h"

#include <wx/filename.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include <string>

namespace {

bool IsElement(const XmlTree::Element& element, const char* name)
{
    return XmlTree::IsNamed(element, name);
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
void SetFromText(const XmlTree::Element& element, wxString& field, Convert& convert)
{
    for (const XmlTree::Node& piece : element.children) {
        if (piece.kind == XmlTree::Kind::Text || piece.kind == XmlTree::Kind::Cdata) {
            field = convert(TrimmedCatalogueText(XmlTree::Text(piece.text)));
        }
    }
}

void ReadSound(const XmlTree& tree, const XmlTree::Element& soundElement, Sound& sound, SoundsPath& soundsPath)
{
    const auto asIs = [](const wxString& text) { return text; };
    for (const XmlTree::Node& node : soundElement.children) {
        if (node.kind != XmlTree::Kind::Element) {
            continue;
        }
        const XmlTree::Element& child = tree.At(node.element);
        if (IsElement(child, "NAME")) {
            SetFromText(child, sound.m_name, asIs);
        } else if (IsElement(child, "DESCRIPTION")) {
            SetFromText(child, sound.m_description, asIs);
        } else if (IsElement(child, "ICON")) {
            SetFromText(child, sound.m_iconFile, soundsPath);
        } else if (IsElement(child, "FILENAME")) {
            SetFromText(child, sound.m_sampleFile, soundsPath);
        } else if (IsElement(child, "GMNOTE")) {
            wxString text;
            SetFromText(child, text, asIs);
            long note = -1;
            // Anything but a percussion note is no note.
            if (text.ToLong(&note) && note >= GmNoteTable::kLowestNote && note <= GmNoteTable::kHighestNote) {
                sound.m_gmNote = static_cast<int>(note);
            }
        }
    }
}

// A SOUNDSET with a NAME starts a set; one without joins its sounds to the
// set before it. A sound with no set to join is skipped.
void ReadSoundSet(const XmlTree& tree, const XmlTree::Element& setElement, SoundSetArray& sets,
                  SoundsPath& soundsPath)
{
    std::string name;
    if (setElement.Attribute("NAME", name)) {
        sets.emplace_back(TrimmedCatalogueText(XmlTree::Text(name)));
        std::string added;
        sets.back().m_userSet = setElement.Attribute("ADDED", added) && added == "1";
    }
    for (const XmlTree::Node& node : setElement.children) {
        if (node.kind != XmlTree::Kind::Element || !IsElement(tree.At(node.element), "SOUND") || sets.empty()) {
            continue;
        }
        SoundArray& sounds = sets.back().m_sounds;
        sounds.emplace_back();
        ReadSound(tree, tree.At(node.element), sounds.back(), soundsPath);
    }
}

// Reads the document's bytes into sets; false, with problem saying why,
// leaving sets as they were, when they are no catalogue.
bool ReadCatalogue(SoundSetArray& sets, const char* bytes, std::size_t size, wxString& problem)
{
    XmlTree tree;
    if (!tree.Parse(bytes, size)) {
        problem = "it is not well-formed XML (" + tree.Problem() + ")";
        return false;
    }
    const XmlTree::Element& root = tree.Root();
    if (!IsElement(root, "DROVANASOUNDS")) {
        problem = "it is not a sound catalogue (its root element is not DROVANASOUNDS)";
        return false;
    }
    const XmlTree::Element* soundSets = nullptr;
    for (const XmlTree::Node& node : root.children) {
        if (node.kind == XmlTree::Kind::Element && IsElement(tree.At(node.element), "SOUNDSETS")) {
            soundSets = &tree.At(node.element);
            break;
        }
    }
    // Something at all, even only unknown elements, a comment or text.
    if (soundSets == nullptr || soundSets->children.empty()) {
        problem = "it lists no sound sets (no SOUNDSETS element, or an empty one)";
        return false;
    }
    SoundsPath soundsPath;
    for (const XmlTree::Node& node : soundSets->children) {
        if (node.kind == XmlTree::Kind::Element && IsElement(tree.At(node.element), "SOUNDSET")) {
            ReadSoundSet(tree, tree.At(node.element), sets, soundsPath);
        }
    }
    return true;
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

bool CatalogueCanHold(const wxString& text)
{
    // The characters of XML 1.0; no reference can stand for the others.
    for (const wxUniChar c : text) {
        const wxUint32 code = c.GetValue();
        const bool held = code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
                          (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
        if (!held) {
            return false;
        }
    }
    return true;
}

wxString CatalogueTextForMessage(const wxString& text)
{
    wxString shown;
    for (const wxUniChar c : text) {
        if (CatalogueCanHold(wxString(c))) {
            shown += c;
        } else {
            shown += wxString::Format("\\x%02X", static_cast<unsigned>(c.GetValue()));
        }
    }
    return shown;
}

bool CatalogueCanHold(const Sound& sound)
{
    return CatalogueCanHold(sound.m_name) && CatalogueCanHold(sound.m_description) &&
           CatalogueCanHold(sound.m_iconFile) && CatalogueCanHold(sound.m_sampleFile);
}

wxString FormatSoundCatalogue(const SoundSetArray& sets, wxArrayString* leftOut)
{
    wxXmlDocument document;
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, "DROVANASOUNDS");
    document.SetRoot(root);
    wxXmlNode* soundSets = AddElement(root, "SOUNDSETS");
    for (const SoundSet& set : sets) {
        if (!CatalogueCanHold(set.m_name)) {
            if (leftOut != nullptr) {
                leftOut->Add("\"" + CatalogueTextForMessage(set.m_name) + "\" (the whole set)");
            }
            continue;
        }
        wxXmlNode* setNode = AddElement(soundSets, "SOUNDSET");
        setNode->AddAttribute("NAME", set.m_name);
        if (set.m_userSet) {
            setNode->AddAttribute("ADDED", "1");
        }
        for (const Sound& sound : set.m_sounds) {
            if (!CatalogueCanHold(sound)) {
                if (leftOut != nullptr) {
                    leftOut->Add("\"" + set.m_name + "\" / " + CatalogueTextForMessage(sound.m_name) + ": " +
                                 CatalogueTextForMessage(sound.m_sampleFile));
                }
                continue;
            }
            wxXmlNode* soundNode = AddElement(setNode, "SOUND");
            AddTextElement(soundNode, "NAME", sound.m_name);
            AddTextElement(soundNode, "DESCRIPTION", sound.m_description);
            AddTextElement(soundNode, "ICON", sound.m_iconFile);
            AddTextElement(soundNode, "FILENAME", sound.m_sampleFile);
            if (sound.m_gmNote >= 0) {
                AddTextElement(soundNode, "GMNOTE", wxString::Format("%d", sound.m_gmNote));
            }
        }
    }
    wxStringOutputStream out(nullptr, wxConvUTF8);
    document.Save(out, 2);
    return out.GetString();
}

bool LoadSoundCatalogue(SoundSetArray& sets, const wxString& path)
{
    wxString problem;
    return LoadSoundCatalogue(sets, path, problem);
}

bool LoadSoundCatalogue(SoundSetArray& sets, const wxString& path, wxString& problem)
{
    if (path.empty()) {
        problem = "no catalogue file is named";
        return false;
    }
    // Never opened when it is a pipe or a device, never read past the limit.
    RegularFile file(std::string(path.fn_str()));
    std::string bytes;
    if (!file.ReadAll(bytes, kMaxCatalogueBytes)) {
        problem = path + ": " + wxString(file.Reason().c_str(), wxConvLocal);
        return false;
    }
    if (!ReadCatalogue(sets, bytes.data(), bytes.size(), problem)) {
        problem = path + ": " + problem;
        return false;
    }
    return true;
}

bool LoadSoundCatalogueFromString(SoundSetArray& sets, const wxString& xmlText)
{
    const wxScopedCharBuffer utf8 = xmlText.utf8_str();
    wxString problem;
    return ReadCatalogue(sets, utf8.data(), utf8.length(), problem);
}
