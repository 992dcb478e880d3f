// SPDX-License-Identifier: MIT
#include "plot/data/features.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

#include "sequence_file.h"
#include "sequence_formats.h"

namespace dotplot {

namespace {

// Six ASCII whitespace bytes count as blank, and Trim, Indent, FirstWord, CollapseBlanks and the
// location parser all use this same set.
bool IsBlank(char byte) {
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\v' || byte == '\f' ||
           byte == '\r';
}
bool IsDigit(char byte) { return byte >= '0' && byte <= '9'; }

// Returns a view into the caller's text, so the result is only valid while that text lives. Blanks
// at both ends are removed and inner ones stay.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool StartsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

// ASCII only: bytes outside A–Z, UTF-8 bytes included, are copied unchanged. FinishEntry uses it
// so "source", "SOURCE" and "Source" all match.
std::string LowerCase(std::string_view text) {
    std::string lower(text);
    for (char& byte : lower)
        if (byte >= 'A' && byte <= 'Z') byte = static_cast<char>(byte - 'A' + 'a');
    return lower;
}

// Runs of blanks as one blank, none at either end.
std::string CollapseBlanks(std::string_view text) {
    std::string collapsed;
    bool blank = false;
    // A blank is written only when a non-blank byte follows it, so a trailing run adds none; for
    // example "  a \t b " gives "a b".
    for (const char byte : Trim(text)) {
        if (IsBlank(byte)) {
            blank = true;
            continue;
        }
        if (blank) collapsed += ' ';
        blank = false;
        collapsed += byte;
    }
    return collapsed;
}

// Plain digits as a position from 1; nothing for 0, no digits or more than a position holds.
std::optional<std::uint64_t> Position(std::string_view digits) {
    // At most 18 digits keeps the value below 10^18, far inside 64 bits, so the multiply below can
    // never overflow. A longer number is refused even where it would fit.
    if (digits.empty() || digits.size() > 18) return std::nullopt;
    std::uint64_t value = 0;
    for (const char digit : digits) {
        // Any other byte, a sign or a blank included, makes the whole text no position.
        if (!IsDigit(digit)) return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(digit - '0');
    }
    // Positions count from 1, so "0" and "000" are refused after the digits are read.
    if (value == 0) return std::nullopt;
    return value;
}

// ---- Locations of the INSDC feature table.

class LocationParser {
  public:
    // Every blank is dropped first, wherever it stands. A location broken over lines, or written
    // "340 .. 565", therefore reads the same as "340..565", and at_ indexes this stripped copy.
    explicit LocationParser(std::string_view text) {
        for (const char byte : text)
            if (!IsBlank(byte)) text_ += byte;
    }

    // at_, list_seen_ and reason_ are never reset, so each parser reads its text once;
    // ParseFeatureLocation makes a fresh one for every call.
    LocationRead Parse() {
        LocationRead read;
        if (text_.empty()) return Failed("it has no location");
        if (!Node(read.shape)) return Failed(reason_);
        // Text left after one whole location, such as "1..5,7..9" with no list around it, is
        // refused rather than read in part.
        if (at_ != text_.size()) return Failed("it is not a location that is read");
        // Segments come out in the order they were read. Sorting by first, then last, turns
        // "complement(join(500..600,100..200))" into 100..200, 500..600.
        std::sort(read.shape.segments.begin(), read.shape.segments.end(),
                  [](const FeatureSegment& a, const FeatureSegment& b) {
                      return std::tie(a.first, a.last) < std::tie(b.first, b.last);
                  });
        read.ok = true;
        return read;
    }

  private:
    static LocationRead Failed(std::string reason) {
        LocationRead read;
        read.reason = std::move(reason);
        return read;
    }

    // Only the first reason is kept, so a later Fail on the way back out cannot replace a more
    // precise one. It always returns false, so callers can return it directly.
    bool Fail(std::string reason) {
        if (reason_.empty()) reason_ = std::move(reason);
        return false;
    }

    // Moves the cursor past the word only on a full match. Near the end, compare sees a shorter
    // piece and fails, so at_ never passes the text's size.
    bool Accept(std::string_view word) {
        if (text_.compare(at_, word.size(), word) != 0) return false;
        at_ += word.size();
        return true;
    }

