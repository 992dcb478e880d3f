// SPDX-License-Identifier: MIT
// Measures a whole conversion against writing the same number of bytes in 1 MiB blocks
// to the same folder, for chains of several lengths, and prints both times, their ratio
// and the process's peak memory.
//
//   coordinate_bench [--runs N] [folder [residues ...]]
//
// The folder defaults to the system's temporary folder, the chain lengths to 5000, 10000,
// 20000 and 40000 residues, the runs per length to 5. One run of one length under
// `valgrind --tool=callgrind --toggle-collect='conversion::RunConversion*'` counts the
// instructions of the conversion alone, a figure the machine's load does not disturb.

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "conversion.h"
#include "random_chains.h"

namespace {

using namespace bench;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// Writes `bytes` bytes in 1 MiB blocks, the fastest a plain program writes a file.
bool WriteBlocks(const fs::path& name, std::uintmax_t bytes) {
    static const std::vector<char> block(1 << 20, 'x');
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = true;
    while (ok && bytes > 0) {
        const std::size_t size =
            static_cast<std::size_t>(std::min<std::uintmax_t>(bytes, block.size()));
        const ssize_t written = ::write(fd, block.data(), size);
        ok = written > 0;
        if (ok) bytes -= static_cast<std::uintmax_t>(written);
    }
    return ::close(fd) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    int repetitions = 5;
    int first_argument = 1;
    if (argc > 2 && std::string_view(argv[1]) == "--runs") {
        repetitions = std::max(1, std::atoi(argv[2]));
        first_argument = 3;
    }
    const fs::path folder =
        argc > first_argument ? fs::path(argv[first_argument]) : fs::temp_directory_path();
    std::vector<std::size_t> lengths;
    for (int argument = first_argument + 1; argument < argc; ++argument)
        lengths.push_back(static_cast<std::size_t>(std::strtoull(argv[argument], nullptr, 10)));
    if (lengths.empty()) lengths = {5000, 10000, 20000, 40000};
    const fs::path work = folder / ("coordinate_bench." + std::to_string(::getpid()));
    fs::create_directories(work);
    const fs::path chain1 = work / "chain1.ptn";
    const fs::path chain2 = work / "chain2.ptn";
    const fs::path target = work / "pairs.cor";
    const fs::path blocks = work / "blocks.bin";

    std::printf("folder: %s, best of %d runs each\n", folder.c_str(), repetitions);
    std::printf("%9s %12s %13s %13s %10s %7s %10s\n", "residues", "pairs", "bytes", "conversion s",
                "blocks s", "ratio", "peak KiB");
    std::mt19937_64 random(20261215);
    int status = 0;
    for (const std::size_t length : lengths) {
        const std::uintmax_t needed = 2 * EstimatedOutputBytes(length);
        if (fs::space(folder).available < needed) {
            std::printf("%9zu skipped: the folder has less than %ju MB free\n", length,
                        needed / 1000000);
            continue;
        }
        const std::string residues1 = RandomChain(length, random);
        const std::string residues2 = RandomChain(length, random);
        WriteChainFile(chain1, residues1);
        WriteChainFile(chain2, residues2);
        std::uintmax_t pairs = 0;
        for (const std::string& symbol : kDefaultSymbols)
            pairs += static_cast<std::uintmax_t>(
                         std::count(residues1.begin(), residues1.end(), symbol[0])) *
                     static_cast<std::uintmax_t>(
                         std::count(residues2.begin(), residues2.end(), symbol[0]));

        double best_conversion = 1e9;
        double best_blocks = 1e9;
        std::uintmax_t bytes = 0;
        for (int run = 0; run < repetitions; ++run) {
            fs::remove(target);
            const auto start = Clock::now();
            const conversion::ConversionOutcome outcome =
                conversion::RunConversion(chain1, chain2, target, kDefaultSymbols);
            best_conversion = std::min(best_conversion, Seconds(Clock::now() - start));
            if (outcome.kind != conversion::OutcomeKind::Success) {
                std::printf("conversion failed: %s\n", outcome.message.c_str());
                status = 1;
                break;
            }
            bytes = fs::file_size(target);
            fs::remove(target);

            fs::remove(blocks);
            const auto block_start = Clock::now();
            if (!WriteBlocks(blocks, bytes)) {
                std::printf("writing blocks failed\n");
                status = 1;
                break;
            }
            best_blocks = std::min(best_blocks, Seconds(Clock::now() - block_start));
            fs::remove(blocks);
        }
        if (status != 0) break;
        std::printf("%9zu %12ju %13ju %13.3f %10.3f %7.2f %10ld\n", length, pairs, bytes,
                    best_conversion, best_blocks, best_conversion / best_blocks, PeakMemoryKiB());
    }
    fs::remove_all(work);
    return status;
}
