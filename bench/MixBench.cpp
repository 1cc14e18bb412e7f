// SPDX-License-Identifier: MIT
// Renders the shipped sounds through the program's own mixer and reports how
// clean the mix is: every combination of three sounds at full volume on one
// frame (clipped samples, peak, the limiter's gain reduction), and every
// sound cut by the next beat of a one-slot wheel at 60 ms and 250 ms (frames
// from the cut to silence, the largest change of the sound's gain from one
// frame to the next). Prints, judges nothing.
//
// Usage: drovana_mix_bench [catalogue]   (default Sounds/sounds.xml, run
// from the project folder; the catalogue names files under "Sounds").
#include "Mixer.h"
#include "SampleData.h"
#include "SoundCatalogue.h"

#include <wx/init.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr int kRate = 44100;
constexpr int kBuffer = 256;
constexpr int kOnset = 1000;
// A hard cut: the gain falls from full to nothing in one frame.
constexpr int16_t kProbe = 32767;

struct Shipped
{
    std::string name;
    std::shared_ptr<const SampleData> sample;
};

MixCommand Command(MixCommand::Kind kind, int64_t frame, int voice, std::shared_ptr<const SampleData> sample = {})
{
    MixCommand c;
    c.kind = kind;
    c.frame = frame;
    c.voice = voice;
    c.generation = 1;
    c.volume = Mixer::kMaxVolume;
    c.sample = std::move(sample);
    return c;
}

// Queues commands, renders buffer by buffer until every voice has ended and
// the look-ahead has been given out, and answers the interleaved output.
std::vector<int16_t> Render(Mixer& mixer, std::vector<MixCommand> commands, int voices, int64_t atLeast)
{
    mixer.Reset();
    mixer.Queue(commands);
    std::vector<int16_t> out;
    std::vector<int16_t> buffer(static_cast<std::size_t>(kBuffer) * Mixer::kChannels);
    auto playing = [&] {
        for (int v = 0; v < voices; ++v) {
            if (mixer.IsVoicePlaying(v)) {
                return true;
            }
        }
        return false;
    };
    int64_t tail = -1;
    while (mixer.RenderedFrames() < atLeast || playing() || tail < 0 || mixer.RenderedFrames() < tail) {
        if (tail < 0 && mixer.RenderedFrames() >= atLeast && !playing()) {
            tail = mixer.EarliestCommandFrame();
        }
        mixer.Render(buffer.data(), kBuffer);
        out.insert(out.end(), buffer.begin(), buffer.end());
    }
    return out;
}

double Db(double ratio)
{
    return ratio > 0 ? 20.0 * std::log10(ratio) : -999.0;
}

double Percentile(std::vector<double> values, double p)
{
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(std::lround(p * static_cast<double>(values.size() - 1)))];
}

// Each sound alone at 255: the mixer's output should be the sample times the
// master gain, untouched by the limiter.
void Singles(const std::vector<Shipped>& sounds)
{
    Mixer mixer;
    long limited = 0;
    double worstError = 0.0;
    for (const Shipped& sound : sounds) {
        const std::vector<int16_t> out =
            Render(mixer, {Command(MixCommand::Kind::Play, kOnset, 0, sound.sample)}, 1, kOnset + 1);
        limited += mixer.GetLimiter().LowestGain() < 1.0f ? 1 : 0;
        const int16_t* in = sound.sample->Frames();
        for (std::size_t i = 0; i < sound.sample->FrameCount() * Mixer::kChannels; ++i) {
            const double exact = in[i] * static_cast<double>(Mixer::kMasterGain);
            worstError = std::max(worstError, std::fabs(out[kOnset * Mixer::kChannels + i] - exact));
        }
    }
    std::printf("Each sound alone at 255: %ld of %zu turned down by the limiter; largest difference from the sample "
                "times the master gain: %.2f of a step\n\n",
                limited, sounds.size(), worstError);
}

