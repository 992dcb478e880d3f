// SPDX-License-Identifier: MIT
// The composition of a plot's picture, computed once for every front end and export: where
// the plot's pixels go, the frame, the ticks and their labels along the top (chain 1, left
// to right) and the left side (chain 2, top to bottom), the axis titles, the residues of
// each axis when zoomed in far enough, the legend and the note that a plot is shown
// coarser than the file. A painter only draws what the layout holds. The layout measures
// text through a TextMeasure, so it needs no toolkit; it grows the margins (and so the
// picture) until every text fits: labels never overlap and never leave the picture.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "coordinate_reader.h"
#include "raster.h"
#include "sequence_formats.h"
#include "view_region.h"

namespace dotplot {

// The width of a text in the font the picture is drawn in, and that font's extent above
// and below the baseline, all in pixels.
class TextMeasure {
  public:
    virtual ~TextMeasure() = default;
    [[nodiscard]] virtual double Width(std::string_view utf8) const = 0;
    [[nodiscard]] virtual double Ascent() const = 0;
    [[nodiscard]] virtual double Descent() const = 0;
};

// Liberation Sans (whose widths are Arial's and Helvetica's) at 11 pixels, from its advance
// widths: the measure of the SVG export, whose text the viewer's own font draws. `room`
// widens every text by that factor, for a viewer that falls back to a wider face.
class ExportFontMeasure final : public TextMeasure {
  public:
    static constexpr double kPixelSize = 11;
    explicit ExportFontMeasure(double room = 1) : room_(room) {}
    [[nodiscard]] double Width(std::string_view utf8) const override;
    [[nodiscard]] double Ascent() const override { return 0.905 * kPixelSize; }
    [[nodiscard]] double Descent() const override { return 0.212 * kPixelSize; }

  private:
    double room_;
};

struct PictureRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    [[nodiscard]] double right() const { return x + width; }
    [[nodiscard]] double bottom() const { return y + height; }
    friend bool operator==(const PictureRect&, const PictureRect&) = default;
};

struct PictureLine {
    double x1, y1, x2, y2;
};

enum class TextAlign { Start, Middle, End };

struct PictureText {
    std::string text;  // UTF-8
    // The anchor on the baseline: the text's start, middle or end by `align`. An upright
    // text runs left to right; otherwise it is turned a quarter anticlockwise and runs
    // upwards from its anchor, its letters' tops to the left.
    double x = 0;
    double y = 0;
    TextAlign align = TextAlign::Start;
    bool upright = true;
    PictureRect bounds;  // the box the text covers, as measured
};

struct PictureSwatch {
    PictureRect rect;
    Rgb colour = Rgb::Grey(0);
};

// What a shade of the legend stands for.
struct LegendShade {
    Rgb colour = Rgb::Grey(0);
    std::string meaning;  // "darkest: 12% of cells set"

    friend bool operator==(const LegendShade&, const LegendShade&) = default;
};

// Everything the picture shows besides the plot's pixels.
struct PictureContent {
    std::uint32_t plot_width = 1;  // pixels of the plot area
    std::uint32_t plot_height = 1;
    ViewRegion region;  // which cells the plot area shows
    std::uint64_t length1 = 0;
    std::uint64_t length2 = 0;
    std::uint64_t scale = 1;  // positions a stored cell along each axis
    std::string horizontal_title = "chain 1";
    std::string vertical_title = "chain 2";
    // One letter a position, from position 1; empty: none. Shown along the axis while a
    // position spans kResidueRoom pixels or more.
    static constexpr double kResidueRoom = 8;
    std::string horizontal_residues;
    std::string vertical_residues;
    bool show_legend = true;
    std::vector<LegendShade> legend_shades;
    // What the colours of the strands stand for, a row of their own above legend_shades
    // ("forward strand", "reverse strand"); empty for a plot of one colour.
    std::vector<LegendShade> strand_shades;
    // Further lines of the legend, after the pixel size: how a similarity plot is scored.
    std::vector<std::string> legend_notes;
    // The records laid end to end along each axis, where it holds several: a thin line
    // across the plot between two of them and each one's name at its start, inside the plot.
    std::vector<RecordSpan> horizontal_records{};
    std::vector<RecordSpan> vertical_records{};
    // The minimum run of the cells shown: above 1, the picture says that it shows only the
    // cells on runs that long, with or without the legend.
    std::uint32_t minimum_run = 1;
    // False for the view of a window that has no plot yet, whose lengths are none.
    bool has_plot = true;
    // The features along each axis (positions along it), drawn as tracks beside the plot
    // (picture/annotation_tracks.h) while `show_annotations`; null: none.
    std::shared_ptr<const std::vector<Feature>> horizontal_features{};
    std::shared_ptr<const std::vector<Feature>> vertical_features{};
    bool show_annotations = true;
};

