// SPDX-License-Identifier: MIT
#include "score_engine.h"

#if defined(__SSE2__)
#include <immintrin.h>
#define VEXARON_SCORE_X86 1
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace dotplot {

namespace {

using Lane = std::int16_t;
// Below every window sum: Create bounds the sums to +-kLargestSum.
constexpr Lane kNone = std::numeric_limits<Lane>::min();
constexpr std::int32_t kLargestSum = 32000;
// Room after every row, so that a vector step may read past its end.
constexpr std::size_t kRowSlack = 32;
// What the threads' rows may take together, beyond the sequences and the view's pixels.
constexpr std::size_t kTileMemory = std::size_t{64} << 20;

// ---- The row steps, portable and vector --------------------------------------------------

// out[i] = prev[i] + add[i] - sub[i]: a window's sum carried one step down its diagonal.
using CarryStep = void (*)(Lane* out, const Lane* prev, const Lane* add, const Lane* sub,
                           std::size_t count);
// out[i] = max(a[i], b[i]); out may be a.
using MaxStep = void (*)(Lane* out, const Lane* a, const Lane* b, std::size_t count);

// out[i] = max(out[i], a[i], b[i]): a pixel row's best so far with two more rows.
using Max3Step = void (*)(Lane* out, const Lane* a, const Lane* b, std::size_t count);

struct RowSteps {
    CarryStep carry;
    MaxStep max;
    Max3Step max3;
};

void CarryPortable(Lane* out, const Lane* prev, const Lane* add, const Lane* sub,
                   std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<Lane>(prev[i] + add[i] - sub[i]);
}

void MaxPortable(Lane* out, const Lane* a, const Lane* b, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) out[i] = std::max(a[i], b[i]);
}

void Max3Portable(Lane* out, const Lane* a, const Lane* b, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) out[i] = std::max(out[i], std::max(a[i], b[i]));
}

#if defined(VEXARON_SCORE_X86)
void CarrySse2(Lane* out, const Lane* prev, const Lane* add, const Lane* sub, std::size_t count) {
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(prev + i));
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(add + i));
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sub + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_sub_epi16(_mm_add_epi16(p, a), s));
    }
    CarryPortable(out + i, prev + i, add + i, sub + i, count - i);
}

void MaxSse2(Lane* out, const Lane* a, const Lane* b, std::size_t count) {
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_max_epi16(x, y));
    }
    MaxPortable(out + i, a + i, b + i, count - i);
}

void Max3Sse2(Lane* out, const Lane* a, const Lane* b, std::size_t count) {
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m128i o = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_max_epi16(o, _mm_max_epi16(x, y)));
    }
    Max3Portable(out + i, a + i, b + i, count - i);
}

__attribute__((target("avx2"))) void CarryAvx2(Lane* out, const Lane* prev, const Lane* add,
                                               const Lane* sub, std::size_t count) {
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(prev + i));
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(add + i));
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sub + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            _mm256_sub_epi16(_mm256_add_epi16(p, a), s));
    }
    CarryPortable(out + i, prev + i, add + i, sub + i, count - i);
}

__attribute__((target("avx2"))) void MaxAvx2(Lane* out, const Lane* a, const Lane* b,
                                             std::size_t count) {
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
        const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_max_epi16(x, y));
    }
    MaxPortable(out + i, a + i, b + i, count - i);
}

__attribute__((target("avx2"))) void Max3Avx2(Lane* out, const Lane* a, const Lane* b,
                                              std::size_t count) {
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m256i o = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + i));
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
        const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            _mm256_max_epi16(o, _mm256_max_epi16(x, y)));
    }
    Max3Portable(out + i, a + i, b + i, count - i);
}

bool HasAvx2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
#endif

ScoreKernel Resolve(ScoreKernel kernel) {
    if (kernel != ScoreKernel::Best) return kernel;
#if defined(VEXARON_SCORE_X86)
    return HasAvx2() ? ScoreKernel::Avx2 : ScoreKernel::Sse2;
#else
    return ScoreKernel::Portable;
#endif
}

