// SPDX-License-Identifier: MIT
// The window as it opens: its frame, every control's place, kind, text and settings against
// the layout table, the fonts, and that every text can be read in full.
#include "form/layout.h"

#include <gtest/gtest.h>

#include <iostream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "dpi_scale.h"
#include "wide_text.h"
#include "window_test_support.h"

namespace form {

// Names the row in test listings instead of dumping its bytes.
void PrintTo(const TControlLayout& layout, std::ostream* out) { *out << layout.name; }

}  // namespace form

namespace {

using form::TControl;
using form::TControlKind;

RECT ClientRectOf(HWND control, HWND form) {
    RECT bounds{};
    GetWindowRect(control, &bounds);
    MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    std::wstring lower(name);
    CharLowerBuffW(lower.data(), static_cast<DWORD>(lower.size()));
    return lower;
}

LOGFONTW FontOf(HWND control) {
    LOGFONTW font{};
    const auto handle = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    GetObjectW(handle, sizeof font, &font);
    return font;
}

// The width `text` takes in the control's own font, and the face the system drew it with.
struct TMeasured {
    int width;
    std::wstring face;
};

TMeasured Measure(HWND control, const std::wstring& text) {
    HDC context = GetDC(control);
    const HGDIOBJ previous =
        SelectObject(context, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(context, text.c_str(), static_cast<int>(text.size()), &size);
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(context, LF_FACESIZE, face);
    SelectObject(context, previous);
    ReleaseDC(control, context);
    return {size.cx, face};
}

LONG_PTR Style(HWND window) { return GetWindowLongPtrW(window, GWL_STYLE); }
LONG_PTR ExStyle(HWND window) { return GetWindowLongPtrW(window, GWL_EXSTYLE); }

TEST(LayoutTest, Window) {
    TShownForm shown;
    HWND form = shown.Handle();

    EXPECT_EQ(ClassOf(form), L"tform1");
    EXPECT_EQ(Text(form), L"Vexaron");
    RECT client{};
    GetClientRect(form, &client);
    EXPECT_EQ(client.right - client.left, 249);
    EXPECT_EQ(client.bottom - client.top, 300);
    RECT frame{};
    GetWindowRect(form, &frame);
    EXPECT_EQ(frame.left, 375);
    EXPECT_EQ(frame.top, 236);

    // A fixed dialog frame: title bar, system menu and close box, nothing to resize,
    // minimize or maximize with, and no icon in the frame: neither the window nor its class
    // has one. The taskbar button asks with WM_GETICON and gets the program's MAINICON.
    const LONG_PTR style = Style(form);
    EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_FALSE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_TRUE(ExStyle(form) & WS_EX_DLGMODALFRAME);
    EXPECT_EQ(GetClassLongPtrW(form, GCLP_HICON), 0);
    EXPECT_EQ(GetClassLongPtrW(form, GCLP_HICONSM), 0);
    for (const auto& [which, metric] : {std::pair<WPARAM, int>{ICON_BIG, SM_CXICON},
                                        std::pair<WPARAM, int>{ICON_SMALL, SM_CXSMICON},
                                        std::pair<WPARAM, int>{ICON_SMALL2, SM_CXSMICON}}) {
        const auto icon = reinterpret_cast<HICON>(SendMessageW(form, WM_GETICON, which, 0));
        ASSERT_NE(icon, nullptr) << which;
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP picture{};
        GetObjectW(info.hbmColor, sizeof picture, &picture);
        EXPECT_EQ(picture.bmWidth, GetSystemMetrics(metric)) << which;
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
    EXPECT_EQ(GetClassLongPtrW(form, GCLP_HBRBACKGROUND), COLOR_BTNFACE + 1);
}

TEST(LayoutTest, StartUpState) {
    TShownForm shown;

    EXPECT_EQ(Text(shown.Control(TControl::Edit1)), L"<Quelldatei1>");
    EXPECT_EQ(Text(shown.Control(TControl::Edit2)), L"<Quelldatei2>");
    EXPECT_EQ(Text(shown.Control(TControl::Edit3)), L"<Koordinatendatei>");
    EXPECT_EQ(Text(shown.Control(TControl::Edit4)), L"");
    EXPECT_EQ(shown.Entries(), L"acdefghiklmnpqrstvwy");
    EXPECT_EQ(SendMessageW(shown.Control(TControl::ListBox1), LB_GETSELCOUNT, 0, 0), 0);
    EXPECT_EQ(GetFocus(), shown.Control(TControl::Button1));
    EXPECT_TRUE(shown.dialogs.fileRequests.empty());
    EXPECT_TRUE(shown.dialogs.messages.empty());
}

class ControlTest : public testing::TestWithParam<form::TControlLayout> {};

// Each control sits where the table puts it, is of its kind and shows its text. Labels are
// the one exception to the exact sizes: they may grow to their text within the window.
TEST_P(ControlTest, MatchesTheTable) {
    const form::TControlLayout& layout = GetParam();
    TShownForm shown;
    HWND control = shown.Control(layout.control);
    ASSERT_NE(control, nullptr);
    const RECT bounds = ClientRectOf(control, shown.Handle());

    EXPECT_EQ(bounds.left, layout.bounds.left);
    EXPECT_EQ(bounds.top, layout.bounds.top);
    EXPECT_EQ(bounds.bottom - bounds.top, layout.bounds.height);
    if (layout.kind == TControlKind::Label) {
        EXPECT_GE(bounds.right - bounds.left, layout.bounds.width);
        EXPECT_LE(bounds.right, 249);
    } else {
        EXPECT_EQ(bounds.right - bounds.left, layout.bounds.width);
    }
    if (layout.kind != TControlKind::ListBox) {
        EXPECT_EQ(Text(control), WideFromUtf8(layout.text));
    }

    const std::wstring expectedClass[] = {L"static", L"edit", L"button", L"static", L"listbox"};
    EXPECT_EQ(ClassOf(control), expectedClass[static_cast<int>(layout.kind)]);
    const bool takesFocus =
        layout.kind != TControlKind::Label && layout.kind != TControlKind::Panel;
    EXPECT_EQ((Style(control) & WS_TABSTOP) != 0, takesFocus);
    if (layout.kind == TControlKind::Edit || layout.kind == TControlKind::ListBox) {
        EXPECT_TRUE(ExStyle(control) & WS_EX_CLIENTEDGE);  // sunken
    }
    if (layout.kind == TControlKind::Button) {
        // No button is the default button.
        EXPECT_EQ(Style(control) & BS_TYPEMASK, BS_PUSHBUTTON);
    }
    if (layout.kind == TControlKind::Panel) {
        EXPECT_EQ(Style(control) & SS_TYPEMASK, SS_OWNERDRAW);  // drawn as a raised line
    }
}

// The width a control has for its text at `dpi`: inside the bevel of a button, within the
// margins of an edit field.
int RoomForText(HWND control, const form::TControlLayout& layout, int dpi) {
    RECT client{};
    GetClientRect(control, &client);
    int room = client.right;
    if (layout.kind == TControlKind::Button) room -= 4 * dpi / 96;  // the bevel on either side
    if (layout.kind == TControlKind::Edit) {
        const auto margins = SendMessageW(control, EM_GETMARGINS, 0, 0);
        room -= LOWORD(margins) + HIWORD(margins);
    }
    return room;
}

// Each text shows in full: in "MS Sans Serif" 11 pixels high, bold for the start button.
TEST_P(ControlTest, TextShowsInFull) {
    const form::TControlLayout& layout = GetParam();
    TShownForm shown;
    HWND control = shown.Control(layout.control);
    const LOGFONTW font = FontOf(control);
    EXPECT_STREQ(font.lfFaceName, L"MS Sans Serif");
    EXPECT_EQ(font.lfHeight, -11);
    EXPECT_EQ(font.lfWeight >= FW_BOLD, layout.bold);
    const TMeasured text = Measure(control, WideFromUtf8(layout.text));
    EXPECT_EQ(text.face, L"MS Sans Serif");
    const int room = RoomForText(control, layout, 96);
    EXPECT_LE(text.width, room) << "room " << room;
}

INSTANTIATE_TEST_SUITE_P(Table, ControlTest,
                         testing::ValuesIn(form::Controls().begin(), form::Controls().end()),
                         [](const testing::TestParamInfo<form::TControlLayout>& test) {
                             return std::string(test.param.name);
                         });

// A length of the table at `dpi`, rounded as Windows' MulDiv rounds.
int Scaled(int length, int dpi) { return MulDiv(length, dpi, 96); }

class DpiTest : public testing::TestWithParam<int> {};

// On a screen scaled to 150 % or 200 % (the window moved there, or the scale changed) the
// whole layout is the table's scaled by dpi / 96: the client area, every control's rectangle,
// the text height and the list's rows, and every text still shows in full. Back at 96 dpi
// it is the table's again.
TEST_P(DpiTest, TheLayoutScalesWithTheScreen) {
    const int dpi = GetParam();
    TShownForm shown;
    HWND form = shown.Handle();
    const bool hasOutlineFace = HasFontFamily(kOutlineFontFace);
    if (!hasOutlineFace) std::cout << "No Microsoft Sans Serif here: text widths not compared\n";
    std::vector<int> widthAt96;
    for (const form::TControlLayout& layout : form::Controls()) {
        widthAt96.push_back(
            Measure(shown.Control(layout.control), WideFromUtf8(layout.text)).width);
    }
    RECT suggested{200, 150, 900, 800};  // only its corner is taken
    SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));

    RECT client{};
    GetClientRect(form, &client);
    EXPECT_EQ(client.right, Scaled(249, dpi));
    EXPECT_EQ(client.bottom, Scaled(300, dpi));
    RECT frame{};
    GetWindowRect(form, &frame);
    EXPECT_EQ(frame.left, 200);
    EXPECT_EQ(frame.top, 150);
    for (const form::TControlLayout& layout : form::Controls()) {
        SCOPED_TRACE(std::string(layout.name));
        HWND control = shown.Control(layout.control);
        const RECT bounds = ClientRectOf(control, form);
        EXPECT_EQ(bounds.left, Scaled(layout.bounds.left, dpi));
        EXPECT_EQ(bounds.top, Scaled(layout.bounds.top, dpi));
        EXPECT_EQ(bounds.bottom - bounds.top, Scaled(layout.bounds.height, dpi));
        if (layout.kind == TControlKind::Label) {
            EXPECT_GE(bounds.right - bounds.left, Scaled(layout.bounds.width, dpi));
            EXPECT_LE(bounds.right, client.right);
        } else {
            EXPECT_EQ(bounds.right - bounds.left, Scaled(layout.bounds.width, dpi));
        }
        const LOGFONTW font = FontOf(control);
        EXPECT_EQ(font.lfHeight, Scaled(-11, dpi));
        EXPECT_EQ(font.lfWeight >= FW_BOLD, layout.bold);
        const TMeasured text = Measure(control, WideFromUtf8(layout.text));
        // The text grows with the layout, where the system has the outline face to draw it
        // in (every Windows does; Wine's bitmap face stops growing past 150 %).
        if (hasOutlineFace) {
            const int atLayoutDpi = widthAt96[static_cast<std::size_t>(layout.control)];
            EXPECT_EQ(text.face, kOutlineFontFace);
            EXPECT_NEAR(text.width, atLayoutDpi * dpi / 96.0, atLayoutDpi * 0.08 + 2);
        }
        const int room = RoomForText(control, layout, dpi);
        EXPECT_LE(text.width, room) << "room " << room;
    }
    HWND list = shown.Control(TControl::ListBox1);
    EXPECT_EQ(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0), Scaled(13, dpi));

