// SPDX-License-Identifier: MIT
// The window on the screen: moved just far enough to be wholly on the monitor's work area
// where its designed place is not (the layout test sees it at that place). The rule itself
// is form::PlaceOnScreen, tested in form's tests; this checks that the Win32 window applies
// it to the work area.
#include <gtest/gtest.h>

#include "window_test_support.h"

namespace {

bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The work area of the monitor that holds the window's designed place.
RECT WorkArea() {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromPoint(POINT{375, 236}, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcWork;
}

// Sets the primary monitor's work area for as long as it lives, as a task bar does.
class TWorkArea {
  public:
    explicit TWorkArea(RECT area) {
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &saved_, 0);
        SystemParametersInfoW(SPI_SETWORKAREA, 0, &area, 0);
    }
    ~TWorkArea() { SystemParametersInfoW(SPI_SETWORKAREA, 0, &saved_, 0); }
    TWorkArea(const TWorkArea&) = delete;
    TWorkArea& operator=(const TWorkArea&) = delete;

  private:
    RECT saved_{};
};

RECT FrameOf(HWND window) {
    RECT frame{};
    GetWindowRect(window, &frame);
    return frame;
}

// A work area that a task bar on the right and at the bottom leaves too small: the frame's
// right and bottom edges come to the area's, and the window keeps its size.
TEST(PlacementTest, MovedOntoASmallWorkArea) {
    const RECT narrowArea{0, 0, 560, 480};
    const TWorkArea workArea(narrowArea);
    if (!(WorkArea() == narrowArea)) {
        GTEST_SKIP() << "This system does not let a program set the work area (Wine takes it "
                        "from the X display)";
    }
    TShownForm shown;
    const RECT frame = FrameOf(shown.Handle());
    EXPECT_EQ(frame.right, narrowArea.right);
    EXPECT_EQ(frame.bottom, narrowArea.bottom);
    RECT client{};
    GetClientRect(shown.Handle(), &client);
    EXPECT_EQ(client.right, 249);
    EXPECT_EQ(client.bottom, 300);
}

}  // namespace
