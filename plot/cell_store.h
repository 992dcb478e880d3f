// SPDX-License-Identifier: MIT
// The set cells of a dot plot, kept exactly and compactly. The plot is cut into tiles of
// 128 columns of 512 rows (65,536 cells, a column of a bitmap one 64-byte cache line); a tile holds
// either a sorted list of its cells (two bytes each), while it has few, or a bitmap of 8 KiB, so a
// sparse plot costs little more than its cells and a dense one never more than one bit a cell. A
// cell inserted twice is held once, and no tile ever grows beyond its bitmap, however often cells
// are repeated. Once finished, a tile of fewer than kListLimit cells (a list of under a quarter of
// the bitmap's size) is a list, one of more a bitmap, one of exactly kListLimit either: a bitmap of
// 1,024 to 4,095 cells takes up to four times the bytes of their list, but is drawn and filtered 64
// cells a word where a list goes cell by cell, and such tiles are what random matches of two chains
// give (a few percent of 65,536 cells). Bitmaps are carved out of slabs of up to 2 MiB, which the
// system can back with one large page each: a dense plot of millions of cells then costs a few
// dozen page faults instead of one per 4 KiB.
//
// Figures below: build-test/bench/plot_bench FOLDER 20000 (Release, g++ 12), processor time
// of reading and drawing a 284 MB file of 23.9 million cells, best of 3, 2 cores shared with
// other builds, two runs each. Slabs: one allocation a bitmap 0.393-0.475 s and 108 MB peak
// -> slabs 0.240-0.259 s and 66 MB.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace dotplot {

class PairCounts;

class CellStore {
  public:
    static constexpr std::uint32_t kTileColumnShift = 7;
    static constexpr std::uint32_t kTileRowShift = 9;
    static constexpr std::uint32_t kTileWidth = 1U << kTileColumnShift;
    static constexpr std::uint32_t kTileHeight = 1U << kTileRowShift;
    static constexpr std::uint32_t kTileColumnMask = kTileWidth - 1;
    static constexpr std::uint32_t kTileRowMask = kTileHeight - 1;
    // The words of one column of a tile's bitmap: one cache line, so that the reader can write
    // a column's cells in a tile as a whole line, which the processor then need not read first
    // (ColumnBatch::Flush). Square tiles of 256 x 256, their columns half a line, read no
    // faster without that: a small driver reading the bench's 20,000 file 5 times, processor
    // time, three rounds side by side, 256 x 256 0.192-0.193 s, 128 x 512 0.201-0.204 s.
    static constexpr std::uint32_t kColumnWords = kTileHeight / 64;
    static constexpr std::size_t kWordsPerTile = std::size_t{kTileWidth} * kColumnWords;
    // A list turns into a bitmap at a quarter of the bitmap's size: bitmaps take cells
    // faster and need no sorting, while lists still win where a plot is sparse.
    static constexpr std::size_t kListLimit = kWordsPerTile * sizeof(std::uint64_t) / 2 / 4;

    CellStore() = default;
    // `expected_cells` is a hint: where it foretells a dense plot, tiles start as bitmaps
    // rather than lists that would soon turn into bitmaps anyway.
    CellStore(std::uint32_t width, std::uint32_t height, std::uint64_t expected_cells = 0);
    CellStore(CellStore&&) noexcept = default;
    CellStore& operator=(CellStore&&) noexcept = default;
    CellStore(const CellStore&) = delete;
    CellStore& operator=(const CellStore&) = delete;
    ~CellStore() = default;

    [[nodiscard]] std::uint32_t width() const { return width_; }
    [[nodiscard]] std::uint32_t height() const { return height_; }

    // Sets the cell in column x, row y (0-based, x < width, y < height). Any order.
    void Insert(std::uint32_t x, std::uint32_t y) {
        Tile& tile = tiles_[(y >> kTileRowShift) * tiles_across_ + (x >> kTileColumnShift)];
        const std::uint16_t local = LocalIndex(x, y);
        if (!tile.bits) {
            if (tile.list.size() < list_limit_) {
                tile.list.push_back(local);
                return;
            }
            ConvertToBitmap(tile);
        }
        tile.bits[local >> 6] |= std::uint64_t{1} << (local & 63U);
    }

