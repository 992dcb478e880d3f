// SPDX-License-Identifier: MIT
// The substitution matrix parser on any text, and the score engine on what it accepts (or
// on BLOSUM62), against a plain model: every window summed pair by pair, a cell's score the
// best window holding it, a pixel's the best of its cells. The input is the matrix text, a
// NUL, the window and the view's zoom as two bytes, then the two sequences split by a NUL.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "score_engine.h"
#include "substitution_matrix.h"

namespace {

// The model's score for cell (x, y): the best sum over every diagonal window of `window` pairs
// that holds the cell, or kNoScore when none fits. With window 3 and cell (1, 5), the windows
// start at (1, 5) and (0, 4).
std::int32_t ModelCell(const std::string& a, const std::string& b,
                       const dotplot::SubstitutionMatrix& matrix, std::size_t window, std::size_t x,
                       std::size_t y) {
    std::int32_t best = dotplot::kNoScore;
    // Stopping at x and y keeps the window's start from going below zero.
    for (std::size_t back = 0; back < window && back <= x && back <= y; ++back) {
        const std::size_t sx = x - back;
        const std::size_t sy = y - back;
        // A window running past the end of either sequence is skipped.
        if (sx + window > a.size() || sy + window > b.size()) continue;
        std::int32_t sum = 0;
        for (std::size_t k = 0; k < window; ++k) sum += matrix.Score(a[sx + k], b[sy + k]);
        best = std::max(best, sum);
    }
    return best;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t matrix_end = input.find('\0');
    // The matrix text needs its NUL and the two bytes after it; the rest may still lack the
    // sequences' split.
    if (matrix_end == std::string_view::npos || input.size() < matrix_end + 3) return 0;
    const dotplot::MatrixResult parsed = dotplot::ParseMatrixText(input.substr(0, matrix_end), "m");
    // Any refusal must come with a message.
    if (!parsed.matrix && parsed.message.empty()) std::abort();  // a refusal always says why
    const dotplot::SubstitutionMatrix matrix =
        parsed.matrix ? *parsed.matrix : *dotplot::BuiltInMatrix("blosum62");
    // The window is 1 to 12 pairs; a byte of 25 gives 1 + 25 % 12 = 2.
    const std::uint32_t window = 1 + static_cast<std::uint8_t>(input[matrix_end + 1]) % 12;
    // The zoom runs from 0.25 (byte 0, each cell spread over four pixels) to 0.25 + 255 / 32 =
    // 8.21875 cells per pixel.
    const double cells_per_pixel = 0.25 + static_cast<std::uint8_t>(input[matrix_end + 2]) / 32.0;
    const std::string_view rest = input.substr(matrix_end + 3);
    const std::size_t split = rest.find('\0');
    if (split == std::string_view::npos) return 0;
    // Capping both sequences at 80 bounds the model's nested loops.
    const std::string a(rest.substr(0, std::min<std::size_t>(split, 80)));
    const std::string b(rest.substr(split + 1, 80));
    if (a.empty() || b.empty()) return 0;
    const auto created = dotplot::ScoreEngine::Create(a, b, matrix, window);
    // An engine that Create refuses is not checked further.
    if (!created.engine) return 0;
    // Two pixels more than the cells fill: 10 cells at 0.25 give 42, so pixels past the plot's end
    // are checked too.
    const auto width =
        static_cast<std::uint32_t>(std::ceil(static_cast<double>(a.size()) / cells_per_pixel)) + 2;
    const auto height =
        static_cast<std::uint32_t>(std::ceil(static_cast<double>(b.size()) / cells_per_pixel)) + 2;
    // The origin lies before the first cell, so the first pixels cover no cell and pixel edges
    // fall between cells.
    const dotplot::ViewRegion region{-0.5, -1.25, cells_per_pixel};
    for (const dotplot::ScoreKernel kernel :
         {dotplot::ScoreKernel::Portable, dotplot::ScoreKernel::Best}) {
        // The portable kernel and the best one are both held to the same model.
        const auto raster = created.engine->Compute(region, width, height, {}, kernel, 2);
        if (!raster) std::abort();
        for (std::uint32_t py = 0; py < height; ++py) {
            for (std::uint32_t px = 0; px < width; ++px) {
                // The cells the pixel covers, as the engine's axes map them.
                const auto covered = [&](double origin, std::uint32_t pixel, std::size_t cells) {
                    // Zoomed in, a pixel takes the cell under its centre: origin -0.5, zoom 0.25,
                    // pixel 3 gives floor(0.375) = cell 0.
                    if (cells_per_pixel <= 1) {
                        const double cell = std::floor(origin + (pixel + 0.5) * cells_per_pixel);
                        if (cell < 0 || cell >= static_cast<double>(cells))
                            return std::pair<std::size_t, std::size_t>{0, 0};
                        return std::pair<std::size_t, std::size_t>{
                            static_cast<std::size_t>(cell), static_cast<std::size_t>(cell) + 1};
                    }
                    // Zoomed out, a pixel takes the cells whose centres fall in its span: origin
                    // -0.5, zoom 2, pixel 1 gives cells 1 up to 3. Clamping makes an empty range
                    // outside the plot.
                    const double first =
                        std::clamp(std::ceil(origin + pixel * cells_per_pixel - 0.5), 0.0,
                                   static_cast<double>(cells));
                    const double end =
                        std::clamp(std::ceil(origin + (pixel + 1) * cells_per_pixel - 0.5), first,
                                   static_cast<double>(cells));
                    return std::pair<std::size_t, std::size_t>{static_cast<std::size_t>(first),
                                                               static_cast<std::size_t>(end)};
                };
                const auto [x0, x1] = covered(region.left, px, a.size());
                const auto [y0, y1] = covered(region.top, py, b.size());
                // A pixel that covers no cell keeps kNoScore, which the raster must show as well.
                std::int32_t best = dotplot::kNoScore;
                for (std::size_t y = y0; y < y1; ++y)
                    for (std::size_t x = x0; x < x1; ++x)
                        best = std::max(best, ModelCell(a, b, matrix, window, x, y));
                if (raster->at(px, py) != best) std::abort();
            }
        }
    }
    return 0;
}
