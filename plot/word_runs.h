// SPDX-License-Identifier: MIT
// The diagonal runs of two sequences found from the words they share, without setting a cell:
// a run of at least K identical pairs along a diagonal is exactly a K-letter word both hold,
// so the work grows with the sequences and the runs found rather than with their cells.
//
// Two residues pair where they are the same letter, upper or lower case alike; every other
// byte pairs with nothing, as in the identity plot of two sequences. On the reverse strand a
// residue of sequence 1 pairs with the complement of one of sequence 2 (A-T, C-G, U as T, the
// IUPAC codes with theirs: R-Y, K-M, B-V, D-H, S, W, N and X themselves); other letters pair
// with nothing there.
//
// How: sequence 1's words of w = min(K, 12) letters, five bits a letter (exact, no hashing
// collisions to check), are indexed at every s-th position, s = K - w + 1, so that any run of
// K letters holds a whole indexed word. Each word of sequence 2 (or of its reverse
// complement) is looked up; a hit whose s letters before also pair belongs to a run that an
// earlier indexed word reaches already and is passed by, so each run is extended to its ends
// once, from its first indexed word. The index takes n1 / s entries of 12 bytes and a table
// of buckets of 4 bytes an entry; at K = 20, s = 9: under 3 bytes a residue of sequence 1.
// Both the index and the search are split over the processor's cores; the runs are sorted,
// so the result does not depend on how many there were.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dotplot {

enum class Strand : std::uint8_t { Forward, Reverse };

// Which strands two sequences are compared on.
enum class StrandChoice : std::uint8_t { Both, Forward, Reverse };

// A maximal diagonal run of paired residues, in stored cells (0-based positions): on the
// forward strand the cells (x + i, y + i), on the reverse strand (x + i, y - i), for
// i < length; (x, y) is the run's leftmost cell either way.
struct WordRun {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t length = 0;
    Strand strand = Strand::Forward;

    friend bool operator==(const WordRun&, const WordRun&) = default;
};

// The order the runs are kept in: by strand, then x, then y.
[[nodiscard]] bool RunBefore(const WordRun& a, const WordRun& b);

// Told now and then how many residues of sequence 2 are searched of how many (both strands
// counted); returning false stops the search.
using RunSearchProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

struct RunSearch {
    std::uint32_t minimum_run = 2;  // K, at least 2
    bool forward = true;
    bool reverse = false;
    unsigned threads = 0;  // 0: one a core
};

// The runs of at least `search.minimum_run` pairs of `residues1` (the horizontal axis) and
// `residues2` (the vertical axis) on the strands asked for, sorted by RunBefore; nothing
// where the progress stopped the search. Sequences longer than 2^32 - 1 residues are not
// taken (the plot's positions do not reach them).
[[nodiscard]] std::optional<std::vector<WordRun>> FindWordRuns(
    std::string_view residues1, std::string_view residues2, const RunSearch& search,
    const RunSearchProgress& progress = {});

// The runs of `runs` (sorted by RunBefore) of at least `minimum_run` pairs: those of a
// smaller minimum run filtered, without a new search.
[[nodiscard]] std::vector<WordRun> RunsOfAtLeast(const std::vector<WordRun>& runs,
                                                 std::uint32_t minimum_run);

}  // namespace dotplot
