// SPDX-License-Identifier: MIT
// Measures what showing a coordinate file costs against what writing it cost: converts two
// random chains with the conversion core, then reads the file into a dot plot and draws the
// whole plot at 1000 x 1000 pixels, in the same run, for chains of several lengths. Prints
// both times and their ratio, what a change of the view or of the minimum run then costs,
// the cells' memory and the process's peak memory, once after the first reading and drawing
// ("r+d MB", before any filter ran; the conversion's own memory and earlier sizes' peaks
// included) and at the end, filters included ("peak MB"). Beside the wall-clock times, the
// processor time of writing and of reading and drawing and their ratio, the processor time of the
// first filters, and the floor: a plain read of the file in 1 MiB blocks counting its line
// ends, as `wc -l` does, against the writing. On a busy machine the processor times are
// the figures to go by.
//
//   plot_bench [FOLDER [RESIDUES...]]   (default: the system's temporary folder;
//                                        5000 10000 20000 40000 60000)
//   plot_bench --help

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "conversion.h"
#include "coordinate_reader.h"
#include "random_chains.h"
#include "raster.h"
#include "run_filter.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRepetitions = 3;
constexpr std::uint32_t kPixels = 1000;

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// The processor time the process has used, all its threads: unlike the wall clock, barely
// moved by other programs on a busy machine.
double ProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Draws the view as the viewer does: counts per pixel (a coarse plot's position pairs, where
// its own cells are drawn), then grey levels.
std::size_t Draw(const dotplot::DotPlot& plot, const dotplot::CellStore& cells,
                 const dotplot::ViewRegion& region) {
    const auto greys = dotplot::ShadeCounts(
        plot.pair_counts.counted() && &cells == &plot.cells
            ? dotplot::CountPairs(cells, plot.pair_counts, region, kPixels, kPixels)
            : dotplot::CountCells(cells, region, kPixels, kPixels));
    return static_cast<std::size_t>(std::count(greys.begin(), greys.end(), dotplot::kEmptyGrey));
}

// The LF bytes in `bytes`. std::count takes 0.08 s more than the read itself for the 285 MB
// of 20,000 x 20,000 (g++ 12 widens each compare to 64 bits), which made the floor 0.13 s
// rather than the read's 0.05 s (plot_bench /dev/shm 20000, this 2-core VM); counted 16
// bytes at a time in byte lanes, summed every 255 steps, it costs next to nothing, as in
// `wc -l`.
std::uint64_t CountLineEndBytes(const char* bytes, std::size_t size) {
    std::uint64_t lines = 0;
    std::size_t done = 0;
#if defined(__SSE2__)
    const __m128i line_end = _mm_set1_epi8('\n');
    while (size - done >= 16) {
        __m128i lanes = _mm_setzero_si128();
        for (int step = 0; step < 255 && size - done >= 16; ++step, done += 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + done));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(chunk, line_end));
        }
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        lines += static_cast<std::uint64_t>(_mm_cvtsi128_si64(sums)) +
                 static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
    }
#endif
    return lines + static_cast<std::uint64_t>(std::count(bytes + done, bytes + size, '\n'));
}

// The floor for reading: the file in 1 MiB blocks, counting line ends.
std::uint64_t CountLineEnds(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    constexpr std::size_t kBlock = std::size_t{1} << 20;
    const auto buffer = std::make_unique<char[]>(kBlock);
    std::uint64_t lines = 0;
    for (;;) {
        const ssize_t count = ::read(fd, buffer.get(), kBlock);
        if (count <= 0) break;
        lines += CountLineEndBytes(buffer.get(), static_cast<std::size_t>(count));
    }
    ::close(fd);
    return lines;
}

constexpr char kUsage[] =
    "usage: plot_bench [FOLDER [RESIDUES...]]\n"
    "Writes random chains' coordinate files into FOLDER (default: the temporary folder) and\n"
    "times reading and drawing them, for chains of RESIDUES positions each (default: 5000\n"
    "10000 20000 40000 60000).\n";

