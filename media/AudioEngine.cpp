// SPDX-License-Identifier: MIT
#include "AudioEngine.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

namespace
{
// A handle keeps the voice in its low bits and the voice's use counter above
// them, so a handle of a sound that has been replaced no longer matches.
constexpr int kVoiceBits = 5;
// Voice 3 in its second use has the handle (2 << 5) | 3 = 67; 67 & 31 gives back voice 3 and 67 >>
// 5 gives use 2.
constexpr int kVoiceMask = (1 << kVoiceBits) - 1;
// Handles are ints and -1 means failure, so the counter gets the 26 bits between the voice and the
// sign bit.
constexpr uint32_t kMaxGeneration = (1u << (31 - kVoiceBits)) - 1;
static_assert(AudioEngine::kMaxChannels <= (1 << kVoiceBits), "voice index must fit its bits");

constexpr int kBytesPerFrame = Mixer::kChannels * static_cast<int>(sizeof(int16_t));
constexpr std::size_t kCommandReserve = 1024;

// Folds the loader's results into fewer codes: an unsupported rate counts as a format error, and a
// file that is not regular, too long or unreadable counts as bad. The last return serves a value
// that no case names.
int ErrorOf(SampleData::LoadResult result)
{
    switch (result) {
    case SampleData::LoadResult::Ok:
        return kAudioErrNone;
    case SampleData::LoadResult::FileNotFound:
        return kAudioErrFileNotFound;
    case SampleData::LoadResult::UnknownFormat:
    case SampleData::LoadResult::UnsupportedRate:
        return kAudioErrFileFormat;
    case SampleData::LoadResult::NotRegularFile:
    case SampleData::LoadResult::TooLong:
    case SampleData::LoadResult::ReadError:
        return kAudioErrFileBad;
    case SampleData::LoadResult::OutOfMemory:
        return kAudioErrMemory;
    }
    return kAudioErrFileBad;
}
} // namespace

AudioEngine::AudioEngine()
{
    // Both vectors get the same room because Render swaps them: each in turn is the one that new
    // commands are appended to.
    m_pending.reserve(kCommandReserve);
    m_callbackBatch.reserve(kCommandReserve);
    ResetState();
}

AudioEngine::~AudioEngine()
{
    // Not virtual here: a derived class is already gone.
    AudioEngine::Close();
    StopIdleThread();
}

AudioEngine& AudioEngine::Default()
{
    static AudioEngine engine;
    return engine;
}

float AudioEngine::GetVersion() const
{
    return m_reportedVersion;
}

// Answers false so that a caller can write return Fail(code). A successful call mostly leaves
// m_error as it was; only opening a device or the offline layer clears it, so the code means
// something just after a failure.
bool AudioEngine::Fail(int code)
{
    m_error = code;
    return false;
}

bool AudioEngine::SetOutput(int output)
{
    if (m_started) {
        return Fail(kAudioErrAlreadyInitialized);
    }
    if (output != kOutputAuto) {
        return Fail(kAudioErrInvalidParam);
    }
    m_output = output;
    return true;
}

bool AudioEngine::SetDriver(int driver)
{
    if (m_started) {
        return Fail(kAudioErrAlreadyInitialized);
    }
    // Only the lower bound is checked here. Whether the number names a device shows in Init, once
    // SDL's audio runs and can be asked for the name.
    if (driver < 0) {
        return Fail(kAudioErrInvalidParam);
    }
    m_driver = driver;
    return true;
}

bool AudioEngine::SetMixer(int mixer)
{
    if (m_started) {
        return Fail(kAudioErrAlreadyInitialized);
    }
    if (mixer != kMixerAuto) {
        return Fail(kAudioErrInvalidParam);
    }
    m_mixerType = mixer;
    return true;
}

bool AudioEngine::SetOutputSettings(const AudioOutputSettings& settings)
{
    if (m_started) {
        return Fail(kAudioErrAlreadyInitialized);
    }
    m_settings = settings.Normalised();
    return true;
}

