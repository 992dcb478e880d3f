// SPDX-License-Identifier: MIT
// What the viewer's window says, the same in every front end: the window title, the status
// bar's texts (the plot's size and resolution, the note on a coarse plot, a cancelled load,
// the progress of a load or a filter), which of them fit, the texts of its boxes and
// dialogs, and the text copied for a cell. All UTF-8.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "coordinate_reader.h"
#include "plot_source.h"
#include "sequence_file.h"

namespace dotplot {

inline constexpr char kViewerTitle[] = "Vexaron Plot";
inline constexpr char kNoPlotText[] =
    "No plot; open a coordinate file (Ctrl+O), compare two sequence files (Ctrl+Shift+O), or "
    "drop files here";
inline constexpr char kMinimumRunLabel[] = " Minimum run: ";
inline constexpr char kMinimumRunToolTip[] =
    "Show only cells on diagonal runs of at least this many set cells";
inline constexpr char kFilteringCancelledText[] = "Filtering cancelled";
inline constexpr char kPointAtACellText[] = "Point at a cell of the plot to copy it";
inline constexpr char kFitToolTip[] = "Show the whole plot (Home, F)";
inline constexpr char kCancelText[] = "Cancel";
// How long a passing status message stays, in milliseconds.
inline constexpr int kStatusMessageMs = 4000;
inline constexpr int kRefusalMessageMs = 10000;

// The menus and their commands, "&" before the letter that chooses them (Qt and Win32 menus
// alike read it so). Each front end adds its own way of showing the shortcuts.
namespace menu {
inline constexpr char kFile[] = "&File";
inline constexpr char kOpen[] = "&Open...";
inline constexpr char kCompare[] = "&Compare sequence files...";
inline constexpr char kOpenRecent[] = "Open &recent";
inline constexpr char kExport[] = "&Export view...";
inline constexpr char kAttach[] = "&Attach chains...";
inline constexpr char kAddAnnotations[] = "Add a&nnotations...";
inline constexpr char kQuit[] = "&Quit";
inline constexpr char kEdit[] = "&Edit";
inline constexpr char kCopyCell[] = "&Copy cell";
inline constexpr char kCopyPicture[] = "Copy &picture";
inline constexpr char kView[] = "&View";
inline constexpr char kZoomIn[] = "Zoom &in";
inline constexpr char kZoomOut[] = "Zoom &out";
inline constexpr char kFit[] = "&Fit";
inline constexpr char kGoTo[] = "&Go to position...";
inline constexpr char kLegend[] = "&Legend";
inline constexpr char kAnnotations[] = "A&nnotations";
inline constexpr char kHelp[] = "&Help";
inline constexpr char kAbout[] = "&About Vexaron Plot";
inline constexpr char kViewToolBar[] = "View";
}  // namespace menu

// The About box: the program's name and version, what it does, its licence.
inline constexpr char kAboutTitle[] = "About Vexaron Plot";
inline constexpr char kAboutDescription[] =
    "Shows the dot plot of a Vexaron coordinate file, or of two sequence files compared "
    "directly, and exports it as a PNG or SVG picture.";
inline constexpr char kLicenseText[] = "License: MIT";
[[nodiscard]] std::string AboutHeading(std::string_view version);  // "Vexaron Plot 1.2.3"

// The file dialogs' titles and filters: a description and its patterns, separated by ";".
struct DialogFilter {
    const char* description;  // "Coordinate files (*.cor)"
    const char* patterns;     // "*.cor"
};
inline constexpr char kOpenDialogTitle[] = "Open coordinate file";
inline constexpr DialogFilter kOpenFilters[] = {{"Coordinate files (*.cor)", "*.cor"},
                                                {"All files (*)", "*"}};
inline constexpr char kExportDialogTitle[] = "Export the view";
inline constexpr DialogFilter kExportFilters[] = {{"PNG image (*.png)", "*.png"},
                                                  {"SVG image (*.svg)", "*.svg"},
                                                  {"PDF document (*.pdf)", "*.pdf"}};
inline constexpr DialogFilter kSequenceFilters[] = {
    {"Sequence files (*.ptn *.fasta *.fa *.faa)", "*.ptn;*.fasta;*.fa;*.faa"},
    {"Chain files (*.ptn)", "*.ptn"},
    {"FASTA files (*.fasta *.fa *.faa)", "*.fasta;*.fa;*.faa"},
    {"All files (*)", "*"}};
inline constexpr char kAnnotationsDialogTitle[] = "Add annotations";
inline constexpr DialogFilter kAnnotationFilters[] = {
    {"GFF3 files (*.gff3 *.gff)", "*.gff3;*.gff;*.gff3.gz;*.gff.gz"}, {"All files (*)", "*"}};
inline constexpr char kCompareTitle[] = "Compare";
inline constexpr char kAttachTitle[] = "Attach chains";
// The sequence dialogs' titles, `purpose` being kCompareTitle or kAttachTitle.
[[nodiscard]] std::string BothSequencesDialogTitle(std::string_view purpose);
[[nodiscard]] std::string SecondSequenceDialogTitle(std::string_view purpose);
[[nodiscard]] std::string WrongSequenceCountText(std::size_t chosen);

// The Go to dialog.
inline constexpr char kGoToTitle[] = "Go to position";
inline constexpr char kGoToP1Label[] = "p1 (chain 1):";
inline constexpr char kGoToP2Label[] = "p2 (chain 2):";
inline constexpr char kGoToNote[] = "Give either or both.";
// "1 to 200"; where the axis holds several records, "NAME:POSITION, e.g. HBB_HUMAN:90".
[[nodiscard]] std::string GoToPlaceholder(std::uint64_t length,
                                          const std::vector<RecordSpan>& records = {});

// A count as the user's locale writes it ("12,345"); plain digits where none is given.
using CountFormat = std::function<std::string(std::uint64_t)>;

// The plot's size and number of cells for the status bar: "200 × 100 positions, 8 cells",
// with "; too large to keep exactly: kept at 2 positions a cell" for a coarse plot, whose
// count may be of pair lines ("… pair lines (repeated cells counted each time)").
[[nodiscard]] std::string DescribePlot(const DotPlot& plot, const CountFormat& format = {});

// A file as the window names it: its file name, "standard input" for "-".
[[nodiscard]] std::string ShownFileName(const std::filesystem::path& file);

// The minimum-run box for a plot just loaded. Runs need the exact cells: on a plot kept
// coarsely the box shows 1 and is off, and its tooltip and a status message (`refusal`) say
// why; otherwise it is on and keeps its value.
struct MinimumRunBox {
    bool enabled = true;
    std::string tool_tip = kMinimumRunToolTip;
    std::string refusal;  // empty where the box is on
};
[[nodiscard]] MinimumRunBox MinimumRunBoxFor(const DotPlot& plot);

// The window's title: "HBB_HUMAN vs other.ptn – Vexaron Plot" while a plot with both
// sequences shows, "sample.cor – Vexaron Plot" for a coordinate file, else "Vexaron Plot".
// `coordinate_file` is the file of the plot shown, empty for none or a comparison.
[[nodiscard]] std::string WindowTitle(bool plot_shown, const std::optional<Sequence>& sequence1,
                                      const std::optional<Sequence>& sequence2,
                                      const std::filesystem::path& coordinate_file);

// The status message of a cancelled load: "Loading sample.cor cancelled", or "Loading the
// comparison of a.fa and b.ptn cancelled".
[[nodiscard]] std::string LoadCancelledText(const PlotSource& source);

// A load's or filter's progress in thousandths, for a bar of 0 to 1000; nothing where the
// total is not known (the bar then just shows that work goes on).
[[nodiscard]] std::optional<int> ProgressPermille(std::uint64_t done, std::uint64_t total);

// Which of the status bar's texts show, from their widths in pixels: the pointer's cell (or
// a passing message in its place) always; the plot's size where there is room beside it;
// the note on the sequence files where there is room for all three. Where nothing shows on
// the left, both others show.
struct StatusWidths {
    int room = 0;  // the bar's width less the progress bar and the Cancel button
    int left = 0;  // the pointer's cell or the passing message; 0 for none
    int plot = 0;  // the plot's size and resolution
    int note = 0;  // the note; 0 for none
};
struct StatusFit {
    bool plot_shown = true;
    bool note_shown = false;
};
[[nodiscard]] StatusFit FitStatusTexts(const StatusWidths& widths);

}  // namespace dotplot
