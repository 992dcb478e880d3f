#include "coordinate_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <atomic>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

#include "file_descriptor.h"

namespace dotplot {

namespace {

constexpr std::size_t kBlockSize = std::size_t{1} << 20;
// A valid line has at most 20 + 1 + 20 + 2 bytes, and the line parser decides about any
// line within its first 43 bytes; so it may run unchecked while this many bytes are left.
constexpr std::size_t kLineReach = 64;
constexpr std::uint64_t kLargest = ~std::uint64_t{0};

std::uint64_t CeilDivide(std::uint64_t value, std::uint64_t divisor) {
    return value / divisor + (value % divisor != 0 ? 1 : 0);
}

bool FitsAtScale(std::uint64_t length1, std::uint64_t length2, std::uint64_t scale) {
    const std::uint64_t width = CeilDivide(length1, scale);
    const std::uint64_t height = CeilDivide(length2, scale);
    return width <= kMaxStoredSide && height <= kMaxStoredSide && width * height <= kMaxStoredCells;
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

// The value of the `count` (1 to 8) decimal digits at `digits`; reads 8 bytes.
inline std::uint64_t ShortNumber(const char* digits, unsigned count) {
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

// The common line, two numbers of 1 to 8 digits without a leading zero, "p1,p2" CR LF, in a
// few vector steps. Leaves `at` after the line and returns true for such a line; returns
// false, leaving `at` alone, for anything else, which the byte-by-byte parser then checks.
// Reads 16 bytes.
inline bool ParseShortPairLine(const char*& at, std::uint64_t& position1,
                               std::uint64_t& position2) {
#if defined(__SSE2__) && (defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__)
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const auto commas =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(','))));
    const auto crs =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r'))));
    // '0' to '9' moved to the bottom of the signed range, below -118.
    const auto digits = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_cmplt_epi8(_mm_sub_epi8(bytes, _mm_set1_epi8('0' - 128)), _mm_set1_epi8(-118))));
    if (commas == 0 || crs == 0) return false;
    const auto comma = static_cast<unsigned>(std::countr_zero(commas));
    const auto cr = static_cast<unsigned>(std::countr_zero(crs));
    if (comma < 1 || comma > 8 || cr < comma + 2 || cr > comma + 9) return false;
    // Every byte before the CR a digit but the comma.
    if ((digits & ((1U << cr) - 1)) != (((1U << cr) - 1) & ~(1U << comma))) return false;
    if (at[cr + 1] != '\n' || at[0] == '0' || at[comma + 1] == '0') return false;
    position1 = ShortNumber(at, comma);
    position2 = ShortNumber(at + comma + 1, cr - comma - 1);
    at += cr + 2;
    return true;
#else
    (void)at;
    (void)position1;
    (void)position2;
    return false;
#endif
}

// Parses whole lines out of the blocks it is given and puts their cells into the plot.
class LineParser {
  public:
    // `expected_cells` guesses the number of cells from the file's size.
    LineParser(std::string file_name, std::uint64_t expected_cells)
        : file_name_(std::move(file_name)), expected_cells_(expected_cells) {}

    // A parser for a later part of the same file, starting at a pair line, with the lengths
    // `first` has read and cells of its own. Counts its lines from 1.
    LineParser(const LineParser& first, std::uint64_t expected_cells)
        : file_name_(first.file_name_), expected_cells_(expected_cells), header_done_(true) {
        plot_.length1 = first.plot_.length1;
        plot_.length2 = first.plot_.length2;
        plot_.scale = first.plot_.scale;
        plot_.cells =
            CellStore(first.plot_.cells.width(), first.plot_.cells.height(), expected_cells);
    }

    // Parses lines starting before `limit`; `end` is where the read bytes stop, and the bytes
    // from `end` to `limit + kLineReach` must be readable and zero. Leaves `at` on the first
    // line not parsed. Returns false with the problem noted when a line is refused.
    bool ParseLines(const char*& at, const char* limit, const char* end);

    // Checks what the end of the file leaves unsaid and finishes the cells.
    bool FinishFile();

    [[nodiscard]] bool header_done() const { return header_done_; }
    [[nodiscard]] std::uint64_t line() const { return line_; }
    [[nodiscard]] const DotPlot& plot() const { return plot_; }
    CellStore& cells() { return plot_.cells; }
    DotPlot TakePlot() { return std::move(plot_); }

    // What was refused, naming the file and the line; `lines_before` is added to the line
    // number of a parser that did not start at the top of the file.
    [[nodiscard]] std::string message(std::uint64_t lines_before = 0) const {
        return file_name_ + ", line " + std::to_string(problem_line_ + lines_before) + ": " +
               problem_ + ".";
    }

