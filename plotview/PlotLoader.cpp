// SPDX-License-Identifier: MIT
#include "PlotLoader.h"

#include <QFile>
#include <QMetaObject>

TPlotLoader::TPlotLoader(QObject* parent) : QObject(parent) {}

TPlotLoader::~TPlotLoader() { StopWorker(); }

void TPlotLoader::StopWorker() {
    cancel_ = true;
    if (worker_.joinable()) worker_.join();
    cancel_ = false;
}

void TPlotLoader::Cancel() { cancel_ = true; }

void TPlotLoader::Start(const TPlotFiles& files) {
    StopWorker();
    const std::uint64_t generation = ++generation_;
    loading_ = true;
    const dotplot::PlotSource source = files.Source();
    worker_ = std::thread([this, source, files, generation] {
        auto result = std::make_shared<dotplot::LoadedPlot>(
            dotplot::LoadPlot(source, [this, generation](std::uint64_t done, std::uint64_t total) {
                QMetaObject::invokeMethod(
                    this,
                    [this, generation, done, total] {
                        if (generation == generation_)
                            emit Progress(static_cast<qint64>(done), static_cast<qint64>(total));
                    },
                    Qt::QueuedConnection);
                return !cancel_;
            }));
        QMetaObject::invokeMethod(
            this,
            [this, generation, files, result] {
                // A load replaced by a newer one reports nothing.
                if (generation != generation_) return;
                if (worker_.joinable()) worker_.join();
                loading_ = false;
                emit Finished(files, result);
            },
            Qt::QueuedConnection);
    });
}