    // Inserts like CellStore::Insert, but remembers the bitmap column it last set a cell in:
    // where cells of one column in one tile follow each other, as coordinate files give them,
    // each then costs two comparisons and a bit instead of a tile lookup. A bitmap stays where
    // it is until Finish, so the writer must not be used after it. (plot_bench FOLDER 20000,
    // reading and drawing, processor time, runs side by side: CellStore::Insert for every
    // line 0.271, 0.290 and 0.298 s -> the writer 0.240-0.259, 0.280 and 0.294 s; a small
    // gain, but in every pair. Fetching the next tiles' words ahead as well made no
    // difference, 0.235-0.237 s against 0.220-0.269 s, and was taken out.)
    class ColumnWriter {
      public:
        explicit ColumnWriter(CellStore& store) : store_(store) {}

        void Insert(std::uint32_t x, std::uint32_t y) {
            if (words_ != nullptr && x == x_ && (y >> kTileRowShift) == tile_row_) {
                words_[(y & kTileRowMask) >> 6] |= std::uint64_t{1} << (y & 63U);
                return;
            }
            store_.Insert(x, y);
            const std::size_t index =
                std::size_t{y >> kTileRowShift} * store_.tiles_across_ + (x >> kTileColumnShift);
            const Tile& tile = store_.tiles_[index];
            const std::uint32_t column = (x & kTileColumnMask) * kColumnWords;
            words_ = tile.bits ? tile.bits + column : nullptr;
            x_ = x;
            tile_row_ = y >> kTileRowShift;
        }

      private:
        CellStore& store_;
        std::uint64_t* words_ = nullptr;  // column x_ of the bitmap of tile row tile_row_
        std::uint32_t x_ = 0;
        std::uint32_t tile_row_ = 0;
    };

    // Gathers the cells of one column at a time in a column of its own, a bit a row, and puts
    // them into the tiles when the column changes: a coordinate file gives a column's cells
    // one after the other, each in another tile row than the one before only every 512 rows,
    // yet the column crosses all tile rows, each tile's bitmap 8 KiB away from the next, so
    // that writing each cell into its tile as it comes waits on a cache miss every few cells.
    // Held here, a column costs one pass over its tiles, whose misses then overlap.
    // (build-test/bench/plot_bench /dev/shm 20000 and 60000, this 2-core VM shared with other
    // builds, reading and drawing, processor time, best of 3, rounds side by side: ColumnWriter
    // 0.273-0.288 s -> ColumnBatch 0.251-0.279 s at 20,000, 2.66 and 3.54 s -> 2.55 and 2.16
    // s at 60,000; reading alone, a small driver on the bench's 60,000 file, 1.79-1.98 s ->
    // 1.69-1.82 s. Prefetching the tiles' words at the start of Flush made no difference,
    // 0.186-0.209 s against 0.185-0.199 s at 20,000, nor did a byte a row, set with one store
    // and no test, packed into bits in Flush, 0.271-0.292 s against 0.266-0.277 s; both were
    // taken out.)
    // A column not flushed before, whose tiles' words are therefore still empty, is written
    // into the bitmaps by streaming stores, whole cache lines that bypass the caches, rather
    // than read, added to and written back: the same driver, three rounds side by side,
    // 0.208-0.212 s -> 0.171-0.177 s (the 128 x 512 tiles and the bitmaps no longer cleared
    // by hand, as the slabs come zeroed, included).
    // Flush must be called after the last Set, and before the store is used or finished.
    class ColumnBatch {
      public:
        explicit ColumnBatch(CellStore& store);

        // Makes x the column that Set puts cells into; returns whether that is another column
        // than before, which then holds no cells yet.
        bool Start(std::uint32_t x) {
            if (x == x_) return false;
            Flush();
            x_ = x;
            return true;
        }
        // Sets the cell in row y (y < height) of the started column. (Gathering the cells of
        // one word in a register first, so that cells of a word did not each wait for the one
        // before through memory, made no difference, 0.182-0.191 s against 0.190-0.191 s for
        // reading the bench's 20,000 file, and was taken out.)
        void Set(std::uint32_t y) {
            const std::uint32_t tile_row = y >> kTileRowShift;
            if (tile_row != last_tile_row_) NoteTileRow(tile_row);
            words_[y >> 6] |= std::uint64_t{1} << (y & 63U);
        }
        // Puts the gathered cells into the store.
        void Flush();

