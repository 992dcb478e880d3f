// SPDX-License-Identifier: MIT
// What the viewer's window says and what it makes of the user's input, as every front end
// shows and reads it.
#include "viewer_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "utf8_text.h"
#include "viewer_input.h"

namespace {

using dotplot::DotPlot;
using dotplot::Sequence;

// Builds a plot whose grid has one cell per scale positions along each axis, rounding up. At scale
// 2, 100000 x 70000 positions gives 50000 x 35000 cells. It sets cells (0,0) and (1,1) and calls
// Finish after the last Insert. pair_lines is 3, not 2, so a test can tell which count a text
// reports.
DotPlot PlotOf(std::uint64_t length1, std::uint64_t length2, std::uint64_t scale) {
    DotPlot plot;
    plot.length1 = length1;
    plot.length2 = length2;
    plot.scale = scale;
    plot.cells = dotplot::CellStore(static_cast<std::uint32_t>((length1 + scale - 1) / scale),
                                    static_cast<std::uint32_t>((length2 + scale - 1) / scale));
    plot.cells.Insert(0, 0);
    plot.cells.Insert(1, 1);
    plot.cells.Finish();
    plot.pair_lines = 3;
    return plot;
}

TEST(PlotViewerTexts, DescribePlot) {
    // At scale 1 the count given is the 2 cells set, and no note about coarseness follows.
    EXPECT_EQ(dotplot::DescribePlot(PlotOf(200, 100, 1)), "200 × 100 positions, 2 cells");
    // The locale's digits, where the front end gives them.
    const auto grouped = [](std::uint64_t count) {
        return std::to_string(count).insert(0, 1, '<') += '>';
    };
    EXPECT_EQ(dotplot::DescribePlot(PlotOf(200, 100, 1), grouped),
              "<200> × <100> positions, <2> cells");
    // On this coarse plot the count shown is 3, the pair lines, and not the 2 cells actually
    // stored.
    DotPlot coarse = PlotOf(100000, 70000, 2);
    EXPECT_EQ(dotplot::DescribePlot(coarse),
              "100000 × 70000 positions, 3 cells; too large to keep exactly: kept at 2 "
              "positions a cell");
    // With repeated pairs the same 3 is called pair lines and is flagged as counting repeats.
    coarse.pairs_distinct = false;
    EXPECT_EQ(dotplot::DescribePlot(coarse),
              "100000 × 70000 positions, 3 pair lines (repeated cells counted each time); too "
              "large to keep exactly: kept at 2 positions a cell");
}

TEST(PlotViewerTexts, MinimumRunBoxIsOffOnACoarsePlot) {
    // An exact plot enables the box with the usual tool tip and no refusal.
    const dotplot::MinimumRunBox exact = dotplot::MinimumRunBoxFor(PlotOf(200, 100, 1));
    EXPECT_TRUE(exact.enabled);
    EXPECT_EQ(exact.tool_tip, dotplot::kMinimumRunToolTip);
    EXPECT_EQ(exact.refusal, "");
    // On a coarse plot the box is off, and the refusal is also used as the tool tip.
    const dotplot::MinimumRunBox coarse = dotplot::MinimumRunBoxFor(PlotOf(100000, 70000, 2));
    EXPECT_FALSE(coarse.enabled);
    EXPECT_EQ(coarse.refusal,
              "Minimum run needs the exact cells; this plot is kept at 2 positions a cell.");
    EXPECT_EQ(coarse.tool_tip, coarse.refusal);
}

TEST(PlotViewerTexts, WindowTitle) {
    // The first argument says whether the plot is showing. The path gives only its file name.
    const std::optional<Sequence> hbb = Sequence{"HBB_HUMAN", "VHL"};
    const std::optional<Sequence> other = Sequence{"other.ptn", "tvE"};
    EXPECT_EQ(dotplot::WindowTitle(false, {}, {}, {}), "Vexaron Plot");
    EXPECT_EQ(dotplot::WindowTitle(true, {}, {}, "/data/sample.cor"), "sample.cor – Vexaron Plot");
    EXPECT_EQ(dotplot::WindowTitle(true, hbb, other, "/data/sample.cor"),
              "HBB_HUMAN vs other.ptn – Vexaron Plot");
    // Before the plot shows, the sequences do not name it yet.
    EXPECT_EQ(dotplot::WindowTitle(false, hbb, other, "/data/sample.cor"),
              "sample.cor – Vexaron Plot");
    // "-" is shown as the standard input rather than as a file name.
    EXPECT_EQ(dotplot::WindowTitle(true, {}, {}, "-"), "standard input – Vexaron Plot");
    // A name of Latin-1 bytes still makes a title of valid text.
    EXPECT_EQ(dotplot::WindowTitle(true, Sequence{"caf\xe9", "A"}, other, {}),
              "caf\xEF\xBF\xBD vs other.ptn – Vexaron Plot");
}

TEST(PlotViewerTexts, LoadCancelled) {
    // The three fields are the coordinate file and the two sequence files. Only file names appear,
    // never folders.
    EXPECT_EQ(dotplot::LoadCancelledText({"/data/sample.cor", {}, {}}),
              "Loading sample.cor cancelled");
    EXPECT_EQ(dotplot::LoadCancelledText({{}, "/a/one.fa", "two.ptn"}),
              "Loading the comparison of one.fa and two.ptn cancelled");
}

TEST(PlotViewerTexts, ProgressPermille) {
    // A total of zero gives no share at all. Done beyond the total is held at 1000, and 1 of 3
    // rounds down to 333.
    EXPECT_EQ(dotplot::ProgressPermille(5, 0), std::nullopt);
    EXPECT_EQ(dotplot::ProgressPermille(0, 7), 0);
    EXPECT_EQ(dotplot::ProgressPermille(1, 3), 333);
    EXPECT_EQ(dotplot::ProgressPermille(9, 7), 1000);
    // Files beyond any int's count of bytes.
    EXPECT_EQ(dotplot::ProgressPermille(std::uint64_t{1} << 62, std::uint64_t{1} << 63), 500);
    EXPECT_EQ(dotplot::ProgressPermille(~std::uint64_t{0} - 1, ~std::uint64_t{0}), 999);
}

TEST(PlotViewerTexts, StatusTextsGiveWayInTurn) {
    // As the rows read, the widths are the room, the left text, the plot's size and the note.
    struct Case {
        dotplot::StatusWidths widths;
        bool plot;
        bool note;
    };
    // Example: room 500 with left 200 and plot 300 fits exactly, and one more pixel drops the
    // plot's size. With 600 all three fit (200 + 300 + 100), and at 599 the note goes first.
    const Case cases[] = {
        {{500, 0, 900, 900}, true, true},    // nothing on the left: both, whatever the room
        {{500, 0, 100, 0}, true, false},     // no note
        {{500, 200, 300, 0}, true, false},   // exactly fits
        {{500, 201, 300, 0}, false, false},  // a pixel too wide: the plot's size gives way
        {{600, 200, 300, 100}, true, true},
        {{599, 200, 300, 100}, true, false},  // the note gives way first
    };
    for (const Case& wanted : cases) {
        const dotplot::StatusFit fit = dotplot::FitStatusTexts(wanted.widths);
        EXPECT_EQ(fit.plot_shown, wanted.plot) << wanted.widths.room << " " << wanted.widths.left;
        EXPECT_EQ(fit.note_shown, wanted.note) << wanted.widths.room << " " << wanted.widths.left;
    }
}

TEST(PlotViewerInput, TypedPositions) {
    struct Case {
        const char* text;
        bool valid;
        std::optional<std::uint64_t> position;
    };
    // Parsed against a length of 200. Blank text is valid but names no position. Accepted numbers
    // run from 1 to 200, with spaces around them and leading zeros allowed. Signs, inner spaces, 2
    // to the 64 and full-width digits are refused.
    const Case cases[] = {
        {"", true, std::nullopt},
        {"  \t", true, std::nullopt},
        {"150", true, 150},
        {" 7 ", true, 7},
        {"200", true, 200},
        {"201", false, std::nullopt},
        {"0", false, std::nullopt},
        {"007", true, 7},
        {"-5", false, std::nullopt},
        {"+5", false, std::nullopt},
        {"12a", false, std::nullopt},
        {"1 2", false, std::nullopt},
        {"18446744073709551616", false, std::nullopt},
        {"\xEF\xBC\x95", false, std::nullopt},  // a full-width digit
    };
    for (const Case& wanted : cases) {
        const dotplot::TypedPosition typed = dotplot::ParseTypedPosition(wanted.text, 200);
        EXPECT_EQ(typed.valid, wanted.valid) << '"' << wanted.text << '"';
        EXPECT_EQ(typed.position, wanted.position) << '"' << wanted.text << '"';
    }
    // The largest chains: no overflow at the top of the range.
    EXPECT_EQ(dotplot::ParseTypedPosition("18446744073709551615", ~std::uint64_t{0}).position,
              ~std::uint64_t{0});
}

TEST(PlotViewerInput, GoToNeedsOnePositionAndNoWrongOne) {
    // Both boxes empty gives nothing to go to.
    EXPECT_FALSE(dotplot::ParseGoTo("", "", 200, 100));
    // By record name and position within it where an axis holds several records.
    const std::vector<dotplot::RecordSpan> records = {{"HBB", 0, 146}, {"HBA", 147, 141}};
    const auto by_name = dotplot::ParseGoTo("HBA:90", "7", 288, 100, records);
    ASSERT_TRUE(by_name);
    EXPECT_EQ(by_name->p1, 237U);
    EXPECT_EQ(by_name->p2, 7U);
    EXPECT_FALSE(dotplot::ParseGoTo("HBA:142", "", 288, 100, records));
    // The second axis has no record list, so the name form is refused there.
    EXPECT_FALSE(dotplot::ParseGoTo("", "HBA:1", 288, 100, records));  // axis 2: one record
    EXPECT_EQ(dotplot::GoToPlaceholder(288, records), "NAME:POSITION, e.g. HBB:73");
    // One position out of range, 101 on an axis of 100, refuses the whole request, even though 150
    // alone would do.
    EXPECT_FALSE(dotplot::ParseGoTo("150", "101", 200, 100));
    const auto both = dotplot::ParseGoTo("150", "80", 200, 100);
    ASSERT_TRUE(both);
    EXPECT_EQ(both->p1, 150U);
    EXPECT_EQ(both->p2, 80U);
    // One axis alone is enough; the other stays unset.
    const auto second = dotplot::ParseGoTo("", "100", 200, 100);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->p1, std::nullopt);
    EXPECT_EQ(second->p2, 100U);
}

