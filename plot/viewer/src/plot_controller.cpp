// SPDX-License-Identifier: MIT
#include "plot/viewer/plot_controller.h"

#include <algorithm>
#include <string>
#include <utility>

#include "diagonal_run.h"
#include "plot/viewer/annotation_files.h"
#include "terminal_progress.h"
#include "viewer_command_line.h"
#include "viewer_texts.h"

namespace dotplot {

PlotController::PlotController(PlotFrontEnd& front, std::function<void()> wake, PlotWork work)
    : front_(front),
      jobs_(static_cast<PlotJobsListener&>(*this), std::move(wake), std::move(work)) {}

PlotController::~PlotController() = default;

void PlotController::Start() {
    front_.SetPlotText(kNoPlotText);
    front_.ShowMinimumRun(minimum_run_);
    front_.ShowRecentFiles(front_.RecentFiles());
    UpdateActions();
    ShowDrawnTitle();
}

bool PlotController::Enabled(PlotAction action) const {
    const bool plot = front_.ViewState().Plot() != nullptr;
    // Chains are attached to a coordinate file; two sequences compared have theirs.
    if (action == PlotAction::Attach) return plot && !files_.coordinate_file.empty();
    // Features go on the records of the sequences along the axes.
    if (action == PlotAction::AddAnnotations)
        return plot && front_.ViewState().Sequence1().has_value();
    return plot;
}

void PlotController::UpdateActions() {
    for (const PlotAction action : kPlotActions) front_.EnableAction(action, Enabled(action));
}

void PlotController::ShowDrawnTitle() {
    // The title changes once the new plot is drawn, not while the old one still shows.
    front_.Repaint();
    const PlotViewState& view = front_.ViewState();
    const bool plot = view.Plot() != nullptr;
    front_.SetTitle(WindowTitle(plot, view.Sequence1(), view.Sequence2(),
                                plot ? files_.coordinate_file : std::filesystem::path()));
}

PlotSource PlotController::WithMinimumRun(PlotSource files) const {
    // Two sequences are searched for their runs at the box's minimum run; a refusal of a
    // plot too slow to make points to the box.
    if (files.ComparesSequences()) {
        files.minimum_run = minimum_run_;
        files.minimum_run_option = "a minimum run of";
    }
    return files;
}

void PlotController::StartLoad(const PlotSource& files) {
    work_started_ = std::chrono::steady_clock::now();
    jobs_.StartLoad(WithMinimumRun(files));
    UpdateBusy();
}

void PlotController::OpenFiles(const PlotSource& files) { StartLoad(files); }

void PlotController::OpenFile(const std::filesystem::path& coordinate_file) {
    PlotSource files;
    files.coordinate_file = coordinate_file;
    OpenFiles(files);
}

bool PlotController::OpenDropped(const std::vector<std::filesystem::path>& files) {
    std::optional<PlotSource> dropped = DroppedPlotSource(files);
    if (!dropped) return false;
    if (AskForRecords(*dropped)) OpenFiles(*dropped);
    return true;
}

void PlotController::OpenRecent(std::size_t index) {
    const std::vector<std::filesystem::path> files = front_.RecentFiles();
    if (index < files.size()) OpenFile(files[index]);
}

void PlotController::RememberRecent(const std::filesystem::path& file) {
    const std::vector<std::filesystem::path> files = WithRecentFile(front_.RecentFiles(), file);
    front_.KeepRecentFiles(files);
    front_.ShowRecentFiles(files);
}

bool PlotController::AskForRecords(PlotSource& files) {
    if (!front_.ChoosesRecords()) return true;
    for (auto [file, record] : {std::pair{&files.sequence_file1, &files.record1},
                                std::pair{&files.sequence_file2, &files.record2}}) {
        const std::optional<RecordQuestion> question = RecordQuestionFor(*file, *record);
        if (!question) continue;
        const std::optional<std::size_t> number = front_.ChooseRecord(*question);
        if (!number) return false;
        *record = std::to_string(*number);
    }
    return true;
}

void PlotController::ChooseAndOpen() {
    if (const std::optional<std::filesystem::path> name = front_.ChooseFileToOpen())
        OpenFile(*name);
}

void PlotController::ChooseAndCompare() {
    if (const auto names = front_.ChooseSequenceFiles(kCompareTitle)) {
        PlotSource files;
        files.sequence_file1 = names->first;
        files.sequence_file2 = names->second;
        if (AskForRecords(files)) OpenFiles(files);
    }
}

void PlotController::ChooseAndAttach() {
    if (!Enabled(PlotAction::Attach)) return;
    if (const auto names = front_.ChooseSequenceFiles(kAttachTitle)) {
        PlotSource files;
        files.sequence_file1 = names->first;
        files.sequence_file2 = names->second;
        if (AskForRecords(files))
            AttachChains(files.sequence_file1, files.sequence_file2, files.record1, files.record2);
    }
}

void PlotController::AttachChains(const std::filesystem::path& chain1,
                                  const std::filesystem::path& chain2, std::string record1,
                                  std::string record2) {
    const DotPlot* plot = front_.ViewState().Plot();
    if (plot == nullptr || files_.coordinate_file.empty()) return;
    PlotSource files = files_;
    files.sequence_file1 = chain1;
    files.sequence_file2 = chain2;
    files.record1 = std::move(record1);
    files.record2 = std::move(record2);
    // Two sequence files are read at once; only the coordinate file is worth a worker.
    auto attached = std::make_shared<LoadedPlot>(AttachSequences(files, *plot));
    if (attached->read.status != ReadStatus::Loaded) {
        front_.ShowError(attached->read.message);
        return;
    }
    files_ = std::move(files);
    ShowSequences(std::move(attached));
    ShowDrawnTitle();
}

void PlotController::ChooseAndAddAnnotations() {
    if (!Enabled(PlotAction::AddAnnotations)) return;
    if (const std::optional<std::filesystem::path> file = front_.ChooseAnnotationFile())
        AddAnnotations(*file);
}

void PlotController::AddAnnotations(const std::filesystem::path& gff_file) {
    if (!Enabled(PlotAction::AddAnnotations)) return;
    // A GFF3 file is small beside a plot, and the sequences are read at once.
    AnnotationsAdded added = AddAnnotationFile(files_, gff_file);
    if (!added.ok) {
        front_.ShowError(added.message);
        return;
    }
    files_ = std::move(added.source);
    ShowSequences(std::move(added.sequences));
    front_.Repaint();
}

void PlotController::ChooseAndExport() {
    if (front_.ViewState().Plot() == nullptr) return;
    if (const std::optional<std::filesystem::path> name = front_.ChooseExportFile())
        ExportTo(*name);
}

void PlotController::ExportTo(const std::filesystem::path& file) {
    if (front_.ViewState().Plot() == nullptr) return;
    const std::string failure = front_.WritePicture(file, files_);
    if (!failure.empty()) front_.ShowError(failure);
}

void PlotController::ChooseAndGoTo() {
    const PlotViewState& view = front_.ViewState();
    const DotPlot* plot = view.Plot();
    if (plot == nullptr) return;
    static const std::vector<RecordSpan> kNoRecords;
    const auto& sequence1 = view.Sequence1();
    const auto& sequence2 = view.Sequence2();
    if (const std::optional<GoToTarget> target = front_.ChooseGoTo(
            plot->length1, plot->length2, sequence1 ? sequence1->records : kNoRecords,
            sequence2 ? sequence2->records : kNoRecords))
        front_.GoTo(target->p1, target->p2);
}

void PlotController::CopyCell() {
    const PlotViewState& view = front_.ViewState();
    const DotPlot* plot = view.Plot();
    if (plot == nullptr) return;
    const std::optional<StoredCell> cell = view.PointerCell();
    if (!cell) {
        front_.ShowMessage(kPointAtACellText, kStatusMessageMs);
        return;
    }
    front_.CopyText(CellPositions(*plot, cell->x, cell->y));
}

void PlotController::CopyPicture() {
    if (front_.ViewState().Plot() != nullptr) front_.CopyPicture();
}

void PlotController::ShowBoxValue(std::uint32_t minimum_run) {
    minimum_run_ = minimum_run;
    front_.ShowMinimumRun(minimum_run);
}

void PlotController::SetMinimumRun(std::uint32_t minimum_run) {
    const std::uint32_t wanted = std::clamp<std::uint32_t>(minimum_run, 1, kLargestMinimumRun);
    if (wanted == minimum_run_) return;
    ShowBoxValue(wanted);
    ShowMinimumRunCells(wanted);
}

void PlotController::MinimumRunChanged(std::uint32_t minimum_run) {
    minimum_run = std::max<std::uint32_t>(minimum_run, 1);
    // The box's own value again (typed anew, say): what runs goes on.
    if (minimum_run == minimum_run_) return;
    minimum_run_ = minimum_run;
    ShowMinimumRunCells(minimum_run);
}

void PlotController::ShowMinimumRunCells(std::uint32_t minimum_run) {
    const std::shared_ptr<const DotPlot>& plot = front_.ViewState().SharedPlot();
    if (!plot) return;
    if (files_.ComparesSequences()) {
        SequenceRunChanged(minimum_run);
        return;
    }
    if (std::shared_ptr<const CellStore> known = filtered_.Find(minimum_run)) {
        jobs_.CancelFilter();
        front_.ShowCells(minimum_run, std::move(known));
        UpdateBusy();
        front_.OnShownCellsChanged();
        return;
    }
    work_started_ = std::chrono::steady_clock::now();
    jobs_.StartFilter(plot, minimum_run);
    UpdateBusy();
}

void PlotController::SequenceRunChanged(std::uint32_t minimum_run) {
    if (searched_runs_ && minimum_run >= 2 && minimum_run >= searched_runs_->minimum_run) {
        // The runs found hold those of every larger minimum run.
        const RunPlot* shown = front_.ViewState().Runs();
        if (shown != nullptr && shown->minimum_run == minimum_run) return;
        auto kept = std::make_shared<const RunPlot>(RunPlotOfAtLeast(*searched_runs_, minimum_run));
        front_.SetPlotText(DescribeRunPlot(
            *kept, [this](std::uint64_t count) { return front_.FormatCount(count); }));
        front_.ShowRuns(std::move(kept));
        front_.OnShownCellsChanged();
        return;
    }
    if (!searched_runs_ && minimum_run < 2) return;  // the identity plot shows already
    // Shorter runs than were searched for, or the identity plot: found anew on the worker,
    // with progress and Cancel.
    StartLoad(files_);
}

void PlotController::Cancel() {
    if (jobs_.IsLoading()) {
        jobs_.CancelLoad();  // reports the cancelled load before it returns
    } else if (jobs_.IsFiltering()) {
        jobs_.CancelFilter();
        // The box shows what the view shows.
        ShowBoxValue(front_.ViewState().MinimumRun());
        front_.ShowMessage(kFilteringCancelledText, kStatusMessageMs);
        front_.OnShownCellsChanged();
    }
    UpdateBusy();
}

void PlotController::UpdateBusy() {
    const bool busy = IsBusy();
    // A filter tells no share until its first report, nor a load before its first.
    const bool share_unknown = busy && (!busy_shown_ || !jobs_.IsLoading());
    front_.ShowBusy(busy, share_unknown);
    busy_shown_ = busy;
}

void PlotController::ShowProgress(std::uint64_t done, std::uint64_t total) {
    const std::optional<int> permille = ProgressPermille(done, total);
    if (!permille) return;
    // The share done and the time left, as the command line tells them on a terminal.
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - work_started_).count();
    front_.ShowProgress(*permille, TerminalProgress::LineFor(done, total, elapsed));
}

