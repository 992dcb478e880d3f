// SPDX-License-Identifier: MIT
// Writes a sample for trying vexaron-plot: two random chains that share a stretch (with a few
// residues changed) and a short motif repeated in both, and their coordinate file, made by the
// conversion core.
//
//   sample_plot FOLDER      writes FOLDER/chain1.ptn, FOLDER/chain2.ptn, FOLDER/sample.cor

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "conversion.h"
#include "random_chains.h"

namespace {

// `stretch` with about one residue in `one_in` replaced by a random one.
std::string Mutated(std::string stretch, int one_in, std::mt19937_64& random) {
    std::uniform_int_distribution<int> chance(0, one_in - 1);
    const std::string replacements = bench::RandomChain(stretch.size(), random);
    for (std::size_t index = 0; index < stretch.size(); ++index)
        if (chance(random) == 0) stretch[index] = replacements[index];
    return stretch;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sample_plot FOLDER\n");
        return 1;
    }
    const std::filesystem::path folder = argv[1];
    std::mt19937_64 random(42);
    const std::string shared = bench::RandomChain(360, random);
    const std::string motif = bench::RandomChain(70, random);
    const auto filler = [&random](std::size_t length) {
        return bench::RandomChain(length, random);
    };

    const std::string chain1 = filler(180) + shared + filler(150) + motif + filler(60) + motif +
                               filler(60) + motif + filler(250);
    const std::string chain2 = filler(120) + Mutated(motif, 10, random) + filler(90) +
                               Mutated(motif, 10, random) + filler(260) +
                               Mutated(shared, 8, random) + filler(200);
    bench::WriteChainFile(folder / "chain1.ptn", chain1);
    bench::WriteChainFile(folder / "chain2.ptn", chain2);
    const conversion::ConversionOutcome outcome =
        conversion::RunConversion(folder / "chain1.ptn", folder / "chain2.ptn",
                                  folder / "sample.cor", bench::kDefaultSymbols);
    if (outcome.kind != conversion::OutcomeKind::Success) {
        std::fprintf(stderr, "sample_plot: %s\n", outcome.message.c_str());
        return 1;
    }
    std::printf("%s: %zu x %zu residues\n", (folder / "sample.cor").c_str(), chain1.size(),
                chain2.size());
    return 0;
}