// Starts SDL's audio, settles the device name, opens the device and then starts the idle thread. A
// failure after SDL_InitSubSystem has to undo it on the spot: m_started is still false, so Close
// would not.
bool AudioEngine::Init(int rate, int maxChannels, unsigned /*flags*/)
{
    if (m_started) {
        return Fail(kAudioErrAlreadyInitialized);
    }
    if (rate <= 0 || maxChannels < 1 || maxChannels > kMaxChannels) {
        return Fail(kAudioErrInvalidParam);
    }
    // SDL would otherwise take over SIGINT and SIGTERM and turn them into
    // quit events that nobody reads, leaving the program deaf to kill.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        m_openErrorText = SDL_GetError();
        return Fail(kAudioErrInit);
    }

    AudioOutputSettings settings = m_settings;
    // A device named in the settings goes before the driver number. SDL counts its devices from 0,
    // so driver 1 is index 0.
    if (settings.device.empty() && m_driver != kDriverDefault) {
        const char* deviceName = SDL_GetAudioDeviceName(m_driver - 1, 0);
        if (deviceName == nullptr) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return Fail(kAudioErrInit);
        }
        settings.device = deviceName;
    }

    // Both are set before OpenDevice, which sizes the voice table by m_voiceCount and asks SDL for
    // m_rate.
    m_rate = rate;
    m_voiceCount = maxChannels;
    {
        std::lock_guard<std::mutex> device(m_deviceLock);
        if (!OpenDevice(settings)) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
    }
    m_started = true;
    // Called after the block above has released m_deviceLock, because StartIdleThread takes that
    // lock itself and the mutex is not recursive.
    StartIdleThread();
    return true;
}

bool AudioEngine::OpenDevice(const AudioOutputSettings& settings)
{
    // Puts the clock, voices and mixer back to the start while no callback can run yet.
    // ResumeLocked goes to OpenSdl directly and so skips this.
    ResetState();
    m_suspended = false;
    m_settings = settings;
    m_settings.rate = m_rate;
    // A size at or below kDriverBufferFrames leaves the choice to the driver in use. The result is
    // stored, so a later resume opens with the same buffer.
    if (m_settings.bufferFrames <= AudioOutputSettings::kDriverBufferFrames) {
        m_settings.bufferFrames = AudioOutputSettings::DriverBufferFrames(DriverName());
    }
    return OpenSdl(m_settings, false);
}

bool AudioEngine::OpenSdl(const AudioOutputSettings& settings, bool paused)
{
    SDL_AudioSpec wanted{};
    wanted.freq = m_rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = Mixer::kChannels;
    wanted.samples = static_cast<Uint16>(settings.bufferFrames);
    wanted.callback = &AudioEngine::AudioCallback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to what the hardware wants, and the
    // mixer always sees our format and rate.
    const SDL_AudioDeviceID device =
        OpenSdlDevice(settings.device.empty() ? nullptr : settings.device.c_str(), wanted, obtained);
    if (device == 0) {
        m_openErrorText = SDL_GetError();
        return Fail(kAudioErrInit);
    }
    ++m_openings;
    m_openErrorText.clear();
    // Used as the length of one buffer by GetOutputTime and SuspendLocked, so it follows what SDL
    // answered rather than what was asked for.
    m_bufferFrames = obtained.samples > 0 ? obtained.samples : settings.bufferFrames;
    m_error = kAudioErrNone;
    m_paused = paused;
    m_device = device;
    // SDL opens a device paused, so no callback comes before this call; the fields above are set
    // by then.
    SDL_PauseAudioDevice(device, paused ? 1 : 0);
    // Without a device WatchIdle waits with no time limit, so it has to be told that there is one
    // again.
    m_idleWake.notify_all();
    return true;
}

// Must be entered with m_lock free: closing the device waits for a running callback, and the
// callback takes m_lock, so holding it here would deadlock.
void AudioEngine::SuspendLocked()
{
    const SDL_AudioDeviceID device = m_device.exchange(0);
    // Returns once the callback has finished for good.
    SDL_CloseAudioDevice(device);
    m_suspended = true;
    // Readings of the clock ran up to one buffer past the frames rendered;
    // the mixer renders that buffer of silence so that the clock can stand
    // there and the next device start on that very frame.
    std::vector<int16_t> silence(static_cast<std::size_t>(m_bufferFrames) * Mixer::kChannels);
    std::lock_guard<std::mutex> guard(m_lock);
    // With the callback gone, this thread may use the mixer. Stop and SetVolume do not take
    // m_deviceLock, so a command may have come in since the idle check; it is queued before the
    // frames it may belong to.
    m_mixer.Queue(m_pending);
    m_mixer.Render(silence.data(), m_bufferFrames);
    // With 10000 frames rendered and a buffer of 256, readings may have reached 10256. The clock
    // now stands at 10256 and does not step back.
    m_nextBufferFrame += m_bufferFrames;
    // From here until the next callback GetOutputTime adds no elapsed time.
    m_clockHeld = true;
    m_idleSinceFrame = -1;
}

