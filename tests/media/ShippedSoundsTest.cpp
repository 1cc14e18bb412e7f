// SPDX-License-Identifier: MIT
// Checks the sound sets, samples and pictures that ship in Sounds/ and
// resource/: a regeneration of them by the tools can break any of these.
#include "TestSupport.h"

#include <ebur128.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <wx/filename.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const int kSampleRate = 44100;
const size_t kMinSets = 3;
const size_t kMinSoundsPerSet = 6;
// The hit must start at once so that beats land on their frame: the first
// frame above -60 dBFS lies within the first few frames.
const sf_count_t kMaxOnsetFrame = 8;
const double kOnsetLevel = 0.001;
// A loud first sample would click.
const double kMaxFirstSample = 0.05;
// The kits are levelled by loudness (tools/kits.py): each sample's highest
// momentary loudness (400 ms window stepped by 10 ms, a mono sample counted
// on both speakers as the program plays it) sits at the common reference
// plus its role's offset, and no inter-sample peak passes -1 dBTP.
const double kReferenceLufs = -20.0;
const double kSoundToleranceLu = 0.5;
const double kSetReferenceToleranceLu = 1.0;
const double kTruePeakCeilingDb = -1.0;
const size_t kLoudnessStepFrames = 441;
const double kMaxLengthSeconds = 2.5;
const double kMaxDcOffset = 0.01;
// A pixel this close to white but not white is an edge the white mask misses.
const int kNearWhite = 235;

wxString SoundsDir() { return SourceDir() + wxFILE_SEP_PATH + "Sounds"; }
wxString ResourceDir() { return SourceDir() + wxFILE_SEP_PATH + "resource"; }
wxString InSounds(const wxString& rel) { return SoundsDir() + wxFILE_SEP_PATH + rel; }

struct CatalogueSound {
    wxString set, name, description, icon, sample;
};

// Reads the catalogue the way the program expects it: sets by their NAME
// attribute, sounds with their four texts. Answers false on a bad shape.
bool ReadCatalogue(std::vector<wxString>& sets, std::vector<CatalogueSound>& sounds)
{
    wxXmlDocument doc;
    if (!doc.Load(InSounds("sounds.xml"), "UTF-8") || !doc.GetRoot() ||
        doc.GetRoot()->GetName().Upper() != "DROVANASOUNDS") {
        return false;
    }
    const wxXmlNode* soundSets = nullptr;
    for (wxXmlNode* n = doc.GetRoot()->GetChildren(); n && !soundSets; n = n->GetNext()) {
        if (n->GetType() == wxXML_ELEMENT_NODE && n->GetName().Upper() == "SOUNDSETS") {
            soundSets = n;
        }
    }
    if (!soundSets) {
        return false;
    }
    for (wxXmlNode* s = soundSets->GetChildren(); s; s = s->GetNext()) {
        if (s->GetType() != wxXML_ELEMENT_NODE || s->GetName().Upper() != "SOUNDSET") {
            continue;
        }
        wxString setName;
        if (!s->GetAttribute("NAME", &setName)) {
            return false; // every shipped set names itself
        }
        sets.push_back(setName);
        for (wxXmlNode* snd = s->GetChildren(); snd; snd = snd->GetNext()) {
            if (snd->GetType() != wxXML_ELEMENT_NODE || snd->GetName().Upper() != "SOUND") {
                continue;
            }
            CatalogueSound cs;
            cs.set = setName;
            for (wxXmlNode* f = snd->GetChildren(); f; f = f->GetNext()) {
                const wxString tag = f->GetName().Upper();
                const wxString text = f->GetNodeContent();
                if (tag == "NAME") cs.name = text;
                else if (tag == "DESCRIPTION") cs.description = text;
                else if (tag == "ICON") cs.icon = text;
                else if (tag == "FILENAME") cs.sample = text;
            }
            sounds.push_back(cs);
        }
    }
    return true;
}

// A 24-bit uncompressed BMP, as the program's bitmap loader reads it.
struct Bmp {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb; // top row first
    bool White(int x, int y) const
    {
        const unsigned char* p = &rgb[3 * (static_cast<size_t>(y) * width + x)];
        return p[0] == 255 && p[1] == 255 && p[2] == 255;
    }
    bool NearWhite(int x, int y) const
    {
        const unsigned char* p = &rgb[3 * (static_cast<size_t>(y) * width + x)];
        return !White(x, y) && p[0] >= kNearWhite && p[1] >= kNearWhite && p[2] >= kNearWhite;
    }
};

uint32_t Le(const std::vector<unsigned char>& b, size_t at, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        v = (v << 8) | b[at + i];
    }
    return v;
}

