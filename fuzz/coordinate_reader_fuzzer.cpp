// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the coordinate reader as a file and checks its verdict against a
// plain model of the format, line by line: a file the model accepts must load with the
// model's lengths, cells and tally; any other must be refused with a message that names the
// file and the first line the model finds wrong. The reader's vector line parsing reads
// past the line it parses, so the sanitizers watch every byte it touches.
//
// Input: the whole coordinate file.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "coordinate_reader.h"

namespace {

namespace fs = std::filesystem;

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "mismatch: %s\n", what);
        std::abort();
    }
}

// A decimal number as the format allows it: digits only, no leading zero but for 0 itself,
// at most 2^64 - 1.
std::optional<std::uint64_t> ModelNumber(std::string_view text) {
    if (text.empty() || (text.size() > 1 && text[0] == '0')) return std::nullopt;
    std::uint64_t value = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9') return std::nullopt;
        const auto add = static_cast<std::uint64_t>(digit - '0');
        if (value > (UINT64_MAX - add) / 10) return std::nullopt;
        value = value * 10 + add;
    }
    return value;
}

struct ModelPlot {
    bool accepted = false;
    std::uint64_t bad_line = 0;  // the first line that is wrong, where refused
    std::uint64_t length1 = 0;
    std::uint64_t length2 = 0;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> pairs;
};

ModelPlot Model(std::string_view file) {
    ModelPlot model;
    std::uint64_t line = 0;
    while (true) {
        ++line;
        const std::size_t end = file.find("\r\n");
        if (end == std::string_view::npos) {
            // Nothing left after the last CR LF: the end, fine once both lengths are there.
            if (file.empty() && line > 2) {
                model.accepted = true;
            } else {
                model.bad_line = line;
            }
            return model;
        }
        const std::string_view text = file.substr(0, end);
        file.remove_prefix(end + 2);
        if (line <= 2) {
            const std::optional<std::uint64_t> length = ModelNumber(text);
            if (!length) {
                model.bad_line = line;
                return model;
            }
            (line == 1 ? model.length1 : model.length2) = *length;
            continue;
        }
        const std::size_t comma = text.find(',');
        const std::optional<std::uint64_t> p1 =
            comma == std::string_view::npos ? std::nullopt : ModelNumber(text.substr(0, comma));
        const std::optional<std::uint64_t> p2 =
            comma == std::string_view::npos ? std::nullopt : ModelNumber(text.substr(comma + 1));
        if (!p1 || !p2 || *p1 < 1 || *p1 > model.length1 || *p2 < 1 || *p2 > model.length2) {
            model.bad_line = line;
            return model;
        }
        model.pairs.emplace_back(*p1, *p2);
    }
}

fs::path WorkFolder() {
    return fs::temp_directory_path() / ("vexaron-reader-fuzz." + std::to_string(::getpid()));
}

const fs::path& WorkFile() {
    static const fs::path file = [] {
        fs::create_directories(WorkFolder());
        // Names the folder anew: the static may be gone when the handler runs.
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(WorkFolder(), ignored);
        });
        return WorkFolder() / "plot.cor";
    }();
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::ofstream(WorkFile(), std::ios::binary | std::ios::trunc)
        .write(input.data(), static_cast<std::streamsize>(input.size()));
    const ModelPlot model = Model(input);
    const dotplot::ReadResult result = dotplot::ReadCoordinateFile(WorkFile());
    if (!model.accepted) {
        Check(result.status == dotplot::ReadStatus::Refused, "refused");
        const std::string prefix =
            WorkFile().string() + ", line " + std::to_string(model.bad_line) + ": ";
        Check(result.message.compare(0, prefix.size(), prefix) == 0, "message names the line");
        Check(result.message.size() > prefix.size() + 1 && result.message.back() == '.',
              "message says what is wrong");
        return 0;
    }
    Check(result.status == dotplot::ReadStatus::Loaded, "loaded");
    const dotplot::DotPlot& plot = result.plot;
    Check(plot.length1 == model.length1 && plot.length2 == model.length2, "lengths");
    Check(plot.scale == dotplot::StorageScale(model.length1, model.length2), "scale");
    std::set<std::pair<std::uint64_t, std::uint64_t>> cells;
    const std::set<std::pair<std::uint64_t, std::uint64_t>> distinct(model.pairs.begin(),
                                                                     model.pairs.end());
    for (const auto& [p1, p2] : distinct)
        cells.emplace((p1 - 1) / plot.scale, (p2 - 1) / plot.scale);
    std::set<std::pair<std::uint64_t, std::uint64_t>> stored;
    plot.cells.ForEachInRect(0, 0, plot.cells.width(), plot.cells.height(),
                             [&](std::uint32_t x, std::uint32_t y) { stored.emplace(x, y); });
    Check(stored == cells, "cells");
    Check(plot.pair_lines == model.pairs.size(), "pair lines");
    const dotplot::CellTally tally = plot.Tally();
    // A count called distinct must be the distinct pairs; one that is not, the lines.
    Check(tally.count == (tally.distinct ? distinct.size() : model.pairs.size()), "tally");
    Check(!plot.exact() || tally.distinct, "exact plots count distinct cells");
    return 0;
}