    // Recursive descent: complement and the three lists wrap further nodes, and anything else must
    // be a range. Every range of the nesting goes into the one shape, so nesting flattens into one
    // list of segments plus flags.
    bool Node(Feature& shape) {
        if (Accept("complement(")) {
            shape.complement = true;
            if (!Node(shape)) return false;
            return Accept(")") || Fail("a parenthesis is not closed");
        }
        for (const std::string_view list : {"join(", "order(", "bond("}) {
            if (!Accept(list)) continue;
            // Only the first list met decides joined: "join(1..5,order(8..9))" is joined, while
            // "order(join(...))" and "bond(...)" are not.
            if (!list_seen_) shape.joined = list == "join(";
            list_seen_ = true;
            // Items are read while a comma follows. An empty item, as in "join(1..5,)", finds no
            // digits in Point and is refused.
            do {
                if (!Node(shape)) return false;
            } while (Accept(","));
            return Accept(")") || Fail("a parenthesis is not closed");
        }
        // Tested only where a node begins, so a gap gets its own reason instead of the general one
        // Point would give for the letters.
        if (StartsWith(std::string_view(text_).substr(at_), "gap(")) return Fail("it is a gap");
        return Range(shape);
    }

    // One end of a range: a position, "<" or ">" before it for an open end.
    bool Point(Feature& shape, std::uint64_t& position) {
        // Either mark may stand before either end. Each mark only sets its flag on the whole
        // feature and leaves the position as written.
        if (Accept("<")) shape.open_start = true;
        if (Accept(">")) shape.open_end = true;
        const std::size_t from = at_;
        while (at_ < text_.size() && IsDigit(text_[at_])) ++at_;
        // With no digits here, the reason depends on what follows. A "?" means an unknown
        // position. Letters running into a ":" before the next "(", ")" or "," are read as an
        // accession, as in "J00194.1:100..202".
        if (at_ == from) {
            if (at_ < text_.size() && text_[at_] == '?') return Fail("its position is unknown");
            const std::size_t colon = text_.find(':', at_);
            if (colon != std::string::npos && colon < text_.find_first_of("(),", at_))
                return Fail("it lies on another entry");
            return Fail("it is not a location that is read");
        }
        // Digits were found, so Position can fail here only for a zero or more than 18 digits.
        const std::optional<std::uint64_t> value =
            Position(std::string_view(text_).substr(from, at_ - from));
        if (!value) return Fail("it names no position from 1");
        position = *value;
        // These checks refuse numbers that name no single position: "123^124", "102.110" (one dot;
        // ".." is left for Range) and a number followed by ":".
        if (at_ < text_.size() && text_[at_] == '^')
            return Fail("it lies between two positions, on none of them");
        if (at_ < text_.size() && text_[at_] == '.' &&
            (at_ + 1 >= text_.size() || text_[at_ + 1] != '.'))
            return Fail("it is one position of a range, not known which");
        if (at_ < text_.size() && text_[at_] == ':') return Fail("it lies on another entry");
        return true;
    }

    // A lone point is a one-position segment: "467" is 467..467. With "..", the second point
    // becomes the last position, and "565..340" is refused, not swapped.
    bool Range(Feature& shape) {
        FeatureSegment segment;
        if (!Point(shape, segment.first)) return false;
        segment.last = segment.first;
        if (Accept("..") && !Point(shape, segment.last)) return false;
        if (segment.last < segment.first) return Fail("its start lies after its end");
        shape.segments.push_back(segment);
        return true;
    }

    std::string text_;
    std::size_t at_ = 0;
    bool list_seen_ = false;
    std::string reason_;
};

// ---- Feature tables.

struct Qualifier {
    std::string name;
    std::string value;
};

// One entry, gathered from its key line and the continuation lines before the next key line.
// FinishEntry turns it into a Feature or a skip note.
struct TableEntry {
    std::string key;
    std::string location;
    std::string description;  // UniProt's older lines: the text after the two positions
    // Set when the key line had the older "KEY FROM TO DESCRIPTION" form. Continuation text before
    // any qualifier then extends description instead of location.
    bool older_uniprot = false;
    std::vector<Qualifier> qualifiers;
    // Whether the last qualifier's quoted value is still open, so that the next line continues it.
    bool in_quotes = false;
    // The key line's number, which skip notes cite.
    std::uint64_t line = 0;
};

// A UniProt position of the older lines: digits, "<", ">" or "?".
bool IsOlderPosition(std::string_view word) {
    // "?" is accepted so that an older line with an unknown end still counts as a position pair.
    // The location parser then refuses it as unknown.
    return !word.empty() && std::all_of(word.begin(), word.end(), [](char byte) {
        return IsDigit(byte) || byte == '<' || byte == '>' || byte == '?';
    });
}

// Measured on the untrimmed line, because the column where the text starts tells a key line from a
// continuation line.
std::size_t Indent(std::string_view line) {
    std::size_t indent = 0;
    while (indent < line.size() && IsBlank(line[indent])) ++indent;
    return indent;
}

// Both parts are trimmed views into the same text, and one word gives an empty rest: "DOMAIN  33
// 120 X" gives "DOMAIN" and "33 120 X".
std::pair<std::string_view, std::string_view> FirstWord(std::string_view text) {
    text = Trim(text);
    const auto blank = std::find_if(text.begin(), text.end(), IsBlank);
    const auto split = static_cast<std::size_t>(blank - text.begin());
    return {text.substr(0, split), Trim(text.substr(split))};
}

std::size_t CountQuotes(std::string_view text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '"'));
}

