// SPDX-License-Identifier: MIT
// Checks the sequence file readers against a plain model. The first byte chooses how the
// rest is used:
//   even: the rest is a file's text as it stands. Whatever it holds, a text that reads must
//         give records with residues made only of letters and "*"; a text of nothing but
//         letters, "*", digits and blanks (and no format's first line) must read as one
//         plain sequence of exactly its letters and "*"; a text with a control byte never
//         reads.
//   odd:  the rest describes records (names, residues, where gaps, digits and blanks go)
//         and a format with its line width, line ends and byte-order mark; the records are
//         written in that format and must read back as the model's records, or be refused
//         where a record has no residues.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "sequence_formats.h"

namespace {

using dotplot::ParseSequenceText;
using dotplot::Sequence;
using dotplot::SequenceText;

// Prints which expectation failed and aborts, so the fuzzer records the input as a crash.
void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "mismatch: %s\n", what);
        std::abort();
    }
}

// Only ASCII letters of either case and '*' count; bytes of 0x80 and above never do, so they are
// dropped from the plain model's residues.
bool IsResidue(char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || byte == '*';
}

// Holds for any input: a refusal must carry a message and no records, and a success must give at
// least one record, each named and with residues made only of IsResidue bytes.
void CheckAnyText(std::string_view text) {
    const SequenceText read = ParseSequenceText(text, "fuzz.txt");
    if (!read.ok) {
        Check(!read.message.empty() && read.records.empty(), "a refusal says why");
        return;
    }
    Check(!read.records.empty(), "a text that reads gives records");
    for (const Sequence& record : read.records) {
        Check(!record.residues.empty(), "every record has residues");
        Check(std::all_of(record.residues.begin(), record.residues.end(), IsResidue),
              "residues are letters and *");
        Check(!record.name.empty(), "every record has a name");
    }
    // A control byte is any code below 0x20 other than tab, LF, VT, FF and CR, or DEL (0x7F);
    // bytes of 0x80 and above are not counted, so UTF-8 text may still read.
    const bool control = std::any_of(text.begin(), text.end(), [](char byte) {
        const auto code = static_cast<unsigned char>(byte);
        return (code < 0x20 && byte != '\t' && byte != '\n' && byte != '\v' && byte != '\f' &&
                byte != '\r') ||
               code == 0x7F;
    });
    // Reached only after a successful read, so any text that reads while holding such a byte
    // aborts here.
    Check(!control, "binary data never reads");
}

// Applies only to texts of residues, digits and the six blanks that HasNoFormatSignature passes;
// the expected residues are the IsResidue bytes in order, so "AC 12\ngt" must read as the one
// record "ACgt".
void CheckPlainModel(std::string_view text) {
    const bool plain = std::all_of(text.begin(), text.end(), [](char byte) {
        return IsResidue(byte) || (byte >= '0' && byte <= '9') || byte == ' ' || byte == '\t' ||
               byte == '\n' || byte == '\r' || byte == '\v' || byte == '\f';
    });
    if (!plain || !dotplot::HasNoFormatSignature(text)) return;
    std::string residues;
    for (const char byte : text)
        if (IsResidue(byte)) residues += byte;
    const SequenceText read = ParseSequenceText(text, "fuzz.txt");
    // A plain text of digits and blanks alone, such as "12 \n", has nothing to read and must be
    // refused.
    if (residues.empty()) {
        Check(!read.ok, "a plain text without residues is refused");
        return;
    }
    Check(read.ok, "a plain text reads");
    Check(read.records.size() == 1, "a plain text is one record");
    Check(read.records[0].residues == residues, "a plain text's residues are its letters");
    Check(read.records[0].name == "fuzz.txt", "a plain text goes by the file's name");
}

// Fasta, Stockholm and Clustal are the formats that get gap characters; the other three are
// written without gaps.
enum class Written { Fasta, UniProt, Embl, GenBank, Stockholm, Clustal };