RowSteps StepsOf(ScoreKernel kernel) {
    switch (kernel) {
#if defined(VEXARON_SCORE_X86)
        case ScoreKernel::Sse2:
            return {CarrySse2, MaxSse2, Max3Sse2};
        case ScoreKernel::Avx2:
            return {CarryAvx2, MaxAvx2, Max3Avx2};
#endif
        default:
            return {CarryPortable, MaxPortable, Max3Portable};
    }
}

// ---- Pixels and cells --------------------------------------------------------------------

struct Span {
    std::uint32_t first = 0;
    std::uint32_t end = 0;
};

// The axis's cells cut into pieces of about `target` cells, each cut where the pixels
// change, so that no two pieces write the same pixel.
std::vector<Span> CutAxis(const AxisMap& map, std::uint32_t target) {
    std::vector<Span> spans;
    const std::uint32_t count = map.end_cell - map.first_cell;
    std::uint32_t start = 0;
    while (start < count) {
        std::uint32_t end = std::min(count, start + std::max<std::uint32_t>(target, 1));
        while (end < count && map.first_pixel[end] < map.end_pixel[end - 1]) ++end;
        spans.push_back({map.first_cell + start, map.first_cell + end});
        start = end;
    }
    return spans;
}

}  // namespace

// ---- One tile of the view ----------------------------------------------------------------

// Computes the cells [x0, x1) x [y0, y1) and writes the highest score of each pixel they
// cover. E is the sum of the window that ends in a cell; the cell's score is the highest E
// over the W cells from it down its diagonal. Blocks of W rows, aligned on the plot's rows,
// give that highest value in two pieces: a suffix maximum R within the cell's block, and a
// prefix maximum P within the next block. (The block's sums kept beside the block before
// instead of copied row by row, only the columns without a window filled and a pixel row's
// best taken from R and P in one step: the whole 20,000 x 20,000 plot at 1000 pixels, best
// of 7, three rounds side by side on the shared machine, 83-90 ms -> 58-81 ms.)
struct ScoreTileWork {
    const ScoreEngine& engine;
    RowSteps steps;
    const AxisMap& columns;
    const AxisMap& rows;
    ScoreRaster& raster;

    std::size_t row_width = 0;        // E columns: the tile's cells and W - 1 more
    std::vector<Lane> sums;           // W rows: E of the block
    std::vector<Lane> sums_before;    // W rows: E of the block before, whose last row the
                                      // block's first carries on from
    std::vector<Lane> prefix;         // W rows: P
    std::vector<Lane> suffix;         // W rows: R
    std::vector<Lane> suffix_before;  // W rows: R of the block before
    std::vector<Lane> column_best;    // the highest score of each column within a pixel row
    std::vector<Lane> pixel_row;

    Lane* Row(std::vector<Lane>& rows_of, std::size_t row) {
        return rows_of.data() + row * (row_width + kRowSlack);
    }

    // The window sum ending at (x, y), summed pair by pair.
    Lane DirectSum(std::size_t x, std::size_t y) const {
        const std::size_t window = engine.window_;
        int sum = 0;
        for (std::size_t k = 0; k < window; ++k) {
            sum += engine.matrix_.ScoreOfCodes(engine.codes1_[x - k], engine.codes2_[y - k]);
        }
        return static_cast<Lane>(sum);
    }

    // E of row y over the columns [x0, x0 + row_width), from E of the row before where given.
    void SumRow(std::size_t x0, std::size_t y, const Lane* previous, Lane* out) const {
        const std::size_t window = engine.window_;
        const std::size_t first =
            std::min(std::max(x0, std::size_t{window} - 1) - x0, row_width) + x0;
        const std::size_t end = std::max(std::min(x0 + row_width, engine.length1_), first);
        if (y + 1 < window || y >= engine.length2_ || first >= end) {
            std::fill(out, out + row_width + 1, kNone);
            return;
        }
        // Only the columns without a window are filled: the rest is written below.
        std::fill(out, out + (first - x0), kNone);
        std::fill(out + (end - x0), out + row_width + 1, kNone);
        if (previous == nullptr || y + 1 == window) {
            for (std::size_t x = first; x < end; ++x) out[x - x0] = DirectSum(x, y);
            return;
        }
        // The first column's window has no carried sum in the tile; every other one does.
        out[first - x0] = DirectSum(first, y);
        const std::size_t carried = first + 1;
        if (carried >= end) return;
        const Lane* added = engine.profile_.data() + engine.codes2_[y] * engine.stride_;
        const Lane* dropped = engine.profile_.data() + engine.codes2_[y - window] * engine.stride_;
        steps.carry(out + (carried - x0), previous + (carried - 1 - x0), added + carried,
                    dropped + (carried - window), end - carried);
    }