// Called only for text that begins with "/". A qualifier without "=", such as "/pseudo", keeps an
// empty value.
void StartQualifier(TableEntry& entry, std::string_view text) {
    text.remove_prefix(1);  // the "/"
    Qualifier qualifier;
    const std::size_t equals = text.find('=');
    qualifier.name = std::string(Trim(text.substr(0, equals)));
    if (equals != std::string_view::npos) {
        std::string_view value = text.substr(equals + 1);
        if (!value.empty() && value.front() == '"') {
            value.remove_prefix(1);
            // The parity of the quotes left after the opening one tells whether the value closes
            // on this line. In "abc" one quote is left, odd, so it closes and the last quote is
            // dropped. In "abc with no closing quote none is left, even, so later lines continue
            // it. A doubled quote adds two and leaves the parity as it was.
            entry.in_quotes = CountQuotes(value) % 2 == 0;
            if (!entry.in_quotes && !value.empty() && value.back() == '"') value.remove_suffix(1);
        }
        qualifier.value = std::string(value);
    }
    entry.qualifiers.push_back(std::move(qualifier));
}

void ContinueEntry(TableEntry& entry, std::string_view text) {
    // While a quoted value is open, every line belongs to it, even one that begins with "/".
    if (entry.in_quotes) {
        std::string_view more = text;
        // The same parity rule as in StartQualifier: an odd count on this line closes the value.
        entry.in_quotes = CountQuotes(more) % 2 == 0;
        if (!entry.in_quotes && !more.empty() && more.back() == '"') more.remove_suffix(1);
        std::string& value = entry.qualifiers.back().value;
        // A translation's residues run on without blanks; words have one between lines.
        if (entry.qualifiers.back().name != "translation") value += ' ';
        value += more;
        return;
    }
    // Outside quotes, a line that begins with "/" opens a new qualifier, and any other line
    // continues the entry's last part.
    if (!text.empty() && text.front() == '/') return StartQualifier(entry, text);
    if (entry.qualifiers.empty()) {
        if (entry.older_uniprot) {
            entry.description += ' ';
            entry.description += text;
        } else {
            // Appended without a blank, because the parser drops blanks anyway and a position
            // split across lines must not gain one.
            entry.location += text;  // a location continued on the next line
        }
        return;
    }
    // An unquoted value that runs on to the next line, with one blank between the parts.
    entry.qualifiers.back().value += ' ';
    entry.qualifiers.back().value += text;
}

// UniProt's text without its evidence ("{ECO:0000255|PROSITE-ProRule:PRU00316}") and
// its closing full stop.
std::string UniProtName(std::string_view text) {
    std::string name;
    // depth counts nesting, so nested braces and all text inside them are dropped. A "}" with no
    // open brace before it stays as text.
    int depth = 0;
    for (const char byte : text) {
        if (byte == '{') ++depth;
        if (depth == 0) name += byte;
        if (byte == '}' && depth > 0) --depth;
    }
    // Strips every trailing ".", ";" and blank, so "Fibronectin type-III 1 {ECO:...}." becomes
    // "Fibronectin type-III 1".
    while (!name.empty() && (name.back() == '.' || name.back() == ';' || IsBlank(name.back())))
        name.pop_back();
    return CollapseBlanks(name);
}

