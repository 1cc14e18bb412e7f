// SPDX-License-Identifier: MIT
#include "HydrogenDrumkit.h"

#include "RegularFile.h"
#include "SoundCatalogue.h"
#include "SoundFolder.h"
#include "XmlTree.h"

#include <wx/filename.h>
#include <wx/tokenzr.h>

namespace {

// Outside-the-kit instruments named one by one, the rest counted.
constexpr std::size_t kNamedOutside = 20;

// Looks at direct children only and takes the first whose name matches exactly, letter case
// included. The pointer is borrowed from the tree, so it must not outlive it; null means no such
// child.
const XmlTree::Element* Child(const XmlTree& tree, const XmlTree::Element& parent, const char* name)
{
    for (const XmlTree::Node& node : parent.children) {
        if (node.kind == XmlTree::Kind::Element && tree.At(node.element).name == name) {
            return &tree.At(node.element);
        }
    }
    return nullptr;
}

// The first text of the element, without the blanks around it.
wxString ChildText(const XmlTree& tree, const XmlTree::Element& parent, const char* name)
{
    const XmlTree::Element* child = Child(tree, parent, name);
    if (child == nullptr) {
        return wxString();
    }
    // Only the first text or CDATA node counts, even if it is blank. A missing element and an
    // empty one both give an empty string, which callers treat as "not given".
    for (const XmlTree::Node& node : child->children) {
        if (node.kind == XmlTree::Kind::Text || node.kind == XmlTree::Kind::Cdata) {
            return TrimmedCatalogueText(XmlTree::Text(node.text));
        }
    }
    return wxString();
}

// Kits of every age: the first layer's file sits in the instrument itself
// (older kits), in a "layer", or in the first "instrumentComponent"'s layer.
wxString FirstSample(const XmlTree& tree, const XmlTree::Element& instrument)
{
    const XmlTree::Element* holder = &instrument;
    if (const XmlTree::Element* component = Child(tree, instrument, "instrumentComponent")) {
        holder = component;
    }
    // Once a layer is found its answer is final: a layer without a file name makes the instrument
    // count as having no sample, and the instrument's own "filename" is not tried.
    if (const XmlTree::Element* layer = Child(tree, *holder, "layer")) {
        return ChildText(tree, *layer, "filename");
    }
    return ChildText(tree, instrument, "filename");
}

// The full path of a kit's file named relative to the kit's folder, its "."
// and ".." taken by their names only; false when it is absolute or leads out
// of the folder (or to the folder itself). A name starting with "~" is a file
// of the kit, not a user's home folder.
bool PathInKit(const wxString& folder, const wxString& file, wxString& path)
{
    if (file.StartsWith(wxFILE_SEP_PATH)) {
        return false;
    }
    wxArrayString parts;
    // This mode drops empty tokens, so "a//b.wav" gives the same parts as "a/b.wav".
    wxStringTokenizer tokens(file, wxFILE_SEP_PATH, wxTOKEN_STRTOK);
    while (tokens.HasMoreTokens()) {
        const wxString part = tokens.GetNextToken();
        if (part == ".") {
            continue;
        }
        if (part != "..") {
            parts.Add(part);
        } else if (parts.empty()) {
            // Refused as soon as the path climbs above the folder, even if later parts would lead
            // back in. For "sub/../../x.wav" the first ".." removes "sub" and the second finds
            // nothing left.
            return false;
        } else {
            parts.RemoveAt(parts.size() - 1);
        }
    }
    if (parts.empty()) {
        return false;
    }
    path = folder;
    // Trailing separators go first so that each part is joined with exactly one: "/kits/rock/" and
    // "./a/../kick.wav" give "/kits/rock/kick.wav".
    while (path.EndsWith(wxFILE_SEP_PATH)) {
        path.RemoveLast();
    }
    for (const wxString& part : parts) {
        path += wxFILE_SEP_PATH + part;
    }
    return true;
}

} // namespace

