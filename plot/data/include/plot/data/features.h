// SPDX-License-Identifier: MIT
// The features of a record, as the picture draws them in tracks along its axis: from the
// feature tables of the sequence files themselves (UniProt and EMBL "FT" lines, a GenBank or
// GenPept "FEATURES" table) and from GFF3 files. A feature stands where its file places it
// exactly; one whose location cannot be placed on the record's positions (a position
// between two, one of a range, on another entry, unknown, beyond the record) is left out
// and said so, never put where it might be.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dotplot {

struct Sequence;

// Positions from 1 along the axis that holds the feature, both ends included.
struct FeatureSegment {
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    friend bool operator==(const FeatureSegment&, const FeatureSegment&) = default;
};

struct Feature {
    std::string type;  // "DOMAIN", "CDS", "signal_peptide"
    std::string name;  // what it is called ("Fibronectin type-III 1"); may be empty
    std::vector<FeatureSegment> segments;  // at least one, by their first position
    bool joined = false;                   // its segments are one feature (join), not a set
    bool complement = false;               // on the reverse strand
    bool open_start = false;               // "<": begins before its first position
    bool open_end = false;                 // ">": ends after its last
    friend bool operator==(const Feature&, const Feature&) = default;
};

// The shape a feature table's location gives: its segments (positions from 1 within the
// record), whether joined, its strand and open ends; or why it cannot be placed. Read:
// "467", "340..565", "<345..500", "1..>888", "complement(...)", "join(...)", "order(...)"
// and "bond(...)", nested. Refused: "102.110" (one position of a range), "123^124"
// (between two positions), "J00194.1:100..202" (another entry), "?" (unknown), "gap(...)".
struct LocationRead {
    bool ok = false;
    Feature shape;       // segments, joined, complement, open ends
    std::string reason;  // why not, where not ok
};
[[nodiscard]] LocationRead ParseFeatureLocation(std::string_view location);

// What a feature table of one record gives: its features (positions within the record) and
// a note on each one left out ("line 40: CDS at 102.110: one position of a range").
struct FeatureTableRead {
    std::vector<Feature> features;
    std::vector<std::string> skipped;
};

// The lines of an INSDC feature table (a GenBank FEATURES table's lines, EMBL or UniProt
// "FT" lines with their "FT" blanked), each with its line number in the file. `uniprot`
// also reads UniProt's older lines "KEY FROM TO DESCRIPTION", and a UniProt bond
// (DISULFID, CROSSLNK) as its two positions. The "source" feature, which is the whole
// entry, is no track of its own. `length` is the record's residues: a feature beyond
// them is left out.
struct FeatureLine {
    std::string_view text;
    std::uint64_t number = 0;
};
[[nodiscard]] FeatureTableRead ParseFeatureTable(const std::vector<FeatureLine>& lines,
                                                 bool uniprot, std::uint64_t length);

// ---- GFF3

struct Gff3Feature {
    std::string seqid;  // the record it belongs to, percent-decoded
    std::string id;     // its ID attribute; lines with one ID are the parts of one feature
    Feature feature;    // positions within the record
    std::uint64_t line = 0;
};

struct Gff3Read {
    bool ok = false;
    std::string message;  // why refused ("line 7: ..."), naming the file where read from one
    std::vector<Gff3Feature> features;
};

// Reads GFF3 text: nine columns a line, separated by tabs; "#" lines are comments or
// directives, "##FASTA" ends the features. The label is the Name attribute, else the ID;
// attributes and the sequence name are percent-decoded. Lines sharing an ID on one record
// are one feature, joined. Refused with its line number: a line without nine columns, a
// start or end that is no position from 1 or a start after the end, a strand other than
// "+", "-", "." or "?", an attribute without "=", a broken percent escape, a version other
// than 3, and binary data.
[[nodiscard]] Gff3Read ParseGff3(std::string_view text);
// The same for a file (gzip-compressed or not); the message names the file.
[[nodiscard]] Gff3Read ReadGff3File(const std::filesystem::path& file);

// Adds to the axis `sequence` (one record, or several laid end to end) the GFF3 features
// whose sequence name is one of its records', at their positions along the axis. Returns
// what the user should know: features beyond their record left out, or, `quiet_unmatched`
// false, that no line names any record of the axis. Empty otherwise.
[[nodiscard]] std::string AddGff3Features(Sequence& sequence, const Gff3Read& gff,
                                          std::string_view file_name, bool quiet_unmatched = false);
// How many of the GFF3 features name a record of the axis.
[[nodiscard]] std::size_t MatchingGff3Features(const Sequence& sequence, const Gff3Read& gff);

// The features moved along the axis by `offset` positions, as a record laid after others.
void ShiftFeatures(std::vector<Feature>& features, std::uint64_t offset);

}  // namespace dotplot
