// SPDX-License-Identifier: MIT
// The window's fixed layout, read by every front end: the window itself and each of its
// controls with its place, size, text, tab order and other settings. The geometry is in
// pixels inside the client area, drawn for 96 dots per inch and 13-pixel text.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace form {

struct TWindowLayout {
    std::string_view caption;
    int clientWidth;
    int clientHeight;
    int left;  // of the window's frame, on the screen
    int top;
    std::string_view fontFace;  // the face the layout was drawn for
    int fontPixelHeight;        // character height, without internal leading
};

inline constexpr TWindowLayout kWindow{
    .caption = "Vexaron",
    .clientWidth = 249,
    .clientHeight = 300,
    .left = 375,
    .top = 236,
    .fontFace = "MS Sans Serif",
    .fontPixelHeight = 11,
};

// The window's controls, in the order of the layout table below. The file dialogs are not
// controls and have no place in the window.
enum class TControl {
    Label1,
    Label5,
    Edit1,
    Button1,
    Edit2,
    Button2,
    Edit3,
    Button3,
    Panel1,
    Label2,
    Label3,
    ListBox1,
    Edit4,
    Button5,
    Button6,
    Panel2,
    Button4,
};

enum class TControlKind { Label, Edit, Button, Panel, ListBox };

struct TBounds {
    int left;
    int top;
    int width;
    int height;

    friend bool operator==(const TBounds&, const TBounds&) = default;
};

struct TControlLayout {
    TControl control;
    std::string_view name;  // the component's name, also what tests look it up by
    TControlKind kind;
    TBounds bounds;
    std::string_view text;  // caption or start-up text, UTF-8
    // Position in the keyboard's walk through the window; labels have none. Panels have one
    // but never take the focus.
    std::optional<int> tabOrder = std::nullopt;
    int maxLength = 0;  // characters an edit field takes; 0 sets no limit
    bool bold = false;
    // File names read right to left where the system's language does, yet stay left-aligned.
    bool rightToLeftReading = false;
    int itemHeight = 0;  // list boxes only
    // List boxes: click marks one entry alone, Ctrl+click one more, Shift+click a range.
    bool extendedSelection = false;
    bool sorted = false;
};

// Every control of the window, one row each, in the order of TControl.
std::span<const TControlLayout> Controls();

const TControlLayout& Layout(TControl control);

// The controls that take the focus, in the order Tab walks them (Shift+Tab walks it
// backwards). The first one has the focus when the window opens.
std::vector<TControl> FocusOrder();

// The one-character entries the symbol list shows when the window opens.
inline constexpr std::string_view kDefaultSymbols = "acdefghiklmnpqrstvwy";

}  // namespace form
