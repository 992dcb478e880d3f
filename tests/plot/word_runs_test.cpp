// SPDX-License-Identifier: MIT
#include "word_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "plot_model.h"
#include "plot_source.h"
#include "raster.h"
#include "run_filter.h"
#include "run_plot.h"
#include "runs_table.h"
#include "sequence_file.h"
#include "sequence_plot.h"
#include "temp_folder.h"

namespace {

using dotplot::FindWordRuns;
using dotplot::RunSearch;
using dotplot::Strand;
using dotplot::WordRun;

const std::filesystem::path kTutorialFolder = "/usr/share/doc/hmmer/examples/tutorial";

// The first record of a sequence file, which must read.
std::string FirstRecord(const std::filesystem::path& file) {
    const dotplot::SequenceFileRead read = dotplot::ReadSequenceRecords(file);
    EXPECT_TRUE(read.ok) << read.message;
    // A failed read fails the test through EXPECT_TRUE, since ASSERT cannot be used in a function
    // that returns a value. The function then yields an empty string, and callers such as the
    // real-sequence test assert that nothing came back empty before using the residues.
    return read.ok ? read.records.front().residues : std::string();
}

// Lowers ASCII capitals only, by adding the 32 between 'A' and 'a'. Every other byte, including
// ones above 127, passes through unchanged, so the models do not depend on the locale as
// std::tolower would.
char Lower(char byte) { return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + 32) : byte; }

// The same letter in either case pairs, so 'a' pairs with 'A' and 'N' with 'n'. Bytes that are not
// letters, such as '-', '*' or '0', pair with nothing, not even themselves.
bool ForwardPair(char a, char b) {
    const char x = Lower(a);
    return x >= 'a' && x <= 'z' && x == Lower(b);
}

// The reverse strand's pairs as a table of letters, written out apart from the search's.
bool ReversePair(char a, char b) {
    // kFrom[i] pairs with kTo[i]: the byte from `two` is looked up in kFrom, and the byte from
    // `one` must equal the kTo letter at the same index. For example, 'A' against 'T' finds 't' at
    // index 3, whose kTo is 'a', so they pair. A byte of `two` missing from kFrom pairs with
    // nothing.
    static const std::string kFrom = "acgturykmbdhvswnx";
    static const std::string kTo = "tgcaayrmkvhdbswnx";
    char x = Lower(a);
    // A U in `one` counts as T, so 'U' against 'A' pairs through the 'a' entry, whose partner is
    // 't'. A U in `two` needs no such step, since the table maps it to 'a' itself.
    if (x == 'u') x = 't';
    const std::size_t at = kFrom.find(Lower(b));
    return at != std::string::npos && x == kTo[at];
}

// The models' loop bounds keep every index inside the string.
char At(const std::string& text, std::int64_t index) {
    return text[static_cast<std::size_t>(index)];
}

// Every maximal run of at least `minimum_run` pairs, diagonal by diagonal, cell by cell.
std::vector<WordRun> PlainRuns(const std::string& one, const std::string& two,
                               std::uint32_t minimum_run, bool forward, bool reverse) {
    // A run is closed at the first unpaired cell or at the diagonal's end, so each reported run is
    // maximal. A stretch shorter than the minimum is dropped, not joined to its neighbours.
    std::vector<WordRun> runs;
    const auto n1 = static_cast<std::int64_t>(one.size());
    const auto n2 = static_cast<std::int64_t>(two.size());
    // Records a run by its first cell. With minimum_run above zero, the zero-length closes that
    // follow each unpaired cell add nothing.
    const auto close = [&](std::int64_t x, std::int64_t y, std::int64_t length, Strand strand) {
        if (length >= minimum_run)
            runs.push_back({static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
                            static_cast<std::uint32_t>(length), strand});
    };
    if (forward) {
        // Diagonal d holds the cells with x − y = d, walked with x rising. Running d from −n2 to
        // n1 covers every diagonal, the two end ones being empty. For n1 = 3, n2 = 2 and d = −1, x
        // starts at 0 with y = 1 and stops after that single cell.
        for (std::int64_t d = -n2; d <= n1; ++d) {
            std::int64_t length = 0;
            for (std::int64_t x = std::max<std::int64_t>(0, d); x < n1 && x - d < n2; ++x) {
                if (ForwardPair(At(one, x), At(two, x - d))) {
                    ++length;
                } else {
                    // The run just ended began `length` cells back, at x − length, and its y is
                    // that x less d.
                    close(x - length, x - length - d, length, Strand::Forward);
                    length = 0;
                }
            }
            // `end` is one past the diagonal's last x, reached when x hits n1 or y = x − d hits
            // n2. For n1 = 5, n2 = 3 and d = 1, the walk covers x = 1..3 and end = min(5, 4) = 4,
            // so a run still open at the end is closed there.
            const std::int64_t end = std::min(n1, n2 + d);
            close(end - length, end - length - d, length, Strand::Forward);
        }
    }
    if (reverse) {
        // Anti-diagonals x + y = s, walked with x rising.
        for (std::int64_t s = 0; s <= n1 + n2 - 2; ++s) {
            std::int64_t length = 0;
            // Starts at the first x whose partner y = s − x lies inside `two`. With n2 = 4 and s =
            // 5, x starts at 2 with y = 3, and the walk ends when x reaches n1 or y falls below
            // zero. With an empty sequence no cell is visited, and only a zero-length close
            // follows.
            std::int64_t x = std::max<std::int64_t>(0, s - (n2 - 1));
            for (; x < n1 && s - x >= 0; ++x) {
                if (ReversePair(At(one, x), At(two, s - x))) {
                    ++length;
                } else {
                    // A reverse run is recorded at its lowest x, where its y is highest. Its cells
                    // then go (x + k, y − k), the order in which CellsOfRuns walks them.
                    close(x - length, s - (x - length), length, Strand::Reverse);
                    length = 0;
                }
            }
            // After the loop x is one past the last cell walked, so the same start formula closes
            // a run that reaches the anti-diagonal's end.
            close(x - length, s - (x - length), length, Strand::Reverse);
        }
    }
    // The tests compare whole vectors with EXPECT_EQ, so the search must give its runs in this
    // RunBefore order for the lists to match.
    std::sort(runs.begin(), runs.end(), dotplot::RunBefore);
    return runs;
}

