// SPDX-License-Identifier: MIT
// The coordinate file: the two chain lengths, then one "p1,p2" line per coordinate
// pair, every line ended by CR LF, written from start to end in one pass.
#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "failure.h"
#include "os_files.h"

namespace conversion {

// The longest decimal form of a 64-bit value.
inline constexpr std::size_t kMaxDecimalLength = 20;

// Writes `value` in decimal, no sign, no leading zeros, at `out`, which has room for
// kMaxDecimalLength bytes, and returns the end of what it wrote.
inline char* WriteDecimal(char* out, std::uint64_t value) {
    return std::to_chars(out, out + kMaxDecimalLength, value).ptr;
}

// The lines "p1,p2" CR LF of the rows of one column of the dot plot: laid out once
// for the column's chain-2 positions and the number of digits of p1, with the digits
// left blank. A row is then one block copy plus p1's digits put into each line.
//   Measured against WritePairLine for every pair of the row: 0.194 s -> 0.081 s
//   (1567.9 M -> 219.9 M instructions) for the run at 20000 residues
//   (coordinate_bench --runs 5 /dev/shm 20000, best of 8 rounds; callgrind with
//   --toggle-collect='conversion::RunConversion*'), 2-core x86-64 VM, g++ 12 -O3.
class PairRowTemplate {
  public:
    // The most digits of p1 a template leaves room for; longer first positions are
    // written line by line.
    static constexpr int kMaxDigits = 8;
    // The most lines a template lays out, so that its memory stays small beside the
    // chains; the rows of a longer column are written line by line.
    static constexpr std::size_t kMaxLines = std::size_t{1} << 16;

    // Starts the rows of a new column. The positions must stay alive and unchanged
    // while rows are written from this template.
    void SetColumn(std::span<const std::uint32_t> column);

    [[nodiscard]] std::span<const std::uint32_t> column() const { return column_; }

  private:
    friend class CoordinateFile;

    // Lays the lines out for a p1 of `digits` digits, unless they are already.
    void LayOut(int digits);

    std::span<const std::uint32_t> column_;
    int digits_ = 0;               // 0: not laid out
    std::uint64_t layout_id_ = 0;  // unique in the process for every layout, 0: none
    std::string text_;
    std::vector<std::size_t> line_starts_;  // where each line starts, then the end
};

// Writes one coordinate file through a large buffer. Call CreateCoordinateFile, then
// WriteLengthLine twice, then the pair lines one at a time (WritePairLine) or a row at a
// time (WritePairRow), and CloseCoordinateFile; stop at the first failure.
//
// The format cannot tell a complete file from one cut short, so the lines go to a
// temporary file beside the target, which takes the target's name only once it is
// complete, on the disk and closed (platform::FileReplacement): after any failure, and
// when the object is destroyed before CloseCoordinateFile, the temporary file is gone and
// an existing target is as it was. Where the target cannot be replaced (a device or pipe,
// a folder that takes no new file, on Windows a file that another program has open while
// letting others write it) the lines go straight into it, and what was written out before
// a failure stays there. What is still buffered at a failure is dropped.
class CoordinateFile {
  public:
    // Large enough that the kernel sees few, big writes, and that a quarter of it, the
    // longest row written whole and so reused (kWholeRowLimit), holds the rows of the
    // frequent symbols of long chains.
    //   Measured (bench and machine as for PairRowTemplate): best wall time at 20000
    //   residues 64 KiB 0.154 s, 256 KiB 0.083 s, 1 MiB 0.081 s, 4 MiB 0.081 s; callgrind
    //   256 KiB -> 1 MiB at 40000 residues 637.1 M -> 691.2 M instructions, at 60000
    //   residues, where the rows of the frequent symbols outgrow 64 KiB, 1795.9 M ->
    //   1438.8 M.
    static constexpr std::size_t kBufferSize = 1024 * 1024;

    CoordinateFile();
    CoordinateFile(const CoordinateFile&) = delete;
    CoordinateFile& operator=(const CoordinateFile&) = delete;
    ~CoordinateFile();

