// SPDX-License-Identifier: MIT
// Working the window from the keyboard, through the message loop's dialog handling: the tab
// order, which keys press which button, and which keys do nothing at all.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "window_test_support.h"

namespace {

using form::TControl;

const TControl kButtons[] = {TControl::Button1, TControl::Button2, TControl::Button3,
                             TControl::Button4, TControl::Button5, TControl::Button6};

std::string NameOf(TControl control) { return std::string(form::Layout(control).name); }

// A window in which every button leaves a trace: the list has room and one marked entry,
// and Edit4 holds a symbol.
class KeysTest : public testing::Test {
  protected:
    KeysTest() {
        HWND list = shown_.Control(TControl::ListBox1);
        SendMessageW(list, LB_DELETESTRING, 19, 0);
        SendMessageW(list, LB_SETSEL, TRUE, 0);
        SetText(shown_.Control(TControl::Edit4), L"b");
    }

    // What the window did: dialogs asked for, boxes shown and entries in the list.
    std::string Traces() const {
        return std::to_string(shown_.dialogs.fileRequests.size()) + " dialogs, " +
               std::to_string(shown_.dialogs.messages.size()) + " boxes, " +
               std::to_string(shown_.Entries().size()) + " entries";
    }

    void Focus(TControl control) {
        SetFocus(shown_.Control(control));
        PumpMessages(shown_.Handle());
    }

    TShownForm shown_;
};

TEST_F(KeysTest, TabWalksTheLayoutsOrder) {
    const std::vector<std::string> forward{"Edit1",   "Button2", "Edit2",    "Button4",
                                           "Button3", "Edit3",   "ListBox1", "Edit4",
                                           "Button5", "Button6", "Button1"};
    std::vector<std::string> walked;
    for (std::size_t step = 0; step < forward.size(); ++step) {
        PressKey(shown_.Handle(), VK_TAB);
        walked.push_back(NameOf(static_cast<TControl>(GetDlgCtrlID(GetFocus()) - 100)));
    }
    EXPECT_EQ(walked, forward);

    std::vector<std::string> backward(forward.rbegin() + 1, forward.rend());
    backward.push_back("Button1");
    walked.clear();
    for (std::size_t step = 0; step < backward.size(); ++step) {
        PressKey(shown_.Handle(), VK_TAB, true);
        walked.push_back(NameOf(static_cast<TControl>(GetDlgCtrlID(GetFocus()) - 100)));
    }
    EXPECT_EQ(walked, backward);
}

// Entered from the keyboard, a field has its whole text selected, so typing replaces it.
TEST_F(KeysTest, TabIntoAFieldSelectsItsText) {
    Focus(TControl::Button1);
    PressKey(shown_.Handle(), VK_TAB);
    HWND edit = shown_.Control(TControl::Edit1);
    ASSERT_EQ(GetFocus(), edit);
    DWORD start = 1;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, Text(edit).size());
}

struct TKeyCase {
    TControl button;
    WPARAM key;
    const char* traces;
};

void PrintTo(const TKeyCase& c, std::ostream* out) {
    *out << NameOf(c.button) << (c.key == VK_RETURN ? " Enter" : " Space");
}

class ButtonKeyTest : public KeysTest, public testing::WithParamInterface<TKeyCase> {};

TEST_P(ButtonKeyTest, PressesOnlyTheFocusedButton) {
    Focus(GetParam().button);
    PressKey(shown_.Handle(), GetParam().key);
    EXPECT_EQ(Traces(), GetParam().traces);
}

std::vector<TKeyCase> ButtonKeyCases() {
    const char* const traces[] = {
        "1 dialogs, 0 boxes, 19 entries", "1 dialogs, 0 boxes, 19 entries",
        "1 dialogs, 0 boxes, 19 entries", "0 dialogs, 1 boxes, 19 entries",
        "0 dialogs, 0 boxes, 20 entries", "0 dialogs, 0 boxes, 18 entries"};
    std::vector<TKeyCase> cases;
    for (std::size_t i = 0; i < std::size(kButtons); ++i) {
        cases.push_back({kButtons[i], VK_RETURN, traces[i]});
        cases.push_back({kButtons[i], VK_SPACE, traces[i]});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Buttons, ButtonKeyTest, testing::ValuesIn(ButtonKeyCases()),
                         [](const testing::TestParamInfo<TKeyCase>& test) {
                             return NameOf(test.param.button) +
                                    (test.param.key == VK_RETURN ? "Enter" : "Space");
                         });

class QuietKeyTest : public KeysTest, public testing::WithParamInterface<TControl> {};

// No button is the default or the cancel button: Enter in a field or the list and Escape
// anywhere press nothing, and the focus stays.
TEST_P(QuietKeyTest, EnterAndEscapePressNothing) {
    for (const WPARAM key : {WPARAM{VK_RETURN}, WPARAM{VK_ESCAPE}}) {
        Focus(GetParam());
        PressKey(shown_.Handle(), key);
        EXPECT_EQ(Traces(), "0 dialogs, 0 boxes, 19 entries") << key;
        EXPECT_EQ(GetFocus(), shown_.Control(GetParam())) << key;
        EXPECT_TRUE(IsWindowVisible(shown_.Handle())) << key;
    }
}

INSTANTIATE_TEST_SUITE_P(Controls, QuietKeyTest,
                         testing::Values(TControl::Edit1, TControl::Edit2, TControl::Edit3,
                                         TControl::Edit4, TControl::ListBox1),
                         [](const testing::TestParamInfo<TControl>& test) {
                             return NameOf(test.param);
                         });

TEST_F(KeysTest, EscapeOnAButtonDoesNothing) {
    Focus(TControl::Button4);
    PressKey(shown_.Handle(), VK_ESCAPE);
    EXPECT_EQ(Traces(), "0 dialogs, 0 boxes, 19 entries");
    EXPECT_EQ(GetFocus(), shown_.Control(TControl::Button4));
}

}  // namespace