    bool Fail(std::uint64_t line, const std::string& what) {
        problem_line_ = line;
        problem_ = what;
        return false;
    }
    bool FailHere(const std::string& what) { return Fail(line_, what); }

  private:
    bool ParseLengthLine(const char*& at, const char* end);
    bool RefuseNumber(NumberResult result, const char* at, const char* end, const char* what);
    bool RefuseAfterNumber(const char* at, const char* end, const char* expected);
    bool RefusePosition(int chain, std::uint64_t position, std::uint64_t length);

    std::string file_name_;
    std::uint64_t expected_cells_;
    bool header_done_ = false;
    std::string problem_;
    std::uint64_t problem_line_ = 0;
    std::uint64_t line_ = 1;  // the line about to be parsed
    DotPlot plot_;
};

bool LineParser::RefuseNumber(NumberResult result, const char* at, const char* end,
                              const char* what) {
    switch (result) {
        case NumberResult::LeadingZero:
            return FailHere(std::string(what) + " has a leading zero");
        case NumberResult::TooLarge:
            return FailHere(std::string(what) + " is too large (more than 64 bits)");
        case NumberResult::NotDigit:
        case NumberResult::Ok:
            break;
    }
    if (at >= end) return FailHere("the last line does not end in CR LF");
    return FailHere(std::string("expected ") + what + ", found " + DescribeByte(*at));
}

bool LineParser::RefuseAfterNumber(const char* at, const char* end, const char* expected) {
    if (at >= end) return FailHere("the last line does not end in CR LF");
    if (*at == '\n') return FailHere("the line ends in a bare LF instead of CR LF");
    if (*at == '\r') {
        if (at + 1 >= end) return FailHere("the last line does not end in CR LF");
        return FailHere("CR not followed by LF");
    }
    return FailHere(std::string("expected ") + expected + ", found " + DescribeByte(*at));
}

bool LineParser::RefusePosition(int chain, std::uint64_t position, std::uint64_t length) {
    const std::string name = "position " + std::to_string(chain);
    if (length == 0)
        return FailHere(name + " is " + std::to_string(position) + ", but chain " +
                        std::to_string(chain) + " is empty");
    return FailHere(name + " is " + std::to_string(position) + ", outside 1 to " +
                    std::to_string(length) + ", the length of chain " + std::to_string(chain));
}

bool LineParser::ParseLengthLine(const char*& at, const char* end) {
    const char* const what = line_ == 1 ? "the length of chain 1" : "the length of chain 2";
    const char* cursor = at;
    std::uint64_t value = 0;
    const NumberResult result = ParseNumber(cursor, value);
    if (result != NumberResult::Ok) {
        if (result == NumberResult::NotDigit && cursor < end &&
            (*cursor == '\r' || *cursor == '\n'))
            return FailHere(std::string("the line is empty; expected ") + what);
        return RefuseNumber(result, cursor, end, what);
    }
    if (cursor < end && *cursor == ',')
        return FailHere(std::string("expected ") + what + " alone, found a pair of positions");
    if (cursor[0] != '\r' || cursor[1] != '\n')
        return RefuseAfterNumber(cursor, end, "CR LF after the length");
    at = cursor + 2;
    if (line_ == 1) {
        plot_.length1 = value;
    } else {
        plot_.length2 = value;
        plot_.scale = StorageScale(plot_.length1, plot_.length2);
        plot_.cells = CellStore(static_cast<std::uint32_t>(CeilDivide(plot_.length1, plot_.scale)),
                                static_cast<std::uint32_t>(CeilDivide(plot_.length2, plot_.scale)),
                                expected_cells_);
        header_done_ = true;
    }
    ++line_;
    return true;
}