std::vector<WordRun> Search(const std::string& one, const std::string& two,
                            std::uint32_t minimum_run, bool forward, bool reverse,
                            unsigned threads) {
    // Maps the model's parameters onto a RunSearch, so the search and the model run with the same
    // minimum and strands, plus a chosen thread count.
    RunSearch search;
    search.minimum_run = minimum_run;
    search.forward = forward;
    search.reverse = reverse;
    search.threads = threads;
    auto runs = FindWordRuns(one, two, search);
    EXPECT_TRUE(runs.has_value());
    // A search that returns no value fails the test and yields an empty list, so the comparison
    // that follows still reports what was expected.
    return runs ? *runs : std::vector<WordRun>{};
}

std::string RandomText(std::mt19937_64& random, const std::string& alphabet, std::size_t length) {
    // The alphabet must not be empty, because its size less one is the largest index drawn.
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string text(length, ' ');
    for (char& letter : text) letter = alphabet[pick(random)];
    return text;
}

// Plants copies and reverse complements of stretches of `one` into `two`, so that runs of
// every length occur beside the random ones.
void PlantRepeats(std::mt19937_64& random, const std::string& one, std::string& two) {
    // Both sequences need at least 4 bytes. Each piece is 2 to 60 bytes long and no longer than
    // either sequence, so `from` and `to` always leave room for it, and `two` keeps its size.
    if (one.size() < 4 || two.size() < 4) return;
    static const std::string kFrom = "ACGTacgt";
    static const std::string kTo = "TGCAtgca";
    // Six pieces: even ones are copied as they are for forward runs, odd ones reverse complemented
    // for the reverse strand. A later piece may overwrite part of an earlier one.
    for (int copy = 0; copy < 6; ++copy) {
        std::uniform_int_distribution<std::size_t> length_of(
            2, std::min<std::size_t>(std::min(one.size(), two.size()), 60));
        const std::size_t length = length_of(random);
        const std::size_t from =
            std::uniform_int_distribution<std::size_t>(0, one.size() - length)(random);
        const std::size_t to =
            std::uniform_int_distribution<std::size_t>(0, two.size() - length)(random);
        std::string piece = one.substr(from, length);
        // The piece is reversed, then complemented letter by letter with case kept: "ACg" becomes
        // "gCA" and then "cGT". Bytes other than ACGT stay as they are, only reversed.
        if (copy % 2 == 1) {
            std::reverse(piece.begin(), piece.end());
            for (char& letter : piece)
                if (const std::size_t at = kFrom.find(letter); at != std::string::npos)
                    letter = kTo[at];
        }
        two.replace(to, length, piece);
    }
}

// One instance of the random suite: the alphabet the sequences are drawn from, and the minimum run
// that both the search and the model use.
struct RandomCase {
    std::string name;
    std::string alphabet;
    std::uint32_t minimum_run;
};

class WordRunsRandom : public ::testing::TestWithParam<RandomCase> {};

// Short words and long ones (the indexed words then lie apart), small alphabets whose runs
// are long, both cases, bytes that pair with nothing, U against A on the reverse strand.
TEST_P(WordRunsRandom, SameAsPlainModelOnBothStrandsForAnyThreadCount) {
    const RandomCase& test_case = GetParam();
    // Seeded from the case, so each case draws the same sequences on every run; dna_k2, for
    // example, starts from 2 × 7919 + 4 = 15842.
    std::mt19937_64 random(test_case.minimum_run * 7919 + test_case.alphabet.size());
    std::size_t runs_seen = 0;
    for (int round = 0; round < 12; ++round) {
        // Lengths may be zero, so empty sequences, and ones too short for PlantRepeats, are
        // compared too.
        const std::size_t length1 = std::uniform_int_distribution<std::size_t>(0, 400)(random);
        const std::size_t length2 = std::uniform_int_distribution<std::size_t>(0, 300)(random);
        const std::string one = RandomText(random, test_case.alphabet, length1);
        std::string two = RandomText(random, test_case.alphabet, length2);
        PlantRepeats(random, one, two);
        // Any failure below prints both sequences, which is what is needed to replay it.
        SCOPED_TRACE(one + " / " + two);
        const std::vector<WordRun> expected =
            PlainRuns(one, two, test_case.minimum_run, true, true);
        runs_seen += expected.size();
        // Each of 1, 3 and 8 threads must give exactly the model's list, so a run that came out in
        // pieces, twice or out of order would show as a difference.
        for (const unsigned threads : {1U, 3U, 8U})
            EXPECT_EQ(Search(one, two, test_case.minimum_run, true, true, threads), expected)
                << threads << " threads";
        // Each strand on its own, searched with two threads, must equal the model run on that
        // strand alone.
        const auto forward = PlainRuns(one, two, test_case.minimum_run, true, false);
        EXPECT_EQ(Search(one, two, test_case.minimum_run, true, false, 2), forward);
        const auto reverse = PlainRuns(one, two, test_case.minimum_run, false, true);
        EXPECT_EQ(Search(one, two, test_case.minimum_run, false, true, 2), reverse);
    }
    // The twelve rounds must find more than 10 runs between them, so a case whose minimum is too
    // long for its alphabet cannot pass by comparing empty lists.
    EXPECT_GT(runs_seen, 10U);
}

