// SPDX-License-Identifier: MIT
// Random plots and the plain set of cells they should hold, for checking the plot library
// cell by cell.
#pragma once

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "cell_store.h"

namespace plot_test {

using CellSet = std::set<std::pair<std::uint32_t, std::uint32_t>>;

// Each cell of a width x height plot set with the given probability.
inline CellSet RandomCells(std::uint32_t width, std::uint32_t height, double density,
                           std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::bernoulli_distribution set(density);
    CellSet cells;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            if (set(random)) cells.insert({x, y});
    return cells;
}

inline dotplot::CellStore StoreOf(std::uint32_t width, std::uint32_t height, const CellSet& cells) {
    dotplot::CellStore store(width, height);
    for (const auto& [x, y] : cells) store.Insert(x, y);
    store.Finish();
    return store;
}

// Names a table's cases after their `name` field.
struct NameOfCaseFunction {
    template <typename Case>
    std::string operator()(const Case& test_case) const {
        return test_case.param.name;
    }
};
inline constexpr NameOfCaseFunction NameOfCase;

inline CellSet CellsOf(const dotplot::CellStore& store) {
    CellSet cells;
    store.ForEachInRect(0, 0, store.width(), store.height(), [&](std::uint32_t x, std::uint32_t y) {
        cells.insert({x, y});
    });
    return cells;
}

}  // namespace plot_test