// Answers an empty message when the file is a 24-bit BMP, else why not.
std::string ReadBmp(const wxString& path, Bmp& out)
{
    std::ifstream in(path.fn_str(), std::ios::binary);
    if (!in) {
        return "cannot open";
    }
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') {
        return "not a BMP";
    }
    const uint32_t offset = Le(b, 10, 4);
    const int32_t w = static_cast<int32_t>(Le(b, 18, 4));
    const int32_t h = static_cast<int32_t>(Le(b, 22, 4));
    if (Le(b, 28, 2) != 24 || Le(b, 30, 4) != 0) {
        return "not 24-bit uncompressed";
    }
    if (w <= 0 || h == 0) {
        return "bad size";
    }
    const int rows = std::abs(h);
    const size_t stride = (static_cast<size_t>(w) * 3 + 3) & ~static_cast<size_t>(3);
    if (b.size() < offset + stride * rows) {
        return "truncated";
    }
    out.width = w;
    out.height = rows;
    out.rgb.assign(static_cast<size_t>(w) * rows * 3, 0);
    for (int y = 0; y < rows; ++y) {
        const size_t row = offset + stride * (h > 0 ? rows - 1 - y : y); // bottom-up unless negative
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < 3; ++c) {
                out.rgb[3 * (static_cast<size_t>(y) * w + x) + c] = b[row + 3 * x + 2 - c];
            }
        }
    }
    return "";
}

// Hats and shakers sit 4 LU under the reference, bells and wood clicks 2 LU;
// drums and cymbals at it. Keyed by the sample's file name.
double RoleOffsetLu(const wxString& sample)
{
    static const std::set<wxString> hatsAndShakers = {
        "hihat-closed", "hihat-pedal", "hihat-open", "808-hihat-closed", "808-hihat-open",
        "maracas", "tambourine", "guiro"};
    static const std::set<wxString> bellsAndWood = {
        "cowbell", "agogo", "claves", "woodblock", "808-cowbell", "808-clave"};
    const wxString stem = wxFileName(sample).GetName();
    if (hatsAndShakers.count(stem)) {
        return -4.0;
    }
    return bellsAndWood.count(stem) ? -2.0 : 0.0;
}

struct Loudness {
    double momentaryMaxLufs = -HUGE_VAL;
    double truePeakDb = -HUGE_VAL;
};

double Db(double linear) { return linear > 0 ? 20 * std::log10(linear) : -HUGE_VAL; }

// Measures with libebur128, the way tools/loudness.py levels the samples.
Loudness MeasureLoudness(const std::vector<float>& mono, int rate)
{
    Loudness out;
    std::unique_ptr<ebur128_state, void (*)(ebur128_state*)> st(
        ebur128_init(1, static_cast<unsigned long>(rate), EBUR128_MODE_M | EBUR128_MODE_TRUE_PEAK),
        [](ebur128_state* s) { ebur128_destroy(&s); });
    if (!st || ebur128_set_channel(st.get(), 0, EBUR128_DUAL_MONO) != EBUR128_SUCCESS) {
        ADD_FAILURE() << "libebur128 refused the set-up";
        return out;
    }
    for (size_t at = 0; at < mono.size(); at += kLoudnessStepFrames) {
        const size_t n = std::min(kLoudnessStepFrames, mono.size() - at);
        double momentary = -HUGE_VAL;
        if (ebur128_add_frames_float(st.get(), &mono[at], n) != EBUR128_SUCCESS ||
            ebur128_loudness_momentary(st.get(), &momentary) != EBUR128_SUCCESS) {
            ADD_FAILURE() << "libebur128 failed at frame " << at;
            return out;
        }
        out.momentaryMaxLufs = std::max(out.momentaryMaxLufs, momentary);
    }
    double truePeak = 0;
    if (ebur128_true_peak(st.get(), 0, &truePeak) == EBUR128_SUCCESS) {
        out.truePeakDb = Db(truePeak);
    }
    return out;
}

struct SampleFacts {
    int rate = 0, channels = 0;
    sf_count_t frames = 0, onset = -1;
    double peak = 0, first = 0, dc = 0;
    std::vector<float> mono;
};

