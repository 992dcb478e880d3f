// SPDX-License-Identifier: MIT
#include "picture_layout.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "plot/picture/annotation_tracks.h"
#include "record_axis.h"

namespace dotplot {

namespace {

constexpr double kPad = 4;         // between the picture's edge and any text
constexpr double kTickLength = 5;  // outside the frame
constexpr double kLabelGap = 3;    // between a tick and its label
constexpr double kTitleGap = 4;    // between an axis title and the tick labels
constexpr double kSmallestMargin = 16;
constexpr double kSwatchSide = 10;
constexpr double kLegendGap = 12;  // between two entries of a legend row
constexpr double kRowGap = 4;
// Pixels at least between labelled ticks, besides the labels' own room.
constexpr double kTickSpacing = 50;
constexpr double kLabelSpacing = 12;

// Advance widths of Liberation Sans in units of 1/2048 em, for the printable ASCII
// characters from ' ' on.
constexpr std::array<std::uint16_t, 95> kAsciiAdvance = {
    569,  569,  727,  1139, 1139, 1821, 1366, 391,  682,  682,  797,  1196, 569,  682,  569,  569,
    1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 569,  569,  1196, 1196, 1196, 1139,
    2079, 1366, 1366, 1479, 1479, 1366, 1251, 1593, 1479, 569,  1024, 1366, 1139, 1706, 1479, 1593,
    1366, 1593, 1479, 1366, 1251, 1479, 1366, 1933, 1366, 1366, 1251, 569,  569,  569,  961,  1139,
    682,  1139, 1139, 1024, 1139, 1139, 569,  1139, 1139, 455,  455,  1024, 455,  1706, 1139, 1139,
    1139, 1139, 682,  1024, 569,  1139, 1024, 1479, 1024, 1024, 1024, 684,  532,  684,  1196};
// '×', '–' and '…' are the only others the picture writes itself; anything else (a
// protein's name, say) is measured as wide as the widest capital, so it fits.
constexpr std::uint16_t kMultiplicationAdvance = 1196;
constexpr std::uint16_t kEnDashAdvance = 1139;
constexpr std::uint16_t kEllipsisAdvance = 2048;
constexpr std::uint16_t kOtherAdvance = 1933;

double LineHeight(const TextMeasure& measure) { return measure.Ascent() + measure.Descent(); }

// The room under the plot that the annotation tracks take: the horizontal axis's lanes, or
// the vertical axis's track labels, whichever reach deeper.
double TracksBelow(const PictureContent& content, const TextMeasure& measure) {
    return std::ceil(
        std::max(TrackBandDepth(content, true), TrackLabelRoom(content, false, measure)));
}

// The widest label of an axis of `length` positions: no label has more digits.
double WidestLabel(std::uint64_t length, const TextMeasure& measure) {
    const std::string digits = std::to_string(std::max<std::uint64_t>(length, 1));
    return std::max(measure.Width(digits), measure.Width(std::string(digits.size(), '8')));
}

double LeftBand(const PictureContent& content, const TextMeasure& measure) {
    return content.vertical_residues.empty() ? 0 : measure.Width("W") + 4;
}

double TopBand(const PictureContent& content, const TextMeasure& measure) {
    return content.horizontal_residues.empty() ? 0 : LineHeight(measure) + 2;
}

// The rows under the plot: the legend's shades, the pixel size, the coarse note.
// Their number depends on the switches and the scale alone, so a window's plot area stays
// the same while the view moves.
struct BottomRows {
    std::vector<LegendShade> strand_shades;  // a row where not empty
    bool shade_row = false;
    std::vector<LegendShade> shades;
    std::vector<std::string> notes;

