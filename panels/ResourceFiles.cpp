// SPDX-License-Identifier: MIT
#include "ResourceFiles.h"

#include "EngineSoundSystem.h"
#include "IconSystem.h"
#include "SoundCatalogue.h"
#include "SystemHolder.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include <sys/stat.h>

namespace {

const char* const kResourceFolder = "resource";
const char* const kSoundsFolder = "Sounds";

// Checked in this order; the report lists missing files the same way.
const char* const kResourceFileNames[] = {
    "base_triangle.bmp",
    "control_panel.xrc",
    "main_dialog.xrc",
    "drovana_frame.xrc",
    "drovana_menubar.xrc",
    "preferences_dialog.xrc",
    "euclid_dialog.xrc",
    "practice_dialog.xrc",
    "sound_panel.xrc",
    "volume_popup_menu.xrc",
    "wheel_panel.xrc",
};

const char* const kCatalogueFileName = "sounds.xml";
const char* const kProgramIconFileName = "ICON.bmp";

// The object the program takes from each layout file, in the order of
// kResourceFileNames; main_dialog.xrc only has to be a layout file.
struct LayoutObject
{
    const char* file;
    // Empty when the root element is all that is checked.
    const char* object;
};
const LayoutObject kLayoutObjects[] = {
    {"control_panel.xrc", "control_panel"},
    {"main_dialog.xrc", ""},
    {"drovana_frame.xrc", "drovana_frame"},
    {"drovana_menubar.xrc", "drovana_menubar"},
    {"preferences_dialog.xrc", "preferences_dialog"},
    {"euclid_dialog.xrc", "euclid_dialog"},
    {"practice_dialog.xrc", "practice_dialog"},
    {"sound_panel.xrc", "sound_panel"},
    {"volume_popup_menu.xrc", "volume_popup_menu"},
    {"wheel_panel.xrc", "wheel_panel"},
};

// The name of the XML root element, independent of the folder of the same name above: changing one
// must not change the other.
const char* const kLayoutRoot = "resource";

// Takes over logging while it lives and keeps the errors and warnings as
// text: the parser's own words say where a document broke, and a box of the
// toolkit's must not come up for it.
class CollectedErrors : public wxLog
{
public:
    // Logging is switched on even if the caller had it off, since otherwise the parser's messages
    // would never reach DoLogRecord. Both old states are kept for the destructor, so collectors
    // have to end in the reverse order of their making.
    CollectedErrors()
        : m_previous(wxLog::SetActiveTarget(this))
        , m_wasEnabled(wxLog::EnableLogging(true))
    {
    }
    ~CollectedErrors() override
    {
        wxLog::EnableLogging(m_wasEnabled);
        wxLog::SetActiveTarget(m_previous);
    }
    // A copy would put the old log target back a second time, when its own turn ended.
    CollectedErrors(const CollectedErrors&) = delete;
    CollectedErrors& operator=(const CollectedErrors&) = delete;

    // "reason" or "reason (what the parser said)".
    wxString Explain(const wxString& reason) const
    {
        return m_text.empty() ? reason : reason + " (" + m_text + ")";
    }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) override
    {
        // In wxLog a smaller level is more serious, so this drops whatever is milder than a
        // warning. Two kept messages "a" and "b" become "a; b".
        if (level > wxLOG_Warning) {
            return;
        }
        if (!m_text.empty()) {
            m_text += "; ";
        }
        m_text += message;
    }

private:
    wxLog* m_previous;
    bool m_wasEnabled;
    wxString m_text;
};

// Shared verdict on a document that has just been loaded: an empty string means usable, anything
// else is the reason for the user. The tests go from the whole to the detail, as the root's name
// can only be read once there is a root. The parser's words are added only when reading itself
// failed.
wxString CheckLayoutDocument(const wxXmlDocument& document, bool loaded, const CollectedErrors& errors,
                             const wxString& objectName)
{
    if (!loaded || document.GetRoot() == nullptr) {
        return errors.Explain("it is not a readable layout file");
    }
    const wxXmlNode* root = document.GetRoot();
    if (root->GetName() != kLayoutRoot) {
        return "it is not a layout file (its root is <" + root->GetName() + ">)";
    }
    if (objectName.empty()) {
        return wxEmptyString;
    }
    for (const wxXmlNode* child = root->GetChildren(); child; child = child->GetNext()) {
        // Only direct children of the root count; an object of that name nested deeper is not
        // found. The type test passes over text and comment nodes.
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == "object" &&
            child->GetAttribute("name") == objectName) {
            return wxEmptyString;
        }
    }
    return "it has no object named \"" + objectName + "\"";
}

} // namespace

wxArrayString ListResourceFiles()
{
    const wxString folder = DataFolderPath(kResourceFolder);
    wxArrayString paths;
    for (const char* name : kResourceFileNames) {
        // Names are joined on without a separator, so the folder path has to end in one already.
        paths.Add(folder + name);
    }
    return paths;
}

