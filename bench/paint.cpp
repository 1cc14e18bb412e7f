// SPDX-License-Identifier: MIT
// Time to show one tick of a turning 16-slot wheel with icons and a sounding
// slot in a 400 x 300 window, as a wheel window does every 35 ms: the key of
// the picture, then only the turning area composed over the cached layers
// (WheelPicture) and put on the window's device context (a bitmap here).
// Also the whole picture as pictures and prints draw it (WheelDisplay::Draw),
// and a check that the tick's picture is pixel for pixel the whole one.
// Needs a display (Xvfb will do); exits 1 when the pictures differ.
//
//   bench_paint [paints]
#include "IconSystem.h"
#include "ScaledIconCache.h"
#include "SlotVolume.h"
#include "SystemHolder.h"
#include "WheelDisplay.h"
#include "WheelPicture.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/settings.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

constexpr int kSlots = 16;
constexpr int kIconSide = 32;
constexpr int kWidth = 400;
constexpr int kHeight = 300;
// What a wheel window paints on.
const wxColour kBackground(68, 68, 68);

// Icons like the shipped ones: a coloured disc on white, white masked.
void FillIconStore(IconSystem& store)
{
    wxLogNull quiet;
    for (int i = 0; i <= kSlots; ++i) {
        IconEntry entry(wxT("bench-icon.bmp"));
        wxImage image(kIconSide, kIconSide);
        image.SetRGB(wxRect(0, 0, kIconSide, kIconSide), 255, 255, 255);
        for (int y = 0; y < kIconSide; ++y) {
            for (int x = 0; x < kIconSide; ++x) {
                const int dx = x - kIconSide / 2, dy = y - kIconSide / 2;
                if (dx * dx + dy * dy < (kIconSide / 2 - 2) * (kIconSide / 2 - 2)) {
                    image.SetRGB(x, y, static_cast<unsigned char>(i * 15), static_cast<unsigned char>(200 - i * 10), 90);
                }
            }
        }
        image.SetMaskColour(255, 255, 255);
        entry.m_image = image;
        store.m_icons.push_back(entry);
    }
}

struct PaintTimes
{
    double wallMs;
    double cpuMs; // this process's processor time: what a busy machine does not inflate
};

double CpuMs()
{
    return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// Turns the wheel a little for paint i, the sounding slot moving on with it.
void TurnTo(WheelDisplay& display, int i)
{
    display.SetAngle(i * 0.75);
    display.SetSoundingSlot((i / 8) % kSlots);
}

// Milliseconds per paint over `paints` paints, the wheel turning a little
// each time: the whole picture (tick == false) or a window's tick; with
// fresh == true every icon is scaled again for each paint.
PaintTimes TimePaints(WheelDisplay& display, int paints, bool tick, bool fresh)
{
    wxBitmap bitmap(kWidth, kHeight, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(kBackground));
    const wxSize size(kWidth, kHeight);
    WheelPicture picture(kBackground, wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    if (tick) {
        picture.Paint(dc, display, size, wxRect(size)); // the first paint of a shown window
    }
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = CpuMs();
    for (int i = 0; i < paints; ++i) {
        if (fresh) {
            ScaledIconCache::Shared().Clear();
        }
        TurnTo(display, i);
        if (!tick) {
            display.Draw(dc);
        } else if (picture.Changed(display, size)) {
            picture.Paint(dc, display, size, display.TurningArea(size));
        }
    }
    const double cpu = CpuMs() - cpuStart;
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    dc.SelectObject(wxNullBitmap);
    return {elapsed.count() / paints, cpu / paints};
}

// Pixels where a window that has shown `ticks` turns differs from the whole
// picture of its last turn.
int DifferingPixels(WheelDisplay& display, int ticks)
{
    const wxSize size(kWidth, kHeight);
    const wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    wxBitmap shown(kWidth, kHeight, 24);
    wxBitmap whole(kWidth, kHeight, 24);
    {
        WheelPicture picture(kBackground, font);
        wxMemoryDC dc(shown);
        TurnTo(display, 0);
        picture.Paint(dc, display, size, wxRect(size));
        for (int i = 1; i < ticks; ++i) {
            TurnTo(display, i);
            if (picture.Changed(display, size)) {
                picture.Paint(dc, display, size, display.TurningArea(size));
            }
        }
    }
    {
        wxMemoryDC dc(whole);
        dc.SetBackground(wxBrush(kBackground));
        dc.SetFont(font);
        display.Draw(dc);
    }
    const wxImage a = shown.ConvertToImage();
    const wxImage b = whole.ConvertToImage();
    int differing = 0;
    for (int i = 0; i < kWidth * kHeight * 3; ++i) {
        differing += a.GetData()[i] == b.GetData()[i] ? 0 : 1;
    }
    return differing;
}

} // namespace

int main(int argc, char** argv)
{
    const int paints = argc > 1 ? std::atoi(argv[1]) : 2000;
    if (paints <= 0) {
        std::fprintf(stderr, "usage: bench_paint [paints]\n");
        return 2;
    }
    wxApp::SetInstance(new wxApp);
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "bench_paint: no display\n");
        return 2;
    }
    int status = 0;
    {
        IconSystem store;
        FillIconStore(store);
        GetIconSystemHolder()->m_instance = &store;

        WheelDisplay display;
        wxArrayInt icons, volumes;
        const int levels[] = {kVolumeHigh, kVolumeLow, kVolumeMedium};
        for (int i = 0; i < kSlots; ++i) {
            icons.Add(i + 1);
            volumes.Add(levels[i % 3]);
        }
        display.SetIcons(icons);
        display.SetVolumes(volumes);

        std::vector<bool> meeting(kSlots, false);
        for (int i = 0; i < kSlots; i += 4) {
            meeting[static_cast<size_t>(i)] = true;
        }
        display.SetCoincidentSteps(meeting);

        TimePaints(display, 50, true, false); // warm up: pens, brushes, icons
        const PaintTimes tick = TimePaints(display, paints, true, false);
        const PaintTimes whole = TimePaints(display, paints, false, false);
        const PaintTimes fresh = TimePaints(display, paints / 4 + 1, false, true);
        const int differing = DifferingPixels(display, 200);
        std::printf("16-slot wheel with icons, a sounding slot and 4 rim marks, %d x %d, %d paints\n", kWidth,
                    kHeight, paints);
        std::printf("  a window's tick (turning area):  %.3f ms per paint (processor time %.3f ms)\n", tick.wallMs,
                    tick.cpuMs);
        std::printf("  whole picture, icons reused:     %.3f ms per paint (processor time %.3f ms)\n", whole.wallMs,
                    whole.cpuMs);
        std::printf("  whole picture, icons scaled:     %.3f ms per paint (processor time %.3f ms)\n", fresh.wallMs,
                    fresh.cpuMs);
        std::printf("  tick pictures against the whole picture: %d differing bytes\n", differing);
        status = differing == 0 ? 0 : 1;
        GetIconSystemHolder()->m_instance = nullptr;
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    return status;
}
