// SPDX-License-Identifier: MIT
#include "sequence_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <new>
#include <stdexcept>
#include <string_view>

#include "chain_file.h"
#include "gzip_text.h"
#include "input_file.h"

namespace dotplot {

namespace {

// Each read takes at most this many bytes into a stack buffer. A 200 KiB file (204800 bytes) takes
// three full reads of 65536 bytes, one of 8192 bytes, and a last read of zero bytes that ends the
// loop.
constexpr std::size_t kBlockBytes = 64 * 1024;
// No record may be longer than a plot's positions reach; a file several times that is no
// sequence file anyone compares, and a gzip file that unpacks to more is refused before it
// can take the machine's memory.
constexpr std::uint64_t kLargestText = conversion::kMaxChainLength;

// Each byte goes through unsigned char because std::tolower is undefined for negative values other
// than EOF, and bytes above 0x7F are negative where char is signed.
std::string LowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char byte) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(byte)));
    });
    return text;
}

// The name's extension, lower case, after a ".gz" is taken off.
std::string ExtensionOf(std::filesystem::path file) {
    // Only one trailing ".gz" is taken off, in any case. "Seq.FASTA.GZ" gives the stem "Seq.FASTA"
    // and so ".fasta", while "seq.gz" gives "", since its stem has no extension.
    if (LowerCase(file.extension().string()) == ".gz") file = file.stem();
    return LowerCase(file.extension().string());
}

// NUL and every other byte below 0x20 count, except tab, LF, VT, FF and CR, and so does DEL. Bytes
// above 0x7F do not count, so UTF-8 text passes.
bool IsControlByte(char byte) {
    const auto code = static_cast<unsigned char>(byte);
    return (code < 0x20 && byte != '\t' && byte != '\n' && byte != '\v' && byte != '\f' &&
            byte != '\r') ||
           code == 0x7F;
}

std::string HexByte(char byte) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const auto code = static_cast<unsigned char>(byte);
    return std::string("0x") + kHex[code >> 4] + kHex[code & 15U];
}

class Refusal {
  public:
    explicit Refusal(const std::filesystem::path& file) : file_name_(file.string()) {}
    // Builds a failed result, with ok false and no records, whose message is "NAME: WHAT.", so
    // each refusal text below leaves out the file name and the final full stop.
    SequenceFileRead operator()(const std::string& what) const {
        SequenceFileRead result;
        result.message = file_name_ + ": " + what + ".";
        return result;
    }

  private:
    std::string file_name_;
};

struct WholeFile {
    std::string bytes;
    std::string refusal;  // empty when read
};

WholeFile ReadWholeFile(const std::filesystem::path& file) {
    WholeFile whole;
    // Through the reader's own input, so a named pipe without a writer cannot hold the caller
    // forever; a file named "-" is a file here, not the standard input.
    InputFile::OpenResult opened =
        InputFile::Open(NamesStandardInput(file) ? std::filesystem::path("./-") : file, {});
    if (opened.status != InputFile::Status::Ok) {
        whole.refusal =
            (opened.error == platform::kErrorIsFolder ? "cannot be read: " : "cannot be opened: ") +
            SystemErrorText(opened.error);
        return whole;
    }
    // Reserves only when the reported size is positive and within the limit; otherwise the string
    // grows block by block as the reads arrive.
    if (opened.file.size() > 0 && opened.file.size() <= kLargestText)
        whole.bytes.reserve(static_cast<std::size_t>(opened.file.size()));
    std::array<char, kBlockBytes> block;
    while (true) {
        const InputFile::ReadResult read = opened.file.Read(block.data(), block.size(), {});
        if (read.status != InputFile::Status::Ok) {
            whole.refusal = "cannot be read: " + SystemErrorText(read.error);
            return whole;
        }
        if (read.count == 0) break;
        // Checked before appending, so the bytes never pass kLargestText: a file of exactly that
        // many bytes is read whole, and one byte more is refused.
        if (whole.bytes.size() + read.count > kLargestText) {
            whole.refusal = "is larger than " + std::to_string(kLargestText) +
                            " bytes, more than any sequence file compared here";
            return whole;
        }
        whole.bytes.append(block.data(), read.count);
    }
    return whole;
}

