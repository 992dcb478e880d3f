// SPDX-License-Identifier: MIT
#include "viewer_texts.h"

#include <algorithm>
#include <bit>

#include "picture_layout.h"
#include "run_filter.h"
#include "utf8_text.h"

namespace dotplot {

std::string AboutHeading(std::string_view version) {
    return std::string(kViewerTitle) + " " + std::string(version);
}

std::string BothSequencesDialogTitle(std::string_view purpose) {
    return std::string(purpose) + ": the sequence files of both axes, or of the horizontal one";
}

std::string SecondSequenceDialogTitle(std::string_view purpose) {
    return std::string(purpose) + ": the sequence file of the vertical axis";
}

std::string WrongSequenceCountText(std::size_t chosen) {
    return "Choose two sequence files, not " + std::to_string(chosen) + ".";
}

// Where records exist, the example position is the first record's middle, rounded up so that a
// one-position record shows 1 rather than 0; a record of length 147 gives (147 + 1) / 2 = 74.
std::string GoToPlaceholder(std::uint64_t length, const std::vector<RecordSpan>& records) {
    if (!records.empty()) {
        const RecordSpan& first = records.front();
        return "NAME:POSITION, e.g. " + first.name + ":" + std::to_string((first.length + 1) / 2);
    }
    return "1 to " + std::to_string(length);
}

std::string DescribePlot(const DotPlot& plot, const CountFormat& format) {
    const auto count_text = [&format](std::uint64_t count) {
        // An empty CountFormat falls back to plain decimal digits.
        return format ? format(count) : std::to_string(count);
    };
    const CellTally tally = plot.Tally();
    // A coarse plot that may repeat a cell can only count its lines, and says so.
    const std::string count =
        tally.distinct ? count_text(tally.count) + " cells"
                       : count_text(tally.count) + " pair lines (repeated cells counted each time)";
    std::string text =
        count_text(plot.length1) + " \u00d7 " + count_text(plot.length2) + " positions, " + count;
    // The coarse note, formed from the plot's scale, is appended only when exact() says the cells
    // were not all kept.
    if (!plot.exact()) text += "; too large to keep exactly: " + CoarseNote(plot.scale);
    return text;
}

MinimumRunBox MinimumRunBoxFor(const DotPlot& plot) {
    MinimumRunBox box;
    // MinimumRunRefusal is asked about a run of 2. An empty answer leaves the box on with its
    // default tooltip; otherwise the same text is both the status message and the tooltip.
    box.refusal = MinimumRunRefusal(plot, 2);
    if (!box.refusal.empty()) {
        box.enabled = false;
        box.tool_tip = box.refusal;
    }
    return box;
}

std::string ShownFileName(const std::filesystem::path& file) {
    // Only a path of exactly the single character "-" is the standard input. Comparing native()
    // works for both narrow and wide path strings.
    if (file.native().size() == 1 && file.native()[0] == '-') return kStandardInputName;
    return ValidUtf8(FileNameOf(file));
}

std::string WindowTitle(bool plot_shown, const std::optional<Sequence>& sequence1,
                        const std::optional<Sequence>& sequence2,
                        const std::filesystem::path& coordinate_file) {
    const std::string suffix = std::string(" \u2013 ") + kViewerTitle;
    // Sequence names are used only while a plot shows and both sequences are present; otherwise
    // the coordinate file is named, and with neither the bare title remains.
    if (plot_shown && sequence1 && sequence2)
        return ValidUtf8(sequence1->name) + " vs " + ValidUtf8(sequence2->name) + suffix;
    if (!coordinate_file.empty()) return ShownFileName(coordinate_file) + suffix;
    return kViewerTitle;
}

std::string LoadCancelledText(const PlotSource& source) {
    // ComparesSequences decides whether the two sequence files are named or the coordinate file.
    const std::string what = source.ComparesSequences()
                                 ? "the comparison of " + ShownFileName(source.sequence_file1) +
                                       " and " + ShownFileName(source.sequence_file2)
                                 : ShownFileName(source.coordinate_file);
    return "Loading " + what + " cancelled";
}

std::optional<int> ProgressPermille(std::uint64_t done, std::uint64_t total) {
    // An unknown total yields nothing, so the bar shows only that work goes on.
    if (total == 0) return std::nullopt;
    // A finished or overshooting count is reported as exactly 1000.
    if (done >= total) return 1000;
    // Both scaled below 2^54, so that done * 1000 stays within 64 bits; the result is then
    // off by a thousandth at most, and below 1000 while anything is left to do.
    const int width = static_cast<int>(std::bit_width(total));
    // Only totals wider than 54 bits are shifted. With total = 2^60 the width is 61 and the shift
    // 7. With done = 1 and total = 3 the shift is 0, giving 1000 / 3 = 333.
    const int shift = width > 54 ? width - 54 : 0;
    const std::uint64_t permille =
        ((done >> shift) * 1000) / std::max<std::uint64_t>(total >> shift, 1);
    return static_cast<int>(std::min<std::uint64_t>(permille, 999));
}

StatusFit FitStatusTexts(const StatusWidths& widths) {
    StatusFit fit;
    // Room 500 with left 200, plot 250 and note 100 shows the plot (450 fits) but hides the note
    // (550 does not).
    fit.plot_shown = widths.left == 0 || widths.left + widths.plot <= widths.room;
    // The note gives way as well; it stays in its tooltip.
    fit.note_shown = widths.note > 0 &&
                     (widths.left == 0 || widths.left + widths.plot + widths.note <= widths.room);
    return fit;
}

}  // namespace dotplot
