// SPDX-License-Identifier: MIT
// The viewer's workers: a load or filter that blocks never holds up its caller, a cancelled
// or replaced job's late report is dropped, filters wait their turn latest-first, and
// nothing is reported or woken once the jobs are gone.
#include "plot_jobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using dotplot::CellStore;
using dotplot::DotPlot;
using dotplot::LoadedPlot;
using dotplot::PlotJobs;
using dotplot::PlotSource;
using dotplot::ReadStatus;

// Held shut until opened: what a worker waits at, as a reader waits at a FIFO no program
// writes to.
class Gate {
  public:
    void Open() {
        const std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    void Wait() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return open_; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
};

std::shared_ptr<const DotPlot> SmallPlot(std::uint32_t cells) {
    auto plot = std::make_shared<DotPlot>();
    plot->length1 = plot->length2 = 10;
    plot->cells = CellStore(10, 10);
    for (std::uint32_t cell = 0; cell < cells; ++cell) plot->cells.Insert(cell, cell);
    plot->cells.Finish();
    return plot;
}

// Records what the jobs report and counts the wakes; the test thread plays the GUI thread.
class Recorder final : public dotplot::PlotJobsListener {
  public:
    struct Load {
        PlotSource source;
        ReadStatus status;
        std::string message;
    };
    std::vector<Load> loads;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> load_progress;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> filter_progress;
    std::vector<std::uint32_t> filtered;  // minimum runs of the results heard
    std::atomic<int> wakes{0};

    void OnLoadProgress(std::uint64_t done, std::uint64_t total) override {
        load_progress.emplace_back(done, total);
    }
    void OnLoadFinished(const PlotSource& source, std::shared_ptr<LoadedPlot> result) override {
        ASSERT_NE(result, nullptr);
        loads.push_back({source, result->read.status, result->read.message});
    }
    void OnFilterProgress(std::uint64_t done, std::uint64_t total) override {
        filter_progress.emplace_back(done, total);
    }
    void OnFilterFinished(std::shared_ptr<const DotPlot> plot, std::uint32_t minimum_run,
                          std::shared_ptr<const CellStore> cells) override {
        ASSERT_NE(plot, nullptr);
        ASSERT_NE(cells, nullptr);
        filtered.push_back(minimum_run);
    }
};

PlotSource Named(const char* file) { return {file, {}, {}}; }

LoadedPlot Loaded(std::uint32_t cells) {
    LoadedPlot loaded;
    loaded.read.status = ReadStatus::Loaded;
    loaded.read.plot.cells = CellStore(10, 10);
    for (std::uint32_t cell = 0; cell < cells; ++cell) loaded.read.plot.cells.Insert(cell, 0);
    loaded.read.plot.cells.Finish();
    return loaded;
}

class PlotJobsTest : public testing::Test {
  protected:
    // Delivers what comes within `wait`, as the GUI thread would once woken.
    void Pump(PlotJobs& jobs, std::chrono::milliseconds wait = 300ms) {
        const auto end = std::chrono::steady_clock::now() + wait;
        while (std::chrono::steady_clock::now() < end) {
            jobs.DeliverReports();
            std::this_thread::sleep_for(5ms);
        }
    }
    // Delivers until `done` holds, for at most five seconds.
    template <typename Done>
    bool PumpUntil(PlotJobs& jobs, Done done) {
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            jobs.DeliverReports();
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }

    Recorder recorder_;
    // Every load of "blocked.cor" waits at the gate; others load at once. The gate opens when
    // the test ends, so no worker outlives the test still blocked.
    std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
    std::shared_ptr<std::atomic<int>> loads_ended_ = std::make_shared<std::atomic<int>>(0);
    dotplot::PlotWork work_{[gate = gate_, ended = loads_ended_](
                                const PlotSource& source, const dotplot::LoadProgress& progress) {
                                if (source.coordinate_file == "blocked.cor") gate->Wait();
                                for (std::uint64_t done = 1; done <= 3; ++done) progress(done, 3);
                                ++*ended;
                                return Loaded(source.coordinate_file == "blocked.cor" ? 1 : 2);
                            },
                            dotplot::PlotWork::FilterWork};
    std::function<void()> wake_ = [this] { ++recorder_.wakes; };

