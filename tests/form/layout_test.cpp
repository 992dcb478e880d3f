// SPDX-License-Identifier: MIT
#include "form/layout.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "conversion.h"

namespace form {
namespace {

using enum TControl;

TEST(LayoutTest, WindowSettings) {
    EXPECT_EQ(kWindow.caption, "Vexaron");
    EXPECT_EQ(kWindow.clientWidth, 249);
    EXPECT_EQ(kWindow.clientHeight, 300);
    EXPECT_EQ(kWindow.left, 375);
    EXPECT_EQ(kWindow.top, 236);
    EXPECT_EQ(kWindow.fontPixelHeight, 11);
}

// The walk Tab takes, from the control that has the focus at start.
TEST(LayoutTest, FocusOrder) {
    // Tab order is not the numeric order of the names: Button4 comes before Button3, and ListBox1
    // sits between Edit3 and Edit4.
    const std::vector<TControl> expected{Button1, Edit1,    Button2, Edit2,   Button4, Button3,
                                         Edit3,   ListBox1, Edit4,   Button5, Button6};
    EXPECT_EQ(FocusOrder(), expected);
}

// Each control's right and bottom edges, left plus width and top plus height, must stay within the
// 249 by 300 client area.
TEST(LayoutTest, EveryControlLiesInsideTheClientArea) {
    for (const TControlLayout& layout : Controls()) {
        SCOPED_TRACE(std::string(layout.name));
        EXPECT_GE(layout.bounds.left, 0);
        EXPECT_GE(layout.bounds.top, 0);
        EXPECT_GT(layout.bounds.width, 0);
        EXPECT_GT(layout.bounds.height, 0);
        EXPECT_LE(layout.bounds.left + layout.bounds.width, kWindow.clientWidth);
        EXPECT_LE(layout.bounds.top + layout.bounds.height, kWindow.clientHeight);
    }
}

// Uniqueness is tested through insert, whose second member is false when the value is already in
// the set.
TEST(LayoutTest, NamesAndTabPositionsAreUnique) {
    std::set<std::string_view> names;
    std::set<int> tabPositions;
    for (const TControlLayout& layout : Controls()) {
        EXPECT_TRUE(names.insert(layout.name).second) << layout.name;
        if (layout.tabOrder) {
            EXPECT_TRUE(tabPositions.insert(*layout.tabOrder).second) << layout.name;
        }
        // A control has a tab position exactly when it is not a label.
        EXPECT_EQ(layout.tabOrder.has_value(), layout.kind != TControlKind::Label) << layout.name;
    }
    // Seventeen controls in all, and with unique names none is listed twice.
    EXPECT_EQ(names.size(), 17u);
}

// The fields open with the texts the run takes for "no name given".
TEST(LayoutTest, FileNameFieldsStartWithThePlaceholders) {
    EXPECT_EQ(Layout(Edit1).text, conversion::kSource1Placeholder);
    EXPECT_EQ(Layout(Edit2).text, conversion::kSource2Placeholder);
    EXPECT_EQ(Layout(Edit3).text, conversion::kTargetPlaceholder);
    for (const TControl field : {Edit1, Edit2, Edit3}) {
        EXPECT_TRUE(Layout(field).rightToLeftReading);
        EXPECT_EQ(Layout(field).maxLength, 0);
    }
}

TEST(LayoutTest, SymbolControls) {
    // The symbol field takes a single character and starts empty.
    EXPECT_EQ(Layout(Edit4).maxLength, 1);
    EXPECT_EQ(Layout(Edit4).text, "");
    EXPECT_FALSE(Layout(Edit4).rightToLeftReading);
    // The list box rows are 13 pixels high, allow several selected items and keep the order they
    // are added in.
    EXPECT_EQ(Layout(ListBox1).itemHeight, 13);
    EXPECT_TRUE(Layout(ListBox1).extendedSelection);
    EXPECT_FALSE(Layout(ListBox1).sorted);
}

TEST(LayoutTest, OnlyTheStartButtonIsBold) {
    for (const TControlLayout& layout : Controls()) {
        // Comparing bold with the control being Button4 checks both directions: the start button
        // is bold and no other control is.
        EXPECT_EQ(layout.bold, layout.control == Button4) << layout.name;
    }
    EXPECT_EQ(Layout(Button4).text, "Vorgang starten...");
}

// The first label pair reads as one sentence broken at a hyphen.
TEST(LayoutTest, FirstLabelPairContinuesAfterTheHyphen) {
    EXPECT_TRUE(Layout(Label1).text.ends_with("Proteinket-"));
    EXPECT_TRUE(Layout(Label5).text.starts_with("ten enthalten"));
}

}  // namespace
}  // namespace form