bool AudioEngine::ResumeLocked()
{
    if (!m_suspended) {
        return true;
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // The silence before the suspension no longer counts, so the reopened device gets a whole
        // idle period of its own.
        m_idleSinceFrame = -1;
    }
    // The clock, the voices and the pending commands carry over. On failure m_suspended stays
    // true: the layer still counts as open and the next Play tries again.
    if (!OpenSdl(m_settings, m_paused)) {
        return false;
    }
    m_suspended = false;
    return true;
}

void AudioEngine::SetIdleSeconds(double seconds)
{
    std::lock_guard<std::mutex> device(m_deviceLock);
    m_idleSeconds = seconds;
    // The idle thread may be sleeping on the old limit; waking it makes it work out the time left
    // anew.
    m_idleWake.notify_all();
}

double AudioEngine::GetIdleSeconds() const
{
    std::lock_guard<std::mutex> device(m_deviceLock);
    return m_idleSeconds;
}

bool AudioEngine::KeepRunning(bool keep)
{
    std::lock_guard<std::mutex> device(m_deviceLock);
    m_keepRunning = keep;
    m_idleWake.notify_all();
    if (keep && m_suspended) {
        return ResumeLocked();
    }
    return true;
}

double AudioEngine::IdleSecondsLeftLocked() const
{
    // WatchIdle answers a negative number with a wait that has no time limit. Whatever can end one
    // of these states must therefore notify m_idleWake, as OpenSdl, SetPaused, KeepRunning and
    // SetIdleSeconds do.
    if (m_device == 0 || m_paused || m_keepRunning || m_idleSeconds <= 0.0) {
        return -1.0;
    }
    if (m_idleSinceFrame < 0 || !m_pending.empty() || m_clockHeld) {
        // Sounding, or not called back yet: looked at again a while later.
        return m_idleSeconds;
    }
    // Idle time is counted in output frames. At 44100 Hz, silence since frame 44100 with the clock
    // at 132300 is 2 seconds, which leaves 1 of a limit of 3.
    const double idle = static_cast<double>(m_nextBufferFrame - m_idleSinceFrame) / m_rate;
    return std::max(m_idleSeconds - idle, 0.0);
}

// Holds m_deviceLock except inside the two waits, which release it, so no Play can come between
// the decision and SuspendLocked. Each waking leads back to a fresh calculation, which makes early
// or spurious wakings harmless.
void AudioEngine::WatchIdle()
{
    std::unique_lock<std::mutex> device(m_deviceLock);
    while (!m_idleQuit) {
        double left = -1.0;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            left = IdleSecondsLeftLocked();
        }
        if (left < 0.0) {
            m_idleWake.wait(device);
        } else if (left == 0.0) {
            // m_lock was released with the block above, as SuspendLocked needs it free. Afterwards
            // m_device is 0, so the next round waits until a device is opened.
            SuspendLocked();
        } else {
            m_idleWake.wait_for(device, std::chrono::duration<double>(left));
        }
    }
}

void AudioEngine::StartIdleThread()
{
    if (m_idleThread.joinable()) {
        return;
    }
    {
        std::lock_guard<std::mutex> device(m_deviceLock);
        m_idleQuit = false;
    }
    m_idleThread = std::thread([this] { WatchIdle(); });
}

void AudioEngine::StopIdleThread()
{
    if (!m_idleThread.joinable()) {
        return;
    }
    {
        // The flag is set under the lock so that the thread cannot miss the notification between
        // testing it and starting to wait. The lock is released before the join, because the
        // thread needs it to come out of its wait.
        std::lock_guard<std::mutex> device(m_deviceLock);
        m_idleQuit = true;
        m_idleWake.notify_all();
    }
    m_idleThread.join();
}

