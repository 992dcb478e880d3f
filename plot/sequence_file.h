// SPDX-License-Identifier: MIT
// Sequence files as biologists have them: a chain file (its first line is the chain, read
// exactly as the conversion reads it) or a FASTA file (a ">" header line, then the residues
// on lines of any width). Either gives one sequence and the name it goes by.
#pragma once

#include <filesystem>
#include <string>

namespace dotplot {

struct Sequence {
    // The FASTA identifier (the header's first word), else the file's name.
    std::string name;
    std::string residues;  // one byte a residue, as the file holds them
};

struct SequenceReadResult {
    bool ok = false;
    std::string message;  // why the file was refused, naming it; empty when read
    Sequence sequence;
    // A FASTA file with further records after the first, which alone is used.
    bool more_records = false;
};

// A file is read as FASTA when its name ends in .fasta, .fa or .faa (any case) or its first
// byte is ">"; otherwise as a chain file. A FASTA file's first record is used: its header's
// first word is the name, its residue lines joined with every blank and line end dropped.
// Refused, with a message naming the file: one that cannot be read, an empty file, a chain
// file with an empty first line, a FASTA file not starting with a header or whose first
// record holds no residues, a sequence longer than a plot's positions reach, and binary data:
// a NUL byte within the file's first 8 KiB, or a control byte among the residues or in a
// FASTA identifier.
[[nodiscard]] SequenceReadResult ReadSequenceFile(const std::filesystem::path& file);

// Whether the name ends in one of the FASTA extensions.
[[nodiscard]] bool HasFastaExtension(const std::filesystem::path& file);

}  // namespace dotplot
