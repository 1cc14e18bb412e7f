// SPDX-License-Identifier: MIT
#include "EngineSoundSystem.h"

#include "SystemHolder.h"

#include <iterator>
#include <new>
#include <sys/stat.h>

namespace
{
// Keeps the program's sounds in a growing list and plays them through the audio engine. Callers
// hold an index into that list: loading or reserving a file gives the index, and playing looks the
// entry up and hands its handle to the engine. A file can be decoded at once, in a later
// DecodeReserved call, or at the latest when it is played. Calls about channels, volume, time and
// output go straight to the engine. Reset empties the list, so indexes given out before it no
// longer hold.
const char* const kErrorTexts[] = {
    "No errors",
    "Cannot call this command after FSOUND_Init.  Call FSOUND_Close first.",
    "This command failed because FSOUND_Init was not called",
    "Error initializing output device.",
    "The output device is already in use and cannot be reused.",
    "Playing the sound failed.",
    "Soundcard does not support the features needed for this soundsystem (16bit stereo output)",
    "Error setting cooperative level for hardware.",
    "Error creating hardware sound buffer.",
    "File not found",
    "Unknown file format",
    "Error loading file",
    "Not enough memory ",
    "The version number of this file format is not supported",
    "An invalid parameter was passed to this function",
    "Tried to use an EAX command on a non EAX enabled channel or output.",
    "Failed to allocate a new channel",
    "Recording not supported on this device",
    "Required Mediaplayer codec is not installed",
};
// An error code is the position of its text in the table, so the order of the entries matters.
constexpr int kErrorTextCount = static_cast<int>(std::size(kErrorTexts));
const char* const kUnknownErrorText = "Unknown error";

SystemHolder<SoundSystem>* g_soundSystemHolder = nullptr;
} // namespace

EngineSoundSystem::EngineSoundSystem(AudioEngine& engine) : m_engine(&engine)
{
    // Virtual calls in a constructor or destructor do not reach a derived class; the qualified
    // name shows which Reset runs.
    EngineSoundSystem::Reset();
}

EngineSoundSystem::~EngineSoundSystem()
{
    EngineSoundSystem::Shutdown();
}

bool EngineSoundSystem::Reset()
{
    // The decoded samples stay with the layer until it closes.
    m_samples.clear();
    // The map holds indexes into m_samples, so both are emptied together; an index left over would
    // lead to a wrong entry or past the end.
    m_decoded.clear();
    m_firstPending = 0;
    return true;
}

bool EngineSoundSystem::Initialize()
{
    if (m_engine->GetVersion() < kMinimumVersion) {
        return false;
    }
    // Output, driver and mixer are chosen before Init opens with them, and the first step that
    // fails skips the rest. The rate comes from the engine's settings, not from kMixRate.
    return m_engine->SetOutput(AudioEngine::kOutputAuto) && m_engine->SetDriver(AudioEngine::kDriverDefault) &&
           m_engine->SetMixer(AudioEngine::kMixerAuto) && m_engine->Init(m_engine->GetOutputSettings().rate, kSoftwareChannels, 0);
}

bool EngineSoundSystem::Shutdown()
{
    Reset();
    m_engine->Close();
    return true;
}

