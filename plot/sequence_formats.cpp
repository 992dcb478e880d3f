// SPDX-License-Identifier: MIT
#include "sequence_formats.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>

#include "chain_file.h"

namespace dotplot {

namespace {

bool IsBlank(char byte) {
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\v' || byte == '\f' ||
           byte == '\r';
}

// Only ASCII letters count. Bytes above 0x7F are neither letters nor blanks, so TakeResidues
// refuses them.
bool IsLetter(char byte) { return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z'); }
bool IsDigit(char byte) { return byte >= '0' && byte <= '9'; }
bool IsGap(char byte) { return byte == '-' || byte == '.' || byte == '~'; }

// A control byte that no text file holds: everything below a blank but the blanks, and DEL.
bool IsControlByte(char byte) {
    const auto code = static_cast<unsigned char>(byte);
    return (code < 0x20 && !IsBlank(byte)) || code == 0x7F;
}

std::string HexByte(char byte) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const auto code = static_cast<unsigned char>(byte);
    return std::string("0x") + kHex[code >> 4] + kHex[code & 15U];
}

// A character as a message shows it: printable ASCII in quotes, any other byte in hex.
std::string Shown(char byte) {
    // Printable runs from "!" to "~", so a space is shown as byte 0x20. Where char is signed,
    // bytes above 0x7F compare below the space and are also shown in hex.
    if (byte > ' ' && byte <= '~') return std::string("\"") + byte + "\"";
    return "byte " + HexByte(byte);
}

// Returns a narrower view of the same characters without copying, so the result lives only as long
// as the text it views.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool StartsWith(std::string_view text, std::string_view start) {
    // substr clamps at the end of a shorter text, so "AB" tested against "ABC" compares "AB" with
    // "ABC" and gives false rather than going out of range.
    return text.substr(0, start.size()) == start;
}

// The first word of the text and what follows it, blanks around both dropped.
std::pair<std::string_view, std::string_view> FirstWord(std::string_view text) {
    // For "  P1 alpha chain " the word is "P1" and the rest is "alpha chain". A text of blanks
    // gives two empty views.
    text = TrimBlanks(text);
    const auto blank = std::find_if(text.begin(), text.end(), IsBlank);
    const auto split = static_cast<std::size_t>(blank - text.begin());
    return {text.substr(0, split), TrimBlanks(text.substr(split))};
}

// A line's key, as the line-coded formats start their lines: the text up to the first blank.
bool HasKey(std::string_view line, std::string_view key) {
    // The key must end the line or be followed by a blank: "ID   P1" and "ID" have the key ID,
    // "IDX" does not. No blanks may come before the key.
    return StartsWith(line, key) && (line.size() == key.size() || IsBlank(line[key.size()]));
}

// The text line by line, whichever of CR LF, LF and CR ends them, with each line's number.
class Lines {
  public:
    explicit Lines(std::string_view text) : rest_(text) {}

    // Returns false only once nothing remains, so a final line break adds no empty last line,
    // while a doubled break yields an empty line between its neighbours. Lines are numbered from 1
    // after the first call.
    bool Next(std::string_view& line) {
        if (rest_.empty()) return false;
        const std::size_t end = rest_.find_first_of("\r\n");
        line = rest_.substr(0, end);
        ++number_;
        if (end == std::string_view::npos) {
            rest_ = {};
        } else {
            // A CR followed by an LF is one break. The bound check keeps a CR that ends the text
            // from reading past it.
            const bool crlf =
                rest_[end] == '\r' && end + 1 < rest_.size() && rest_[end + 1] == '\n';
            rest_.remove_prefix(end + (crlf ? 2 : 1));
        }
        return true;
    }
    [[nodiscard]] std::uint64_t number() const { return number_; }