    [[nodiscard]] std::size_t count() const {
        return (strand_shades.empty() ? 0U : 1U) + (shade_row ? 1U : 0U) + notes.size();
    }
};

BottomRows RowsOf(const PictureContent& content) {
    BottomRows rows;
    const std::string empty =
        content.has_plot ? EmptyPlotNote(content.length1, content.length2) : std::string();
    if (content.show_legend) {
        rows.strand_shades = content.strand_shades;
        rows.shade_row = true;
        rows.shades = content.legend_shades;
        // A plot without positions has no pixel size to tell.
        if (empty.empty())
            rows.notes.push_back(PixelSizeNote(content.region.cells_per_pixel, content.scale,
                                               content.length1, content.length2));
        rows.notes.insert(rows.notes.end(), content.legend_notes.begin(),
                          content.legend_notes.end());
    }
    // Said with or without the legend, as they tell what the picture shows.
    if (!empty.empty()) rows.notes.push_back(empty);
    if (const std::string run = MinimumRunNote(content.minimum_run); !run.empty())
        rows.notes.push_back(run);
    if (const std::string note = CoarseNote(content.scale); !note.empty())
        rows.notes.push_back(note);
    return rows;
}

double ShadesWidth(const std::vector<LegendShade>& shades, const TextMeasure& measure) {
    double width = 0;
    for (const LegendShade& shade : shades)
        width += (width > 0 ? kLegendGap : 0) + kSwatchSide + 4 + measure.Width(shade.meaning);
    return width;
}

double RowHeight(const TextMeasure& measure) {
    return std::max(LineHeight(measure), kSwatchSide) + kRowGap;
}

void AddText(PictureLayout& layout, std::string text, double x, double baseline, TextAlign align,
             const TextMeasure& measure) {
    const double width = measure.Width(text);
    const double start = align == TextAlign::Start    ? x
                         : align == TextAlign::Middle ? x - width / 2
                                                      : x - width;
    PictureText item;
    item.text = std::move(text);
    item.x = x;
    item.y = baseline;
    item.align = align;
    item.bounds = {start, baseline - measure.Ascent(), width, LineHeight(measure)};
    layout.texts.push_back(std::move(item));
}

// Ticks at round positions as AxisTicks places them, and where none falls in the view (a
// plot of a few pixels), one at the first position that does, so an axis is never bare.
std::vector<AxisTick> TicksOf(double origin, double cells_per_pixel, std::uint32_t pixels,
                              std::uint64_t scale, std::uint64_t length, double spacing) {
    std::vector<AxisTick> ticks =
        AxisTicks(origin, cells_per_pixel, pixels, scale, length, spacing);
    if (!ticks.empty() || length == 0 || cells_per_pixel <= 0) return ticks;
    const double positions_origin = origin * static_cast<double>(scale);
    const double first = std::max(1.0, std::floor(positions_origin) + 1);
    for (double position = first; position <= static_cast<double>(length) && position <= first + 1;
         ++position) {
        const double offset =
            ((position - 0.5) / static_cast<double>(scale) - origin) / cells_per_pixel;
        if (offset >= 0 && offset <= pixels) {
            ticks.push_back({offset, static_cast<std::uint64_t>(position)});
            break;
        }
    }
    return ticks;
}

// The ticks of an axis that holds `records` laid end to end (none: one sequence): each
// record's positions counted from its own 1 at the steps one sequence would have, so a
// record's first tick is a step past its start and never crowds the previous record's last.
// Each tick's position is the one within its record.
std::vector<AxisTick> AxisTicksOf(const std::vector<RecordSpan>& records, double origin,
                                  double cells_per_pixel, std::uint32_t pixels, std::uint64_t scale,
                                  std::uint64_t length, double spacing) {
    if (records.size() < 2) return TicksOf(origin, cells_per_pixel, pixels, scale, length, spacing);
    const double cells_scale = static_cast<double>(std::max<std::uint64_t>(scale, 1));
    std::vector<AxisTick> ticks;
    for (const RecordSpan& record : records) {
        // The record's positions from its start, as if the axis began there.
        const double record_origin = origin - static_cast<double>(record.start) / cells_scale;
        for (const AxisTick& tick :
             AxisTicks(record_origin, cells_per_pixel, pixels, scale, record.length, spacing)) {
            if (tick.offset >= 0 && tick.offset <= pixels) ticks.push_back(tick);
        }
    }
    if (!ticks.empty()) return ticks;
    // Too few pixels for a round position: the first one in view, named within its record.
    for (AxisTick tick : TicksOf(origin, cells_per_pixel, pixels, scale, length, spacing)) {
        const std::optional<RecordPlace> place = PlaceOf(records, tick.position - 1);
        if (!place) continue;
        tick.position = place->position;
        ticks.push_back(tick);
        break;
    }
    return ticks;
}

// Letters of `residues` for the positions in view, at the middle of each, while a
// position spans room for the widest letter.
template <typename Place>
void PlaceResidues(const std::string& residues, double origin, double cells_per_pixel,
                   std::uint32_t pixels, std::uint64_t scale, double room, Place&& place) {
    if (residues.empty() || scale != 1 || cells_per_pixel <= 0 || 1 / cells_per_pixel < room)
        return;
    const double first = std::max(0.0, std::floor(origin));
    const double last = std::min<double>(static_cast<double>(residues.size()),
                                         std::ceil(origin + pixels * cells_per_pixel));
    for (double cell = first; cell < last; ++cell) {
        const double offset = (cell + 0.5 - origin) / cells_per_pixel;
        if (offset < 0 || offset >= pixels) continue;
        place(offset, residues.substr(static_cast<std::size_t>(cell), 1));
    }
}

}  // namespace

double ExportFontMeasure::Width(std::string_view utf8) const {
    double units = 0;
    for (std::size_t index = 0; index < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[index]);
        if (byte < 0x80) {
            units += byte >= 0x20 && byte < 0x7f ? kAsciiAdvance[byte - 0x20] : 0;
            ++index;
            continue;
        }
        const std::size_t length = byte >= 0xf0 ? 4 : byte >= 0xe0 ? 3 : 2;
        const std::string_view character = utf8.substr(index, length);
        if (character == "\u00d7") {
            units += kMultiplicationAdvance;
        } else if (character == "\u2013") {
            units += kEnDashAdvance;
        } else if (character == "\u2026") {
            units += kEllipsisAdvance;
        } else {
            units += kOtherAdvance;
        }
        index += length;
    }
    return units * kPixelSize / 2048 * room_;
}