int EngineSoundSystem::LoadSample(const wxString& path)
{
    struct stat info{};
    // stat follows links, so a link and its target give the same key. When it fails, the key is
    // not used and the engine still tries the path, which leaves the error to it.
    const bool known = ::stat(path.fn_str(), &info) == 0 && S_ISREG(info.st_mode);
    const FileKey key{info.st_dev, info.st_ino, info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
    if (known) {
        const auto decoded = m_decoded.find(key);
        if (decoded != m_decoded.end()) {
            // A copy, so that giving it the new path leaves the first entry's name alone. The
            // caller gets an index of its own even though the sound is shared.
            SoundSample shared = m_samples[decoded->second];
            shared.m_fileName = path;
            m_samples.push_back(shared);
            return static_cast<int>(m_samples.size() - 1);
        }
    }
    m_samples.emplace_back(path, *m_engine);
    // The failed entry stays in the list, so the next load gets the index after it. It is not
    // entered in m_decoded, and another load of the file tries again.
    if (m_samples.back().m_handle == nullptr) {
        return -1;
    }
    if (known) {
        m_decoded.emplace(key, m_samples.size() - 1);
    }
    return static_cast<int>(m_samples.size() - 1);
}

int EngineSoundSystem::ReserveSample(const wxString& path)
{
    // Only a file whose header shows a sound that plays waits: one that is
    // missing or is no such sound fails now, with the texts of a load that
    // failed, while start-up can still end before any window shows. Reading
    // a header costs little; the decoding is what waits.
    if (!m_engine->CheckSample(std::string(path.fn_str()))) {
        return LoadSample(path);
    }
    // The index can be used at once, as Play decodes an entry that still waits.
    m_samples.emplace_back(path, *m_engine, SoundSample::When::Later);
    return static_cast<int>(m_samples.size() - 1);
}

int EngineSoundSystem::DecodeReserved()
{
    // Passes over entries that were loaded directly or already decoded by Play. With 1 and 3
    // reserved among entries 0 to 3, successive calls return 1, 3 and then -1.
    while (m_firstPending < m_samples.size() && !m_samples[m_firstPending].IsPending()) {
        ++m_firstPending;
    }
    if (m_firstPending == m_samples.size()) {
        return -1;
    }
    m_samples[m_firstPending].Decode();
    // Moves on whether or not the decoding worked, so each entry gets one turn here;
    // IsSampleDecoded tells how it went.
    return static_cast<int>(m_firstPending++);
}

bool EngineSoundSystem::IsSampleDecoded(int sampleIndex)
{
    // As unsigned, a negative index becomes a huge number, so one comparison covers both ends.
    return static_cast<unsigned>(sampleIndex) < m_samples.size() &&
           m_samples[static_cast<std::size_t>(sampleIndex)].m_handle != nullptr;
}

int EngineSoundSystem::Play(const int& sampleIndex)
{
    // The -1 of a failed load may be passed in and gives -1 again.
    if (static_cast<unsigned>(sampleIndex) >= m_samples.size()) {
        return -1;
    }
    SoundSample& sample = m_samples[static_cast<std::size_t>(sampleIndex)];
    // Used before its turn came: decoded now, so that it sounds the same.
    sample.Decode();
    return m_engine->Play(sample.m_handle);
}

bool EngineSoundSystem::Stop(const int& channel)
{
    return m_engine->Stop(channel);
}

bool EngineSoundSystem::SetVolume(const int& channel, const int& volume)
{
    return m_engine->SetVolume(channel, volume);
}

int EngineSoundSystem::GetVolume(const int& channel)
{
    return m_engine->GetVolume(channel);
}

int EngineSoundSystem::GetError()
{
    return m_engine->GetError();
}

wxString EngineSoundSystem::GetLoadErrorText()
{
    const std::string& text = m_engine->GetLoadErrorText();
    // The text holds a path, hence the conversion used for file names. Without a load text, the
    // text of the last error code serves.
    return text.empty() ? GetErrorText() : wxString(text.c_str(), wxConvFile);
}

wxString EngineSoundSystem::GetErrorText()
{
    return ErrorText(m_engine->GetError());
}

wxString EngineSoundSystem::ErrorText(int code)
{
    // Code 9 gives "File not found"; the table ends at 18, so 19 and negative codes give the
    // unknown text.
    if (code < 0 || code >= kErrorTextCount) {
        return kUnknownErrorText;
    }
    return kErrorTexts[code];
}

double EngineSoundSystem::GetOutputTime()
{
    return m_engine->GetOutputTime();
}

void EngineSoundSystem::SetCommandTime(double outputSeconds)
{
    m_engine->SetCommandTime(outputSeconds);
}

void EngineSoundSystem::ClearCommandTime()
{
    m_engine->ClearCommandTime();
}

int EngineSoundSystem::GetOutputRate()
{
    return m_engine->GetRate();
}

bool EngineSoundSystem::IsOutputOpen()
{
    return m_engine->IsOpen();
}

void EngineSoundSystem::KeepOutputRunning(bool keep)
{
    // A device that does not open again shows in the next Play's error.
    m_engine->KeepRunning(keep);
}

// Must stand before the call in GetSoundSystemHolder, since a specialisation has to be declared
// before its first use. Creating the system does not open the output; that waits for Initialize.
template <>
bool SystemHolder<SoundSystem>::Create()
{
    m_instance = new (std::nothrow) EngineSoundSystem();
    return true;
}

SystemHolder<SoundSystem>* GetSoundSystemHolder()
{
    // The first call creates the holder and its system; later calls return the same one.
    if (g_soundSystemHolder == nullptr) {
        g_soundSystemHolder = new SystemHolder<SoundSystem>();
        g_soundSystemHolder->Create();
    }
    return g_soundSystemHolder;
}