void Triples(const std::vector<Shipped>& sounds)
{
    Mixer mixer;
    long triples = 0;
    long clippedTriples = 0;
    long clippedSamples = 0;
    long limited = 0;
    std::vector<double> peaks;
    std::vector<double> reductions;
    std::string worst;
    double worstPeak = -1000;
    const std::size_t n = sounds.size();
    for (std::size_t a = 0; a < n; ++a) {
        for (std::size_t b = a; b < n; ++b) {
            for (std::size_t c = b; c < n; ++c) {
                std::vector<MixCommand> commands = {Command(MixCommand::Kind::Play, kOnset, 0, sounds[a].sample),
                                                    Command(MixCommand::Kind::Play, kOnset, 1, sounds[b].sample),
                                                    Command(MixCommand::Kind::Play, kOnset, 2, sounds[c].sample)};
                const std::vector<int16_t> out = Render(mixer, std::move(commands), 3, kOnset + 1);
                long clipped = 0;
                int peak = 0;
                for (int16_t s : out) {
                    clipped += (s == 32767 || s == -32768) ? 1 : 0;
                    peak = std::max(peak, std::abs(static_cast<int>(s)));
                }
                ++triples;
                clippedSamples += clipped;
                clippedTriples += clipped > 0 ? 1 : 0;
                const double peakDb = Db(peak / 32768.0);
                peaks.push_back(peakDb);
                const double reduction = std::max(0.0, -Db(mixer.GetLimiter().LowestGain()));
                reductions.push_back(reduction);
                limited += reduction > 0 ? 1 : 0;
                if (peakDb > worstPeak) {
                    worstPeak = peakDb;
                    worst = sounds[a].name + " + " + sounds[b].name + " + " + sounds[c].name;
                }
            }
        }
    }
    std::printf("## Three sounds at volume 255 on one frame (%zu sounds, every combination, repeats allowed)\n\n", n);
    std::printf("| triples | with clipped samples | clipped samples | peak dBFS median | peak dBFS max | "
                "limited triples | gain reduction median (dB) | p95 | max |\n|---|---|---|---|---|---|---|---|---|\n");
    std::printf("| %ld | %ld | %ld | %.2f | %.2f | %ld (%.0f %%) | %.2f | %.2f | %.2f |\n\n", triples, clippedTriples,
                clippedSamples, Percentile(peaks, 0.5), Percentile(peaks, 1.0), limited,
                100.0 * static_cast<double>(limited) / static_cast<double>(triples), Percentile(reductions, 0.5),
                Percentile(reductions, 0.95), Percentile(reductions, 1.0));
    std::printf("Loudest triple: %s\n\n", worst.c_str());
}

struct Cut
{
    long toSilence = -1; // frames from the cut to the first frame of lasting silence
    double largestStep = 0.0;
    double levelBefore = -999.0; // dBFS of the cut sound just before its cut
};