std::string FormatNumber(double value, int decimals) {
    std::array<char, 64> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value,
                                            std::chars_format::fixed, decimals);
    if (error != std::errc()) return "?";
    std::string number(text.data(), end);
    if (number.find('.') != std::string::npos) {
        while (number.back() == '0') number.pop_back();
        if (number.back() == '.') number.pop_back();
    }
    if (number == "-0") number = "0";
    return number;
}

std::string CoarseNote(std::uint64_t scale) {
    if (scale <= 1) return {};
    return "kept at " + std::to_string(scale) + " positions a cell";
}

std::string UncountedPairsNote(const DotPlot& plot) {
    if (plot.exact() || plot.pair_counts.counted()) return {};
    if (CountPlanes(plot.scale) == 0)
        return "shades count kept cells, not position pairs: a cell holds too many to count";
    return "shades count kept cells, not position pairs: the file may repeat a pair";
}

std::string MinimumRunNote(std::uint32_t minimum_run) {
    if (minimum_run <= 1) return {};
    const std::string run = std::to_string(minimum_run);
    return "minimum run " + run + ": only cells on diagonal runs of at least " + run + " shown";
}

std::string EmptyPlotNote(std::uint64_t length1, std::uint64_t length2) {
    if (length1 > 0 && length2 > 0) return {};
    return "an empty plot: " + std::to_string(length1) + " \u00d7 " + std::to_string(length2) +
           " positions";
}

std::string PixelSizeNote(double cells_per_pixel, std::uint64_t scale, std::uint64_t length1,
                          std::uint64_t length2) {
    const double positions = cells_per_pixel * static_cast<double>(scale);
    if (positions <= 0) return {};
    const auto number = [](double value) {
        return FormatNumber(value, value >= 100 ? 0 : value >= 10 ? 1 : 2);
    };
    if (positions < 1) {
        const std::string pixels = number(1 / positions);
        return "a position: " + pixels + " \u00d7 " + pixels + " pixels";
    }
    // A pixel never covers more positions than its chain has, as along a thin plot's
    // short side.
    const auto along = [&](std::uint64_t length) {
        return number(length > 0 ? std::min(positions, static_cast<double>(length)) : positions);
    };
    return "a pixel: " + along(length1) + " \u00d7 " + along(length2) + " positions";
}

