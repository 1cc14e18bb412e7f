// SPDX-License-Identifier: MIT
#include "wxDrovanaApp.h"

#include "AudioEngine.h"
#include "DrovanaFilesFixture.h"
#include "LoggedErrors.h"
#include "GtestDialogHook.h"
#include "IconSystem.h"
#include "LoggingMediaSystems.h"
#include "ReadOnlyFolder.h"
#include "ResourceFiles.h"
#include "SettingsFile.h"
#include "SoundSet.h"
#include "SystemHolder.h"
#include "TempFolder.h"
#include "TestSupport.h"
#include "wxDVStaticText.h"
#include "wxDiagnosticDialog.h"
#include "PlaybackCommands.h"
#include "wxDrovanaFrame.h"
#include "XrcText.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/config.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <cstdlib>
#include <map>
#include <memory>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

const char* const kSomeMissing = "Some Drovana files seem to be missing:\n";

// What a dialog showed when the test hook answered it.
struct SeenDialog
{
    bool shown = false;
    wxString caption;
    wxString text;
    long style = 0;
    wxWindow* parent = reinterpret_cast<wxWindow*>(1);
};

class ExpectErrorBox : public wxExpectModalBase<wxMessageDialog, ExpectErrorBox>
{
public:
    explicit ExpectErrorBox(SeenDialog& seen) : m_seen(&seen) {}

protected:
    int OnInvoked(wxMessageDialog* box) const override
    {
        m_seen->shown = true;
        m_seen->caption = box->GetCaption();
        m_seen->text = box->GetMessage();
        m_seen->style = box->GetMessageDialogStyle();
        return wxID_OK;
    }

private:
    SeenDialog* m_seen;
};

class ExpectReport : public wxExpectModalBase<wxDiagnosticDialog, ExpectReport>
{
public:
    explicit ExpectReport(SeenDialog& seen) : m_seen(&seen) {}

protected:
    int OnInvoked(wxDiagnosticDialog* dialog) const override
    {
        m_seen->shown = true;
        m_seen->caption = dialog->GetTitle();
        m_seen->text = dialog->m_text->GetValue();
        m_seen->parent = dialog->GetParent();
        return wxID_OK;
    }

private:
    SeenDialog* m_seen;
};

// A start-up error box: the error icon and no buttons of its own asked for.
void ExpectStartupErrorStyle(long style)
{
    EXPECT_EQ(style & wxICON_MASK, wxICON_ERROR);
    EXPECT_EQ(style & (wxYES_NO | wxCANCEL | wxHELP), 0);
}

bool AnyFrameOpen()
{
    for (wxWindow* window : wxTopLevelWindows) {
        if (wxDynamicCast(window, wxFrame) && !window->IsBeingDeleted()) {
            return true;
        }
    }
    return false;
}

class wxDrovanaAppTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ReportWxAssertsAsFailures();
        ASSERT_FALSE(AnyFrameOpen());
        // Every test starts with an empty layout loader and fresh media
        // systems in their holders, as a new process would.
        m_previousLoader = wxXmlResource::Set(new wxXmlResource);
        InstallLoggingSystems();
    }

    void TearDown() override
    {
        m_app.reset();
        wxApp::SetInstance(m_testApp);
        const wxWindowList open = wxTopLevelWindows;
        for (wxWindow* window : open) {
            window->Destroy();
        }
        Settle(50);
        delete wxXmlResource::Set(m_previousLoader);
        AudioEngine::Default().SetReportedVersionForTesting(AudioEngine::kVersion);
        GetIconSystemHolder()->Destroy();
        GetIconSystemHolder()->Create();
        GetSoundSystemHolder()->Destroy();
        GetSoundSystemHolder()->Create();
    }

    void InstallLoggingSystems()
    {
        GetIconSystemHolder()->Destroy();
        GetIconSystemHolder()->m_instance = new LoggingIconSystem(m_log);
        GetSoundSystemHolder()->Destroy();
        GetSoundSystemHolder()->m_instance = new LoggingSoundSystem(m_log);
        m_log.clear();
    }

    // The toolkit's own application object (made by the test main) stays the
    // instance: the one under test only runs its start-up and its end.
    wxDrovanaApp& App()
    {
        if (!m_app) {
            m_app = std::make_unique<wxDrovanaApp>();
            wxApp::SetInstance(m_testApp);
        }
        return *m_app;
    }

    // Runs start-up, which must end with the diagnostics report (without a
    // parent) and log nothing; answers what the report showed.
    SeenDialog StartUpEndingInTheReport()
    {
        SeenDialog report;
        bool started = true;
        LoggedErrors logged;
        wxTEST_DIALOG(started = App().OnInit(), ExpectReport(report));
        EXPECT_TRUE(logged.m_messages.empty()) << logged.m_messages[0];
        EXPECT_FALSE(started);
        EXPECT_TRUE(report.shown);
        EXPECT_EQ(report.parent, nullptr);
        return report;
    }

    void EndApp()
    {
        m_app.reset();
        wxApp::SetInstance(m_testApp);
    }

    MediaLog m_log;
    ScopedWorkDir m_dir;
    wxAppConsole* m_testApp = wxApp::GetInstance();
    std::unique_ptr<wxDrovanaApp> m_app;
    wxXmlResource* m_previousLoader = nullptr;
};

