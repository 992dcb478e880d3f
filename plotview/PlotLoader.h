// SPDX-License-Identifier: MIT
// Reads a coordinate file on a worker thread, so the window stays responsive and the user
// can cancel. One load at a time: starting another cancels the one running. Everything it
// reports arrives on the thread that owns the loader.
#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "coordinate_reader.h"

class TPlotLoader : public QObject {
    Q_OBJECT

  public:
    explicit TPlotLoader(QObject* parent = nullptr);
    // Cancels a load still running and waits for its thread.
    ~TPlotLoader() override;

    void Start(const QString& file_name);
    void Cancel();
    [[nodiscard]] bool IsLoading() const { return loading_; }

  signals:
    void Progress(qint64 bytes_read, qint64 bytes_total);
    // Loaded, refused or cancelled; `result` is never null.
    void Finished(const QString& file_name, std::shared_ptr<dotplot::ReadResult> result);

  private:
    void StopWorker();

    std::thread worker_;
    std::atomic<bool> cancel_{false};
    std::uint64_t generation_ = 0;  // tells a finished load's report from a cancelled one's
    bool loading_ = false;
};