  private:
    std::string_view rest_;
    std::uint64_t number_ = 0;
};

// Why a text was refused; thrown within the parse, which returns it as its outcome.
struct Refusal {
    std::string message;
};

[[noreturn]] void Refuse(std::string message) { throw Refusal{std::move(message)}; }

std::string LineText(std::uint64_t line) { return "line " + std::to_string(line); }

// The residues of a piece of a record's sequence appended to it.
void TakeResidues(std::string_view text, Sequence& record, std::uint64_t line) {
    for (const char byte : text) {
        if (IsLetter(byte) || byte == '*') {
            if (record.residues.size() >= conversion::kMaxChainLength)
                Refuse("the record " + record.name + " is longer than " +
                       std::to_string(conversion::kMaxChainLength) + " residues");
            record.residues += byte;
        } else if (IsGap(byte)) {
            record.gaps_dropped = true;
        } else if (!IsDigit(byte) && !IsBlank(byte)) {
            Refuse(LineText(line) + " holds " + Shown(byte) + " in the sequence of " + record.name +
                   ", which is neither a residue (a letter or \"*\") nor a gap");
        }
    }
}

// Refuses at the first record with no residues, such as a FASTA header followed by nothing or an
// alignment row of gaps alone.
void RequireResidues(const std::vector<Sequence>& records) {
    for (const Sequence& record : records)
        if (record.residues.empty()) Refuse("the record " + record.name + " holds no residues");
}

// The features of a record's feature table, once its residues are known.
void TakeFeatures(const std::vector<FeatureLine>& lines, bool uniprot, Sequence& record) {
    // Must run after the record's residues are complete, since their count goes to
    // ParseFeatureTable. A record without feature lines keeps its features and skipped_features
    // untouched.
    if (lines.empty()) return;
    FeatureTableRead table = ParseFeatureTable(lines, uniprot, record.residues.size());
    record.features = std::move(table.features);
    record.skipped_features = std::move(table.skipped);
}

// ---- FASTA: ">" header lines, each followed by its residues on lines of any width.

std::vector<Sequence> ParseFasta(std::string_view text, std::string_view file_name) {
    // anonymous runs parallel to records, one flag per header, and marks headers with no
    // identifier. Such a record is named by its place, so ">" followed by ">b" gives record_1 and
    // b.
    std::vector<Sequence> records;
    std::vector<bool> anonymous;
    Lines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        if (!line.empty() && line.front() == '>') {
            const auto [identifier, description] = FirstWord(line.substr(1));
            Sequence record;
            record.name = identifier.empty() ? "record_" + std::to_string(records.size() + 1)
                                             : std::string(identifier);
            record.description = std::string(description);
            anonymous.push_back(identifier.empty());
            records.push_back(std::move(record));
        } else if (!line.empty() && line.front() == ';') {
            continue;  // a comment, as the oldest FASTA files have them
        } else if (records.empty()) {
            if (!TrimBlanks(line).empty())
                Refuse(LineText(lines.number()) + " comes before the first header line (\">\")");
        } else {
            TakeResidues(line, records.back(), lines.number());
        }
    }
    // A lone record without identifier goes by the file's name, as a chain file does.
    if (records.size() == 1 && anonymous.front()) records.front().name = std::string(file_name);
    RequireResidues(records);
    return records;
}

// ---- UniProt/Swiss-Prot and EMBL: two-letter line codes, ID first, SQ before the
// sequence's lines (which start with blanks), "//" at each entry's end.

// The protein's name in a UniProt DE line's "RecName: Full=NAME;", without evidence tags.
std::string UniProtDescription(std::string_view joined) {
    // Takes the text after the first "Full=" up to the nearer of ";" and " {". find gives npos
    // when a mark is absent, so min picks the other one, and with neither the rest is kept.
    // "RecName: Full=Alpha chain {E1}; AltName: X" gives "Alpha chain".
    const std::size_t full = joined.find("Full=");
    if (full == std::string_view::npos) return std::string(joined);
    std::string_view name = joined.substr(full + 5);
    name = name.substr(0, std::min(name.find(';'), name.find(" {")));
    return std::string(TrimBlanks(name));
}