TEST_F(wxDrovanaAppTest, WithoutResourceFolderOnlyTheReportIsShownAndStartUpFails)
{
    ASSERT_TRUE(m_dir.IsOk());

    const SeenDialog report = StartUpEndingInTheReport();

    EXPECT_EQ(report.caption, "Drovana Diagnostics");
    wxString expected = kSomeMissing;
    for (const wxString& name : ExpectedStartupFiles()) {
        expected += FullPath(m_dir, name) + "\n";
    }
    // No folder holds the data: the files are named where the program looked
    // last, the working directory, and the folders tried are listed.
    EXPECT_TRUE(report.text.StartsWith(expected + "\nNo data folder was found")) << report.text;
    EXPECT_TRUE(report.text.EndsWith("/share/drovana\n" + m_dir.Path())) << report.text;
    EXPECT_FALSE(AnyFrameOpen());
    // Both systems were started before the check.
    EXPECT_EQ(m_log, (MediaLog{"sound system initialized", "icon system initialized"}));
}

TEST_F(wxDrovanaAppTest, BrokenAndMissingLayoutsAreLeftToTheFileCheck)
{
    // One layout that does not parse, one that does; the rest are missing.
    ASSERT_TRUE(PutFile(m_dir, "resource/main_dialog.xrc"));
    {
        wxFFile layout(FullPath(m_dir, "resource/control_panel.xrc"), "w");
        ASSERT_TRUE(layout.Write(R"(<?xml version="1.0"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="wxPanel" name="control_panel"/>
</resource>)"));
    }
    SeenDialog report;
    LoggedErrors logged;

    wxTEST_DIALOG(App().OnInit(), ExpectReport(report));

    EXPECT_TRUE(logged.m_messages.empty()) << logged.m_messages[0];
    EXPECT_TRUE(report.shown);
    EXPECT_TRUE(report.text.StartsWith(wxString(kSomeMissing) + FullPath(m_dir, "resource/base_triangle.bmp") +
                                       "\n" + FullPath(m_dir, "resource/drovana_frame.xrc") + "\n"))
        << report.text;
    // The readable layout was loaded all the same.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "host");
    EXPECT_NE(wxXmlResource::Get()->LoadPanel(frame, "control_panel"), nullptr);
    frame->Destroy();
}

TEST_F(wxDrovanaAppTest, AudioVersionBelowTheMinimumEndsBeforeTheSoundSystemStarts)
{
    struct Case
    {
        float version;
        bool fatal;
    };
    const Case cases[] = {{3.62f, true}, {1.0f, true}, {3.63f, false}, {3.70f, false}};
    for (const Case& c : cases) {
        InstallLoggingSystems();
        AudioEngine::Default().SetReportedVersionForTesting(c.version);
        SeenDialog seen;
        bool started = true;
        if (c.fatal) {
            wxTEST_DIALOG(started = App().OnInit(), ExpectErrorBox(seen));
            EXPECT_EQ(seen.caption, "Fatal Error!") << c.version;
            EXPECT_EQ(seen.text, "Error: You are using the wrong DLL version!") << c.version;
            ExpectStartupErrorStyle(seen.style);
            EXPECT_TRUE(m_log.empty()) << c.version; // neither system was started
        } else {
            // Passes the version check; the empty folder then fails the file check.
            wxTEST_DIALOG(started = App().OnInit(), ExpectReport(seen));
            EXPECT_EQ(m_log.front(), "sound system initialized") << c.version;
        }
        EXPECT_TRUE(seen.shown) << c.version;
        EXPECT_FALSE(started) << c.version;
        EndApp();
        delete wxXmlResource::Set(new wxXmlResource);
    }
}

TEST_F(wxDrovanaAppTest, AudioDeviceThatCannotOpenShowsTheSoundSystemError)
{
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    const std::string restore = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no_such_audio_driver", 1);
    SeenDialog seen;
    bool started = true;

    wxTEST_DIALOG(started = App().OnInit(), ExpectErrorBox(seen));

    if (previous) {
        setenv("SDL_AUDIODRIVER", restore.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    EXPECT_FALSE(started);
    EXPECT_EQ(seen.caption, "Sound System Error!");
    EXPECT_EQ(seen.text, "There was an error starting the sound system:\nError initializing output device.");
    ExpectStartupErrorStyle(seen.style);
    // The icon store is not touched once the sound system failed.
    EXPECT_EQ(m_log, MediaLog{"sound system initialized"});
    EXPECT_FALSE(AnyFrameOpen());
}

TEST_F(wxDrovanaAppTest, AWrongCommandLineEndsStartUpOnlyOnceTheOutputHasOpened)
{
    // The output opens beside the command line; a start-up that ends there
    // must not leave it half open for the sound system's deletion.
    const char* args[] = {"drovana", "--no-such-option"};
    App().argc = 2;
    App().argv.Init(2, const_cast<char**>(args));
    bool started = true;
    {
        GtestDialogHook noDialogs(__FILE__, __LINE__, "a wrong command line");
        started = App().OnInit();
    }

    EXPECT_FALSE(started);
    EXPECT_EQ(m_log, MediaLog{"sound system initialized"});
    EXPECT_TRUE(AudioEngine::Default().IsOpen());
    EXPECT_FALSE(AnyFrameOpen());
    m_log.clear();
    EndApp();
    EXPECT_EQ(m_log, (MediaLog{"icon system deleted", "sound system deleted"}));
    EXPECT_FALSE(AudioEngine::Default().IsOpen());
}

// The shipped layouts and pictures, and a catalogue of one set whose kick
// picture is there and whose kick sample is not.
void PutShippedLayoutsAndAKickWithoutItsSample(const ScopedWorkDir& dir)
{
    const wxString source = SourceDir() + wxFILE_SEP_PATH;
    wxArrayString layouts;
    wxDir::GetAllFiles(source + "resource", &layouts, "", wxDIR_FILES);
    ASSERT_FALSE(layouts.empty());
    for (const wxString& file : layouts) {
        ASSERT_TRUE(wxCopyFile(file, dir.Child("resource/" + wxFileName(file).GetFullName())));
    }
    for (const char* file : {"rest.bmp", "ICON.bmp"}) {
        ASSERT_TRUE(wxCopyFile(source + "Sounds/" + file, dir.Child(wxString("Sounds/") + file)));
    }
    ASSERT_TRUE(wxCopyFile(source + "Sounds/acoustic/kick.bmp", dir.Child("Sounds/kick.bmp")));
    ASSERT_TRUE(PutText(dir, "Sounds/sounds.xml", R"(<?xml version="1.0"?><DROVANASOUNDS><SOUNDSETS><SOUNDSET NAME="Only">
        <SOUND><NAME>Kick</NAME><ICON>kick.bmp</ICON><FILENAME>kick.wav</FILENAME></SOUND>
        </SOUNDSET></SOUNDSETS></DROVANASOUNDS>)"));
}

int OpenTopLevelWindows()
{
    int open = 0;
    for (wxWindow* window : wxTopLevelWindows) {
        if (!window->IsBeingDeleted() && !wxTheApp->IsScheduledForDestruction(window)) {
            ++open;
        }
    }
    return open;
}

// Counts, through the kernel, how often each file directly inside a folder
// is opened while it lives.
class FolderOpens
{
public:
    explicit FolderOpens(const wxString& folder)
        : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
        , m_watch(m_fd < 0 ? -1 : inotify_add_watch(m_fd, folder.fn_str(), IN_OPEN))
    {
    }
    ~FolderOpens()
    {
        if (m_fd >= 0) {
            close(m_fd);
        }
    }
    FolderOpens(const FolderOpens&) = delete;
    FolderOpens& operator=(const FolderOpens&) = delete;

    bool IsOk() const { return m_watch >= 0; }

    // The opens seen since the last call, by file name.
    std::map<wxString, int> Take()
    {
        std::map<wxString, int> opens;
        alignas(inotify_event) char buffer[16 * 1024];
        ssize_t length = 0;
        while ((length = read(m_fd, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0) {
                    ++opens[wxString::FromUTF8(event->name)];
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return opens;
    }

private:
    int m_fd;
    int m_watch;
};

void ExpectEveryLayoutOpenedOnce(const std::map<wxString, int>& opens)
{
    for (const LayoutFile& layout : ListLayoutFiles()) {
        const wxString name = wxFileName(layout.path).GetFullName();
        const auto found = opens.find(name);
        EXPECT_EQ(found == opens.end() ? 0 : found->second, 1) << name;
    }
}

TEST_F(wxDrovanaAppTest, ADamagedLayoutOrCatalogueEndsStartUpWithTheReportNamingIt)
{
    const wxString wheelLayout = SourceDir() + "/resource/wheel_panel.xrc";
    wxString wheelText;
    ASSERT_TRUE(wxFFile(wheelLayout).ReadAll(&wheelText));
    wxString renamed = wheelText;
    ASSERT_EQ(renamed.Replace("name=\"wheel_panel\"", "name=\"wheel\""), 1u);
    wxString menuText;
    ASSERT_TRUE(wxFFile(SourceDir() + "/resource/volume_popup_menu.xrc").ReadAll(&menuText));
    ASSERT_EQ(menuText.Replace("name=\"volume_popup_menu\"", "name=\"menu\""), 1u);
    wxString controlText;
    ASSERT_TRUE(wxFFile(SourceDir() + "/resource/control_panel.xrc").ReadAll(&controlText));
    wxString binaryCatalogue;
    ASSERT_TRUE(wxFFile(TestDataDir() + "/fuzz/SoundCatalogueFuzz/binary.xml").ReadAll(&binaryCatalogue, wxConvISO8859_1));

    struct Case
    {
        const char* what;
        const char* file;
        wxString text;
        const char* stray; // an object the damaged layout holds, which must stay out
    };
    const Case cases[] = {
        {"catalogue cut short", "Sounds/sounds.xml", "<DROVANASOUNDS><SOUNDSETS><SOUNDSET NAME=\"Drums\"><SOUND><NAME>Ki",
         nullptr},
        {"binary catalogue", "Sounds/sounds.xml", binaryCatalogue, nullptr},
        {"empty catalogue", "Sounds/sounds.xml", "", nullptr},
        {"catalogue without sets", "Sounds/sounds.xml", "<DROVANASOUNDS><SOUNDSETS><OTHER/></SOUNDSETS></DROVANASOUNDS>",
         nullptr},
        {"control layout cut in half", "resource/control_panel.xrc", controlText.Left(controlText.length() / 2),
         "control_panel"},
        {"wheel_panel renamed", "resource/wheel_panel.xrc", renamed, "wheel"},
        {"no volume_popup_menu", "resource/volume_popup_menu.xrc", menuText, "menu"},
        {"no resource root", "resource/euclid_dialog.xrc",
         "<?xml version=\"1.0\"?><dialogs><object class=\"wxDialog\" name=\"euclid_dialog\"/></dialogs>",
         "euclid_dialog"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedWorkDir dir;
        ASSERT_TRUE(dir.IsOk());
        PutShippedLayoutsAndAKickWithoutItsSample(dir);
        ASSERT_TRUE(PutText(dir, c.file, c.text));
        InstallLoggingSystems();
        // The reason Help > Diagnostics would give, reading the file itself.
        const wxString path = FullPath(dir, c.file);
        wxString reason;
        for (const LayoutFile& layout : ListLayoutFiles()) {
            if (layout.path == path) {
                reason = CheckLayoutFile(path, layout.object);
            }
        }
        if (c.stray == nullptr) {
            reason = CheckCatalogueFile(path);
        }
        ASSERT_FALSE(reason.empty());
        FolderOpens opens(FullPath(dir, "resource"));
        ASSERT_TRUE(opens.IsOk());

        const SeenDialog report = StartUpEndingInTheReport();

        EXPECT_TRUE(report.text.StartsWith("Some Drovana files seem to be damaged:\n" + path + "\n    " + reason +
                                           "\n\n"))
            << report.text;
        EXPECT_EQ(OpenTopLevelWindows(), 0);
        if (c.stray != nullptr) {
            EXPECT_EQ(wxXmlResource::Get()->GetResourceNode(c.stray), nullptr);
        }
        // The usable layouts went to the loader all the same, and the report
        // came from what start-up read, not from a second reading.
        EXPECT_NE(wxXmlResource::Get()->GetResourceNode("drovana_frame"), nullptr);
        ExpectEveryLayoutOpenedOnce(opens.Take());
        EndApp();
        delete wxXmlResource::Set(new wxXmlResource);
    }
}

// A catalogue sample that is missing, or that is there but whose header
// shows it is no sound that plays, ends start-up before any frame shows.
TEST_F(wxDrovanaAppTest, ACatalogueSampleThatIsMissingOrNoSoundEndsStartUpBeforeAnyFrameShows)
{
    struct Case
    {
        const char* what;
        const char* text; // nullptr: no file
        const char* reason;
    };
    const Case cases[] = {
        {"missing", nullptr, "File not found"},
        {"not a sound", "RIFF, but not really\n", "Unknown file format"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedWorkDir dir;
        ASSERT_TRUE(dir.IsOk());
        // The catalogue names a sample that does not serve, which the file
        // check cannot know before the samples load.
        PutShippedLayoutsAndAKickWithoutItsSample(dir);
        if (c.text != nullptr) {
            ASSERT_TRUE(PutText(dir, "Sounds/kick.wav", c.text));
        }
        InstallLoggingSystems();
        const wxWindowList before = wxTopLevelWindows;

        SeenDialog seen;
        bool started = true;
        wxTEST_DIALOG(started = App().OnInit(), ExpectErrorBox(seen));

        EXPECT_FALSE(started);
        EXPECT_EQ(seen.caption, "Error Loading Sounds");
        EXPECT_EQ(seen.style & wxICON_MASK, wxICON_ERROR);
        // The box names the file and why it failed.
        EXPECT_TRUE(seen.text.StartsWith("One or more sound files could not be located.\n")) << seen.text;
        EXPECT_TRUE(seen.text.Contains("\nOnly / Kick: " + FullPath(dir, "Sounds/kick.wav") + " (" + c.reason + ")\n"))
            << seen.text;
        // The frame that reported it never showed and goes with the toolkit's
        // clean-up of a start-up that failed.
        int frames = 0;
        for (wxWindow* window : wxTopLevelWindows) {
            if (wxDynamicCast(window, wxFrame) && !before.Find(window)) {
                ++frames;
                EXPECT_FALSE(window->IsShown());
                EXPECT_TRUE(wxTheApp->IsScheduledForDestruction(window));
            }
        }
        EXPECT_EQ(frames, 1);
        EndApp();
        delete wxXmlResource::Set(new wxXmlResource);
        Settle(50);
    }
}

TEST_F(wxDrovanaAppTest, StartUpReadsEachLayoutFileOnceUpToTheBuiltFrame)
{
    ScopedWorkDir dir;
    ASSERT_TRUE(dir.IsOk());
    PutShippedLayoutsAndAKickWithoutItsSample(dir);
    FolderOpens opens(FullPath(dir, "resource"));
    ASSERT_TRUE(opens.IsOk());
    ASSERT_TRUE(opens.Take().empty());

    SeenDialog seen;
    wxTEST_DIALOG(App().OnInit(), ExpectErrorBox(seen));

    // The missing sample is reported by the frame once it is built: the
    // whole start-up before it, file check and windows, has run.
    EXPECT_EQ(seen.caption, "Error Loading Sounds");
    ExpectEveryLayoutOpenedOnce(opens.Take());
}

TEST_F(wxDrovanaAppTest, LayoutLoaderKnowsTheToolkitClassesAndTheProgramsStaticText)
{
    SeenDialog report;
    wxTEST_DIALOG(App().OnInit(), ExpectReport(report));

    ScopedXrcText layout("handler_test.xrc", R"(<?xml version="1.0"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="wxPanel" name="handler_panel">
    <object class="wxChoice" name="a_choice"/>
    <object class="wxDVStaticText" name="a_label"><label>7</label></object>
  </object>
</resource>)");
    ASSERT_TRUE(layout.IsOk());
    auto* frame = new wxFrame(nullptr, wxID_ANY, "host");
    wxPanel* panel = wxXmlResource::Get()->LoadPanel(frame, "handler_panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(panel->FindWindow("a_choice"), nullptr);
    EXPECT_NE(wxDynamicCast(panel->FindWindow("a_label"), wxDVStaticText), nullptr);
    frame->Destroy();
}

TEST_F(wxDrovanaAppTest, EndReleasesTheIconStoreBeforeTheSoundSystem)
{
    struct Case
    {
        const char* what;
        bool runStartUp;
    };
    for (const Case& c : {Case{"after a failed start-up", true}, Case{"without start-up", false}}) {
        InstallLoggingSystems();
        if (c.runStartUp) {
            SeenDialog report;
            wxTEST_DIALOG(App().OnInit(), ExpectReport(report));
        } else {
            App();
        }
        m_log.clear();

        EndApp();

        EXPECT_EQ(m_log, (MediaLog{"icon system deleted", "sound system deleted"})) << c.what;
        EXPECT_EQ(GetIconSystemHolder()->m_instance, nullptr) << c.what;
        EXPECT_EQ(GetSoundSystemHolder()->m_instance, nullptr) << c.what;
    }
}

TEST_F(wxDrovanaAppTest, WithTheShippedFilesStartUpShowsTheFrameAndEverySoundLoads)
{
    ASSERT_TRUE(wxSetWorkingDirectory(SourceDir()));
    bool started = false;
    {
        // Any dialog here is a failure; the hook answers it so the test ends.
        GtestDialogHook noDialogs(__FILE__, __LINE__, "start-up with the shipped files");
        started = App().OnInit();
    }
    ASSERT_TRUE(started);
    auto* frame = wxDynamicCast(App().GetTopWindow(), wxDrovanaFrame);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetParent(), nullptr);

    // Every shipped sound loaded through the systems start-up began: the rest
    // icon first, then every sound's sample and icon.
    EXPECT_EQ(GetIconSystemHolder()->m_instance->m_icons.at(0).m_fileName, DataFolderPath("Sounds") + "rest.bmp");
    ASSERT_FALSE(frame->GetSetChooser().GetSets().empty());
    for (const SoundSet& set : frame->GetSetChooser().GetSets()) {
        ASSERT_FALSE(set.m_sounds.empty()) << set.m_name;
        for (const Sound& sound : set.m_sounds) {
            EXPECT_NE(sound.m_sampleIndex, -1) << sound.m_name;
            EXPECT_NE(sound.m_iconIndex, -1) << sound.m_name;
        }
    }
    // With the tables full the check covers every sample and picture.
    EXPECT_TRUE(ResourceFilesPresent());
    {
        wxDiagnosticDialog report(frame);
        EXPECT_EQ(report.m_text->GetValue(),
                  "All Drovana files seem to be in their proper place.\n" + DataFolderNote(SourceDir()));
    }

    frame->Destroy();
    Settle(50);
    m_log.clear();
    EndApp();
    EXPECT_EQ(m_log, (MediaLog{"icon system deleted", "sound system deleted"}));
}

// The program reads and writes its own settings file, under
// $XDG_CONFIG_HOME. In a folder that cannot be written, the first save that
// fails (File > Open adds to the Recent list) says so, naming the file and
// why; the next opens say nothing more.
TEST_F(wxDrovanaAppTest, ASettingsFileThatCannotBeWrittenIsNamedOnce)
{
    ASSERT_TRUE(wxSetWorkingDirectory(SourceDir()));
    TempFolder folder;
    ASSERT_TRUE(folder.IsOk());
    const std::string settingsFolder = folder.Path("config");
    ASSERT_TRUE(wxMkdir(wxString::FromUTF8(settingsFolder)));
    const wxString settingsPath = wxString::FromUTF8(settingsFolder + "/drovana.conf");
    ASSERT_TRUE(WriteBytes(settingsFolder + "/drovana.conf", "[Sounds]\nSet=Electronic\n"));
    ReadOnlyFolder readOnly(settingsFolder);
    if (!readOnly.IsReadOnly()) {
        GTEST_SKIP() << "the folder cannot be made read-only here";
    }
    wxString previousHome;
    const bool hadHome = wxGetEnv("XDG_CONFIG_HOME", &previousHome);
    wxSetEnv("XDG_CONFIG_HOME", wxString::FromUTF8(settingsFolder));
    // The program makes its own settings when none are set.
    wxConfigBase* testSettings = wxConfigBase::Set(nullptr);

    bool started = false;
    {
        GtestDialogHook noDialogs(__FILE__, __LINE__, "start-up with settings that are read");
        started = App().OnInit();
    }
    auto* frame = wxDynamicCast(App().GetTopWindow(), wxDrovanaFrame);
    auto* settings = dynamic_cast<SettingsFile*>(wxConfigBase::Get(false));
    if (started && frame != nullptr && settings != nullptr) {
        EXPECT_EQ(settings->GetFilePath(), settingsPath);
        EXPECT_EQ(frame->GetSetChooser().GetSets().at(frame->GetSetChooser().GetShownIndex()).m_name, "Electronic") << "read from the file";
        SeenDialog box;
        wxTEST_DIALOG(frame->OpenRhythmFile(SourceDir() + "/Examples/Tresillo.dv", true), ExpectErrorBox(box));
        EXPECT_TRUE(box.shown);
        EXPECT_EQ(box.caption, "Settings");
        EXPECT_TRUE(box.text.StartsWith("Drovana could not save its settings to \"" + settingsPath + "\".\n\n"))
            << box.text;
        EXPECT_TRUE(box.text.Contains(readOnly.Reason())) << box.text;
        for (const char* example : {"/Examples/Tresillo.dv", "/Examples/Polyrhythm 3 against 2.dv"}) {
            GtestDialogHook noMore(__FILE__, __LINE__, example);
            EXPECT_TRUE(frame->OpenRhythmFile(SourceDir() + example, true));
        }
    } else {
        ADD_FAILURE() << "start-up with the settings file";
    }
    if (frame != nullptr) {
        frame->Destroy();
        Settle(50);
    }
    EndApp();
    delete wxConfigBase::Set(testSettings);
    if (hadHome) {
        wxSetEnv("XDG_CONFIG_HOME", previousHome);
    } else {
        wxUnsetEnv("XDG_CONFIG_HOME");
    }
    EXPECT_EQ(ReadBytes(settingsFolder + "/drovana.conf"), "[Sounds]\nSet=Electronic\n");
}

} // namespace

namespace {

// drovana FILE.dv: the file is opened once the frame shows and becomes the
// current file; a refused one is reported over the frame, which keeps the new
// rhythm and no current file.
TEST_F(wxDrovanaAppTest, ARhythmFileOnTheCommandLineOpensAtStartOrIsReported)
{
    struct Case
    {
        const char* argument; // relative to the project root
        int wheels;
        int tempo;
        const char* reason; // part of the reason given; nullptr: opened
    };
    const Case cases[] = {
        {"Examples/Tresillo.dv", 2, 180, nullptr},
        {"missing.dv", 1, 250, "No such file or directory"},
        {"README.md", 1, 250, "is not a whole number"},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        ASSERT_TRUE(wxSetWorkingDirectory(SourceDir()));
        const wxString full = SourceDir() + "/" + c.argument;
        const char* args[] = {"drovana", c.argument};
        App().argc = 2;
        App().argv.Init(2, const_cast<char**>(args));

        SeenDialog box;
        bool started = false;
        if (c.reason) {
            wxTEST_DIALOG(started = App().OnInit(), ExpectErrorBox(box));
        } else {
            GtestDialogHook noDialogs(__FILE__, __LINE__, c.argument);
            started = App().OnInit();
        }
        ASSERT_TRUE(started) << c.argument;
        auto* frame = wxDynamicCast(App().GetTopWindow(), wxDrovanaFrame);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(App().m_startFile, c.argument);
        EXPECT_EQ(frame->GetSession().GetWheelCount(), c.wheels) << c.argument;
        EXPECT_EQ(frame->GetPlayback().GetPlaybackTempo(), c.tempo) << c.argument;
        if (c.reason) {
            EXPECT_TRUE(box.shown) << c.argument;
            // The same message as a file refused by File > Open.
            EXPECT_EQ(box.caption, "Open Failed");
            EXPECT_TRUE(box.text.StartsWith("Could not open \"" + full + "\".\n\n")) << box.text;
            EXPECT_TRUE(box.text.Contains(c.reason)) << box.text;
            ExpectStartupErrorStyle(box.style);
            EXPECT_EQ(frame->GetFiles().GetFileName(), "");
        } else {
            EXPECT_EQ(frame->GetFiles().GetFileName(), full);
        }
        frame->Destroy();
        Settle(50);
        EndApp();
    }
}

} // namespace
