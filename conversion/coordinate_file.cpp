// SPDX-License-Identifier: MIT
#include "coordinate_file.h"

#include <algorithm>
#include <atomic>
#include <type_traits>

namespace conversion {

CoordinateFile::CoordinateFile()
    : storage_(std::make_unique_for_overwrite<char[]>(kHeadroom + kBufferSize)),
      buffer_(storage_.get() + kHeadroom),
      cursor_(buffer_),
      last_line_start_(buffer_ + kBufferSize - kMaxLineLength),
      reusable_end_(buffer_) {}

CoordinateFile::~CoordinateFile() = default;

FileStatus CoordinateFile::Fail(int error_number) {
    cursor_ = buffer_;  // what has not been written out is dropped
    file_.Abandon();    // and what has, where it went aside
    return os::StatusFromOsError(error_number, name_);
}

FileStatus CoordinateFile::CreateCoordinateFile(const std::filesystem::path& name) {
    name_ = name;
    cursor_ = buffer_;
    prefix_position_ = 0;
    reusable_layout_ = 0;
    file_.Abandon();
    if (platform::HasEmbeddedNul(name)) return FileStatus::Failed(FailureKind::PathNotFound);

    platform::ReplacementStart started = platform::BeginReplacement(name);
    if (started.error != 0) return Fail(started.error);
    file_ = std::move(started.replacement);
    return {};
}

FileStatus CoordinateFile::WriteLengthLine(std::uint64_t length) {
    reusable_layout_ = 0;
    if (cursor_ > last_line_start_) {
        if (FileStatus status = WriteOutBuffer(); !status.ok()) return status;
    }
    cursor_ = WriteDecimal(cursor_, length);
    std::memcpy(cursor_, "\r\n", 2);
    cursor_ += 2;
    return {};
}

void CoordinateFile::CachePrefix(std::uint64_t p1) {
    char* const end = WriteDecimal(prefix_.data(), p1);
    *end = ',';
    prefix_length_ = static_cast<std::size_t>(end - prefix_.data()) + 1;
    prefix_position_ = p1;
}

void PairRowTemplate::SetColumn(std::span<const std::uint32_t> column) {
    column_ = column;
    digits_ = 0;
}

void PairRowTemplate::LayOut(int digits) {
    if (digits == digits_) return;
    static std::atomic<std::uint64_t> last_layout_id{0};
    layout_id_ = ++last_layout_id;
    digits_ = digits;
    text_.clear();
    line_starts_.clear();
    line_starts_.reserve(column_.size() + 1);
    std::array<char, kMaxDecimalLength + 2> ending;
    for (const std::uint32_t p2 : column_) {
        line_starts_.push_back(text_.size());
        text_.append(static_cast<std::size_t>(digits), ' ');
        text_ += ',';
        char* const end = WriteDecimal(ending.data(), p2);
        std::memcpy(end, "\r\n", 2);
        text_.append(ending.data(), end + 2);
    }
    line_starts_.push_back(text_.size());
}

// The bytes of p1's digits as every line of a row has them around: the CR LF that ends the
// line before, the digits, the comma after them. PutRowLines stores a 4- or 8-byte word
// from here that may reach over those neighbours.
struct CoordinateFile::RowDigits {
    explicit RowDigits(std::uint32_t p1) {
        std::memcpy(bytes.data(), "\r\n", 2);
        char* const end = WriteDecimal(bytes.data() + 2, p1);
        *end = ',';
        count = static_cast<int>(end - digits());
    }
    [[nodiscard]] const char* digits() const { return bytes.data() + 2; }