    void Run(std::uint32_t x0, std::uint32_t x1, std::uint32_t y0, std::uint32_t y1) {
        const std::size_t window = engine.window_;
        const std::size_t tile_width = x1 - x0;
        row_width = tile_width + window - 1;
        const std::size_t stride = row_width + kRowSlack;
        for (std::vector<Lane>* rows_of : {&sums, &sums_before, &prefix, &suffix, &suffix_before})
            rows_of->assign(window * stride, kNone);
        column_best.assign(tile_width + kRowSlack, kNone);
        const std::uint32_t first_pixel_column = columns.first_pixel[x0 - columns.first_cell];
        const std::uint32_t end_pixel_column = columns.end_pixel[x1 - 1 - columns.first_cell];
        pixel_row.assign(end_pixel_column - first_pixel_column, kNone);

        const std::size_t sums_end =
            std::min<std::size_t>(std::size_t{y1} + window - 1, engine.length2_);
        const std::size_t first_block = y0 / window;
        const std::size_t last_block = (std::size_t{y1} + window - 2) / window + 1;
        const Lane* previous = nullptr;  // E of the row before, where computed
        std::uint32_t pending_pixel_row = ~std::uint32_t{0};
        const auto flush = [&]() {
            if (pending_pixel_row == ~std::uint32_t{0}) return;
            std::fill(pixel_row.begin(), pixel_row.end(), kNone);
            for (std::size_t i = 0; i < tile_width; ++i) {
                const std::size_t map_index = x0 + i - columns.first_cell;
                for (std::uint32_t px = columns.first_pixel[map_index];
                     px < columns.end_pixel[map_index]; ++px) {
                    Lane& pixel = pixel_row[px - first_pixel_column];
                    pixel = std::max(pixel, column_best[i]);
                }
            }
            const std::size_t row_index = pending_row_cell - rows.first_cell;
            for (std::uint32_t py = rows.first_pixel[row_index]; py < rows.end_pixel[row_index];
                 ++py) {
                std::int32_t* const out = raster.scores.data() + std::size_t{py} * raster.width;
                for (std::uint32_t px = first_pixel_column; px < end_pixel_column; ++px) {
                    const Lane value = pixel_row[px - first_pixel_column];
                    out[px] = value == kNone ? kNoScore : value;
                }
            }
            std::fill(column_best.begin(), column_best.end(), kNone);
            pending_pixel_row = ~std::uint32_t{0};
        };
        // Takes row y of cells, the highest of `first` and `second`, into the pixel row it
        // falls in (`second` null: `first` alone).
        const auto emit = [&](std::size_t y, const Lane* first, const Lane* second) {
            const std::size_t row_index = y - rows.first_cell;
            const std::uint32_t pixel = rows.first_pixel[row_index];
            if (rows.end_pixel[row_index] <= pixel) return;  // covers no pixel
            if (pixel != pending_pixel_row) {
                flush();
                pending_pixel_row = pixel;
            }
            pending_row_cell = y;
            if (second == nullptr)
                steps.max(column_best.data(), column_best.data(), first, tile_width);
            else
                steps.max3(column_best.data(), first, second, tile_width);
        };

        for (std::size_t b = first_block; b <= last_block; ++b) {
            for (std::size_t r = 0; r < window; ++r) {
                const std::size_t y = b * window + r;
                Lane* const e = Row(sums, r);
                if (y < y0 || y >= sums_end) {
                    std::fill(e, e + row_width + 1, kNone);
                    continue;
                }
                SumRow(x0, y, previous, e);
                previous = e;
            }
            // P: the highest E from the block's first row down to each cell.
            std::copy(Row(sums, 0), Row(sums, 0) + row_width + 1, Row(prefix, 0));
            for (std::size_t r = 1; r < window; ++r) {
                Lane* const p = Row(prefix, r);
                p[0] = Row(sums, r)[0];
                steps.max(p + 1, Row(sums, r) + 1, Row(prefix, r - 1), row_width - 1);
                p[row_width] = kNone;
            }
            // R: the highest E from each cell down to the block's last row.
            std::copy(Row(sums, window - 1), Row(sums, window - 1) + row_width + 1,
                      Row(suffix, window - 1));
            for (std::size_t r = window - 1; r-- > 0;)
                steps.max(Row(suffix, r), Row(sums, r), Row(suffix, r + 1) + 1, row_width);
            // The rows of the block before are complete now.
            if (b > first_block) {
                for (std::size_t r = 0; r < window; ++r) {
                    const std::size_t y = (b - 1) * window + r;
                    if (y < y0 || y >= y1) continue;
                    emit(y, Row(suffix_before, r),
                         r == 0 ? nullptr : Row(prefix, r - 1) + (window - 1));
                }
            }
            std::swap(suffix, suffix_before);
            // The last row of this block stays where `previous` points.
            std::swap(sums, sums_before);
        }
        flush();
    }