// The answer depends on when it is asked: the catalogue and the program icon are listed at any
// time, the samples and pictures only once their systems are filled.
wxArrayString ListSoundFiles()
{
    const wxString folder = DataFolderPath(kSoundsFolder);
    wxArrayString paths;
    paths.Add(folder + kCatalogueFileName);
    paths.Add(folder + kProgramIconFileName);

    // The tables hold what the main frame loaded; at start-up they are empty.
    // Only the real audio output keeps a sample table with file names.
    if (auto* sounds = dynamic_cast<EngineSoundSystem*>(GetSoundSystemHolder()->m_instance)) {
        for (const auto& sample : sounds->m_samples) {
            paths.Add(sample.m_fileName);
        }
    }
    if (IconSystem* icons = GetIconSystemHolder()->m_instance) {
        for (const IconEntry& entry : icons->m_icons) {
            // The icon of a sound without a picture is drawn by the program;
            // its table name is no path, and there is no file to look for.
            if (!entry.m_fileName.StartsWith(IconSystem::kDrawnPrefix)) {
                paths.Add(entry.m_fileName);
            }
        }
    }
    return paths;
}

bool IsRegularFile(const wxString& path)
{
    // stat follows links, so a link to a file counts as the file.
    struct stat info;
    // A failing stat counts as no file, whatever the cause: a missing name, a dangling link or a
    // folder that may not be searched. A directory passes here but is turned down below.
    if (stat(path.fn_str(), &info) != 0) {
        return false;
    }
    return S_ISREG(info.st_mode);
}

// Adds to the list without clearing it, so that several path lists can be gathered into one.
void AppendMissingFiles(const wxArrayString& paths, wxArrayString& missing)
{
    for (const wxString& path : paths) {
        if (!IsRegularFile(path)) {
            missing.Add(path);
        }
    }
}

wxString CheckLayoutText(const wxString& xmlText, const wxString& objectName)
{
    // Has to be in place before Load, or the parser's messages would go to the program's normal
    // log.
    CollectedErrors errors;
    wxStringInputStream stream(xmlText);
    wxXmlDocument document;
    const bool loaded = document.Load(stream);
    return CheckLayoutDocument(document, loaded, errors, objectName);
}

wxString CheckLayoutFile(const wxString& path, const wxString& objectName)
{
    // The parsed tree is dropped on return; a caller that wants to keep it uses ReadLayoutFile.
    wxXmlDocument document;
    return ReadLayoutFile(path, objectName, document);
}

// The document may be filled even when a reason comes back, for instance when only the named
// object is absent. The caller has to look at the reason before using it, as LayoutDocuments does.
wxString ReadLayoutFile(const wxString& path, const wxString& objectName, wxXmlDocument& document)
{
    CollectedErrors errors;
    const bool loaded = document.Load(path);
    return CheckLayoutDocument(document, loaded, errors, objectName);
}

std::vector<LayoutFile> ListLayoutFiles()
{
    const wxString resources = DataFolderPath(kResourceFolder);
    std::vector<LayoutFile> layouts;
    for (const LayoutObject& layout : kLayoutObjects) {
        layouts.push_back({resources + layout.file, layout.object});
    }
    return layouts;
}

wxString CheckCatalogueFile(const wxString& path)
{
    CollectedErrors errors;
    SoundSetArray sets;
    if (!LoadSoundCatalogue(sets, path)) {
        // A failed load carries the collected messages along; a load that succeeds but yields no
        // set is told apart below.
        return errors.Explain("it is not a sound catalogue holding a sound set");
    }
    if (sets.empty()) {
        return "it holds no sound set";
    }
    return wxEmptyString;
}

namespace {

void AppendDamagedLayouts(std::vector<DamagedFile>& damaged)
{
    for (const LayoutFile& layout : ListLayoutFiles()) {
        // An absent layout is not damaged: AppendMissingFiles reports it, so one file does not
        // turn up in both lists.
        if (!IsRegularFile(layout.path)) {
            continue;
        }
        const wxString reason = CheckLayoutFile(layout.path, layout.object);
        if (!reason.empty()) {
            damaged.push_back({layout.path, reason});
        }
    }
}

} // namespace

// Parses every present layout anew. A caller that already holds the findings, such as those of
// LayoutDocuments::Damaged, passes them to the overload below and saves that reading.
void AppendDamagedFiles(std::vector<DamagedFile>& damaged)
{
    std::vector<DamagedFile> layouts;
    AppendDamagedLayouts(layouts);
    AppendDamagedFiles(layouts, damaged);
}

void AppendDamagedFiles(const std::vector<DamagedFile>& damagedLayouts, std::vector<DamagedFile>& damaged)
{
    // The two lists must be different vectors, since a vector may not insert a range of its own
    // elements. Layouts come first and the catalogue last, after whatever the list already held.
    damaged.insert(damaged.end(), damagedLayouts.begin(), damagedLayouts.end());
    const wxString catalogue = DataFolderPath(kSoundsFolder) + kCatalogueFileName;
    if (IsRegularFile(catalogue)) {
        const wxString reason = CheckCatalogueFile(catalogue);
        if (!reason.empty()) {
            damaged.push_back({catalogue, reason});
        }
    }
}

bool ResourceFilesPresent()
{
    std::vector<DamagedFile> layouts;
    AppendDamagedLayouts(layouts);
    return ResourceFilesPresent(layouts);
}

// True only when nothing is missing and nothing is damaged. The images and sounds are tested for
// presence alone; only the layouts and the catalogue have their contents checked. The layouts'
// findings are taken as given, so they should come from a recent reading.
bool ResourceFilesPresent(const std::vector<DamagedFile>& damagedLayouts)
{
    wxArrayString missing;
    AppendMissingFiles(ListResourceFiles(), missing);
    AppendMissingFiles(ListSoundFiles(), missing);
    std::vector<DamagedFile> damaged;
    AppendDamagedFiles(damagedLayouts, damaged);
    return missing.empty() && damaged.empty();
}
