#include "ResourceFiles.h"

#include "FmodSoundSystem.h"
#include "IconSystem.h"
#include "SystemHolder.h"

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
    "sound_panel.xrc",
    "volume_popup_menu.xrc",
    "wheel_panel.xrc",
};

const char* const kCatalogueFileName = "sounds.xml";
const char* const kProgramIconFileName = "ICON.bmp";

} // namespace

wxArrayString ListResourceFiles()
{
    const wxString folder = DataFolderPath(kResourceFolder);
    wxArrayString paths;
    for (const char* name : kResourceFileNames) {
        paths.Add(folder + name);
    }
    return paths;
}

wxArrayString ListSoundFiles()
{
    const wxString folder = DataFolderPath(kSoundsFolder);
    wxArrayString paths;
    paths.Add(folder + kCatalogueFileName);
    paths.Add(folder + kProgramIconFileName);

    // The tables hold what the main frame loaded; at start-up they are empty.
    // Only the real audio output keeps a sample table with file names.
    if (auto* sounds = dynamic_cast<FmodSoundSystem*>(GetSoundSystemHolder()->m_instance)) {
        for (const auto& sample : sounds->m_samples) {
            paths.Add(sample.m_fileName);
        }
    }
    if (IconSystem* icons = GetIconSystemHolder()->m_instance) {
        for (const IconEntry& entry : icons->m_icons) {
            paths.Add(entry.m_fileName);
        }
    }
    return paths;
}

bool IsRegularFile(const wxString& path)
{
    // stat follows links, so a link to a file counts as the file.
    struct stat info;
    if (stat(path.fn_str(), &info) != 0) {
        return false;
    }
    return S_ISREG(info.st_mode);
}

void AppendMissingFiles(const wxArrayString& paths, wxArrayString& missing)
{
    for (const wxString& path : paths) {
        if (!IsRegularFile(path)) {
            missing.Add(path);
        }
    }
}

bool ResourceFilesPresent()
{
    wxArrayString missing;
    AppendMissingFiles(ListResourceFiles(), missing);
    AppendMissingFiles(ListSoundFiles(), missing);
    return missing.empty();
}
