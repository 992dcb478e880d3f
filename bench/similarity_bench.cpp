// SPDX-License-Identifier: MIT
// The similarity plot's speed beside the field's tools, as whole processes on the same pair:
// two random proteins of natural composition, window 10, BLOSUM62, the whole plot at 1000
// pixels, against `dotter -b` (batch mode, Debian's dotter) and `dotmatcher` with a
// threshold (EMBOSS); then the score engine alone: the whole view, and a zoomed-in view of
// 1000 x 1000 cells at one pixel a cell, for 5,000, 20,000 and 35,000 residues.
//
//   similarity_bench FOLDER [VEXARON_PLOT] [ROUNDS]
//
// FOLDER takes the sequence files and the pictures. Wall-clock times, best of ROUNDS
// (default 3), the tools run one after the other in each round.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "random_chains.h"
#include "score_engine.h"
#include "substitution_matrix.h"

namespace {

using Clock = std::chrono::steady_clock;

// Uses the steady clock, so a change to the system clock during a run cannot distort a measured
// time.
double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The conversion assumes RandomChain yields lowercase letters and turns each into its capital. A
// fixed seed gives the same chain on every run, so results compare across runs.
std::string Protein(std::size_t length, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::string chain = bench::RandomChain(length, random);
    for (char& residue : chain) residue = static_cast<char>(residue - 'a' + 'A');
    return chain;
}

void WriteFasta(const std::filesystem::path& file, const std::string& name,
                const std::string& residues) {
    std::ofstream out(file, std::ios::binary);
    out << '>' << name << '\n';
    // Writes 60 residues a line, and substr clips the last one. For example, 20,000 residues give
    // 333 full lines and a last line of 20.
    for (std::size_t at = 0; at < residues.size(); at += 60) out << residues.substr(at, 60) << '\n';
}

// Runs the program with its output to /dev/null; the wall-clock seconds, or a negative
// number where it could not be run or failed.
double RunProcess(const std::vector<std::string>& arguments) {
    const Clock::time_point start = Clock::now();
    // The measured time includes the fork and the exec, so it matches what a user waits for when
    // starting the tool.
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Runs only if execvp failed. _exit skips the stdio buffers copied from the parent, so
        // nothing is flushed twice, and the non-zero status makes the parent return -1.
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1;
    const double seconds = Seconds(start);
    // A tool that ran but exited non-zero counts as failed, just like one that could not be
    // started.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

// A single failed round makes the whole result -1, so a tool that failed once is never reported
// with a best time from its other rounds.
double Best(const std::vector<double>& times) {
    double best = std::numeric_limits<double>::infinity();
    for (const double time : times) {
        if (time < 0) return -1;
        best = std::min(best, time);
    }
    return best;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [VEXARON_PLOT] [ROUNDS]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
#if defined(VEXARON_PLOT_PROGRAM)
    const std::string built = VEXARON_PLOT_PROGRAM;
#else
    const std::string built = "vexaron-plot";
#endif
    // An empty second argument falls back to the built-in program name, so ROUNDS can be given
    // without naming the program.
    const std::string plot = argc > 2 && argv[2][0] != '\0' ? argv[2] : built;
    // A non-numeric or non-positive ROUNDS is parsed by atoi as at most 0 and raised to 1, so
    // every tool runs at least once.
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    // Dereferences the lookup directly, so the run depends on the built-in table holding blosum62.
    const dotplot::SubstitutionMatrix blosum62 = *dotplot::BuiltInMatrix("blosum62");
    std::printf("score engine rows: %s, %u hardware threads\n",
                dotplot::KernelName(dotplot::ScoreKernel::Best),
                std::thread::hardware_concurrency());

    // Whole processes, 20,000 x 20,000.
    {
        // Seeds 1 and 2 differ, so the two proteins are unrelated. Being fixed, they give every
        // tool and every round the same pair.
        const std::string a = Protein(20000, 1);
        const std::string b = Protein(20000, 2);
        const auto file_a = folder / "bench_a.fa";
        const auto file_b = folder / "bench_b.fa";
        WriteFasta(file_a, "bench_a", a);
        WriteFasta(file_b, "bench_b", b);
        std::vector<double> shaded, cut, dotter, dotmatcher;
        for (int round = 0; round < rounds; ++round) {
            shaded.push_back(RunProcess({plot, file_a.string(), file_b.string(), "--matrix",
                                         "blosum62", "--window", "10", "--size", "1000", "-o",
                                         (folder / "bench_shaded.png").string()}));
            cut.push_back(RunProcess({plot, file_a.string(), file_b.string(), "--matrix",
                                      "blosum62", "--window", "10", "--threshold", "23", "--size",
                                      "1000", "-o", (folder / "bench_cut.png").string()}));
            // In batch mode dotter writes its plot to the named file in FOLDER.
            dotter.push_back(RunProcess({"dotter", "-b", (folder / "bench.dotter").string(), "-W",
                                         "10", file_a.string(), file_b.string()}));
            dotmatcher.push_back(
                RunProcess({"dotmatcher", "-asequence", file_a.string(), "-bsequence",
                            file_b.string(), "-windowsize", "10", "-threshold", "23", "-graph",
                            "png", "-goutfile", (folder / "bench_dotmatcher").string(), "-auto"}));
        }
        const double t_shaded = Best(shaded);
        const double t_cut = Best(cut);
        const double t_dotter = Best(dotter);
        const double t_dotmatcher = Best(dotmatcher);
        std::printf("\n20,000 x 20,000, window 10, BLOSUM62, whole plot at 1000 px, best of %d:\n",
                    rounds);
        std::printf("  vexaron-plot shaded by score     %8.3f s\n", t_shaded);
        std::printf(
            "  dotter -b                        %8.3f s   vexaron-plot / dotter = %.3f "
            "(goal <= 0.1)\n",
            t_dotter, t_dotter > 0 ? t_shaded / t_dotter : -1.0);
        std::printf("  vexaron-plot --threshold 23      %8.3f s\n", t_cut);
        std::printf(
            "  dotmatcher -threshold 23         %8.3f s   vexaron-plot / dotmatcher = "
            "%.3f (goal < 1)\n",
            t_dotmatcher, t_dotmatcher > 0 ? t_cut / t_dotmatcher : -1.0);
    }

    // The engine alone.
    std::printf("\nscore engine, window 10, BLOSUM62, best of %d:\n", std::max(rounds, 5));
    std::printf("  %8s  %16s  %22s\n", "length", "whole at 1000 px", "zoomed in, 1000 x 1000");
    for (const std::size_t length : {5000U, 20000U, 35000U}) {
        const std::string a = Protein(length, 3);
        const std::string b = Protein(length, 4);
        const auto created = dotplot::ScoreEngine::Create(a, b, blosum62, 10);
        const dotplot::ScoreEngine& engine = *created.engine;
        // Spreads the whole sequence over 1000 pixels. For example, 20,000 residues give 20 cells
        // a pixel, so the 1000 x 1000 request covers the full plot.
        const double cells_per_pixel = static_cast<double>(length) / 1000;
        double whole = std::numeric_limits<double>::infinity();
        double zoomed = whole;
        // Uses at least five rounds, because these in-process runs are short and their best time
        // steadies with more tries.
        for (int round = 0; round < std::max(rounds, 5); ++round) {
            Clock::time_point start = Clock::now();
            (void)engine.Compute({0, 0, cells_per_pixel}, 1000, 1000);
            whole = std::min(whole, Seconds(start));
            // Centres the 1000-cell view on the plot. For 20,000 residues it starts at 9,500 and
            // covers cells 9,500 to 10,499; for 5,000 residues it starts at 2,000.
            const double middle = static_cast<double>(length) / 2 - 500;
            start = Clock::now();
            (void)engine.Compute({middle, middle, 1}, 1000, 1000);
            zoomed = std::min(zoomed, Seconds(start));
        }
        // Converts seconds to milliseconds for both columns.
        std::printf("  %8zu  %14.1f ms  %14.2f ms (goal <= 20)\n", length, whole * 1000,
                    zoomed * 1000);
    }
    return 0;
}