// A state machine over the lines. Between expects blanks or an ID line, Header gathers DE and FT
// lines until SQ, and Sequence takes residue lines until "//". format arrives as UniProt from the
// signature and turns to Embl at the first ID line that looks like EMBL. Nothing turns it back, so
// later entries in the file are read as EMBL too.
std::vector<Sequence> ParseEmblLike(std::string_view text, SequenceFormat& format) {
    enum class Place { Between, Header, Sequence };
    std::vector<Sequence> records;
    std::string description;
    std::vector<FeatureLine> feature_lines;
    Place place = Place::Between;
    Lines lines(text);
    std::string_view line;
    // Called only in Header or Sequence, which are entered right after an ID line has pushed a
    // record, so records.back() exists.
    const auto cut_short = [&](const std::string& where) {
        Refuse("the entry " + records.back().name + " is cut short: " + where);
    };
    while (lines.Next(line)) {
        // Tested on the untrimmed line, so the "//" must stand at the start of the line.
        const bool ends_entry = HasKey(line, "//");
        switch (place) {
            case Place::Between:
                if (TrimBlanks(line).empty()) break;
                if (!HasKey(line, "ID"))
                    Refuse(LineText(lines.number()) +
                           " is neither blank nor the ID line that starts an entry");
                {
                    const auto [name, rest] = FirstWord(line.substr(2));
                    std::string_view identifier = name;
                    if (!identifier.empty() && identifier.back() == ';')
                        identifier.remove_suffix(1);
                    if (identifier.empty())
                        Refuse(LineText(lines.number()) + ": the ID line names no entry");
                    // EMBL counts base pairs and ends its ID name with ";", UniProt neither.
                    if (name.back() == ';' || rest.find(" BP.") != std::string_view::npos)
                        format = SequenceFormat::Embl;
                    Sequence record;
                    record.name = std::string(identifier);
                    records.push_back(std::move(record));
                }
                description.clear();
                feature_lines.clear();
                place = Place::Header;
                break;
            case Place::Header:
                if (ends_entry) cut_short("it has no SQ line and so no sequence");
                if (HasKey(line, "ID"))
                    cut_short(LineText(lines.number()) + " starts another entry before its \"//\"");
                if (HasKey(line, "FT")) {
                    // Blanked "FT": the feature table's columns, as GenBank's.
                    feature_lines.push_back({line.substr(2), lines.number()});
                } else if (HasKey(line, "DE")) {
                    if (!description.empty()) description += ' ';
                    description += TrimBlanks(line.substr(2));
                } else if (HasKey(line, "SQ")) {
                    // The description is set when SQ is seen, using the format known by then.
                    // Other keys before SQ, such as AC or OS, are passed over.
                    records.back().description = format == SequenceFormat::UniProt
                                                     ? UniProtDescription(description)
                                                     : description;
                    place = Place::Sequence;
                }
                break;
            case Place::Sequence:
                if (ends_entry) {
                    // Checks every record read so far. The earlier ones have already passed, so
                    // only the entry just ended can fail here.
                    RequireResidues(records);
                    TakeFeatures(feature_lines, format == SequenceFormat::UniProt, records.back());
                    place = Place::Between;
                } else if (!line.empty() && !IsBlank(line.front())) {
                    cut_short(LineText(lines.number()) + " follows its sequence instead of \"//\"");
                } else {
                    TakeResidues(line, records.back(), lines.number());
                }
                break;
        }
    }
    // A text that stops inside an entry is refused, even when that entry already holds residues.
    if (place != Place::Between) cut_short("it ends without \"//\"");
    return records;
}

// ---- GenBank and GenPept: LOCUS first, DEFINITION, ORIGIN before the numbered sequence
// lines, "//" at each entry's end.

