// SPDX-License-Identifier: MIT
#include "cell_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>
#include <vector>

#include "bit_count.h"
#include "plot_model.h"

namespace {

using dotplot::CellStore;
using plot_test::CellSet;

struct StoreCase {
    const char* name;
    std::uint32_t width;
    std::uint32_t height;
    double density;
};

class CellStoreTest : public testing::TestWithParam<StoreCase> {};

// Cells inserted in random order, each twice, then read back by Contains, by the whole-plot
// walk and by rectangles that cut through tiles.
TEST_P(CellStoreTest, HoldsExactlyTheInsertedCells) {
    const StoreCase& test = GetParam();
    const CellSet model = plot_test::RandomCells(test.width, test.height, test.density, 7);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> order(model.begin(), model.end());
    order.insert(order.end(), model.begin(), model.end());
    std::mt19937_64 random(11);
    std::shuffle(order.begin(), order.end(), random);
    CellStore store(test.width, test.height);
    for (const auto& [x, y] : order) store.Insert(x, y);
    store.Finish();

    EXPECT_EQ(store.CellCount(), model.size());
    EXPECT_EQ(plot_test::CellsOf(store), model);
    for (std::uint32_t y = 0; y < test.height; y += 7)
        for (std::uint32_t x = 0; x < test.width; ++x)
            ASSERT_EQ(store.Contains(x, y), model.count({x, y}) == 1) << x << "," << y;
    EXPECT_FALSE(store.Contains(test.width, 0));
    EXPECT_FALSE(store.Contains(0, test.height));

    std::uniform_int_distribution<std::uint32_t> column(0, test.width);
    std::uniform_int_distribution<std::uint32_t> row(0, test.height);
    for (int rect = 0; rect < 20; ++rect) {
        std::uint32_t x0 = column(random), x1 = column(random), y0 = row(random), y1 = row(random);
        if (x0 > x1) std::swap(x0, x1);
        if (y0 > y1) std::swap(y0, y1);
        CellSet inside;
        store.ForEachInRect(x0, y0, x1, y1, [&](std::uint32_t x, std::uint32_t y) {
            EXPECT_TRUE(inside.insert({x, y}).second) << "visited twice";
        });
        CellSet expected;
        for (const auto& cell : model)
            if (cell.first >= x0 && cell.first < x1 && cell.second >= y0 && cell.second < y1)
                expected.insert(cell);
        ASSERT_EQ(inside, expected) << "rect " << x0 << "," << y0 << " - " << x1 << "," << y1;
    }
}

// The same cells through a ColumnBatch: each column's cells in runs, the columns in random
// order and each column coming back in a second run of its cells in random order, so that a
// run goes back to tile rows it had left, more often than the batch keeps tile rows for.
TEST_P(CellStoreTest, ColumnBatchHoldsTheCellsOfRunsInAnyOrder) {
    const StoreCase& test = GetParam();
    const CellSet model = plot_test::RandomCells(test.width, test.height, test.density, 5);
    std::vector<std::vector<std::uint32_t>> columns(test.width);
    for (const auto& [x, y] : model) columns[x].push_back(y);
    std::vector<std::uint32_t> order;
    for (std::uint32_t x = 0; x < test.width; ++x) order.insert(order.end(), {x, x});
    std::mt19937_64 random(13);
    std::shuffle(order.begin(), order.end(), random);
    std::vector<bool> seen(test.width, false);
    CellStore store(test.width, test.height);
    CellStore::ColumnBatch batch(store);
    for (const std::uint32_t x : order) {
        std::vector<std::uint32_t> rows = columns[x];
        if (seen[x]) std::shuffle(rows.begin(), rows.end(), random);
        seen[x] = true;
        batch.Start(x);
        for (const std::uint32_t y : rows) batch.Set(y);
    }
    batch.Flush();
    store.Finish();
    EXPECT_EQ(store.CellCount(), model.size());
    EXPECT_EQ(plot_test::CellsOf(store), model);
}

INSTANTIATE_TEST_SUITE_P(
    Densities, CellStoreTest,
    testing::Values(StoreCase{"Empty", 300, 200, 0.0}, StoreCase{"Sparse", 700, 530, 0.002},
                    // Around the density at which a tile's list turns into a bitmap.
                    StoreCase{"NearTurn", 600, 300, 0.06}, StoreCase{"Dense", 520, 270, 0.5},
                    StoreCase{"Full", 300, 260, 1.0}, StoreCase{"OneCell", 1, 1, 1.0}),
    plot_test::NameOfCase);

TEST(CountBits, CountsEveryWordWhateverItsBits) {
    std::vector<std::uint64_t> words = {
        0, ~std::uint64_t{0}, 1, std::uint64_t{1} << 63, 0x8000000000000001, 0x5555555555555555};
    std::mt19937_64 random(5);
    for (int word = 0; word < 1100; ++word) words.push_back(random() & random());
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{6}, words.size()}) {
        std::uint64_t expected = 0;
        for (std::size_t index = 0; index < count; ++index)
            expected += static_cast<std::uint64_t>(std::popcount(words[index]));
        EXPECT_EQ(dotplot::CountBits(words.data(), count), expected) << count << " words";
    }
}