        // For a coarse plot: counts the pairs each stored cell (a block of positions) gets
        // through SetCounting, or through SetNoting with ++row_counts()[y], and adds them to
        // `counts` with every flush, where it is counted(); otherwise the counts are left
        // unread, so that the caller need not tell the two apart. Call before the first Set.
        void CountPairsInto(PairCounts& counts);
        void SetCounting(std::uint32_t y) {
            Set(y);
            ++row_counts_[y];
        }
        [[nodiscard]] std::uint32_t* row_counts() { return row_counts_.data(); }

        // For a run of cells of the started column set by the caller itself, as one row of a
        // file gives them, where the column has at most 64 tile rows: the caller sets the
        // cells with SetNoting into words(), noting their tile rows as bits of one word that
        // it keeps in a register, and hands that word to AddTileRows before the column
        // changes. A cell then costs no comparison with the tile row before, which went
        // wrong every few dozen cells, nor any load but its word's (a small driver reading
        // the bench's 20,000 file, processor time, five rounds of five reads side by side,
        // best of each: Set 0.127 s -> SetNoting 0.116 s).
        [[nodiscard]] bool NotesTileRowsAsBits() const { return store_.tiles_down_ <= 64; }
        [[nodiscard]] std::uint64_t* words() { return words_; }
        [[nodiscard]] const std::uint64_t* words() const { return words_; }
        static void SetNoting(std::uint64_t* words, std::uint64_t& tile_rows, std::uint32_t y) {
            tile_rows |= std::uint64_t{1} << (y >> kTileRowShift);
            words[y >> 6] |= std::uint64_t{1} << (y & 63U);
        }
        void AddTileRows(std::uint64_t tile_rows) { tile_row_bits_ |= tile_rows; }

        // The started column's gathered cells as words(): bit y % 64 of word y / 64, for
        // ColumnWordCount() words; and the cells of `words`, as many, added to them, with
        // `tile_rows` the tile rows they lie in, in order.
        [[nodiscard]] std::size_t ColumnWordCount() const { return column_.size(); }
        void AddColumnWords(const std::uint64_t* words,
                            const std::vector<std::uint32_t>& tile_rows);
        // How often the batch has flushed: a run of cells during which it did not has all its
        // cells in words().
        [[nodiscard]] std::uint64_t flushes() const { return flushes_; }

      private:
        void NoteTileRow(std::uint32_t tile_row);

        CellStore& store_;
        std::vector<std::uint64_t> column_;  // tiles_down_ * kColumnWords words
        std::uint64_t* words_ = nullptr;     // column_'s
        // The tile rows that cells went to since the last Flush, in order, repeated where
        // the cells came back to one.
        std::vector<std::uint32_t> tile_rows_;
        // Tile rows that cells went to as bits, from AddTileRows.
        std::uint64_t tile_row_bits_ = 0;
        std::uint64_t flushes_ = 0;
        // The pairs counted for each row of the started column, since the last flush; wrapping
        // past 2^32 as the counts' planes do (only a file that repeats a pair gets so far).
        PairCounts* pair_counts_ = nullptr;
        std::vector<std::uint32_t> row_counts_;
        std::uint32_t last_tile_row_ = ~std::uint32_t{0};
        std::uint32_t x_ = 0;
        // A bit for each column flushed before; none where the store had cells before the
        // batch, so that every flush then adds to what the tiles hold.
        std::vector<std::uint64_t> flushed_columns_;
    };

    // Sorts and deduplicates the lists; call once after the last Insert and before any query.
    void Finish();

    [[nodiscard]] bool Contains(std::uint32_t x, std::uint32_t y) const;
    [[nodiscard]] std::uint64_t CellCount() const { return cell_count_; }
    // Heap bytes held for the cells.
    [[nodiscard]] std::size_t MemoryBytes() const;

    // Calls visit(x, y) once for every set cell with x0 <= x < x1 and y0 <= y < y1, in no
    // particular order.
    template <typename Visit>
    void ForEachInRect(std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1,
                       Visit&& visit) const;

