#include "HydrogenDrumkit.h"

#include "RegularFile.h"
#include "SoundCatalogue.h"
#include "SoundFolder.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

namespace {

const wxXmlNode* Child(const wxXmlNode* parent, const char* name)
{
    for (const wxXmlNode* child = parent->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == name) {
            return child;
        }
    }
    return nullptr;
}

wxString ChildText(const wxXmlNode* parent, const char* name)
{
    const wxXmlNode* child = Child(parent, name);
    return child ? TrimmedCatalogueText(child->GetNodeContent()) : wxString();
}

// Kits of every age: the first layer's file sits in the instrument itself
// (older kits), in a "layer", or in the first "instrumentComponent"'s layer.
wxString FirstSample(const wxXmlNode* instrument)
{
    const wxXmlNode* holder = instrument;
    if (const wxXmlNode* component = Child(instrument, "instrumentComponent")) {
        holder = component;
    }
    if (const wxXmlNode* layer = Child(holder, "layer")) {
        return ChildText(layer, "filename");
    }
    return ChildText(instrument, "filename");
}

} // namespace

bool HydrogenDrumkit::Parse(const wxString& xmlText, const wxString& folder, SoundSet& out, wxString& problem)
{
    wxLogNull quiet;
    const wxScopedCharBuffer utf8 = xmlText.utf8_str();
    wxMemoryInputStream stream(utf8.data(), utf8.length());
    wxXmlDocument document;
    if (!document.Load(stream, "UTF-8") || document.GetRoot() == nullptr) {
        problem = "drumkit.xml is not well-formed XML";
        return false;
    }
    const wxXmlNode* root = document.GetRoot();
    if (root->GetName() != "drumkit_info") {
        problem = "drumkit.xml does not describe a drumkit";
        return false;
    }
    SoundSet set(ChildText(root, "name"));
    if (set.m_name.empty()) {
        set.m_name = SoundFolder::NameOf(folder);
    }
    if (const wxXmlNode* list = Child(root, "instrumentList")) {
        for (const wxXmlNode* node = list->GetChildren(); node; node = node->GetNext()) {
            if (node->GetType() != wxXML_ELEMENT_NODE || node->GetName() != "instrument") {
                continue;
            }
            const wxString file = FirstSample(node);
            if (file.empty()) {
                continue;
            }
            Sound sound;
            sound.m_name = ChildText(node, "name");
            if (sound.m_name.empty()) {
                sound.m_name = wxFileName(file).GetName();
            }
            // Relative to the kit's folder. A name starting with "~" is a
            // file of the kit, not a user's home folder, which wxFileName
            // would take it for: the folder is put before it by hand.
            wxFileName path(file.StartsWith(wxFILE_SEP_PATH) ? file : folder + wxFILE_SEP_PATH + file);
            path.Normalize(wxPATH_NORM_DOTS);
            sound.m_sampleFile = path.GetFullPath();
            set.m_sounds.push_back(sound);
        }
    }
    if (set.m_sounds.empty()) {
        problem = "drumkit.xml names no instrument with a sample";
        return false;
    }
    out = std::move(set);
    return true;
}

bool HydrogenDrumkit::Read(const wxString& folder, SoundSet& out, wxString& problem)
{
    const wxString path = wxFileName(folder, kFileName).GetFullPath();
    RegularFile file(std::string(path.fn_str()));
    std::string bytes;
    if (!file.ReadAll(bytes, kMaxFileBytes)) {
        problem = path + ": " + wxString(file.Reason().c_str(), wxConvLocal);
        return false;
    }
    if (!Parse(wxString::FromUTF8(bytes.data(), bytes.size()), folder, out, problem)) {
        problem = path + ": " + problem;
        return false;
    }
    return true;
}