bool AudioEngine::OpenOffline(int rate, int maxChannels)
{
    if (m_started || m_offline) {
        return Fail(kAudioErrAlreadyInitialized);
    }
    if (rate <= 0 || maxChannels < 1 || maxChannels > kMaxChannels) {
        return Fail(kAudioErrInvalidParam);
    }
    ResetState();
    m_rate = rate;
    m_voiceCount = maxChannels;
    // ResetState sized the table by the previous m_voiceCount, so it is sized again for the new
    // one.
    m_voices.assign(static_cast<std::size_t>(m_voiceCount), VoiceState{});
    m_bufferFrames = kBufferFrames;
    m_offline = true;
    m_error = kAudioErrNone;
    return true;
}

void AudioEngine::RenderOffline(int16_t* out, int frames)
{
    if (m_offline && frames > 0) {
        // Goes through the same Render as a device's callback, which counts in bytes: 256 frames
        // of two 16-bit channels are 1024 bytes.
        Render(reinterpret_cast<Uint8*>(out), frames * kBytesPerFrame);
    }
}

SDL_AudioDeviceID AudioEngine::OpenSdlDevice(const char* name, const SDL_AudioSpec& wanted, SDL_AudioSpec& obtained)
{
    return SDL_OpenAudioDevice(name, 0, &wanted, &obtained, 0);
}

void AudioEngine::CloseDevice()
{
    std::lock_guard<std::mutex> device(m_deviceLock);
    CloseDeviceLocked();
}

void AudioEngine::CloseDeviceLocked()
{
    m_offline = false;
    m_suspended = false;
    // The exchange leaves nothing to close when the layer is offline, suspended or already closed;
    // the state is still reset below.
    if (const SDL_AudioDeviceID device = m_device.exchange(0)) {
        // Returns once the callback has finished for good.
        SDL_CloseAudioDevice(device);
    }
    // No voice holds a sample any more.
    ResetState();
}

bool AudioEngine::Reopen(const AudioOutputSettings& wanted)
{
    if (!m_started) {
        return Fail(kAudioErrUninitialized);
    }
    const AudioOutputSettings settings = wanted.Normalised();
    std::lock_guard<std::mutex> device(m_deviceLock);
    // Closing first ends the callback, so no mixing reads a sample while its contents are swapped
    // below.
    CloseDeviceLocked();
    if (settings.rate != m_rate) {
        // Every sample is converted before any is replaced, so that a
        // failure leaves them all at the rate they were.
        std::vector<std::pair<SampleData*, std::shared_ptr<SampleData>>> converted;
        try {
            converted.reserve(m_samples.size());
            for (auto& entry : m_samples) {
                std::shared_ptr<SampleData> sample = entry.second->Resampled(m_rate, settings.rate);
                if (!sample) {
                    OpenDevice(m_settings);
                    // Set after OpenDevice, because a successful opening clears m_error and would
                    // hide the reason for the failure.
                    return Fail(kAudioErrMemory);
                }
                converted.emplace_back(entry.second.get(), std::move(sample));
            }
        } catch (const std::bad_alloc&) {
            OpenDevice(m_settings);
            return Fail(kAudioErrMemory);
        }
        for (auto& entry : converted) {
            // Swaps the contents and leaves the objects where they are, so the pointers LoadSample
            // gave out stay valid and remain the keys of m_samples.
            entry.first->Swap(*entry.second);
        }
        m_rate = settings.rate;
    }
    return OpenDevice(settings);
}

std::vector<std::string> AudioEngine::OutputDeviceNames()
{
    std::vector<std::string> names;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        return names;
    }
    const int count = SDL_GetNumAudioDevices(0);
    // SDL may answer -1 when it cannot list its devices; the loop then does not run and the list
    // is empty.
    for (int index = 0; index < count; ++index) {
        if (const char* name = SDL_GetAudioDeviceName(index, 0)) {
            names.emplace_back(name);
        }
    }
    return names;
}

