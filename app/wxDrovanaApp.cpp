#include "wxDrovanaApp.h"

#include "AudioEngine.h"
#include "FmodSoundSystem.h"
#include "IconSystem.h"
#include "ResourceFiles.h"
#include "SoundSystem.h"
#include "SystemHolder.h"
#include "wxDVStaticTextXmlHandler.h"
#include "wxDiagnosticDialog.h"
#include "wxDrovanaFrame.h"

#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/xrc/xmlres.h>

namespace {

// In loading order.
const char* const kLayoutFiles[] = {
    "main_dialog.xrc",
    "drovana_frame.xrc",
    "drovana_menubar.xrc",
    "wheel_panel.xrc",
    "sound_panel.xrc",
    "control_panel.xrc",
    "volume_popup_menu.xrc",
};

// Start-up messages have no window to belong to yet.
void ShowStartupError(const wxString& text, const wxString& caption)
{
    wxMessageBox(text, caption, wxICON_ERROR, nullptr);
}

} // namespace

bool wxDrovanaApp::OnInit()
{
    const wxString resourceFolder = DataFolderPath("resource");

    wxXmlResource* layouts = wxXmlResource::Get();
    layouts->InitAllHandlers();
    layouts->AddHandler(new wxDVStaticTextXmlHandler);

    {
        // A layout that is missing or does not parse is not reported here:
        // the file check below names what is missing or damaged. Left to
        // itself the loader would log an error box per file (and trip over a
        // missing folder) before that check could run.
        wxLogNull quiet;
        for (const char* file : kLayoutFiles) {
            const wxString path = resourceFolder + file;
            if (IsRegularFile(path)) {
                layouts->Load(path);
            }
        }
    }

    // The sound system checks the version again inside Initialize; this check
    // has its own message.
    if (AudioEngine::Default().GetVersion() < FmodSoundSystem::kMinimumVersion) {
        ShowStartupError("Error: You are using the wrong DLL version!", "Fatal Error!");
        return false;
    }

    SoundSystem* sounds = GetSoundSystemHolder()->m_instance;
    if (!sounds->Initialize()) {
        ShowStartupError("There was an error starting the sound system:\n" + sounds->GetErrorText(),
                         "Sound System Error!");
        return false;
    }

    if (!GetIconSystemHolder()->m_instance->Initialize()) {
        ShowStartupError("There was an error starting the icon system.", "Icon System Error!");
        return false;
    }

    if (!ResourceFilesPresent()) {
        wxDiagnosticDialog dialog(nullptr);
        dialog.ShowModal();
        return false;
    }

    auto* frame = new wxDrovanaFrame(nullptr);
    if (!frame->IsReady()) {
        // The frame has told the user which files are missing; it never shows.
        frame->Destroy();
        return false;
    }
    frame->Show(true);
    SetTopWindow(frame);
    return true;
}

wxDrovanaApp::~wxDrovanaApp()
{
    // Released in the reverse order of their start.
    GetIconSystemHolder()->Destroy();
    GetSoundSystemHolder()->Destroy();
}