TEST(PlotViewerInput, DroppedFiles) {
    // No files give nothing to open.
    EXPECT_FALSE(dotplot::DroppedPlotSource({}));
    const auto one = dotplot::DroppedPlotSource({"a.cor"});
    ASSERT_TRUE(one);
    EXPECT_EQ(one->coordinate_file, "a.cor");
    EXPECT_FALSE(one->HasSequences());
    // Two are sequences to compare, in the order given.
    const auto two = dotplot::DroppedPlotSource({"b.fa", "a.ptn"});
    ASSERT_TRUE(two);
    EXPECT_TRUE(two->ComparesSequences());
    EXPECT_EQ(two->sequence_file1, "b.fa");
    EXPECT_EQ(two->sequence_file2, "a.ptn");
    // With three files the first is the coordinate file.
    const auto three = dotplot::DroppedPlotSource({"c.cor", "b.fa", "a.ptn"});
    ASSERT_TRUE(three);
    EXPECT_EQ(three->coordinate_file, "c.cor");
}

TEST(PlotViewerInput, RecentFilesKeepTheLastEightLatestFirst) {
    std::vector<std::filesystem::path> recent;
    // Built from the current path's root, so the paths are absolute on any platform.
    const std::filesystem::path root = std::filesystem::current_path().root_path() / "data";
    // Nine files go in, and the oldest, f0.cor, falls off the list of kRecentFiles.
    for (int file = 0; file < 9; ++file)
        recent = dotplot::WithRecentFile(recent,
                                         root / (std::to_string(file).insert(0, 1, 'f') += ".cor"));
    ASSERT_EQ(recent.size(), dotplot::kRecentFiles);
    EXPECT_EQ(recent.front(), root / "f8.cor");
    EXPECT_EQ(recent.back(), root / "f1.cor");
    // Opened again, by another spelling of the same path: moved to the top, not repeated.
    recent = dotplot::WithRecentFile(recent, root / "sub" / ".." / "f4.cor");
    ASSERT_EQ(recent.size(), dotplot::kRecentFiles);
    EXPECT_EQ(recent.front(), root / "f4.cor");
    EXPECT_EQ(std::count(recent.begin(), recent.end(), root / "f4.cor"), 1);
    EXPECT_EQ(recent[1], root / "f8.cor");
    // A relative name is remembered absolute.
    recent = dotplot::WithRecentFile(recent, "here.cor");
    // A relative name is stored joined to the current folder and lexically normalised.
    EXPECT_EQ(recent.front(), (std::filesystem::current_path() / "here.cor").lexically_normal());
    // The standard input cannot be opened again.
    EXPECT_EQ(dotplot::WithRecentFile(recent, "-"), recent);
    // The index counts from 0 but is shown from 1, and only the file's name is shown.
    EXPECT_EQ(dotplot::RecentMenuText(0, root / "f8.cor"), "&1 f8.cor");
    EXPECT_EQ(dotplot::RecentMenuText(7, "x/y.cor"), "&8 y.cor");
}