std::string AudioEngine::DriverName()
{
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

bool AudioEngine::Close()
{
    // The order matters: first the thread that might close the device itself, then the device with
    // its callback, then SDL's audio, and the samples last, when nothing plays them.
    StopIdleThread();
    CloseDevice();
    // Keeps a second Close, or one of an offline layer, from ending an SDL audio start that this
    // object does not hold.
    if (m_started) {
        m_started = false;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    m_samples.clear();
    ResetState();
    return true;
}

bool AudioEngine::SetPaused(bool paused)
{
    std::lock_guard<std::mutex> device(m_deviceLock);
    if (m_suspended) {
        // Stored before the resume, which opens the device held or playing as m_paused says, with
        // no moment in the wrong state.
        m_paused = paused;
        return ResumeLocked();
    }
    if (m_device == 0) {
        return Fail(kAudioErrUninitialized);
    }
    m_paused = paused;
    // Returns after a running callback has finished.
    SDL_PauseAudioDevice(m_device, paused ? 1 : 0);
    m_idleWake.notify_all();
    return true;
}

// Call it only while no callback runs. Render mixes outside m_lock, so the lock taken here would
// not keep it out of m_mixer and m_callbackBatch.
void AudioEngine::ResetState()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_pending.clear();
    m_callbackBatch.clear();
    m_nextBufferFrame = 0;
    m_callbackSeen = false;
    m_mixer.Reset();
    m_voices.assign(static_cast<std::size_t>(m_voiceCount), VoiceState{});
    m_hasCommandTime = false;
    m_commandTime = 0.0;
    m_clockHeld = false;
    m_idleSinceFrame = -1;
}

bool AudioEngine::CheckSample(const std::string& utf8Path)
{
    // Refuses what LoadSample refuses before it decodes, the same way.
    if (!m_started && !m_offline) {
        m_loadErrorText = utf8Path + ": the sound output is not open";
        return Fail(kAudioErrUninitialized);
    }
    SampleData::LoadError error;
    const bool playable = SampleData::CheckHeader(utf8Path, m_rate, error);
    m_loadErrorText = error.text;
    // A playable header leaves m_error untouched; otherwise Fail stores the code and its false
    // becomes the answer.
    return playable || Fail(ErrorOf(error.result));
}

SampleData* AudioEngine::LoadSample(const std::string& utf8Path)
{
    // Decoding needs the rate only: a device that is gone for the moment
    // does not stop a sound from loading, nor does rendering offline.
    if (!m_started && !m_offline) {
        m_loadErrorText = utf8Path + ": the sound output is not open";
        Fail(kAudioErrUninitialized);
        return nullptr;
    }
    SampleData::LoadError error;
    std::shared_ptr<SampleData> sample = SampleData::Load(utf8Path, m_rate, error);
    m_loadErrorText = error.text;
    if (!sample) {
        Fail(ErrorOf(error.result));
        return nullptr;
    }
    // Taken before the move below, which leaves sample empty.
    SampleData* key = sample.get();
    try {
        m_samples.emplace(key, std::move(sample));
    } catch (const std::bad_alloc&) {
        m_loadErrorText = utf8Path + ": does not fit in memory";
        Fail(kAudioErrMemory);
        return nullptr;
    }
    return key;
}

bool AudioEngine::FreeSample(SampleData* sample)
{
    // Voices still playing it keep their own reference.
    if (m_samples.erase(sample) == 0) {
        return Fail(kAudioErrInvalidParam);
    }
    return true;
}

int64_t AudioEngine::CommandFrameLocked() const
{
    // Once rendering has started, the mixer is its look-ahead past the
    // rendered frames.
    const int64_t earliest = m_nextBufferFrame + (m_callbackSeen ? Mixer::kLatencyFrames : 0);
    if (!m_hasCommandTime) {
        return earliest;
    }
    // A command time of 0.5 s at 44100 Hz is frame 22050. If rendering has already passed it, the
    // command is not refused but takes the earliest frame still open.
    const auto wanted = static_cast<int64_t>(std::llround(m_commandTime * m_rate));
    return std::max(wanted, earliest);
}

int AudioEngine::VoiceOfLocked(int channel) const
{
    if (channel < 0) {
        return -1;
    }
    const int voice = channel & kVoiceMask;
    const auto generation = static_cast<uint32_t>(channel >> kVoiceBits);
    // The voice is checked against the table before it is used as an index. Generation 0 marks a
    // voice never used, so a handle below 32 is refused.
    if (voice >= static_cast<int>(m_voices.size()) || generation == 0 ||
        m_voices[static_cast<std::size_t>(voice)].generation != generation) {
        return -1;
    }
    return voice;
}

int AudioEngine::Play(SampleData* sample)
{
    if (!IsOpen()) {
        Fail(kAudioErrUninitialized);
        return -1;
    }
    // The pointer is only looked up, not followed, so an unknown one gives an error instead of a
    // bad read.
    const auto found = m_samples.find(sample);
    if (sample == nullptr || found == m_samples.end()) {
        Fail(kAudioErrInvalidParam);
        return -1;
    }
    // Held until the command is queued, so that the idle thread cannot
    // close the device in between.
    std::lock_guard<std::mutex> device(m_deviceLock);
    if (!m_suspended) {
        return PlayLocked(found->second);
    }
    // Queued on the clock where it stands before the device opens, so that
    // the first buffer holds it: a sound asked for now is heard where it
    // would be on a stream that had never stopped, the mixer's look-ahead in.
    const int channel = PlayLocked(found->second);
    if (channel >= 0 && !ResumeLocked()) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_pending.clear();
        VoiceState& state = m_voices[static_cast<std::size_t>(channel & kVoiceMask)];
        // A voice is free again from its end on. Pulling the end back to the start returns the
        // voice, which would otherwise stay taken for the length of a sound that was not heard.
        state.end = state.start;
        state.stop = state.start;
        return -1;
    }
    return channel;
}