std::vector<LegendShade> DensityLegend(const CountRaster& counts, const std::vector<Rgb>& pixels) {
    // The pixels with the highest and the lowest density of set cells.
    double darkest = -1;
    double lightest = 2;
    Rgb darkest_colour = Rgb::Grey(kEmptyGrey);
    Rgb lightest_colour = Rgb::Grey(kEmptyGrey);
    bool magnified = true;  // every pixel shows at most one cell
    for (std::uint32_t y = 0; y < counts.height; ++y) {
        for (std::uint32_t x = 0; x < counts.width; ++x) {
            const std::size_t index = std::size_t{y} * counts.width + x;
            if (counts.counts[index] == 0 || index >= pixels.size()) continue;
            if (counts.covered(x, y) > 1) magnified = false;
            const double density = std::min(1.0, counts.density(x, y));
            if (density > darkest) {
                darkest = density;
                darkest_colour = pixels[index];
            }
            if (density < lightest) {
                lightest = density;
                lightest_colour = pixels[index];
            }
        }
    }
    if (darkest < 0) return {{Rgb::Grey(kEmptyGrey), "no set cell in view"}};
    // What the shares count: a coarse plot's position pairs, or its kept cells where those
    // cannot be counted.
    const std::string one = counts.unit == DensityUnit::kPairs    ? "pair"
                            : counts.unit == DensityUnit::kBlocks ? "kept cell"
                                                                  : "cell";
    if (magnified) {
        // A plot of strands has set cells of its strands' colours, the strands' row says which.
        const bool grey =
            std::all_of(pixels.begin(), pixels.end(), [](Rgb pixel) { return pixel.IsGrey(); });
        if (grey) return {{Rgb::Grey(0), "black: a set " + one}};
        return {{darkest_colour, "full colour: a set " + one}};
    }
    const auto share = [&one](double density) {
        if (density >= 1) return "every " + one + " set";
        if (density < 0.01)
            return "1 in " + FormatNumber(std::round(1 / density), 0) + " " + one + "s set";
        const double percent = density * 100;
        return FormatNumber(percent, percent >= 10 ? 0 : 1) + "% of " + one + "s set";
    };
    std::vector<LegendShade> shades;
    if (lightest_colour != darkest_colour)
        shades.push_back({lightest_colour, "lightest: " + share(lightest)});
    const bool black = darkest >= 1 && darkest_colour == Rgb::Grey(0);
    shades.push_back({darkest_colour, (black ? "black: " : "darkest: ") + share(darkest)});
    return shades;
}

PlotPicture MakePlotPicture(const DotPlot& plot, const CellStore& shown, const ViewRegion& region,
                            std::uint32_t width, std::uint32_t height, PictureContent base) {
    width = std::max<std::uint32_t>(width, 1);
    height = std::max<std::uint32_t>(height, 1);
    // A coarse plot's pixels by the share of their position pairs that are set, where its
    // pairs are counted; only its own cells have counts.
    const bool by_pairs = !plot.exact() && plot.pair_counts.counted() && &shown == &plot.cells;
    CountRaster counts = by_pairs ? CountPairs(shown, plot.pair_counts, region, width, height)
                                  : CountCells(shown, region, width, height);
    if (!plot.exact() && !by_pairs) counts.unit = DensityUnit::kBlocks;
    PlotPicture picture;
    picture.pixels = GreyPixelsOf(ShadeCounts(counts));
    // Pixels whose middle lies beyond the plot's edges; all of them along a chain of length
    // 0, which has no position to show.
    const auto inside = [&region](std::uint32_t pixel, double origin, std::uint32_t cells) {
        const double at = origin + (pixel + 0.5) * region.cells_per_pixel;
        return at >= 0 && at < cells;
    };
    std::vector<bool> column_inside(width);
    for (std::uint32_t column = 0; column < width; ++column)
        column_inside[column] = inside(column, region.left, plot.cells.width());
    for (std::uint32_t row = 0; row < height; ++row) {
        Rgb* const line = picture.pixels.data() + std::size_t{row} * width;
        const bool row_inside = inside(row, region.top, plot.cells.height());
        for (std::uint32_t column = 0; column < width; ++column)
            if (!row_inside || !column_inside[column]) line[column] = Rgb::Grey(kOutsideGrey);
    }
    picture.content = std::move(base);
    picture.content.plot_width = width;
    picture.content.plot_height = height;
    picture.content.region = region;
    picture.content.length1 = plot.length1;
    picture.content.length2 = plot.length2;
    picture.content.scale = plot.scale;
    // Tinted pixels hold no set cell, so the legend passes them by.
    picture.content.legend_shades = DensityLegend(counts, picture.pixels);
    if (const std::string note = UncountedPairsNote(plot); !note.empty() && !by_pairs)
        picture.content.legend_notes.push_back(note);
    return picture;
}

