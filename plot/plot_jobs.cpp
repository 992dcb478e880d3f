// SPDX-License-Identifier: MIT
#include "plot_jobs.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace dotplot {

struct PlotJobs::Job {
    std::atomic<bool> cancelled{false};
};

struct PlotJobs::Shared {
    struct Report {
        enum class Kind { LoadStep, LoadDone, FilterStep, FilterDone };
        Kind kind = Kind::LoadStep;
        std::uint64_t generation = 0;
        std::uint64_t done = 0;
        std::uint64_t total = 0;
        std::shared_ptr<LoadedPlot> loaded;  // LoadFinished
        // FilterEnded: the plot filtered and the result, null where the filter was stopped.
        std::shared_ptr<const DotPlot> plot;
        std::uint32_t minimum_run = 0;
        std::shared_ptr<const CellStore> cells;
    };

    explicit Shared(std::function<void()> wake_call) : wake(std::move(wake_call)) {}

    // Queues a report and wakes the owner where the queue was waiting for none. A newer
    // progress replaces one not yet delivered: only the latest is worth showing, and the GUI
    // thread gets one wake for a batch of reports rather than one for every block read.
    void Post(Report report) {
        bool call_wake = false;
        {
            const std::lock_guard lock(queue_mutex);
            if (!alive) return;
            const bool progress =
                report.kind == Report::Kind::LoadStep || report.kind == Report::Kind::FilterStep;
            if (progress && !reports.empty() && reports.back().kind == report.kind &&
                reports.back().generation == report.generation) {
                reports.back() = std::move(report);
            } else {
                reports.push_back(std::move(report));
            }
            call_wake = !woken;
            woken = true;
        }
        // Apart from the queue, so that a wake that waits for the GUI thread cannot hold up
        // its DeliverReports; the jobs' end waits for a wake under way, and then none comes.
        if (call_wake) {
            const std::lock_guard lock(wake_mutex);
            if (wake) wake();
        }
    }

    // The progress function a worker hands to its work: posts each step as a report of
    // `kind` and tells the work to stop once the job is cancelled. Both are owned by the
    // worker's thread, which outlives the work it runs.
    static std::function<bool(std::uint64_t, std::uint64_t)> ProgressPoster(
        const std::shared_ptr<Shared>& shared, const std::shared_ptr<Job>& job, Report::Kind kind,
        std::uint64_t generation) {
        return [&shared, &job, kind, generation](std::uint64_t done, std::uint64_t total) {
            if (job->cancelled) return false;
            Report report;
            report.kind = kind;
            report.generation = generation;
            report.done = done;
            report.total = total;
            shared->Post(std::move(report));
            return !job->cancelled;
        };
    }

    std::optional<Report> Take() {
        const std::lock_guard lock(queue_mutex);
        woken = false;
        if (reports.empty()) return std::nullopt;
        Report report = std::move(reports.front());
        reports.pop_front();
        return report;
    }

    bool Alive() {
        const std::lock_guard lock(queue_mutex);
        return alive;
    }

    void End() {
        {
            const std::lock_guard lock(queue_mutex);
            alive = false;
            reports.clear();
        }
        // What the wake holds (the owner, say) goes now; the workers keep only the queue.
        std::function<void()> gone;
        const std::lock_guard lock(wake_mutex);
        gone.swap(wake);
    }

    std::mutex queue_mutex;
    bool alive = true;  // false once the jobs are gone: nothing is queued, nobody woken
    bool woken = false;
    std::deque<Report> reports;
    std::mutex wake_mutex;
    std::function<void()> wake;
};

PlotJobs::PlotJobs(PlotJobsListener& listener, std::function<void()> wake, PlotWork work)
    : listener_(listener),
      shared_(std::make_shared<Shared>(std::move(wake))),
      work_(std::move(work)) {}

PlotJobs::~PlotJobs() {
    if (load_) load_->cancelled = true;
    if (filter_) filter_->cancelled = true;
    shared_->End();
}

void PlotJobs::StartLoad(const PlotSource& source) {
    if (load_) load_->cancelled = true;
    load_ = std::make_shared<Job>();
    const std::uint64_t generation = ++load_generation_;
    loading_ = true;
    load_source_ = source;
    try {
        std::thread([shared = shared_, job = load_, source, generation, load = work_.load] {
            const LoadProgress progress =
                Shared::ProgressPoster(shared, job, Shared::Report::Kind::LoadStep, generation);
            Shared::Report report;
            report.kind = Shared::Report::Kind::LoadDone;
            report.generation = generation;
            report.loaded = std::make_shared<LoadedPlot>(load(source, progress));
            shared->Post(std::move(report));
        }).detach();
    } catch (const std::system_error& error) {
        // No thread to be had: the load is refused, told as a worker would tell it.
        Shared::Report report;
        report.kind = Shared::Report::Kind::LoadDone;
        report.generation = generation;
        report.loaded = std::make_shared<LoadedPlot>();
        report.loaded->read.status = ReadStatus::Refused;
        report.loaded->read.message =
            std::string("The file cannot be read now: no worker thread could start (") +
            error.what() + ").";
        shared_->Post(std::move(report));
    }
}