// The first qualifier with that name wins. Absent ones give an empty string, which EntryName
// treats as no name.
std::string QualifierValue(const TableEntry& entry, std::string_view name) {
    for (const Qualifier& qualifier : entry.qualifiers)
        if (qualifier.name == name) return CollapseBlanks(qualifier.value);
    return {};
}

std::string EntryName(const TableEntry& entry, bool uniprot) {
    // For UniProt, the name is the older line's description, or else its "/note", with the
    // evidence stripped in either case.
    if (uniprot)
        return UniProtName(entry.older_uniprot ? entry.description : QualifierValue(entry, "note"));
    // What names a feature best, before what only describes it.
    for (const std::string_view name :
         {"label", "gene", "product", "region_name", "site_type", "standard_name", "name",
          "bound_moiety", "note", "locus_tag"}) {
        // An empty value falls through to the next name on the list, so an empty "/gene" does not
        // end the search.
        if (std::string value = QualifierValue(entry, name); !value.empty()) return value;
    }
    return {};
}

std::string SkipNote(std::uint64_t line, std::string_view type, std::string_view location,
                     std::string_view reason) {
    return "line " + std::to_string(line) + ": " + std::string(type) + " at " +
           std::string(location) + " is not shown: " + std::string(reason);
}

void FinishEntry(const TableEntry& entry, bool uniprot, std::uint64_t length,
                 FeatureTableRead& read) {
    // The source feature spans the whole entry, so it is never a track. Case is ignored.
    if (LowerCase(entry.key) == "source") return;
    LocationRead location = ParseFeatureLocation(entry.location);
    if (!location.ok) {
        // The note quotes the location as the entry held it, before the parser dropped its blanks.
        read.skipped.push_back(SkipNote(entry.line, entry.key, entry.location, location.reason));
        return;
    }
    Feature feature = std::move(location.shape);
    feature.type = entry.key;
    feature.name = EntryName(entry, uniprot);
    // A UniProt bond joins its two residues, not the stretch between them.
    if (uniprot && (entry.key == "DISULFID" || entry.key == "CROSSLNK") &&
        feature.segments.size() == 1 &&
        feature.segments.front().first != feature.segments.front().last) {
        // For example, DISULFID 30..85 becomes the segments 30..30 and 85..85, not joined, so the
        // track marks the two residues.
        const FeatureSegment bond = feature.segments.front();
        feature.segments = {{bond.first, bond.first}, {bond.last, bond.last}};
        feature.joined = false;
    }
    // A feature is left out whole when any segment passes the record's end, and a length of 0
    // leaves every feature out.
    if (feature.segments.back().last > length ||
        std::any_of(feature.segments.begin(), feature.segments.end(),
                    [length](const FeatureSegment& segment) { return segment.last > length; })) {
        read.skipped.push_back(
            SkipNote(entry.line, entry.key, entry.location,
                     "it reaches beyond the record's " + std::to_string(length) + " residues"));
        return;
    }
    read.features.push_back(std::move(feature));
}

// ---- GFF3.

struct GffRefusal {
    // Thrown by RefuseGff from deep inside line reading and caught only in ParseGff3, which turns
    // it into the refusal message.
    std::string message;
};

[[noreturn]] void RefuseGff(std::uint64_t line, std::string what) {
    throw GffRefusal{"line " + std::to_string(line) + ": " + std::move(what)};
}

// Returns -1 for any byte that is not a hexadecimal digit, in either case.
int HexValue(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    return -1;
}

std::string PercentDecoded(std::string_view text, std::uint64_t line) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index] != '%') {
            decoded += text[index];
            continue;
        }
        // Bounds are checked before reading either digit, so a "%" or "%4" at the end is refused
        // rather than read past the text. "%3B" decodes to ";".
        const int high = index + 1 < text.size() ? HexValue(text[index + 1]) : -1;
        const int low = index + 2 < text.size() ? HexValue(text[index + 2]) : -1;
        if (high < 0 || low < 0)
            RefuseGff(line, "\"" + std::string(text.substr(index, 3)) +
                                "\" is no percent escape (\"%\" and two hexadecimal digits)");
        // The decoded byte may be any value, since the control-byte check runs on the raw line
        // before decoding.
        decoded += static_cast<char>(high * 16 + low);
        index += 2;
    }
    return decoded;
}

// Always gives at least one piece, and adjacent or trailing separators give empty pieces: "a\t\tb"
// is three columns, and a line without a tab is one.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    while (true) {
        const std::size_t at = text.find(separator);
        pieces.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return pieces;
        text.remove_prefix(at + 1);
    }
}

