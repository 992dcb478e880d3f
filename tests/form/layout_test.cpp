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
    const std::vector<TControl> expected{Button1, Edit1,    Button2, Edit2,   Button4, Button3,
                                         Edit3,   ListBox1, Edit4,   Button5, Button6};
    EXPECT_EQ(FocusOrder(), expected);
}

TEST(LayoutTest, EveryControlLiesInsideTheClientArea) {
    for (const TControlSpec& spec : Controls()) {
        SCOPED_TRACE(std::string(spec.name));
        EXPECT_GE(spec.bounds.left, 0);
        EXPECT_GE(spec.bounds.top, 0);
        EXPECT_GT(spec.bounds.width, 0);
        EXPECT_GT(spec.bounds.height, 0);
        EXPECT_LE(spec.bounds.left + spec.bounds.width, kWindow.clientWidth);
        EXPECT_LE(spec.bounds.top + spec.bounds.height, kWindow.clientHeight);
    }
}

TEST(LayoutTest, NamesAndTabPositionsAreUnique) {
    std::set<std::string_view> names;
    std::set<int> tabPositions;
    for (const TControlSpec& spec : Controls()) {
        EXPECT_TRUE(names.insert(spec.name).second) << spec.name;
        if (spec.tabOrder) {
            EXPECT_TRUE(tabPositions.insert(*spec.tabOrder).second) << spec.name;
        }
        EXPECT_EQ(spec.tabOrder.has_value(), spec.kind != TControlKind::Label) << spec.name;
    }
    EXPECT_EQ(names.size(), 17u);
}

// The fields open with the texts the run takes for "no name given".
TEST(LayoutTest, FileNameFieldsStartWithThePlaceholders) {
    EXPECT_EQ(Spec(Edit1).text, conversion::kSource1Placeholder);
    EXPECT_EQ(Spec(Edit2).text, conversion::kSource2Placeholder);
    EXPECT_EQ(Spec(Edit3).text, conversion::kTargetPlaceholder);
    for (const TControl field : {Edit1, Edit2, Edit3}) {
        EXPECT_TRUE(Spec(field).rightToLeftReading);
        EXPECT_EQ(Spec(field).maxLength, 0);
    }
}

TEST(LayoutTest, SymbolControls) {
    EXPECT_EQ(Spec(Edit4).maxLength, 1);
    EXPECT_EQ(Spec(Edit4).text, "");
    EXPECT_FALSE(Spec(Edit4).rightToLeftReading);
    EXPECT_EQ(Spec(ListBox1).itemHeight, 13);
    EXPECT_TRUE(Spec(ListBox1).extendedSelection);
    EXPECT_FALSE(Spec(ListBox1).sorted);
}

TEST(LayoutTest, OnlyTheStartButtonIsBold) {
    for (const TControlSpec& spec : Controls()) {
        EXPECT_EQ(spec.bold, spec.control == Button4) << spec.name;
    }
    EXPECT_EQ(Spec(Button4).text, "Vorgang starten...");
}

// The first label pair reads as one sentence broken at a hyphen.
TEST(LayoutTest, FirstLabelPairContinuesAfterTheHyphen) {
    EXPECT_TRUE(Spec(Label1).text.ends_with("Proteinket-"));
    EXPECT_TRUE(Spec(Label5).text.starts_with("ten enthalten"));
}

}  // namespace
}  // namespace form
