// SPDX-License-Identifier: MIT
// Measures the memory a conversion of one long chain takes: a chain of many listed
// residues against a one-residue chain, so that the pairs are few and the chain and its
// position table are nearly all the process holds. Prints the time and the peak memory
// of the whole process.
//
//   chain_memory_bench [residues] [folder]   (default: 100000000, the temporary folder)

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "conversion.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kDefaultSymbols = {"a", "c", "d", "e", "f", "g", "h", "i", "k", "l",
                                                  "m", "n", "p", "q", "r", "s", "t", "v", "w", "y"};

// Writes `residues` listed residues as one line, from a repeated random block so that
// writing the file takes no time worth counting.
bool WriteLongChain(const fs::path& name, std::size_t residues) {
    std::mt19937 random(20261216);
    std::string block(1 << 16, ' ');
    for (char& residue : block) residue = kDefaultSymbols[random() % kDefaultSymbols.size()][0];
    std::ofstream file(name, std::ios::binary);
    for (std::size_t left = residues; left > 0;) {
        const std::size_t size = std::min(left, block.size());
        file.write(block.data(), static_cast<std::streamsize>(size));
        left -= size;
    }
    file << "\r\n";
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t residues = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100000000;
    const fs::path folder = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path();
    const fs::path work = folder / ("chain_memory_bench." + std::to_string(::getpid()));
    fs::create_directories(work);
    const fs::path long_chain = work / "long.ptn";
    const fs::path short_chain = work / "short.ptn";
    const fs::path target = work / "pairs.cor";
    if (!WriteLongChain(long_chain, residues)) {
        std::printf("cannot write the chain file in %s\n", work.c_str());
        fs::remove_all(work);
        return 1;
    }
    std::ofstream(short_chain, std::ios::binary) << "a\r\n";

    const auto start = std::chrono::steady_clock::now();
    const conversion::ConversionOutcome outcome =
        conversion::RunConversion(long_chain, short_chain, target, kDefaultSymbols);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("residues: %zu, outcome: %s\n", residues, outcome.message.c_str());
    std::printf("coordinate file: %ju bytes, time: %.2f s, peak memory: %.1f MB (%ld KiB)\n",
                outcome.kind == conversion::OutcomeKind::Success ? fs::file_size(target) : 0,
                seconds, static_cast<double>(usage.ru_maxrss) * 1024 / 1e6, usage.ru_maxrss);
    fs::remove_all(work);
    return outcome.kind == conversion::OutcomeKind::Success ? 0 : 1;
}