// Minimum runs range from 2 to 29. "ACGTacgt" and "AaT" mix cases that pair with each other, and
// "protein_k5" mixes capitals with small letters.
INSTANTIATE_TEST_SUITE_P(
    Alphabets, WordRunsRandom,
    ::testing::Values(RandomCase{"dna_k2", "ACGT", 2}, RandomCase{"dna_k3", "ACGTacgt", 3},
                      RandomCase{"dna_k7", "ACGT", 7}, RandomCase{"two_letters_k12", "AT", 12},
                      RandomCase{"two_letters_k13", "AaT", 13},
                      RandomCase{"two_letters_k29", "AT", 29},
                      RandomCase{"rna_and_iupac_k4", "ACGUTNRYKMBDHVSWX", 4},
                      RandomCase{"protein_and_gaps_k2", "ACDEFGHIKLMNPQRSTVWY*-0\xE9", 2},
                      RandomCase{"protein_k5", "ACDEFGHIKLmnpqrstvwy", 5}),
    plot_test::NameOfCase);

// The runs' cells are the cells the identity plot keeps under the minimum-run filter.
plot_test::CellSet CellsOfRuns(const std::vector<WordRun>& runs) {
    // Forward runs step with y rising and reverse ones with y falling: {4, 9, 3, Reverse} gives
    // (4, 9), (5, 8) and (6, 7).
    plot_test::CellSet cells;
    for (const WordRun& run : runs)
        for (std::uint32_t step = 0; step < run.length; ++step)
            cells.insert(
                {run.x + step, run.strand == Strand::Forward ? run.y + step : run.y - step});
    return cells;
}

void ExpectSameAsFilteredPlot(const std::string& one, const std::string& two,
                              std::uint32_t minimum_run) {
    // An ASSERT here ends only this helper, so the caller's loop goes on to its next minimum run.
    const dotplot::ReadResult plot = dotplot::ComputeSequencePlot(one, two);
    ASSERT_EQ(plot.status, dotplot::ReadStatus::Loaded);
    // The plot must be exact for its cells to be compared one by one with the runs' cells.
    ASSERT_TRUE(plot.plot.exact());
    const dotplot::CellStore filtered = dotplot::FilterRuns(plot.plot.cells, minimum_run);
    // Only the forward strand is searched here, with four threads, and its runs' cells must be
    // exactly the filtered plot's cells.
    EXPECT_EQ(CellsOfRuns(Search(one, two, minimum_run, true, false, 4)),
              plot_test::CellsOf(filtered))
        << "minimum run " << minimum_run;
}

TEST(WordRuns, SameCellsAsFilteredIdentityPlotOfRandomPairs) {
    std::mt19937_64 random(26);
    // Each minimum run gets fresh sequences. '-' and '*' pair with nothing and N pairs only with
    // N, so runs break at them.
    for (const std::uint32_t minimum_run : {2U, 3U, 6U, 15U}) {
        std::string one = RandomText(random, "ACGTacgtN-", 700);
        std::string two = RandomText(random, "ACGTacgtN*", 500);
        PlantRepeats(random, one, two);
        ExpectSameAsFilteredPlot(one, two, minimum_run);
    }
}

TEST(WordRuns, SameCellsAsFilteredIdentityPlotOfRealSequences) {
    if (!std::filesystem::exists(kTutorialFolder / "dna_target.fa"))
        GTEST_SKIP() << "no HMMER tutorial files in " << kTutorialFolder << " (hmmer-examples)";
    const std::string human = FirstRecord(kTutorialFolder / "HBB_HUMAN");
    const std::string sevenless = FirstRecord(kTutorialFolder / "7LESS_DROME");
    const std::string chromosome = FirstRecord(kTutorialFolder / "dna_target.fa");
    ASSERT_FALSE(human.empty() || sevenless.empty() || chromosome.empty());
    // A protein pair at short minimum runs, then stretches of DNA at longer ones.
    for (const std::uint32_t minimum_run : {2U, 4U})
        ExpectSameAsFilteredPlot(sevenless, human, minimum_run);
    // Two stretches of a human chromosome, with their repeats.
    ExpectSameAsFilteredPlot(chromosome.substr(0, 6000), chromosome.substr(150000, 4000), 12);
    // A stretch against itself: the main diagonal is one run of all 5000 cells, found beside the
    // stretch's own repeats.
    ExpectSameAsFilteredPlot(chromosome.substr(0, 5000), chromosome.substr(0, 5000), 20);
}