struct ModelRecord {
    std::string name;
    std::string residues;
    std::string written;  // the residues with the gaps, digits and blanks the writer put in
    bool gaps = false;
};

// The first letter is chosen by `number` modulo 26; then 0 to 12 bytes are drawn from kTail, whose
// last index is sizeof minus 2 because of the closing NUL; the number itself ends the name. For
// number 27 the name starts with 'B' and ends with "27".
std::string Name(FuzzedDataProvider& input, std::size_t number) {
    static constexpr char kTail[] = "ABCXYZabcxyz0189_/-|";
    std::string name(1, static_cast<char>('A' + number % 26));
    const std::size_t length = input.ConsumeIntegralInRange<std::size_t>(0, 12);
    for (std::size_t index = 0; index < length; ++index)
        name += kTail[input.ConsumeIntegralInRange<std::size_t>(0, sizeof kTail - 2)];
    return name + std::to_string(number);  // names stay apart within an alignment
}

// Draws 0 to 200 residues; a length of 0 gives a record with no residues, which the caller expects
// to be refused.
ModelRecord Record(FuzzedDataProvider& input, std::size_t number, bool aligned) {
    static constexpr char kResidues[] = "ACDEFGHIKLMNPQRSTVWYXacgtnu*";
    ModelRecord record;
    record.name = Name(input, number);
    const std::size_t length = input.ConsumeIntegralInRange<std::size_t>(0, 200);
    for (std::size_t index = 0; index < length; ++index) {
        // One time in eight, before a residue, one of "-.~" goes into `written` only, so the
        // reader must drop it and report the gaps.
        if (aligned && input.ConsumeIntegralInRange<int>(0, 7) == 0) {
            record.written += "-.~"[input.ConsumeIntegralInRange<int>(0, 2)];
            record.gaps = true;
        }
        const char residue =
            kResidues[input.ConsumeIntegralInRange<std::size_t>(0, sizeof kResidues - 2)];
        record.residues += residue;
        record.written += residue;
    }
    return record;
}

// The written residues in lines of `width`, each prefixed and suffixed as the format does.
std::vector<std::string> Wrapped(const std::string& written, std::size_t width) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < written.size(); start += width)
        lines.push_back(written.substr(start, width));
    return lines;
}