std::uint64_t GffPosition(std::string_view text, std::string_view column, std::uint64_t line) {
    const std::optional<std::uint64_t> position = Position(text);
    if (!position)
        RefuseGff(line, "its " + std::string(column) + " \"" + std::string(text) +
                            "\" is no position from 1");
    return *position;
}

// by_id maps a (seqid, ID) pair to the index of the first feature with that pair. The indices stay
// valid because features are only appended while reading.
void ReadGffLine(std::string_view line, std::uint64_t number, Gff3Read& read,
                 std::map<std::pair<std::string, std::string>, std::size_t>& by_id) {
    // Exactly nine columns are required, so a trailing tab adds an empty tenth and the line is
    // refused.
    const std::vector<std::string_view> columns = Split(line, '\t');
    if (columns.size() != 9)
        RefuseGff(number, "it has " + std::to_string(columns.size()) +
                              (columns.size() == 1 ? " column" : " columns") +
                              " separated by tabs, where a GFF3 line has 9");
    // The source, score and phase columns (indices 1, 5 and 7) are neither read nor checked.
    Gff3Feature gff;
    gff.line = number;
    gff.seqid = PercentDecoded(columns[0], number);
    if (gff.seqid.empty()) RefuseGff(number, "it names no sequence");
    gff.feature.type = PercentDecoded(columns[2], number);
    if (gff.feature.type.empty()) RefuseGff(number, "it has no type");
    const std::uint64_t start = GffPosition(columns[3], "start", number);
    const std::uint64_t end = GffPosition(columns[4], "end", number);
    if (start > end)
        RefuseGff(number, "its start " + std::to_string(start) + " lies after its end " +
                              std::to_string(end));
    gff.feature.segments.push_back({start, end});
    const std::string_view strand = columns[6];
    if (strand != "+" && strand != "-" && strand != "." && strand != "?")
        RefuseGff(number, "its strand \"" + std::string(strand) +
                              "\" is none of \"+\", \"-\", \".\" and \"?\"");
    // "." and "?" both read as the forward strand, and only "-" sets complement.
    gff.feature.complement = strand == "-";
    std::string name;
    // "." or an empty column means the line has no attributes.
    if (columns[8] != "." && !columns[8].empty()) {
        for (const std::string_view attribute : Split(columns[8], ';')) {
            if (Trim(attribute).empty()) continue;
            const std::size_t equals = attribute.find('=');
            if (equals == std::string_view::npos)
                RefuseGff(number, "its attribute \"" + std::string(attribute) +
                                      "\" has no \"=\" between its tag and its value");
            // Only ID and Name are used, but every attribute is still checked for "=" and for
            // broken escapes. When a tag repeats, its last value wins.
            const std::string tag = PercentDecoded(Trim(attribute.substr(0, equals)), number);
            std::string value = PercentDecoded(attribute.substr(equals + 1), number);
            if (tag == "ID") gff.id = value;
            if (tag == "Name") name = value;
        }
    }
    gff.feature.name = name.empty() ? gff.id : name;
    if (!gff.id.empty()) {
        // try_emplace keeps the first index for a key, so later lines with the same record and ID
        // join that first feature. The same ID on another record makes a separate feature.
        const auto [found, added] = by_id.try_emplace({gff.seqid, gff.id}, read.features.size());
        // Only a line of the same type is merged. A line that shares the ID but has another type
        // becomes a separate feature, and by_id still points at the first.
        if (!added && read.features[found->second].feature.type == gff.feature.type) {
            Feature& whole = read.features[found->second].feature;
            whole.segments.push_back({start, end});
            std::sort(
                whole.segments.begin(), whole.segments.end(),
                [](const FeatureSegment& a, const FeatureSegment& b) { return a.first < b.first; });
            whole.joined = true;
            // A Name on a later part replaces a label that was only the ID fallback; an earlier
            // Name stays.
            if (whole.name == gff.id && !name.empty()) whole.name = name;
            return;
        }
    }
    read.features.push_back(std::move(gff));
}

// Tab, CR, LF, VT and FF are allowed. Every other byte below 0x20, and 0x7F, counts as binary.
// Bytes from 0x80 up pass, so UTF-8 text is read.
bool IsControlByte(char byte) {
    const auto code = static_cast<unsigned char>(byte);
    return (code < 0x20 && !IsBlank(byte)) || code == 0x7F;
}