// Decodes with libsndfile, as the audio output does; false when it cannot.
bool ReadSample(const wxString& path, SampleFacts& facts)
{
    SF_INFO info{};
    SNDFILE* f = sf_open(path.utf8_str(), SFM_READ, &info);
    if (!f) {
        return false;
    }
    facts.rate = info.samplerate;
    facts.channels = info.channels;
    facts.frames = info.frames;
    std::vector<float> data(static_cast<size_t>(info.frames) * info.channels);
    const sf_count_t got = sf_readf_float(f, data.data(), info.frames);
    sf_close(f);
    if (got != info.frames || info.frames == 0 || info.channels < 1) {
        return false;
    }
    double sum = 0;
    for (sf_count_t i = 0; i < info.frames; ++i) {
        double mono = 0;
        for (int c = 0; c < info.channels; ++c) {
            const double v = data[static_cast<size_t>(i) * info.channels + c];
            facts.peak = std::max(facts.peak, std::fabs(v));
            mono += v / info.channels;
            if (i == 0) {
                facts.first = std::max(facts.first, std::fabs(v));
            }
        }
        if (facts.onset < 0 && std::fabs(mono) > kOnsetLevel) {
            facts.onset = i;
        }
        facts.mono.push_back(static_cast<float>(mono));
        sum += mono;
    }
    facts.dc = sum / info.frames;
    return true;
}

class ShippedSounds : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ReadCatalogue(m_sets, m_sounds)) << "Sounds/sounds.xml"; }
    std::vector<wxString> m_sets;
    std::vector<CatalogueSound> m_sounds;
};

TEST_F(ShippedSounds, HasThreeNamedSetsOfAtLeastSixDescribedSounds)
{
    ASSERT_GE(m_sets.size(), kMinSets);
    std::set<wxString> distinct;
    for (const wxString& set : m_sets) {
        EXPECT_FALSE(set.IsEmpty());
        EXPECT_TRUE(distinct.insert(set).second) << "set named twice: " << set;
        size_t count = 0;
        for (const CatalogueSound& s : m_sounds) {
            count += s.set == set ? 1 : 0;
        }
        EXPECT_GE(count, kMinSoundsPerSet) << set;
    }
    for (const CatalogueSound& s : m_sounds) {
        EXPECT_FALSE(s.name.IsEmpty()) << s.set << " / " << s.sample;
        EXPECT_FALSE(s.description.IsEmpty()) << s.set << " / " << s.name;
        EXPECT_FALSE(s.icon.IsEmpty()) << s.set << " / " << s.name;
        EXPECT_FALSE(s.sample.IsEmpty()) << s.set << " / " << s.name;
        // The texts are used unchanged: stray blanks would show in the palette.
        EXPECT_EQ(s.name, wxString(s.name).Trim(true).Trim(false)) << s.name;
    }
}

TEST_F(ShippedSounds, EverySampleDecodesAt44100WithTheHitAtTheStart)
{
    for (const CatalogueSound& s : m_sounds) {
        SCOPED_TRACE(std::string(s.sample.utf8_str()));
        SampleFacts f;
        ASSERT_TRUE(ReadSample(InSounds(s.sample), f)) << "libsndfile cannot read it";
        EXPECT_EQ(f.rate, kSampleRate);
        EXPECT_LE(f.channels, 2);
        EXPECT_LE(static_cast<double>(f.frames) / f.rate, kMaxLengthSeconds);
        EXPECT_LT(f.peak, 1.0) << "clipped";
        EXPECT_GE(f.onset, 0) << "silent";
        EXPECT_LE(f.onset, kMaxOnsetFrame) << "silence before the hit";
        EXPECT_LE(f.first, kMaxFirstSample) << "starts with a click";
        EXPECT_LE(std::fabs(f.dc), kMaxDcOffset) << "DC offset";
    }
}