void PlotController::OnLoadProgress(std::uint64_t done, std::uint64_t total) {
    ShowProgress(done, total);
}

void PlotController::OnFilterProgress(std::uint64_t done, std::uint64_t total) {
    // The bar tells the load's progress while one runs.
    if (!jobs_.IsLoading()) ShowProgress(done, total);
}

void PlotController::ShowSequences(std::shared_ptr<const LoadedPlot> sequences) {
    front_.SetNoteText(sequences->note);
    // The proteins' names and residues where known, else "chain 1" and "chain 2".
    front_.ShowSequences(std::move(sequences));
    // Annotations can be added once sequences are known.
    UpdateActions();
}

void PlotController::OnLoadFinished(const PlotSource& source, std::shared_ptr<LoadedPlot> result) {
    switch (result->read.status) {
        case ReadStatus::Loaded:
            ShowLoaded(source, std::move(result));
            break;
        case ReadStatus::Refused:
            UpdateBusy();
            front_.ShowError(result->read.message);
            // The box shows what the view shows.
            if (front_.ViewState().Plot() != nullptr && source.ComparesSequences())
                ShowBoxValue(front_.ViewState().MinimumRun());
            break;
        case ReadStatus::Cancelled:
            if (front_.ViewState().Plot() != nullptr && source.ComparesSequences())
                ShowBoxValue(front_.ViewState().MinimumRun());
            front_.ShowMessage(LoadCancelledText(source), kStatusMessageMs);
            break;
    }
    UpdateBusy();
    front_.OnLoadEnded();
}

