// SPDX-License-Identifier: MIT
#pragma once

#include "AudioOutputSettings.h"
#include "Mixer.h"
#include "SampleData.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

// Error codes of the audio layer; the sound system turns them into texts.
enum AudioErrorCode
{
    kAudioErrNone = 0,
    kAudioErrAlreadyInitialized = 1,
    kAudioErrUninitialized = 2,
    kAudioErrInit = 3,
    kAudioErrFileNotFound = 9,
    kAudioErrFileFormat = 10,
    kAudioErrFileBad = 11,
    kAudioErrMemory = 12,
    kAudioErrInvalidParam = 14,
    kAudioErrChannelAlloc = 16,
};

// The sample-playback layer: an SDL audio device fed by our own Mixer, a table
// of decoded samples, and channel handles for the sounds that play.
//
// Calls come from one thread at a time: the GUI's, and at start-up the
// thread that opens the output, which the GUI's joins before it uses the
// layer. The audio callback only takes the command vector handed over under
// m_lock, which the calling side holds for a handful of operations and never
// while it decodes or waits.
//
// Every Play, Stop and SetVolume happens at one frame of the output stream:
// the frame of the command time (SetCommandTime), or the first frame the
// mixer has not mixed yet (the next buffer's start plus the limiter's short
// look-ahead, see Mixer) when no time is set or that frame has passed.
//
// A Stop fades its sound out over Mixer::kFadeFrames from its frame, and the
// voice stays busy (its handle live) until the fade has ended; a Stop that
// comes before its sound's first frame cancels the sound.
//
// An open output that has sounded nothing for a few seconds of output
// (SetIdleSeconds), while nobody keeps it running (KeepRunning) or holds it
// (SetPaused), is closed by a thread of the layer's own: an open stream,
// even of silence, keeps the audio thread and a sound server waking every
// buffer. The layer stays open (IsOpen, IsSuspended) and the next Play,
// SetPaused or KeepRunning(true) opens the device again with the same
// settings. The output clock stands still while the device is closed and
// goes on from there: the resumed stream's first frame is the frame the clock
// stood at, so a command time taken from the clock keeps its distance to
// the first frame heard.
class AudioEngine
{
public:
    static constexpr float kVersion = 3.70f;
    static constexpr int kSampleRate = 44100;
    static constexpr int kBufferFrames = 256;
    static constexpr int kMaxChannels = Mixer::kMaxVoices;
    static constexpr int kMaxVolume = Mixer::kMaxVolume;
    static constexpr int kDefaultVolume = kMaxVolume;
    // Seconds of output without sound after which the device is closed.
    static constexpr double kDefaultIdleSeconds = 3.0;

    // Output: SDL chooses the audio driver (SDL_AUDIODRIVER is honoured).
    static constexpr int kOutputAuto = 0;
    // Driver 0 is the system's default device; n > 0 is SDL's n-th playback
    // device counted from 1.
    static constexpr int kDriverDefault = 0;
    // Our own mixer is the only one.
    static constexpr int kMixerAuto = 0;

    AudioEngine();
    virtual ~AudioEngine();

    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // The layer the program plays through; lives until the process ends.
    static AudioEngine& Default();

    virtual float GetVersion() const;
    // Test seam: makes GetVersion answer another number.
    void SetReportedVersionForTesting(float version) { m_reportedVersion = version; }

    // Choices made before Init; after it they answer false (error 1).
    virtual bool SetOutput(int output);
    virtual bool SetDriver(int driver);
    virtual bool SetMixer(int mixer);

    // The device and buffer size Init opens with (its rate is Init's);
    // before Init, after it false (error 1). Values outside the offered
    // ones are moved to the nearest (AudioOutputSettings::Normalised).
    bool SetOutputSettings(const AudioOutputSettings& settings);
    // What the output was last opened (or is to be opened) with; once
    // opened, the buffer size the driver's choice came to.
    const AudioOutputSettings& GetOutputSettings() const { return m_settings; }

