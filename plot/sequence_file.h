// SPDX-License-Identifier: MIT
// Sequence files as biologists have them, in one call for every front end: the records of a
// FASTA, UniProt, EMBL, GenBank, Stockholm or Clustal file or a plain sequence, told apart by
// their content (sequence_formats.h), any of them gzip-compressed; or a chain file (.ptn),
// whose first line is the chain, read exactly as the conversion reads it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "sequence_formats.h"

namespace dotplot {

struct SequenceFileRead {
    bool ok = false;
    std::string message;  // why the file was refused, naming it; empty when read
    SequenceFormat format = SequenceFormat::Plain;
    std::vector<Sequence> records;  // at least one, each with residues, when read
};

// Reads every record of the file. A file named .ptn (any case) whose first line is none of
// the formats' own first lines is a chain file; the name's extension decides nothing else.
// Refused, with a message naming the file: one that cannot be read, an empty file, binary
// data (a NUL or another control byte), damaged gzip data, text that is none of the formats
// (the message lists those that are read), a chain file with an empty first line, and every
// refusal of ParseSequenceText.
[[nodiscard]] SequenceFileRead ReadSequenceRecords(const std::filesystem::path& file);

// The whole text of a file, unpacked where gzip-compressed, for the readers of other text
// files beside the sequences (GFF3). Refused, with a message naming the file, as
// ReadSequenceRecords refuses a file that cannot be read, an empty one or damaged gzip data.
struct TextFileRead {
    bool ok = false;
    std::string text;
    std::string message;
};
[[nodiscard]] TextFileRead ReadTextFile(const std::filesystem::path& file);

// Whether the name ends in the extension of a sequence file (.ptn, .fasta, .fa, .faa, .fna,
// .embl, .gb, .gbk, .gp, .sto, .aln and the like, also followed by .gz), any case.
[[nodiscard]] bool HasSequenceExtension(const std::filesystem::path& file);

}  // namespace dotplot
