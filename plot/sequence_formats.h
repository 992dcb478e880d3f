// SPDX-License-Identifier: MIT
// The text of the sequence files that sequence databases and alignment programs hand out,
// told apart by their content: FASTA (also aligned), UniProt/Swiss-Prot and EMBL entries,
// GenBank and GenPept entries, Stockholm and Clustal alignments, and a plain sequence. Each
// gives its records, in the file's order.
//
// A record's residues are the letters and "*" of its sequence, as the file holds them (case
// kept); digits, blanks and the gap characters "-", "." and "~" are no residues and are
// dropped, so that positions count from 1 within each record as the databases number them.
// Any other character among the residues is refused, never read as a residue.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "plot/data/features.h"

namespace dotplot {

// A record laid along an axis with others: its name and where its residues are, `start` the
// axis position (from 0) of its first.
struct RecordSpan {
    std::string name;
    std::uint64_t start = 0;
    std::uint64_t length = 0;
    friend bool operator==(const RecordSpan&, const RecordSpan&) = default;
};

struct Sequence {
    // The record's identifier: a FASTA header's first word, the ID name of a UniProt or EMBL
    // entry (without its ";"), a GenBank LOCUS name, a Stockholm or Clustal row's name; the
    // file's name for a chain file, a plain sequence or a FASTA record without identifier.
    std::string name;
    std::string residues;  // one byte a residue, as the file holds them
    // What the file says the record is (the rest of a FASTA header, a DE or DEFINITION
    // line, a Stockholm row's DE markup); may be empty.
    std::string description{};
    bool gaps_dropped = false;  // the record held gap characters, now dropped
    // Where the axis holds several records laid end to end (JoinRecords), each of them;
    // empty for a single record.
    std::vector<RecordSpan> records{};
    // Read from a chain file, whose bytes the conversion compares exactly; the letters of
    // every other format pair in either case.
    bool from_chain_file = false;
    // The features of its file's feature table (UniProt or EMBL "FT" lines, GenBank's
    // FEATURES) and of GFF3 files added, at positions along the axis; and a note on each
    // feature left out because it cannot be placed exactly ("line 40: CDS at 102.110 ...").
    std::vector<Feature> features{};
    std::vector<std::string> skipped_features{};
};

enum class SequenceFormat { Chain, Fasta, UniProt, Embl, GenBank, Stockholm, Clustal, Plain };

// "FASTA", "UniProt", "EMBL", "GenBank", "Stockholm", "Clustal", "plain sequence", "chain file".
[[nodiscard]] std::string_view FormatName(SequenceFormat format);

// The formats that are read, as a refusal lists them.
inline constexpr char kReadFormats[] =
    "FASTA, UniProt/Swiss-Prot or EMBL text, GenBank or GenPept, Stockholm, Clustal, a plain "
    "sequence (letters, \"*\", digits and blanks) or a chain file (.ptn), any of them "
    "gzip-compressed";

struct SequenceText {
    bool ok = false;
    std::string message;  // why the text was refused, without the file's name; empty when read
    SequenceFormat format = SequenceFormat::Plain;
    std::vector<Sequence> records;  // at least one, each with residues, when read
};

// Reads the text of a sequence file (without gzip compression; a UTF-8 byte-order mark at its
// start is skipped; lines end in CR LF, LF or CR alike). `file_name` names the records that
// carry no name of their own. Refused: text that is none of the formats (a NUL or another
// control byte makes it binary data), a record without residues, a character among the
// residues that is neither a residue nor a gap, an entry cut short (no "//" at its end, no
// SQ or ORIGIN line, an ORIGIN without residues), and a record longer than a plot's
// positions reach.
[[nodiscard]] SequenceText ParseSequenceText(std::string_view text, std::string_view file_name);

// Whether the residues are those of DNA or RNA rather than of a protein: at least nine in ten
// of their letters A, C, G, T, U or N, any case (a stop `*` is no letter). A protein is almost
// never written so: its commonest residues (L, E, I, Q, F, P) are no nucleotide codes, so a
// stray X or ambiguity code in a DNA record does not make it a protein.
[[nodiscard]] bool IsNucleotideSequence(std::string_view residues);

// Whether the text's first line is none of the formats' own first lines, so that a chain file
// (whose first line is the chain, whatever it holds) reads it by the chain file's rule.
[[nodiscard]] bool HasNoFormatSignature(std::string_view text);

}  // namespace dotplot