    // Opens the device at rate with up to maxChannels sounds at once.
    virtual bool Init(int rate, int maxChannels, unsigned flags);
    // Closes the device and frees every sample; answers true, open or not.
    virtual bool Close();
    bool IsOpen() const { return m_device != 0 || m_offline || m_suspended; }
    // Open, but the device is closed for being idle (see above).
    bool IsSuspended() const { return m_suspended; }
    // Output seconds without sound before the device closes; 0 or less: never.
    void SetIdleSeconds(double seconds);
    double GetIdleSeconds() const;
    // While kept running (a playback runs), the device is not closed however
    // long it is silent; KeepRunning(true) opens a closed device again.
    // False, with the error of the opening, when it does not open.
    bool KeepRunning(bool keep);
    // Opens the layer with no device: nothing plays, and the caller pulls the
    // output with RenderOffline, block after block, through the same command
    // placement and the same mixer as a device's callback would. The output
    // clock is the frames pulled so far. False when already open.
    bool OpenOffline(int rate, int maxChannels);
    // Renders the next frames (frames x 2 interleaved 16-bit) of an offline
    // layer; does nothing when the layer is not offline.
    void RenderOffline(int16_t* out, int frames);

    // After Init: closes the device and opens it again as settings say,
    // keeping every loaded sample (converted once to the new rate when it
    // changes; handles stay valid). Whatever played is cut and the output
    // clock starts again from 0. False, with error 3 and no device open,
    // when the device does not open; the samples are kept for another
    // Reopen. False with error 12 and nothing changed when a sample cannot
    // be converted; error 2 before Init.
    bool Reopen(const AudioOutputSettings& settings);
    // Closes the device only (it is gone, or about to be replaced): the
    // samples stay for a Reopen.
    void CloseDevice();
    // SDL's id of the open device (0 when none), as its device events name it.
    SDL_AudioDeviceID GetDeviceId() const { return m_device; }
    // How many times a device has been opened. SDL gives the next device it
    // opens the id of one it closed, so an id names a device only together
    // with the opening it came from. Safe to read from any thread (SDL
    // reports a removal on its own).
    unsigned GetOpenings() const { return m_openings.load(); }
    // SDL's reason why the device last failed to open; empty after it opened.
    const std::string& GetOpenErrorText() const { return m_openErrorText; }
    // The samples loaded and not freed.
    std::size_t GetSampleCount() const { return m_samples.size(); }

    // SDL's playback devices by name, in SDL's order; empty before Init.
    static std::vector<std::string> OutputDeviceNames();
    // The name of SDL's audio driver in use ("pulseaudio", "alsa", "disk"),
    // empty before Init.
    static std::string DriverName();
    // Holds the output (the device plays silence, the output clock stops
    // within one buffer) so that a group of commands can be given before any
    // of their frames renders; a device closed for being idle opens again,
    // held or not. False when no device is open.
    bool SetPaused(bool paused);

    // Decodes a sample file into the table; null on failure. The sample
    // stays valid until FreeSample or Close.
    virtual SampleData* LoadSample(const std::string& utf8Path);
    // Reads only the header of a sample file (SampleData::CheckHeader):
    // false, with the error code and text a LoadSample of it would leave,
    // when LoadSample would fail before decoding; true when it would go on
    // to decode. Loads nothing.
    virtual bool CheckSample(const std::string& utf8Path);
    // Why the last LoadSample (or CheckSample) failed, as "<path>: <reason>";
    // empty after one that succeeded.
    const std::string& GetLoadErrorText() const { return m_loadErrorText; }
    virtual bool FreeSample(SampleData* sample);

    // Answers the channel handle, or -1. A handle names one sound: once its
    // voice has been given to a later sound, the handle is refused.
    virtual int Play(SampleData* sample);
    virtual bool Stop(int channel);
    // volume is clamped to 0..255.
    virtual bool SetVolume(int channel, int volume);
    virtual int GetVolume(int channel);

    virtual int GetError() const { return m_error; }

    // Seconds of output rendered, advanced between callbacks by the steady
    // clock but never more than one buffer past what has been rendered;
    // 0 before the first callback.
    double GetOutputTime() const;
    void SetCommandTime(double outputSeconds);
    void ClearCommandTime();

    // Frames rendered so far and the moment the latest buffer was, for
    // measuring how long a command waits for its buffer (bench/latency).
    struct RenderClock
    {
        int64_t frames = 0;
        std::chrono::steady_clock::time_point at;
    };
    RenderClock GetRenderClock() const;
    // The output frame the latest Play placed its sound on; -1 before any.
    int64_t GetLastPlayFrame() const { return m_lastPlayFrame; }