int AudioEngine::PlayLocked(const std::shared_ptr<SampleData>& sample)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const int64_t frame = CommandFrameLocked();
    // The voice free the longest, so that a handle stays live as long as
    // possible before its voice is reused.
    int chosen = -1;
    for (int v = 0; v < static_cast<int>(m_voices.size()); ++v) {
        const VoiceState& state = m_voices[static_cast<std::size_t>(v)];
        // end is the first free frame, so a voice ending exactly at frame may be used. With ends
        // 100, 50 and 900 and frame 500, voice 1 is chosen.
        if (state.end <= frame && (chosen < 0 || state.end < m_voices[static_cast<std::size_t>(chosen)].end)) {
            chosen = v;
        }
    }
    // When all voices are busy the new sound is refused; none that plays is cut off for it.
    if (chosen < 0) {
        Fail(kAudioErrChannelAlloc);
        return -1;
    }

    VoiceState& state = m_voices[static_cast<std::size_t>(chosen)];
    // After the largest count it goes on at 1, leaving out the 0 that marks a voice never used.
    state.generation = state.generation >= kMaxGeneration ? 1 : state.generation + 1;
    state.start = frame;
    state.end = frame + static_cast<int64_t>(sample->FrameCount());
    state.stop = state.end;
    state.volume = kDefaultVolume;

    m_lastPlayFrame = frame;
    MixCommand command;
    command.kind = MixCommand::Kind::Play;
    command.frame = frame;
    command.voice = chosen;
    command.generation = state.generation;
    command.volume = kDefaultVolume;
    // The command holds its own reference, so FreeSample may come before the callback has taken
    // the command.
    command.sample = sample;
    m_pending.push_back(std::move(command));
    return static_cast<int>((state.generation << kVoiceBits) | static_cast<uint32_t>(chosen));
}

bool AudioEngine::Stop(int channel)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const int voice = VoiceOfLocked(channel);
    if (voice < 0) {
        return Fail(kAudioErrInvalidParam);
    }
    VoiceState& state = m_voices[static_cast<std::size_t>(voice)];
    // A stop given before its sound's scheduled start cancels it; one given
    // after an earlier stop of the same sound changes nothing.
    const int64_t frame = std::max(CommandFrameLocked(), state.start);
    if (frame < state.stop) {
        state.stop = frame;
        // A sound on frames 500 to 1500 stopped at 800 keeps its voice until the fade ends, or
        // until 1500 if that is sooner. Stopped at 500 it has nothing to fade and frees the voice
        // at once.
        state.end = frame == state.start ? frame : std::min(state.end, frame + Mixer::kFadeFrames);
        MixCommand command;
        command.kind = MixCommand::Kind::Stop;
        command.frame = frame;
        command.voice = voice;
        command.generation = state.generation;
        m_pending.push_back(std::move(command));
    }
    return true;
}