PictureMargins MarginsFor(const PictureContent& content, const TextMeasure& measure) {
    const double line = LineHeight(measure);
    const double horizontal_label = WidestLabel(content.length1, measure);
    const double vertical_label = WidestLabel(content.length2, measure);
    PictureMargins margins;
    margins.top =
        kPad + line + kTitleGap + line + kLabelGap + kTickLength + TopBand(content, measure) + 1;
    // A horizontal label centred on the plot's first or last pixel reaches half its width
    // beyond the plot, and stays clear of the left title's column.
    margins.left = std::max(kPad + line + kTitleGap + vertical_label + kLabelGap + kTickLength +
                                LeftBand(content, measure) + 1,
                            horizontal_label / 2 + kPad + line + kTitleGap);
    // The horizontal tracks' labels left of them, clear of the left title's column.
    if (const double labels = TrackLabelRoom(content, true, measure); labels > 0)
        margins.left = std::max(margins.left, kPad + line + kTitleGap + labels + 1);
    margins.right = std::max(kSmallestMargin, horizontal_label / 2 + kPad) +
                    std::ceil(TrackBandDepth(content, false));
    const std::size_t rows = RowsOf(content).count();
    // A vertical label centred on the plot's last row reaches half a line below it.
    margins.bottom = std::max(kSmallestMargin, line / 2 + kPad) + TracksBelow(content, measure) +
                     static_cast<double>(rows) * RowHeight(measure) + (rows > 0 ? kPad : 0);
    margins.left = std::ceil(margins.left);
    margins.top = std::ceil(margins.top);
    margins.right = std::ceil(margins.right);
    margins.bottom = std::ceil(margins.bottom);
    return margins;
}

PictureRect PlotAreaFor(const PictureContent& content, const TextMeasure& measure, double width,
                        double height) {
    const PictureMargins margins = MarginsFor(content, measure);
    return {margins.left, margins.top, std::max(1.0, width - margins.left - margins.right),
            std::max(1.0, height - margins.top - margins.bottom)};
}

namespace {

// The lines between records laid end to end and their names, inside the plot area: each
// name at its record's start where the record's part in view has room for it.
void AddRecordBoundaries(PictureLayout& layout, const PictureContent& content,
                         const TextMeasure& measure) {
    const PictureRect& plot = layout.plot;
    const double scale = static_cast<double>(std::max<std::uint64_t>(content.scale, 1));
    const double per_pixel = content.region.cells_per_pixel;
    const double line = LineHeight(measure);
    constexpr double kInset = 3;
    for (std::size_t index = 0; index < content.horizontal_records.size(); ++index) {
        const RecordSpan& record = content.horizontal_records[index];
        const double first =
            plot.x + (static_cast<double>(record.start) / scale - content.region.left) / per_pixel;
        const double end = plot.x + (static_cast<double>(record.start + record.length) / scale -
                                     content.region.left) /
                                        per_pixel;
        if (index > 0 && first > plot.x && first < plot.right()) {
            const double x = std::floor(first - 0.5 / per_pixel) + 0.5;  // the separator
            layout.lines.push_back({x, plot.y, x, plot.bottom()});
        }
        const double from = std::max(first, plot.x) + kInset;
        const double width = measure.Width(record.name);
        if (from + width + kInset <= std::min(end, plot.right()) && line + kInset <= plot.height)
            AddText(layout, record.name, from, plot.y + kInset + measure.Ascent(), TextAlign::Start,
                    measure);
    }
    for (std::size_t index = 0; index < content.vertical_records.size(); ++index) {
        const RecordSpan& record = content.vertical_records[index];
        const double first =
            plot.y + (static_cast<double>(record.start) / scale - content.region.top) / per_pixel;
        const double end = plot.y + (static_cast<double>(record.start + record.length) / scale -
                                     content.region.top) /
                                        per_pixel;
        if (index > 0 && first > plot.y && first < plot.bottom()) {
            const double y = std::floor(first - 0.5 / per_pixel) + 0.5;
            layout.lines.push_back({plot.x, y, plot.right(), y});
        }
        const double from = std::max(first, plot.y) + kInset;
        const double width = measure.Width(record.name);
        if (from + line + kInset <= std::min(end, plot.bottom()) &&
            width + 2 * kInset <= plot.width)
            AddText(layout, record.name, plot.x + kInset, from + measure.Ascent(), TextAlign::Start,
                    measure);
    }
}

}  // namespace

