// SPDX-License-Identifier: MIT
#include "word_runs.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <limits>
#include <memory>
#include <thread>

namespace dotplot {

namespace {

// Five bits a letter: 1 to 26 for a to z; 0 for sequence 1's bytes that pair with nothing and
// kNoPairing for sequence 2's, so that comparing two codes is the whole pairing test.
using Code = std::uint8_t;
constexpr Code kNothing1 = 0;
constexpr Code kNothing2 = 31;
constexpr std::uint32_t kBitsPerLetter = 5;
// The longest word the index keys hold exactly: 12 letters of five bits fit in 64.
constexpr std::uint32_t kLongestWord = 12;

Code LetterCode(char byte) {
    if (byte >= 'a' && byte <= 'z') return static_cast<Code>(byte - 'a' + 1);
    if (byte >= 'A' && byte <= 'Z') return static_cast<Code>(byte - 'A' + 1);
    return 0;
}

Code CodeOf(char letter) { return static_cast<Code>(letter - 'a' + 1); }

// The letter a residue of sequence 2 pairs with on the reverse strand, 0 for none; U is
// taken as T on both sides.
std::array<Code, 27> ComplementTable() {
    std::array<Code, 27> table{};
    const auto pair = [&table](char a, char b) {
        table[CodeOf(a)] = CodeOf(b);
        table[CodeOf(b)] = CodeOf(a);
    };
    pair('a', 't');
    pair('c', 'g');
    pair('r', 'y');
    pair('k', 'm');
    pair('b', 'v');
    pair('d', 'h');
    for (const char self : {'s', 'w', 'n', 'x'}) table[CodeOf(self)] = CodeOf(self);
    table[CodeOf('u')] = CodeOf('a');
    return table;
}

std::vector<Code> ForwardCodes(std::string_view residues, bool second, bool u_as_t) {
    std::vector<Code> codes(residues.size());
    const Code nothing = second ? kNothing2 : kNothing1;
    for (std::size_t index = 0; index < residues.size(); ++index) {
        Code code = LetterCode(residues[index]);
        if (u_as_t && code == CodeOf('u')) code = CodeOf('t');
        codes[index] = code == 0 ? nothing : code;
    }
    return codes;
}

// Sequence 2 read backwards, each residue replaced by the letter it pairs with.
std::vector<Code> ReverseComplementCodes(std::string_view residues) {
    static const std::array<Code, 27> complement = ComplementTable();
    std::vector<Code> codes(residues.size());
    const std::size_t length = residues.size();
    for (std::size_t index = 0; index < length; ++index) {
        const Code paired = complement[LetterCode(residues[length - 1 - index])];
        codes[index] = paired == 0 ? kNothing2 : paired;
    }
    return codes;
}

bool Pairs(Code code) { return code != kNothing1 && code != kNothing2; }

// Runs `work(chunk)` for chunks 0 .. chunks - 1 on `threads` threads, the calling one among
// them; between its chunks the calling thread asks `keep_going`, and once that says no, no
// further chunk starts. Returns whether every chunk ran.
template <typename Work>
bool ForEachChunk(std::size_t chunks, unsigned threads, const std::function<bool()>& keep_going,
                  Work&& work) {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stopped{false};
    const auto run = [&](bool asks) {
        for (;;) {
            if (stopped.load(std::memory_order_relaxed)) return;
            const std::size_t chunk = next.fetch_add(1, std::memory_order_relaxed);
            if (chunk >= chunks) return;
            work(chunk);
            if (asks && keep_going && !keep_going()) {
                stopped.store(true, std::memory_order_relaxed);
                return;
            }
        }
    };
    const unsigned helpers =
        static_cast<unsigned>(std::min<std::size_t>(threads, std::max<std::size_t>(chunks, 1))) - 1;
    std::vector<std::thread> pool;
    pool.reserve(helpers);
    for (unsigned helper = 0; helper < helpers; ++helper) pool.emplace_back(run, false);
    run(true);
    for (std::thread& thread : pool) thread.join();
    return !stopped.load();
}

// Sequence 1's words at every `step`-th position, by bucket: the entries of bucket b are
// [starts[b], starts[b + 1]), each a word's key and its position.
struct WordIndex {
    std::uint32_t word = 0;
    std::uint32_t step = 1;
    std::uint32_t bucket_shift = 63;
    std::vector<std::uint32_t> starts;
    std::vector<std::uint64_t> keys;
    std::vector<std::uint32_t> positions;

