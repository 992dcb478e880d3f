// SPDX-License-Identifier: MIT
#include "viewer_command_line.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "input_file.h"
#include "picture_export.h"
#include "runs_table.h"
#include "utf8_text.h"

namespace dotplot {

namespace {

// Plain digits without a leading zero, as the coordinate file's own numbers are: no sign,
// no spaces, no other notation.
bool ParsePositive(std::string_view text, std::uint32_t largest, std::uint32_t& value) {
    // Empty text and any leading zero are refused, so "0" and "007" both fail; with largest 100,
    // "100" passes and "101" fails.
    if (text.empty() || text.front() == '0') return false;
    std::uint64_t number = 0;
    for (const char character : text) {
        if (character < '0' || character > '9') return false;
        number = number * 10 + static_cast<std::uint64_t>(character - '0');
        // The bound is checked after every digit, so the 64-bit sum stops at most one digit past a
        // 32-bit limit and cannot overflow, however long the text.
        if (number > largest) return false;
    }
    // The value is written only on success; on any failure the caller's variable keeps what it
    // held.
    value = static_cast<std::uint32_t>(number);
    return true;
}

// A whole number, as a threshold is given: an optional "-", then plain digits without a
// leading zero (or 0 itself), within +-largest.
bool ParseScore(std::string_view text, std::int32_t largest, std::int32_t& value) {
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    // "0" alone is accepted here, since ParsePositive refuses it, while "-0" returns false.
    if (text == "0") {
        value = 0;
        return !negative;
    }
    std::uint32_t magnitude = 0;
    // The magnitude is bounded by largest, so its negation stays in range: with largest 1000,
    // "-1000" gives -1000, while "-1001" and "--5" fail, the second "-" being no digit.
    if (!ParsePositive(text, static_cast<std::uint32_t>(largest), magnitude)) return false;
    value = negative ? -static_cast<std::int32_t>(magnitude) : static_cast<std::int32_t>(magnitude);
    return true;
}

bool StartsWith(std::string_view text, std::string_view start) {
    // substr stops at the end of text, so a start longer than text simply compares unequal.
    return text.substr(0, start.size()) == start;
}

}  // namespace

bool IsEmpty(const PlotSource& source) {
    // Only the coordinate file and the first sequence file are looked at; a source holding just a
    // second sequence file counts as empty.
    return source.coordinate_file.empty() && source.sequence_file1.empty();
}

bool IsCoordinateFileName(const std::filesystem::path& file) {
    const std::string name = Utf8Of(file);
    // The last four bytes are lowercased one by one, so "A.COR", "a.Cor" and ".cor" itself all
    // match.
    if (name.size() < 4) return false;
    std::string end = name.substr(name.size() - 4);
    // Taking each byte as unsigned char keeps tolower defined for the bytes above 127 in UTF-8
    // names.
    std::transform(end.begin(), end.end(), end.begin(), [](unsigned char character) {
        return static_cast<char>(std::tolower(character));
    });
    return end == ".cor";
}

std::string UsageText() {
    return "Usage: vexaron-plot [FILE.cor [--chains CHAIN1 CHAIN2] | SEQ1 SEQ2 [--all] | SEQ]\n"
           "                    [--min-run K]\n"
           "       vexaron-plot FILE.cor [--chains CHAIN1 CHAIN2] -o OUT.png|OUT.svg|OUT.pdf\n"
           "                    [--size PIXELS] [--min-run K]\n"
           "       vexaron-plot SEQ1 SEQ2 -o OUT.png|OUT.svg|OUT.pdf|OUT.tsv [--size PIXELS]\n"
           "                    [--min-run K] [--strand both|forward|reverse]\n"
           "       vexaron-plot SEQ1 SEQ2 --matrix NAME|FILE [--window W] [--threshold T]\n"
           "                    [--min-run K] -o OUT.png|OUT.svg|OUT.pdf|OUT.tsv\n"
           "                    [--size PIXELS]\n"
           "       vexaron-plot --help | --version\n"
           "Shows the dot plot of a Vexaron coordinate file, or of two sequence files compared\n"
           "directly, or writes it as a picture whose plot's longer side is PIXELS pixels\n"
           "(default 1000), showing only the cells on diagonal runs of at least K cells\n"
           "(default 1: all): PNG, SVG, or PDF with its text and lines as vectors.\n"
           "A sequence file is FASTA, UniProt/Swiss-Prot or EMBL text, GenBank or GenPept,\n"
           "Stockholm, Clustal or a plain sequence, told by its content, any of them\n"
           "gzip-compressed, or a chain file (.ptn, the chain on its first line); two sequences\n"
           "pair where they hold the same letter, upper or lower case alike. With --min-run K\n"
           "their runs are found from the K-letter words they share, and two nucleotide\n"
           "sequences are compared on both strands (--strand; the reverse strand's runs run\n"
           "from lower left to upper right, in blue, a pixel of both strands in vermillion).\n"
           "OUT.tsv writes the runs as a table. --record1 and --record2 choose the record of\n"
           "the first and the second sequence file by its name or its number from 1 (default:\n"
           "the first); --all lays every record of each file along its axis, and one sequence\n"
           "file alone is compared with itself, all its records against all. --chains names\n"
           "the sequence files of a coordinate file's two chains, so that the axes name the\n"
           "proteins and show their residues. FILE.cor - reads the standard input. Writing a\n"
           "picture needs no display.\n"
           "The features of the sequence files' own tables (UniProt and EMBL FT lines, GenBank\n"
           "FEATURES) show as labelled tracks along the axes, with those of GFF3 files given\n"
           "by --gff1 (the first axis) and --gff2 (the second) on the records they name.\n"
           "--matrix scores every pair of residues with a substitution matrix (blosum45,\n"
           "blosum50, blosum62, blosum80, blosum90, pam30, pam70, pam250, identity, or a file\n"
           "in NCBI's format) and sums the scores over windows of W pairs along each diagonal\n"
           "(default 10): a cell shows the best window through it, shaded by score, or with\n"
           "--threshold T set where that reaches T; --min-run K then keeps the set cells on\n"
           "diagonal runs of at least K. OUT.tsv writes the plot's runs as a table.\n"
           "  --record1 ID|N, --record2 ID|N  the record of each sequence file to use\n"
           "  --all          every record of both sequence files, end to end\n"
           "  --gff1 FILE, --gff2 FILE  GFF3 features of the records along each axis\n"
           "  -h, --help     show this text and exit\n"
           "  -v, --version  show the version and exit\n"
           "  --             ends the options, for file names starting with \"-\"\n"
           "Exit status: 0 when the picture is written, 1 when it is not (the program, the\n"
           "file and the cause are printed on standard error), 2 for wrong usage.\n";
}

std::string ErrorLine(std::string_view text) {
    // The program's name, a colon, the text and a newline: one finished line of output.
    return std::string(kViewerProgramName) + ": " + std::string(text) + "\n";
}

ViewerCommandLine ParseViewerCommandLine(const std::vector<std::string>& arguments) {
    // Arguments are gathered into the locals below in one pass, then their combinations are
    // checked in turn; the first problem found sets line.error and returns at once.
    ViewerCommandLine line;
    std::vector<std::string> files;
    std::vector<std::string> chains;
    std::string records[2];
    std::string gff_files[2];
    bool all_records = false;
    bool size_given = false;
    std::optional<StrandChoice> strand;
    std::vector<std::string> given;  // the options seen, each by its long name
    bool options_ended = false;      // after "--" every argument is a file
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        if (options_ended) {
            files.push_back(argument);
            continue;
        }
        if (argument == "--") {
            options_ended = true;
            continue;
        }
        std::string option = argument;
        std::string value;
        bool has_value = false;
        // Only long options take "=value"; "-o=x" keeps its whole text as the option and ends up
        // as an unknown option.
        if (StartsWith(argument, "--")) {
            if (const std::size_t equals = argument.find('='); equals != std::string::npos) {
                option = argument.substr(0, equals);
                value = argument.substr(equals + 1);
                has_value = true;
            }
        }
        // The value after "=" comes first; otherwise the next argument is consumed, moving index
        // past it so it is not read again as a file, and at the end of the arguments this fails.
        const auto take_value = [&]() {
            if (has_value) return true;
            if (index + 1 >= arguments.size()) return false;
            value = arguments[++index];
            return true;
        };
        // Help and version return at first sight, before any later argument is looked at, so
        // "--help --bogus" still shows help.
        if (option == "-h" || option == "--help") {
            line.mode = ViewerCommandLine::Mode::Help;
            return line;
        }
        if (option == "-v" || option == "--version") {
            line.mode = ViewerCommandLine::Mode::Version;
            return line;
        }
        // A second value would silently override the first.
        const std::string name = option == "-o" ? "--output" : option;
        // The name is the option with any "=value" removed, so "--size=5 --size 6" is refused;
        // "-o" and "--output" share one name, so giving both counts as a repeat.
        if (StartsWith(name, "--")) {
            if (std::find(given.begin(), given.end(), name) != given.end()) {
                line.error = option + " can be given only once";
                return line;
            }
            given.push_back(name);
        }
        if (option == "--matrix") {
            if (!take_value() || value.empty()) {
                line.error = "--matrix needs the name of a substitution matrix or its file";
                return line;
            }
            // The matrix name or file is kept as given; it is checked against the other options
            // after the loop.
            line.export_request.similarity.matrix = value;
        } else if (option == "--window") {
            std::uint32_t window = 0;
            if (!take_value() || !ParsePositive(value, kLargestWindow, window)) {
                line.error =
                    "--window needs a number of pairs from 1 to " + std::to_string(kLargestWindow);
                return line;
            }
            line.export_request.similarity.window = window;
        } else if (option == "--threshold") {
            std::int32_t threshold = 0;
            if (!take_value() || !ParseScore(value, kLargestThreshold, threshold)) {
                line.error = "--threshold needs a whole score from -" +
                             std::to_string(kLargestThreshold) + " to " +
                             std::to_string(kLargestThreshold);
                return line;
            }
            line.export_request.similarity.threshold = threshold;
        } else if (option == "-o" || option == "--output") {
            if (!take_value() || value.empty()) {
                line.error = "-o needs the name of the picture to write";
                return line;
            }
            line.export_request.output = PathFromUtf8(value);
            // Giving -o is what switches to Export mode; the other options only fill the request.
            line.mode = ViewerCommandLine::Mode::Export;
        } else if (option == "--size") {
            std::uint32_t size = 0;
            if (!take_value() || !ParsePositive(value, kLargestExportSize, size)) {
                line.error = "--size needs a number of pixels from 1 to " +
                             std::to_string(kLargestExportSize);
                return line;
            }
            line.export_request.size = size;
            size_given = true;
        } else if (option == "--min-run") {
            std::uint32_t minimum_run = 0;
            if (!take_value() || !ParsePositive(value, kLargestMinimumRun, minimum_run)) {
                line.error =
                    "--min-run needs a run length from 1 to " + std::to_string(kLargestMinimumRun);
                return line;
            }
            line.minimum_run = minimum_run;
        } else if (option == "--all") {
            // "--all=x" is refused, and a plain "--all" never consumes the argument after it.
            if (has_value) {
                line.error = "--all takes no value";
                return line;
            }
            all_records = true;
        } else if (option == "--record1" || option == "--record2") {
            if (!take_value() || value.empty()) {
                line.error = option + " needs a record's name or its number from 1";
                return line;
            }
            // Index 0 holds --record1 and index 1 --record2, the same layout gff_files uses below.
            records[option == "--record1" ? 0 : 1] = value;
        } else if (option == "--gff1" || option == "--gff2") {
            if (!take_value() || value.empty()) {
                line.error = option + " needs the name of a GFF3 file";
                return line;
            }
            gff_files[option == "--gff1" ? 0 : 1] = value;
        } else if (option == "--strand") {
            if (!take_value() || (value != "both" && value != "forward" && value != "reverse")) {
                line.error = "--strand needs both, forward or reverse";
                return line;
            }
            strand = value == "both"      ? StrandChoice::Both
                     : value == "forward" ? StrandChoice::Forward
                                          : StrandChoice::Reverse;
        } else if (option == "--chains") {
            // The next two arguments are taken as they stand, even ones starting with "-";
            // "--chains=x" is refused, since the option needs two values.
            if (has_value || index + 2 >= arguments.size()) {
                line.error = "--chains needs the two sequence files of the chains";
                return line;
            }
            chains = {arguments[index + 1], arguments[index + 2]};
            index += 2;
        } else if (StartsWith(argument, "-") && argument != "-") {
            line.error = "unknown option " + argument;
            return line;
        } else {
            files.push_back(argument);
        }
    }
    // Only on Windows can a name fail to convert (text that is no valid UTF-8).
    std::vector<std::string> gff_names(std::begin(gff_files), std::end(gff_files));
    // A non-empty name whose PathFromUtf8 comes back empty counts as failed conversion; the error
    // line shows ValidUtf8 of that name.
    for (const std::vector<std::string>* names : {&files, &chains, &gff_names}) {
        for (const std::string& file : *names) {
            if (!file.empty() && PathFromUtf8(file).empty()) {
                line.error = ValidUtf8(file) + ": the name is no valid UTF-8";
                return line;
            }
        }
    }
    PlotSource source;
    // The count of files decides the source: two are a sequence pair, one goes into the coordinate
    // file's place, none leaves it empty.
    if (files.size() > 2) {
        line.error =
            "at most two files can be given: a coordinate file, or two sequence files to compare";
        return line;
    }
    if (files.size() == 2) {
        for (const std::string& file : files) {
            // Either name ending in .cor refuses the pair, by IsCoordinateFileName's case-blind
            // test.
            if (IsCoordinateFileName(PathFromUtf8(file))) {
                line.error = file +
                             ": only one coordinate file can be given; two files are sequence "
                             "files to compare";
                return line;
            }
        }
        if (!chains.empty()) {
            line.error = "--chains goes with a coordinate file, not with two sequence files";
            return line;
        }
        source.sequence_file1 = PathFromUtf8(files[0]);
        source.sequence_file2 = PathFromUtf8(files[1]);
    } else if (files.size() == 1) {
        // The one file goes in as the coordinate file whatever its name; the --gff check below
        // treats a name without .cor as a sequence file compared with itself.
        source.coordinate_file = PathFromUtf8(files[0]);
        if (!chains.empty()) {
            source.sequence_file1 = PathFromUtf8(chains[0]);
            source.sequence_file2 = PathFromUtf8(chains[1]);
        }
    } else if (!chains.empty()) {
        line.error = "--chains needs the coordinate file they belong to";
        return line;
    }
    if (all_records) {
        // With a single file and no --chains, sequence_file1 is empty, so --all is refused here.
        if (!source.ComparesSequences() || source.sequence_file1.empty()) {
            line.error = "--all goes with two sequence files";
            return line;
        }
        if (!records[0].empty() || !records[1].empty()) {
            line.error = "--all takes every record; it goes with neither --record1 nor --record2";
            return line;
        }
        source.all_records = true;
    }
    for (int index = 0; index < 2; ++index) {
        if (records[index].empty()) continue;
        // A coordinate file with --chains has sequence_file1 set, so --record1 and --record2 then
        // pick records of the chain files.
        if (source.sequence_file1.empty()) {
            line.error = "--record" + std::to_string(index + 1) + " needs a sequence file";
            return line;
        }
        (index == 0 ? source.record1 : source.record2) = records[index];
    }
    for (int index = 0; index < 2; ++index) {
        if (gff_files[index].empty()) continue;
        // A single file not named .cor is a sequence file compared with itself.
        const bool sequences =
            source.HasSequences() ||
            (!source.coordinate_file.empty() && !IsCoordinateFileName(source.coordinate_file) &&
             !NamesStandardInput(source.coordinate_file));
        if (!sequences) {
            line.error = "--gff" + std::to_string(index + 1) +
                         " needs a sequence file along its axis to annotate";
            return line;
        }
        (index == 0 ? source.gff_file1 : source.gff_file2) = PathFromUtf8(gff_files[index]);
    }
    // Copied only once every argument is read, so --min-run may come before or after -o.
    line.export_request.minimum_run = line.minimum_run;
    // A runs table is an export whose output name IsRunsTableFileName accepts.
    const bool table = line.mode == ViewerCommandLine::Mode::Export &&
                       IsRunsTableFileName(line.export_request.output);
    // "a.fa b.fa --strand reverse --min-run 2" passes; with --min-run 1 or with a single file it
    // fails.
    if (strand && (files.size() != 2 || line.minimum_run < 2)) {
        line.error = "--strand goes with two sequence files and --min-run K of 2 or more";
        return line;
    }
    // The window searches at its box's minimum run, but on the strands asked for here.
    if (files.size() == 2) source.strand = strand;
    // One file may be a sequence file compared with itself (SelfComparison), searched alike;
    // a coordinate file takes none of this.
    const bool sequences_possible = files.size() == 2 || (files.size() == 1 && chains.empty());
    // Exporting an identity plot of a pair or of one file alone passes the minimum run, the table
    // flag and the picture side on to the source; scored plots and the window leave them unset
    // here.
    if (sequences_possible && line.mode == ViewerCommandLine::Mode::Export &&
        !line.export_request.similarity.Scored()) {
        source.minimum_run = line.minimum_run;
        source.search_runs = table;
        source.picture_side = line.export_request.size;
    }
    const SimilarityOptions& similarity = line.export_request.similarity;
    if (!similarity.Scored()) {
        // --window and --threshold are refused without --matrix even when their values parsed,
        // found by their long names in given.
        for (const char* needs_matrix : {"--window", "--threshold"}) {
            if (std::find(given.begin(), given.end(), needs_matrix) != given.end()) {
                line.error = std::string(needs_matrix) + " needs --matrix";
                return line;
            }
        }
    } else {
        // From here on the plot is scored by a matrix, so each rule below refuses a combination
        // that scoring cannot serve.
        if (strand) {
            line.error = "--strand goes with identity plots, not with --matrix";
            return line;
        }
        if (!source.ComparesSequences() || IsEmpty(source)) {
            line.error = "--matrix needs two sequence files to compare";
            return line;
        }
        // The score windows would run on across the boundaries of records laid end to end.
        if (source.all_records) {
            line.error = "--matrix compares one record of each file; it does not go with --all";
            return line;
        }
        // "--matrix blosum62 --min-run 3" without --threshold fails here.
        if (line.minimum_run > 1 && !similarity.threshold) {
            line.error = "--min-run needs --threshold on a plot scored by a matrix";
            return line;
        }
        if (line.mode != ViewerCommandLine::Mode::Export) {
            line.error = "--matrix needs -o: the window shows identity plots only";
            return line;
        }
        // A scored plot without a threshold sets no cell, so its table would be empty.
        if (IsRunsTableFileName(line.export_request.output) && !similarity.threshold) {
            line.error = "a runs table needs --threshold: without one no cell is set";
            return line;
        }
    }
    // Each path ends with one result: in Export an error or the source placed in the request;
    // otherwise --size is refused, and if not, the source goes to line.files, empty when no file
    // was given.
    if (line.mode == ViewerCommandLine::Mode::Export) {
        if (IsEmpty(source)) {
            line.error = "-o needs a coordinate file or two sequence files to read";
        } else if (!table && !IsPictureFileName(line.export_request.output)) {
            line.error =
                Utf8Of(line.export_request.output) +
                ": the picture's name must end in .png, .svg or .pdf, or .tsv for the runs";
        } else {
            line.export_request.input = source;
        }
    } else if (size_given) {
        line.error = "--size needs -o";
    } else {
        line.files = source;
    }
    return line;
}

}  // namespace dotplot
