// SPDX-License-Identifier: MIT
// The toolkit's assertions in the program as shipped: a real failed check
// (wxFAIL_MSG, wxASSERT_MSG) ends up as a line on standard error, the
// program goes on, and no window opens.
#include "ToolkitAssertions.h"

#include "CapturedStderr.h"
#include "TempFolder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/debug.h>

#include <string>

namespace {

int VisibleToplevels()
{
    int count = 0;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item != nullptr; item = item->next) {
        count += gtk_widget_get_visible(GTK_WIDGET(item->data)) ? 1 : 0;
    }
    g_list_free(windows);
    return count;
}

TEST(ToolkitAssertions, AReleaseBuildLogsARealAssertionAndGoesOn)
{
#ifndef NDEBUG
    GTEST_SKIP() << "a debug build keeps the toolkit's box";
#endif
    // Should the handler not be installed, the check below reaches this one
    // instead of the toolkit's box, which would wait for a click.
    const wxAssertHandler_t previous =
        wxSetAssertHandler([](const wxString&, int, const wxString&, const wxString& condition, const wxString&) {
            ADD_FAILURE() << "the assertion did not reach the program's handler: " << condition.ToStdString();
        });
    ToolkitAssertions::RouteToLogInRelease();

    TempFolder folder;
    ASSERT_TRUE(folder.IsOk());
    const int windowsBefore = VisibleToplevels();
    CapturedStderr captured(folder.Path("stderr.txt"));
    ASSERT_TRUE(captured.IsCapturing());
    const int failLine = __LINE__ + 1;
    wxFAIL_MSG("a check this test fails on purpose");
    const int assertLine = __LINE__ + 1;
    wxASSERT_MSG(windowsBefore < 0, "no window count is negative");
    Settle(200);
    const std::string logged = captured.Release();
    wxSetAssertHandler(previous);

    EXPECT_EQ(VisibleToplevels(), windowsBefore) << "a window opened";
    const std::string file = "ToolkitAssertionsTest.cpp:";
    EXPECT_NE(logged.find(file + std::to_string(failLine) + "): a check this test fails on purpose\n"),
              std::string::npos)
        << logged;
    EXPECT_NE(logged.find("drovana: the toolkit's check \"windowsBefore < 0\" failed in"), std::string::npos)
        << logged;
    EXPECT_NE(logged.find(file + std::to_string(assertLine) + "): no window count is negative\n"), std::string::npos)
        << logged;
}

} // namespace