    [[nodiscard]] std::size_t Bucket(std::uint64_t key) const {
        // Fibonacci hashing: the keys' low bits are the last letters, which alone would
        // crowd words ending alike into one bucket.
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> bucket_shift);
    }
};

// The work is handed out in chunks, a few dozen a thread so that threads finishing early take
// more, of at most 65,536 positions; short sequences are cut as finely, so that the threads
// share them too.
std::size_t ChunkSize(std::size_t positions, unsigned threads) {
    return std::clamp<std::size_t>(positions / (std::size_t{threads} * 16), 64,
                                   std::size_t{1} << 16);
}
constexpr std::uint64_t kNoWord = ~std::uint64_t{0};

WordIndex BuildIndex(const std::vector<Code>& codes, std::uint32_t word, std::uint32_t step,
                     unsigned threads) {
    WordIndex index;
    index.word = word;
    index.step = step;
    const std::size_t length = codes.size();
    const std::size_t samples = length >= word ? (length - word) / step + 1 : 0;
    std::vector<std::uint64_t> sample_keys(samples);
    const std::size_t chunk_size = ChunkSize(samples, threads);
    const std::size_t sample_chunks = (samples + chunk_size - 1) / chunk_size;
    ForEachChunk(sample_chunks, threads, {}, [&](std::size_t chunk) {
        const std::size_t end = std::min(samples, (chunk + 1) * chunk_size);
        for (std::size_t sample = chunk * chunk_size; sample < end; ++sample) {
            const Code* letters = codes.data() + sample * step;
            std::uint64_t key = 0;
            for (std::uint32_t letter = 0; letter < word; ++letter) {
                if (!Pairs(letters[letter])) {
                    key = kNoWord;
                    break;
                }
                key = (key << kBitsPerLetter) | letters[letter];
            }
            sample_keys[sample] = key;
        }
    });
    std::uint32_t bits = 1;
    while (bits < 40 && (std::size_t{1} << bits) < samples) ++bits;
    index.bucket_shift = 64 - bits;
    const std::size_t buckets = std::size_t{1} << bits;
    std::unique_ptr<std::atomic<std::uint32_t>[]> counts(new std::atomic<std::uint32_t>[buckets]);
    for (std::size_t bucket = 0; bucket < buckets; ++bucket)
        counts[bucket].store(0, std::memory_order_relaxed);
    ForEachChunk(sample_chunks, threads, {}, [&](std::size_t chunk) {
        const std::size_t end = std::min(samples, (chunk + 1) * chunk_size);
        for (std::size_t sample = chunk * chunk_size; sample < end; ++sample)
            if (sample_keys[sample] != kNoWord)
                counts[index.Bucket(sample_keys[sample])].fetch_add(1, std::memory_order_relaxed);
    });
    index.starts.resize(buckets + 1);
    std::uint32_t total = 0;
    for (std::size_t bucket = 0; bucket < buckets; ++bucket) {
        index.starts[bucket] = total;
        const std::uint32_t count = counts[bucket].load(std::memory_order_relaxed);
        counts[bucket].store(total, std::memory_order_relaxed);
        total += count;
    }
    index.starts[buckets] = total;
    index.keys.resize(total);
    index.positions.resize(total);
    // The order within a bucket follows the threads, but the search does not depend on it.
    ForEachChunk(sample_chunks, threads, {}, [&](std::size_t chunk) {
        const std::size_t end = std::min(samples, (chunk + 1) * chunk_size);
        for (std::size_t sample = chunk * chunk_size; sample < end; ++sample) {
            const std::uint64_t key = sample_keys[sample];
            if (key == kNoWord) continue;
            const std::uint32_t slot =
                counts[index.Bucket(key)].fetch_add(1, std::memory_order_relaxed);
            index.keys[slot] = key;
            index.positions[slot] = static_cast<std::uint32_t>(sample * step);
        }
    });
    return index;
}

struct SearchTarget {
    const std::vector<Code>* codes = nullptr;  // sequence 2's, or its reverse complement's
    Strand strand = Strand::Forward;
};

// Finds the runs that start from an indexed word lying at the target's positions
// [first, end), into `runs`.
void SearchChunk(const WordIndex& index, const std::vector<Code>& first_codes,
                 const SearchTarget& target, std::uint32_t minimum_run, std::size_t first,
                 std::size_t end, std::vector<WordRun>& runs) {
    const Code* const a = first_codes.data();
    const Code* const b = target.codes->data();
    const std::size_t length1 = first_codes.size();
    const std::size_t length2 = target.codes->size();
    const std::uint32_t word = index.word;
    const std::uint32_t step = index.step;
    const std::uint64_t mask = word * kBitsPerLetter >= 64
                                   ? ~std::uint64_t{0}
                                   : (std::uint64_t{1} << (word * kBitsPerLetter)) - 1;
    if (length2 < word) return;
    const std::size_t last_start = length2 - word;  // the last position a word starts at
    std::uint64_t key = 0;
    std::uint32_t pairing = 0;  // letters before the one read that pair, up to `word`
    std::size_t position = first;
    for (std::size_t at = first; at < std::min(first + word - 1, length2); ++at) {
        pairing = Pairs(b[at]) ? pairing + 1 : 0;
        key = ((key << kBitsPerLetter) | b[at]) & mask;
    }
    for (; position < end && position <= last_start; ++position) {
        const Code letter = b[position + word - 1];
        pairing = Pairs(letter) ? std::min(pairing + 1, word) : 0;
        key = ((key << kBitsPerLetter) | letter) & mask;
        if (pairing < word) continue;
        const std::size_t bucket = index.Bucket(key);
        for (std::uint32_t entry = index.starts[bucket]; entry < index.starts[bucket + 1];
             ++entry) {
            if (index.keys[entry] != key) continue;
            const std::size_t i = index.positions[entry];
            const std::size_t j = position;
            // Reached from the indexed word `step` letters before?
            if (i >= step && j >= step) {
                std::uint32_t back = 1;
                while (back <= step && a[i - back] == b[j - back]) ++back;
                if (back > step) continue;
            }
            std::size_t start1 = i;
            std::size_t start2 = j;
            while (start1 > 0 && start2 > 0 && a[start1 - 1] == b[start2 - 1]) {
                --start1;
                --start2;
            }
            std::size_t end1 = i + word;
            std::size_t end2 = j + word;
            while (end1 < length1 && end2 < length2 && a[end1] == b[end2]) {
                ++end1;
                ++end2;
            }
            const std::size_t run = end1 - start1;
            if (run < minimum_run) continue;
            WordRun found;
            found.x = static_cast<std::uint32_t>(start1);
            found.length = static_cast<std::uint32_t>(run);
            found.strand = target.strand;
            // The reverse complement's position t is sequence 2's position length2 - 1 - t.
            found.y = static_cast<std::uint32_t>(
                target.strand == Strand::Forward ? start2 : length2 - 1 - start2);
            runs.push_back(found);
        }
    }
}

}  // namespace

