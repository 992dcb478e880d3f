// SPDX-License-Identifier: MIT
#include "sequence_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string_view>

#include "chain_file.h"
#include "input_file.h"

namespace dotplot {

namespace {

// Binary files (pictures, archives, programs) hold NUL bytes early on; text never does.
constexpr std::size_t kBinaryProbeBytes = 8 * 1024;
constexpr std::size_t kBlockBytes = 64 * 1024;
// A header is a line of text; beyond this it is no header anyone wrote, and only its first
// word is kept anyway.
constexpr std::size_t kLongestHeader = 64 * 1024;

bool IsBlank(unsigned char byte) {
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\v' || byte == '\f' ||
           byte == '\r';
}

// A control byte that no text file holds: everything below a blank but the blanks, and DEL.
bool IsControlByte(unsigned char byte) { return (byte < 0x20 && !IsBlank(byte)) || byte == 0x7F; }

std::string HexByte(unsigned char byte) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    return std::string("0x") + kHex[byte >> 4] + kHex[byte & 15U];
}

class Refusal {
  public:
    explicit Refusal(const std::filesystem::path& file) : file_name_(file.string()) {}
    SequenceReadResult operator()(const std::string& what) const {
        SequenceReadResult result;
        result.message = file_name_ + ": " + what + ".";
        return result;
    }

  private:
    std::string file_name_;
};

// The first control byte among the residues, as a refusal's text; empty when there is none.
std::string DescribeControlByte(std::string_view residues) {
    const auto found = std::find_if(residues.begin(), residues.end(), [](char byte) {
        return IsControlByte(static_cast<unsigned char>(byte));
    });
    if (found == residues.end()) return {};
    return "holds binary data, not residues: control byte " +
           HexByte(static_cast<unsigned char>(*found)) + " at residue " +
           std::to_string(found - residues.begin() + 1);
}

struct FillResult {
    std::size_t count = 0;
    int error = 0;  // the system's error number where the read failed
};

// Reads up to `size` bytes, fewer only at the end of the input.
FillResult ReadFull(InputFile& input, char* buffer, std::size_t size) {
    FillResult result;
    while (result.count < size) {
        const InputFile::ReadResult read =
            input.Read(buffer + result.count, size - result.count, {});
        if (read.status != InputFile::Status::Ok) {
            result.error = read.error;
            return result;
        }
        if (read.count == 0) break;
        result.count += read.count;
    }
    return result;
}

// Takes a FASTA file byte by byte, up to the start of its second record.
class FastaParser {
  public:
    // Returns false when the bytes have reached the second record, or a refusal.
    bool Take(std::string_view bytes) {
        for (const char byte : bytes) {
            const auto code = static_cast<unsigned char>(byte);
            if (at_line_start_ && byte == '>') {
                if (place_ != Place::BeforeHeader) {
                    more_records_ = true;
                    return false;
                }
                place_ = Place::Header;
                at_line_start_ = false;
                continue;
            }
            at_line_start_ = byte == '\n';
            switch (place_) {
                case Place::BeforeHeader:
                    if (!IsBlank(code)) {
                        not_fasta_ = true;
                        return false;
                    }
                    break;
                case Place::Header:
                    if (byte == '\n') {
                        place_ = Place::Residues;
                    } else if (header_.size() < kLongestHeader) {
                        header_ += byte;
                    }
                    break;
                case Place::Residues:
                    if (!IsBlank(code)) {
                        if (residues_.size() >= conversion::kMaxChainLength) {
                            too_long_ = true;
                            return false;
                        }
                        residues_ += byte;
                    }
                    break;
            }
        }
        return true;
    }

    [[nodiscard]] bool not_fasta() const { return not_fasta_; }
    [[nodiscard]] bool too_long() const { return too_long_; }
    [[nodiscard]] bool more_records() const { return more_records_; }
    [[nodiscard]] bool has_header() const { return place_ != Place::BeforeHeader; }
    std::string& residues() { return residues_; }

    // The header's first word: the record's identifier; empty when the header has none.
    [[nodiscard]] std::string Identifier() const {
        const auto blank = [](char byte) { return IsBlank(static_cast<unsigned char>(byte)); };
        const auto begin = std::find_if_not(header_.begin(), header_.end(), blank);
        return std::string(begin, std::find_if(begin, header_.end(), blank));
    }