// A whole positive number of residues, or 0 for anything else.
std::size_t ParseResidues(const char* text) {
    std::size_t value = 0;
    if (*text == '\0') return 0;
    for (; *text != '\0'; ++text) {
        if (*text < '0' || *text > '9' || value > (SIZE_MAX - 9) / 10) return 0;
        value = value * 10 + static_cast<std::size_t>(*text - '0');
    }
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    // Options first: a name that starts with "-" is never taken for the folder, so a
    // mistyped option creates nothing.
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        if (argument == "--help" || argument == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (argument.size() > 1 && argument[0] == '-') {
            std::fprintf(stderr, "plot_bench: unknown option %s\n%s", argv[index], kUsage);
            return 2;
        }
    }
    std::vector<std::size_t> lengths = {5000, 10000, 20000, 40000, 60000};
    if (argc > 2) {
        lengths.clear();
        for (int index = 2; index < argc; ++index) {
            const std::size_t length = ParseResidues(argv[index]);
            if (length == 0) {
                std::fprintf(stderr, "plot_bench: not a number of residues: %s\n%s", argv[index],
                             kUsage);
                return 2;
            }
            lengths.push_back(length);
        }
    }
    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
    // Only the bench's own subfolder is created: a mistyped folder is refused, not made.
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        std::fprintf(stderr, "plot_bench: not a folder: %s\n%s", folder.c_str(), kUsage);
        return 2;
    }
    const fs::path work = folder / ("plot_bench." + std::to_string(::getpid()));
    fs::create_directories(work);
    const fs::path chain1 = work / "chain1.ptn";
    const fs::path chain2 = work / "chain2.ptn";
    const fs::path target = work / "pairs.cor";

    std::printf("folder: %s, best of %d runs each; read+draw: whole plot at %u x %u pixels\n",
                folder.c_str(), kRepetitions, kPixels, kPixels);
    std::printf(
        "%8s %10s %11s %8s %7s %7s %7s %6s %8s %8s %6s %7s %6s %7s %7s %7s %7s %7s %8s %8s %8s\n",
        "residues", "cells", "bytes", "write s", "read s", "draw s", "r+d s", "ratio", "write p",
        "r+d p", "p rat", "floor p", "f rat", "zoom s", "k=2 s", "k=2 p", "k=3 s", "k=3 p",
        "cells MB", "r+d MB", "peak MB");
    std::mt19937_64 random(20261215);
    int status = 0;
    for (const std::size_t length : lengths) {
        const std::uintmax_t needed = 2 * bench::EstimatedOutputBytes(length);
        if (fs::space(folder).available < needed) {
            std::printf("%8zu skipped: the folder has less than %ju MB free\n", length,
                        needed / 1000000);
            continue;
        }
        bench::WriteChainFile(chain1, bench::RandomChain(length, random));
        bench::WriteChainFile(chain2, bench::RandomChain(length, random));

        double best_write = 1e9, best_read = 1e9, best_draw = 1e9, best_total = 1e9;
        double best_zoom = 1e9, best_filter2 = 1e9, best_filter3 = 1e9;
        double best_write_processor = 1e9, best_total_processor = 1e9, best_floor = 1e9;
        double best_filter2_processor = 1e9, best_filter3_processor = 1e9;
        std::uintmax_t bytes = 0;
        std::uint64_t cells = 0;
        std::size_t cell_bytes = 0;
        long read_peak_kib = 0;
        for (int run = 0; run < kRepetitions && status == 0; ++run) {
            fs::remove(target);
            const double write_processor = ProcessorSeconds();
            const auto write_start = Clock::now();
            const conversion::ConversionOutcome outcome =
                conversion::RunConversion(chain1, chain2, target, bench::kDefaultSymbols);
            best_write = std::min(best_write, Seconds(Clock::now() - write_start));
            best_write_processor =
                std::min(best_write_processor, ProcessorSeconds() - write_processor);
            if (outcome.kind != conversion::OutcomeKind::Success) {
                std::printf("conversion failed: %s\n", outcome.message.c_str());
                status = 1;
                break;
            }
            bytes = fs::file_size(target);

            const double read_processor = ProcessorSeconds();
            const auto read_start = Clock::now();
            const dotplot::ReadResult read = dotplot::ReadCoordinateFile(target);
            const auto draw_start = Clock::now();
            if (read.status != dotplot::ReadStatus::Loaded) {
                std::printf("reading failed: %s\n", read.message.c_str());
                status = 1;
                break;
            }
            const dotplot::CellStore& store = read.plot.cells;
            const auto fit = dotplot::FitRegion(store.width(), store.height(), kPixels, kPixels);
            Draw(read.plot, store, fit);
            const auto draw_end = Clock::now();
            best_total_processor =
                std::min(best_total_processor, ProcessorSeconds() - read_processor);
            best_read = std::min(best_read, Seconds(draw_start - read_start));
            best_draw = std::min(best_draw, Seconds(draw_end - draw_start));
            best_total = std::min(best_total, Seconds(draw_end - read_start));
            cells = store.CellCount();
            cell_bytes = store.MemoryBytes() + read.plot.pair_counts.MemoryBytes();
            if (run == 0) read_peak_kib = bench::PeakMemoryKiB();

            // A wheel step into the middle, then the minimum run raised to 2 and 3 for the
            // first time (filter and draw).
            auto start = Clock::now();
            Draw(read.plot, store,
                 dotplot::ZoomAround(fit, kPixels / 2.0, kPixels / 2.0, 1.25, 0, 1e9));
            best_zoom = std::min(best_zoom, Seconds(Clock::now() - start));
            dotplot::RunFilterCache filters(store);
            double processor = ProcessorSeconds();
            start = Clock::now();
            Draw(read.plot, filters.ForMinimumRun(2), fit);
            best_filter2 = std::min(best_filter2, Seconds(Clock::now() - start));
            best_filter2_processor =
                std::min(best_filter2_processor, ProcessorSeconds() - processor);
            processor = ProcessorSeconds();
            start = Clock::now();
            Draw(read.plot, filters.ForMinimumRun(3), fit);
            best_filter3 = std::min(best_filter3, Seconds(Clock::now() - start));
            best_filter3_processor =
                std::min(best_filter3_processor, ProcessorSeconds() - processor);

            processor = ProcessorSeconds();
            if (CountLineEnds(target) != read.plot.pair_lines + 2) {
                std::printf("the floor's read counted other lines\n");
                status = 1;
            }
            best_floor = std::min(best_floor, ProcessorSeconds() - processor);
        }
        fs::remove(target);
        if (status != 0) break;
        std::printf(
            "%8zu %10ju %11ju %8.3f %7.3f %7.3f %7.3f %6.2f %8.3f %8.3f %6.2f %7.3f %6.2f %7.3f "
            "%7.3f %7.3f %7.3f %7.3f %8.1f %8.1f %8.1f\n",
            length, static_cast<std::uintmax_t>(cells), bytes, best_write, best_read, best_draw,
            best_total, best_total / best_write, best_write_processor, best_total_processor,
            best_total_processor / best_write_processor, best_floor,
            best_floor / best_write_processor, best_zoom, best_filter2, best_filter2_processor,
            best_filter3, best_filter3_processor, static_cast<double>(cell_bytes) / 1e6,
            static_cast<double>(read_peak_kib) / 1024.0,
            static_cast<double>(bench::PeakMemoryKiB()) / 1024.0);
        std::fflush(stdout);
    }
    fs::remove_all(work);
    return status;
}