bool LineParser::ParseLines(const char*& at, const char* limit, const char* end) {
    while (!header_done_ && at < limit)
        if (!ParseLengthLine(at, end)) return false;
    const std::uint64_t length1 = plot_.length1;
    const std::uint64_t length2 = plot_.length2;
    const std::uint64_t scale = plot_.scale;
    CellStore& cells = plot_.cells;
    const char* cursor = at;
    std::uint64_t line = line_;
    bool ok = true;
    while (cursor < limit) {
        std::uint64_t position1 = 0;
        std::uint64_t position2 = 0;
        if (ParseShortPairLine(cursor, position1, position2)) {
            if (position1 - 1 >= length1 || position2 - 1 >= length2) {
                line_ = line;
                ok = position1 - 1 >= length1 ? RefusePosition(1, position1, length1)
                                              : RefusePosition(2, position2, length2);
                break;
            }
            if (scale == 1) {
                cells.Insert(static_cast<std::uint32_t>(position1 - 1),
                             static_cast<std::uint32_t>(position2 - 1));
            } else {
                cells.Insert(static_cast<std::uint32_t>((position1 - 1) / scale),
                             static_cast<std::uint32_t>((position2 - 1) / scale));
            }
            ++line;
            at = cursor;
            continue;
        }
        NumberResult result = ParseNumber(cursor, position1);
        if (result != NumberResult::Ok) {
            line_ = line;
            if (result == NumberResult::NotDigit && cursor < end &&
                (*cursor == '\r' || *cursor == '\n')) {
                ok = FailHere("the line is empty; expected a pair of positions \"p1,p2\"");
            } else {
                ok = RefuseNumber(result, cursor, end, "position 1");
            }
            break;
        }
        if (*cursor != ',') {
            line_ = line;
            if (cursor < end && (*cursor == '\r' || *cursor == '\n')) {
                ok = FailHere("missing comma: expected a pair of positions \"p1,p2\"");
            } else {
                ok = RefuseAfterNumber(cursor, end, "a comma after position 1");
            }
            break;
        }
        ++cursor;
        result = ParseNumber(cursor, position2);
        if (result != NumberResult::Ok) {
            line_ = line;
            ok = RefuseNumber(result, cursor, end, "position 2");
            break;
        }
        if (cursor[0] != '\r' || cursor[1] != '\n') {
            line_ = line;
            ok = RefuseAfterNumber(cursor, end, "CR LF after position 2");
            break;
        }
        cursor += 2;
        if (position1 - 1 >= length1 || position2 - 1 >= length2) {
            line_ = line;
            ok = position1 - 1 >= length1 ? RefusePosition(1, position1, length1)
                                          : RefusePosition(2, position2, length2);
            break;
        }
        if (scale == 1) {
            cells.Insert(static_cast<std::uint32_t>(position1 - 1),
                         static_cast<std::uint32_t>(position2 - 1));
        } else {
            cells.Insert(static_cast<std::uint32_t>((position1 - 1) / scale),
                         static_cast<std::uint32_t>((position2 - 1) / scale));
        }
        ++line;
        at = cursor;
    }
    if (ok) line_ = line;
    return ok;
}

bool LineParser::FinishFile() {
    if (line_ == 1) return Fail(1, "the file is empty; expected the length of chain 1");
    if (line_ == 2) return Fail(2, "the file ends before the length of chain 2");
    plot_.cells.Finish();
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
    // the loop then takes the few steps the rounding up of the sides may need.
    auto scale =
        static_cast<std::uint64_t>(std::max({1.0, std::floor(by_area), std::floor(by_side)}));
    while (!FitsAtScale(length1, length2, scale)) ++scale;
    return scale;
}

namespace {

enum class RangeEnd { Parsed, Refused, Stopped };

// Reads the bytes from `begin` up to `end` (or the end of the file) in blocks and parses
// them; `positioned` reads with pread, leaving the descriptor's offset to others, otherwise
// with read from the current offset. After each block, `after_block` learns the offset
// reached and may stop the reading or lower `end`, to no less than that offset.
RangeEnd ParseRange(int fd, bool positioned, std::uint64_t begin, std::uint64_t& end,
                    LineParser& parser, const std::function<bool(std::uint64_t)>& after_block) {
    const auto buffer = std::make_unique<char[]>(kBlockSize + kLineReach);
    std::size_t filled = 0;
    std::uint64_t offset = begin;
    bool at_end = false;
    while (true) {
        while (filled < kBlockSize && !at_end) {
            const std::uint64_t wanted = std::min<std::uint64_t>(kBlockSize - filled, end - offset);
            if (wanted == 0) {
                at_end = true;
                break;
            }
            const ssize_t count =
                positioned ? ::pread(fd, buffer.get() + filled, wanted, static_cast<off_t>(offset))
                           : ::read(fd, buffer.get() + filled, wanted);
            if (count < 0) {
                if (errno == EINTR) continue;
                parser.FailHere(std::string("cannot be read: ") + std::strerror(errno));
                return RangeEnd::Refused;
            }
            if (count == 0) at_end = true;
            filled += static_cast<std::size_t>(count);
            offset += static_cast<std::uint64_t>(count);
        }
        const char* at = buffer.get();
        const char* const stop = buffer.get() + filled;
        if (at_end) std::memset(buffer.get() + filled, 0, kLineReach);
        if (!parser.ParseLines(at, at_end ? stop : stop - kLineReach, stop))
            return RangeEnd::Refused;
        if (after_block && !after_block(offset)) return RangeEnd::Stopped;
        if (at_end) return RangeEnd::Parsed;
        const auto rest = static_cast<std::size_t>(stop - at);
        std::memmove(buffer.get(), at, rest);
        filled = rest;
    }
}

// The start of the first line that begins at or after `offset`, if it can be found.
std::optional<std::uint64_t> NextLineStart(int fd, std::uint64_t offset, std::uint64_t total) {
    char window[kLineReach];
    const ssize_t count = ::pread(fd, window, sizeof window, static_cast<off_t>(offset));
    if (count <= 0) return std::nullopt;
    const void* const lf = std::memchr(window, '\n', static_cast<std::size_t>(count));
    if (lf == nullptr) return std::nullopt;
    const std::uint64_t start =
        offset + static_cast<std::uint64_t>(static_cast<const char*>(lf) - window) + 1;
    if (start >= total) return std::nullopt;
    return start;
}

}  // namespace