// Filter 0 is PNG, 1 is SVG and 2 is PDF, and any other index falls back to PNG. A name already
// ending in one of these, in any case, is kept whatever the filter. Other endings, such as .jpg,
// get the filter's extension added.
TEST(PlotViewerInput, ExportNameGetsTheChosenFiltersExtension) {
    EXPECT_EQ(dotplot::ExportFileName("view.png", 1), "view.png");
    EXPECT_EQ(dotplot::ExportFileName("view.SVG", 0), "view.SVG");
    EXPECT_EQ(dotplot::ExportFileName("view.Pdf", 0), "view.Pdf");
    EXPECT_EQ(dotplot::ExportFileName("view", 0), "view.png");
    EXPECT_EQ(dotplot::ExportFileName("view", 1), "view.svg");
    EXPECT_EQ(dotplot::ExportFileName("view", 2), "view.pdf");
    EXPECT_EQ(dotplot::ExportFileName("view", 7), "view.png");
    EXPECT_EQ(dotplot::ExportFileName("view.jpg", 1), "view.jpg.svg");
}

TEST(PlotUtf8Text, InvalidBytesBecomeReplacementCharacters) {
    struct Case {
        const char* text;
        const char* valid;
    };
    // Each byte that starts no valid sequence becomes its own replacement character. The overlong
    // pair gives two, the surrogate three, the code point past U+10FFFF four, and the cut-off end
    // two.
    const Case cases[] = {
        {"plain", "plain"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},                                // "été"
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},                                  // beyond the BMP
        {"caf\xe9", "caf\xEF\xBF\xBD"},                                            // Latin-1
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                                  // overlong
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},                  // a surrogate
        {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // > U+10FFFF
        {"ab\xE2\x82", "ab\xEF\xBF\xBD\xEF\xBF\xBD"},  // cut short at the end
    };
    for (const Case& wanted : cases) EXPECT_EQ(dotplot::ValidUtf8(wanted.text), wanted.valid);
}

TEST(PlotUtf8Text, PathsRoundTrip) {
    // The path built from UTF-8 text gives the same text back, and its file name is the last part
    // after the slash.
    const std::string name = "\xC3\xA9t\xC3\xA9/plot.cor";
    EXPECT_EQ(dotplot::Utf8Of(dotplot::PathFromUtf8(name)), name);
    EXPECT_EQ(dotplot::FileNameOf(dotplot::PathFromUtf8(name)), "plot.cor");
}

}  // namespace