std::vector<Sequence> ParseGenBank(std::string_view text) {
    // The same state machine as for EMBL. in_definition and in_features record which keyed line
    // the following indented lines continue, and any other keyed line ends both, so ACCESSION
    // after DEFINITION stops the definition.
    enum class Place { Between, Header, Sequence };
    std::vector<Sequence> records;
    Place place = Place::Between;
    bool in_definition = false;
    bool in_features = false;
    std::vector<FeatureLine> feature_lines;
    Lines lines(text);
    std::string_view line;
    const auto cut_short = [&](const std::string& where) {
        Refuse("the entry " + records.back().name + " is cut short: " + where);
    };
    while (lines.Next(line)) {
        const bool continues = !line.empty() && IsBlank(line.front());
        switch (place) {
            case Place::Between:
                if (TrimBlanks(line).empty()) break;
                if (!HasKey(line, "LOCUS"))
                    Refuse(LineText(lines.number()) +
                           " is neither blank nor the LOCUS line that starts an entry");
                {
                    // LOCUS is five characters long, so the name is the first word after it.
                    const std::string_view name = FirstWord(line.substr(5)).first;
                    if (name.empty())
                        Refuse(LineText(lines.number()) + ": the LOCUS line names no entry");
                    Sequence record;
                    record.name = std::string(name);
                    records.push_back(std::move(record));
                }
                in_definition = false;
                in_features = false;
                feature_lines.clear();
                place = Place::Header;
                break;
            case Place::Header:
                if (HasKey(line, "//")) cut_short("it has no ORIGIN line and so no sequence");
                if (HasKey(line, "LOCUS"))
                    cut_short(LineText(lines.number()) + " starts another entry before its \"//\"");
                if (continues && in_definition) {
                    records.back().description += ' ';
                    records.back().description += TrimBlanks(line);
                    break;
                }
                if (continues && in_features) {
                    feature_lines.push_back({line, lines.number()});
                    break;
                }
                in_features = HasKey(line, "FEATURES");
                in_definition = HasKey(line, "DEFINITION");
                // DEFINITION is ten characters long. The rest of its line starts the description,
                // and each continuation line is appended after one space.
                if (in_definition) records.back().description = TrimBlanks(line.substr(10));
                if (HasKey(line, "ORIGIN")) place = Place::Sequence;
                break;
            case Place::Sequence:
                if (HasKey(line, "//")) {
                    // Only this entry's residues are checked here, unlike the EMBL reader, which
                    // runs RequireResidues over every record.
                    if (records.back().residues.empty())
                        cut_short("its ORIGIN is followed by no residues");
                    // Feature lines keep their leading blanks and are always read as GenBank
                    // features, never as UniProt ones.
                    TakeFeatures(feature_lines, false, records.back());
                    place = Place::Between;
                } else if (!line.empty() && !continues) {
                    cut_short(LineText(lines.number()) + " follows its sequence instead of \"//\"");
                } else {
                    TakeResidues(line, records.back(), lines.number());
                }
                break;
        }
    }
    if (place != Place::Between) cut_short("it ends without \"//\"");
    return records;
}

// ---- Alignments whose rows are named at each line's start and continue block by block.

class AlignmentRows {
  public:
    // try_emplace stores the current row count as the index and appends a row only when the name
    // is new. Each block's line for a name therefore extends the same row, and rows keep the order
    // in which they first appear. The returned reference holds only until a later call adds a row,
    // since the vector may move its elements.
    Sequence& Row(std::string_view name) {
        const auto [found, added] = index_.try_emplace(std::string(name), rows_.size());
        if (added) {
            Sequence row;
            row.name = std::string(name);
            rows_.push_back(std::move(row));
        }
        return rows_[found->second];
    }
    // Moving the vector out leaves rows_ empty, and the index is cleared with it, so the next
    // alignment starts with no rows.
    std::vector<Sequence> Take() {
        index_.clear();
        return std::move(rows_);
    }

  private:
    std::vector<Sequence> rows_;
    std::map<std::string, std::size_t, std::less<>> index_;
};

