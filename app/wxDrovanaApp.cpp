// SPDX-License-Identifier: MIT
#include "wxDrovanaApp.h"

#include "AppSettings.h"
#include "AudioEngine.h"
#include "AudioPreferences.h"
#include "AudioStartThread.h"
#include "CommandLine.h"
#include "EngineSoundSystem.h"
#include "IconSystem.h"
#include "LayoutDocuments.h"
#include "MessageText.h"
#include "ResourceFiles.h"
#include "SettingsFile.h"
#include "SoundSystem.h"
#include "StartupSteps.h"
#include "SystemHolder.h"
#include "wxDVStaticTextXmlHandler.h"
#include "wxDiagnosticDialog.h"
#include "wxDrovanaFrame.h"

#include <wx/cmdline.h>
#include <wx/config.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

namespace {

// The name of the settings file.
const char* const kAppName = "drovana";
const char* const kSettingsCaption = "Settings";

// In loading order.
const char* const kLayoutFiles[] = {
    "main_dialog.xrc",
    "drovana_frame.xrc",
    "drovana_menubar.xrc",
    "wheel_panel.xrc",
    "sound_panel.xrc",
    "control_panel.xrc",
    "volume_popup_menu.xrc",
    "preferences_dialog.xrc",
    "euclid_dialog.xrc",
    "practice_dialog.xrc",
};

// Start-up messages have no window to belong to yet.
void ShowStartupError(const wxString& text, const wxString& caption)
{
    MessageText::Show(text, caption, wxICON_ERROR, nullptr);
}

} // namespace

void wxDrovanaApp::OnInitCmdLine(wxCmdLineParser& parser)
{
    CommandLine::Describe(parser);
}

bool wxDrovanaApp::OnCmdLineParsed(wxCmdLineParser& parser)
{
    m_startFile = CommandLine::FileArgument(parser);
    return true;
}

bool wxDrovanaApp::Initialize(int& argc, wxChar** argv)
{
    // On opening the display GDK loads the OpenGL libraries (with Mesa, a
    // whole compiler) to choose visuals that OpenGL could draw in; nothing
    // here draws with OpenGL, and that load was the larger part of start-up
    // (about 0.1 s on the development machines). GDK reads GDK_GL only while
    // it starts, and only for this process: a value the user set is kept,
    // and what programs started from here inherit is left as it was.
    const bool probeOff = !wxGetenv("GDK_GL");
    if (probeOff) {
        wxSetEnv("GDK_GL", "disable");
    }
    const bool started = wxApp::Initialize(argc, argv);
    if (probeOff) {
        wxUnsetEnv("GDK_GL");
    }
    return started;
}

bool wxDrovanaApp::OnInit()
{
    StartupSteps::Done("toolkit init");
    // The settings (wxConfig, made on first use) go to the XDG place named
    // after the program: ~/.config/drovana.conf, or under $XDG_CONFIG_HOME.
    SetAppName(kAppName);
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
    // wxFileConfig writes into that folder but does not make it.
    const wxString configFolder = wxStandardPaths::Get().GetUserConfigDir();
    if (!wxFileName::DirExists(configFolder)) {
        wxFileName::Mkdir(configFolder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    }
    // The program reads and writes that file itself (SettingsFile), before
    // anything asks for a setting; a host that set its own settings keeps
    // them.
    SettingsFile* settingsFile = nullptr;
    if (wxConfigBase::Get(false) == nullptr) {
        settingsFile = new SettingsFile(SettingsFile::DefaultPath(GetAppName()));
        settingsFile->SetReporter([](const wxString& text) {
            // Told while a window is there to tell it over; at the very end
            // there is none, and nobody to tell.
            if (wxWindow* window = wxTheApp->GetTopWindow(); window != nullptr && !window->IsBeingDeleted()) {
                MessageText::Show(text, kSettingsCaption, wxOK | wxICON_WARNING, window);
            }
        });
        wxConfigBase::Set(settingsFile);
    }
    // The sound system checks the version again inside Initialize; this check
    // has its own message.
    if (AudioEngine::Default().GetVersion() < EngineSoundSystem::kMinimumVersion) {
        ShowStartupError("Error: You are using the wrong DLL version!", "Fatal Error!");
        return false;
    }

    // The output chosen in Edit > Preferences, or the default one when that
    // is gone. Opening it is mostly waiting for SDL and the sound server, so
    // it runs while the command line and the layouts are read; the settings
    // are read here, as wxConfig is not to be shared between threads. On
    // every return before the join below, the destructor waits for it.
    SoundSystem* sounds = GetSoundSystemHolder()->m_instance;
    AudioStartThread audioStart(*sounds, AudioEngine::Default(), AppSettings(wxConfigBase::Get()).GetAudioOutput());

    // Parses the command line (a wrong one ends start-up here).
    if (!wxApp::OnInit()) {
        return false;
    }
    wxXmlResource* layouts = wxXmlResource::Get();
    // Left to itself the loader opens every layout file again on each
    // window it builds, to see whether the file changed on the disk; the
    // shipped layouts do not change while the program runs.
    layouts->SetFlags(layouts->GetFlags() | wxXRC_NO_RELOADING);
    layouts->InitAllHandlers();
    layouts->AddHandler(new wxDVStaticTextXmlHandler);

    // Each layout is parsed here once; the loader takes the documents and
    // the file check below their verdicts, instead of reading them again.
    LayoutDocuments layoutFiles;
    {
        // A layout that is missing or damaged is not reported here but by
        // the file check below, and never reaches the loader. What the
        // loader logs about a usable one (a version unlike the others') must
        // not bring up a box of the toolkit's before a window is built.
        wxLogNull quiet;
        for (const char* file : kLayoutFiles) {
            layoutFiles.HandOver(file, *layouts);
        }
    }

    StartupSteps::Done("layouts");

    // Here at the latest: a sound system that did not start ends start-up
    // before the icon system starts, and the file check reads its sample
    // table.
    const AudioPreferences::Outcome audio = audioStart.Join();
    if (!audio.opened) {
        ShowStartupError("There was an error starting the sound system:\n" + sounds->GetErrorText(),
                         "Sound System Error!");
        return false;
    }

    StartupSteps::Done("sound system (joined)");

    if (!GetIconSystemHolder()->m_instance->Initialize()) {
        ShowStartupError("There was an error starting the icon system.", "Icon System Error!");
        return false;
    }

    if (!ResourceFilesPresent(layoutFiles.Damaged())) {
        wxDiagnosticDialog dialog(nullptr, layoutFiles.Damaged());
        dialog.ShowModal();
        return false;
    }

    StartupSteps::Done("icon system, file check");

    auto* frame = new wxDrovanaFrame(nullptr);
    if (!frame->IsReady()) {
        // The frame has told the user which files are missing; it never shows.
        frame->Destroy();
        return false;
    }
    frame->Show(true);
    SetTopWindow(frame);
    StartupSteps::Done("frame shown");
    if (!audio.message.empty()) {
        MessageText::Show(audio.message, "Sound Output", wxOK | wxICON_WARNING, frame);
    }
    if (settingsFile != nullptr && !settingsFile->GetReadProblem().empty()) {
        MessageText::Show(settingsFile->GetReadProblem(), kSettingsCaption, wxOK | wxICON_WARNING, frame);
    }
    if (!m_startFile.empty()) {
        frame->OpenRhythmFile(wxFileName(m_startFile).GetAbsolutePath(), true);
    }
    return true;
}

wxDrovanaApp::~wxDrovanaApp()
{
    // Released in the reverse order of their start.
    GetIconSystemHolder()->Destroy();
    GetSoundSystemHolder()->Destroy();
}