    std::size_t pending_row_cell = 0;
};

bool KernelAvailable(ScoreKernel kernel) {
    switch (kernel) {
        case ScoreKernel::Best:
        case ScoreKernel::Portable:
            return true;
#if defined(VEXARON_SCORE_X86)
        case ScoreKernel::Sse2:
            return true;
        case ScoreKernel::Avx2:
            return HasAvx2();
#endif
        default:
            return false;
    }
}

const char* KernelName(ScoreKernel kernel) {
    switch (Resolve(kernel)) {
        case ScoreKernel::Sse2:
            return "SSE2";
        case ScoreKernel::Avx2:
            return "AVX2";
        default:
            return "portable";
    }
}

ScoreEngine::ScoreEngine(std::string_view residues1, std::string_view residues2,
                         const SubstitutionMatrix& matrix, std::uint32_t window)
    : length1_(residues1.size()), length2_(residues2.size()), window_(window), matrix_(matrix) {
    codes1_.resize(length1_);
    codes2_.resize(length2_);
    for (std::size_t x = 0; x < length1_; ++x)
        codes1_[x] = matrix_.CodeOf(static_cast<unsigned char>(residues1[x]));
    for (std::size_t y = 0; y < length2_; ++y)
        codes2_[y] = matrix_.CodeOf(static_cast<unsigned char>(residues2[y]));
    stride_ = length1_ + kRowSlack;
    profile_.assign(matrix_.CodeCount() * stride_, 0);
    for (std::size_t code = 0; code < matrix_.CodeCount(); ++code) {
        Lane* const row = profile_.data() + code * stride_;
        for (std::size_t x = 0; x < length1_; ++x)
            row[x] = static_cast<Lane>(
                matrix_.ScoreOfCodes(codes1_[x], static_cast<std::uint8_t>(code)));
    }
}

ScoreEngine::Created ScoreEngine::Create(std::string_view residues1, std::string_view residues2,
                                         const SubstitutionMatrix& matrix, std::uint32_t window) {
    Created created;
    if (window == 0 || window > kLargestWindow) {
        created.message =
            "the window must be from 1 to " + std::to_string(kLargestWindow) + " pairs";
        return created;
    }
    const std::int64_t bound = std::int64_t{window} * std::max(matrix.LargestMagnitude(), 1);
    if (bound > kLargestSum) {
        created.message = "a window of " + std::to_string(window) + " pairs could score beyond " +
                          std::to_string(kLargestSum) + " with " + matrix.name() +
                          "; the longest window for it is " +
                          std::to_string(kLargestSum / std::max(matrix.LargestMagnitude(), 1));
        return created;
    }
    created.engine = ScoreEngine(residues1, residues2, matrix, window);
    return created;
}

std::optional<std::int32_t> ScoreEngine::WindowScore(std::uint32_t x, std::uint32_t y) const {
    if (std::size_t{x} + window_ > length1_ || std::size_t{y} + window_ > length2_)
        return std::nullopt;
    std::int32_t sum = 0;
    for (std::size_t k = 0; k < window_; ++k)
        sum += matrix_.ScoreOfCodes(codes1_[x + k], codes2_[y + k]);
    return sum;
}