TEST(WordRuns, RealChromosomeAgainstPlainModelOnBothStrands) {
    if (!std::filesystem::exists(kTutorialFolder / "dna_target.fa"))
        GTEST_SKIP() << "no HMMER tutorial files in " << kTutorialFolder << " (hmmer-examples)";
    const std::string chromosome = FirstRecord(kTutorialFolder / "dna_target.fa");
    // The second stretch, 1200 letters from position 200000, must lie wholly inside the
    // chromosome.
    ASSERT_GT(chromosome.size(), 201200U);
    const std::string one = chromosome.substr(20000, 1500);
    const std::string two = chromosome.substr(200000, 1200);
    // Both strands are searched, with a thread count of 0 passed to the search, and checked
    // against the model.
    for (const std::uint32_t minimum_run : {8U, 20U})
        EXPECT_EQ(Search(one, two, minimum_run, true, true, 0),
                  PlainRuns(one, two, minimum_run, true, true));
}

TEST(WordRuns, LongerMinimumRunFiltersTheRunsFound) {
    std::mt19937_64 random(5);
    // "ACG" against "ACGT": a T in `two` pairs with nothing on the forward strand, but with A on
    // the reverse strand. Runs are maximal, so a run of 9 or more found at minimum 4 is the same
    // run found at minimum 9. Filtering the minimum-4 list must therefore give the larger search's
    // list, in the same order.
    std::string one = RandomText(random, "ACG", 3000);
    std::string two = RandomText(random, "ACGT", 2000);
    PlantRepeats(random, one, two);
    const std::vector<WordRun> at_four = Search(one, two, 4, true, true, 2);
    for (const std::uint32_t larger : {5U, 9U, 30U})
        EXPECT_EQ(dotplot::RunsOfAtLeast(at_four, larger), Search(one, two, larger, true, true, 2));
}

TEST(WordRuns, OneLongSelfRunIsFoundOnce) {
    std::mt19937_64 random(9);
    // 300000 random letters against themselves, forward only. The main diagonal is a single run of
    // 300000 cells from (0, 0), which must appear exactly once, not in pieces and not twice.
    const std::string genome = RandomText(random, "ACGT", 300000);
    const auto runs = Search(genome, genome, 20, true, false, 4);
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(std::count(runs.begin(), runs.end(), WordRun{0, 0, 300000, Strand::Forward}), 1);
}

TEST(WordRuns, ReportsProgressAndCancels) {
    const std::string all_a(10000, 'A');
    RunSearch search;
    search.minimum_run = 20;
    search.forward = true;
    search.reverse = true;
    std::uint64_t last = 0;
    std::uint64_t told_total = 0;
    // The callback's done count must never fall, must end equal to the total it was last told, and
    // that total must be 20000 here.
    const auto whole =
        FindWordRuns(all_a, all_a, search, [&](std::uint64_t done, std::uint64_t total) {
            EXPECT_GE(done, last);
            last = done;
            told_total = total;
            return true;
        });
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(last, told_total);
    EXPECT_EQ(told_total, 20000U);
    // A run on every diagonal of at least 20 cells; all A against its reverse complement
    // (all T) pairs nowhere.
    EXPECT_EQ(whole->size(), 2U * (10000 - 20) + 1);
    EXPECT_TRUE(std::all_of(whole->begin(), whole->end(),
                            [](const WordRun& run) { return run.strand == Strand::Forward; }));
    int calls = 0;
    // The callback returns true on its first call and false on its second. The false return must
    // end the search with no result, not a partial list.
    const auto stopped = FindWordRuns(all_a, all_a, search,
                                      [&](std::uint64_t, std::uint64_t) { return ++calls < 2; });
    EXPECT_FALSE(stopped.has_value());
}

}  // namespace