  private:
    enum class Place { BeforeHeader, Header, Residues };
    Place place_ = Place::BeforeHeader;
    bool at_line_start_ = true;
    bool not_fasta_ = false;
    bool too_long_ = false;
    bool more_records_ = false;
    std::string header_;
    std::string residues_;
};

SequenceReadResult ReadFasta(const std::filesystem::path& file, InputFile& input,
                             std::string_view head, const Refusal& refuse) {
    FastaParser parser;
    bool going_on = parser.Take(head);
    if (going_on && head.size() == kBinaryProbeBytes) {
        std::array<char, kBlockBytes> block;
        while (going_on) {
            const FillResult read = ReadFull(input, block.data(), block.size());
            if (read.error != 0) return refuse("cannot be read: " + SystemErrorText(read.error));
            if (read.count == 0) break;
            going_on = parser.Take(std::string_view(block.data(), read.count));
        }
    }
    if (parser.not_fasta())
        return refuse("is not a FASTA file: it does not start with a header line (\">\")");
    if (parser.too_long())
        return refuse("the sequence is longer than " + std::to_string(conversion::kMaxChainLength) +
                      " residues");
    const std::string identifier = parser.Identifier();
    // The identifier names the axis; text with control bytes would not show, nor be SVG.
    if (const auto control =
            std::find_if(identifier.begin(), identifier.end(),
                         [](char byte) { return IsControlByte(static_cast<unsigned char>(byte)); });
        control != identifier.end())
        return refuse("holds binary data, not a header: control byte " +
                      HexByte(static_cast<unsigned char>(*control)) + " in the header");
    const std::string record =
        identifier.empty() ? std::string("the first record") : "the record " + identifier;
    if (!parser.has_header() || parser.residues().empty())
        return refuse(record + " holds no residues");
    if (const std::string control = DescribeControlByte(parser.residues()); !control.empty())
        return refuse(control);

    SequenceReadResult result;
    result.ok = true;
    result.more_records = parser.more_records();
    result.sequence.name = identifier.empty() ? file.filename().string() : identifier;
    result.sequence.residues = std::move(parser.residues());
    return result;
}

SequenceReadResult ReadChainFile(const std::filesystem::path& file, const Refusal& refuse) {
    conversion::ReadChainResult read = conversion::ReadChain(file);
    if (!read.status.ok()) return refuse("cannot be read: " + read.status.Text());
    if (read.chain.empty())
        return refuse("holds no residues: a chain file holds its chain on the first line");
    if (const std::string control = DescribeControlByte(read.chain); !control.empty())
        return refuse(control);
    SequenceReadResult result;
    result.ok = true;
    result.sequence.name = file.filename().string();
    result.sequence.residues = std::move(read.chain);
    return result;
}

SequenceReadResult Read(const std::filesystem::path& file, const Refusal& refuse) {
    // Through the reader's own input, so a named pipe without a writer cannot hold the caller
    // forever; a file named "-" is a file here, not the standard input.
    InputFile::OpenResult opened =
        InputFile::Open(NamesStandardInput(file) ? std::filesystem::path("./-") : file, {});
    if (opened.status != InputFile::Status::Ok)
        return refuse(
            (opened.error == platform::kErrorIsFolder ? "cannot be read: " : "cannot be opened: ") +
            SystemErrorText(opened.error));
    std::array<char, kBinaryProbeBytes> head_bytes;
    const FillResult read = ReadFull(opened.file, head_bytes.data(), head_bytes.size());
    if (read.error != 0) return refuse("cannot be read: " + SystemErrorText(read.error));
    const std::string_view head(head_bytes.data(), read.count);
    if (head.empty()) return refuse("the file is empty");
    if (const auto nul = head.find('\0'); nul != std::string_view::npos)
        return refuse("holds binary data, not residues: a NUL byte at byte " +
                      std::to_string(nul + 1));
    if (HasFastaExtension(file) || head.front() == '>')
        return ReadFasta(file, opened.file, head, refuse);
    // Read again by the conversion's own reader, so the chain is exactly the one it reads.
    return ReadChainFile(file, refuse);
}

}  // namespace

bool HasFastaExtension(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), [](char byte) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(byte)));
    });
    return extension == ".fasta" || extension == ".fa" || extension == ".faa";
}

SequenceReadResult ReadSequenceFile(const std::filesystem::path& file) {
    const Refusal refuse(file);
    try {
        return Read(file, refuse);
    } catch (const std::bad_alloc&) {
        return refuse("is too large to hold in memory");
    } catch (const std::length_error&) {
        return refuse("is too large to hold in memory");
    }
}

}  // namespace dotplot
