// SPDX-License-Identifier: MIT
#include "coordinate_reader.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "input_file.h"

namespace dotplot {

namespace {

// A block that stays in the 1 MiB second-level cache read no faster here: reading the bench's
// 20,000 file (a small driver, processor time, best of 5, three rounds side by side on this
// 2-core VM) 1 MiB 0.203-0.207 s, 256 KiB 0.198-0.205 s, 128 KiB 0.197-0.205 s, 64 KiB
// 0.204-0.209 s; a plain read of the file takes 0.031-0.033 s at 1 MiB, 0.033-0.039 s at
// 128 KiB. So the block stays at 1 MiB, the fewest system calls.
constexpr std::size_t kBlockSize = std::size_t{1} << 20;
// A valid line has at most 20 + 1 + 20 + 2 bytes, and the line parser decides about any
// line within its first 43 bytes; so it may run unchecked while this many bytes are left.
// The buffer holds this many readable bytes past the data, zero at the file's end, so that
// the vector parsers below load 16 bytes at once without a bounds check, and read a row's
// lines of 7- or 8-digit numbers up to 18 bytes past a line's start; they are what this
// over-read pays for.
constexpr std::size_t kLineReach = 128;
// What the reach must cover: any valid line whole ("p1,p2" of two 20-digit numbers and CR LF),
// and the vector parsers' reads, a 16-byte load at a line's start and a row's line of two
// 8-digit numbers read to its LF.
static_assert(kLineReach >= 20 + 1 + 20 + 2 && kLineReach >= 16 && kLineReach >= 8 + 1 + 8 + 2,
              "the buffer's tail must hold every byte the line parsers read past a line's start");
constexpr std::uint64_t kLargest = ~std::uint64_t{0};

std::uint64_t CeilDivide(std::uint64_t value, std::uint64_t divisor) {
    return value / divisor + (value % divisor != 0 ? 1 : 0);
}

bool FitsAtScale(std::uint64_t length1, std::uint64_t length2, std::uint64_t scale) {
    const std::uint64_t width = CeilDivide(length1, scale);
    const std::uint64_t height = CeilDivide(length2, scale);
    return width <= kMaxStoredSide && height <= kMaxStoredSide &&
           width * height * (1 + CountPlanes(scale)) <= kMaxStoredCells;
}

std::string DescribeByte(char byte) {
    const auto code = static_cast<unsigned char>(byte);
    if (code == ' ') return "a blank";
    if (code == '\r') return "CR";
    if (code == '\n') return "LF";
    if (code > ' ' && code < 127) return std::string("\"") + byte + "\"";
    static constexpr char kHex[] = "0123456789ABCDEF";
    return std::string("byte 0x") + kHex[code >> 4] + kHex[code & 15U];
}

enum class NumberResult { Ok, NotDigit, LeadingZero, TooLarge };

// Reads the decimal number at `at`, leaving `at` on the first byte after it. Reads at most
// 21 bytes.
inline NumberResult ParseNumber(const char*& at, std::uint64_t& value) {
    unsigned digit = static_cast<unsigned char>(*at) - unsigned{'0'};
    if (digit > 9) return NumberResult::NotDigit;
    ++at;
    value = digit;
    if (digit == 0) {
        return static_cast<unsigned char>(*at) - unsigned{'0'} <= 9 ? NumberResult::LeadingZero
                                                                    : NumberResult::Ok;
    }
    // Up to 19 digits cannot overflow 64 bits.
    for (int count = 1; count < 19; ++count) {
        digit = static_cast<unsigned char>(*at) - unsigned{'0'};
        if (digit > 9) return NumberResult::Ok;
        value = value * 10 + digit;
        ++at;
    }
    digit = static_cast<unsigned char>(*at) - unsigned{'0'};
    if (digit > 9) return NumberResult::Ok;
    if (value > (kLargest - digit) / 10) return NumberResult::TooLarge;
    value = value * 10 + digit;
    ++at;
    if (static_cast<unsigned char>(*at) - unsigned{'0'} <= 9) return NumberResult::TooLarge;
    return NumberResult::Ok;
}

// The value of the `count` (1 to 8) decimal digits at `digits`; reads 8 bytes. Only the
// vector parsers below use it.
[[maybe_unused]] inline std::uint64_t ShortNumber(const char* digits, unsigned count) {
    std::uint64_t chunk = 0;
    std::memcpy(&chunk, digits, sizeof chunk);
    // Bytes in memory order, the first digit lowest: after taking '0' off every byte, the
    // shift drops the bytes after the digits and leaves zeros, digit 0, in front of them.
    chunk = (chunk - 0x3030303030303030ULL) << (8 * (8 - count));
    // Pairs of digits, then groups of four, then all eight, each in one multiplication.
    chunk = chunk * 10 + (chunk >> 8);
    chunk = ((chunk & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32)) +
             ((chunk >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32))) >>
            32;
    return chunk;
}

// The vector parsers, one SSE2 load and a few compares a line with the SWAR conversion of
// the digits above: build-test/bench/plot_bench FOLDER 20000 (Release, g++ 12, 2 cores
// shared with other builds), processor time of reading and drawing 23.9 million lines,
// byte by byte 0.350-0.365 s -> vector 0.240-0.259 s.
// VEXARON_PLOT_PORTABLE builds the byte-by-byte fallback everywhere, for its tests.
#if defined(__SSE2__) && (defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) && \
    !defined(VEXARON_PLOT_PORTABLE)
#define VEXARON_PLOT_VECTOR_LINES 1
#else
#define VEXARON_PLOT_VECTOR_LINES 0
#endif

// The bytes "p1," of the last line the vector parser took: the conversion writes the cells of
// one position of chain 1 one after the other, so most lines start the same as the one before.
// A line of that row is then checked in one step: each of its first 16 bytes must lie in the
// range the row allows at its place, the row's own bytes up to its comma, then a digit 1 to 9
// and digits 0 to 9; the first byte out of range must be the CR of a CR LF.
constexpr unsigned kNoRow = 16 + 2;

struct RowStart {
#if VEXARON_PLOT_VECTOR_LINES
    __m128i lowest = _mm_setzero_si128();
    __m128i highest = _mm_setzero_si128();
#endif
    // The bytes "p1,"; kNoRow, more than a line can start with, while there is no row.
    unsigned prefix = kNoRow;
    std::uint64_t position1 = 0;
};

#if VEXARON_PLOT_VECTOR_LINES
// Where the bytes are '0' to '9', a bit a byte.
inline unsigned DigitBits(__m128i bytes) {
    // '0' to '9' moved to the bottom of the signed range, below -118.
    return static_cast<unsigned>(_mm_movemask_epi8(
        _mm_cmplt_epi8(_mm_sub_epi8(bytes, _mm_set1_epi8('0' - 128)), _mm_set1_epi8(-118))));
}

inline unsigned ByteBits(__m128i bytes, char byte) {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(byte))));
}