// One wheel with one slot: the sound, then at the next beat the stop of it
// and the same sound again on another voice (as WheelTrack does). The cut
// sound is measured alone; its gain is read from a full-scale probe given
// the same commands, as the sound's own quiet frames round too coarsely to
// show a per-frame gain.
Cut MeasureCut(Mixer& mixer, const std::shared_ptr<const SampleData>& sample, int beatFrames)
{
    const int64_t cut = kOnset + beatFrames;
    Cut result;
    if (static_cast<int64_t>(sample->FrameCount()) <= beatFrames) {
        return result; // over before the next beat: nothing is cut
    }
    const auto run = [&](const std::shared_ptr<const SampleData>& what) {
        return Render(mixer,
                      {Command(MixCommand::Kind::Play, kOnset, 0, what), Command(MixCommand::Kind::Stop, cut, 0)}, 1,
                      cut + 1);
    };
    const std::vector<int16_t> out = run(sample);
    long lastSound = -1;
    for (long f = 0; 2 * f < static_cast<long>(out.size()); ++f) {
        if (out[2 * f] != 0 || out[2 * f + 1] != 0) {
            lastSound = f;
        }
    }
    result.toSilence = lastSound + 1 - cut;
    int before = 0;
    for (long f = cut - 64; f < cut; ++f) {
        before = std::max({before, std::abs(static_cast<int>(out[2 * f])), std::abs(static_cast<int>(out[2 * f + 1]))});
    }
    result.levelBefore = Db(before / 32768.0);

    const std::vector<int16_t> probe =
        run(std::make_shared<SampleData>(std::vector<int16_t>(sample->FrameCount() * Mixer::kChannels, kProbe)));
    const double full = kProbe * Mixer::kMasterGain;
    double previous = probe[2 * (cut - 1)] / full;
    for (long f = cut; 2 * f < static_cast<long>(probe.size()); ++f) {
        const double gain = probe[2 * f] / full;
        result.largestStep = std::max(result.largestStep, std::fabs(gain - previous));
        previous = gain;
    }
    return result;
}

void Cuts(const std::vector<Shipped>& sounds)
{
    Mixer mixer;
    std::printf("## One wheel cutting each sound at its next beat\n\n");
    std::printf("| sound | beat (ms) | level before the cut (dBFS) | frames to silence | largest gain step |\n"
                "|---|---|---|---|---|\n");
    for (int beatMs : {60, 250}) {
        long cuts = 0;
        long fewest = 1L << 30;
        long most = 0;
        double step = 0;
        for (const Shipped& sound : sounds) {
            const Cut cut = MeasureCut(mixer, sound.sample, kRate * beatMs / 1000);
            if (cut.toSilence < 0) {
                continue;
            }
            ++cuts;
            fewest = std::min(fewest, cut.toSilence);
            most = std::max(most, cut.toSilence);
            step = std::max(step, cut.largestStep);
            std::printf("| %s | %d | %.1f | %ld | 1/%.0f |\n", sound.name.c_str(), beatMs, cut.levelBefore, cut.toSilence,
                        cut.largestStep > 0 ? 1.0 / cut.largestStep : 0.0);
        }
        std::printf("| **all %ld cuts** | %d | | %ld–%ld (%.2f–%.2f ms) | 1/%.0f |\n", cuts, beatMs, fewest, most,
                    1000.0 * fewest / kRate, 1000.0 * most / kRate, step > 0 ? 1.0 / step : 0.0);
    }
    std::printf("\n");
}
} // namespace

int main(int argc, char** argv)
{
    wxInitializer wx;
    const wxString catalogue = argc > 1 ? wxString(argv[1]) : wxString("Sounds/sounds.xml");
    SoundSetArray sets;
    if (!LoadSoundCatalogue(sets, catalogue)) {
        std::fprintf(stderr, "cannot read the catalogue %s\n", catalogue.utf8_str().data());
        return 1;
    }
    std::vector<Shipped> sounds;
    for (const SoundSet& set : sets) {
        for (const Sound& sound : set.m_sounds) {
            SampleData::LoadError error;
            auto sample = SampleData::Load(sound.m_sampleFile.utf8_string(), kRate, error);
            if (!sample) {
                std::fprintf(stderr, "%s\n", error.text.c_str());
                return 1;
            }
            sounds.push_back({(set.m_name + ": " + sound.m_name).utf8_string(), std::move(sample)});
        }
    }
    std::printf("Master gain %.2f dB, limiter ceiling %.2f dBFS, look-ahead %d frames, fade %d frames (%.2f ms)\n\n",
                Db(Mixer::kMasterGain), Db(Mixer::kCeiling / 32768.0), Mixer::kLatencyFrames, Mixer::kFadeFrames,
                1000.0 * Mixer::kFadeFrames / kRate);
    Singles(sounds);
    Cuts(sounds);
    Triples(sounds);
    return 0;
}