bool AudioEngine::SetVolume(int channel, int volume)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const int voice = VoiceOfLocked(channel);
    if (voice < 0) {
        return Fail(kAudioErrInvalidParam);
    }
    VoiceState& state = m_voices[static_cast<std::size_t>(voice)];
    // Recorded even when no command follows, so GetVolume answers the clamped value for a sound
    // already stopped too.
    state.volume = std::clamp(volume, 0, kMaxVolume);
    // A change given before the sound's scheduled start is moved to its first frame.
    const int64_t frame = std::max(CommandFrameLocked(), state.start);
    if (frame < state.stop) {
        MixCommand command;
        command.kind = MixCommand::Kind::Volume;
        command.frame = frame;
        command.voice = voice;
        command.generation = state.generation;
        command.volume = state.volume;
        m_pending.push_back(std::move(command));
    }
    return true;
}

int AudioEngine::GetVolume(int channel)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const int voice = VoiceOfLocked(channel);
    if (voice < 0) {
        Fail(kAudioErrInvalidParam);
        return -1;
    }
    return m_voices[static_cast<std::size_t>(voice)].volume;
}

double AudioEngine::GetOutputTime() const
{
    int64_t rendered = 0;
    bool seen = false;
    std::chrono::steady_clock::time_point last;
    {
        // The three values are copied under one lock so that they belong to the same callback.
        std::lock_guard<std::mutex> guard(m_lock);
        rendered = m_nextBufferFrame;
        seen = m_callbackSeen && !m_clockHeld;
        last = m_lastCallback;
    }
    double frames = static_cast<double>(rendered);
    // Offline, the frames pulled are the whole clock.
    if (seen && m_device != 0) {
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - last).count();
        // With a buffer of 256 at 44100 Hz, 3 ms after a callback adds about 132 frames; 20 ms
        // would be 882 and is held at 256, so a late callback does not let the clock run ahead.
        frames += std::clamp(elapsed * m_rate, 0.0, static_cast<double>(m_bufferFrames));
    }
    return frames / m_rate;
}

AudioEngine::RenderClock AudioEngine::GetRenderClock() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return {m_nextBufferFrame, m_lastCallback};
}

void AudioEngine::SetCommandTime(double outputSeconds)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_hasCommandTime = true;
    m_commandTime = std::max(outputSeconds, 0.0);
}

void AudioEngine::ClearCommandTime()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_hasCommandTime = false;
}

void SDLCALL AudioEngine::AudioCallback(void* self, Uint8* stream, int length)
{
    static_cast<AudioEngine*>(self)->Render(stream, length);
}

void AudioEngine::Render(Uint8* stream, int length)
{
    const int frames = length / kBytesPerFrame;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Swapping keeps the lock short; the mixing below runs without it, so a Play does not wait
        // for a whole buffer to be mixed.
        m_callbackBatch.swap(m_pending);
        // Moved on under the same lock as the swap: a command given while this buffer is being
        // mixed missed the batch, and is placed after the buffer.
        m_nextBufferFrame += frames;
        m_lastCallback = std::chrono::steady_clock::now();
        m_callbackSeen = true;
        m_clockHeld = false;
    }
    m_mixer.Queue(m_callbackBatch);
    m_mixer.Render(reinterpret_cast<int16_t*>(stream), frames);
    // Being kept running counts as sounding, so the idle time starts at the release and not where
    // the silence began.
    const bool silent = m_mixer.IsSilent() && !m_keepRunning;
    std::lock_guard<std::mutex> guard(m_lock);
    if (!silent) {
        m_idleSinceFrame = -1;
    } else if (m_idleSinceFrame < 0) {
        // Set once, at the end of the first silent buffer, and left alone while the silence lasts;
        // IdleSecondsLeftLocked measures from it.
        m_idleSinceFrame = m_nextBufferFrame;
    }
}