// Makes the line in `bytes`, whose comma is at `comma`, the start of the row.
inline void StartRow(RowStart& row, __m128i bytes, unsigned comma, std::uint64_t position1) {
    const __m128i places = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const auto start = static_cast<char>(comma + 1);
    const __m128i own = _mm_cmplt_epi8(places, _mm_set1_epi8(start));
    const __m128i first_digit = _mm_cmpeq_epi8(places, _mm_set1_epi8(start));
    const __m128i digit_low = _mm_or_si128(_mm_and_si128(first_digit, _mm_set1_epi8('1')),
                                           _mm_andnot_si128(first_digit, _mm_set1_epi8('0')));
    row.lowest = _mm_or_si128(_mm_and_si128(own, bytes), _mm_andnot_si128(own, digit_low));
    row.highest =
        _mm_or_si128(_mm_and_si128(own, bytes), _mm_andnot_si128(own, _mm_set1_epi8('9')));
    row.prefix = comma + 1;
    row.position1 = position1;
}
#endif

#if VEXARON_PLOT_VECTOR_LINES
// Where a line of the row whose CR is at `cr` must lie byte by byte, within the first 16
// bytes: the row's bytes and digits up to the CR, then CR LF, then anything.
inline void ShapeRowLine(const RowStart& row, unsigned cr, __m128i& lowest, __m128i& highest) {
    const __m128i places = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m128i in_line = _mm_cmplt_epi8(places, _mm_set1_epi8(static_cast<char>(cr)));
    const __m128i at_cr = _mm_cmpeq_epi8(places, _mm_set1_epi8(static_cast<char>(cr)));
    const __m128i at_lf = _mm_cmpeq_epi8(places, _mm_set1_epi8(static_cast<char>(cr + 1)));
    const __m128i line_end = _mm_or_si128(_mm_and_si128(at_cr, _mm_set1_epi8('\r')),
                                          _mm_and_si128(at_lf, _mm_set1_epi8('\n')));
    const __m128i after = _mm_andnot_si128(_mm_or_si128(at_cr, at_lf), _mm_set1_epi8(-1));
    lowest = _mm_or_si128(_mm_and_si128(in_line, row.lowest), _mm_andnot_si128(in_line, line_end));
    highest = _mm_or_si128(_mm_and_si128(in_line, row.highest),
                           _mm_andnot_si128(in_line, _mm_or_si128(line_end, after)));
}