// Stockholm: "# STOCKHOLM 1.0", markup lines "#=GF", "#=GS", "#=GR", "#=GC", rows
// "NAME ALIGNED", "//" at each alignment's end; a file may hold several alignments.
std::vector<Sequence> ParseStockholm(std::string_view text) {
    // A row's description comes from its "#=GS NAME DE TEXT" line and is applied when "//" closes
    // the alignment, only to rows present by then. Other markup is passed over. Rows are taken
    // anew for each alignment, so a name repeated in a later alignment makes a separate record.
    std::vector<Sequence> records;
    AlignmentRows rows;
    std::map<std::string, std::string, std::less<>> descriptions;
    bool inside = false;
    Lines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        const std::string_view trimmed = TrimBlanks(line);
        if (trimmed.empty()) continue;
        if (!inside) {
            if (!StartsWith(trimmed, "# STOCKHOLM"))
                Refuse(LineText(lines.number()) +
                       " is neither blank nor the \"# STOCKHOLM 1.0\" line that starts an "
                       "alignment");
            inside = true;
            continue;
        }
        // Tested on the trimmed line, so an indented "//" also ends the alignment.
        if (HasKey(trimmed, "//")) {
            std::vector<Sequence> alignment = rows.Take();
            if (alignment.empty())
                Refuse("the alignment ending in " + LineText(lines.number()) + " has no rows");
            for (Sequence& row : alignment) {
                if (const auto found = descriptions.find(row.name); found != descriptions.end())
                    row.description = found->second;
                records.push_back(std::move(row));
            }
            descriptions.clear();
            inside = false;
            continue;
        }
        if (trimmed.front() == '#') {
            if (HasKey(trimmed, "#=GS")) {
                // "#=GS s1 DE Alpha chain" gives the name s1, the feature DE and the value "Alpha
                // chain". A later DE line for the same name replaces the earlier one.
                const auto [name, rest] = FirstWord(trimmed.substr(4));
                const auto [feature, value] = FirstWord(rest);
                if (feature == "DE") descriptions[std::string(name)] = std::string(value);
            }
            continue;
        }
        const auto [name, aligned] = FirstWord(trimmed);
        TakeResidues(aligned, rows.Row(name), lines.number());
    }
    if (inside) Refuse("the alignment is cut short: it ends without \"//\"");
    // A row of gaps alone is refused here, since gaps are dropped and leave it with no residues.
    RequireResidues(records);
    return records;
}

// Clustal: a "CLUSTAL" header line, then blocks of rows "NAME ALIGNED [COUNT]" and a
// consensus line (which starts with blanks) each, separated by blank lines.
std::vector<Sequence> ParseClustal(std::string_view text) {
    // The first nonblank line is taken as the header without being read, since FormatOfSignature
    // has already required it to start with CLUSTAL. All blocks feed one set of rows.
    AlignmentRows rows;
    bool header_seen = false;
    Lines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        if (!header_seen) {
            header_seen = !TrimBlanks(line).empty();  // the CLUSTAL line itself
            continue;
        }
        // Consensus lines may hold ":", which TakeResidues would refuse, so any line starting with
        // a blank is skipped.
        if (line.empty() || IsBlank(line.front())) continue;  // a consensus or blank line
        const auto [name, aligned] = FirstWord(line);
        // A trailing count is digits after a blank, which TakeResidues skips: "s1  AC-DE  4" adds
        // ACDE.
        TakeResidues(aligned, rows.Row(name), lines.number());
    }
    std::vector<Sequence> records = rows.Take();
    if (records.empty()) Refuse("the alignment has no rows");
    RequireResidues(records);
    return records;
}

// ---- A plain sequence: nothing but residues, digits and blanks, every line its part.

bool IsPlainText(std::string_view text) {
    // Gap characters are not allowed, so text without a signature that holds "-" is refused as
    // none of the formats.
    return std::all_of(text.begin(), text.end(), [](char byte) {
        return IsLetter(byte) || byte == '*' || IsDigit(byte) || IsBlank(byte);
    });
}

std::vector<Sequence> ParsePlain(std::string_view text, std::string_view file_name) {
    std::vector<Sequence> records(1);
    records.front().name = std::string(file_name);
    TakeResidues(text, records.front(), 1);
    RequireResidues(records);
    return records;
}

// Returns the first nonblank line untrimmed, so leading blanks hide a signature: "  >s1" matches
// no format and then fails IsPlainText on ">".
std::string_view FirstLine(std::string_view text) {
    Lines lines(text);
    std::string_view line;
    while (lines.Next(line))
        if (!TrimBlanks(line).empty()) return line;
    return {};
}

// An EMBL ID line is reported as UniProt here, and ParseEmblLike tells the two apart. LOCUS and ID
// must be whole keys, so a first line "IDENTICAL" has no signature.
std::optional<SequenceFormat> FormatOfSignature(std::string_view text) {
    const std::string_view line = FirstLine(text);
    if (StartsWith(line, ">")) return SequenceFormat::Fasta;
    if (StartsWith(line, "# STOCKHOLM")) return SequenceFormat::Stockholm;
    if (StartsWith(line, "CLUSTAL")) return SequenceFormat::Clustal;
    if (HasKey(line, "LOCUS")) return SequenceFormat::GenBank;
    if (HasKey(line, "ID")) return SequenceFormat::UniProt;
    return std::nullopt;
}