PictureLayout LayOutPicture(const PictureContent& content, const TextMeasure& measure) {
    const PictureMargins margins = MarginsFor(content, measure);
    const double line = LineHeight(measure);
    const double plot_width = std::max<std::uint32_t>(content.plot_width, 1);
    const double plot_height = std::max<std::uint32_t>(content.plot_height, 1);
    const BottomRows rows = RowsOf(content);
    const double horizontal_title = measure.Width(content.horizontal_title);
    const double vertical_title = measure.Width(content.vertical_title);

    PictureLayout layout;
    layout.plot = {margins.left, margins.top, plot_width, plot_height};
    layout.frame = {margins.left - 1, margins.top - 1, plot_width + 2, plot_height + 2};
    // Wide enough for the top title and every row under the plot, high enough for the left
    // title, however thin the plot.
    double widest_row =
        std::max(ShadesWidth(rows.shades, measure), ShadesWidth(rows.strand_shades, measure));
    for (const std::string& note : rows.notes)
        widest_row = std::max(widest_row, measure.Width(note));
    // The top title keeps right of the left title's column and the left title below the
    // top title's row, so that long titles never meet in the corner.
    const double title_left = kPad + line + kTitleGap;
    const double title_top = kPad + line + kTitleGap;
    layout.width =
        std::ceil(std::max({margins.left + plot_width + margins.right,
                            title_left + horizontal_title + kPad, widest_row + 2 * kPad}));
    // The rows start below the plot, and below the left title where the plot is thinner.
    const double below_plot =
        std::max(kSmallestMargin, line / 2 + kPad) + TracksBelow(content, measure);
    const double rows_top = std::max(margins.top + plot_height + below_plot,
                                     rows.count() > 0 ? title_top + vertical_title + kRowGap : 0.0);
    const double rows_bottom =
        std::max(margins.top + plot_height + margins.bottom,
                 rows_top + static_cast<double>(rows.count()) * RowHeight(measure) +
                     (rows.count() > 0 ? kPad : 0));
    layout.height = std::ceil(std::max(rows_bottom, title_top + vertical_title + kPad));
    const double title_limit = rows.count() > 0 ? rows_top - kRowGap : layout.height - kPad;

    const PictureRect& plot = layout.plot;
    const double top_band = TopBand(content, measure);
    const double left_band = LeftBand(content, measure);
    const double frame_top = plot.y - 1 - top_band;
    const double frame_left = plot.x - 1 - left_band;

    // Both axes step alike, as they share their scale: the pixels between ticks that the
    // wider of the top's labels (with a label's room between them) and the left's need.
    const double tick_spacing =
        std::max({kTickSpacing, WidestLabel(content.length1, measure) + kLabelSpacing,
                  line + kLabelSpacing});
    const double horizontal_spacing = tick_spacing;
    const double vertical_spacing = tick_spacing;
    for (const AxisTick& tick : AxisTicksOf(content.horizontal_records, content.region.left,
                                            content.region.cells_per_pixel, content.plot_width,
                                            content.scale, content.length1, horizontal_spacing)) {
        const double x = plot.x + std::floor(tick.offset) + 0.5;
        layout.lines.push_back({x, frame_top, x, frame_top - kTickLength});
        AddText(layout, std::to_string(tick.position), x,
                frame_top - kTickLength - kLabelGap - measure.Descent(), TextAlign::Middle,
                measure);
    }
    for (const AxisTick& tick :
         AxisTicksOf(content.vertical_records, content.region.top, content.region.cells_per_pixel,
                     content.plot_height, content.scale, content.length2, vertical_spacing)) {
        const double y = plot.y + std::floor(tick.offset) + 0.5;
        layout.lines.push_back({frame_left, y, frame_left - kTickLength, y});
        AddText(layout, std::to_string(tick.position), frame_left - kTickLength - kLabelGap,
                y + (measure.Ascent() - measure.Descent()) / 2, TextAlign::End, measure);
    }

    AddRecordBoundaries(layout, content, measure);
    AddAnnotationTracks(layout, content, measure);

    // Residues in the bands between the frame and the ticks, from 8 pixels a position on:
    // the one-letter codes are capitals, which the 11-pixel face draws within 8 pixels wide
    // and high but for M and W, which touch their neighbours at most.
    const double letter_room = PictureContent::kResidueRoom;
    PlaceResidues(content.horizontal_residues, content.region.left, content.region.cells_per_pixel,
                  content.plot_width, content.scale, letter_room,
                  [&](double offset, std::string letter) {
                      AddText(layout, std::move(letter), plot.x + offset,
                              plot.y - 2 - measure.Descent(), TextAlign::Middle, measure);
                  });
    PlaceResidues(content.vertical_residues, content.region.top, content.region.cells_per_pixel,
                  content.plot_height, content.scale, letter_room,
                  [&](double offset, std::string letter) {
                      AddText(layout, std::move(letter), plot.x - 3,
                              plot.y + offset + (measure.Ascent() - measure.Descent()) / 2,
                              TextAlign::End, measure);
                  });

    // The titles over the middle of their axis, moved inwards where the plot is too thin.
    const double title_x = std::clamp(plot.x + plot.width / 2, title_left + horizontal_title / 2,
                                      layout.width - kPad - horizontal_title / 2);
    AddText(layout, content.horizontal_title, title_x, kPad + measure.Ascent(), TextAlign::Middle,
            measure);
    const double title_y = std::clamp(plot.y + plot.height / 2, title_top + vertical_title / 2,
                                      title_limit - vertical_title / 2);
    PictureText vertical;
    vertical.text = content.vertical_title;
    vertical.x = kPad + measure.Ascent();
    vertical.y = title_y;
    vertical.align = TextAlign::Middle;
    vertical.upright = false;
    vertical.bounds = {kPad, title_y - vertical_title / 2, line, vertical_title};
    layout.texts.push_back(std::move(vertical));

    // The rows under the plot, from its left edge, or the picture's where the picture is
    // wider than the plot's margins.
    double row_top = rows_top;
    const double row_left = std::min(frame_left, layout.width - kPad - widest_row);
    const double row_height = std::max(line, kSwatchSide);
    const auto add_shades = [&](const std::vector<LegendShade>& shades) {
        double x = std::max(kPad, row_left);
        for (const LegendShade& shade : shades) {
            const PictureRect swatch{x, row_top + (row_height - kSwatchSide) / 2, kSwatchSide,
                                     kSwatchSide};
            layout.swatches.push_back({swatch, shade.colour});
            x += kSwatchSide + 4;
            AddText(layout, shade.meaning, x,
                    row_top + (row_height + measure.Ascent() - measure.Descent()) / 2,
                    TextAlign::Start, measure);
            x += measure.Width(shade.meaning) + kLegendGap;
        }
        row_top += RowHeight(measure);
    };
    if (!rows.strand_shades.empty()) add_shades(rows.strand_shades);
    if (rows.shade_row) add_shades(rows.shades);
    for (const std::string& note : rows.notes) {
        AddText(layout, note, std::max(kPad, row_left),
                row_top + (row_height + measure.Ascent() - measure.Descent()) / 2, TextAlign::Start,
                measure);
        row_top += RowHeight(measure);
    }
    return layout;
}

}  // namespace dotplot