// Where the 16 bytes at `start` lie within [lowest, highest], a bit a byte; unsigned ranges by
// the unsigned minimum and maximum, which SSE2 has for bytes.
inline unsigned FittingBits(__m128i bytes, __m128i lowest, __m128i highest) {
    const __m128i clamped = _mm_min_epu8(_mm_max_epu8(bytes, lowest), highest);
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(clamped, bytes)));
}
#endif

struct RowLines {
    const char* stop;
    std::uint64_t count;
};

// The lines from `at` on that start with the same "p1," as the row's last one and go on with a
// number of 1 to 8 digits without a leading zero and CR LF, up to the first line that does not,
// that starts at or after `limit` or whose position 2 is outside 1 to `length2`: checks and
// converts only their positions 2 and gives each to `take`. Returns where it stopped and the
// lines it took. Reads at most 19 bytes past `limit`, the longest row line's CR LF.
//
// The lines of a row mostly have the length of the line before, as their positions 2 grow,
// so each is tested as one of that length, in one vector range test of its first 16 bytes:
// the row's bytes, the digits, CR LF at their places. The next line then starts at a known
// distance, and no line waits for the one before: where each line's end was looked for first
// (64 bytes at a time, ahead of the lines), every 64 bytes ended the loop over their line
// ends unforeseeably. Only where a line has another length is it measured, by its digits,
// and the test shaped anew. Lines longer than the 16 bytes (numbers of 7 or 8 digits) are
// measured and checked one by one. Every variable of the loop is its own, so that it stays
// in a register.
// (A small driver reading the bench's 20,000 file, processor time, six rounds of six reads
// side by side, best of each: the ends found ahead 0.177 s -> lines of the length before
// 0.143 s.)
template <typename Take>
inline RowLines ParseRowLines(const char* at, const char* limit, const RowStart& row,
                              std::uint64_t length2, Take&& take) {
#if VEXARON_PLOT_VECTOR_LINES
    const unsigned prefix = row.prefix;
    // The lines the test takes: none until the first is measured.
    __m128i lowest = _mm_set1_epi8(-1);
    __m128i highest = _mm_setzero_si128();
    unsigned wanted = 0;
    unsigned length = 0;
    unsigned digits = 0;
    const char* start = at;
    std::uint64_t count = 0;
    while (start < limit) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(start));
        if (length != 0 && (FittingBits(bytes, lowest, highest) & wanted) == wanted) {
            const std::uint64_t position2 = ShortNumber(start + prefix, digits);
            if (position2 - 1 >= length2) break;
            take(position2);
            ++count;
            start += length;
            continue;
        }
        // Measured: the digits after the row's bytes, up to the CR.
        unsigned measured = static_cast<unsigned>(std::countr_one(DigitBits(bytes) >> prefix));
        if (prefix + measured == 16) {
            while (measured <= 8 &&
                   static_cast<unsigned char>(start[prefix + measured]) - unsigned{'0'} <= 9)
                ++measured;
        }
        if (measured - 1 >= 8) break;
        const unsigned cr = prefix + measured;
        if (cr + 2 <= 16) {
            __m128i new_lowest;
            __m128i new_highest;
            ShapeRowLine(row, cr, new_lowest, new_highest);
            const unsigned new_wanted = (1U << (cr + 2)) - 1;
            if ((FittingBits(bytes, new_lowest, new_highest) & new_wanted) != new_wanted) break;
            lowest = new_lowest;
            highest = new_highest;
            wanted = new_wanted;
            length = cr + 2;
            digits = measured;
            continue;
        }
        // The digits and the row's bytes in the vector, the CR and LF after it.
        const unsigned in_vector = cr < 16 ? (1U << cr) - 1 : 0xFFFFU;
        if ((FittingBits(bytes, row.lowest, row.highest) & in_vector) != in_vector ||
            start[cr] != '\r' || start[cr + 1] != '\n')
            break;
        const std::uint64_t position2 = ShortNumber(start + prefix, measured);
        if (position2 - 1 >= length2) break;
        take(position2);
        ++count;
        start += cr + 2;
        length = 0;
    }
    return {start, count};
#else
    (void)limit;
    (void)row;
    (void)length2;
    (void)take;
    return {at, 0};
#endif
}