std::int32_t ScoreEngine::CellScore(std::uint32_t x, std::uint32_t y) const {
    if (x >= length1_ || y >= length2_) return kNoScore;
    std::int32_t best = kNoScore;
    for (std::uint32_t back = 0; back < window_ && back <= x && back <= y; ++back) {
        if (const auto sum = WindowScore(x - back, y - back)) best = std::max(best, *sum);
    }
    return best;
}

ScoreRaster ScoreEngine::EmptyView(const ViewRegion& region, std::uint32_t width,
                                   std::uint32_t height) const {
    ScoreRaster raster;
    raster.width = width;
    raster.height = height;
    raster.scores.assign(std::size_t{width} * height, kNoScore);
    raster.column_cells =
        CellsPerPixel(MapAxis(region.left, region.cells_per_pixel, width, this->width()), width);
    raster.row_cells =
        CellsPerPixel(MapAxis(region.top, region.cells_per_pixel, height, this->height()), height);
    return raster;
}

std::optional<ScoreRaster> ScoreEngine::Compute(const ViewRegion& region, std::uint32_t width,
                                                std::uint32_t height, const ScoreProgress& progress,
                                                ScoreKernel kernel, unsigned threads) const {
    ScoreRaster raster;
    raster.width = width;
    raster.height = height;
    raster.scores.assign(std::size_t{width} * height, kNoScore);
    const AxisMap columns = MapAxis(region.left, region.cells_per_pixel, width, this->width());
    const AxisMap rows = MapAxis(region.top, region.cells_per_pixel, height, this->height());
    raster.column_cells = CellsPerPixel(columns, width);
    raster.row_cells = CellsPerPixel(rows, height);
    if (columns.end_cell <= columns.first_cell || rows.end_cell <= rows.first_cell) return raster;

    if (threads == 0) threads = std::clamp(std::thread::hardware_concurrency(), 1U, 8U);
    // Strips of columns short enough that a tile's rows stay in the caches; bands of rows tall
    // enough that the band's first row, summed pair by pair, costs little, and enough tiles
    // for every thread.
    const std::uint32_t row_count = rows.end_cell - rows.first_cell;
    const std::vector<Span> strips = CutAxis(columns, 4096);
    const std::uint32_t band_target = std::max<std::uint32_t>(
        std::max<std::uint32_t>(8 * window_, 64),
        row_count / std::max<std::uint32_t>(1, 4 * threads / static_cast<unsigned>(strips.size())));
    const std::vector<Span> bands = CutAxis(rows, band_target);
    const std::size_t tile_count = strips.size() * bands.size();
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, tile_count));
    // A thread's rows: five blocks of W rows of a strip and W - 1 columns more. Long windows
    // take fewer threads, so that all of them together stay within kTileMemory.
    std::size_t widest_strip = 0;
    for (const Span& strip : strips)
        widest_strip = std::max<std::size_t>(widest_strip, strip.end - strip.first);
    const std::size_t thread_bytes =
        5 * std::size_t{window_} * (widest_strip + window_ + kRowSlack) * sizeof(Lane);
    threads = static_cast<unsigned>(
        std::clamp<std::size_t>(kTileMemory / std::max<std::size_t>(thread_bytes, 1), 1, threads));

    const RowSteps steps = StepsOf(Resolve(kernel));
    const std::uint64_t total = std::uint64_t{columns.end_cell - columns.first_cell} * row_count;
    std::atomic<std::size_t> next_tile{0};
    std::atomic<std::uint64_t> cells_done{0};
    std::atomic<bool> stop{false};
    std::atomic<unsigned> running{threads};
    std::mutex mutex;
    std::condition_variable finished;
    const auto work = [&]() {
        ScoreTileWork tile{*this, steps, columns, rows, raster, 0, {}, {}, {}, {}, {}, {}, {}, 0};
        while (!stop.load(std::memory_order_relaxed)) {
            const std::size_t index = next_tile.fetch_add(1);
            if (index >= tile_count) break;
            const Span& strip = strips[index % strips.size()];
            const Span& band = bands[index / strips.size()];
            tile.Run(strip.first, strip.end, band.first, band.end);
            cells_done += std::uint64_t{strip.end - strip.first} * (band.end - band.first);
        }
        const std::lock_guard lock(mutex);
        if (--running == 0) finished.notify_all();
    };
    {
        std::vector<std::jthread> workers;
        workers.reserve(threads);
        for (unsigned index = 1; index < threads; ++index) workers.emplace_back(work);
        if (!progress) {
            work();
        } else {
            workers.emplace_back(work);
            std::unique_lock lock(mutex);
            while (running != 0) {
                finished.wait_for(lock, std::chrono::milliseconds(50));
                if (running == 0) break;
                lock.unlock();
                if (!progress(cells_done.load(), total)) stop = true;
                lock.lock();
            }
        }
    }
    if (stop) return std::nullopt;
    if (progress && !progress(total, total)) return std::nullopt;
    return raster;
}

