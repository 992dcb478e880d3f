// SPDX-License-Identifier: MIT
// Measures the search for minimum runs of two long DNA sequences as the user meets it, whole
// processes side by side on the same files:
//   1. two random 330,000-letter sequences with planted repeats and inverted repeats:
//      `vexaron-plot A B --min-run 20 -o runs.tsv` (both strands) against EMBOSS
//      `dottup -wordsize 20` (one strand; its picture at its default size), best of three
//      each, with their ratio (goal: at most a twentieth of dottup's time);
//   2. a 5-million-letter genome with planted repeats compared with itself at K = 20 on both
//      strands (goal: under 5 s), with the peak memory in bytes a letter of both inputs;
//   3. the same search in this process with one thread and with all, which must find the
//      same runs.
// Prints the times, the runs found and each process's peak memory.
//
//   word_run_bench VEXARON_PLOT [folder]   (default folder: the system's temporary folder)

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "word_runs.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRepetitions = 3;

struct ProcessRun {
    bool ok = false;
    double seconds = 0;
    double peak_mb = 0;
};

// Runs the program to its end, its output thrown away, and measures it as a whole.
ProcessRun RunProcess(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    ProcessRun run;
    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return run;
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

ProcessRun BestOf(const std::vector<std::string>& arguments) {
    ProcessRun best;
    for (int round = 0; round < kRepetitions; ++round) {
        const ProcessRun run = RunProcess(arguments);
        if (!run.ok) return run;
        if (!best.ok || run.seconds < best.seconds) best = run;
    }
    return best;
}

std::string RandomDna(std::mt19937_64& random, std::size_t length) {
    static const char kBases[] = "ACGT";
    std::uniform_int_distribution<int> pick(0, 3);
    std::string dna(length, ' ');
    for (char& base : dna) base = kBases[pick(random)];
    return dna;
}

std::string ReverseComplement(std::string piece) {
    std::reverse(piece.begin(), piece.end());
    for (char& base : piece) base = base == 'A' ? 'T' : base == 'T' ? 'A' : base == 'C' ? 'G' : 'C';
    return piece;
}

// Copies stretches of 20 to 5,000 letters of `from` into `into`, every other one as its
// reverse complement: the repeats and inverted repeats a genome holds.
void PlantRepeats(std::mt19937_64& random, const std::string& from, std::string& into, int copies) {
    std::uniform_int_distribution<std::size_t> length_of(20, 5000);
    for (int copy = 0; copy < copies; ++copy) {
        const std::size_t length = length_of(random);
        const std::size_t source =
            std::uniform_int_distribution<std::size_t>(0, from.size() - length)(random);
        const std::size_t target =
            std::uniform_int_distribution<std::size_t>(0, into.size() - length)(random);
        std::string piece = from.substr(source, length);
        if (copy % 2 == 1) piece = ReverseComplement(piece);
        into.replace(target, length, piece);
    }
}

void WriteFasta(const fs::path& file, const std::string& name, const std::string& residues) {
    std::ofstream out(file, std::ios::binary);
    out << '>' << name << '\n';
    for (std::size_t at = 0; at < residues.size(); at += 60) out << residues.substr(at, 60) << '\n';
}

std::size_t TableRuns(const fs::path& table) {
    std::ifstream in(table);
    std::size_t lines = 0;
    std::string line;
    while (std::getline(in, line)) ++lines;
    return lines > 0 ? lines - 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: word_run_bench VEXARON_PLOT [folder]\n");
        return 2;
    }
    const std::string viewer = fs::absolute(argv[1]).string();
    const fs::path folder = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path();
    const fs::path work = folder / ("word_run_bench." + std::to_string(::getpid()));
    fs::create_directories(work);
    std::mt19937_64 random(20261217);
    int status = 0;
    std::printf("%u cores; whole processes, best of %d\n", std::thread::hardware_concurrency(),
                kRepetitions);

    // 1. Two 330,000-letter sequences against dottup.
    {
        std::string one = RandomDna(random, 330000);
        std::string two = RandomDna(random, 330000);
        PlantRepeats(random, one, two, 40);
        PlantRepeats(random, one, one, 10);
        const fs::path a = work / "a.fa";
        const fs::path b = work / "b.fa";
        WriteFasta(a, "one", one);
        WriteFasta(b, "two", two);
        const fs::path table = work / "runs.tsv";
        const ProcessRun ours =
            BestOf({viewer, a.string(), b.string(), "--min-run", "20", "-o", table.string()});
        const ProcessRun dottup =
            BestOf({"dottup", "-asequence", a.string(), "-bsequence", b.string(), "-wordsize", "20",
                    "-graph", "png", "-goutfile", (work / "dottup").string(), "-auto"});
        std::printf("330,000 x 330,000 DNA, K = 20:\n");
        if (ours.ok) {
            std::printf(
                "  vexaron-plot -o runs.tsv (both strands): %.3f s, %.1f MB peak, %zu runs\n",
                ours.seconds, ours.peak_mb, TableRuns(table));
        } else {
            std::printf("  vexaron-plot failed\n");
            status = 1;
        }
        if (dottup.ok) {
            std::printf("  dottup -wordsize 20 (one strand):        %.3f s, %.1f MB peak\n",
                        dottup.seconds, dottup.peak_mb);
            if (ours.ok)
                std::printf("  ratio: %.1f times faster (goal: 20)\n",
                            dottup.seconds / ours.seconds);
        } else {
            std::printf("  dottup did not run (Debian's emboss package)\n");
        }
    }

    // 2. A bacterial-size genome against itself.
    {
        constexpr std::size_t kGenome = 5000000;
        std::string genome = RandomDna(random, kGenome);
        PlantRepeats(random, genome, genome, 200);
        const fs::path file = work / "genome.fa";
        WriteFasta(file, "genome", genome);
        const fs::path table = work / "self.tsv";
        const ProcessRun ours =
            BestOf({viewer, file.string(), file.string(), "--min-run", "20", "-o", table.string()});
        std::printf("5,000,000-letter genome against itself, K = 20, both strands:\n");
        if (ours.ok) {
            const std::size_t runs = TableRuns(table);
            std::printf(
                "  vexaron-plot -o self.tsv: %.3f s (goal: under 5 s), %.1f MB peak, "
                "%zu runs\n",
                ours.seconds, ours.peak_mb, runs);
            std::printf("  %.1f bytes a letter of both inputs (goal: under 20, plus the runs)\n",
                        ours.peak_mb * 1024 * 1024 / (2.0 * kGenome));
        } else {
            std::printf("  vexaron-plot failed\n");
            status = 1;
        }

        // 3. The search alone, in this process, on one thread and on all.
        dotplot::RunSearch search;
        search.minimum_run = 20;
        search.reverse = true;
        std::vector<dotplot::WordRun> first;
        for (const unsigned threads : {1U, 0U}) {
            search.threads = threads;
            double best = 0;
            for (int round = 0; round < kRepetitions; ++round) {
                const Clock::time_point start = Clock::now();
                const auto runs = dotplot::FindWordRuns(genome, genome, search);
                const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
                if (round == 0 || seconds < best) best = seconds;
                if (!runs) return 1;
                if (threads == 1 && round == 0) first = *runs;
                if (threads == 0 && *runs != first) {
                    std::printf("  the runs differ with the number of threads\n");
                    status = 1;
                }
            }
            std::printf("  the search alone, %s: %.3f s, %zu runs\n",
                        threads == 1 ? "one thread" : "all cores", best, first.size());
        }
    }
    fs::remove_all(work);
    return status;
}