// The meter as the kits are levelled with: a sine at 1 kHz read on both
// speakers measures its RMS level as LUFS (0 dBFS sine = 0 LUFS), and a burst
// shorter than the 400 ms window counts for its share of the window.
TEST(ShippedSoundsLoudness, MeterReadsACalibrationSineAsBs1770Says)
{
    struct Case {
        const char* what;
        double seconds, amplitudeDb, lufs;
    } cases[] = {
        {"1 s sine at -20 dBFS", 1.0, -20.0, -20.0},
        {"100 ms burst at -20 dBFS", 0.1, -20.0, -20.0 + 10 * std::log10(0.1 / 0.4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<float> sine(static_cast<size_t>(c.seconds * kSampleRate));
        const double amplitude = std::pow(10.0, c.amplitudeDb / 20);
        for (size_t i = 0; i < sine.size(); ++i) {
            sine[i] = static_cast<float>(amplitude * std::sin(2 * std::acos(-1.0) * 997.0 * i / kSampleRate));
        }
        const Loudness l = MeasureLoudness(sine, kSampleRate);
        EXPECT_NEAR(l.momentaryMaxLufs, c.lufs, 0.2);
        EXPECT_NEAR(l.truePeakDb, c.amplitudeDb, 0.1);
    }
}

TEST_F(ShippedSounds, EverySoundSitsAtItsRolesLoudnessUnderMinusOneDbtp)
{
    std::map<wxString, std::vector<double>> setLevels; // loudness less the role's offset
    for (const CatalogueSound& s : m_sounds) {
        SCOPED_TRACE(std::string(s.sample.utf8_str()));
        SampleFacts f;
        ASSERT_TRUE(ReadSample(InSounds(s.sample), f));
        const Loudness l = MeasureLoudness(f.mono, f.rate);
        const double offset = RoleOffsetLu(s.sample);
        EXPECT_NEAR(l.momentaryMaxLufs, kReferenceLufs + offset, kSoundToleranceLu);
        EXPECT_LE(l.truePeakDb, kTruePeakCeilingDb);
        setLevels[s.set].push_back(l.momentaryMaxLufs - offset);
    }
    // A set's reference is the median of its sounds' levels less their roles.
    for (auto& [set, levels] : setLevels) {
        std::nth_element(levels.begin(), levels.begin() + levels.size() / 2, levels.end());
        EXPECT_NEAR(levels[levels.size() / 2], kReferenceLufs, kSetReferenceToleranceLu) << set;
    }
}

// Sounds/ travels alone (into an installation or another program), so it
// carries the whole licence of what the samples are made from, not a pointer.
TEST(ShippedSoundsLicence, SoundsCarriesTheFullSoundFontLicence)
{
    std::ifstream in((SoundsDir() + wxFILE_SEP_PATH + "LICENSE.md").fn_str());
    ASSERT_TRUE(in) << "Sounds/LICENSE.md is missing";
    std::stringstream text;
    text << in.rdbuf();
    for (const char* needed : {"Frank Wen", "Toby Smithe", "Permission is hereby granted, free of charge",
                               "The above copyright notice and this permission notice shall be",
                               "THE SOFTWARE IS PROVIDED \"AS IS\""}) {
        EXPECT_NE(text.str().find(needed), std::string::npos) << "Sounds/LICENSE.md lacks: " << needed;
    }
}

// Every picture must have exactly white corners (transparent), no near-white
// edge pixels (they would show as a halo around the icon on the dark wheel)
// and some picture at all.
void CheckPicture(const wxString& path, Bmp& bmp)
{
    SCOPED_TRACE(std::string(path.utf8_str()));
    const std::string why = ReadBmp(path, bmp);
    ASSERT_EQ(why, "");
    const int w = bmp.width - 1, h = bmp.height - 1;
    EXPECT_TRUE(bmp.White(0, 0) && bmp.White(w, 0) && bmp.White(0, h) && bmp.White(w, h))
        << "corners are not exact white";
    int opaque = 0, halo = 0;
    for (int y = 0; y <= h; ++y) {
        for (int x = 0; x <= w; ++x) {
            opaque += bmp.White(x, y) ? 0 : 1;
            halo += bmp.NearWhite(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(halo, 0) << "near-white pixels";
    EXPECT_GE(opaque, bmp.width * bmp.height / 10) << "almost empty";
}

TEST_F(ShippedSounds, EveryIconIsA24BitBmpOnTransparentWhite)
{
    std::vector<wxString> paths = {InSounds("rest.bmp"), InSounds("ICON.bmp"),
                                   ResourceDir() + wxFILE_SEP_PATH + "base_triangle.bmp"};
    for (const CatalogueSound& s : m_sounds) {
        paths.push_back(InSounds(s.icon));
    }
    for (const wxString& path : paths) {
        Bmp bmp;
        CheckPicture(path, bmp);
    }
}

// The palette draws each icon onto the base, centred across and a third of
// the way down, and keeps the base's white transparent: any part of an icon
// that falls on the base's white is lost from the palette.
TEST_F(ShippedSounds, EveryIconFitsOnThePaletteBase)
{
    Bmp base;
    ASSERT_EQ(ReadBmp(ResourceDir() + wxFILE_SEP_PATH + "base_triangle.bmp", base), "");
    std::vector<wxString> icons = {"rest.bmp"};
    for (const CatalogueSound& s : m_sounds) {
        icons.push_back(s.icon);
    }
    for (const wxString& rel : icons) {
        Bmp icon;
        ASSERT_EQ(ReadBmp(InSounds(rel), icon), "") << rel;
        const int ox = base.width / 2 - icon.width / 2;
        const int oy = base.height / 3 - icon.height / 2;
        int lost = 0;
        for (int y = 0; y < icon.height; ++y) {
            for (int x = 0; x < icon.width; ++x) {
                if (icon.White(x, y)) {
                    continue;
                }
                const int bx = x + ox, by = y + oy;
                const bool inside = bx >= 0 && by >= 0 && bx < base.width && by < base.height;
                lost += (!inside || base.White(bx, by)) ? 1 : 0;
            }
        }
        EXPECT_EQ(lost, 0) << rel << ": pixels cut off on the palette";
    }
}

} // namespace