namespace {

// A view of the runs counts what a view of their cells counts, zoomed in and out, with the
// view's edges cutting runs anywhere.
TEST(RunPlot, CountsTheCellsOfItsRunsAsTheRasterDoes) {
    std::mt19937_64 random(31);
    std::string one = RandomText(random, "ACGT", 900);
    std::string two = RandomText(random, "ACGT", 700);
    PlantRepeats(random, one, two);
    dotplot::RunPlot plot;
    plot.length1 = one.size();
    plot.length2 = two.size();
    plot.minimum_run = 3;
    plot.reverse = true;
    plot.runs = Search(one, two, 3, true, true, 2);
    // Each strand is drawn alone. That strand's run cells go into a 900 × 700 store, the
    // sequences' sizes, and counting the store on a 97 × 81 raster must give the same counts, and
    // the same cells per column and row, as counting the runs directly.
    for (const std::optional<Strand> strand :
         {std::optional<Strand>(Strand::Forward), std::optional<Strand>(Strand::Reverse)}) {
        std::vector<WordRun> kept;
        for (const WordRun& run : plot.runs)
            if (run.strand == *strand) kept.push_back(run);
        const dotplot::CellStore store = plot_test::StoreOf(900, 700, CellsOfRuns(kept));
        // Cells per pixel range from 0.37, about 2.7 pixels to a cell, up to 31.9. The other two
        // values are zero, negative or fractional, so pixel edges fall inside cells and cut runs.
        for (const dotplot::ViewRegion region :
             {dotplot::ViewRegion{0, 0, 1}, dotplot::ViewRegion{-3.5, 10.25, 0.37},
              dotplot::ViewRegion{100.5, -20, 2.7}, dotplot::ViewRegion{0, 0, 7},
              dotplot::ViewRegion{-200, 13.3, 31.9}}) {
            const dotplot::CountRaster expected = dotplot::CountCells(store, region, 97, 81);
            const dotplot::CountRaster counted =
                dotplot::CountRunCells(plot, region, 97, 81, strand);
            EXPECT_EQ(counted.counts, expected.counts) << region.cells_per_pixel;
            EXPECT_EQ(counted.column_cells, expected.column_cells);
            EXPECT_EQ(counted.row_cells, expected.row_cells);
        }
    }
}

TEST(RunPlot, TableRowsRunBackwardsOnTheReverseStrand) {
    // Positions come out 1-based with inclusive ends: x 4..8 becomes 5..9, and y 9..13 becomes
    // 10..14.
    const dotplot::RunRecord forward = dotplot::RunRecordOf({4, 9, 5, Strand::Forward});
    EXPECT_EQ(std::vector<std::uint64_t>(
                  {forward.start1, forward.end1, forward.start2, forward.end2, forward.length}),
              std::vector<std::uint64_t>({5, 9, 10, 14, 5}));
    // On the reverse strand y falls from 9 to 5, so start2 is 10 and end2 is 6, below start2.
    const dotplot::RunRecord reverse = dotplot::RunRecordOf({4, 9, 5, Strand::Reverse});
    EXPECT_EQ(std::vector<std::uint64_t>(
                  {reverse.start1, reverse.end1, reverse.start2, reverse.end2, reverse.length}),
              std::vector<std::uint64_t>({5, 9, 10, 6, 5}));
    dotplot::RunPlot plot;
    // The expected rows list the runs by their first position in `one` (3, 5 and 8), not in the
    // order given here, and leave the score column empty. The reverse run's y of 30 gives start2
    // 31 and end2 29.
    plot.runs = {
        {4, 9, 5, Strand::Forward}, {7, 1, 3, Strand::Forward}, {2, 30, 3, Strand::Reverse}};
    EXPECT_EQ(dotplot::RunsTableText(dotplot::RunsTableOf(plot, "one", "two")),
              "name1\tstart1\tend1\tname2\tstart2\tend2\tlength\tscore\n"
              "one\t3\t5\ttwo\t31\t29\t3\t\n"
              "one\t5\t9\ttwo\t10\t14\t5\t\n"
              "one\t8\t10\ttwo\t2\t4\t3\t\n");
}

// Long DNA foretold as slow and unreadable before any cell is set, with a minimum run
// that brings out what chance alone does not give; short proteins pass.
TEST(RunPlot, ForecastsTheIdentityPlotFromLetterCounts) {
    std::mt19937_64 random(3);
    const std::string dna1 = RandomText(random, "ACGT", 300000);
    const std::string dna2 = RandomText(random, "ACGT", 200000);
    // Uniform ACGT gives a pair chance of 4 × (1/4)² = 0.25. The forecast must have more than 99%
    // of pixels set and suggest a minimum run of 10 to 20.
    const dotplot::IdentityPlotForecast slow = dotplot::ForecastIdentityPlot(dna1, dna2, 1000);
    EXPECT_NEAR(slow.pair_chance, 0.25, 0.01);
    EXPECT_GT(slow.pixels_set, 0.99);
    EXPECT_GE(slow.suggested_minimum_run, 10U);
    EXPECT_LE(slow.suggested_minimum_run, 20U);
    // The refusal must name the option it was given followed by the suggested minimum, so
    // "--min-run 12" if 12 were suggested.
    const std::string refusal = dotplot::SlowIdentityPlotRefusal(slow, "--min-run");
    EXPECT_NE(refusal.find("--min-run " + std::to_string(slow.suggested_minimum_run)),
              std::string::npos)
        << refusal;
    const std::string protein = RandomText(random, "ACDEFGHIKLMNPQRSTVWY", 400);
    // A 400-letter protein against itself is neither refused nor given a note.
    const auto quick = dotplot::ForecastIdentityPlot(protein, protein, 1000);
    EXPECT_EQ(dotplot::SlowIdentityPlotRefusal(quick, "--min-run"), "");
    EXPECT_EQ(dotplot::DenseIdentityPlotNote(quick, "--min-run"), "");
    const std::string dna3 = RandomText(random, "ACGT", 20000);
    // 20000 DNA letters against themselves are not refused, but they draw a note on their density.
    const auto dense = dotplot::ForecastIdentityPlot(dna3, dna3, 1000);
    EXPECT_EQ(dotplot::SlowIdentityPlotRefusal(dense, "--min-run"), "");
    EXPECT_NE(dotplot::DenseIdentityPlotNote(dense, "--min-run"), "");
}

}  // namespace