    int count = 0;
    std::array<char, 2 + kMaxDecimalLength + 1> bytes;
};

FileStatus CoordinateFile::WritePairRow(std::uint32_t p1, PairRowTemplate& row) {
    const RowDigits digits(p1);
    if (digits.count > PairRowTemplate::kMaxDigits ||
        row.column().size() > PairRowTemplate::kMaxLines) {
        return WriteRowLineByLine(p1, row.column());
    }
    row.LayOut(digits.count);
    if (row.text_.size() <= kWholeRowLimit) return WriteWholeRow(row, digits);
    return WriteRowInPieces(row, digits);
}

FileStatus CoordinateFile::WriteRowLineByLine(std::uint32_t p1,
                                              std::span<const std::uint32_t> column) {
    for (const std::uint32_t p2 : column) {
        if (FileStatus status = WritePairLine(p1, p2); !status.ok()) return status;
    }
    return {};
}

// PutRowLines for each number of digits a template leaves room for, indexed by it. Each
// puts the digits with one fixed-size store per line, where a single function for all
// counts would copy a run-time number of bytes per line.
//   Measured against that single function: 0.159 s -> 0.081 s (653.9 M -> 219.9 M
//   instructions) for the run at 20000 residues (coordinate_bench --runs 5 /dev/shm 20000,
//   best of 8 rounds; callgrind with --toggle-collect='conversion::RunConversion*'),
//   2-core x86-64 VM, g++ 12 -O3.
CoordinateFile::PutRowLinesFunction CoordinateFile::PutRowLinesFor(int digit_count) {
    static constexpr PutRowLinesFunction kPutRowLines[PairRowTemplate::kMaxDigits + 1] = {
        nullptr,
        &CoordinateFile::PutRowLines<1>,
        &CoordinateFile::PutRowLines<2>,
        &CoordinateFile::PutRowLines<3>,
        &CoordinateFile::PutRowLines<4>,
        &CoordinateFile::PutRowLines<5>,
        &CoordinateFile::PutRowLines<6>,
        &CoordinateFile::PutRowLines<7>,
        &CoordinateFile::PutRowLines<8>,
    };
    return kPutRowLines[digit_count];
}

// Reuse. Every row of one column with the same number of digits in p1, one layout, has the
// same bytes but for those digits. Rows of one layout written back to back from the
// buffer's start are therefore still there, line for line at the same offsets, after the
// buffer has been written out and the cursor is back at its start: the next rows of that
// layout need only their digits put in, not the block copy.
//
// The bookkeeping keeps [buffer_, reusable_end_) as rows of layout reusable_layout_ that
// start at the buffer's start and follow one another without a gap:
//   - a row that starts at the buffer's start begins such a stretch;
//   - a row of that layout that starts where the stretch ends lengthens it;
//   - a row of another layout that starts inside the stretch has overwritten part of it,
//     which ends it (reusable_layout_ 0); one that starts past it leaves it intact;
//   - a single line (WritePairLine, WriteLengthLine) and a row written in pieces end it,
//     as they may overwrite it at any offset.
// A row may then reuse the stretch when it is of its layout and lies wholly inside it. The
// cursor comes back into the stretch only when the buffer has been written out; from the
// buffer's start it then moves on only by rows of that layout, all of one size (anything
// else ends or replaces the stretch), so such a row starts exactly where one already there
// starts.
//   Measured: 0.108 s -> 0.081 s (438.1 M -> 219.9 M instructions) at 20000 residues,
//   same bench and machine as above; at 5000 residues, where no layout fills a buffer,
//   14.41 M -> 14.37 M instructions.
FileStatus CoordinateFile::WriteWholeRow(const PairRowTemplate& row, const RowDigits& digits) {
    const std::size_t row_size = row.text_.size();
    if (row_size > static_cast<std::size_t>(buffer_ + kBufferSize - cursor_)) {
        if (FileStatus status = WriteOutBuffer(); !status.ok()) return status;
    }
    char* const row_start = cursor_;
    const bool in_stretch = row.layout_id_ == reusable_layout_;
    const bool reuse = in_stretch && row_start + row_size <= reusable_end_;
    (this->*PutRowLinesFor(digits.count))(row, 0, row.line_starts_.size() - 1, digits.digits(),
                                          !reuse);
    if (reuse) return {};
    if (row_start == buffer_) {
        reusable_layout_ = row.layout_id_;
        reusable_end_ = cursor_;
    } else if (in_stretch && row_start == reusable_end_) {
        reusable_end_ = cursor_;
    } else if (row_start < reusable_end_) {
        reusable_layout_ = 0;
    }
    return {};
}

// A row longer than kWholeRowLimit: as many whole lines as fit into the buffer's free room
// at a time, each piece one block copy.
FileStatus CoordinateFile::WriteRowInPieces(const PairRowTemplate& row, const RowDigits& digits) {
    reusable_layout_ = 0;
    const std::vector<std::size_t>& starts = row.line_starts_;
    const std::size_t line_count = starts.size() - 1;
    const PutRowLinesFunction put = PutRowLinesFor(digits.count);
    std::size_t line = 0;
    while (line < line_count) {
        const std::size_t room = static_cast<std::size_t>(buffer_ + kBufferSize - cursor_);
        const auto fit = std::upper_bound(starts.begin() + static_cast<std::ptrdiff_t>(line),
                                          starts.end(), starts[line] + room);
        const std::size_t end_line = static_cast<std::size_t>(fit - starts.begin()) - 1;
        if (end_line == line) {
            if (FileStatus status = WriteOutBuffer(); !status.ok()) return status;
            continue;
        }
        (this->*put)(row, line, end_line, digits.digits(), true);
        line = end_line;
    }
    return {};
}

// The hot loop of the whole conversion: one block copy of the laid-out lines, unless the
// buffer holds them already, then one 4- or 8-byte store per line that puts p1's digits
// in. The store is wider than the digits; what it covers besides them, the CR LF before
// and the comma after, it writes unchanged. `digits` has those bytes around it.
template <int kDigits>
void CoordinateFile::PutRowLines(const PairRowTemplate& row, std::size_t first_line,
                                 std::size_t end_line, const char* digits, bool copy_text) {
    using Word = std::conditional_t<(kDigits <= 4), std::uint32_t, std::uint64_t>;
    constexpr int kWidth = sizeof(Word);
    constexpr int kReachBack = std::min(0, std::max(-2, kDigits + 1 - kWidth));
    static_assert(kReachBack >= -2 && kReachBack + kWidth >= kDigits &&
                  kReachBack + kWidth <= kDigits + 1);
    // Held in a register: a copy from `digits` would be reloaded after every store.
    Word word;
    std::memcpy(&word, digits + kReachBack, kWidth);

    const std::size_t* const starts = row.line_starts_.data();
    const std::size_t first = starts[first_line];
    const std::size_t length = starts[end_line] - first;
    if (copy_text) std::memcpy(cursor_, row.text_.data() + first, length);
    char* const base = cursor_ - first + kReachBack;
    for (std::size_t line = first_line; line < end_line; ++line)
        std::memcpy(base + starts[line], &word, kWidth);
    cursor_ += length;
}

FileStatus CoordinateFile::WriteOutBuffer() {
    const char* pending = buffer_;
    while (pending < cursor_) {
        const platform::TransferResult written = platform::WriteSome(
            file_.file(),
            std::span<const char>(pending, static_cast<std::size_t>(cursor_ - pending)));
        if (written.error != 0) return Fail(written.error);
        if (written.count == 0) {
            // A file that takes nothing would be tried for ever; it counts as a failed write.
            cursor_ = buffer_;
            file_.Abandon();
            return FileStatus::Failed(FailureKind::DiskFull);
        }
        pending += written.count;
    }
    cursor_ = buffer_;
    return {};
}

FileStatus CoordinateFile::CloseCoordinateFile() {
    if (FileStatus status = WriteOutBuffer(); !status.ok()) return status;
    if (const int error = file_.Commit(); error != 0) return Fail(error);
    return {};
}

}  // namespace conversion
