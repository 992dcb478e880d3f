// SPDX-License-Identifier: MIT
// Reads a coordinate file (with its chains or without), or compares two sequence files, on a
// worker thread, so the window stays responsive and the user
// can cancel. One load at a time: starting another cancels the one running. Everything it
// reports arrives on the thread that owns the loader.
#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "PlotFiles.h"
#include "plot_source.h"

class TPlotLoader : public QObject {
    Q_OBJECT

  public:
    explicit TPlotLoader(QObject* parent = nullptr);
    // Cancels a load still running and waits for its thread.
    ~TPlotLoader() override;

    void Start(const TPlotFiles& files);
    void Cancel();
    [[nodiscard]] bool IsLoading() const { return loading_; }

  signals:
    // Bytes read of a coordinate file, or cells set of a plot computed.
    void Progress(qint64 done, qint64 total);
    // Loaded, refused or cancelled; `result` is never null.
    void Finished(const TPlotFiles& files, std::shared_ptr<dotplot::LoadedPlot> result);

  private:
    void StopWorker();

    std::thread worker_;
    std::atomic<bool> cancel_{false};
    std::uint64_t generation_ = 0;  // tells a finished load's report from a cancelled one's
    bool loading_ = false;
};