namespace {

// An empty strand leaves the choice to the loader. Status, forward and reverse are what the loader
// must decide for the case.
struct LoadCase {
    std::string name;
    std::string residues1;
    std::string residues2;
    std::optional<dotplot::StrandChoice> strand;
    dotplot::ReadStatus status;
    bool forward;
    bool reverse;
    std::string note_part;  // empty: no note
};

class RunPlotLoad : public ::testing::TestWithParam<LoadCase> {};

// Which strands two sequence files are compared on, and what the user is told.
TEST_P(RunPlotLoad, ChoosesStrandsByWhatTheSequencesAre) {
    const LoadCase& test_case = GetParam();
    const test_support::TempFolder folder;
    dotplot::PlotSource source;
    // Each file is a single FASTA record, named one or two, holding the case's residues on one
    // line.
    source.sequence_file1 = folder.Write("one.fa", ">one\n" + test_case.residues1 + "\n");
    source.sequence_file2 = folder.Write("two.fa", ">two\n" + test_case.residues2 + "\n");
    source.minimum_run = 4;
    source.strand = test_case.strand;
    const dotplot::LoadedPlot loaded = dotplot::LoadPlot(source);
    ASSERT_EQ(loaded.read.status, test_case.status) << loaded.read.message;
    // A refused load must say why, with "one strand" in its message, and nothing else is checked.
    if (test_case.status != dotplot::ReadStatus::Loaded) {
        EXPECT_NE(loaded.read.message.find("one strand"), std::string::npos);
        return;
    }
    ASSERT_TRUE(loaded.runs);
    EXPECT_EQ(loaded.runs->forward, test_case.forward);
    EXPECT_EQ(loaded.runs->reverse, test_case.reverse);
    EXPECT_EQ(loaded.read.plot.length1, test_case.residues1.size());
    // The loaded runs must be the model's, on just the strands the loader chose, at a minimum of
    // 4.
    EXPECT_EQ(loaded.runs->runs, PlainRuns(test_case.residues1, test_case.residues2, 4,
                                           test_case.forward, test_case.reverse));
    if (test_case.note_part.empty()) {
        EXPECT_EQ(loaded.note, "");
    } else {
        EXPECT_NE(loaded.note.find(test_case.note_part), std::string::npos) << loaded.note;
    }
}

// Records laid end to end stay nucleotides, whatever stands between them, and no run
// crosses from one record into the next.
TEST(RunPlotLoad, RecordsEndToEndAreComparedOnBothStrands) {
    const test_support::TempFolder folder;
    dotplot::PlotSource source;
    // `one.fa` holds two records, and all_records compares them laid end to end.
    source.sequence_file1 = folder.Write("one.fa", ">a\nACGTTGCAACGG\n>b\nTTGACCAGT\n");
    source.sequence_file2 = folder.Write("two.fa", ">c\nCCGTTGCAACGTCA\n");
    source.all_records = true;
    source.minimum_run = 4;
    const dotplot::LoadedPlot loaded = dotplot::LoadPlot(source);
    ASSERT_EQ(loaded.read.status, dotplot::ReadStatus::Loaded) << loaded.read.message;
    ASSERT_TRUE(loaded.runs);
    EXPECT_TRUE(loaded.runs->reverse);
    EXPECT_EQ(loaded.note.find("protein"), std::string::npos) << loaded.note;
    // The model runs on the residues as loaded, so whatever lies between the records is treated
    // alike by the model and the search.
    EXPECT_EQ(loaded.runs->runs,
              PlainRuns(loaded.sequence1->residues, loaded.sequence2->residues, 4, true, true));
}

using dotplot::StrandChoice;
// "acguugcaac" checks that small letters and U still count as nucleotides for the reverse strand.
// A protein on either side leaves only the forward strand, with a note naming the files when the
// other side is nucleotides. Asking for both strands with a protein is refused.
INSTANTIATE_TEST_SUITE_P(
    Strands, RunPlotLoad,
    ::testing::Values(LoadCase{"nucleotides_both", "ACGTTGCAAC", "GTTGCAACGT", std::nullopt,
                               dotplot::ReadStatus::Loaded, true, true, ""},
                      LoadCase{"nucleotides_forward", "ACGTTGCAAC", "GTTGCAACGT",
                               StrandChoice::Forward, dotplot::ReadStatus::Loaded, true, false, ""},
                      LoadCase{"nucleotides_reverse", "acguugcaac", "GTTGCAACGT",
                               StrandChoice::Reverse, dotplot::ReadStatus::Loaded, false, true, ""},
                      LoadCase{"proteins", "MKVLAAGIVG", "GIVGMKVLAA", std::nullopt,
                               dotplot::ReadStatus::Loaded, true, false, ""},
                      LoadCase{"protein_against_nucleotides", "MKVLAAGIVG", "ACGTACGTAC",
                               std::nullopt, dotplot::ReadStatus::Loaded, true, false,
                               "one.fa holds a protein and two.fa a nucleotide sequence"},
                      LoadCase{"protein_reverse", "ACGTACGTAC", "MKVLAAGIVG", StrandChoice::Both,
                               dotplot::ReadStatus::Refused, false, false, ""}),
    plot_test::NameOfCase);

}  // namespace

