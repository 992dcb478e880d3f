// SPDX-License-Identifier: MIT
// Substitution matrices: the score of every pair of residues, as similarity plots sum them
// along a diagonal. Built in by name (BLOSUM45, 50, 62, 80 and 90, PAM30, 70 and 250, as NCBI
// distributes them, and the identity), or read from a file in NCBI's text format: "#"
// comment lines, a line of column letters, then one line per letter, the letter and its
// integer scores in the columns' order.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dotplot {

class SubstitutionMatrix {
  public:
    // Scores beyond this are no substitution matrix anyone uses; the bound keeps every
    // window sum of the score engine within its 16-bit lanes for windows up to kLargestWindow.
    static constexpr int kLargestScore = 1000;

    // The matrix's name as the legend shows it: "BLOSUM62", "identity", or the file's name.
    [[nodiscard]] const std::string& name() const { return name_; }
    // The letters that have a row, upper case, in the file's order.
    [[nodiscard]] const std::string& letters() const { return letters_; }

    // Every byte's code: the row of its letter, upper or lower case alike; a byte without
    // a row takes the code of X where the matrix has an X row, else a code of its own that
    // scores the matrix's lowest score against everything.
    [[nodiscard]] std::uint8_t CodeOf(unsigned char residue) const { return codes_[residue]; }
    [[nodiscard]] std::size_t CodeCount() const { return code_count_; }
    [[nodiscard]] int ScoreOfCodes(std::uint8_t code1, std::uint8_t code2) const {
        return scores_[std::size_t{code1} * code_count_ + code2];
    }
    // The score of a residue of sequence 1 against one of sequence 2.
    [[nodiscard]] int Score(char residue1, char residue2) const {
        return ScoreOfCodes(CodeOf(static_cast<unsigned char>(residue1)),
                            CodeOf(static_cast<unsigned char>(residue2)));
    }
    [[nodiscard]] int Highest() const { return highest_; }
    [[nodiscard]] int Lowest() const { return lowest_; }
    // The largest score by magnitude, which bounds a window's sum.
    [[nodiscard]] int LargestMagnitude() const;

  private:
    friend struct MatrixBuilder;
    std::string name_;
    std::string letters_;
    std::array<std::uint8_t, 256> codes_{};
    std::size_t code_count_ = 0;
    std::vector<std::int16_t> scores_;  // code_count_ x code_count_
    int highest_ = 0;
    int lowest_ = 0;
};

struct MatrixResult {
    std::optional<SubstitutionMatrix> matrix;
    std::string message;  // why there is none, naming the file and line; empty otherwise
};

// The names of the built-in matrices, lower case, as --matrix takes them.
[[nodiscard]] const std::vector<std::string>& BuiltInMatrixNames();

// A built-in matrix by name, any case; nothing for any other name.
[[nodiscard]] std::optional<SubstitutionMatrix> BuiltInMatrix(std::string_view name);

// The text of a matrix in NCBI's format, `name` naming it in messages and the legend:
// refused with the line number and what is wrong there.
[[nodiscard]] MatrixResult ParseMatrixText(std::string_view text, const std::string& name);

// A matrix file in NCBI's format; refused where it cannot be read or is malformed.
[[nodiscard]] MatrixResult ReadMatrixFile(const std::filesystem::path& file);

// What --matrix names: a built-in matrix where the name is one (any case), else a file.
[[nodiscard]] MatrixResult FindMatrix(const std::string& name_or_file);

}  // namespace dotplot