TEST(CellStoreMemory, RepeatsDoNotGrowAndDenseTilesCostOneBitACell) {
    CellStore repeated(256, 256);
    for (int time = 0; time < 100000; ++time) repeated.Insert(5, 9);
    repeated.Finish();
    EXPECT_EQ(repeated.CellCount(), 1U);
    EXPECT_LE(repeated.MemoryBytes(), 256U);

    CellStore full(1024, 1024);
    for (int time = 0; time < 3; ++time)
        for (std::uint32_t y = 0; y < 1024; ++y)
            for (std::uint32_t x = 0; x < 1024; ++x) full.Insert(x, y);
    full.Finish();
    EXPECT_EQ(full.CellCount(), 1024U * 1024U);
    EXPECT_LE(full.MemoryBytes(), 1024U * 1024U / 8 + 16 * 64);
}

// Promised a dense plot, every tile takes a bitmap at its first cell, more than one slab of
// them; most tiles then get only a cell or two and turn back into lists, so the few bitmaps
// left are moved together and the emptied memory is given back, the cells all kept.
TEST(CellStoreMemory, BitmapsOfTilesTurnedBackIntoListsAreGivenBack) {
    constexpr std::uint32_t kTilesAcross = 20;
    constexpr std::uint32_t kTilesDown = 15;
    constexpr std::uint32_t kWidth = CellStore::kTileWidth;
    constexpr std::uint32_t kHeight = CellStore::kTileHeight;
    CellStore store(kTilesAcross * kWidth, kTilesDown * kHeight, std::uint64_t{1} << 40);
    CellSet model;
    std::uint32_t dense_tiles = 0;
    for (std::uint32_t tile = 0; tile < kTilesAcross * kTilesDown; ++tile) {
        const std::uint32_t left = tile % kTilesAcross * kWidth;
        const std::uint32_t top = tile / kTilesAcross * kHeight;
        const bool dense = tile % 10 == 3;
        dense_tiles += dense ? 1 : 0;
        for (std::uint32_t x = 0; x < kWidth; ++x)
            for (std::uint32_t y = 0; y < kHeight; ++y)
                if (dense ? (x + y) % 3 == 0 : x == tile % kWidth && y <= tile % 2) {
                    store.Insert(left + x, top + y);
                    model.insert({left + x, top + y});
                }
    }
    store.Finish();
    EXPECT_EQ(store.CellCount(), model.size());
    EXPECT_EQ(plot_test::CellsOf(store), model);
    EXPECT_LE(store.MemoryBytes(), dense_tiles * kWidth * kHeight / 8 + 64 * 1024);
}

}  // namespace