namespace {

// Searches both strands with two threads and builds the index on which RunsThrough and the picture
// functions are then called.
dotplot::RunPlot IndexedPlot(const std::string& one, const std::string& two,
                             std::uint32_t minimum_run) {
    dotplot::RunPlot plot;
    plot.length1 = one.size();
    plot.length2 = two.size();
    plot.minimum_run = minimum_run;
    plot.reverse = true;
    plot.runs = Search(one, two, minimum_run, true, true, 2);
    dotplot::IndexRuns(plot);
    return plot;
}

// The run through every cell, found by the index, against the runs walked cell by cell.
TEST(RunPlot, FindsTheRunsThroughACell) {
    std::mt19937_64 random(77);
    std::string one = RandomText(random, "ACGT", 300);
    std::string two = RandomText(random, "ACGT", 200);
    PlantRepeats(random, one, two);
    const dotplot::RunPlot plot = IndexedPlot(one, two, 3);
    // Forward runs are added before reverse ones, each strand in list order, so RunsThrough must
    // give a cell's runs in that order.
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::vector<WordRun>> expected;
    for (const Strand strand : {Strand::Forward, Strand::Reverse})
        for (const WordRun& run : plot.runs)
            if (run.strand == strand)
                for (std::uint32_t step = 0; step < run.length; ++step)
                    expected[{run.x + step,
                              strand == Strand::Forward ? run.y + step : run.y - step}]
                        .push_back(run);
    // Every cell of the 300 × 200 plot is checked, and cells on no run expect an empty list.
    // ASSERT stops at the first wrong cell instead of reporting thousands.
    for (std::uint32_t x = 0; x < 300; ++x)
        for (std::uint32_t y = 0; y < 200; ++y) {
            const auto found = expected.find({x, y});
            ASSERT_EQ(dotplot::RunsThrough(plot, x, y),
                      found == expected.end() ? std::vector<WordRun>{} : found->second)
                << x << "," << y;
        }
}

TEST(RunPlot, DescribesTheCellAndItsRuns) {
    // "ACGTT" at 1-5 of one is at 3-7 of two; its reverse complement AACGT (with CC after
    // it, which GG pairs with) at 10-14; ACGT, its own reverse complement, pairs twice more.
    const std::string one = "ACGTTGG";
    const std::string two = "CCACGTTCCAACGTCC";
    const dotplot::RunPlot plot = IndexedPlot(one, two, 4);
    // Cells go in 0-based and come out 1-based: cell (1, 3) is p1 = 2, p2 = 4. The forward run
    // keeps 2 − 4 = −2 along its length, while the reverse run keeps the sum 3 + 12 = 15, as 1 +
    // 14 does at its start.
    EXPECT_EQ(dotplot::DescribeRunCell(plot, 1, 3, one, two),
              "p1 = 2 C, p2 = 4 C: run of 5 from (1,3) to (5,7), p1 \u2212 p2 = \u22122");
    EXPECT_EQ(dotplot::DescribeRunCell(plot, 2, 11, one, two),
              "p1 = 3 G, p2 = 12 C: reverse-strand run of 7 from (1,14) to (7,8), p1 + p2 = 15");
    // Cell (0, 0) is 'A' against 'C' and not set. Cell (1, 0) is 'C' against 'C', so it is set,
    // but it lies on no run of 4.
    EXPECT_EQ(dotplot::DescribeRunCell(plot, 0, 0, one, two), "p1 = 1 A, p2 = 1 C: on no run of 4");
    EXPECT_EQ(dotplot::DescribeRunCell(plot, 1, 0, one, two),
              "p1 = 2 C, p2 = 1 C: set, on no run of 4");
    // The 20 cells are 5 + 4 forward and 7 + 4 reverse, none shared. The second forward run is
    // ACGT at 11–14 of `two`, and the second reverse run is ACGT at 3–6.
    EXPECT_EQ(dotplot::DescribeRunPlot(plot, {}),
              "7 \u00d7 16 positions, 4 runs of at least 4 (2 forward, 2 on the reverse strand), "
              "20 cells");
    EXPECT_EQ(dotplot::RunLegendNote(plot),
              "runs of at least 4 on both strands: forward runs fall to the right, "
              "reverse-strand runs rise to the right");
    const dotplot::PlotPicture picture =
        dotplot::MakeRunPlotPicture(plot, dotplot::ViewRegion{0, 0, 1}, 7, 16);
    EXPECT_EQ(picture.content.legend_notes,
              std::vector<std::string>({dotplot::RunLegendNote(plot)}));
    // Cell (1, 3) lies on the forward run, (2, 11) on the reverse one; (0, 0) on none.
    EXPECT_EQ(picture.pixels[3 * 7 + 1], dotplot::kForwardStrandColour);
    EXPECT_EQ(picture.pixels[11 * 7 + 2], dotplot::kReverseStrandColour);
    EXPECT_EQ(picture.pixels[0], dotplot::Rgb::Grey(dotplot::kEmptyGrey));
    // Raising the minimum to 6 keeps only the 7-long reverse run and records the new minimum.
    const dotplot::RunPlot longer = dotplot::RunPlotOfAtLeast(plot, 6);
    EXPECT_EQ(longer.runs, std::vector<WordRun>({{0, 13, 7, Strand::Reverse}}));
    EXPECT_EQ(longer.minimum_run, 6U);
}

// A forward run down the main diagonal of 7 x 7 cells and a reverse-strand one up the other
// diagonal, which cross at (3, 3).
dotplot::RunPlot CrossedRuns(bool forward, bool reverse) {
    // Both runs are seven long, equal to the minimum, and each spans the plot corner to corner.
    // The index is built as for a searched plot.
    dotplot::RunPlot plot;
    plot.length1 = 7;
    plot.length2 = 7;
    plot.minimum_run = 7;
    plot.forward = forward;
    plot.reverse = reverse;
    if (forward) plot.runs.push_back({0, 0, 7, Strand::Forward});
    if (reverse) plot.runs.push_back({0, 6, 7, Strand::Reverse});
    dotplot::IndexRuns(plot);
    return plot;
}

// Each strand in its colour, a pixel holding both in the third, and the legend's row saying
// which is which; the forward strand alone keeps the greys of an identity plot.
TEST(RunPlot, DrawsEachStrandInItsColour) {
    using dotplot::Rgb;
    const Rgb white = Rgb::Grey(dotplot::kEmptyGrey);
    struct PixelCase {
        std::uint32_t x, y;
        Rgb expected;
    };
    const dotplot::RunPlot both = CrossedRuns(true, true);
    const dotplot::PlotPicture cells =
        dotplot::MakeRunPlotPicture(both, dotplot::ViewRegion{0, 0, 1}, 7, 7);
    // (1, 1) is on the forward run only, (1, 5) on the reverse run since 1 + 5 = 6, (3, 3) on
    // both, and (0, 1) on neither.
    for (const PixelCase& c :
         {PixelCase{1, 1, dotplot::kForwardStrandColour},
          PixelCase{1, 5, dotplot::kReverseStrandColour},
          PixelCase{3, 3, dotplot::kBothStrandsColour}, PixelCase{0, 1, white}})
        EXPECT_EQ(cells.pixels[std::size_t{c.y} * 7 + c.x], c.expected) << c.x << "," << c.y;
    EXPECT_EQ(cells.content.strand_shades, dotplot::StrandLegend(both));
    // At one cell per pixel a single shade, full colour, is listed beside the strand legend.
    ASSERT_EQ(cells.content.legend_shades.size(), 1U);
    EXPECT_EQ(cells.content.legend_shades[0].meaning, "full colour: a set cell");
    std::vector<std::string> meanings;
    for (const dotplot::LegendShade& shade : cells.content.strand_shades)
        meanings.push_back(shade.meaning);
    EXPECT_EQ(meanings, (std::vector<std::string>{"forward strand", "reverse strand",
                                                  "both strands in one pixel"}));

    // Zoomed out, pixels of up to 4 x 4 cells: the top left one holds four forward cells and
    // the crossing's reverse one, the top right one three reverse cells of its 12, the
    // bottom right one three forward cells of its 9, each shaded by its share; the legend's
    // lightest and darkest swatches in the colours of those pixels.
    const dotplot::PlotPicture zoomed =
        dotplot::MakeRunPlotPicture(both, dotplot::ViewRegion{0, 0, 4}, 2, 2);
    // Builds a one-pixel raster from a set count and a covered count, and takes the grey that
    // ShadeCounts gives it, the grey the picture then tints.
    const auto share_grey = [](std::uint32_t set, std::uint32_t covered) {
        return dotplot::ShadeCounts({1, 1, {set}, {covered}, {1}})[0];
    };
    EXPECT_EQ(zoomed.pixels[0], dotplot::Tinted(dotplot::kBothStrandsColour, share_grey(5, 16)));
    EXPECT_EQ(zoomed.pixels[1], dotplot::Tinted(dotplot::kReverseStrandColour, share_grey(3, 12)));
    // The bottom-right pixel holds only forward cells, so it stays grey even though both strands
    // are drawn.
    EXPECT_EQ(zoomed.pixels[3], dotplot::Rgb::Grey(share_grey(3, 9)));
    ASSERT_EQ(zoomed.content.legend_shades.size(), 2U);
    EXPECT_EQ(zoomed.content.legend_shades[0].colour, zoomed.pixels[1]);
    EXPECT_EQ(zoomed.content.legend_shades[1].colour, zoomed.pixels[3]);

    const dotplot::PlotPicture reverse =
        dotplot::MakeRunPlotPicture(CrossedRuns(false, true), dotplot::ViewRegion{0, 0, 1}, 7, 7);
    // With only the reverse run, the crossing cell takes the reverse colour instead of the
    // both-strands one, and the legend lists that strand alone.
    EXPECT_EQ(reverse.pixels[std::size_t{3} * 7 + 3], dotplot::kReverseStrandColour);
    ASSERT_EQ(reverse.content.strand_shades.size(), 1U);
    EXPECT_EQ(reverse.content.strand_shades[0].meaning, "reverse strand");

    const dotplot::PlotPicture forward =
        dotplot::MakeRunPlotPicture(CrossedRuns(true, false), dotplot::ViewRegion{0, 0, 4}, 2, 2);
    // The forward strand alone draws no strand legend and only greys. Its bottom-right pixel has
    // the same grey as when both strands are drawn.
    EXPECT_TRUE(forward.content.strand_shades.empty());
    EXPECT_TRUE(std::all_of(forward.pixels.begin(), forward.pixels.end(),
                            [](Rgb pixel) { return pixel.IsGrey(); }));
    EXPECT_EQ(forward.pixels[3], dotplot::Rgb::Grey(share_grey(3, 9)));
}

}  // namespace
