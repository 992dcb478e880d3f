// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes through a whole conversion: two chain files and a symbol list
// taken from the input, read by the real chain reader, paired and written by the real
// writer, and the coordinate file compared with one built cell by cell.
//
// Input: byte 0 gives the number of list entries (low 5 bits) and whether the first of
// them is empty (bit 7); one byte per entry follows; then two bytes give the length of
// the first chain file, whose bytes follow; the rest is the second chain file.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "chain_file.h"
#include "conversion.h"
#include "pair_model.h"

namespace {

namespace fs = std::filesystem;

// The chain as the file's first line defines it.
std::string ModelChain(std::string_view file) {
    if (!file.empty() && file.front() == '\x1a') return {};
    std::string chain;
    for (const char byte : file.substr(0, file.find('\n')))
        if (byte != '\r') chain += byte;
    return chain;
}

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "mismatch: %s\n", what);
        std::abort();
    }
}

const fs::path& WorkFolder() {
    static const fs::path folder = [] {
        fs::path path = fs::temp_directory_path() / ("vexaron-fuzz." + std::to_string(::getpid()));
        fs::create_directories(path);
        return path;
    }();
    // Registered only once the folder's name is built: handlers run in the reverse order of
    // registration and static destruction, so this one runs while the name still exists.
    static const bool removed_at_exit = [] {
        return std::atexit([] {
                   std::error_code ignored;
                   fs::remove_all(WorkFolder(), ignored);
               }) == 0;
    }();
    static_cast<void>(removed_at_exit);
    return folder;
}

void WriteFile(const fs::path& name, std::string_view bytes) {
    std::ofstream(name, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    if (input.empty()) return 0;
    const auto header = static_cast<unsigned char>(input[0]);
    input.remove_prefix(1);

    std::vector<std::string> symbols;
    const std::size_t entries = std::min<std::size_t>(header & 0x1fU, input.size());
    for (std::size_t i = 0; i < entries; ++i) symbols.emplace_back(1, input[i]);
    if ((header & 0x80U) != 0) symbols.insert(symbols.begin(), "");
    input.remove_prefix(entries);

    std::size_t first_length = 0;
    if (input.size() >= 2) {
        first_length = (static_cast<unsigned char>(input[0]) |
                        static_cast<std::size_t>(static_cast<unsigned char>(input[1])) << 8) %
                       (input.size() - 1);
        input.remove_prefix(2);
    }
    const std::string_view file1 = input.substr(0, first_length);
    const std::string_view file2 = input.substr(first_length);

    const fs::path name1 = WorkFolder() / "one.ptn";
    const fs::path name2 = WorkFolder() / "two.ptn";
    const fs::path target = WorkFolder() / "pairs.cor";
    WriteFile(name1, file1);
    WriteFile(name2, file2);

    const std::string chain1 = ModelChain(file1);
    const std::string chain2 = ModelChain(file2);
    const conversion::ReadChainResult read1 = conversion::ReadChain(name1);
    Check(read1.status.ok() && read1.chain == chain1, "chain 1 as read");

    const conversion::ConversionOutcome outcome =
        conversion::RunConversion(name1, name2, target, symbols);
    Check(outcome.kind == conversion::OutcomeKind::Success, "outcome");
    std::ifstream written(target, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(written),
                           std::istreambuf_iterator<char>()};
    Check(text == test_support::ModelCoordinateFile(chain1, chain2, symbols), "coordinate file");
    return 0;
}
