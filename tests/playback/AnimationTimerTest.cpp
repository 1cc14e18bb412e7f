// SPDX-License-Identifier: MIT
#include "AnimationTimer.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

namespace {

// Runs a real event loop for ms milliseconds; returns how many idle passes
// the toolkit made meanwhile.
int RunLoopCountingIdle(int ms)
{
    int idles = 0;
    auto countIdle = [&idles](wxIdleEvent& event) {
        ++idles;
        event.Skip();
    };
    wxTheApp->Bind(wxEVT_IDLE, countIdle);
    wxGUIEventLoop loop;
    wxTimer end;
    end.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
    end.StartOnce(ms);
    loop.Run();
    wxTheApp->Unbind(wxEVT_IDLE, countIdle);
    return idles;
}

} // namespace

// The turning wheels tick dozens of times a second; each tick must not cost
// a walk over every window of the program.
TEST(AnimationTimerTest, TicksWithoutIdlePasses)
{
    int ticks = 0;
    AnimationTimer timer([&ticks] { ++ticks; });
    timer.Start(10);
    EXPECT_TRUE(timer.IsRunning());
    // Long enough that the loop's own few idle passes (its start, the end
    // timer) stay far below a quarter of the ticks on a loaded machine.
    const int idles = RunLoopCountingIdle(1000);
    timer.Stop();
    ASSERT_GE(ticks, 20);
#ifdef __WXGTK__
    EXPECT_LT(idles * 4, ticks) << idles << " idle passes for " << ticks << " ticks";
#else
    (void)idles;
#endif
}

// Stopped from its own tick (the last wheel finished) it ticks no more;
// started again from a tick it goes on at the new period.
TEST(AnimationTimerTest, StopAndRestartFromATick)
{
    int ticks = 0;
    AnimationTimer* self = nullptr;
    AnimationTimer stopping([&ticks, &self] {
        if (++ticks == 3) {
            self->Stop();
        }
    });
    self = &stopping;
    stopping.Start(5);
    RunLoopCountingIdle(200);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(stopping.IsRunning());

    int restarts = 0;
    int after = 0;
    AnimationTimer restarting([&restarts, &after, &self] {
        if (restarts < 2) {
            ++restarts;
            self->Start(5);
        } else {
            ++after;
        }
    });
    self = &restarting;
    restarting.Start(5);
    RunLoopCountingIdle(200);
    EXPECT_EQ(restarts, 2);
    EXPECT_GE(after, 5);
    EXPECT_TRUE(restarting.IsRunning());
    restarting.Stop();
    EXPECT_FALSE(restarting.IsRunning());
}