// The draws run in this order: format, width, line end, mark, count, then each record; changing
// the order changes what every stored corpus input means.
void CheckWrittenRecords(FuzzedDataProvider& input) {
    const auto format = static_cast<Written>(input.ConsumeIntegralInRange<int>(0, 5));
    const bool aligned =
        format == Written::Fasta || format == Written::Stockholm || format == Written::Clustal;
    const std::size_t width = input.ConsumeIntegralInRange<std::size_t>(1, 90);
    const std::string line_end = std::vector<std::string>{
        "\n", "\r\n", "\r"}[input.ConsumeIntegralInRange<std::size_t>(0, 2)];
    const bool mark = input.ConsumeBool();
    const std::size_t count = input.ConsumeIntegralInRange<std::size_t>(1, 6);
    std::vector<ModelRecord> records;
    for (std::size_t number = 0; number < count; ++number)
        records.push_back(Record(input, number, aligned));

    // A UTF-8 byte-order mark leads the text when `mark` is drawn, and the reader must skip it.
    std::string text = mark ? "\xEF\xBB\xBF" : "";
    // Every line, the blank separators included, ends with the one line end drawn for the whole
    // text.
    const auto line = [&](const std::string& content) { text += content + line_end; };
    switch (format) {
        case Written::Fasta:
            for (const ModelRecord& record : records) {
                line(">" + record.name + " a description");
                for (const std::string& piece : Wrapped(record.written, width)) line(piece);
            }
            break;
        case Written::UniProt:
        case Written::Embl:
            for (const ModelRecord& record : records) {
                // The counts in the ID and SQ lines are 9 whatever the record holds, so a pass
                // needs the reader to take residues from the sequence lines alone.
                line("ID   " + record.name +
                     (format == Written::Embl ? "; SV 1; linear; 9 BP." : "   Reviewed;   9 AA."));
                line("DE   RecName: Full=Something;");
                line("FT   DOMAIN          1..2");
                line("SQ   SEQUENCE   9 AA;");
                // The running total follows each piece: 130 residues at width 60 give lines ending
                // 60, 120 and 130.
                std::size_t done = 0;
                for (const std::string& piece : Wrapped(record.written, width)) {
                    done += piece.size();
                    line("     " + piece + "   " + std::to_string(done));
                }
                line("//");
            }
            break;
        case Written::GenBank:
            for (const ModelRecord& record : records) {
                line("LOCUS       " + record.name + "   9 aa   linear");
                line("DEFINITION  Something.");
                line("FEATURES             Location/Qualifiers");
                line("     source          1..9");
                line("ORIGIN");
                // The position that leads each line is that of its first residue: at width 60 the
                // lines start 1, 61, 121.
                std::size_t done = 1;
                for (const std::string& piece : Wrapped(record.written, width)) {
                    line("   " + std::to_string(done) + " " + piece);
                    done += piece.size();
                }
                line("//");
            }
            break;
        case Written::Stockholm:
        case Written::Clustal: {
            line(format == Written::Stockholm ? "# STOCKHOLM 1.0"
                                              : "CLUSTAL W (1.83) multiple sequence alignment");
            line("");
            // The longest row sets the number of blocks; a row that ends before a block's start is
            // left out of it and of every later block. At width 10, rows of 25 and 8 bytes give
            // blocks at 0, 10 and 20, with the second row only in the first.
            std::size_t longest = 0;
            for (const ModelRecord& record : records)
                longest = std::max(longest, record.written.size());
            for (std::size_t start = 0; start < longest; start += width) {
                for (const ModelRecord& record : records) {
                    if (start >= record.written.size()) continue;
                    line(record.name + "    " + record.written.substr(start, width));
                }
                // Each block ends with a line that names no record, which the reader must not take
                // as one.
                if (format == Written::Stockholm)
                    line("#=GC SS_cons  CCHH");
                else
                    line("        **  *");
                line("");
            }
            if (format == Written::Stockholm) line("//");
            break;
        }
    }

    // The text is parsed before the expectations are trimmed; the erasure below changes only what
    // is expected.
    const SequenceText read = ParseSequenceText(text, "fuzz.txt");
    // A row with nothing written never shows in an alignment at all.
    if (format == Written::Stockholm || format == Written::Clustal)
        records.erase(
            std::remove_if(records.begin(), records.end(),
                           [](const ModelRecord& record) { return record.written.empty(); }),
            records.end());
    // A row of gaps alone is still in an alignment, since its `written` is not empty, yet it has
    // no residues, so the whole text must be refused.
    const bool empty_record = records.empty() || std::any_of(records.begin(), records.end(),
                                                             [](const ModelRecord& record) {
                                                                 return record.residues.empty();
                                                             });
    if (empty_record) {
        Check(!read.ok, "a record without residues is refused");
        return;
    }
    Check(read.ok, "written records read");
    Check(read.records.size() == records.size(), "as many records as written");
    for (std::size_t index = 0; index < records.size(); ++index) {
        Check(read.records[index].name == records[index].name, "the record's name");
        Check(read.records[index].residues == records[index].residues, "the record's residues");
        // gaps_dropped must be true exactly for the records that had a gap written into them.
        Check(read.records[index].gaps_dropped == records[index].gaps, "gaps dropped told");
    }
}

}  // namespace

// Input that is empty is skipped; the first byte's parity picks the mode and is not passed on.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    if (data[0] % 2 == 0) {
        const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
        CheckAnyText(text);
        // The same text goes through both checks; CheckPlainModel parses it again and returns
        // early unless the text is plain.
        CheckPlainModel(text);
    } else {
        FuzzedDataProvider input(data + 1, size - 1);
        CheckWrittenRecords(input);
    }
    return 0;
}