// The common line, two numbers of 1 to 8 digits without a leading zero, "p1,p2" CR LF, in a
// few vector steps. Leaves `at` after the line, notes its start in `row` and returns true for
// such a line; returns false, leaving `at` alone, for anything else, which the byte-by-byte
// parser then checks. Reads 16 bytes.
inline bool ParseShortPairLine(const char*& at, RowStart& row, std::uint64_t& position1,
                               std::uint64_t& position2) {
#if VEXARON_PLOT_VECTOR_LINES
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const unsigned commas = ByteBits(bytes, ',');
    const unsigned crs = ByteBits(bytes, '\r');
    const unsigned digits = DigitBits(bytes);
    if (commas == 0 || crs == 0) return false;
    const auto comma = static_cast<unsigned>(std::countr_zero(commas));
    const auto cr = static_cast<unsigned>(std::countr_zero(crs));
    if (comma < 1 || comma > 8 || cr < comma + 2 || cr > comma + 9) return false;
    // Every byte before the CR a digit but the comma.
    if ((digits & ((1U << cr) - 1)) != (((1U << cr) - 1) & ~(1U << comma))) return false;
    if (at[cr + 1] != '\n' || at[0] == '0' || at[comma + 1] == '0') return false;
    position1 = ShortNumber(at, comma);
    position2 = ShortNumber(at + comma + 1, cr - comma - 1);
    StartRow(row, bytes, comma, position1);
    at += cr + 2;
    return true;
#else
    (void)at;
    (void)row;
    (void)position1;
    (void)position2;
    return false;
#endif
}

// A row read line by line, kept to take the rows after it that repeat it: the conversion
// writes for every position of chain 1 that holds a symbol the same positions 2, those of the
// symbol in chain 2, so that each row of a symbol's group is the one before but for its
// position 1. Such a row is compared with the kept one line by line, one vector compare a
// line (its bytes those of the kept line but for its own "p1,"), and its cells are the kept
// row's, without a number read. Only a row whose lines lie in the block being parsed is
// kept, where its bytes stay while the next rows are compared; rows of lines longer than 16
// bytes are not kept. A file without such rows is read line by line as before. (A small
// driver reading the bench's 20,000 file, processor time, four rounds of six reads side by
// side, best of each: every row read line by line 0.122 s -> repeated rows taken 0.083 s.)
struct RepeatedRow {
    bool valid = false;
    const char* text = nullptr;  // its lines after the first
    std::size_t bytes = 0;
    std::uint64_t lines = 0;  // after the first
    std::uint64_t first_position2 = 0;
    unsigned prefix = 0;
#if VEXARON_PLOT_VECTOR_LINES
    __m128i lowest = _mm_setzero_si128();  // its RowStart's
#endif
    std::vector<std::uint8_t> lengths;     // of its lines after the first
    std::vector<std::uint64_t> words;      // its cells as the batch's column words
    std::vector<std::uint32_t> tile_rows;  // the tile rows of its cells, in order
};

#if VEXARON_PLOT_VECTOR_LINES
// Whether the kept row's lines after its first follow at `text`, but for their first bytes,
// the row's "p1,": where the lines differ there by the rows' own bytes, `difference`.
inline bool RepeatsRow(const char* text, const RepeatedRow& kept, __m128i difference) {
    const char* before = kept.text;
    for (const std::uint8_t length : kept.lengths) {
        const __m128i bytes =
            _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text)),
                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(before)));
        const auto same =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, difference)));
        const unsigned wanted = (1U << length) - 1;
        if ((same & wanted) != wanted) return false;
        text += length;
        before += length;
    }
    return true;
}
#endif

// Parses whole lines out of the blocks it is given and puts their cells into the plot.
class LineParser {
  public:
    // `expected_cells` guesses the number of cells from the file's size.
    LineParser(std::string file_name, std::uint64_t expected_cells)
        : file_name_(std::move(file_name)), expected_cells_(expected_cells) {}

    // Parses lines starting before `limit`; `end` is where the read bytes stop, and the bytes
    // from `end` to `limit + kLineReach` must be readable and zero. Leaves `at` on the first
    // line not parsed. Returns false with the message set when a line is refused.
    bool ParseLines(const char*& at, const char* limit, const char* end);

    // Checks what the end of the file leaves unsaid.
    bool FinishFile();

    [[nodiscard]] const std::string& message() const { return message_; }
    DotPlot TakePlot() { return std::move(plot_); }

  private:
    bool Fail(std::uint64_t line, const std::string& what) {
        message_ = file_name_ + ", line " + std::to_string(line) + ": " + what + ".";
        return false;
    }
    bool ParseLengthLine(const char*& at, const char* end);
    template <bool kCoarse>
    bool ParsePairLines(const char*& at, const char* limit, const char* end);
    // Any pair line, byte by byte, with the exact reason where it is refused.
    bool ParseCheckedPairLine(const char*& at, const char* end, std::uint64_t line,
                              std::uint64_t& position1, std::uint64_t& position2);
    bool RefuseNumber(std::uint64_t line, NumberResult result, const char* at, const char* end,
                      const char* what);
    bool RefuseAfterNumber(std::uint64_t line, const char* at, const char* end,
                           const char* expected);
    bool RefusePosition(std::uint64_t line, std::uint64_t position1, std::uint64_t position2);
    // Notes a pair of a coarse plot for the tally: whether it could repeat an earlier one.
    void TallyCoarsePair(std::uint64_t position1, std::uint64_t position2);

