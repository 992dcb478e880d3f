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
      last_line_start_(buffer_ + kBufferSize - kMaxLineLength) {}

CoordinateFile::~CoordinateFile() = default;

FileStatus CoordinateFile::Fail(int error_number) {
    cursor_ = buffer_;  // what has not been written out is dropped
    return os::StatusFromOsError(error_number, name_);
}

FileStatus CoordinateFile::CreateCoordinateFile(const std::filesystem::path& name) {
    name_ = name;
    cursor_ = buffer_;
    prefix_position_ = 0;
    reusable_layout_ = 0;
    file_.Reset();
    if (os::HasEmbeddedNul(name)) return FileStatus::Failed(FailureKind::PathNotFound);

    // Opened for reading too: a target that can be written but not read is refused here,
    // before any line.
    os::OpenResult opened = os::CreateForReadingAndWriting(name);
    if (opened.error != 0) return Fail(opened.error);
    file_ = std::move(opened.file);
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

FileStatus CoordinateFile::WritePairRow(std::uint32_t p1, PairRowTemplate& row) {
    const int digit_count = CountDecimalDigits(p1);
    if (digit_count > PairRowTemplate::kMaxDigits ||
        row.column().size() > PairRowTemplate::kMaxLines) {
        for (const std::uint32_t p2 : row.column()) {
            if (FileStatus status = WritePairLine(p1, p2); !status.ok()) return status;
        }
        return {};
    }
    row.LayOut(digit_count);
    // The digits of p1 between the CR LF that ends every line before and the comma
    // after them: those bytes are the same at every line start of the row.
    std::array<char, 2 + PairRowTemplate::kMaxDigits + 1> line_start;
    std::memcpy(line_start.data(), "\r\n", 2);
    *WriteDecimal(line_start.data() + 2, p1) = ',';
    const char* const digits = line_start.data() + 2;

    // PutRowLines for each number of digits a template leaves room for, indexed by it.
    using PutRowLinesFunction = void (CoordinateFile::*)(const PairRowTemplate&, std::size_t,
                                                         std::size_t, const char*, bool);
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

    const std::vector<std::size_t>& starts = row.line_starts_;
    const std::size_t line_count = starts.size() - 1;
    const std::size_t row_size = row.text_.size();

    // Rows up to a quarter of the buffer go in whole, so that they line up from the
    // buffer's start and are found there again after it is written out.
    if (row_size <= kBufferSize / 4) {
        if (row_size > static_cast<std::size_t>(buffer_ + kBufferSize - cursor_)) {
            if (FileStatus status = WriteOutBuffer(); !status.ok()) return status;
        }
        char* const row_start = cursor_;
        const bool reuse =
            row.layout_id_ == reusable_layout_ && row_start + row_size <= reusable_end_;
        (this->*kPutRowLines[digit_count])(row, 0, line_count, digits, !reuse);
        if (reuse) return {};
        if (row_start == buffer_) {
            reusable_layout_ = row.layout_id_;
            reusable_end_ = cursor_;
        } else if (row.layout_id_ == reusable_layout_ && row_start == reusable_end_) {
            reusable_end_ = cursor_;
        } else if (row_start < reusable_end_) {
            reusable_layout_ = 0;  // a row of another layout overwrote some of them
        }
        return {};
    }

    reusable_layout_ = 0;
    std::size_t line = 0;
    while (line < line_count) {
        // As many whole lines as fit into the buffer's free room, one block copy for all.
        const std::size_t room = static_cast<std::size_t>(buffer_ + kBufferSize - cursor_);
        const auto fit = std::upper_bound(starts.begin() + static_cast<std::ptrdiff_t>(line),
                                          starts.end(), starts[line] + room);
        const std::size_t end_line = static_cast<std::size_t>(fit - starts.begin()) - 1;
        if (end_line == line) {
            if (FileStatus status = WriteOutBuffer(); !status.ok()) return status;
            continue;
        }
        (this->*kPutRowLines[digit_count])(row, line, end_line, digits, true);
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
        const os::TransferResult written = os::WriteSome(
            file_, std::span<const char>(pending, static_cast<std::size_t>(cursor_ - pending)));
        if (written.error != 0) return Fail(written.error);
        if (written.count == 0) {
            // A file that takes nothing would be tried for ever; it counts as a failed write.
            cursor_ = buffer_;
            return FileStatus::Failed(FailureKind::DiskFull);
        }
        pending += written.count;
    }
    cursor_ = buffer_;
    return {};
}

FileStatus CoordinateFile::CloseCoordinateFile() {
    if (FileStatus status = WriteOutBuffer(); !status.ok()) return status;
    if (const int error = os::Close(file_); error != 0) return Fail(error);
    return {};
}

}  // namespace conversion
