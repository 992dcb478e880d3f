// SPDX-License-Identifier: MIT
#include "similarity_export.h"

#include <algorithm>
#include <cmath>

#include "run_filter.h"
#include "run_plot.h"
#include "runs_table.h"
#include "score_raster.h"
#include "utf8_text.h"

namespace dotplot {

namespace {

// Returns an outcome that holds only the message. Its exit code stays at ExportOutcome's default,
// because only Written sets kExitSuccess.
ExportOutcome Failed(std::string error) {
    ExportOutcome outcome;
    outcome.error = std::move(error);
    return outcome;
}

// Both the table writer and the picture writer return an error text that is empty on success, and
// only then does the outcome get kExitSuccess. The note, from loading or about the picture's text,
// is passed along in either case.
ExportOutcome Written(std::string error, std::string note) {
    ExportOutcome outcome;
    outcome.error = std::move(error);
    outcome.note = std::move(note);
    if (outcome.error.empty()) outcome.exit_code = kExitSuccess;
    return outcome;
}

// The name a table gives a sequence: its own where known, else the axis's.
std::string TableName(const std::optional<Sequence>& sequence, int chain) {
    // For example, a vertical axis read from a coordinate file with no sequence loaded is headed
    // "chain 2".
    return sequence ? sequence->name : "chain " + std::to_string(chain);
}

// Without a loaded sequence, the table lists no record boundaries for that axis.
std::vector<RecordSpan> RecordsOf(const std::optional<Sequence>& sequence) {
    return sequence ? sequence->records : std::vector<RecordSpan>{};
}

// Serves every unscored request. It loads the plot, then writes its runs in one of two ways: from
// the run search, for a single sequence file, or from the plot's cells after runs shorter than
// request.minimum_run are dropped. Both refusals are checked before any filtering, so a plot that
// cannot be tabled costs no scan.
ExportOutcome IdentityRunsExport(const ExportRequest& request) {
    const LoadedPlot loaded = LoadPlot(request.input);
    if (loaded.read.status != ReadStatus::Loaded) return Failed(loaded.read.message);
    // A sequence file alone, compared with itself: its runs searched from its words, and no
    // cells to find them among.
    if (loaded.runs)
        return Written(WriteRunsTable(request.output, RunsTableOf(*loaded.runs, *loaded.sequence1,
                                                                  *loaded.sequence2)),
                       loaded.note);
    const DotPlot& plot = loaded.read.plot;
    // The refusal is prefixed with the output's name, so the message says which file was not
    // written.
    if (std::string refusal = IdentityRunsRefusal(plot); !refusal.empty())
        return Failed(Utf8Of(request.output) + ": " + refusal + ".");
    if (std::string refusal = MinimumRunRefusal(plot, request.minimum_run); !refusal.empty())
        return Failed(std::move(refusal));
    // IdentityRuns reads the filtered copy, not plot.cells, so every run it lists already meets
    // the minimum length.
    const CellStore shown = FilterRuns(plot.cells, request.minimum_run);
    RunsTable table{TableName(loaded.sequence1, 1), TableName(loaded.sequence2, 2),
                    IdentityRuns(shown), RecordsOf(loaded.sequence1), RecordsOf(loaded.sequence2)};
    return Written(WriteRunsTable(request.output, table), loaded.note);
}

// Scales the longer axis to longer_side pixels and the other in proportion, rounding to the
// nearest pixel and never going below one. A length of zero counts as 1, so the division never
// sees zero. Example: lengths 3000 and 1500 at 1000 give 1000 x 500. Lengths 10000 and 1 at 800
// give 800 x 1: the second side is lround(0.08) = 0, raised to 1.
PixelSize PlotSizeFor(std::uint64_t length1, std::uint64_t length2, std::uint32_t longer_side) {
    const double width = std::max<double>(static_cast<double>(length1), 1);
    const double height = std::max<double>(static_cast<double>(length2), 1);
    const double longer = std::max(width, height);
    const auto side = [&](double extent) {
        return static_cast<std::uint32_t>(
            std::max<long>(1, std::lround(longer_side * extent / longer)));
    };
    return {side(width), side(height)};
}

}  // namespace

bool IsSimilarityExport(const ExportRequest& request) {
    // Two sequences compared without a matrix give their runs from the run search.
    return request.similarity.Scored() ||
           (IsRunsTableFileName(request.output) && !request.input.ComparesSequences());
}

// The checks run in a set order. Overwrite checks come first, then the hand-off of unscored
// requests, then the threshold and input-kind refusals. Only after these come the slow steps:
// reading the sequences, looking up the matrix and scoring.
ExportOutcome RunSimilarityExport(const ExportRequest& request, const PictureToolkit& toolkit) {
    const bool table = IsRunsTableFileName(request.output);
    const SimilarityOptions& options = request.similarity;
    // Before the inputs are read, which may take long: the output must not destroy one of
    // them, the matrix file included.
    if (std::string refusal = InputOverwriteRefusal(request.output, request.input);
        !refusal.empty())
        return Failed(std::move(refusal));
    // A built-in name names no file, so only a matrix read from disk is checked against the
    // output. The matrix path is put in a PlotSource as sequence_file1 so that the same input
    // check serves it.
    if (options.Scored() && !BuiltInMatrix(options.matrix)) {
        PlotSource matrix_file;
        matrix_file.sequence_file1 = PathFromUtf8(options.matrix);
        if (std::string refusal = InputOverwriteRefusal(request.output, matrix_file);
            !refusal.empty())
            return Failed(std::move(refusal));
    }
    if (!options.Scored()) return IdentityRunsExport(request);
    // Refused before the sequences are read: without a threshold the scan would set no cell, so
    // the table would stay empty.
    if (table && !options.threshold) {
        return Failed(Utf8Of(request.output) +
                      ": a runs table needs --threshold: without one no cell is set");
    }
    if (!request.input.ComparesSequences())
        return Failed("--matrix compares two sequence files, not a coordinate file");
    const LoadedPlot loaded = ReadSourceSequences(request.input);
    if (loaded.read.status != ReadStatus::Loaded) return Failed(loaded.read.message);
    const MatrixResult matrix = FindMatrix(options.matrix);
    if (!matrix.matrix) return Failed(matrix.message);
    const std::string& residues1 = loaded.sequence1->residues;
    const std::string& residues2 = loaded.sequence2->residues;
    ScoreEngine::Created created =
        ScoreEngine::Create(residues1, residues2, *matrix.matrix, options.window);
    if (!created.engine) return Failed(created.message);
    const ScoreEngine& engine = *created.engine;

    if (table) {
        RunsTable runs{loaded.sequence1->name,
                       loaded.sequence2->name,
                       {},
                       loaded.sequence1->records,
                       loaded.sequence2->records};
        // A minimum run of 0 is treated as 1, so every run the scan reports passes the length
        // test.
        const std::uint32_t minimum_run = std::max<std::uint32_t>(request.minimum_run, 1);
        (void)engine.ScanRuns(
            *options.threshold, 0, 0, engine.width(), engine.height(), [&](const ScoredRun& run) {
                if (run.length < minimum_run) return;
                // Runs arrive with 0-based starts, while the table takes 1-based starts and
                // inclusive ends on both axes. For example, x = 9 with length 5 becomes 10 to 14.
                // The values are widened to 64 bits before adding, so x + length cannot wrap in 32
                // bits.
                runs.runs.push_back({std::uint64_t{run.x} + 1, std::uint64_t{run.x} + run.length,
                                     std::uint64_t{run.y} + 1, std::uint64_t{run.y} + run.length,
                                     run.length, run.score});
            });
        // The table does not rely on the order in which the scan reports runs; SortRuns puts them
        // in order before writing.
        SortRuns(runs.runs);
        return Written(WriteRunsTable(request.output, runs), loaded.note);
    }

    // The picture's size follows the residue counts, and FitRegion maps the engine's whole area
    // onto those pixels.
    const PixelSize size = PlotSizeFor(residues1.size(), residues2.size(), request.size);
    const ViewRegion region = FitRegion(engine.width(), engine.height(), size.width, size.height);
    PictureContent content = NamedContent(loaded.sequence1, loaded.sequence2);
    content.plot_width = size.width;
    content.plot_height = size.height;
    content.region = region;
    content.length1 = residues1.size();
    content.length2 = residues2.size();
    // Scores are computed for each residue pair and never pooled into coarser cells, so the scale
    // is 1.
    content.scale = 1;
    content.legend_notes = {
        ScoringNote(matrix.matrix->name(), options.window, options.threshold, request.minimum_run)};
    std::vector<std::uint8_t> greys;
    // With a threshold and a minimum run above one, pixels come from RunPixels, which keeps only
    // long enough runs of cells at the threshold. A minimum of 0 or 1 skips that pass, and the
    // raster is thresholded directly.
    if (options.threshold && request.minimum_run > 1) {
        greys = *RunPixels(engine, region, size.width, size.height, *options.threshold,
                           request.minimum_run);
        content.legend_shades = ThresholdLegend(*options.threshold, request.minimum_run);
    } else {
        const ScoreRaster raster = *engine.Compute(region, size.width, size.height);
        if (options.threshold) {
            greys = ThresholdScores(raster, *options.threshold);
            content.legend_shades = ThresholdLegend(*options.threshold, 1);
        } else {
            // Without a threshold, the grey ramp is fitted to the histogram of the raster's own
            // scores.
            const ScoreHistogram histogram = HistogramOf(raster);
            const ScoreRamp ramp = DefaultRamp(histogram);
            greys = ShadeScores(raster, ramp);
            content.legend_shades = RampLegend(ramp);
            // A ramp of no scores would stand for nothing.
            if (histogram.empty())
                content.legend_shades = {{Rgb::Grey(kEmptyGrey), NoScoreNote(options.window)}};
        }
    }
    // The greys become RGB colours and are packed at the plot's size for the writer. The loading
    // note and the note on the picture's text are joined into one note.
    const std::vector<Rgb> colours = GreyPixelsOf(greys);
    const RgbPixels pixels = PackedPixels(colours.data(), size.width, size.height);
    return Written(WritePicture(request.output, content, pixels, toolkit, request.input),
                   JoinedNotes(loaded.note, PictureTextNote(request.output, content, toolkit)));
}

}  // namespace dotplot