    std::string file_name_;
    std::uint64_t expected_cells_;
    std::string message_;
    std::uint64_t line_ = 1;  // the line about to be parsed
    DotPlot plot_;
    // The cells of the column that the lines are at, on their way into plot_.cells.
    std::optional<CellStore::ColumnBatch> cells_;
    // For the tally of a coarse plot: a bit for each position 1 that pairs have had, and
    // the pair before.
    std::vector<std::uint64_t> rows_seen_;
    std::uint64_t last_position1_ = 0;
    std::uint64_t last_position2_ = 0;
    // Keeps the row whose lines after the first are [text, stop), `lines` of them, if it can.
    void KeepRow(const char* text, const char* stop, std::uint64_t lines, const RowStart& row,
                 std::uint64_t first_position2);
    RepeatedRow kept_;
};

void LineParser::KeepRow(const char* text, const char* stop, std::uint64_t lines,
                         const RowStart& row, std::uint64_t first_position2) {
    RepeatedRow& kept = kept_;
    kept.valid = false;
    // Keeping costs a copy of the batch's column, worth it only for a row of many lines.
    const CellStore::ColumnBatch& cells = *cells_;
    if (lines == 0 || lines * 16 < cells.ColumnWordCount()) return;
    kept.lengths.clear();
    for (const char* at = text; at < stop;) {
        const auto* const line_end =
            static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(stop - at)));
        if (line_end == nullptr || line_end + 1 - at > 16) return;
        kept.lengths.push_back(static_cast<std::uint8_t>(line_end + 1 - at));
        at = line_end + 1;
    }
    if (kept.lengths.size() != lines) return;
    kept.words.assign(cells.words(), cells.words() + cells.ColumnWordCount());
    kept.tile_rows.clear();
    for (std::size_t word = 0; word < kept.words.size(); ++word) {
        const auto tile_row = static_cast<std::uint32_t>(word / CellStore::kColumnWords);
        if (kept.words[word] != 0 && (kept.tile_rows.empty() || kept.tile_rows.back() != tile_row))
            kept.tile_rows.push_back(tile_row);
    }
    kept.text = text;
    kept.bytes = static_cast<std::size_t>(stop - text);
    kept.lines = lines;
    kept.first_position2 = first_position2;
    kept.prefix = row.prefix;
#if VEXARON_PLOT_VECTOR_LINES
    kept.lowest = row.lowest;
#endif
    kept.valid = true;
}

// Rows beyond this many positions of chain 1 are not tracked for a coarse plot's tally
// (a bit each: 64 MiB); such a plot counts its pair lines.
constexpr std::uint64_t kLargestTrackedRows = std::uint64_t{1} << 29;

void LineParser::TallyCoarsePair(std::uint64_t position1, std::uint64_t position2) {
    if (!plot_.pairs_distinct) return;
    if (position1 == last_position1_) {
        if (position2 <= last_position2_) plot_.pairs_distinct = false;
    } else if (rows_seen_.empty()) {
        plot_.pairs_distinct = false;
    } else {
        std::uint64_t& word = rows_seen_[(position1 - 1) >> 6];
        const std::uint64_t bit = std::uint64_t{1} << ((position1 - 1) & 63U);
        if ((word & bit) != 0) plot_.pairs_distinct = false;
        word |= bit;
    }
    last_position1_ = position1;
    last_position2_ = position2;
}

bool LineParser::RefuseNumber(std::uint64_t line, NumberResult result, const char* at,
                              const char* end, const char* what) {
    switch (result) {
        case NumberResult::LeadingZero:
            return Fail(line, std::string(what) + " has a leading zero");
        case NumberResult::TooLarge:
            return Fail(line, std::string(what) + " is too large (more than 64 bits)");
        case NumberResult::NotDigit:
        case NumberResult::Ok:
            break;
    }
    if (at >= end) return Fail(line, "the last line does not end in CR LF");
    return Fail(line, std::string("expected ") + what + ", found " + DescribeByte(*at));
}

bool LineParser::RefuseAfterNumber(std::uint64_t line, const char* at, const char* end,
                                   const char* expected) {
    if (at >= end) return Fail(line, "the last line does not end in CR LF");
    if (*at == '\n') return Fail(line, "the line ends in a bare LF instead of CR LF");
    if (*at == '\r') {
        if (at + 1 >= end) return Fail(line, "the last line does not end in CR LF");
        return Fail(line, "CR not followed by LF");
    }
    return Fail(line, std::string("expected ") + expected + ", found " + DescribeByte(*at));
}