void PlotJobs::CancelLoad() {
    if (!loading_) return;
    // The worker may be blocked where it cannot see the flag; the listener hears at once.
    load_->cancelled = true;
    ++load_generation_;
    loading_ = false;
    auto result = std::make_shared<LoadedPlot>();
    result->read.status = ReadStatus::Cancelled;
    const PlotSource source = load_source_;
    listener_.OnLoadFinished(source, std::move(result));
}

void PlotJobs::StartFilter(std::shared_ptr<const DotPlot> plot, std::uint32_t minimum_run) {
    if (!plot) return;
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

void PlotJobs::CancelFilter() {
    if (!filter_wanted_) return;
    if (filter_) filter_->cancelled = true;
    ++filter_generation_;
    pending_filter_.reset();
    filter_wanted_ = false;
}

void PlotJobs::RunFilter(std::shared_ptr<const DotPlot> plot, std::uint32_t minimum_run) {
    filter_ = std::make_shared<Job>();
    filter_running_ = true;
    const std::uint64_t generation = ++filter_generation_;
    try {
        std::thread([shared = shared_, job = filter_, plot, minimum_run, generation,
                     filter = work_.filter] {
            const FilterProgress progress =
                Shared::ProgressPoster(shared, job, Shared::Report::Kind::FilterStep, generation);
            std::optional<CellStore> filtered = filter(plot->cells, minimum_run, progress);
            Shared::Report report;
            report.kind = Shared::Report::Kind::FilterDone;
            report.generation = generation;
            report.plot = plot;
            report.minimum_run = minimum_run;
            // Stopped because it was cancelled: nothing to show, but the next may start.
            if (filtered && !job->cancelled)
                report.cells = std::make_shared<const CellStore>(std::move(*filtered));
            shared->Post(std::move(report));
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the cells shown stay, and nothing waits for a result.
        filter_running_ = false;
        filter_wanted_ = false;
        pending_filter_.reset();
    }
}

void PlotJobs::FilterEnded() {
    filter_running_ = false;
    if (pending_filter_) {
        PendingFilter next = std::move(*pending_filter_);
        pending_filter_.reset();
        RunFilter(std::move(next.plot), next.minimum_run);
    }
}

void PlotJobs::DeliverReports() {
    // The listener may end these jobs from within a report (closing the window, say): the
    // queue outlives them, and nothing of them is touched once they are gone.
    const std::shared_ptr<Shared> shared = shared_;
    while (shared->Alive()) {
        std::optional<Shared::Report> report = shared->Take();
        if (!report) return;
        using Kind = Shared::Report::Kind;
        switch (report->kind) {
            case Kind::LoadStep:
                if (loading_ && report->generation == load_generation_)
                    listener_.OnLoadProgress(report->done, report->total);
                break;
            case Kind::LoadDone:
                // A load replaced by a newer one, or cancelled, reports nothing more.
                if (loading_ && report->generation == load_generation_) {
                    loading_ = false;
                    const PlotSource source = load_source_;
                    listener_.OnLoadFinished(source, std::move(report->loaded));
                }
                break;
            case Kind::FilterStep:
                if (filter_wanted_ && report->generation == filter_generation_)
                    listener_.OnFilterProgress(report->done, report->total);
                break;
            case Kind::FilterDone:
                if (report->cells && filter_wanted_ && report->generation == filter_generation_) {
                    filter_wanted_ = false;
                    listener_.OnFilterFinished(std::move(report->plot), report->minimum_run,
                                               std::move(report->cells));
                    if (!shared->Alive()) return;
                }
                FilterEnded();
                break;
        }
    }
}

void FilteredCells::Reset(std::shared_ptr<const DotPlot> plot) {
    plot_ = std::move(plot);
    results_.clear();
}

std::shared_ptr<const CellStore> FilteredCells::Find(std::uint32_t minimum_run) {
    if (!plot_) return nullptr;
    if (minimum_run <= 1) return std::shared_ptr<const CellStore>(plot_, &plot_->cells);
    const auto kept =
        std::find_if(results_.begin(), results_.end(),
                     [minimum_run](const auto& entry) { return entry.first == minimum_run; });
    if (kept == results_.end()) return nullptr;
    results_.splice(results_.begin(), results_, kept);
    return results_.front().second;
}

bool FilteredCells::Keep(const std::shared_ptr<const DotPlot>& plot, std::uint32_t minimum_run,
                         std::shared_ptr<const CellStore> cells) {
    if (!plot || plot != plot_ || !cells) return false;
    results_.remove_if([minimum_run](const auto& entry) { return entry.first == minimum_run; });
    results_.emplace_front(minimum_run, std::move(cells));
    std::size_t bytes = 0;
    std::size_t kept = 0;
    for (auto entry = results_.begin(); entry != results_.end();) {
        bytes += entry->second->MemoryBytes();
        // The latest always stays.
        if (kept > 0 &&
            (kept >= RunFilterCache::kKeptResults || bytes > RunFilterCache::kKeptBytes)) {
            entry = results_.erase(entry);
        } else {
            ++kept;
            ++entry;
        }
    }
    return true;
}

}  // namespace dotplot