bool HydrogenDrumkit::Parse(const wxString& xmlText, const wxString& folder, SoundSet& out, wxString& problem,
                            wxArrayString& leftOut)
{
    const wxScopedCharBuffer utf8 = xmlText.utf8_str();
    XmlTree tree;
    if (!tree.Parse(utf8.data(), utf8.length())) {
        problem = "drumkit.xml is not well-formed XML (" + tree.Problem() + ")";
        return false;
    }
    const XmlTree::Element& root = tree.Root();
    if (root.name != "drumkit_info") {
        problem = "drumkit.xml does not describe a drumkit";
        return false;
    }
    // Built in a local set, so that the failures further down leave the caller's out unchanged.
    SoundSet set(ChildText(tree, root, "name"));
    if (set.m_name.empty()) {
        set.m_name = SoundFolder::NameOf(folder);
    }
    wxArrayString outside;
    std::size_t beyondLimit = 0;
    // A kit without this list is not refused here; its set stays empty and fails at the check for
    // sounds below.
    if (const XmlTree::Element* list = Child(tree, root, "instrumentList")) {
        for (const XmlTree::Node& node : list->children) {
            if (node.kind != XmlTree::Kind::Element || tree.At(node.element).name != "instrument") {
                continue;
            }
            const XmlTree::Element& instrument = tree.At(node.element);
            const wxString file = FirstSample(tree, instrument);
            // Tested before the limit, so an instrument without a sample neither takes a place nor
            // counts as left out.
            if (file.empty()) {
                continue;
            }
            // The limit counts accepted sounds, so instruments refused for their path use up no
            // place. Once the set is full, further ones are only counted and their paths are not
            // examined.
            if (set.m_sounds.size() == kMaxInstruments) {
                ++beyondLimit;
                continue;
            }
            Sound sound;
            sound.m_name = ChildText(tree, instrument, "name");
            if (sound.m_name.empty()) {
                // GetName drops both folder and extension: "samples/kick.wav" names the sound
                // "kick".
                sound.m_name = TrimmedCatalogueText(wxFileName(file).GetName());
            }
            // On failure the half-filled sound is dropped; its name is already set by now because
            // the note needs it.
            if (!PathInKit(folder, file, sound.m_sampleFile)) {
                outside.Add(sound.m_name + ": " + file);
                continue;
            }
            set.m_sounds.push_back(sound);
        }
    }
    wxArrayString notes;
    if (!outside.empty()) {
        wxString line = wxString::Format("%zu instrument(s) name a file outside the kit's folder %s and are left out:",
                                         outside.size(), folder);
        // With 25 such instruments, 20 are named and the line after them says "... and 5 more".
        for (std::size_t k = 0; k < outside.size() && k < kNamedOutside; ++k) {
            line += "\n" + outside[k];
        }
        if (outside.size() > kNamedOutside) {
            line += wxString::Format("\n... and %zu more", outside.size() - kNamedOutside);
        }
        notes.Add(line);
    }
    if (beyondLimit > 0) {
        notes.Add(wxString::Format("%s has %zu more instrument(s) with a sample after the first %zu, which are "
                                   "left out: a set holds at most %zu sounds.",
                                   wxFileName(folder, kFileName).GetFullPath(), beyondLimit, kMaxInstruments,
                                   kMaxInstruments));
    }
    // The notes go into problem here because leftOut must stay unchanged on failure. The zero
    // escape character turns off wxJoin's escaping, which would otherwise put backslashes before
    // the line breaks inside a note.
    if (set.m_sounds.empty()) {
        problem = outside.empty() ? wxString("drumkit.xml names no instrument with a sample")
                                  : "drumkit.xml names no instrument with a sample inside the kit's folder.\n" +
                                        wxJoin(notes, '\n', wxChar(0));
        return false;
    }
    // Nothing can fail from here on, so this is the first point where the caller's objects change.
    // Notes are appended, which keeps those the caller gathered from other kits.
    out = std::move(set);
    for (const wxString& note : notes) {
        leftOut.Add(note);
    }
    return true;
}

bool HydrogenDrumkit::Read(const wxString& folder, SoundSet& out, wxString& problem, wxArrayString& leftOut)
{
    const wxString path = wxFileName(folder, kFileName).GetFullPath();
    RegularFile file(std::string(path.fn_str()));
    std::string bytes;
    // The size limit is passed to the read itself, so an oversized file is refused before any
    // parsing.
    if (!file.ReadAll(bytes, kMaxFileBytes)) {
        problem = path + ": " + wxString(file.Reason().c_str(), wxConvLocal);
        return false;
    }
    // Bytes that are not valid UTF-8 convert to an empty string, which has no drumkit_info root,
    // so Parse refuses them too.
    if (!Parse(wxString::FromUTF8(bytes.data(), bytes.size()), folder, out, problem, leftOut)) {
        problem = path + ": " + problem;
        return false;
    }
    return true;
}