    // The same cells, up to 64 of a column at once: calls visit(x, y, bits), bits nonzero and
    // y0 <= y, where bit i stands for the cell (x, y + i), inside the rectangle; every set cell
    // in it is in exactly one call. For walks that do little per cell, such as counting.
    template <typename Visit>
    void ForEachColumnWordInRect(std::uint32_t x0, std::uint32_t y0, std::uint32_t x1,
                                 std::uint32_t y1, Visit&& visit) const;

    // The same walk, but where columns of a tile kept as a bitmap lie in the rectangle from the
    // tile's top to its bottom, calls visit_columns(x, end, y, words) once for those columns
    // [x, end) instead: y a multiple of kTileHeight, and words their kColumnWords words each,
    // column after column, word i of column c the cells (x + c, y + 64 * i + bit), zero words
    // included, aligned to 16 bytes; visit as above for the rest. For walks that do so little
    // per word that the walk's own steps for each word would cost as much.
    template <typename VisitColumns, typename Visit>
    void ForEachColumnInRect(std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1,
                             VisitColumns&& visit_columns, Visit&& visit) const;

    // Sets in `words` the bits of column x's cells: bit y % 64 of word y / 64, for
    // (height + 63) / 64 words, leaving the other bits as they are.
    void ColumnWords(std::uint32_t x, std::uint64_t* words) const;

    // For a store written word by word, as a coarse plot's pair counts are (its tiles then
    // bitmaps from the first cell: built with expected_cells at least width * height): the
    // kColumnWords words of column x in tile row `tile_row`, or null where the tile holds no
    // bitmap yet; WritableColumn gives the tile a bitmap first. Before Finish only.
    [[nodiscard]] std::uint64_t* ColumnIfAny(std::uint32_t x, std::uint32_t tile_row) {
        const Tile& tile = tiles_[std::size_t{tile_row} * tiles_across_ + (x >> kTileColumnShift)];
        return tile.bits ? tile.bits + (x & kTileColumnMask) * kColumnWords : nullptr;
    }
    [[nodiscard]] std::uint64_t* WritableColumn(std::uint32_t x, std::uint32_t tile_row);

  private:
    struct Tile {
        std::vector<std::uint16_t> list;  // LocalIndex of each cell; sorted once finished
        std::uint64_t* bits = nullptr;    // bit LocalIndex for each cell, in slab `slab`; null
        std::uint32_t slab = 0;           // while a list
    };

    struct FreeSlab {
        std::size_t bytes;  // as allocated
        void operator()(std::uint64_t* words) const;
    };
    // Room for `capacity` bitmaps, handed out in order; freed once no tile uses any of them.
    struct Slab {
        std::unique_ptr<std::uint64_t[], FreeSlab> words;
        std::uint32_t capacity = 0;
        std::uint32_t used = 0;  // bitmaps handed out
        std::uint32_t live = 0;  // bitmaps still in use by a tile
    };
    static constexpr std::uint32_t kBitmapsPerSlab = 256;  // 2 MiB, one large page

    // A cell's place within its tile, column by column: coordinate files list the cells of a
    // column one after the other, so a column's cells in one tile share a cache line.
    static std::uint16_t LocalIndex(std::uint32_t x, std::uint32_t y) {
        return static_cast<std::uint16_t>(((x & kTileColumnMask) << kTileRowShift) |
                                          (y & kTileRowMask));
    }
    void ConvertToBitmap(Tile& tile);
    void ConvertToList(Tile& tile, std::size_t count);
    // A zeroed bitmap for the tile, from the last slab or a new one; `remaining` bounds the
    // bitmaps the store may yet need, so no slab is larger than the tiles could fill.
    void GiveBitmap(Tile& tile, std::uint64_t remaining);
    void ReleaseBitmap(Tile& tile);
    // Moves the bitmaps into as few slabs as they fill, where lists turned back from bitmaps
    // left much of the slabs unused.
    void CompactSlabs();

    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::uint32_t tiles_across_ = 0;
    std::uint32_t tiles_down_ = 0;
    std::vector<Tile> tiles_;
    std::vector<Slab> slabs_;
    std::uint64_t bitmaps_given_ = 0;  // over the store's life: at most one per tile
    std::uint64_t cell_count_ = 0;
    std::size_t list_limit_ = kListLimit;  // 0: every tile a bitmap from its first cell
};

