// SPDX-License-Identifier: MIT
#include "picture_export.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "input_file.h"
#include "picture/pdf_picture.h"
#include "picture_file.h"
#include "run_filter.h"
#include "run_plot.h"
#include "runs_table.h"
#include "similarity_export.h"
#include "svg_picture.h"
#include "system_files.h"
#include "utf8_text.h"

namespace dotplot {

// The suffix is lowercased byte by byte, so "plot.PDF" is a PDF. "plot.png.txt" and a name without
// a dot have no format.
std::optional<PictureFormat> PictureFormatOf(const std::filesystem::path& file) {
    // What follows the file name's last dot, as a file manager reads the type; a name
    // that is only ".png" is a PNG too.
    std::string name = FileNameOf(file);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return std::nullopt;
    std::string suffix = name.substr(dot + 1);
    std::transform(suffix.begin(), suffix.end(), suffix.begin(), [](unsigned char character) {
        return static_cast<char>(std::tolower(character));
    });
    if (suffix == "png") return PictureFormat::Png;
    if (suffix == "svg") return PictureFormat::Svg;
    if (suffix == "pdf") return PictureFormat::Pdf;
    return std::nullopt;
}

// The same test WritePicture uses to refuse a name.
bool IsPictureFileName(const std::filesystem::path& file) {
    return PictureFormatOf(file).has_value();
}

// Takes the larger of the two measures, so one layout leaves room for each text however it is
// drawn. Ascent and descent do the same below.
double PictureMeasure::Width(std::string_view utf8) const {
    return std::max(drawn_.Width(utf8), svg_.Width(utf8));
}

double PictureMeasure::Ascent() const { return std::max(drawn_.Ascent(), svg_.Ascent()); }

double PictureMeasure::Descent() const { return std::max(drawn_.Descent(), svg_.Descent()); }

// True for an image with no pixels; stops at the first pixel that is not grey.
bool AllGrey(const RgbPixels& pixels) {
    for (std::uint32_t y = 0; y < pixels.height; ++y)
        for (std::uint32_t x = 0; x < pixels.width; ++x)
            if (!pixels.At(x, y).IsGrey()) return false;
    return true;
}

// Reads picture.pixels as plot_width × plot_height, the size EmptyViewPicture and the content
// record for the pixels.
RgbPixels PlotPixels(const PlotPicture& picture) {
    return PackedPixels(picture.pixels.data(), picture.content.plot_width,
                        picture.content.plot_height);
}

// Everything not set here comes from `base`. Every name shown is passed through ValidUtf8. A
// missing sequence gives no records and a null feature list.
PictureContent NamedContent(const std::optional<Sequence>& sequence1,
                            const std::optional<Sequence>& sequence2, PictureContent base) {
    base.horizontal_title = ValidUtf8(AxisTitle(sequence1, 1));
    base.vertical_title = ValidUtf8(AxisTitle(sequence2, 2));
    base.horizontal_residues = ShownResidues(sequence1);
    base.vertical_residues = ShownResidues(sequence2);
    const auto shown_records = [](const std::optional<Sequence>& sequence) {
        std::vector<RecordSpan> records = sequence ? sequence->records : std::vector<RecordSpan>();
        for (RecordSpan& record : records) record.name = ValidUtf8(record.name);
        return records;
    };
    base.horizontal_records = shown_records(sequence1);
    base.vertical_records = shown_records(sequence2);
    // Names and types shown as valid UTF-8, whatever the files held.
    const auto shown_features = [](const std::optional<Sequence>& sequence) {
        // The list is shared as const, so copies of the content such as ViewContent's share it. A
        // sequence without features keeps it null, which ShownFeatures treats as nothing to show.
        std::shared_ptr<const std::vector<Feature>> none;
        if (!sequence || sequence->features.empty()) return none;
        auto features = std::make_shared<std::vector<Feature>>(sequence->features);
        for (Feature& feature : *features) {
            feature.type = ValidUtf8(feature.type);
            feature.name = ValidUtf8(feature.name);
        }
        return std::shared_ptr<const std::vector<Feature>>(std::move(features));
    };
    base.horizontal_features = shown_features(sequence1);
    base.vertical_features = shown_features(sequence2);
    return base;
}

// Without a plot, the lengths and scale stay as `base` had them and only has_plot and the region
// change.
PictureContent ViewContent(const PictureContent& base, const DotPlot* plot,
                           const ViewRegion& region) {
    PictureContent content = base;
    content.has_plot = plot != nullptr;
    if (plot != nullptr) {
        content.length1 = plot->length1;
        content.length2 = plot->length2;
        content.scale = plot->scale;
    }
    content.region = region;
    return content;
}

// With no plot the frame counts 1 × 1 cells, so nothing divides by zero cells.
ViewFrame ViewFrameOf(const DotPlot* plot, std::uint32_t area_width, std::uint32_t area_height) {
    return {plot != nullptr ? plot->cells.width() : 1U, plot != nullptr ? plot->cells.height() : 1U,
            area_width, area_height};
}

// A zero width or height becomes 1, so the picture always has a pixel. It has no legend and no
// plot.
PlotPicture EmptyViewPicture(const PictureContent& base, const ViewRegion& region,
                             std::uint32_t width, std::uint32_t height) {
    width = std::max<std::uint32_t>(width, 1);
    height = std::max<std::uint32_t>(height, 1);
    PlotPicture picture;
    picture.pixels.assign(std::size_t{width} * height, Rgb::Grey(kEmptyGrey));
    picture.content = ViewContent(base, nullptr, region);
    picture.content.plot_width = width;
    picture.content.plot_height = height;
    picture.content.show_legend = false;
    picture.content.has_plot = false;
    return picture;
}

// The longer side gets exactly `longer_side`, since extent/longer is 1 there. For example, 200 ×
// 100 cells at 1,000 gives 1,000 × 500. Empty dimensions count as one cell. The 1e-9 keeps an
// exact quotient such as 500.0000000001 from rounding up to 501.
PixelSize ExportPlotSize(const DotPlot& plot, std::uint32_t longer_side) {
    const double width = std::max<double>(plot.cells.width(), 1);
    const double height = std::max<double>(plot.cells.height(), 1);
    const double longer = std::max(width, height);
    // The shorter side rounded up, never down: a pixel short of it, the plot would fit only
    // at more positions a pixel, and its longer side would no longer fill the size asked
    // for (a 35,000 x 146 plot at 1,000: 4.17 pixels high, at 4 it filled 959 wide). The
    // last pixel's part beyond the plot shows as such.
    const auto side = [&](double extent) {
        const double pixels = longer_side * extent / longer;
        return static_cast<std::uint32_t>(std::max(1.0, std::ceil(pixels - 1e-9)));
    };
    return {side(width), side(height)};
}

// One layout, measured with PictureMeasure, serves all three formats. An empty result means
// failure, as WritePicture tests. PNG fails when drawing or encoding fails. SVG embeds the plot's
// pixels as a PNG and fails without one. PDF places its image in layout.plot.
std::string PictureBytes(const PictureContent& content, const RgbPixels& plot_pixels,
                         PictureFormat format, const PictureToolkit& toolkit) {
    const PictureLayout layout = LayOutPicture(content, PictureMeasure(toolkit.Measure()));
    if (format == PictureFormat::Png) {
        const std::optional<RgbImage> drawn = toolkit.Draw(layout, plot_pixels);
        if (!drawn) return {};
        return toolkit.EncodePng(drawn->View());
    }
    // The PNG's layout, so the two agree line for line.
    if (format == PictureFormat::Pdf)
        return PdfDocument(layout, PdfImageOf(content, layout.plot, plot_pixels));
    const std::string png = toolkit.EncodePng(plot_pixels);
    if (png.empty()) return {};
    return SvgDocument(layout, png);
}

std::string PictureBytes(const PlotPicture& picture, PictureFormat format,
                         const PictureToolkit& toolkit) {
    return PictureBytes(picture.content, PlotPixels(picture), format, toolkit);
}

// Only a name ending in .pdf gets a note. The picture is laid out again as PictureBytes lays it
// out, to find its unencodable characters. Three characters join as "a, b and c are"; one reads "a
// is … it".
std::string PictureTextNote(const std::filesystem::path& file, const PictureContent& content,
                            const PictureToolkit& toolkit) {
    if (PictureFormatOf(file) != PictureFormat::Pdf) return {};
    const std::vector<std::string> missing =
        UnencodableCharacters(LayOutPicture(content, PictureMeasure(toolkit.Measure())));
    if (missing.empty()) return {};
    std::string listed;
    for (std::size_t index = 0; index < missing.size(); ++index) {
        if (index > 0) listed += index + 1 == missing.size() ? " and " : ", ";
        listed += missing[index];
    }
    return Utf8Of(file) + ": " + listed + (missing.size() == 1 ? " is" : " are") +
           " drawn as \"?\", as the PDF's standard font has no letter for " +
           (missing.size() == 1 ? "it" : "them") + "; copied or searched, its text keeps " +
           (missing.size() == 1 ? "it" : "them") + ".";
}

// Empty notes are skipped, so no stray space appears.
std::string JoinedNotes(const std::string& first, const std::string& second) {
    if (first.empty()) return second;
    if (second.empty()) return first;
    return first + " " + second;
}

// Empty means no refusal. An output that cannot be identified is allowed. An input that cannot be
// identified compares unequal to an identified output. The first input found equal to the output
// is named in the message.
std::string InputOverwriteRefusal(const std::filesystem::path& file, const PlotSource& inputs) {
    const std::optional<platform::FileIdentity> output = platform::IdentifyFile(file);
    if (!output) return {};  // a new file, or one that cannot be looked at
    for (const std::filesystem::path* input :
         {&inputs.coordinate_file, &inputs.sequence_file1, &inputs.sequence_file2}) {
        if (input->empty()) continue;
        // "-" as the coordinate file reads the standard input, which may be a file too.
        const bool standard_input = input == &inputs.coordinate_file && NamesStandardInput(*input);
        const std::optional<platform::FileIdentity> identity =
            standard_input ? platform::IdentifyStandardInput() : platform::IdentifyFile(*input);
        if (identity == output)
            return Utf8Of(file) + ": cannot be written: it is the same file as the " +
                   (standard_input ? std::string(kStandardInputName) : "input " + Utf8Of(*input)) +
                   ".";
    }
    return {};
}

// Checks run cheapest first: the name's format, then overwriting an input, then making the bytes.
// An empty string means the file was written; callers treat any other string as the error.
std::string WritePicture(const std::filesystem::path& file, const PictureContent& content,
                         const RgbPixels& plot_pixels, const PictureToolkit& toolkit,
                         const PlotSource& inputs) {
    const std::optional<PictureFormat> format = PictureFormatOf(file);
    if (!format) return Utf8Of(file) + ": the picture's name must end in .png, .svg or .pdf.";
    if (std::string refusal = InputOverwriteRefusal(file, inputs); !refusal.empty()) return refusal;
    const std::string bytes = PictureBytes(content, plot_pixels, *format, toolkit);
    if (bytes.empty()) return Utf8Of(file) + ": the picture could not be made.";
    return WritePictureFile(file, bytes);
}

std::string WritePicture(const std::filesystem::path& file, const PlotPicture& picture,
                         const PictureToolkit& toolkit, const PlotSource& inputs) {
    return WritePicture(file, picture.content, PlotPixels(picture), toolkit, inputs);
}

namespace {

// The export of a plot whose content is runs: the runs table, or their picture.
std::string WriteRuns(const ExportRequest& request, const LoadedPlot& loaded,
                      const PictureToolkit& toolkit, std::string& text_note) {
    // The table needs both sequences, as they are dereferenced. A picture uses the run plot's own
    // size and a region fitted to its lengths. text_note is filled before writing, and the caller
    // uses it only when writing succeeded.
    const RunPlot& plot = *loaded.runs;
    if (IsRunsTableFileName(request.output)) {
        return WriteRunsTable(request.output,
                              RunsTableOf(plot, *loaded.sequence1, *loaded.sequence2));
    }
    const PixelSize size = RunExportSize(plot, request.size);
    const ViewRegion region =
        FitRegion(static_cast<std::uint32_t>(plot.length1),
                  static_cast<std::uint32_t>(plot.length2), size.width, size.height);
    const PlotPicture picture = MakeRunPlotPicture(
        plot, region, size.width, size.height, NamedContent(loaded.sequence1, loaded.sequence2));
    text_note = PictureTextNote(request.output, picture.content, toolkit);
    return WritePicture(request.output, picture, toolkit, request.input);
}

}  // namespace

// Similarity exports go their own way. Otherwise the output is checked, the inputs loaded, and
// either runs or a dot plot written. exit_code is set to success only when the error stays empty.
ExportOutcome RunExport(const ExportRequest& request, const PictureToolkit& toolkit,
                        const LoadProgress& progress) {
    if (IsSimilarityExport(request)) return RunSimilarityExport(request, toolkit);
    ExportOutcome outcome;
    // Before the inputs are read, which may take long.
    if (std::string refusal = InputOverwriteRefusal(request.output, request.input);
        !refusal.empty()) {
        outcome.error = std::move(refusal);
        return outcome;
    }
    const LoadedPlot loaded = LoadPlot(request.input, progress);
    if (loaded.read.status != ReadStatus::Loaded) {
        outcome.error = loaded.read.message;
        return outcome;
    }
    // Set before writing, so the load note is kept on failure too, with no PDF text note added.
    outcome.note = loaded.note;
    if (loaded.runs) {
        std::string text_note;
        outcome.error = WriteRuns(request, loaded, toolkit, text_note);
        if (outcome.error.empty()) {
            outcome.exit_code = kExitSuccess;
            outcome.note = JoinedNotes(outcome.note, text_note);
        }
        return outcome;
    }
    const DotPlot& plot = loaded.read.plot;
    if (std::string refusal = MinimumRunRefusal(plot, request.minimum_run); !refusal.empty()) {
        outcome.error = std::move(refusal);
        return outcome;
    }
    // The cells shown keep only what the minimum run allows; the size and region still follow the
    // whole plot's cells.
    RunFilterCache filters(plot.cells);
    const CellStore& shown = filters.ForMinimumRun(request.minimum_run);
    const PixelSize size = ExportPlotSize(plot, request.size);
    const ViewRegion region =
        FitRegion(plot.cells.width(), plot.cells.height(), size.width, size.height);
    PictureContent named = NamedContent(loaded.sequence1, loaded.sequence2);
    named.minimum_run = request.minimum_run;
    const PlotPicture picture =
        MakePlotPicture(plot, shown, region, size.width, size.height, std::move(named));
    outcome.error = WritePicture(request.output, picture, toolkit, request.input);
    if (outcome.error.empty()) {
        outcome.exit_code = kExitSuccess;
        outcome.note =
            JoinedNotes(outcome.note, PictureTextNote(request.output, picture.content, toolkit));
    }
    return outcome;
}

}  // namespace dotplot