bool LineParser::RefusePosition(std::uint64_t line, std::uint64_t position1,
                                std::uint64_t position2) {
    const bool first = position1 - 1 >= plot_.length1;
    const int chain = first ? 1 : 2;
    const std::uint64_t position = first ? position1 : position2;
    const std::uint64_t length = first ? plot_.length1 : plot_.length2;
    const std::string name = "position " + std::to_string(chain);
    if (length == 0)
        return Fail(line, name + " is " + std::to_string(position) + ", but chain " +
                              std::to_string(chain) + " is empty");
    return Fail(line, name + " is " + std::to_string(position) + ", outside 1 to " +
                          std::to_string(length) + ", the length of chain " +
                          std::to_string(chain));
}

bool LineParser::ParseLengthLine(const char*& at, const char* end) {
    const char* const what = line_ == 1 ? "the length of chain 1" : "the length of chain 2";
    const char* cursor = at;
    std::uint64_t value = 0;
    const NumberResult result = ParseNumber(cursor, value);
    if (result != NumberResult::Ok) {
        if (result == NumberResult::NotDigit && cursor < end &&
            (*cursor == '\r' || *cursor == '\n'))
            return Fail(line_, std::string("the line is empty; expected ") + what);
        return RefuseNumber(line_, result, cursor, end, what);
    }
    if (cursor < end && *cursor == ',')
        return Fail(line_, std::string("expected ") + what + " alone, found a pair of positions");
    if (cursor[0] != '\r' || cursor[1] != '\n')
        return RefuseAfterNumber(line_, cursor, end, "CR LF after the length");
    at = cursor + 2;
    if (line_ == 1) {
        plot_.length1 = value;
    } else {
        plot_.length2 = value;
        plot_.scale = StorageScale(plot_.length1, plot_.length2);
        plot_.cells = CellStore(static_cast<std::uint32_t>(CeilDivide(plot_.length1, plot_.scale)),
                                static_cast<std::uint32_t>(CeilDivide(plot_.length2, plot_.scale)),
                                expected_cells_);
        cells_.emplace(plot_.cells);
        if (!plot_.exact()) {
            plot_.pair_counts = PairCounts(plot_.cells.width(), plot_.cells.height(), plot_.scale,
                                           plot_.length1, plot_.length2);
            cells_->CountPairsInto(plot_.pair_counts);
        }
        if (!plot_.exact() && plot_.length1 <= kLargestTrackedRows)
            rows_seen_.assign(CeilDivide(plot_.length1, 64), 0);
    }
    ++line_;
    return true;
}

bool LineParser::ParseCheckedPairLine(const char*& at, const char* end, std::uint64_t line,
                                      std::uint64_t& position1, std::uint64_t& position2) {
    const char* cursor = at;
    NumberResult result = ParseNumber(cursor, position1);
    if (result != NumberResult::Ok) {
        if (result == NumberResult::NotDigit && cursor < end &&
            (*cursor == '\r' || *cursor == '\n'))
            return Fail(line, "the line is empty; expected a pair of positions \"p1,p2\"");
        return RefuseNumber(line, result, cursor, end, "position 1");
    }
    if (*cursor != ',') {
        if (cursor < end && (*cursor == '\r' || *cursor == '\n'))
            return Fail(line, "missing comma: expected a pair of positions \"p1,p2\"");
        return RefuseAfterNumber(line, cursor, end, "a comma after position 1");
    }
    ++cursor;
    result = ParseNumber(cursor, position2);
    if (result != NumberResult::Ok) return RefuseNumber(line, result, cursor, end, "position 2");
    if (cursor[0] != '\r' || cursor[1] != '\n')
        return RefuseAfterNumber(line, cursor, end, "CR LF after position 2");
    at = cursor + 2;
    return true;
}