// The bytes Read already took are set aside, and conversion::ReadChain reads the file anew. On
// success the single record is named after the file's name without its folders, with format Chain.
SequenceFileRead ReadChainFile(const std::filesystem::path& file, const Refusal& refuse) {
    // Read again by the conversion's own reader, so the chain is exactly the one it reads.
    conversion::ReadChainResult read = conversion::ReadChain(file);
    if (!read.status.ok()) return refuse("cannot be read: " + read.status.Text());
    if (read.chain.empty())
        return refuse("holds no residues: a chain file holds its chain on the first line");
    // The place is counted from 1, so a control byte at index 0 is reported at residue 1.
    if (const auto control = std::find_if(read.chain.begin(), read.chain.end(), IsControlByte);
        control != read.chain.end())
        return refuse("holds binary data, not residues: control byte " + HexByte(*control) +
                      " at residue " + std::to_string(control - read.chain.begin() + 1));
    SequenceFileRead result;
    result.ok = true;
    result.format = SequenceFormat::Chain;
    Sequence chain;
    chain.name = file.filename().string();
    chain.residues = std::move(read.chain);
    result.records.push_back(std::move(chain));
    return result;
}

// The steps run in order: read the whole file, refuse an empty one, unpack gzip found by its
// content rather than its name, then read a chain file or parse the text by its first line. A
// gzip-compressed .ptn file is never a chain file, since that path requires uncompressed bytes.
SequenceFileRead Read(const std::filesystem::path& file, const Refusal& refuse) {
    WholeFile whole = ReadWholeFile(file);
    if (!whole.refusal.empty()) return refuse(whole.refusal);
    if (whole.bytes.empty()) return refuse("the file is empty");
    const bool compressed = IsGzipCompressed(whole.bytes);
    if (compressed) {
        GunzipResult unpacked = Gunzip(whole.bytes, kLargestText);
        if (!unpacked.ok) return refuse(unpacked.message);
        if (unpacked.text.empty()) return refuse("the file is empty once unpacked");
        whole.bytes = std::move(unpacked.text);
    }
    // A chain file's first line is its chain, whatever it holds; binary data is none.
    if (!compressed && ExtensionOf(file) == ".ptn" && HasNoFormatSignature(whole.bytes)) {
        // Covers the whole file, not only the first line that ReadChainFile checks for control
        // bytes. The offset is counted from 1, so a NUL at index 4 is reported at byte 5.
        if (const auto nul = whole.bytes.find('\0'); nul != std::string::npos)
            return refuse("holds binary data, not residues: a NUL byte at byte " +
                          std::to_string(nul + 1));
        whole.bytes.clear();
        return ReadChainFile(file, refuse);
    }
    SequenceText text = ParseSequenceText(whole.bytes, file.filename().string());
    if (!text.ok) return refuse(text.message);
    SequenceFileRead result;
    result.ok = true;
    result.format = text.format;
    result.records = std::move(text.records);
    return result;
}

}  // namespace

// Compares the lower-case extension from ExtensionOf with the twenty entries. "x.FA.gz" matches
// ".fa", while a name with no extension gives "", which matches none.
bool HasSequenceExtension(const std::filesystem::path& file) {
    static constexpr std::array<std::string_view, 20> kExtensions = {
        ".ptn", ".fasta",   ".fa", ".faa", ".fna",     ".ffn", ".fas", ".seq", ".embl", ".swiss",
        ".sp",  ".uniprot", ".gb", ".gbk", ".genbank", ".gp",  ".gpt", ".sto", ".stk",  ".aln"};
    const std::string extension = ExtensionOf(file);
    return std::find(kExtensions.begin(), kExtensions.end(), extension) != kExtensions.end();
}

// Takes Read's first steps with the same limits but parses nothing. A gzip file that unpacks to no
// text is accepted here with empty text, where Read refuses it.
TextFileRead ReadTextFile(const std::filesystem::path& file) {
    TextFileRead read;
    const Refusal refuse(file);
    const auto refused = [&](const std::string& what) {
        read.message = refuse(what).message;
        return read;
    };
    try {
        WholeFile whole = ReadWholeFile(file);
        if (!whole.refusal.empty()) return refused(whole.refusal);
        if (whole.bytes.empty()) return refused("the file is empty");
        if (IsGzipCompressed(whole.bytes)) {
            GunzipResult unpacked = Gunzip(whole.bytes, kLargestText);
            if (!unpacked.ok) return refused(unpacked.message);
            whole.bytes = std::move(unpacked.text);
        }
        read.ok = true;
        read.text = std::move(whole.bytes);
        return read;
    } catch (const std::bad_alloc&) {
        return refused("is too large to hold in memory");
    } catch (const std::length_error&) {
        return refused("is too large to hold in memory");
    }
}

SequenceFileRead ReadSequenceRecords(const std::filesystem::path& file) {
    const Refusal refuse(file);
    // Any std::bad_alloc or std::length_error thrown while reading, unpacking or parsing becomes a
    // refusal, so a file too large for memory ends in a message, not an exception.
    try {
        return Read(file, refuse);
    } catch (const std::bad_alloc&) {
        return refuse("is too large to hold in memory");
    } catch (const std::length_error&) {
        return refuse("is too large to hold in memory");
    }
}

}  // namespace dotplot