void PlotController::ShowLoaded(const PlotSource& source, std::shared_ptr<LoadedPlot> result) {
    auto plot = std::shared_ptr<const DotPlot>(result, &result->read.plot);
    jobs_.CancelFilter();
    filtered_.Reset(plot);
    const bool same_files = source.sequence_file1 == files_.sequence_file1 &&
                            source.sequence_file2 == files_.sequence_file2 &&
                            source.record1 == files_.record1 && source.record2 == files_.record2 &&
                            source.coordinate_file == files_.coordinate_file;
    files_ = source;
    searched_runs_ = result->runs;
    const CountFormat count = [this](std::uint64_t value) { return front_.FormatCount(value); };
    if (searched_runs_) {
        // A plot made of runs: its box stays on, and changing it filters or searches.
        front_.SetPlotText(DescribeRunPlot(*searched_runs_, count));
        front_.EnableMinimumRun(true, kMinimumRunToolTip);
        front_.ShowRunPlot(std::move(plot), searched_runs_, same_files);
        ShowSequences(std::move(result));
        UpdateActions();
        ShowDrawnTitle();
        front_.FocusPlot();
        // The box may have moved on while the search ran.
        SequenceRunChanged(minimum_run_);
        front_.OnShownCellsChanged();
        return;
    }
    front_.SetPlotText(DescribePlot(*plot, count));
    // Runs need the exact cells: a coarse plot shows all its cells, its box says 1 and is
    // off, and both say why.
    const MinimumRunBox box = MinimumRunBoxFor(*plot);
    if (!box.enabled) ShowBoxValue(1);
    front_.EnableMinimumRun(box.enabled, box.tool_tip);
    if (!box.refusal.empty()) front_.ShowMessage(box.refusal, kRefusalMessageMs);
    front_.ShowPlot(std::move(plot));
    ShowSequences(std::move(result));
    UpdateActions();
    ShowDrawnTitle();
    // Recent files reopen coordinate files, once they have shown; a comparison is made
    // again from its files.
    if (!source.coordinate_file.empty()) RememberRecent(source.coordinate_file);
    front_.FocusPlot();
    ShowMinimumRunCells(minimum_run_);
}

void PlotController::OnFilterFinished(std::shared_ptr<const DotPlot> plot,
                                      std::uint32_t minimum_run,
                                      std::shared_ptr<const CellStore> cells) {
    if (plot != front_.ViewState().SharedPlot() || !filtered_.Keep(plot, minimum_run, cells))
        return;
    if (minimum_run_ == minimum_run) front_.ShowCells(minimum_run, std::move(cells));
    UpdateBusy();
    front_.OnShownCellsChanged();
}

}  // namespace dotplot
