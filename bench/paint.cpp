// Time to paint one turning 16-slot wheel with icons into a 400 x 300
// bitmap, the size of a wheel window, as the animation timer does every
// 35 ms per wheel. Needs a display (Xvfb will do).
//
//   bench_paint [paints]
#include "IconSystem.h"
#include "ScaledIconCache.h"
#include "SlotVolume.h"
#include "SystemHolder.h"
#include "WheelDisplay.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

constexpr int kSlots = 16;
constexpr int kIconSide = 32;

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

// Milliseconds per paint over `paints` paints, the wheel turning a little
// each time; with fresh == true every icon is scaled again for each paint.
PaintTimes TimePaints(WheelDisplay& display, int paints, bool fresh)
{
    wxBitmap bitmap(400, 300, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxColour(68, 68, 68)));
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = CpuMs();
    for (int i = 0; i < paints; ++i) {
        if (fresh) {
            ScaledIconCache::Shared().Clear();
        }
        display.SetAngle(i * 0.75);
        display.Draw(dc);
    }
    const double cpu = CpuMs() - cpuStart;
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    dc.SelectObject(wxNullBitmap);
    return {elapsed.count() / paints, cpu / paints};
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

        TimePaints(display, 50, false); // warm up: pens, brushes, icons
        const PaintTimes cached = TimePaints(display, paints, false);
        const PaintTimes fresh = TimePaints(display, paints / 4 + 1, true);
        std::printf("16-slot wheel with icons, 400 x 300, %d paints\n", paints);
        std::printf("  icons reused:          %.3f ms per paint (processor time %.3f ms)\n", cached.wallMs, cached.cpuMs);
        std::printf("  icons scaled each time: %.3f ms per paint (processor time %.3f ms)\n", fresh.wallMs, fresh.cpuMs);
        GetIconSystemHolder()->m_instance = nullptr;
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
