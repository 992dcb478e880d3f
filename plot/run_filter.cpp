// SPDX-License-Identifier: MIT
#include "run_filter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

namespace dotplot {

namespace {

// How many columns pass between two progress reports.
constexpr std::uint32_t kColumnsPerReport = 512;
// The run lengths are counted up to the minimum run in this many bits at most: enough for
// every minimum run up to 2^32 - 1.
constexpr unsigned kMostLengthBits = 32;

// All ones where the bit-sliced numbers `planes` equal `value`.
inline std::uint64_t Equal(const std::uint64_t* planes, unsigned count, std::uint32_t value) {
    std::uint64_t equal = ~std::uint64_t{0};
    for (unsigned plane = 0; plane < count; ++plane)
        equal &= ((value >> plane) & 1U) != 0 ? planes[plane] : ~planes[plane];
    return equal;
}

}  // namespace

std::string MinimumRunRefusal(const DotPlot& plot, std::uint32_t minimum_run) {
    if (minimum_run <= 1 || plot.exact()) return {};
    return "Minimum run needs the exact cells; this plot is kept at " + std::to_string(plot.scale) +
           " positions a cell.";
}

// A sweep across the columns, 64 rows at a time. For every cell it holds the length of the
// diagonal run ending there, counted up to the minimum run k and no further, in bit planes:
// plane j holds bit j of the lengths of 64 cells of the column. The lengths of column x
// are those of column x - 1 one row down, plus one, where column x is set, and 0 elsewhere,
// so a column costs a few word operations per plane and per 64 rows, whatever its cells.
// Where a run reaches k, its k cells are kept; each later cell of it is kept as it comes.
// `kPlanes` is the number of planes where known at compile time (the small minimum runs,
// whose loops then unroll), 0 where `planes` says it.
//
// Figures: build-test/bench/plot_bench FOLDER 20000 / 60000 (Release, g++ 12, 2 cores shared
// with other builds), the first filter for k and drawing its result. Before, a run length a
// row walked cell by cell: at 60,000 x 60,000 k = 2 1.80 s and k = 3 1.23 s, at 20,000 0.15 s
// and 0.09 s. The sweep: at 60,000 k = 2 0.86 s and k = 3 0.32 s; at 20,000 k = 2
// 0.093-0.129 s and k = 3 0.035-0.052 s, where the loops for any number of planes, not
// unrolled, took 0.147 s and 0.070 s.
template <unsigned kPlanes>
bool SweepColumns(const CellStore& cells, std::uint32_t minimum_run, unsigned planes,
                  const FilterProgress& progress, CellStore& kept) {
    if constexpr (kPlanes != 0) planes = kPlanes;
    const std::uint32_t width = cells.width();
    const std::size_t words = (std::size_t{cells.height()} + 63) / 64;
    std::vector<std::uint64_t> column(words);
    // lengths[word * planes + plane]: a word's planes side by side.
    std::vector<std::uint64_t> lengths(words * planes, 0);
    CellStore::ColumnWriter writer(kept);
    std::array<std::uint64_t, kMostLengthBits> carry{};  // the top bits of the word above
    std::array<std::uint64_t, kMostLengthBits> before;   // column x - 1, one row down
    for (std::uint32_t x = 0; x < width; ++x) {
        if (x % kColumnsPerReport == 0 && progress && !progress(x, width)) return false;
        std::fill(column.begin(), column.end(), 0);
        cells.ColumnWords(x, column.data());
        std::fill_n(carry.begin(), planes, 0);
        for (std::size_t word = 0; word < words; ++word) {
            std::uint64_t* const plane = lengths.data() + word * planes;
            for (unsigned index = 0; index < planes; ++index) {
                before[index] = (plane[index] << 1) | carry[index];
                carry[index] = plane[index] >> 63;
            }
            const std::uint64_t set = column[word];
            if (set == 0) {
                std::fill_n(plane, planes, 0);
                continue;
            }
            const std::uint64_t at_least = Equal(before.data(), planes, minimum_run);
            const std::uint64_t reaching = Equal(before.data(), planes, minimum_run - 1) & set;
            // Plus one where below k, by a ripple of carries through the planes.
            std::uint64_t add = ~at_least;
            for (unsigned index = 0; index < planes; ++index) {
                plane[index] = (before[index] ^ add) & set;
                add &= before[index];
            }
            const auto top = static_cast<std::uint32_t>(word * 64);
            for (std::uint64_t bits = at_least & set; bits != 0; bits &= bits - 1)
                writer.Insert(x, top + static_cast<std::uint32_t>(std::countr_zero(bits)));
            for (std::uint64_t bits = reaching; bits != 0; bits &= bits - 1) {
                const std::uint32_t y = top + static_cast<std::uint32_t>(std::countr_zero(bits));
                writer.Insert(x, y);
                for (std::uint32_t step = 1; step < minimum_run; ++step)
                    kept.Insert(x - step, y - step);
            }
        }
    }
    return !progress || progress(width, width);
}

std::optional<CellStore> FilterRuns(const CellStore& cells, std::uint32_t minimum_run,
                                    const FilterProgress& progress) {
    const std::uint32_t width = cells.width();
    const std::uint32_t height = cells.height();
    CellStore kept(width, height);
    if (minimum_run <= 1) {
        CellStore::ColumnWriter writer(kept);
        cells.ForEachInRect(0, 0, width, height,
                            [&](std::uint32_t x, std::uint32_t y) { writer.Insert(x, y); });
        kept.Finish();
        return kept;
    }
    const auto planes = static_cast<unsigned>(std::bit_width(minimum_run));
    bool done = false;
    switch (planes) {
        case 2:
            done = SweepColumns<2>(cells, minimum_run, planes, progress, kept);
            break;
        case 3:
            done = SweepColumns<3>(cells, minimum_run, planes, progress, kept);
            break;
        case 4:
            done = SweepColumns<4>(cells, minimum_run, planes, progress, kept);
            break;
        default:
            done = SweepColumns<0>(cells, minimum_run, planes, progress, kept);
            break;
    }
    if (!done) return std::nullopt;
    kept.Finish();
    return kept;
}

CellStore FilterRuns(const CellStore& cells, std::uint32_t minimum_run) {
    return *FilterRuns(cells, minimum_run, FilterProgress{});
}

const CellStore& RunFilterCache::ForMinimumRun(std::uint32_t minimum_run) {
    return *ForMinimumRun(minimum_run, FilterProgress{});
}

const CellStore* RunFilterCache::ForMinimumRun(std::uint32_t minimum_run,
                                               const FilterProgress& progress) {
    if (minimum_run <= 1) return &cells_;
    for (auto result = results_.begin(); result != results_.end(); ++result) {
        if (result->first == minimum_run) {
            results_.splice(results_.begin(), results_, result);
            return &results_.front().second;
        }
    }
    std::optional<CellStore> filtered = FilterRuns(cells_, minimum_run, progress);
    if (!filtered) return nullptr;
    results_.emplace_front(minimum_run, std::move(*filtered));
    const auto kept_bytes = [this] {
        std::size_t bytes = 0;
        for (const auto& result : results_) bytes += result.second.MemoryBytes();
        return bytes;
    };
    while (results_.size() > 1 && (results_.size() > kKeptResults || kept_bytes() > kKeptBytes))
        results_.pop_back();
    return &results_.front().second;
}

}  // namespace dotplot
