// SPDX-License-Identifier: MIT
// The viewer's slow work on worker threads, so the window never waits: reading a coordinate
// file (with its chains or without) or comparing two sequence files, and filtering a plot's cells
// by a minimum run. One load at a time: starting another cancels the one running, without waiting
// for it. Filters run one after the other, the latest asked for next. A worker never holds up the
// window or the end of the program: a cancelled one (still blocked, say, opening a FIFO nobody
// writes to) is let go, keeps what it works on alive through shared ownership, and whatever it
// finds is dropped. Everything the loader reports arrives on the thread that owns it.
#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "PlotFiles.h"
#include "cell_store.h"
#include "coordinate_reader.h"
#include "plot_source.h"

class TPlotLoader : public QObject {
    Q_OBJECT

  public:
    explicit TPlotLoader(QObject* parent = nullptr);
    // Cancels whatever runs and returns at once.
    ~TPlotLoader() override;

    void Start(const TPlotFiles& files);
    void Cancel();
    [[nodiscard]] bool IsLoading() const { return loading_; }

    // Filters `plot`'s cells to those on diagonal runs of at least `minimum_run`.
    void StartFilter(std::shared_ptr<const dotplot::DotPlot> plot, std::uint32_t minimum_run);
    // Cancels the filter running and the one waiting; neither reports.
    void CancelFilter();
    [[nodiscard]] bool IsFiltering() const { return filter_wanted_; }

  signals:
    // Bytes read of a coordinate file, or cells set of a plot computed.
    void Progress(qint64 done, qint64 total);
    // Loaded, refused or cancelled; `result` is never null.
    void Finished(const TPlotFiles& files, std::shared_ptr<dotplot::LoadedPlot> result);

    void FilterProgress(qint64 done, qint64 total);
    void FilterFinished(std::shared_ptr<const dotplot::DotPlot> plot, std::uint32_t minimum_run,
                        std::shared_ptr<const dotplot::CellStore> cells);

  private:
    // What a worker shares with the loader: whether it is still wanted, and the way back
    // to a loader that may be gone by the time it ends.
    struct Job;
    struct Link;

    void RunFilter(std::shared_ptr<const dotplot::DotPlot> plot, std::uint32_t minimum_run);
    // A filter thread ended, with a result or without; starts the one waiting, if any.
    void FilterEnded();

    std::shared_ptr<Link> link_;
    std::shared_ptr<Job> load_;
    std::uint64_t load_generation_ = 0;  // tells a finished load's report from a cancelled one's
    bool loading_ = false;
    TPlotFiles files_;  // of the load running

    std::shared_ptr<Job> filter_;  // the one running, if any
    std::uint64_t filter_generation_ = 0;
    bool filter_running_ = false;  // a filter thread runs, wanted or not
    bool filter_wanted_ = false;   // a filter result is awaited
    struct PendingFilter {
        std::shared_ptr<const dotplot::DotPlot> plot;
        std::uint32_t minimum_run;
    };
    std::optional<PendingFilter> pending_filter_;
};