template <bool kCoarse>
bool LineParser::ParsePairLines(const char*& at, const char* limit, const char* end) {
    const std::uint64_t length1 = plot_.length1;
    const std::uint64_t length2 = plot_.length2;
    const std::uint64_t scale = plot_.scale;
    CellStore::ColumnBatch& cells = *cells_;
    const char* cursor = at;
    std::uint64_t line = line_;
    // Only lines within this call: the row's bytes are not kept across blocks.
    RowStart row;
    kept_.valid = false;
    // Whether the row's first line has just started a column of its own, and its position 2;
    // the batch's flushes then.
    bool row_starts = false;
    std::uint64_t row_position2 = 0;
    std::uint64_t row_flushes = 0;
    bool ok = true;
    while (cursor < limit) {
        if (row.prefix != kNoRow) {
            // Position 1 was checked with the row's first line, which started its column.
#if VEXARON_PLOT_VECTOR_LINES
            if constexpr (!kCoarse) {
                if (row_starts && kept_.valid && kept_.prefix == row.prefix &&
                    kept_.first_position2 == row_position2 &&
                    static_cast<std::size_t>(limit - cursor) >= kept_.bytes &&
                    RepeatsRow(cursor, kept_, _mm_xor_si128(row.lowest, kept_.lowest))) {
                    cells.AddColumnWords(kept_.words.data(), kept_.tile_rows);
                    cursor += kept_.bytes;
                    line += kept_.lines;
                    row_starts = false;
                }
            }
#endif
            const char* const rest = cursor;
            RowLines lines;
            if (cells.NotesTileRowsAsBits()) {
                std::uint64_t* const words = cells.words();
                std::uint64_t tile_rows = 0;
                if constexpr (kCoarse) {
                    std::uint32_t* const counts = cells.row_counts();
                    lines =
                        ParseRowLines(cursor, limit, row, length2, [&](std::uint64_t position2) {
                            TallyCoarsePair(row.position1, position2);
                            const auto y = static_cast<std::uint32_t>((position2 - 1) / scale);
                            CellStore::ColumnBatch::SetNoting(words, tile_rows, y);
                            ++counts[y];
                        });
                } else {
                    lines =
                        ParseRowLines(cursor, limit, row, length2, [&](std::uint64_t position2) {
                            CellStore::ColumnBatch::SetNoting(
                                words, tile_rows, static_cast<std::uint32_t>(position2 - 1));
                        });
                }
                cells.AddTileRows(tile_rows);
            } else if constexpr (kCoarse) {
                lines = ParseRowLines(cursor, limit, row, length2, [&](std::uint64_t position2) {
                    TallyCoarsePair(row.position1, position2);
                    cells.SetCounting(static_cast<std::uint32_t>((position2 - 1) / scale));
                });
            } else {
                lines = ParseRowLines(cursor, limit, row, length2, [&](std::uint64_t position2) {
                    cells.Set(static_cast<std::uint32_t>(position2 - 1));
                });
            }
            cursor = lines.stop;
            line += lines.count;
            if (cursor >= limit) break;
            if constexpr (!kCoarse) {
                if (row_starts && cells.flushes() == row_flushes)
                    KeepRow(rest, cursor, lines.count, row, row_position2);
            }
            row_starts = false;
        }
        std::uint64_t position1 = 0;
        std::uint64_t position2 = 0;
        bool short_line = true;
        if (!ParseShortPairLine(cursor, row, position1, position2)) {
            if (!ParseCheckedPairLine(cursor, end, line, position1, position2)) {
                ok = false;
                break;
            }
            // The row's lines go into the batch's column, which this line may have moved.
            row.prefix = kNoRow;
            short_line = false;
        }
        if (position1 - 1 >= length1 || position2 - 1 >= length2) {
            ok = RefusePosition(line, position1, position2);
            break;
        }
        if constexpr (kCoarse) {
            TallyCoarsePair(position1, position2);
            cells.Start(static_cast<std::uint32_t>((position1 - 1) / scale));
            cells.SetCounting(static_cast<std::uint32_t>((position2 - 1) / scale));
        } else {
            const bool own_column = cells.Start(static_cast<std::uint32_t>(position1 - 1));
            cells.Set(static_cast<std::uint32_t>(position2 - 1));
            row_starts = short_line && own_column;
            row_position2 = position2;
            row_flushes = cells.flushes();
        }
        ++line;
    }
    at = cursor;
    plot_.pair_lines += line - line_;
    line_ = line;
    return ok;
}

bool LineParser::ParseLines(const char*& at, const char* limit, const char* end) {
    while (line_ <= 2 && at < limit)
        if (!ParseLengthLine(at, end)) return false;
    if (at >= limit) return true;
    return plot_.exact() ? ParsePairLines<false>(at, limit, end)
                         : ParsePairLines<true>(at, limit, end);
}

bool LineParser::FinishFile() {
    if (line_ == 1) return Fail(1, "the file is empty; expected the length of chain 1");
    if (line_ == 2) return Fail(2, "the file ends before the length of chain 2");
    cells_->Flush();
    cells_.reset();
    plot_.cells.Finish();
    if (plot_.pair_counts.counted()) {
        // Pairs given twice would be counted twice, so a file that may repeat one keeps no
        // counts: its shades then say that they count stored cells.
        if (plot_.pairs_distinct) {
            plot_.pair_counts.Finish(plot_.cells);
        } else {
            plot_.pair_counts = PairCounts();
        }
    }
    return true;
}

}  // namespace

