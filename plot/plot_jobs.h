// SPDX-License-Identifier: MIT
// The viewer's slow work on worker threads, so that a window never waits: loading a plot
// (a coordinate file with its chains or without, or two sequence files compared) and
// filtering a plot's cells by a minimum run.
//
// One load at a time: starting another cancels the one running without waiting for it.
// Filters run one after the other, the latest asked for next. No call blocks: a cancelled
// worker (still blocked, say, opening a FIFO nobody writes to) is let go, keeps what it
// works on alive through shared ownership, and whatever it finds is dropped, for every job
// carries a generation number and only the current generation's reports are delivered.
//
// Workers never call the front end. They queue their reports and call `wake`, from their own
// thread, when the queue was empty; the front end then makes its GUI thread call
// DeliverReports soon, which hands the reports to the listener there:
//   Qt:    QMetaObject::invokeMethod(owner, [owner] { owner->Jobs().DeliverReports(); },
//                                    Qt::QueuedConnection)
//   Win32: PostMessage(window, WM_APP_PLOT_JOBS, 0, 0), answered by DeliverReports()
// `wake` is never called once PlotJobs is destroyed; it should return without waiting for the
// GUI thread (PostMessage, not SendMessage), since the destructor waits for a wake under way.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <utility>

#include "cell_store.h"
#include "coordinate_reader.h"
#include "plot_source.h"
#include "run_filter.h"

namespace dotplot {

// Hears what the jobs report, always on the thread that calls DeliverReports (and, for a
// cancelled load, within CancelLoad).
class PlotJobsListener {
  public:
    // Bytes read of a coordinate file, or cells set of a plot computed.
    virtual void OnLoadProgress(std::uint64_t done, std::uint64_t total) = 0;
    // Loaded, refused or cancelled; `result` is never null. `source` is what StartLoad got.
    virtual void OnLoadFinished(const PlotSource& source, std::shared_ptr<LoadedPlot> result) = 0;
    // Columns filtered of how many.
    virtual void OnFilterProgress(std::uint64_t done, std::uint64_t total) = 0;
    // The cells of `plot` on diagonal runs of at least `minimum_run`.
    virtual void OnFilterFinished(std::shared_ptr<const DotPlot> plot, std::uint32_t minimum_run,
                                  std::shared_ptr<const CellStore> cells) = 0;

  protected:
    ~PlotJobsListener() = default;
};

// The work itself, replaceable so that tests can make a worker block or fail at will.
struct PlotWork {
    std::function<LoadedPlot(const PlotSource&, const LoadProgress&)> load = LoadPlotWork;
    std::function<std::optional<CellStore>(const CellStore&, std::uint32_t, const FilterProgress&)>
        filter = FilterWork;

    static LoadedPlot LoadPlotWork(const PlotSource& source, const LoadProgress& progress) {
        return LoadPlot(source, progress);
    }
    static std::optional<CellStore> FilterWork(const CellStore& cells, std::uint32_t minimum_run,
                                               const FilterProgress& progress) {
        return FilterRuns(cells, minimum_run, progress);
    }
};

class PlotJobs {
  public:
    PlotJobs(PlotJobsListener& listener, std::function<void()> wake, PlotWork work = {});
    // Cancels whatever runs and returns at once.
    ~PlotJobs();
    PlotJobs(const PlotJobs&) = delete;
    PlotJobs& operator=(const PlotJobs&) = delete;

    // Starts loading; a load running is cancelled and reports nothing more.
    void StartLoad(const PlotSource& source);
    // Cancels the load running, which then reports OnLoadFinished with ReadStatus::Cancelled
    // before this returns; nothing when no load runs.
    void CancelLoad();
    [[nodiscard]] bool IsLoading() const { return loading_; }

    // Filters `plot`'s cells to those on diagonal runs of at least `minimum_run`. While a
    // filter runs, this one waits in its place and the running one is told to stop.
    void StartFilter(std::shared_ptr<const DotPlot> plot, std::uint32_t minimum_run);
    // Cancels the filter running and the one waiting; neither reports.
    void CancelFilter();
    // A filter result is awaited.
    [[nodiscard]] bool IsFiltering() const { return filter_wanted_; }

    // Hands the reports waiting to the listener; call on the front end's GUI thread when
    // woken. Reports of cancelled or replaced jobs are dropped here.
    void DeliverReports();

    // What the workers share with the jobs.
    struct Shared;

  private:
    struct Job;
    struct PendingFilter {
        std::shared_ptr<const DotPlot> plot;
        std::uint32_t minimum_run = 1;
    };

    void RunFilter(std::shared_ptr<const DotPlot> plot, std::uint32_t minimum_run);
    // A filter thread ended, with a result or without; starts the one waiting, if any.
    void FilterEnded();

    PlotJobsListener& listener_;
    std::shared_ptr<Shared> shared_;
    PlotWork work_;

    std::shared_ptr<Job> load_;
    std::uint64_t load_generation_ = 0;
    bool loading_ = false;
    PlotSource load_source_;

    std::shared_ptr<Job> filter_;  // the one running, if any
    std::uint64_t filter_generation_ = 0;
    bool filter_running_ = false;  // a filter thread runs, wanted or not
    bool filter_wanted_ = false;   // a filter result is awaited
    std::optional<PendingFilter> pending_filter_;
};

// The filtered cells of the plot shown, by minimum run, so that going back and forth between
// values costs nothing after the first time: the latest RunFilterCache::kKeptResults, older
// ones dropped first where they would take more than RunFilterCache::kKeptBytes; the latest
// always stays.
class FilteredCells {
  public:
    // Forgets every result and keeps those of `plot` from now on.
    void Reset(std::shared_ptr<const DotPlot> plot);
    [[nodiscard]] const std::shared_ptr<const DotPlot>& Plot() const { return plot_; }

    // The plot's cells on runs of at least `minimum_run` where known: the plot's own cells
    // for 1, a kept result (now the latest) otherwise; null where they must be filtered.
    [[nodiscard]] std::shared_ptr<const CellStore> Find(std::uint32_t minimum_run);

    // Keeps a filter's result; false (and nothing kept) where it is of another plot than
    // the one shown.
    bool Keep(const std::shared_ptr<const DotPlot>& plot, std::uint32_t minimum_run,
              std::shared_ptr<const CellStore> cells);

  private:
    std::shared_ptr<const DotPlot> plot_;
    std::list<std::pair<std::uint32_t, std::shared_ptr<const CellStore>>> results_;  // latest first
};

}  // namespace dotplot