std::string_view WithoutByteOrderMark(std::string_view text) {
    // Removes the three-byte mark once, and only at the very start of the text.
    if (StartsWith(text, "\xEF\xBB\xBF")) text.remove_prefix(3);
    return text;
}

}  // namespace

std::string_view FormatName(SequenceFormat format) {
    switch (format) {
        case SequenceFormat::Chain:
            return "chain file";
        case SequenceFormat::Fasta:
            return "FASTA";
        case SequenceFormat::UniProt:
            return "UniProt";
        case SequenceFormat::Embl:
            return "EMBL";
        case SequenceFormat::GenBank:
            return "GenBank";
        case SequenceFormat::Stockholm:
            return "Stockholm";
        case SequenceFormat::Clustal:
            return "Clustal";
        case SequenceFormat::Plain:
            return "plain sequence";
    }
    // Reached only for a value outside the enumerators.
    return "plain sequence";
}

// Counts ASCII letters after folding lower case by subtracting 32, ignoring "*", digits and other
// bytes. The residues are nucleotides when at least 90% of the letters are A, C, G, T, U or N.
// With 20 letters, 18 such give 180 >= 180, which is true, and 17 give 170, which is false. No
// letters give false.
bool IsNucleotideSequence(std::string_view residues) {
    std::size_t letters = 0;
    std::size_t plain_bases = 0;
    for (const char residue : residues) {
        const char upper =
            (residue >= 'a' && residue <= 'z') ? static_cast<char>(residue - 32) : residue;
        if (upper < 'A' || upper > 'Z') continue;
        ++letters;
        if (std::string_view("ACGTUN").find(upper) != std::string_view::npos) ++plain_bases;
    }
    return letters > 0 && plain_bases * 10 >= letters * 9;
}

bool HasNoFormatSignature(std::string_view text) {
    return !FormatOfSignature(WithoutByteOrderMark(text));
}

SequenceText ParseSequenceText(std::string_view text, std::string_view file_name) {
    text = WithoutByteOrderMark(text);
    SequenceText result;
    // Every byte is scanned before any format is chosen, so binary data is refused whatever the
    // first line says.
    if (const auto control = std::find_if(text.begin(), text.end(), IsControlByte);
        control != text.end()) {
        Lines lines(text.substr(0, static_cast<std::size_t>(control - text.begin()) + 1));
        std::string_view line;
        while (lines.Next(line)) {
        }
        result.message =
            "holds binary data, not text: " +
            (*control == '\0' ? std::string("a NUL byte") : "control byte " + HexByte(*control)) +
            " in " + LineText(lines.number());
        return result;
    }
    try {
        const std::optional<SequenceFormat> format = FormatOfSignature(text);
        // Without a signature, only text of letters, "*", digits and blanks is read, as one plain
        // sequence.
        if (!format && !IsPlainText(text)) {
            result.message =
                std::string("is none of the sequence formats that are read: ") + kReadFormats;
            return result;
        }
        result.format = format.value_or(SequenceFormat::Plain);
        switch (result.format) {
            case SequenceFormat::Fasta:
                result.records = ParseFasta(text, file_name);
                break;
            case SequenceFormat::UniProt:
            case SequenceFormat::Embl:
                // result.format is passed by reference, so an Embl found in an ID line becomes the
                // reported format.
                result.records = ParseEmblLike(text, result.format);
                break;
            case SequenceFormat::GenBank:
                result.records = ParseGenBank(text);
                break;
            case SequenceFormat::Stockholm:
                result.records = ParseStockholm(text);
                break;
            case SequenceFormat::Clustal:
                result.records = ParseClustal(text);
                break;
            case SequenceFormat::Plain:
            case SequenceFormat::Chain:
                // The view is empty here when the text was empty or held only the byte order mark.
                // A text of blanks goes on to ParsePlain instead, where RequireResidues refuses
                // it.
                if (text.empty()) {
                    result.message = "the file is empty";
                    return result;
                }
                result.records = ParsePlain(text, file_name);
                break;
        }
    } catch (const Refusal& refusal) {
        result.records.clear();
        result.message = refusal.message;
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace dotplot