template <typename Visit>
void CellStore::ForEachInRect(std::uint32_t x0, std::uint32_t y0, std::uint32_t x1,
                              std::uint32_t y1, Visit&& visit) const {
    ForEachColumnWordInRect(
        x0, y0, x1, y1, [&visit](std::uint32_t x, std::uint32_t y, std::uint64_t bits) {
            while (bits != 0) {
                const auto bit = static_cast<std::uint32_t>(std::countr_zero(bits));
                bits &= bits - 1;
                visit(x, y + bit);
            }
        });
}

template <typename Visit>
void CellStore::ForEachColumnWordInRect(std::uint32_t x0, std::uint32_t y0, std::uint32_t x1,
                                        std::uint32_t y1, Visit&& visit) const {
    ForEachColumnInRect(
        x0, y0, x1, y1,
        [&visit](std::uint32_t x, std::uint32_t end, std::uint32_t y, const std::uint64_t* words) {
            for (; x < end; ++x, words += kColumnWords)
                for (std::uint32_t word = 0; word < kColumnWords; ++word)
                    if (words[word] != 0) visit(x, y + 64 * word, words[word]);
        },
        visit);
}

template <typename VisitColumns, typename Visit>
void CellStore::ForEachColumnInRect(std::uint32_t x0, std::uint32_t y0, std::uint32_t x1,
                                    std::uint32_t y1, VisitColumns&& visit_columns,
                                    Visit&& visit) const {
    x1 = std::min(x1, width_);
    y1 = std::min(y1, height_);
    if (x0 >= x1 || y0 >= y1) return;
    for (std::uint32_t tile_row = y0 >> kTileRowShift; tile_row <= (y1 - 1) >> kTileRowShift;
         ++tile_row) {
        const std::uint32_t tile_top = tile_row << kTileRowShift;
        const std::uint32_t row_first = std::max(y0, tile_top) - tile_top;
        const std::uint32_t row_end = std::min(y1 - tile_top, kTileHeight);
        for (std::uint32_t tile_column = x0 >> kTileColumnShift;
             tile_column <= (x1 - 1) >> kTileColumnShift; ++tile_column) {
            const Tile& tile = tiles_[tile_row * tiles_across_ + tile_column];
            const std::uint32_t tile_left = tile_column << kTileColumnShift;
            const std::uint32_t column_first = std::max(x0, tile_left) - tile_left;
            const std::uint32_t column_end = std::min(x1 - tile_left, kTileWidth);
            if (tile.bits && row_first == 0 && row_end == kTileHeight) {
                visit_columns(tile_left + column_first, tile_left + column_end, tile_top,
                              tile.bits + column_first * kColumnWords);
            } else if (tile.bits) {
                const std::uint32_t word_first = row_first >> 6;
                const std::uint32_t word_end = (row_end + 63) >> 6;
                for (std::uint32_t column = column_first; column < column_end; ++column) {
                    for (std::uint32_t word = word_first; word < word_end; ++word) {
                        std::uint64_t bits = tile.bits[column * kColumnWords + word];
                        std::uint32_t word_top = word << 6;
                        if (row_end < word_top + 64)
                            bits &= (std::uint64_t{1} << (row_end - word_top)) - 1;
                        // Shifted rather than masked, so that no call starts above y0.
                        if (row_first > word_top) {
                            bits >>= row_first - word_top;
                            word_top = row_first;
                        }
                        if (bits != 0) visit(tile_left + column, tile_top + word_top, bits);
                    }
                }
            } else if (!tile.list.empty()) {
                auto entry = tile.list.begin();
                if (column_first > 0)
                    entry =
                        std::lower_bound(tile.list.begin(), tile.list.end(),
                                         static_cast<std::uint16_t>(column_first << kTileRowShift));
                const std::uint32_t end_key = column_end << kTileRowShift;
                for (; entry != tile.list.end() && *entry < end_key; ++entry) {
                    const std::uint32_t row = *entry & kTileRowMask;
                    if (row >= row_first && row < row_end)
                        visit(tile_left + (std::uint32_t{*entry} >> kTileRowShift), tile_top + row,
                              std::uint64_t{1});
                }
            }
        }
    }
}

}  // namespace dotplot