    ~PlotJobsTest() override { gate_->Open(); }
};

TEST_F(PlotJobsTest, ALoadReportsItsProgressAndResult) {
    PlotJobs jobs(recorder_, wake_, work_);
    jobs.StartLoad(Named("quick.cor"));
    EXPECT_TRUE(jobs.IsLoading());
    ASSERT_TRUE(PumpUntil(jobs, [&] { return !recorder_.loads.empty(); }));
    EXPECT_FALSE(jobs.IsLoading());
    ASSERT_EQ(recorder_.loads.size(), 1U);
    EXPECT_EQ(recorder_.loads[0].source.coordinate_file, "quick.cor");
    EXPECT_EQ(recorder_.loads[0].status, ReadStatus::Loaded);
    // Progress comes before the result, the latest of it at least.
    ASSERT_FALSE(recorder_.load_progress.empty());
    EXPECT_EQ(recorder_.load_progress.back(), (std::pair<std::uint64_t, std::uint64_t>{3, 3}));
    EXPECT_GE(recorder_.wakes, 1);
}

// Cancel answers at once, while the worker is still blocked; what it finds later is dropped.
TEST_F(PlotJobsTest, CancelReportsAtOnceAndDropsTheLateResult) {
    PlotJobs jobs(recorder_, wake_, work_);
    jobs.StartLoad(Named("blocked.cor"));
    jobs.CancelLoad();
    ASSERT_EQ(recorder_.loads.size(), 1U);
    EXPECT_EQ(recorder_.loads[0].status, ReadStatus::Cancelled);
    EXPECT_EQ(recorder_.loads[0].source.coordinate_file, "blocked.cor");
    EXPECT_FALSE(jobs.IsLoading());
    jobs.CancelLoad();  // nothing runs: nothing more said
    EXPECT_EQ(recorder_.loads.size(), 1U);

    gate_->Open();
    ASSERT_TRUE(PumpUntil(jobs, [&] { return *loads_ended_ == 1; }));
    Pump(jobs, 50ms);
    EXPECT_EQ(recorder_.loads.size(), 1U);
    EXPECT_TRUE(recorder_.load_progress.empty());
}

// A newer load replaces the one blocked: only the newer reports, whichever ends first.
TEST_F(PlotJobsTest, ANewerLoadReplacesTheBlockedOne) {
    PlotJobs jobs(recorder_, wake_, work_);
    jobs.StartLoad(Named("blocked.cor"));
    jobs.StartLoad(Named("quick.cor"));
    ASSERT_TRUE(PumpUntil(jobs, [&] { return !recorder_.loads.empty(); }));
    gate_->Open();
    ASSERT_TRUE(PumpUntil(jobs, [&] { return *loads_ended_ == 2; }));
    Pump(jobs, 50ms);
    ASSERT_EQ(recorder_.loads.size(), 1U);
    EXPECT_EQ(recorder_.loads[0].source.coordinate_file, "quick.cor");
    EXPECT_EQ(recorder_.loads[0].status, ReadStatus::Loaded);
}

// The jobs go while a worker is blocked: at once, and the worker, let go later, wakes nobody.
TEST_F(PlotJobsTest, EndingNeverWaitsAndNothingIsWokenAfter) {
    auto jobs = std::make_unique<PlotJobs>(recorder_, wake_, work_);
    jobs->StartLoad(Named("blocked.cor"));
    const auto before = std::chrono::steady_clock::now();
    jobs.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
    const int wakes = recorder_.wakes;
    gate_->Open();
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (*loads_ended_ == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(2ms);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(*loads_ended_, 1);
    EXPECT_EQ(recorder_.wakes, wakes);
    EXPECT_TRUE(recorder_.loads.empty());
}

// Several reports before the GUI thread gets to them wake it once, and their progress comes
// as the latest only.
TEST_F(PlotJobsTest, ReportsWaitingWakeOnceAndProgressIsTheLatest) {
    PlotJobs jobs(recorder_, wake_, work_);
    jobs.StartLoad(Named("quick.cor"));
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (*loads_ended_ == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(2ms);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(recorder_.wakes, 1);
    jobs.DeliverReports();
    EXPECT_EQ(recorder_.load_progress,
              (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{3, 3}}));
    EXPECT_EQ(recorder_.loads.size(), 1U);
    // Woken again for the next report.
    jobs.StartLoad(Named("quick.cor"));
    ASSERT_TRUE(PumpUntil(jobs, [&] { return recorder_.loads.size() == 2; }));
    EXPECT_GE(recorder_.wakes, 2);
}

// A filter blocked at the gate is told to stop when another is asked for; of those asked
// for meanwhile only the latest runs, and only its result is heard.
TEST_F(PlotJobsTest, FiltersRunOneAtATimeLatestFirst) {
    auto started = std::make_shared<std::vector<std::uint32_t>>();
    auto started_mutex = std::make_shared<std::mutex>();
    dotplot::PlotWork work = work_;
    work.filter = [gate = gate_, started, started_mutex](
                      const CellStore& cells, std::uint32_t minimum_run,
                      const dotplot::FilterProgress& progress) -> std::optional<CellStore> {
        {
            const std::lock_guard lock(*started_mutex);
            started->push_back(minimum_run);
        }
        if (minimum_run == 2) {
            gate->Wait();
            if (!progress(1, 2)) return std::nullopt;  // told to stop
        }
        progress(2, 2);
        return dotplot::FilterRuns(cells, minimum_run);
    };
    PlotJobs jobs(recorder_, wake_, work);
    const auto plot = SmallPlot(5);
    jobs.StartFilter(plot, 2);
    jobs.StartFilter(plot, 3);
    jobs.StartFilter(plot, 4);
    EXPECT_TRUE(jobs.IsFiltering());
    Pump(jobs, 50ms);
    EXPECT_TRUE(recorder_.filtered.empty());
    gate_->Open();
    ASSERT_TRUE(PumpUntil(jobs, [&] { return !recorder_.filtered.empty(); }));
    Pump(jobs, 50ms);
    EXPECT_EQ(recorder_.filtered, std::vector<std::uint32_t>{4});
    EXPECT_FALSE(jobs.IsFiltering());
    const std::lock_guard lock(*started_mutex);
    EXPECT_EQ(*started, (std::vector<std::uint32_t>{2, 4}));
}

TEST_F(PlotJobsTest, ACancelledFilterReportsNothing) {
    dotplot::PlotWork work = work_;
    work.filter = [gate = gate_](const CellStore& cells, std::uint32_t minimum_run,
                                 const dotplot::FilterProgress&) -> std::optional<CellStore> {
        gate->Wait();
        // Done before it could see it was cancelled: the result is dropped all the same.
        return dotplot::FilterRuns(cells, minimum_run);
    };
    PlotJobs jobs(recorder_, wake_, work);
    jobs.StartFilter(SmallPlot(5), 2);
    jobs.CancelFilter();
    EXPECT_FALSE(jobs.IsFiltering());
    gate_->Open();
    Pump(jobs, 100ms);
    EXPECT_TRUE(recorder_.filtered.empty());
    EXPECT_TRUE(recorder_.filter_progress.empty());
    // The next filter starts once the cancelled one has ended.
    jobs.StartFilter(SmallPlot(5), 3);
    ASSERT_TRUE(PumpUntil(jobs, [&] { return !recorder_.filtered.empty(); }));
    EXPECT_EQ(recorder_.filtered, std::vector<std::uint32_t>{3});
}

// The listener may end the jobs from within a report, as a window closed on a load's end.
TEST_F(PlotJobsTest, TheListenerMayEndTheJobsWhileHearing) {
    std::unique_ptr<PlotJobs> jobs;
    struct Closer final : dotplot::PlotJobsListener {
        std::unique_ptr<PlotJobs>* jobs = nullptr;
        int heard = 0;
        void OnLoadProgress(std::uint64_t, std::uint64_t) override {}
        void OnLoadFinished(const PlotSource&, std::shared_ptr<LoadedPlot>) override {
            ++heard;
            jobs->reset();
        }
        void OnFilterProgress(std::uint64_t, std::uint64_t) override {}
        void OnFilterFinished(std::shared_ptr<const DotPlot>, std::uint32_t,
                              std::shared_ptr<const CellStore>) override {}
    } closer;
    closer.jobs = &jobs;
    jobs = std::make_unique<PlotJobs>(
        closer, [] {}, work_);
    jobs->StartLoad(Named("quick.cor"));
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (jobs && std::chrono::steady_clock::now() < end) {
        jobs->DeliverReports();
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(jobs, nullptr);
    EXPECT_EQ(closer.heard, 1);
}

TEST(PlotFilteredCells, KeepsTheLatestResultsOfThePlotShown) {
    dotplot::FilteredCells cache;
    EXPECT_EQ(cache.Find(1), nullptr);  // no plot
    const auto plot = SmallPlot(3);
    cache.Reset(plot);
    // Minimum run 1 is the plot's own cells.
    EXPECT_EQ(cache.Find(1).get(), &plot->cells);
    EXPECT_EQ(cache.Find(2), nullptr);

    std::map<std::uint32_t, std::shared_ptr<const CellStore>> results;
    for (std::uint32_t run = 2; run <= 6; ++run) {
        results[run] = std::make_shared<const CellStore>(dotplot::FilterRuns(plot->cells, run));
        EXPECT_TRUE(cache.Keep(plot, run, results[run]));
    }
    // Four kept, the oldest gone; finding one makes it the latest.
    EXPECT_EQ(cache.Find(2), nullptr);
    EXPECT_EQ(cache.Find(3), results[3]);
    EXPECT_TRUE(cache.Keep(plot, 7, std::make_shared<const CellStore>(CellStore(10, 10))));
    EXPECT_EQ(cache.Find(3), results[3]);
    EXPECT_EQ(cache.Find(4), nullptr);

    // A result of a plot no longer shown is not kept; a new plot forgets the old results.
    const auto other = SmallPlot(2);
    EXPECT_FALSE(cache.Keep(other, 2, results[2]));
    EXPECT_EQ(cache.Find(2), nullptr);
    cache.Reset(other);
    EXPECT_EQ(cache.Find(3), nullptr);
}

}  // namespace
