// SPDX-License-Identifier: MIT
// The similarity plot of two sequences under a substitution matrix, computed for one view at
// a time. A window is W consecutive pairs along a diagonal, (x + i, y + i) for i < W, wholly
// inside both sequences; its score is the sum of its pairs' matrix scores. The score of a
// cell is the highest score of the windows that contain it; a cell on no window (its
// diagonal is shorter than W) has none. A pixel shows the highest score of the cells it
// covers, so that no diagonal fades when zoomed out. Nothing is stored a cell: each view is
// computed from the sequences at its own resolution, in memory for the sequences and the
// view's pixels.
//
// The work is the usual vector form: the matrix's scores of sequence 1 against each letter
// (a profile), a window's sum carried from one row to the next with one add and one subtract
// a cell, and the highest of the W windows through a cell taken with three maxima a cell
// (prefix and suffix maxima over blocks of W rows along each diagonal), 16-bit lanes with
// SSE2, or AVX2 where the processor has it, chosen at run time; the view's rows and columns
// are cut into tiles that threads take in turn.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "axis_map.h"
#include "substitution_matrix.h"
#include "view_region.h"

namespace dotplot {

inline constexpr std::uint32_t kDefaultWindow = 10;
inline constexpr std::uint32_t kLargestWindow = 1000;
// A pixel or cell without a score.
inline constexpr std::int32_t kNoScore = std::numeric_limits<std::int32_t>::min();

// Which implementation computes the rows: the vector ones, or their portable twin that
// the tests hold them to.
enum class ScoreKernel { Best, Portable, Sse2, Avx2 };
[[nodiscard]] bool KernelAvailable(ScoreKernel kernel);
[[nodiscard]] const char* KernelName(ScoreKernel kernel);

// The highest score of the cells under each pixel of a view, row-major, kNoScore where the
// pixel covers no cell with a score.
struct ScoreRaster {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::int32_t> scores;
    // The cells each pixel column and row covers, 0 beyond the plot (as CountRaster has).
    std::vector<std::uint32_t> column_cells;
    std::vector<std::uint32_t> row_cells;

    [[nodiscard]] std::int32_t at(std::uint32_t x, std::uint32_t y) const {
        return scores[std::size_t{y} * width + x];
    }
};

// Told now and then how many cells are scored of how many; returning false stops the work.
using ScoreProgress = std::function<bool(std::uint64_t cells_done, std::uint64_t cells_total)>;

// A run of set cells along a diagonal: its first cell (0-based), its length in cells and the
// highest score among its cells.
struct ScoredRun {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t length = 0;
    std::int32_t score = 0;

    friend bool operator==(const ScoredRun&, const ScoredRun&) = default;
};

class ScoreEngine {
  public:
    struct Created;
    // Refused where the window is 0 or above kLargestWindow, or where a window's sum could
    // leave the 16-bit lanes (a matrix of very large scores with a long window).
    [[nodiscard]] static Created Create(std::string_view residues1, std::string_view residues2,
                                        const SubstitutionMatrix& matrix, std::uint32_t window);

    [[nodiscard]] std::uint32_t width() const { return static_cast<std::uint32_t>(length1_); }
    [[nodiscard]] std::uint32_t height() const { return static_cast<std::uint32_t>(length2_); }
    [[nodiscard]] std::uint32_t window() const { return window_; }
    [[nodiscard]] const SubstitutionMatrix& matrix() const { return matrix_; }

    // The view `region` at `width` x `height` pixels; pixels map to cells as the identity
    // plot's raster maps them. Nothing where the progress stopped it.
    [[nodiscard]] std::optional<ScoreRaster> Compute(const ViewRegion& region, std::uint32_t width,
                                                     std::uint32_t height,
                                                     const ScoreProgress& progress = {},
                                                     ScoreKernel kernel = ScoreKernel::Best,
                                                     unsigned threads = 0) const;

    // The view without scores: every pixel kNoScore, the cells each pixel covers filled in.
    [[nodiscard]] ScoreRaster EmptyView(const ViewRegion& region, std::uint32_t width,
                                        std::uint32_t height) const;

    // One cell's score, kNoScore where it has none, or the cell lies beyond the plot.
    [[nodiscard]] std::int32_t CellScore(std::uint32_t x, std::uint32_t y) const;
    // The score of the window of W pairs that starts at (x, y), where it lies in the plot.
    [[nodiscard]] std::optional<std::int32_t> WindowScore(std::uint32_t x, std::uint32_t y) const;

    // Calls found(run) for every maximal run of cells scoring at least `threshold` along a
    // diagonal, clipped to the cells [x0, x1) x [y0, y1): a run that goes on beyond the
    // rectangle is cut at its edge. Diagonal by diagonal, in no further order. Returns false
    // where the progress stopped it.
    bool ScanRuns(std::int32_t threshold, std::uint32_t x0, std::uint32_t y0, std::uint32_t x1,
                  std::uint32_t y1, const std::function<void(const ScoredRun&)>& found,
                  const ScoreProgress& progress = {}) const;

  private:
    ScoreEngine(std::string_view residues1, std::string_view residues2,
                const SubstitutionMatrix& matrix, std::uint32_t window);
    friend struct ScoreTileWork;

    std::size_t length1_ = 0;
    std::size_t length2_ = 0;
    std::uint32_t window_ = kDefaultWindow;
    SubstitutionMatrix matrix_;
    std::vector<std::uint8_t> codes1_;  // each residue's matrix code
    std::vector<std::uint8_t> codes2_;
    // profile_[code * stride_ + x]: the score of residue x of sequence 1 against a residue of
    // that code.
    std::vector<std::int16_t> profile_;
    std::size_t stride_ = 0;
};

struct ScoreEngine::Created {
    std::optional<ScoreEngine> engine;
    std::string message;  // why not, where not
};

}  // namespace dotplot