    RECT back{375, 236, 0, 0};
    SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&back));
    GetClientRect(form, &client);
    EXPECT_EQ(client.right, 249);
    EXPECT_EQ(client.bottom, 300);
    EXPECT_EQ(FontOf(shown.Control(TControl::Button4)).lfHeight, -11);
    const RECT start = ClientRectOf(shown.Control(TControl::Button4), form);
    EXPECT_EQ(start.left, 24);
    EXPECT_EQ(start.right - start.left, 193);
}

INSTANTIATE_TEST_SUITE_P(Scales, DpiTest, testing::Values(120, 144, 192),
                         [](const testing::TestParamInfo<int>& test) {
                             return "Dpi" + std::to_string(test.param);
                         });

TEST(LayoutTest, SymbolControls) {
    TShownForm shown;
    HWND list = shown.Control(TControl::ListBox1);
    EXPECT_TRUE(Style(list) & LBS_EXTENDEDSEL);
    EXPECT_FALSE(Style(list) & LBS_SORT);
    EXPECT_FALSE(Style(list) & LBS_MULTIPLESEL);
    for (WPARAM row = 0; row < 20; ++row)
        EXPECT_EQ(SendMessageW(list, LB_GETITEMHEIGHT, row, 0), 13);
    EXPECT_EQ(SendMessageW(shown.Control(TControl::Edit4), EM_GETLIMITTEXT, 0, 0), 1);
    for (const TControl field : {TControl::Edit1, TControl::Edit2, TControl::Edit3}) {
        // Room for the longest name Windows takes.
        EXPECT_GE(SendMessageW(shown.Control(field), EM_GETLIMITTEXT, 0, 0), 32767);
        // Right-to-left reading where the system reads so, never right alignment.
        EXPECT_TRUE(ExStyle(shown.Control(field)) & WS_EX_RTLREADING);
        EXPECT_FALSE(ExStyle(shown.Control(field)) & WS_EX_RIGHT);
        EXPECT_FALSE(Style(shown.Control(field)) & ES_RIGHT);
    }
    EXPECT_FALSE(ExStyle(shown.Control(TControl::Edit4)) & WS_EX_RTLREADING);
}

}  // namespace