bool ScoreEngine::ScanRuns(std::int32_t threshold, std::uint32_t x0, std::uint32_t y0,
                           std::uint32_t x1, std::uint32_t y1,
                           const std::function<void(const ScoredRun&)>& found,
                           const ScoreProgress& progress) const {
    x1 = std::min<std::uint32_t>(x1, width());
    y1 = std::min<std::uint32_t>(y1, height());
    if (x0 >= x1 || y0 >= y1) return true;
    const auto window = static_cast<std::int64_t>(window_);
    const auto n1 = static_cast<std::int64_t>(length1_);
    const auto n2 = static_cast<std::int64_t>(length2_);
    const std::uint64_t total = std::uint64_t{x1 - x0} * (y1 - y0);
    std::uint64_t done = 0;
    std::uint64_t told = 0;
    // Diagonal d = y - x, from the rectangle's top-right corner to its bottom-left one.
    for (std::int64_t d = std::int64_t{y0} - (x1 - 1); d <= std::int64_t{y1} - 1 - x0; ++d) {
        const std::int64_t first = std::max<std::int64_t>(x0, y0 - d);  // x of the first cell
        const std::int64_t end = std::min<std::int64_t>(x1, y1 - d);
        if (first >= end) continue;
        done += static_cast<std::uint64_t>(end - first);
        // Windows by the x of their first pair: those that touch the cells [first, end) and lie
        // in both sequences.
        const std::int64_t start_low = std::max({first - window + 1, std::int64_t{0}, -d});
        const std::int64_t start_high = std::min({end - 1, n1 - window, n2 - window - d});
        std::int64_t run_first = -1;
        std::int64_t run_last = -1;
        std::int32_t run_best = 0;
        const auto finish = [&]() {
            if (run_first < 0) return;
            found({static_cast<std::uint32_t>(run_first), static_cast<std::uint32_t>(run_first + d),
                   static_cast<std::uint32_t>(run_last - run_first + 1), run_best});
            run_first = -1;
        };
        // The score of the pair at x on this diagonal.
        const auto pair = [&](std::int64_t x) {
            return matrix_.ScoreOfCodes(codes1_.data()[x], codes2_.data()[x + d]);
        };
        std::int32_t sum = 0;
        for (std::int64_t start = start_low; start <= start_high; ++start) {
            if (start == start_low) {
                sum = 0;
                for (std::int64_t k = 0; k < window; ++k) sum += pair(start + k);
            } else {
                sum += pair(start + window - 1) - pair(start - 1);
            }
            if (sum < threshold) continue;
            const std::int64_t cell_first = std::max(start, first);
            const std::int64_t cell_last = std::min(start + window - 1, end - 1);
            if (run_first >= 0 && cell_first <= run_last + 1) {
                run_last = std::max(run_last, cell_last);
                run_best = std::max(run_best, sum);
            } else {
                finish();
                run_first = cell_first;
                run_last = cell_last;
                run_best = sum;
            }
        }
        finish();
        if (progress && done - told > (std::uint64_t{1} << 22)) {
            told = done;
            if (!progress(done, total)) return false;
        }
    }
    return true;
}

}  // namespace dotplot