// The record of the axis that a GFF3 sequence name names: its offset along the axis and
// its length; nothing where no record has the name.
struct AxisRecord {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    std::string_view name;
};
// An axis without record spans is matched as one record, named by the sequence's own name and
// starting at offset 0. Names match exactly, case included, and the first record with the name
// wins.
std::optional<AxisRecord> RecordNamed(const Sequence& sequence, std::string_view seqid) {
    if (sequence.records.empty()) {
        if (sequence.name != seqid) return std::nullopt;
        return AxisRecord{0, sequence.residues.size(), sequence.name};
    }
    for (const RecordSpan& record : sequence.records)
        if (record.name == seqid) return AxisRecord{record.start, record.length, record.name};
    return std::nullopt;
}

constexpr std::size_t kNotesListed = 3;

// For example, five names joined by ", " give "a, b, c; and 2 more". The tail always uses "; ",
// whatever the separator.
std::string ListedNotes(const std::vector<std::string>& notes, std::string_view separator = "; ") {
    std::string text;
    for (std::size_t index = 0; index < notes.size() && index < kNotesListed; ++index)
        text += (index == 0 ? std::string() : std::string(separator)) + notes[index];
    if (notes.size() > kNotesListed)
        text += "; and " + std::to_string(notes.size() - kNotesListed) + " more";
    return text;
}

}  // namespace

LocationRead ParseFeatureLocation(std::string_view location) {
    return LocationParser(location).Parse();
}

FeatureTableRead ParseFeatureTable(const std::vector<FeatureLine>& lines, bool uniprot,
                                   std::uint64_t length) {
    FeatureTableRead read;
    std::optional<TableEntry> entry;
    // Lines before the first key line have no entry to continue, so they are dropped.
    for (const FeatureLine& line : lines) {
        const std::string_view text = Trim(line.text);
        if (text.empty()) continue;
        // A key starts at the sixth column; its location and qualifiers continue from the
        // twenty-second (UniProt's older descriptions from the thirty-fifth).
        if (Indent(line.text) <= 10 && text.front() != '/') {
            // An entry is finished only when the next key line arrives, which is why the last
            // entry needs the extra FinishEntry after the loop.
            if (entry) FinishEntry(*entry, uniprot, length, read);
            entry.emplace();
            entry->line = line.number;
            const auto [key, rest] = FirstWord(text);
            entry->key = std::string(key);
            const auto [from, after_from] = FirstWord(rest);
            const auto [to, description] = FirstWord(after_from);
            // The older form needs both words after the key to be positions. "DOMAIN 33 120
            // Fibronectin" gives location "33..120" and description "Fibronectin", and "CHAIN 1 1"
            // gives "1". A line such as "DOMAIN 33..120" fails the test and keeps "33..120" as its
            // location.
            if (uniprot && IsOlderPosition(from) && IsOlderPosition(to)) {
                entry->older_uniprot = true;
                entry->location =
                    from == to ? std::string(from) : std::string(from) + ".." + std::string(to);
                entry->description = std::string(description);
            } else {
                entry->location = std::string(rest);
            }
            continue;
        }
        // Continuation lines are passed in trimmed, so only the indent of key lines matters.
        if (entry) ContinueEntry(*entry, text);
    }
    if (entry) FinishEntry(*entry, uniprot, length, read);
    return read;
}