struct PictureMargins {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

struct PictureLayout {
    double width = 0;  // the whole picture, whole pixels
    double height = 0;
    PictureRect plot;                // where the plot's pixels go
    PictureRect frame;               // a one-pixel line just outside the plot area
    std::vector<PictureLine> lines;  // ticks, one pixel wide
    std::vector<PictureSwatch> swatches;
    std::vector<PictureText> texts;
};

// What a view of `plot` shows: the pixels of `shown` (the plot's cells, filtered or
// not) in `region`, `width` x `height` of them, row-major, tinted beyond the plot's edges,
// and everything else the picture shows (`base` giving its titles, residues and switches).
struct PlotPicture {
    std::vector<Rgb> pixels;
    PictureContent content;
};
[[nodiscard]] PlotPicture MakePlotPicture(const DotPlot& plot, const CellStore& shown,
                                          const ViewRegion& region, std::uint32_t width,
                                          std::uint32_t height, PictureContent base = {});

// The grey of pixels beyond the plot's edges, so its extent shows where it does not fill
// the view.
inline constexpr std::uint8_t kOutsideGrey = 228;

// The room around the plot area that its texts need; depends on the lengths, the titles and
// whether the legend shows, not on the view, so a window keeps its plot area while zooming.
[[nodiscard]] PictureMargins MarginsFor(const PictureContent& content, const TextMeasure& measure);

// The plot area of a picture `width` x `height` pixels large, as a window shows it.
[[nodiscard]] PictureRect PlotAreaFor(const PictureContent& content, const TextMeasure& measure,
                                      double width, double height);

// The whole picture for `content`'s plot size.
[[nodiscard]] PictureLayout LayOutPicture(const PictureContent& content,
                                          const TextMeasure& measure);

// The note that a plot is kept coarser than the file ("kept at 3 positions a cell"); empty
// when it is kept exactly.
[[nodiscard]] std::string CoarseNote(std::uint64_t scale);

// The legend's note on a coarse plot whose position pairs are not counted, so that its
// shades and shares are of kept cells ("shades count kept cells, not position pairs: the file
// may repeat a pair"); empty for every other plot.
[[nodiscard]] std::string UncountedPairsNote(const DotPlot& plot);

// The note that a picture shows only the cells on diagonal runs of at least `minimum_run`
// ("minimum run 3: only cells on diagonal runs of at least 3 shown"); empty for 1, all cells.
[[nodiscard]] std::string MinimumRunNote(std::uint32_t minimum_run);

// The note on a plot with a chain of length 0, which has no cell at all: "an empty plot:
// 0 × 3 positions"; empty where both chains have positions.
[[nodiscard]] std::string EmptyPlotNote(std::uint64_t length1, std::uint64_t length2);

// The legend of a view shaded by density (`pixels` shaded from `counts`, ShadeCounts'
// greys or their strands' colours): the share of cells set that its darkest and its lightest
// pixel stand for, each swatch in that pixel's colour, or of position pairs or kept cells, as
// counts.unit says.
[[nodiscard]] std::vector<LegendShade> DensityLegend(const CountRaster& counts,
                                                     const std::vector<Rgb>& pixels);

// How many positions a pixel covers, or pixels a position, for the legend: "a pixel: 35 ×
// 35 positions", along a chain shorter than that all its positions ("35 × 4").
[[nodiscard]] std::string PixelSizeNote(double cells_per_pixel, std::uint64_t scale,
                                        std::uint64_t length1, std::uint64_t length2);

// A number without the locale's say: '.' before the decimals, at most `decimals` of them
// and no trailing zeros.
[[nodiscard]] std::string FormatNumber(double value, int decimals);

}  // namespace dotplot
