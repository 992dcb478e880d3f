// SPDX-License-Identifier: MIT
// The viewer window's flow on a fake front end, as both windows run it: loads that show,
// refuse or are cancelled, the minimum run filtered on the worker or searched anew, Cancel,
// the chains attached, the records asked for, the recent files, the commands that need a
// plot, and the order in which the window is told (the plot drawn before the title names it).
#include "plot/viewer/plot_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <deque>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "temp_folder.h"
#include "viewer_texts.h"

namespace {

using namespace std::chrono_literals;
using dotplot::PlotAction;
using dotplot::PlotController;
using dotplot::PlotSource;
using Path = std::filesystem::path;

template <typename Answer>
std::optional<Answer> Take(std::deque<Answer>& answers) {
    if (answers.empty()) return std::nullopt;
    Answer answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

// Shows nothing: keeps what it is told, in order in `said`, and answers from its queues
// (running out of answers cancels).
class FakeFrontEnd final : public dotplot::PlotFrontEnd {
  public:
    dotplot::PlotViewState view{[](const dotplot::PictureContent&) {
        return dotplot::PictureRect{50, 40, 500, 400};
    }};
    std::vector<std::string> said;  // "title ...", "repaint", "error ...", "message ..."
    std::string title;
    std::string plot_text;
    std::string note;
    std::vector<std::string> errors;
    std::vector<std::pair<std::string, int>> messages;
    std::map<PlotAction, bool> enabled;
    std::uint32_t box = 0;
    bool box_enabled = true;
    std::string box_tip;
    bool busy = false;
    std::vector<int> progress;
    std::vector<Path> stored_recent;
    std::vector<Path> recent_menu;
    std::vector<std::string> copied;
    int pictures_copied = 0;
    std::vector<std::pair<Path, PlotSource>> written;
    std::string write_failure;
    std::optional<dotplot::GoToTarget> went_to;
    int loads_ended = 0;
    int cells_changed = 0;

    std::deque<Path> open_answers;
    std::deque<std::pair<Path, Path>> sequence_answers;
    std::deque<std::size_t> record_answers;
    std::deque<Path> export_answers;
    std::deque<Path> annotation_answers;
    std::deque<dotplot::GoToTarget> go_to_answers;
    bool chooses_records = true;
    std::vector<std::string> questions;  // the titles of the record lists shown
    int asked = 0;                       // dialogs shown

    void SetTitle(const std::string& text) override {
        title = text;
        said.push_back("title " + text);
    }
    void EnableAction(PlotAction action, bool on) override { enabled[action] = on; }
    void SetPlotText(const std::string& text) override { plot_text = text; }
    void SetNoteText(const std::string& text) override { note = text; }
    void ShowMessage(const std::string& text, int milliseconds) override {
        messages.emplace_back(text, milliseconds);
        said.push_back("message " + text);
    }
    void ShowError(const std::string& text) override {
        errors.push_back(text);
        said.push_back("error " + text);
    }
    void ShowMinimumRun(std::uint32_t minimum_run) override { box = minimum_run; }
    void EnableMinimumRun(bool on, const std::string& tool_tip) override {
        box_enabled = on;
        box_tip = tool_tip;
    }
    void ShowBusy(bool now_busy, bool /*share_unknown*/) override { busy = now_busy; }
    void ShowProgress(int permille, const std::string& /*text*/) override {
        progress.push_back(permille);
    }
    void ShowRecentFiles(const std::vector<Path>& files) override { recent_menu = files; }
    [[nodiscard]] const dotplot::PlotViewState& ViewState() const override { return view; }
    void ShowPlot(std::shared_ptr<const dotplot::DotPlot> plot) override {
        view.SetPlot(std::move(plot));
        said.push_back("plot");
    }
    void ShowRunPlot(std::shared_ptr<const dotplot::DotPlot> plot,
                     std::shared_ptr<const dotplot::RunPlot> runs, bool keep_region) override {
        view.SetRunPlot(std::move(plot), std::move(runs), keep_region);
        said.push_back("plot");
    }
    void ShowRuns(std::shared_ptr<const dotplot::RunPlot> runs) override {
        view.SetRuns(std::move(runs));
    }
    void ShowCells(std::uint32_t minimum_run,
                   std::shared_ptr<const dotplot::CellStore> cells) override {
        view.SetShownCells(minimum_run, std::move(cells));
    }
    void ShowSequences(std::shared_ptr<const dotplot::LoadedPlot> sequences) override {
        view.SetSequences(std::move(sequences));
    }
    void GoTo(std::optional<std::uint64_t> p1, std::optional<std::uint64_t> p2) override {
        went_to = dotplot::GoToTarget{p1, p2};
    }
    void Repaint() override { said.push_back("repaint"); }
    void FocusPlot() override {}
    std::optional<Path> ChooseFileToOpen() override {
        ++asked;
        return Take(open_answers);
    }
    std::optional<std::pair<Path, Path>> ChooseSequenceFiles(const std::string&) override {
        ++asked;
        return Take(sequence_answers);
    }
    [[nodiscard]] bool ChoosesRecords() const override { return chooses_records; }
    std::optional<std::size_t> ChooseRecord(const dotplot::RecordQuestion& question) override {
        questions.push_back(question.title);
        return Take(record_answers);
    }
    std::optional<Path> ChooseExportFile() override {
        ++asked;
        return Take(export_answers);
    }
    std::optional<Path> ChooseAnnotationFile() override {
        ++asked;
        return Take(annotation_answers);
    }
    std::optional<dotplot::GoToTarget> ChooseGoTo(
        std::uint64_t, std::uint64_t, const std::vector<dotplot::RecordSpan>&,
        const std::vector<dotplot::RecordSpan>&) override {
        ++asked;
        return Take(go_to_answers);
    }
    std::string WritePicture(const Path& file, const PlotSource& shown) override {
        written.emplace_back(file, shown);
        return write_failure;
    }
    void CopyText(const std::string& text) override { copied.push_back(text); }
    void CopyPicture() override { ++pictures_copied; }
    [[nodiscard]] std::vector<Path> RecentFiles() const override { return stored_recent; }
    void KeepRecentFiles(const std::vector<Path>& files) override { stored_recent = files; }
    [[nodiscard]] std::string FormatCount(std::uint64_t count) const override {
        return std::to_string(count);
    }
    void OnLoadEnded() override { ++loads_ended; }
    void OnShownCellsChanged() override { ++cells_changed; }

    // Where in the view the middle of the stored cell (x, y) is.
    [[nodiscard]] dotplot::ViewPoint PointOfCell(double x, double y) const {
        const dotplot::ViewRegion& region = view.Region();
        const dotplot::ViewRect area = view.PlotArea();
        return {area.left +
                    static_cast<int>(std::floor((x + 0.5 - region.left) / region.cells_per_pixel)),
                area.top +
                    static_cast<int>(std::floor((y + 0.5 - region.top) / region.cells_per_pixel))};
    }
};

// A `length1` x `length2` coordinate file's bytes with these "p1,p2" lines.
std::string CoordinateBytes(std::uint64_t length1, std::uint64_t length2,
                            const std::vector<std::string>& pairs) {
    std::string bytes = std::to_string(length1) + "\r\n" + std::to_string(length2) + "\r\n";
    for (const std::string& pair : pairs) bytes += pair + "\r\n";
    return bytes;
}

// Two DNA sequences sharing a run of 40 forward and one of 30 on the reverse strand.
std::pair<std::string, std::string> RelatedDna() {
    std::string one;
    std::string two;
    std::uint32_t state = 7;
    const auto base = [&state] {
        state = state * 1103515245U + 12345U;
        return "ACGT"[(state >> 16) & 3U];
    };
    for (int index = 0; index < 3000; ++index) one += base();
    for (int index = 0; index < 3000; ++index) two += base();
    two.replace(100, 40, one.substr(500, 40));
    std::string inverted(one.rbegin() + 1470, one.rbegin() + 1500);
    for (char& letter : inverted)
        letter = letter == 'A' ? 'T' : letter == 'T' ? 'A' : letter == 'C' ? 'G' : 'C';
    two.replace(2000, 30, inverted);
    return {">one\n" + one + "\n", ">two\n" + two + "\n"};
}

class PlotControllerTest : public testing::Test {
  protected:
    PlotControllerTest() {
        // 5 x 4: a diagonal run of 3 from (1, 1) and a lone cell at (5, 1).
        sample_ = folder_.Write("sample.cor", CoordinateBytes(5, 4, {"1,1", "2,2", "3,3", "5,1"}));
        fasta_ = folder_.Write("one.fa", ">ONE first\nMKV\r\nLA\n");
        chain_ = folder_.Write("two.ptn", "mkAv\r\n");
        const auto [one, two] = RelatedDna();
        dna1_ = folder_.Write("one.dna.fa", one);
        dna2_ = folder_.Write("two.dna.fa", two);
    }
    ~PlotControllerTest() override { *released_ = true; }

    // Loads a coordinate file named "blocked…" and filters never end on their own: they wait
    // until cancelled, as a reader waits at a FIFO no program writes to. Comparisons with a
    // minimum run of `blocked_run_` wait too.
    dotplot::PlotWork BlockingWork() {
        dotplot::PlotWork work;
        work.load = [released = released_, run = blocked_run_](
                        const PlotSource& source, const dotplot::LoadProgress& progress) {
            const bool blocked =
                source.coordinate_file.filename().string().starts_with("blocked") ||
                (source.ComparesSequences() && source.minimum_run == run);
            if (!blocked) return dotplot::LoadPlot(source, progress);
            while (!*released && progress(0, 0)) std::this_thread::sleep_for(2ms);
            dotplot::LoadedPlot cancelled;
            cancelled.read.status = dotplot::ReadStatus::Cancelled;
            return cancelled;
        };
        work.filter =
            [released = released_](
                const dotplot::CellStore&, std::uint32_t,
                const dotplot::FilterProgress& progress) -> std::optional<dotplot::CellStore> {
            while (!*released && progress(0, 1)) std::this_thread::sleep_for(2ms);
            return std::nullopt;
        };
        return work;
    }

    // Delivers the workers' reports, as the GUI thread does once woken, until `done` holds.
    template <typename Done>
    bool PumpUntil(PlotController& controller, Done done) {
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            controller.DeliverReports();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    bool Settle(PlotController& controller) {
        return PumpUntil(controller, [&] { return !controller.IsBusy(); });
    }
    bool Open(PlotController& controller, const PlotSource& source) {
        const int ended = front_.loads_ended;
        controller.OpenFiles(source);
        return PumpUntil(controller, [&] { return front_.loads_ended > ended; }) &&
               Settle(controller);
    }
    bool Open(PlotController& controller, const Path& file) {
        PlotSource source;
        source.coordinate_file = file;
        return Open(controller, source);
    }
    PlotSource Compared(const Path& one, const Path& two) const {
        PlotSource source;
        source.sequence_file1 = one;
        source.sequence_file2 = two;
        return source;
    }

    test_support::TempFolder folder_;
    Path sample_, fasta_, chain_, dna1_, dna2_;
    FakeFrontEnd front_;
    std::shared_ptr<std::atomic<bool>> released_ = std::make_shared<std::atomic<bool>>(false);
    std::uint32_t blocked_run_ = 5;
};

// What a plot loaded shows and turns on, by what it is made of: the title once the plot is
// drawn, the status text, the commands (chains attach only to a coordinate file), and the
// recent files (only coordinate files reopen).
TEST_F(PlotControllerTest, ALoadShowsThePlotAndTurnsItsCommandsOn) {
    struct Case {
        const char* name;
        PlotSource source;
        std::uint32_t minimum_run;
        std::string title;
        std::string plot_text_start;
        bool attach;
        bool remembered;
    };
    PlotSource coordinate_file;
    coordinate_file.coordinate_file = sample_;
    const std::vector<Case> cases = {
        {"coordinate file", coordinate_file, 1, "sample.cor – Vexaron Plot",
         "5 × 4 positions, 4 cells", true, true},
        {"two sequences", Compared(fasta_, chain_), 1, "ONE vs two.ptn – Vexaron Plot",
         "5 × 4 positions", false, false},
        {"runs of two sequences", Compared(dna1_, dna2_), 12, "one vs two – Vexaron Plot",
         "3000 × 3000 positions, ", false, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        front_ = FakeFrontEnd();
        PlotController controller(front_, [] {});
        controller.Start();
        EXPECT_EQ(front_.title, dotplot::kViewerTitle);
        EXPECT_EQ(front_.plot_text, dotplot::kNoPlotText);
        for (const PlotAction action : dotplot::kPlotActions) EXPECT_FALSE(front_.enabled[action]);

        controller.SetMinimumRun(test.minimum_run);
        ASSERT_TRUE(Open(controller, test.source));
        EXPECT_TRUE(front_.errors.empty());
        ASSERT_NE(front_.view.Plot(), nullptr);
        EXPECT_EQ(front_.title, test.title);
        EXPECT_TRUE(front_.plot_text.starts_with(test.plot_text_start)) << front_.plot_text;
        EXPECT_EQ(front_.view.Runs() != nullptr, test.minimum_run > 1);
        EXPECT_EQ(front_.view.MinimumRun(), test.minimum_run);
        // Drawn, then named: the plot, a repaint, the title.
        const auto plot = std::find(front_.said.begin(), front_.said.end(), "plot");
        const auto named = std::find(front_.said.begin(), front_.said.end(), "title " + test.title);
        ASSERT_TRUE(plot < named && named != front_.said.end());
        EXPECT_EQ(*(named - 1), "repaint");
        // Chains attach to a coordinate file; annotations go on the sequences it lacks.
        for (const PlotAction action : dotplot::kPlotActions)
            EXPECT_EQ(front_.enabled[action], action == PlotAction::Attach           ? test.attach
                                              : action == PlotAction::AddAnnotations ? !test.attach
                                                                                     : true);
        EXPECT_EQ(front_.stored_recent.size(), test.remembered ? 1U : 0U);
        EXPECT_EQ(front_.recent_menu, front_.stored_recent);
        EXPECT_EQ(controller.Files().coordinate_file, test.source.coordinate_file);
    }
}

// A refused file names itself in the error box, a cancelled load in the status bar; the plot
// shown stays, with its title; a comparison's box goes back to the run the view shows.
TEST_F(PlotControllerTest, ARefusedOrCancelledLoadKeepsThePlot) {
    const Path bad = folder_.Write("bad.cor", "5\r\n4\r\n1,1\r\n2;2\r\n");
    const Path blocked = folder_.Write("blocked.cor", "5\r\n4\r\n");
    const Path empty = folder_.Write("empty.fa", ">EMPTY\n");
    enum class Next { Open, OpenCompared, ShorterRun };
    struct Case {
        const char* name;
        bool runs_first;  // two sequences' runs shown before, at 12
        Next next;
        Path file;  // opened next
        bool cancel;
        std::string error;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"refused", false, Next::Open, bad, false,
         "bad.cor, line 4: expected a comma after position 1, found \";\".", ""},
        {"sequence refused", false, Next::OpenCompared, empty, false,
         "empty.fa: the record EMPTY holds no residues.", ""},
        {"cancelled", false, Next::Open, blocked, true, "", "Loading blocked.cor cancelled"},
        {"shorter runs cancelled",
         true,
         Next::ShorterRun,
         {},
         true,
         "",
         "Loading the comparison of one.dna.fa and two.dna.fa cancelled"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        front_ = FakeFrontEnd();
        PlotController controller(
            front_, [] {}, BlockingWork());
        controller.Start();
        if (test.runs_first) {
            controller.SetMinimumRun(12);
            ASSERT_TRUE(Open(controller, Compared(dna1_, dna2_)));
        } else {
            ASSERT_TRUE(Open(controller, sample_));
        }
        const dotplot::DotPlot* shown = front_.view.Plot();
        const std::string title = front_.title;
        const int ended = front_.loads_ended;

        if (test.next == Next::Open) controller.OpenFile(test.file);
        if (test.next == Next::OpenCompared) controller.OpenFiles(Compared(test.file, sample_));
        if (test.next == Next::ShorterRun) controller.MinimumRunChanged(blocked_run_);
        if (test.cancel) {
            EXPECT_TRUE(controller.IsLoading());
            EXPECT_TRUE(front_.busy);
            controller.Cancel();
            EXPECT_EQ(front_.loads_ended, ended + 1);  // at once
        }
        ASSERT_TRUE(PumpUntil(controller, [&] { return front_.loads_ended > ended; }));
        ASSERT_TRUE(Settle(controller));
        EXPECT_FALSE(front_.busy);
        EXPECT_EQ(front_.view.Plot(), shown);
        EXPECT_EQ(front_.title, title);
        if (test.error.empty()) {
            EXPECT_TRUE(front_.errors.empty());
        } else {
            ASSERT_EQ(front_.errors.size(), 1U);
            EXPECT_TRUE(front_.errors[0].ends_with(test.error)) << front_.errors[0];
        }
        if (!test.message.empty()) {
            ASSERT_FALSE(front_.messages.empty());
            EXPECT_EQ(front_.messages.back().first, test.message);
        }
        EXPECT_EQ(front_.box, test.runs_first ? 12U : 1U);
        EXPECT_EQ(controller.MinimumRun(), front_.box);
    }
}

// The filter runs on the worker: the old cells show until it is done; a value filtered
// before shows at once, with nothing running; of two asked for in a row, the latest shows.
TEST_F(PlotControllerTest, TheMinimumRunFiltersOnTheWorkerAndKnownValuesShowAtOnce) {
    PlotController controller(front_, [] {});
    controller.Start();
    ASSERT_TRUE(Open(controller, sample_));
    EXPECT_EQ(front_.box, 1U);

    const int changed = front_.cells_changed;
    controller.MinimumRunChanged(3);
    EXPECT_TRUE(front_.busy);
    EXPECT_EQ(front_.view.MinimumRun(), 1U);
    ASSERT_TRUE(Settle(controller));
    EXPECT_FALSE(front_.busy);
    EXPECT_EQ(front_.cells_changed, changed + 1);
    EXPECT_EQ(front_.view.MinimumRun(), 3U);
    EXPECT_EQ(front_.view.ShownCells()->CellCount(), 3U);

    for (const auto& [minimum_run, cells] : {std::pair{1U, 4U}, std::pair{3U, 3U}}) {
        controller.MinimumRunChanged(minimum_run);
        EXPECT_FALSE(controller.IsBusy());
        EXPECT_EQ(front_.view.MinimumRun(), minimum_run);
        EXPECT_EQ(front_.view.ShownCells()->CellCount(), cells);
    }

    controller.MinimumRunChanged(2);
    controller.MinimumRunChanged(4);
    ASSERT_TRUE(Settle(controller));
    EXPECT_EQ(front_.view.MinimumRun(), 4U);
    EXPECT_EQ(front_.view.ShownCells()->CellCount(), 0U);
}

// Cancel stops a filter: the cells shown stay, the box shows their run again, and the status
// bar says so; a value set by a program applies as the user's does.
TEST_F(PlotControllerTest, CancelStopsAFilterAndTheBoxShowsTheViewsRun) {
    PlotController controller(
        front_, [] {}, BlockingWork());
    controller.Start();
    ASSERT_TRUE(Open(controller, sample_));
    controller.SetMinimumRun(2);
    EXPECT_EQ(front_.box, 2U);
    ASSERT_TRUE(controller.IsBusy());
    const int changed = front_.cells_changed;

    controller.Cancel();
    EXPECT_FALSE(controller.IsBusy());
    EXPECT_FALSE(front_.busy);
    EXPECT_EQ(front_.box, 1U);
    EXPECT_EQ(controller.MinimumRun(), 1U);
    EXPECT_EQ(front_.view.MinimumRun(), 1U);
    ASSERT_FALSE(front_.messages.empty());
    EXPECT_EQ(front_.messages.back().first, dotplot::kFilteringCancelledText);
    EXPECT_EQ(front_.cells_changed, changed + 1);
}

// Runs need the exact cells: a coarse plot's box says 1 and is off, its tooltip and a long
// message say why; the next exact plot turns it on again with its usual tooltip.
TEST_F(PlotControllerTest, ACoarsePlotTurnsTheBoxOff) {
    const Path coarse =
        folder_.Write("coarse.cor", CoordinateBytes(65537, 65537, {"10001,20001", "10002,20002"}));
    PlotController controller(front_, [] {});
    controller.Start();
    controller.SetMinimumRun(3);
    ASSERT_TRUE(Open(controller, coarse));
    EXPECT_FALSE(front_.box_enabled);
    EXPECT_EQ(front_.box, 1U);
    EXPECT_EQ(controller.MinimumRun(), 1U);
    EXPECT_NE(front_.box_tip.find("exact cells"), std::string::npos) << front_.box_tip;
    ASSERT_EQ(front_.messages.size(), 1U);
    EXPECT_EQ(front_.messages[0].first,
              "Minimum run needs the exact cells; this plot is kept at 2 positions a cell.");
    EXPECT_EQ(front_.messages[0].second, dotplot::kRefusalMessageMs);
    EXPECT_NE(front_.plot_text.find("kept at 2 positions a cell"), std::string::npos);

    ASSERT_TRUE(Open(controller, sample_));
    EXPECT_TRUE(front_.box_enabled);
    EXPECT_EQ(front_.box_tip, dotplot::kMinimumRunToolTip);
}

// Two sequences searched at a minimum run: a larger one filters the runs found at once, a
// smaller one searches anew on the worker, keeping the part in view.
TEST_F(PlotControllerTest, RunsOfALargerMinimumRunFilterAtOnceASmallerSearchAnew) {
    PlotController controller(front_, [] {});
    controller.Start();
    controller.SetMinimumRun(12);
    ASSERT_TRUE(Open(controller, Compared(dna1_, dna2_)));
    ASSERT_NE(front_.view.Runs(), nullptr);
    EXPECT_EQ(front_.view.Runs()->minimum_run, 12U);
    EXPECT_TRUE(front_.box_enabled);
    const std::size_t found_at_12 = front_.view.Runs()->runs.size();

    const int loads = front_.loads_ended;
    controller.MinimumRunChanged(35);
    EXPECT_FALSE(controller.IsBusy());
    EXPECT_EQ(front_.view.Runs()->minimum_run, 35U);
    EXPECT_EQ(front_.view.Runs()->RunCount(dotplot::Strand::Reverse), 0U);
    EXPECT_GE(front_.view.Runs()->RunCount(dotplot::Strand::Forward), 1U);
    EXPECT_EQ(front_.loads_ended, loads);

    controller.MinimumRunChanged(10);
    EXPECT_TRUE(controller.IsLoading());
    ASSERT_TRUE(PumpUntil(controller, [&] { return front_.loads_ended > loads; }));
    EXPECT_EQ(front_.view.Runs()->minimum_run, 10U);
    EXPECT_GE(front_.view.Runs()->runs.size(), found_at_12);
}

// Chains attached to the coordinate file shown must be its chains: a refusal goes to the
// error box and the title stays; fitting ones name the title, once drawn. Two sequences
// compared take no chains.
TEST_F(PlotControllerTest, AttachedChainsMustBeThePlotsOwn) {
    const Path pair =
        folder_.Write("pair.cor", CoordinateBytes(5, 4, {"5,3", "2,2", "1,1", "3,4"}));
    const Path wrong = folder_.Write("wrong.ptn", "mkvv\r\n");
    struct Case {
        Path chain1;
        Path chain2;
        std::string error;  // its end; empty: attached
    };
    const std::vector<Case> cases = {
        {chain_, fasta_, "the files do not belong together."},
        {fasta_, wrong, ": its cell p1 = 5, p2 = 3 is set, but pairs A with v."},
        {fasta_, chain_, ""},
    };
    PlotController controller(front_, [] {});
    controller.Start();
    ASSERT_TRUE(Open(controller, pair));
    for (const Case& test : cases) {
        SCOPED_TRACE(test.chain2.filename().string());
        front_.errors.clear();
        front_.said.clear();
        front_.sequence_answers.emplace_back(test.chain1, test.chain2);
        controller.ChooseAndAttach();
        if (!test.error.empty()) {
            ASSERT_EQ(front_.errors.size(), 1U);
            EXPECT_TRUE(front_.errors[0].ends_with(test.error)) << front_.errors[0];
            EXPECT_EQ(front_.title, "pair.cor – Vexaron Plot");
            EXPECT_TRUE(controller.Files().sequence_file1.empty());
            continue;
        }
        EXPECT_TRUE(front_.errors.empty());
        EXPECT_EQ(front_.title, "ONE vs two.ptn – Vexaron Plot");
        EXPECT_EQ(front_.said, (std::vector<std::string>{"repaint", "title " + front_.title}));
        ASSERT_TRUE(front_.view.Sequence1().has_value());
        EXPECT_EQ(front_.view.Sequence1()->residues, "MKVLA");
        EXPECT_EQ(controller.Files().sequence_file2, chain_);
        EXPECT_EQ(controller.Files().coordinate_file, pair);
    }

    ASSERT_TRUE(Open(controller, Compared(fasta_, chain_)));
    const int asked = front_.asked;
    controller.ChooseAndAttach();
    EXPECT_EQ(front_.asked, asked);
}

// A GFF3 file added to the plot shown: only where the axes have sequences (chains attached,
// sequences compared); its features show, and stay through a search at another minimum
// run; a file that is no GFF3 goes to the error box and changes nothing.
TEST_F(PlotControllerTest, AnnotationsGoOnTheSequencesShown) {
    const Path gff = folder_.Write("one.gff3", "ONE\t.\tmotif\t2\t4\t.\t.\t.\tName=m\n");
    const auto features = [this] {
        const dotplot::PictureContent content = front_.view.Content();
        return content.horizontal_features ? content.horizontal_features->size() : 0U;
    };
    const Path pair =
        folder_.Write("pair.cor", CoordinateBytes(5, 4, {"5,3", "2,2", "1,1", "3,4"}));
    PlotController controller(front_, [] {});
    controller.Start();
    ASSERT_TRUE(Open(controller, pair));
    EXPECT_FALSE(front_.enabled[PlotAction::AddAnnotations]);
    front_.annotation_answers = {gff};
    controller.ChooseAndAddAnnotations();
    EXPECT_EQ(front_.asked, 0);
    front_.sequence_answers.emplace_back(fasta_, chain_);
    controller.ChooseAndAttach();
    EXPECT_TRUE(front_.enabled[PlotAction::AddAnnotations]);
    controller.ChooseAndAddAnnotations();
    EXPECT_TRUE(front_.errors.empty()) << front_.errors.front();
    EXPECT_EQ(features(), 1U);
    EXPECT_EQ(controller.Files().annotation_files, std::vector<Path>{gff});

    ASSERT_TRUE(Open(controller, Compared(fasta_, chain_)));
    EXPECT_EQ(features(), 0U);  // a new plot, without the file
    controller.AddAnnotations(chain_);
    ASSERT_EQ(front_.errors.size(), 1U);
    EXPECT_TRUE(
        front_.errors[0].ends_with(": line 1: it has 1 column separated by tabs, where a "
                                   "GFF3 line has 9."))
        << front_.errors[0];
    controller.AddAnnotations(gff);
    EXPECT_EQ(features(), 1U);
    const int ended = front_.loads_ended;
    controller.MinimumRunChanged(2);  // searched anew from the files
    ASSERT_TRUE(PumpUntil(controller, [&] { return front_.loads_ended > ended; }));
    ASSERT_TRUE(Settle(controller));
    EXPECT_NE(front_.view.Runs(), nullptr);
    EXPECT_EQ(features(), 1U);
}

// A sequence file of several records: the record is asked for where the window has a list,
// the one chosen compared, and cancelling the list opens nothing; without a list the first
// shows, and the note says so.
TEST_F(PlotControllerTest, TheRecordOfAFileOfSeveralIsAskedFor) {
    const Path pair = folder_.Write("pair.fa", ">ONE\nVHLTP\n>TWO x\nKKW\n");
    struct Case {
        const char* name;
        bool chooses_records;
        std::deque<std::size_t> answers;
        std::vector<std::string> questions;
        bool opened;
        std::string title;
    };
    const std::string question = "Choose the record of pair.fa";
    const std::vector<Case> cases = {
        {"cancelled", true, {}, {question}, false, ""},
        {"chosen", true, {2, 1}, {question, question}, true, "TWO vs ONE – Vexaron Plot"},
        {"no list", false, {}, {}, true, "ONE vs ONE – Vexaron Plot"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        front_ = FakeFrontEnd();
        front_.chooses_records = test.chooses_records;
        front_.record_answers = test.answers;
        front_.sequence_answers.emplace_back(pair, pair);
        PlotController controller(front_, [] {});
        controller.Start();
        controller.ChooseAndCompare();
        EXPECT_EQ(front_.questions, test.questions);
        EXPECT_EQ(controller.IsLoading(), test.opened);
        if (!test.opened) continue;
        ASSERT_TRUE(PumpUntil(controller, [&] { return front_.loads_ended == 1; }));
        EXPECT_EQ(front_.title, test.title);
        EXPECT_EQ(front_.note.empty(), test.chooses_records) << front_.note;
    }

    // Dropped together, they are asked for as well.
    front_ = FakeFrontEnd();
    front_.record_answers = {1, 2};
    PlotController controller(front_, [] {});
    controller.Start();
    EXPECT_FALSE(controller.OpenDropped({}));
    EXPECT_TRUE(controller.OpenDropped({pair, pair}));
    ASSERT_TRUE(PumpUntil(controller, [&] { return front_.loads_ended == 1; }));
    EXPECT_EQ(controller.Files().record2, "2");
    EXPECT_EQ(front_.title, "ONE vs TWO – Vexaron Plot");
}

// File > Open recent: the last eight coordinate files opened, the latest first, one opened
// again moved to the top; its entries reopen them.
TEST_F(PlotControllerTest, RecentFilesKeepTheLastEight) {
    PlotController controller(front_, [] {});
    controller.Start();
    std::vector<Path> opened;
    for (int file = 0; file < 9; ++file) {
        opened.insert(opened.begin(), folder_.Write("recent" + std::to_string(file) + ".cor",
                                                    CoordinateBytes(5, 4, {"1,1"})));
        ASSERT_TRUE(Open(controller, opened.front()));
    }
    ASSERT_TRUE(Open(controller, opened[3]));
    std::rotate(opened.begin(), opened.begin() + 3, opened.begin() + 4);
    opened.pop_back();
    std::vector<Path> expected;
    for (const Path& file : opened) expected.push_back(std::filesystem::absolute(file));
    EXPECT_EQ(front_.stored_recent, expected);
    EXPECT_EQ(front_.recent_menu, expected);

    const int ended = front_.loads_ended;
    controller.OpenRecent(1);
    ASSERT_TRUE(PumpUntil(controller, [&] { return front_.loads_ended > ended; }));
    EXPECT_EQ(controller.Files().coordinate_file, expected[1]);
    controller.OpenRecent(8);  // past the list: nothing
    EXPECT_FALSE(controller.IsLoading());
    // A comparison is made again from its files, not from the list.
    ASSERT_TRUE(Open(controller, Compared(fasta_, chain_)));
    EXPECT_EQ(front_.stored_recent.front(), expected[1]);
}

// Without a plot, the commands that need one ask nothing and do nothing, whatever state the
// window's menu is in.
TEST_F(PlotControllerTest, CommandsThatNeedAPlotDoNothingWithout) {
    const std::vector<std::pair<const char*, void (PlotController::*)()>> commands = {
        {"export", &PlotController::ChooseAndExport},
        {"go to", &PlotController::ChooseAndGoTo},
        {"copy cell", &PlotController::CopyCell},
        {"copy picture", &PlotController::CopyPicture},
        {"attach", &PlotController::ChooseAndAttach},
        {"add annotations", &PlotController::ChooseAndAddAnnotations},
    };
    PlotController controller(front_, [] {});
    controller.Start();
    front_.export_answers = {folder_ / "view.png"};
    front_.go_to_answers = {{1, 1}};
    front_.sequence_answers = {{fasta_, chain_}};
    front_.annotation_answers = {fasta_};
    for (const auto& [name, command] : commands) {
        SCOPED_TRACE(name);
        (controller.*command)();
        controller.ExportTo(folder_ / "direct.png");
        EXPECT_EQ(front_.asked, 0);
        EXPECT_TRUE(front_.written.empty());
        EXPECT_TRUE(front_.copied.empty());
        EXPECT_EQ(front_.pictures_copied, 0);
        EXPECT_TRUE(front_.messages.empty());
        EXPECT_FALSE(front_.went_to.has_value());
    }
}

// With a plot: export writes the view with the plot's files (which it must not replace), a
// failure in the error box; copy cell takes the cell under the pointer, or says how; go to
// goes where the user says.
TEST_F(PlotControllerTest, CommandsActOnThePlotShown) {
    PlotController controller(front_, [] {});
    controller.Start();
    ASSERT_TRUE(Open(controller, sample_));

    front_.export_answers = {folder_ / "view.png", folder_ / "view.svg"};
    controller.ChooseAndExport();
    ASSERT_EQ(front_.written.size(), 1U);
    EXPECT_EQ(front_.written[0].first, folder_ / "view.png");
    EXPECT_EQ(front_.written[0].second.coordinate_file, sample_);
    EXPECT_TRUE(front_.errors.empty());
    front_.write_failure = "view.svg: cannot be written";
    controller.ChooseAndExport();
    EXPECT_EQ(front_.errors, std::vector<std::string>{"view.svg: cannot be written"});

    controller.CopyCell();
    EXPECT_TRUE(front_.copied.empty());
    ASSERT_EQ(front_.messages.size(), 1U);
    EXPECT_EQ(front_.messages[0].first, dotplot::kPointAtACellText);
    front_.view.SetPointer(front_.PointOfCell(4, 0));
    controller.CopyCell();
    EXPECT_EQ(front_.copied, std::vector<std::string>{"5,1"});
    controller.CopyPicture();
    EXPECT_EQ(front_.pictures_copied, 1);

    front_.go_to_answers = {{std::nullopt, 3}};
    controller.ChooseAndGoTo();
    ASSERT_TRUE(front_.went_to.has_value());
    EXPECT_EQ(front_.went_to->p1, std::nullopt);
    EXPECT_EQ(front_.went_to->p2, std::optional<std::uint64_t>(3));
}

// While work runs the bar and Cancel show; its share comes from the worker's reports.
TEST_F(PlotControllerTest, ProgressShowsWhileWorkRuns) {
    dotplot::PlotWork work;
    work.load = [](const PlotSource& source, const dotplot::LoadProgress& progress) {
        progress(1, 4);
        return dotplot::LoadPlot(source, [](std::uint64_t, std::uint64_t) { return true; });
    };
    PlotController controller(
        front_, [] {}, std::move(work));
    controller.Start();
    EXPECT_FALSE(front_.busy);
    controller.OpenFile(sample_);
    EXPECT_TRUE(front_.busy);
    ASSERT_TRUE(PumpUntil(controller, [&] { return front_.loads_ended == 1; }));
    EXPECT_EQ(front_.progress, std::vector<int>{250});
    ASSERT_TRUE(Settle(controller));
    EXPECT_FALSE(front_.busy);
}

}  // namespace