    // Starts the file anew. An existing target that this user may not both read and write
    // is refused here, untouched, before any line.
    FileStatus CreateCoordinateFile(const std::filesystem::path& name);

    // Appends a chain length line.
    FileStatus WriteLengthLine(std::uint64_t length);

    // Appends the line "p1,p2". Inline: callers that write pairs one by one call it in
    // their innermost loop, and WritePairRow falls back on it for long first positions.
    FileStatus WritePairLine(std::uint64_t p1, std::uint64_t p2) {
        reusable_layout_ = 0;  // the line may overwrite rows kept for reuse
        if (cursor_ > last_line_start_) {
            if (FileStatus status = WriteOutBuffer(); !status.ok()) return status;
        }
        if (p1 != prefix_position_) CachePrefix(p1);
        // A fixed-size copy is a few stores; the buffer's slack makes room for it.
        std::memcpy(cursor_, prefix_.data(), prefix_.size());
        cursor_ = WriteDecimal(cursor_ + prefix_length_, p2);
        std::memcpy(cursor_, "\r\n", 2);
        cursor_ += 2;
        return {};
    }

    // Appends the lines "p1,p2" for every p2 of the row's column, in its order: the same
    // as WritePairLine for each, only faster.
    FileStatus WritePairRow(std::uint32_t p1, PairRowTemplate& row);

    // Writes out what is still buffered, closes the file and puts it in the target's place.
    FileStatus CloseCoordinateFile();

    // While the file is being written: where the lines go, the target's name or a
    // temporary one beside it.
    [[nodiscard]] bool writes_in_place() const { return file_.in_place(); }

  private:
    // "p1," for the first position of the last pair line: consecutive lines mostly share it.
    using Prefix = std::array<char, kMaxDecimalLength + 4>;
    // The most one line takes, the copy slack of the prefix included.
    static constexpr std::size_t kMaxLineLength = Prefix{}.size() + kMaxDecimalLength + 2;

    // Rows up to this size go into the buffer whole, so that they line up from its start
    // and can be reused after it is written out (WriteWholeRow).
    static constexpr std::size_t kWholeRowLimit = kBufferSize / 4;

    struct RowDigits;
    using PutRowLinesFunction = void (CoordinateFile::*)(const PairRowTemplate&, std::size_t,
                                                         std::size_t, const char*, bool);

    FileStatus WriteOutBuffer();
    // The three ways WritePairRow writes a row: a pair line at a time, where p1 has more
    // digits or the column more lines than a template lays out; whole; and in pieces.
    FileStatus WriteRowLineByLine(std::uint32_t p1, std::span<const std::uint32_t> column);
    FileStatus WriteWholeRow(const PairRowTemplate& row, const RowDigits& digits);
    FileStatus WriteRowInPieces(const PairRowTemplate& row, const RowDigits& digits);
    static PutRowLinesFunction PutRowLinesFor(int digit_count);
    template <int kDigits>
    void PutRowLines(const PairRowTemplate& row, std::size_t first_line, std::size_t end_line,
                     const char* digits, bool copy_text);
    void CachePrefix(std::uint64_t p1);
    FileStatus Fail(int error_number);

    // A row puts each line's digits with one store that may reach back over the CR LF of
    // the line before; this room in front of the buffer takes that for its first line.
    static constexpr std::size_t kHeadroom = 8;

    platform::FileReplacement file_;
    std::filesystem::path name_;
    std::unique_ptr<char[]> storage_;
    char* const buffer_;  // kBufferSize bytes after kHeadroom bytes of storage_
    char* cursor_;
    char* last_line_start_;              // past this, a full line may no longer fit
    std::uint64_t prefix_position_ = 0;  // 0: no prefix cached, positions start at 1
    Prefix prefix_{};
    std::size_t prefix_length_ = 0;
    // Rows of one layout written back to back from the buffer's start are still there after
    // the buffer is written out: the next rows of that layout then need only their digits.
    // [buffer_, reusable_end_) holds such rows of layout reusable_layout_ (0: none); see
    // WriteWholeRow for how it is kept.
    std::uint64_t reusable_layout_ = 0;
    char* reusable_end_;
};

}  // namespace conversion