bool RunBefore(const WordRun& a, const WordRun& b) {
    if (a.strand != b.strand) return a.strand < b.strand;
    if (a.x != b.x) return a.x < b.x;
    return a.y < b.y;
}

std::optional<std::vector<WordRun>> FindWordRuns(std::string_view residues1,
                                                 std::string_view residues2,
                                                 const RunSearch& search,
                                                 const RunSearchProgress& progress) {
    constexpr std::uint64_t kLongest = std::numeric_limits<std::uint32_t>::max();
    std::vector<WordRun> runs;
    const std::uint32_t minimum_run = std::max<std::uint32_t>(search.minimum_run, 1);
    if (residues1.size() > kLongest || residues2.size() > kLongest) return std::nullopt;
    if (residues1.empty() || residues2.empty()) return runs;
    const unsigned threads =
        search.threads != 0 ? search.threads : std::max(1U, std::thread::hardware_concurrency());
    const std::uint32_t word = std::min(minimum_run, kLongestWord);
    const std::uint32_t step = minimum_run - word + 1;

    const std::uint64_t strands = (search.forward ? 1U : 0U) + (search.reverse ? 1U : 0U);
    const std::uint64_t total = std::uint64_t{residues2.size()} * strands;
    std::uint64_t done = 0;
    for (const Strand strand : {Strand::Forward, Strand::Reverse}) {
        if ((strand == Strand::Forward && !search.forward) ||
            (strand == Strand::Reverse && !search.reverse))
            continue;
        // U pairs with A on the reverse strand, so it is read as T there; the forward
        // strand keeps the identity of letters.
        const bool u_as_t = strand == Strand::Reverse;
        const std::vector<Code> first_codes = ForwardCodes(residues1, false, u_as_t);
        const std::vector<Code> target_codes = strand == Strand::Forward
                                                   ? ForwardCodes(residues2, true, false)
                                                   : ReverseComplementCodes(residues2);
        const WordIndex index = BuildIndex(first_codes, word, step, threads);
        const SearchTarget target{&target_codes, strand};
        const std::size_t chunk_size = ChunkSize(target_codes.size(), threads);
        const std::size_t chunks = (target_codes.size() + chunk_size - 1) / chunk_size;
        std::vector<std::vector<WordRun>> found(chunks);
        const std::uint64_t strand_start = done;
        std::atomic<std::uint64_t> searched{0};
        const std::function<bool()> keep_going = [&]() {
            return !progress || progress(strand_start + searched.load(), total);
        };
        const bool complete = ForEachChunk(chunks, threads, keep_going, [&](std::size_t chunk) {
            const std::size_t first = chunk * chunk_size;
            const std::size_t end = std::min(target_codes.size(), first + chunk_size);
            SearchChunk(index, first_codes, target, minimum_run, first, end, found[chunk]);
            searched.fetch_add(end - first, std::memory_order_relaxed);
        });
        if (!complete) return std::nullopt;
        done += target_codes.size();
        std::size_t count = runs.size();
        for (const std::vector<WordRun>& part : found) count += part.size();
        runs.reserve(count);
        for (const std::vector<WordRun>& part : found)
            runs.insert(runs.end(), part.begin(), part.end());
    }
    std::sort(runs.begin(), runs.end(), RunBefore);
    if (progress && !progress(total, total)) return std::nullopt;
    return runs;
}

std::vector<WordRun> RunsOfAtLeast(const std::vector<WordRun>& runs, std::uint32_t minimum_run) {
    std::vector<WordRun> kept;
    for (const WordRun& run : runs)
        if (run.length >= minimum_run) kept.push_back(run);
    return kept;
}

}  // namespace dotplot