std::uint64_t StorageScale(std::uint64_t length1, std::uint64_t length2) {
    if (FitsAtScale(length1, length2, 1)) return 1;
    const double by_area = std::sqrt(static_cast<double>(length1) * static_cast<double>(length2) /
                                     static_cast<double>(kMaxStoredCells));
    const double by_side =
        static_cast<double>(std::max(length1, length2)) / static_cast<double>(kMaxStoredSide);
    // Both bounds are necessary conditions, so the smallest fitting scale is not below them;
    // the rounding up of the sides can put it far above them (at 2^64 - 1 positions, tens of
    // thousands of steps, up to billions), so it is searched for by halving: fitting only
    // gets easier as the scale grows, and one cell for each chain always fits.
    auto low =
        static_cast<std::uint64_t>(std::max({1.0, std::floor(by_area), std::floor(by_side)}));
    std::uint64_t high = std::max({length1, length2, std::uint64_t{1}});
    if (low >= high) return high;
    while (low < high) {
        const std::uint64_t middle = low + (high - low) / 2;
        if (FitsAtScale(length1, length2, middle)) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return low;
}

namespace {

ReadResult ReadInput(const std::filesystem::path& file, const std::string& name,
                     const ReadProgress& progress) {
    ReadResult result;
    std::uint64_t bytes_read = 0;
    std::uint64_t total = 0;
    const KeepWaiting keep_waiting = [&]() { return !progress || progress(bytes_read, total); };
    InputFile::OpenResult opened = InputFile::Open(file, keep_waiting);
    if (opened.status == InputFile::Status::Cancelled) {
        result.status = ReadStatus::Cancelled;
        return result;
    }
    if (opened.status != InputFile::Status::Ok) {
        result.message = name +
                         (opened.error == platform::kErrorIsFolder ? ": cannot be read: "
                                                                   : ": cannot be opened: ") +
                         SystemErrorText(opened.error) + ".";
        return result;
    }
    InputFile& input = opened.file;
    total = input.size();

    // A small file takes a buffer of its size (and one byte to see its end) rather than a
    // whole block, which the parser does not need to have zeroed. Never below kSmallestBlock,
    // so that a block always holds whole lines to parse, even of a file that grows.
    constexpr std::size_t kSmallestBlock = 4096;
    const std::size_t block = total > 0 && total < kBlockSize
                                  ? std::max(kSmallestBlock, static_cast<std::size_t>(total) + 1)
                                  : kBlockSize;
    const auto buffer = std::make_unique_for_overwrite<char[]>(block + kLineReach);
    // Lines of a plot worth showing are mostly "ddddd,ddddd" CR LF.
    constexpr std::uint64_t kTypicalLineBytes = 12;
    LineParser parser(name, total / kTypicalLineBytes);
    std::size_t filled = 0;
    bool at_end = false;
    while (true) {
        while (filled < block && !at_end) {
            const InputFile::ReadResult read =
                input.Read(buffer.get() + filled, block - filled, keep_waiting);
            if (read.status == InputFile::Status::Cancelled) {
                result.status = ReadStatus::Cancelled;
                return result;
            }
            if (read.status != InputFile::Status::Ok) {
                result.message = name + ": cannot be read: " + SystemErrorText(read.error) + ".";
                return result;
            }
            if (read.count == 0) at_end = true;
            filled += read.count;
            bytes_read += read.count;
        }
        const char* at = buffer.get();
        const char* const end = buffer.get() + filled;
        std::memset(buffer.get() + filled, 0, kLineReach);
        if (!parser.ParseLines(at, at_end ? end : std::max(at, end - kLineReach), end)) {
            result.message = parser.message();
            return result;
        }
        if (progress && !progress(bytes_read, total)) {
            result.status = ReadStatus::Cancelled;
            return result;
        }
        if (at_end) break;
        const auto rest = static_cast<std::size_t>(end - at);
        std::memmove(buffer.get(), at, rest);
        filled = rest;
    }
    if (!parser.FinishFile()) {
        result.message = parser.message();
        return result;
    }
    result.status = ReadStatus::Loaded;
    result.plot = parser.TakePlot();
    return result;
}

}  // namespace

ReadResult ReadCoordinateFile(const std::filesystem::path& file, const ReadProgress& progress) {
    const std::string name =
        NamesStandardInput(file) ? std::string(kStandardInputName) : file.string();
    // The cells of a large plot take up to 512 MiB; where the system has not that much to
    // give, the load ends with that cause rather than ending the program.
    try {
        return ReadInput(file, name, progress);
    } catch (const std::bad_alloc&) {
        ReadResult result;
        result.message =
            name + ": too large for the memory left: " + SystemErrorText(platform::kErrorNoMemory) +
            ".";
        return result;
    }
}

}  // namespace dotplot