ReadResult ReadCoordinateFile(const std::filesystem::path& file, const ReadProgress& progress,
                              const ReadOptions& options) {
    ReadResult result;
    const std::string name = file.string();
    FileDescriptor descriptor(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!descriptor.is_open()) {
        result.message = name + ": cannot be opened: " + std::strerror(errno) + ".";
        return result;
    }
    struct stat status {};
    std::uint64_t total = 0;
    const bool regular = ::fstat(descriptor.get(), &status) == 0 && S_ISREG(status.st_mode);
    if (regular) total = static_cast<std::uint64_t>(status.st_size);

    // Lines of a plot worth showing are mostly "ddddd,ddddd" CR LF.
    constexpr std::uint64_t kTypicalLineBytes = 12;
    LineParser first(name, total / kTypicalLineBytes);
    std::uint64_t first_end = regular ? total : ~std::uint64_t{0};

    // A large file is read in two halves at once, the second on a thread of its own with
    // cells of its own, merged at the end; only where the two sets of cells fit the budget.
    std::optional<LineParser> second;
    std::thread second_thread;
    RangeEnd second_end = RangeEnd::Parsed;
    std::atomic<std::uint64_t> second_bytes{0};
    std::atomic<bool> stop{false};
    bool tried_split = false;
    const auto try_split = [&](std::uint64_t offset) {
        tried_split = true;
        const CellStore& cells = first.plot().cells;
        const std::uint64_t bitmap_bytes = std::uint64_t{cells.width()} * cells.height() / 8;
        if (!regular || total < options.parallel_from_bytes || !first.header_done() ||
            bitmap_bytes > options.parallel_bitmap_limit || std::thread::hardware_concurrency() < 2)
            return;
        const std::optional<std::uint64_t> split =
            NextLineStart(descriptor.get(), std::max(total / 2, offset), total);
        if (!split) return;
        second.emplace(first, (total - *split) / kTypicalLineBytes);
        try {
            second_thread = std::thread([&, begin = *split] {
                std::uint64_t end = total;
                second_end = ParseRange(descriptor.get(), true, begin, end, *second,
                                        [&](std::uint64_t reached) {
                                            second_bytes = reached - begin;
                                            return !stop;
                                        });
            });
            first_end = *split;
        } catch (const std::system_error&) {
            second.reset();  // no thread to be had: the first part reads on to the end
        }
    };
    // Whatever happens here, the second half's thread is stopped and joined before its
    // parser and the descriptor go.
    struct JoinAtExit {
        std::thread& thread;
        std::atomic<bool>& stop;
        JoinAtExit(std::thread& joined, std::atomic<bool>& stopped)
            : thread(joined), stop(stopped) {}
        JoinAtExit(const JoinAtExit&) = delete;
        JoinAtExit& operator=(const JoinAtExit&) = delete;
        ~JoinAtExit() {
            stop = true;
            if (thread.joinable()) thread.join();
        }
    } join_at_exit(second_thread, stop);
    const RangeEnd first_outcome =
        ParseRange(descriptor.get(), false, 0, first_end, first, [&](std::uint64_t reached) {
            if (!tried_split) try_split(reached);
            if (progress && !progress(reached + second_bytes, total)) {
                stop = true;
                return false;
            }
            return true;
        });
    stop = stop || first_outcome != RangeEnd::Parsed;
    if (second_thread.joinable()) second_thread.join();

    switch (first_outcome) {
        case RangeEnd::Stopped:
            result.status = ReadStatus::Cancelled;
            return result;
        case RangeEnd::Refused:
            result.message = first.message();
            return result;
        case RangeEnd::Parsed:
            break;
    }
    if (second) {
        if (second_end == RangeEnd::Refused) {
            result.message = second->message(first.line() - 1);
            return result;
        }
        first.cells().MergeFrom(std::move(second->cells()));
        second.reset();
    }
    if (!first.FinishFile()) {
        result.message = first.message();
        return result;
    }
    result.status = ReadStatus::Loaded;
    result.plot = first.TakePlot();
    return result;
}

}  // namespace dotplot
