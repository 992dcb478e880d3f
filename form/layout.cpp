// SPDX-License-Identifier: MIT
#include "form/layout.h"

#include <algorithm>

#include "conversion.h"

namespace form {
namespace {

using enum TControl;
using enum TControlKind;

// There is one row per control, and Layout() reaches each row by its TControl value. The edits
// start with the conversion's placeholder texts. The two panels are 2-pixel bars across the full
// client width of 249. Button4 ends at 297, inside the client height of 300. The tab orders 0 to
// 12 each appear once, so the sort in FocusOrder() meets no ties.
constexpr std::array kControls{
    TControlLayout{.control = Label1,
                   .name = "Label1",
                   .kind = Label,
                   .bounds = {8, 8, 232, 13},
                   .text = "Bitte geben Sie zwei Quelldateien, die Proteinket-"},
    TControlLayout{.control = Label5,
                   .name = "Label5",
                   .kind = Label,
                   .bounds = {8, 24, 226, 13},
                   .text = "ten enthalten, und eine Zielkoordinatendatei an:"},
    TControlLayout{.control = Edit1,
                   .name = "Edit1",
                   .kind = Edit,
                   .bounds = {8, 48, 177, 21},
                   .text = conversion::kSource1Placeholder,
                   .tabOrder = 1,
                   .rightToLeftReading = true},
    TControlLayout{.control = Button1,
                   .name = "Button1",
                   .kind = Button,
                   .bounds = {192, 48, 49, 25},
                   .text = "Browse...",
                   .tabOrder = 0},
    TControlLayout{.control = Edit2,
                   .name = "Edit2",
                   .kind = Edit,
                   .bounds = {8, 80, 177, 21},
                   .text = conversion::kSource2Placeholder,
                   .tabOrder = 3,
                   .rightToLeftReading = true},
    TControlLayout{.control = Button2,
                   .name = "Button2",
                   .kind = Button,
                   .bounds = {192, 80, 49, 25},
                   .text = "Browse...",
                   .tabOrder = 2},
    TControlLayout{.control = Edit3,
                   .name = "Edit3",
                   .kind = Edit,
                   .bounds = {8, 112, 177, 21},
                   .text = conversion::kTargetPlaceholder,
                   .tabOrder = 6,
                   .rightToLeftReading = true},
    TControlLayout{.control = Button3,
                   .name = "Button3",
                   .kind = Button,
                   .bounds = {192, 112, 49, 25},
                   .text = "Browse...",
                   .tabOrder = 5},
    TControlLayout{.control = Panel1,
                   .name = "Panel1",
                   .kind = Panel,
                   .bounds = {0, 144, 249, 2},
                   .text = "",
                   .tabOrder = 7},
    TControlLayout{.control = Label2,
                   .name = "Label2",
                   .kind = Label,
                   .bounds = {8, 160, 220, 13},
                   .text = "Bitte die vorkommenden Symbole alphabetisch"},
    TControlLayout{.control = Label3,
                   .name = "Label3",
                   .kind = Label,
                   .bounds = {8, 172, 172, 13},
                   .text = "aufsteigend (ASCII-Werte) festlegen:"},
    TControlLayout{.control = ListBox1,
                   .name = "ListBox1",
                   .kind = ListBox,
                   .bounds = {8, 192, 113, 49},
                   .text = "",
                   .tabOrder = 9,
                   .itemHeight = 13,
                   .extendedSelection = true,
                   .sorted = false},
    TControlLayout{.control = Edit4,
                   .name = "Edit4",
                   .kind = Edit,
                   .bounds = {136, 192, 41, 21},
                   .text = "",
                   .tabOrder = 10,
                   .maxLength = 1},
    TControlLayout{.control = Button5,
                   .name = "Button5",
                   .kind = Button,
                   .bounds = {184, 192, 49, 21},
                   .text = "--> add",
                   .tabOrder = 11},
    TControlLayout{.control = Button6,
                   .name = "Button6",
                   .kind = Button,
                   .bounds = {136, 220, 97, 21},
                   .text = "remove marked",
                   .tabOrder = 12},
    TControlLayout{.control = Panel2,
                   .name = "Panel2",
                   .kind = Panel,
                   .bounds = {0, 256, 249, 2},
                   .text = "",
                   .tabOrder = 8},
    TControlLayout{.control = Button4,
                   .name = "Button4",
                   .kind = Button,
                   .bounds = {24, 264, 193, 33},
                   .text = "Vorgang starten...",
                   .tabOrder = 4,
                   .bold = true},
};

// Layout() indexes the table by TControl, so each row must sit at its own control's index.
constexpr bool RowsInControlOrder() {
    // Checks every row, not just the count: row i must hold the control whose enumerator value is
    // i.
    for (std::size_t i = 0; i < kControls.size(); ++i) {
        if (static_cast<std::size_t>(kControls[i].control) != i) return false;
    }
    return true;
}
// Evaluated while compiling, so a reordered or misplaced row stops the build rather than making
// Layout() return another control's row.
static_assert(RowsInControlOrder());
// Button4 is the last enumerator, so together with the check above every control has exactly one
// row.
static_assert(kControls.size() == static_cast<std::size_t>(Button4) + 1);

bool TakesFocus(const TControlLayout& layout) {
    // Panels carry tab orders 7 and 8 but are left out here, so they never reach the focus order;
    // labels have no tab order at all.
    return layout.tabOrder.has_value() && layout.kind != Label && layout.kind != Panel;
}

}  // namespace

// A view over the static table, valid for the whole run.
std::span<const TControlLayout> Controls() { return kControls; }

const TControlLayout& Layout(TControl control) {
    // at() throws std::out_of_range for a value outside the table, such as an integer cast to
    // TControl beyond Button4.
    return kControls.at(static_cast<std::size_t>(control));
}

std::vector<TControl> FocusOrder() {
    // Pointers into the static table, so the sort moves only addresses.
    std::vector<const TControlLayout*> focusable;
    for (const TControlLayout& layout : kControls) {
        if (TakesFocus(layout)) focusable.push_back(&layout);
    }
    // Sorted by tab order, which TakesFocus() has made sure is present. With this table the order
    // is Button1, Edit1, Button2, Edit2, Button4, Button3, Edit3, ListBox1, Edit4, Button5,
    // Button6. std::ranges::sort is not stable, so two rows with equal tab orders would come out
    // in no set order.
    std::ranges::sort(focusable, {},
                      [](const TControlLayout* layout) { return *layout->tabOrder; });
    std::vector<TControl> order;
    // Reserved to the count found, so the pushes below never reallocate.
    order.reserve(focusable.size());
    for (const TControlLayout* layout : focusable) order.push_back(layout->control);
    return order;
}

}  // namespace form