    int GetRate() const { return m_rate; }
    int GetBufferFrames() const { return m_bufferFrames; }

protected:
    // SDL_OpenAudioDevice; tests put a device that is not there in its place.
    virtual SDL_AudioDeviceID OpenSdlDevice(const char* name, const SDL_AudioSpec& wanted, SDL_AudioSpec& obtained);

private:
    struct VoiceState
    {
        uint32_t generation = 0; // 0: never used
        int64_t start = 0;
        int64_t end = 0; // first frame at which the voice is free again
        int64_t stop = 0; // frame of the stop that fades it, or its sample end
        int volume = kDefaultVolume;
    };

    static void SDLCALL AudioCallback(void* self, Uint8* stream, int length);
    void Render(Uint8* stream, int length);

    bool Fail(int code);
    // Opens m_device as settings say, at m_rate, with the clock at 0; false
    // (error 3) when SDL cannot open it. With m_deviceLock held.
    bool OpenDevice(const AudioOutputSettings& settings);
    // Opens the SDL device as settings say, paused or playing; the clock and
    // the mixer stay as they are. With m_deviceLock held.
    bool OpenSdl(const AudioOutputSettings& settings, bool paused);
    // With m_deviceLock held.
    void CloseDeviceLocked();
    // Closes the device of an idle output / opens it again; m_deviceLock held.
    void SuspendLocked();
    bool ResumeLocked();
    // Play with m_deviceLock held and the device open.
    int PlayLocked(const std::shared_ptr<SampleData>& sample);
    // The idle thread: closes the device once the output has been idle long
    // enough, sleeping in between.
    void WatchIdle();
    // With m_deviceLock and m_lock held: seconds left before an open device
    // may close, or a negative number when it is not to close at all now.
    double IdleSecondsLeftLocked() const;
    void StartIdleThread();
    void StopIdleThread();
    // With m_lock held: the frame at which a command given now takes effect.
    int64_t CommandFrameLocked() const;
    // With m_lock held: the voice of a live handle, or -1.
    int VoiceOfLocked(int channel) const;
    void ResetState();

    float m_reportedVersion = kVersion;
    int m_output = kOutputAuto;
    int m_driver = kDriverDefault;
    int m_mixerType = kMixerAuto;
    int m_error = kAudioErrNone;
    std::string m_loadErrorText;
    std::string m_openErrorText;

    AudioOutputSettings m_settings;
    // SDL's audio is started (Init succeeded, Close not yet called); the
    // device itself may be closed in between (CloseDevice, a failed Reopen).
    bool m_started = false;
    std::atomic<SDL_AudioDeviceID> m_device{0};
    std::atomic<unsigned> m_openings{0};
    std::atomic<bool> m_offline{false};

    // Opening and closing the device, between the calling side and the idle
    // thread; taken before m_lock, never inside it.
    mutable std::mutex m_deviceLock;
    std::condition_variable m_idleWake;
    std::thread m_idleThread;
    bool m_idleQuit = false;
    std::atomic<bool> m_suspended{false};
    bool m_paused = false;
    std::atomic<bool> m_keepRunning{false};
    double m_idleSeconds = kDefaultIdleSeconds;
    int m_rate = kSampleRate;
    int m_bufferFrames = kBufferFrames;
    int m_voiceCount = kMaxChannels;

    std::unordered_map<const SampleData*, std::shared_ptr<SampleData>> m_samples;

    // Shared with the audio callback, under m_lock.
    mutable std::mutex m_lock;
    std::vector<MixCommand> m_pending;
    int64_t m_nextBufferFrame = 0;
    bool m_callbackSeen = false;
    std::chrono::steady_clock::time_point m_lastCallback;
    // The clock stands at m_nextBufferFrame: the device is closed for being
    // idle, or opened again and not yet called back.
    bool m_clockHeld = false;
    // First frame of the silence the output has been in (nothing playing,
    // nothing waiting, not kept running); -1 while it sounds.
    int64_t m_idleSinceFrame = -1;

    // Calling side only.
    std::vector<VoiceState> m_voices;
    bool m_hasCommandTime = false;
    int64_t m_lastPlayFrame = -1;
    double m_commandTime = 0.0;

    // Audio callback only.
    Mixer m_mixer;
    std::vector<MixCommand> m_callbackBatch;
};
