// SPDX-License-Identifier: MIT
#include "PlotLoader.h"

#include <QFile>
#include <QMetaObject>
#include <mutex>
#include <thread>

#include "run_filter.h"

struct TPlotLoader::Job {
    std::atomic<bool> cancelled{false};
};

struct TPlotLoader::Link {
    std::mutex mutex;
    TPlotLoader* owner = nullptr;  // null once the loader is gone

    // Runs call(loader) on the loader's thread, if the loader still exists. A call posted
    // before the loader goes is dropped with it, as Qt drops the events of a deleted object.
    template <typename Call>
    void Post(Call call) {
        const std::lock_guard lock(mutex);
        if (owner != nullptr)
            QMetaObject::invokeMethod(
                owner, [loader = owner, call = std::move(call)] { call(*loader); },
                Qt::QueuedConnection);
    }
};

TPlotLoader::TPlotLoader(QObject* parent) : QObject(parent), link_(std::make_shared<Link>()) {
    link_->owner = this;
}

TPlotLoader::~TPlotLoader() {
    if (load_) load_->cancelled = true;
    if (filter_) filter_->cancelled = true;
    const std::lock_guard lock(link_->mutex);
    link_->owner = nullptr;
}

void TPlotLoader::Cancel() {
    if (!loading_) return;
    // The worker may be blocked where it cannot see the flag; the window hears at once.
    load_->cancelled = true;
    ++load_generation_;
    loading_ = false;
    auto result = std::make_shared<dotplot::LoadedPlot>();
    result->read.status = dotplot::ReadStatus::Cancelled;
    emit Finished(files_, std::move(result));
}

void TPlotLoader::Start(const TPlotFiles& files) {
    if (load_) load_->cancelled = true;
    load_ = std::make_shared<Job>();
    const std::uint64_t generation = ++load_generation_;
    loading_ = true;
    files_ = files;
    const dotplot::PlotSource source = files.Source();
    std::thread([link = link_, job = load_, source, files, generation] {
        auto result = std::make_shared<dotplot::LoadedPlot>(dotplot::LoadPlot(
            source, [&link, &job, generation](std::uint64_t done, std::uint64_t total) {
                link->Post([generation, done, total](TPlotLoader& loader) {
                    if (generation == loader.load_generation_)
                        emit loader.Progress(static_cast<qint64>(done), static_cast<qint64>(total));
                });
                return !job->cancelled;
            }));
        link->Post([generation, files, result](TPlotLoader& loader) {
            // A load replaced by a newer one, or cancelled, reports nothing more.
            if (generation != loader.load_generation_) return;
            loader.loading_ = false;
            emit loader.Finished(files, result);
        });
    }).detach();
}

void TPlotLoader::StartFilter(std::shared_ptr<const dotplot::DotPlot> plot,
                              std::uint32_t minimum_run) {
    filter_wanted_ = true;
    if (filter_running_) {
        // Runs once the one running ends, which is told to end early.
        if (filter_) filter_->cancelled = true;
        ++filter_generation_;
        pending_filter_ = PendingFilter{std::move(plot), minimum_run};
        return;
    }
    RunFilter(std::move(plot), minimum_run);
}

void TPlotLoader::CancelFilter() {
    if (!filter_wanted_) return;
    if (filter_) filter_->cancelled = true;
    ++filter_generation_;
    pending_filter_.reset();
    filter_wanted_ = false;
}

void TPlotLoader::FilterEnded() {
    filter_running_ = false;
    if (pending_filter_) {
        PendingFilter next = std::move(*pending_filter_);
        pending_filter_.reset();
        RunFilter(std::move(next.plot), next.minimum_run);
    }
}

void TPlotLoader::RunFilter(std::shared_ptr<const dotplot::DotPlot> plot,
                            std::uint32_t minimum_run) {
    filter_ = std::make_shared<Job>();
    filter_running_ = true;
    const std::uint64_t generation = ++filter_generation_;
    std::thread([link = link_, job = filter_, plot = std::move(plot), minimum_run, generation] {
        const auto progress = [&link, &job, generation](std::uint64_t done, std::uint64_t total) {
            link->Post([generation, done, total](TPlotLoader& loader) {
                if (generation == loader.filter_generation_)
                    emit loader.FilterProgress(static_cast<qint64>(done),
                                               static_cast<qint64>(total));
            });
            return !job->cancelled;
        };
        std::optional<dotplot::CellStore> filtered =
            dotplot::FilterRuns(plot->cells, minimum_run, progress);
        if (!filtered) {
            // Stopped because it was cancelled: nothing to report, but the next may start.
            link->Post([](TPlotLoader& loader) { loader.FilterEnded(); });
            return;
        }
        auto cells = std::make_shared<const dotplot::CellStore>(std::move(*filtered));
        link->Post([generation, plot, minimum_run, cells](TPlotLoader& loader) {
            if (generation == loader.filter_generation_) {
                loader.filter_wanted_ = false;
                emit loader.FilterFinished(plot, minimum_run, cells);
            }
            loader.FilterEnded();
        });
    }).detach();
}
