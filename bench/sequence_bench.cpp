// SPDX-License-Identifier: MIT
// Measures the direct comparison of two sequences against the road through a coordinate
// file: for two random chains of natural amino-acid composition, the conversion (with all
// 26 letters listed) followed by reading its coordinate file, against computing the same
// plot from the two sequences in memory. Prints both times, best of three, their ratio,
// the plot's cells and the process's peak memory.
//
//   sequence_bench [folder [residues...]]   (default: the system's temporary folder;
//                                            5000 10000 20000)

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "conversion.h"
#include "coordinate_reader.h"
#include "random_chains.h"
#include "sequence_plot.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Each length is converted and read, and computed directly, three times; only the fastest of each
// is printed, so one slow run on a busy machine does not skew the row.
constexpr int kRepetitions = 3;

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// Builds one single-letter string for each lowercase letter from 'a' to 'z'. It is called inside
// the timed span, so building the list counts toward the convert+read time.
std::vector<std::string> AllLetters() {
    std::vector<std::string> letters;
    for (char letter = 'a'; letter <= 'z'; ++letter) letters.emplace_back(1, letter);
    return letters;
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
    // The process id in the subfolder's name keeps two runs in the same folder apart. The whole
    // subfolder is removed at the end.
    const fs::path work = folder / ("sequence_bench." + std::to_string(::getpid()));
    fs::create_directories(work);
    const fs::path chain1 = work / "chain1.ptn";
    const fs::path chain2 = work / "chain2.ptn";
    const fs::path target = work / "pairs.cor";
    std::vector<std::size_t> lengths = {5000, 10000, 20000};
    if (argc > 2) {
        lengths.clear();
        // Any argument after the folder replaces the default lengths. std::stoul reads each one as
        // a base-10 number.
        for (int index = 2; index < argc; ++index) lengths.push_back(std::stoul(argv[index]));
    }

    std::printf("folder: %s, best of %d runs each\n", folder.c_str(), kRepetitions);
    std::printf("%8s %12s %14s %10s %8s %8s\n", "residues", "cells", "convert+read s", "direct s",
                "ratio", "peak MB");
    std::mt19937_64 random(20261216);
    int status = 0;
    for (const std::size_t length : lengths) {
        // The room check asks for twice the estimated size of the coordinate file. A length that
        // does not fit is reported and skipped, and the remaining lengths still run.
        if (fs::space(folder).available < 2 * bench::EstimatedOutputBytes(length)) {
            std::printf("%8zu skipped: too little room in %s\n", length, folder.c_str());
            continue;
        }
        const std::string residues1 = bench::RandomChain(length, random);
        const std::string residues2 = bench::RandomChain(length, random);
        bench::WriteChainFile(chain1, residues1);
        bench::WriteChainFile(chain2, residues2);

        // The starting values are far above any real time, so the first run's time always replaces
        // them.
        double by_file = 1e300;
        double direct = 1e300;
        std::uint64_t file_cells = 0;
        std::uint64_t direct_cells = 0;
        for (int repetition = 0; repetition < kRepetitions; ++repetition) {
            const Clock::time_point start = Clock::now();
            const conversion::ConversionOutcome outcome =
                conversion::RunConversion(chain1, chain2, target, AllLetters());
            const dotplot::ReadResult read = dotplot::ReadCoordinateFile(target);
            by_file = std::min(by_file, Seconds(Clock::now() - start));
            // If either step fails, status becomes 1 and this length's loop stops. The check after
            // the loop then stops all lengths, and the work folder is still removed.
            if (outcome.kind != conversion::OutcomeKind::Success ||
                read.status != dotplot::ReadStatus::Loaded) {
                std::fprintf(stderr, "conversion or reading failed: %s %s\n",
                             outcome.message.c_str(), read.message.c_str());
                status = 1;
                break;
            }
            file_cells = read.plot.cells.CellCount();
            // The file is deleted before the direct computation is timed. Each repetition's
            // conversion therefore writes a new file.
            fs::remove(target);

            const Clock::time_point direct_start = Clock::now();
            const dotplot::ReadResult computed = dotplot::ComputeSequencePlot(residues1, residues2);
            direct = std::min(direct, Seconds(Clock::now() - direct_start));
            direct_cells = computed.plot.cells.CellCount();
        }
        if (status != 0) break;
        // The two cell counts come from the last repetition. They must match, or the two routes
        // did not produce the same plot.
        if (file_cells != direct_cells) {
            std::fprintf(stderr, "the two plots differ: %llu against %llu cells\n",
                         static_cast<unsigned long long>(file_cells),
                         static_cast<unsigned long long>(direct_cells));
            status = 1;
            break;
        }
        // Ratio example: a convert+read time of 2.4 s against a direct time of 0.3 s prints 8.0.
        // ru_maxrss is in KiB, so 512000 is printed as 500.
        std::printf("%8zu %12llu %14.3f %10.3f %8.1f %8.0f\n", length,
                    static_cast<unsigned long long>(direct_cells), by_file, direct,
                    by_file / direct, static_cast<double>(bench::PeakMemoryKiB()) / 1024.0);
        std::fflush(stdout);
    }
    fs::remove_all(work);
    return status;
}