Gff3Read ParseGff3(std::string_view text) {
    Gff3Read read;
    std::map<std::pair<std::string, std::string>, std::size_t> by_id;
    std::uint64_t number = 0;
    try {
        // A UTF-8 byte order mark at the very start is skipped and is not counted as a line.
        if (StartsWith(text, "\xEF\xBB\xBF")) text.remove_prefix(3);
        while (!text.empty()) {
            // A line ends at CR LF, a lone CR or a lone LF, and CR LF counts once: "a\r\nb" is two
            // lines, "a\r\rb" three.
            const std::size_t end = text.find_first_of("\r\n");
            std::string_view line = text.substr(0, end);
            ++number;
            if (end == std::string_view::npos) {
                text = {};
            } else {
                const bool crlf =
                    text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
                text.remove_prefix(end + (crlf ? 2 : 1));
            }
            // Checked before the blank test, so a line made only of control bytes is still
            // refused.
            if (const auto control = std::find_if(line.begin(), line.end(), IsControlByte);
                control != line.end())
                RefuseGff(number, *control == '\0' ? "it holds binary data: a NUL byte"
                                                   : "it holds binary data: a control byte");
            if (Trim(line).empty()) continue;
            if (line.front() == '#') {
                // Nothing after "##FASTA" is examined, so sequence data there cannot cause a
                // refusal.
                if (StartsWith(line, "##FASTA")) break;
                if (StartsWith(line, "##gff-version")) {
                    // 13 is the length of "##gff-version". "3", or anything that begins with "3.",
                    // passes; "2" or no version at all is refused.
                    const std::string_view version = Trim(line.substr(13));
                    if (version != "3" && !StartsWith(version, "3."))
                        RefuseGff(number, "GFF version " + std::string(version) +
                                              " is not read, only GFF3");
                }
                continue;
            }
            ReadGffLine(line, number, read, by_id);
        }
    } catch (const GffRefusal& refusal) {
        // One bad line refuses the whole text. Features read before it are dropped, so a caller
        // never gets half a file.
        read.features.clear();
        read.message = refusal.message;
        return read;
    }
    read.ok = true;
    return read;
}

Gff3Read ReadGff3File(const std::filesystem::path& file) {
    TextFileRead text = ReadTextFile(file);
    if (!text.ok) {
        Gff3Read read;
        read.message = text.message;
        return read;
    }
    Gff3Read read = ParseGff3(text.text);
    if (!read.ok) read.message = file.string() + ": " + read.message + ".";
    return read;
}

// Counts features, not lines, so parts merged by their ID count once.
std::size_t MatchingGff3Features(const Sequence& sequence, const Gff3Read& gff) {
    return static_cast<std::size_t>(
        std::count_if(gff.features.begin(), gff.features.end(), [&](const Gff3Feature& feature) {
            return RecordNamed(sequence, feature.seqid).has_value();
        }));
}

std::string AddGff3Features(Sequence& sequence, const Gff3Read& gff, std::string_view file_name,
                            bool quiet_unmatched) {
    std::vector<std::string> skipped;
    std::size_t matched = 0;
    for (const Gff3Feature& gff_feature : gff.features) {
        const std::optional<AxisRecord> record = RecordNamed(sequence, gff_feature.seqid);
        // Features of other records are passed over here; only the case where none matched at all
        // is reported.
        if (!record) continue;
        ++matched;
        const Feature& feature = gff_feature.feature;
        // Checked against the named record's own length, by its last segment, before shifting, so
        // the feature cannot run into a record laid after it.
        if (feature.segments.back().last > record->length) {
            skipped.push_back("line " + std::to_string(gff_feature.line) + ": " + feature.type +
                              " at " + std::to_string(feature.segments.front().first) + ".." +
                              std::to_string(feature.segments.back().last) +
                              " reaches beyond the " + std::to_string(record->length) +
                              " residues of " + std::string(record->name));
            continue;
        }
        // ShiftFeatures takes a vector, so the one feature is copied into a vector of its own.
        std::vector<Feature> added(1, feature);
        // For example, a record at offset 1000 moves a feature at 5..20 to 1005..1020 along the
        // axis.
        ShiftFeatures(added, record->offset);
        sequence.features.push_back(std::move(added.front()));
    }
    std::string note;
    // When nothing matched, the note lists the file's distinct sequence names in order of first
    // appearance, at most three. A file with no features says so instead.
    if (matched == 0 && !quiet_unmatched) {
        std::vector<std::string> names;
        for (const Gff3Feature& feature : gff.features)
            if (std::find(names.begin(), names.end(), feature.seqid) == names.end())
                names.push_back(feature.seqid);
        note = std::string(file_name) + (names.empty()
                                             ? std::string(" holds no features")
                                             : " names no record of " + sequence.name +
                                                   " (it names " + ListedNotes(names, ", ") + ")");
    }
    if (!skipped.empty()) {
        if (!note.empty()) note += "; ";
        note += std::string(file_name) + ": " + ListedNotes(skipped);
    }
    return note;
}

// The offset is added to both ends of every segment. Types, names and flags stay as they were.
void ShiftFeatures(std::vector<Feature>& features, std::uint64_t offset) {
    for (Feature& feature : features)
        for (FeatureSegment& segment : feature.segments) {
            segment.first += offset;
            segment.last += offset;
        }
}

}  // namespace dotplot
