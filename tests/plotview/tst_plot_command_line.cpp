// SPDX-License-Identifier: MIT
// vexaron-plot's command line, run as a process without a display: exit codes, silence on
// success, the message on stderr and no picture on failure, and the pictures it writes.
#include <sys/resource.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTest>

#include "PlotPicture.h"
#include "PlotTestSupport.h"
#include "raster.h"

// Runs the built program as a child process for every case through RunProgram, using fixture files
// that initTestCase writes into folder_. The test slots read those paths, so they rely on
// initTestCase, which QTest runs before the others.
class TPlotCommandLineTest : public QObject {
    Q_OBJECT

  private slots:
    // The bad file, the device link, the FIFO and the folder named like a picture give
    // exitsAndWrites targets that must be refused. The protein files and pair.cor feed
    // comparesSequenceFiles and the direct comparison.
    void initTestCase() {
        // A 5 x 4 plot: a diagonal run of 3 from (1, 1) and a lone cell at (5, 1).
        good_ = WriteFile(folder_, QStringLiteral("good.cor"),
                          CoordinateBytes(5, 4, {"1,1", "2,2", "3,3", "5,1"}));
        bad_ = WriteFile(folder_, QStringLiteral("bad.cor"), "5\r\n4\r\n1,1\r\n2;2\r\n");
        full_ = folder_.filePath(QStringLiteral("full.png"));
        // A symbolic link named like a picture: its suffix passes, so only the kind of file behind
        // it can refuse it. exitsAndWrites checks after each row that the link survives.
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), full_));
        fifo_ = folder_.filePath(QStringLiteral("fifo.png"));
        // mkfifo returns 0 on success; mode 0600 lets only the owner read and write.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo_).constData(), 0600), 0);
        picture_folder_ = folder_.filePath(QStringLiteral("folder.png"));
        // A directory whose name ends in .png, so the suffix check passes and the refusal must
        // come from its being a folder.
        QVERIFY(QDir().mkdir(picture_folder_));
        // "MKVLA" against "mkAv": m, k, v and a meet, whatever their case; as converted
        // from the lower-cased chains with every letter listed, grouped by letter.
        fasta_ = WriteFile(folder_, QStringLiteral("one.fa"), ">ONE first\nMKV\r\nLA\n");
        // Lower case, with no header line and a CRLF ending. The SVG names it by its file name,
        // two.ptn, since it has no record name.
        chain_ = WriteFile(folder_, QStringLiteral("two.ptn"), "mkAv\r\n");
        // Read against the comment above: a is position 5 of MKVLA and 3 of mkAv, k is 2 and 2, m
        // is 1 and 1, v is 3 and 4, giving these four lines in letter order.
        pair_cor_ = WriteFile(folder_, QStringLiteral("pair.cor"),
                              CoordinateBytes(5, 4, {"5,3", "2,2", "1,1", "3,4"}));
        // Two records named A and B, which the several-records and record-not-there rows expect to
        // see in their messages.
        several_ = WriteFile(folder_, QStringLiteral("several.fasta"), ">A\nMKV\n>B\nLLL\n");
        // Too large to keep exactly: two positions a cell.
        coarse_ = WriteFile(folder_, QStringLiteral("coarse.cor"),
                            CoordinateBytes(65537, 65537, {"10001,20001", "10002,20002"}));
    }

    // A folder is no coordinate file, and has no lines to name.
    void folderAsInputNamesNoLine() {
        const Run run = RunProgram({folder_.path(), "-o", folder_.filePath("from-folder.png")});
        QCOMPARE(run.exitCode, 1);
        // The path is compared as QFile::encodeName gives it, the same bytes the program receives
        // as its argument.
        QVERIFY2(run.err.startsWith("vexaron-plot: " + QFile::encodeName(folder_.path()) + ": "),
                 run.err.constData());
        QVERIFY2(!run.err.contains(", line "), run.err.constData());
        // A refused input must leave no picture behind.
        QVERIFY(!QFile::exists(folder_.filePath("from-folder.png")));
    }

    // Under a German locale, whose numbers have a decimal comma, the SVG's are still plain.
    // The locale is the one the build made for the tests.
    void svgNumbersIgnoreTheLocale() {
        // VEXARON_TEST_LOCALES comes from the build as the folder of generated locales. Without
        // the German one there is nothing to test, so the case is skipped rather than failed.
        const QString locales = QStringLiteral(VEXARON_TEST_LOCALES);
        if (!QFileInfo::exists(locales + QStringLiteral("/de_DE.UTF-8/LC_NUMERIC")))
            QSKIP("localedef could not make a German locale for the build");
        const QString output = folder_.filePath(QStringLiteral("german.svg"));
        // LOCPATH points the C library at the build's locales and LANG picks the German one.
        // RunProgram removes LC_ALL first, so nothing overrides LANG.
        const Run run = RunProgram({good_, "-o", output}, nullptr,
                                   {{"LOCPATH", locales}, {"LANG", "de_DE.UTF-8"}});
        QCOMPARE(run.exitCode, 0);
        QFile file(output);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString svg = QString::fromUtf8(file.readAll());
        // Makes sure the SVG holds text, and so numbers written by the program, before the absence
        // of commas is taken as proof.
        QVERIFY(svg.contains(QLatin1String("<text")));
        const QRegularExpressionMatch comma =
            QRegularExpression(QStringLiteral("=\"[-0-9. ]*,")).match(svg);
        QVERIFY2(!comma.hasMatch(), qPrintable(comma.captured()));
    }

    void comparesSequenceFiles_data() {
        // FASTA, CHAIN, SEVERAL, COR and OUT stand for files; "!" starts a file's own bytes.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");  // 1: failed, 2: wrong usage
        QTest::addColumn<QString>("err");   // what stderr says after "vexaron-plot: "
        QTest::newRow("png") << QStringList{"FASTA", "CHAIN", "-o", "OUT.png"} << 0 << "";
        QTest::newRow("svg, options")
            << QStringList{"CHAIN", "FASTA", "--size", "200", "--min-run=2", "-o", "OUT.svg"} << 0
            << "";
        QTest::newRow("chains attached")
            << QStringList{"COR", "--chains", "FASTA", "CHAIN", "-o", "OUT.png"} << 0 << "";
        // The only row that warns yet succeeds. Its message must be the whole of stderr, and it
        // names the file without its folder.
        QTest::newRow("several records") << QStringList{"SEVERAL", "CHAIN", "-o", "OUT.png"} << 0
                                         << "several.fasta holds several records; the first, "
                                            "A, is shown";
        QTest::newRow("one file, all against all")
            << QStringList{"SEVERAL", "-o", "OUT.png"} << 0 << "";
        QTest::newRow("all records")
            << QStringList{"SEVERAL", "FASTA", "--all", "-o", "OUT.svg"} << 0 << "";
        QTest::newRow("record chosen")
            << QStringList{"SEVERAL", "CHAIN", "--record1", "B", "-o", "OUT.png"} << 0 << "";
        // A record number past the two that several.fasta holds fails with 1, and the message
        // lists the names that do exist.
        QTest::newRow("record not there")
            << QStringList{"SEVERAL", "CHAIN", "--record1=3", "-o", "OUT.png"} << 1
            << "DIR/several.fasta holds no record 3: its 2 records are A, B.";
        QTest::newRow("missing") << QStringList{"FASTA", "none.fa", "-o", "OUT.png"} << 1
                                 << "DIR/none.fa: cannot be opened: No such file or directory.";
        // "!" alone writes an empty bytes.ptn.
        QTest::newRow("empty") << QStringList{"!", "CHAIN", "-o", "OUT.png"} << 1
                               << "DIR/bytes.ptn: the file is empty.";
        QTest::newRow("header only") << QStringList{"!>HBB_HUMAN\n", "CHAIN", "-o", "OUT.png"} << 1
                                     << "DIR/bytes.ptn: the record HBB_HUMAN holds no residues.";
        // "GIF89a" takes residues 1 to 6, so the control byte 0x01 is residue 7.
        QTest::newRow("binary")
            << QStringList{"FASTA", "!GIF89a\x01", "-o", "OUT.png"} << 1
            << "DIR/bytes.ptn: holds binary data, not residues: control byte 0x01 at residue 7.";
        QTest::newRow("chains of other lengths")
            << QStringList{"COR", "--chains", "CHAIN", "FASTA", "-o", "OUT.png"} << 1
            << "DIR/two.ptn holds 4 residues, but chain 1 of DIR/pair.cor has 5 positions; the "
               "files do not belong together.";
        // "mkvlw" differs from MKVLA only in its fifth letter, so cell (5, 3), which pairs a with
        // A, now pairs w with A.
        QTest::newRow("chains that do not pair")
            << QStringList{"COR", "--chains", "!mkvlw\n", "CHAIN", "-o", "OUT.png"} << 1
            << "DIR/bytes.ptn and DIR/two.ptn are not the chains of DIR/pair.cor: its cell p1 = "
               "5, p2 = 3 is set, but pairs w with A.";
        // A coordinate file beside a sequence file is wrong usage, exit 2, not a failed read.
        QTest::newRow("two coordinate files")
            << QStringList{"COR", "CHAIN", "-o", "OUT.png"} << 2
            << "DIR/pair.cor: only one coordinate file can be given; two files are sequence "
               "files to compare";
        QTest::newRow("three files") << QStringList{"FASTA", "CHAIN", "CHAIN", "-o", "OUT.png"} << 2
                                     << "at most two files can be given";
        QTest::newRow("chains with sequences")
            << QStringList{"FASTA", "CHAIN", "--chains", "FASTA", "CHAIN", "-o", "OUT.png"} << 2
            << "--chains goes with a coordinate file";
        QTest::newRow("chains alone") << QStringList{"--chains", "FASTA", "CHAIN", "-o", "OUT.png"}
                                      << 2 << "--chains needs the coordinate file";
        QTest::newRow("one chain") << QStringList{"COR", "-o", "OUT.png", "--chains", "FASTA"} << 2
                                   << "--chains needs the two sequence files";
    }
    // Each row's placeholders become real paths, and its picture is named after the row's data tag
    // so rows never share an output file. Rows with "!" all write the same bytes.ptn, overwritten
    // each time.
    void comparesSequenceFiles() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, err);
        const QString output =
            folder_.filePath(QStringLiteral("seq-%1").arg(QTest::currentDataTag()));
        QString written;
        for (QString& argument : arguments) {
            if (argument == QLatin1String("FASTA")) argument = fasta_;
            if (argument == QLatin1String("CHAIN")) argument = chain_;
            if (argument == QLatin1String("SEVERAL")) argument = several_;
            if (argument == QLatin1String("COR")) argument = pair_cor_;
            // Put into the folder so that "DIR" in the expected message matches the path the
            // program reports.
            if (argument == QLatin1String("none.fa")) argument = folder_.filePath(argument);
            if (argument.startsWith(QLatin1Char('!')))
                argument =
                    WriteFile(folder_, QStringLiteral("bytes.ptn"), argument.mid(1).toLatin1());
            // The output name keeps its suffix: for the png row "OUT.png" becomes
            // "<folder>/seq-png.png". written keeps that path for the existence check.
            if (argument.startsWith(QLatin1String("OUT"))) {
                argument.replace(QLatin1String("OUT"), output);
                written = argument;
            }
        }
        // Removed first so that the final existence check shows what this run did, not an earlier
        // one.
        QFile::remove(written);
        const Run run = RunProgram(arguments);
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.out, QByteArray());
        // replace changes err itself, so err and expected hold the same text from here on; an
        // empty err stays empty.
        const QString expected = err.replace(QLatin1String("DIR"), folder_.path());
        // Three cases: an empty err demands a silent stderr, a successful run's warning must be
        // all of stderr with its newline, and a failure need only begin with the message.
        if (err.isEmpty()) {
            QCOMPARE(run.err, QByteArray());
        } else if (exitCode == 0) {
            QCOMPARE(QString::fromUtf8(run.err), "vexaron-plot: " + expected + "\n");
        } else {
            QVERIFY2(run.err.startsWith(("vexaron-plot: " + expected).toUtf8()),
                     run.err.constData());
        }
        // A picture must exist after exit 0 and must not after a failure.
        QCOMPARE(QFile::exists(written), exitCode == 0);
    }

    // The direct comparison draws the very picture of the coordinate file the conversion
    // writes for the lower-cased chains, once that file's chains are attached.
    void directComparisonDrawsTheConvertedPlot() {
        // The PNG drawn from the two sequence files must equal, pixel for pixel through QImage
        // comparison, the one drawn from pair.cor with the same files attached as its chains.
        const QString direct = folder_.filePath(QStringLiteral("direct.png"));
        const QString converted = folder_.filePath(QStringLiteral("converted.png"));
        QCOMPARE(RunProgram({fasta_, chain_, "-o", direct}).exitCode, 0);
        QCOMPARE(RunProgram({pair_cor_, "--chains", fasta_, chain_, "-o", converted}).exitCode, 0);
        const QImage image(direct);
        QVERIFY(!image.isNull());
        QCOMPARE(image, QImage(converted));
        // The SVG names both proteins with their lengths on the axes.
        const QString svg = folder_.filePath(QStringLiteral("named.svg"));
        QCOMPARE(RunProgram({fasta_, chain_, "-o", svg}).exitCode, 0);
        QFile file(svg);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        // The FASTA record is named by its header's first word, ONE, and has 5 residues. The chain
        // file has no header, so it is named two.ptn, with 4 residues.
        QVERIFY(text.contains(">ONE (5)</text>"));
        QVERIFY(text.contains(">two.ptn (4)</text>"));
        // Too large to keep exactly: two positions a cell.
        coarse_ = WriteFile(folder_, QStringLiteral("coarse.cor"),
                            CoordinateBytes(65537, 65537, {"10001,20001", "10002,20002"}));
    }

    void exitsAndWrites_data() {
        QTest::addColumn<QStringList>("arguments");  // GOOD, BAD and OUT stand for files
        QTest::addColumn<int>("exitCode");           // 1: failed, 2: wrong usage
        QTest::addColumn<QString>("error");          // a part of what stderr says; empty: silent
        QTest::newRow("png") << QStringList{"GOOD", "-o", "OUT.png"} << 0 << "";
        QTest::newRow("svg") << QStringList{"GOOD", "-o", "OUT.svg"} << 0 << "";
        QTest::newRow("options") << QStringList{"--min-run",  "2",  "GOOD",
                                                "--size=300", "-o", "OUT.PNG"}
                                 << 0 << "";
        // Arguments that make no sense end with 2, as vexaron-convert's do; files that cannot
        // be read or written with 1.
        QTest::newRow("refused file")
            << QStringList{"BAD", "-o", "OUT.png"} << 1
            << "bad.cor, line 4: expected a comma after position 1, found \";\".";
        // NONE becomes a path in the folder that is never written.
        QTest::newRow("missing file") << QStringList{"NONE", "-o", "OUT.png"} << 1
                                      << "none.cor: cannot be opened: No such file or directory.";
        QTest::newRow("other picture") << QStringList{"GOOD", "-o", "OUT.jpg"} << 2
                                       << "the picture's name must end in .png, .svg or .pdf";
        QTest::newRow("no -o value") << QStringList{"GOOD", "-o"} << 2 << "-o needs the name";
        QTest::newRow("no input") << QStringList{"-o", "OUT.png"} << 2
                                  << "-o needs a coordinate file";
        QTest::newRow("size zero") << QStringList{"GOOD", "-o", "OUT.png", "--size", "0"} << 2
                                   << "--size needs a number of pixels";
        QTest::newRow("size text") << QStringList{"GOOD", "-o", "OUT.png", "--size", "big"} << 2
                                   << "--size needs a number of pixels";
        QTest::newRow("min-run zero") << QStringList{"GOOD", "-o", "OUT.png", "--min-run=0"} << 2
                                      << "--min-run needs a run length";
        QTest::newRow("unknown option")
            << QStringList{"GOOD", "-o", "OUT.png", "--colour"} << 2 << "unknown option --colour";
        // After "--" an option's name is a file's.
        QTest::newRow("file after --") << QStringList{"-o", "OUT.png", "--", "--colour"} << 1
                                       << "vexaron-plot: --colour: cannot be opened: No such file "
                                          "or directory.";
        QTest::newRow("two files")
            << QStringList{"GOOD", "BAD", "-o", "OUT.png"} << 2 << "only one coordinate file";
        // COARSE draws without --min-run. With it, the run fails with 1 because the cells are not
        // exact.
        QTest::newRow("coarse plot") << QStringList{"COARSE", "-o", "OUT.png"} << 0 << "";
        QTest::newRow("coarse plot, min-run")
            << QStringList{"COARSE", "-o", "OUT.png", "--min-run", "2"} << 1
            << "Minimum run needs the exact cells; this plot is kept at 2 positions a cell.";
        QTest::newRow("size without -o")
            << QStringList{"GOOD", "--size", "10"} << 2 << "--size needs -o";
        // A repeated option would silently override the first.
        QTest::newRow("-o twice") << QStringList{"GOOD", "-o", "OUT.png", "-o", "OUT-b.png"} << 2
                                  << "-o can be given only once";
        QTest::newRow("-o and --output")
            << QStringList{"GOOD", "-o", "OUT.png", "--output=OUT-b.png"} << 2
            << "--output can be given only once";
        QTest::newRow("size twice")
            << QStringList{"GOOD", "-o", "OUT.png", "--size", "10", "--size=20"} << 2
            << "--size can be given only once";
        QTest::newRow("min-run twice")
            << QStringList{"GOOD", "-o", "OUT.png", "--min-run", "2", "--min-run", "2"} << 2
            << "--min-run can be given only once";
        // Plain digits only, as the file's own numbers.
        for (const char* size : {"+10", "010", " 7", "7 ", "1e3", "0x10", "-5", "16385"})
            QTest::newRow(qPrintable(QStringLiteral("size \"%1\"").arg(QLatin1String(size))))
                << QStringList{"GOOD", "-o", "OUT.png", "--size", QLatin1String(size)} << 2
                << "--size needs a number of pixels from 1 to 16384";
        QTest::newRow("min-run +2") << QStringList{"GOOD", "-o", "OUT.png", "--min-run=+2"} << 2
                                    << "--min-run needs a run length";
        // What is no regular file is refused as the picture and left alone.
        QTest::newRow("to a device") << QStringList{"GOOD", "-o", "FULL"} << 1
                                     << "full.png: cannot be written: it is a device, not a "
                                        "regular file.";
        QTest::newRow("to a FIFO") << QStringList{"GOOD", "-o", "FIFO"} << 1
                                   << "fifo.png: cannot be written: it is a FIFO, not a regular "
                                      "file.";
        QTest::newRow("to a folder") << QStringList{"GOOD", "-o", "FOLDER.png"} << 1
                                     << "folder.png: cannot be written: it is a folder, not a "
                                        "regular file.";
    }
    void exitsAndWrites() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, error);
        // Output names are "out-" plus the data tag, so each row writes its own picture.
        const QString output =
            folder_.filePath(QStringLiteral("out-%1").arg(QTest::currentDataTag()));
        QString written;
        for (QString& argument : arguments) {
            if (argument == QLatin1String("GOOD")) argument = good_;
            if (argument == QLatin1String("BAD")) argument = bad_;
            if (argument == QLatin1String("COARSE")) argument = coarse_;
            if (argument == QLatin1String("NONE"))
                argument = folder_.filePath(QStringLiteral("none.cor"));
            if (argument == QLatin1String("FULL")) argument = full_;
            if (argument == QLatin1String("FIFO")) argument = fifo_;
            if (argument == QLatin1String("FOLDER.png")) argument = picture_folder_;
            // Uses contains rather than startsWith so that "--output=OUT-b.png" is rewritten too.
            // The section after the last '=' keeps only the path, and written ends as the last
            // output named.
            if (argument.contains(QLatin1String("OUT"))) {
                argument.replace(QLatin1String("OUT"), output);
                written = argument.section(QLatin1Char('='), -1);
            }
        }
        const Run run = RunProgram(arguments);
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.out, QByteArray());
        // After every row the refused targets must be untouched: the link is still a link,
        // /dev/full still exists, and the folder is still a folder. No second output from a
        // repeated option may have been written.
        QVERIFY(QFileInfo(full_).isSymLink());
        QVERIFY(QFileInfo(QStringLiteral("/dev/full")).exists());
        QVERIFY(QFileInfo(picture_folder_).isDir());
        QVERIFY(!QFile::exists(output + QStringLiteral("-b.png")));
        // Success must be silent and leave its picture; a failure must name its cause and leave no
        // picture at the requested name.
        if (error.isEmpty()) {
            QCOMPARE(run.err, QByteArray());
            QVERIFY(QFile::exists(written));
        } else {
            QVERIFY2(run.err.contains(error.toUtf8()), run.err.constData());
            if (!written.isEmpty()) QVERIFY(!QFile::exists(written));
        }
    }

    void pictureShowsTheWholePlotAtTheAskedSize_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("size");
        QTest::addColumn<int>("minimumRun");
        QTest::addColumn<QSize>("plotSize");
        // The 5 x 4 plot keeps its ratio: 1000 x 800 without --size and 500 x 400 with --size 500.
        // Each format is tried with and without a minimum run of 3.
        QTest::newRow("PNG") << "whole.png" << QString() << 1 << QSize(1000, 800);
        QTest::newRow("PNG 500, run of 3") << "whole.png"
                                           << "500" << 3 << QSize(500, 400);
        QTest::newRow("SVG 500") << "whole.svg"
                                 << "500" << 1 << QSize(500, 400);
        QTest::newRow("SVG run of 3") << "whole.svg" << QString() << 3 << QSize(1000, 800);
        QTest::newRow("PDF") << "whole.pdf" << QString() << 1 << QSize(1000, 800);
        QTest::newRow("PDF 500, run of 3") << "whole.pdf"
                                           << "500" << 3 << QSize(500, 400);
    }
    void pictureShowsTheWholePlotAtTheAskedSize() {
        QFETCH(QString, name);
        QFETCH(QString, size);
        QFETCH(int, minimumRun);
        QFETCH(QSize, plotSize);
        const QString output = folder_.filePath(name);
        QStringList arguments{good_, "-o", output, "--min-run", QString::number(minimumRun)};
        if (!size.isEmpty()) arguments << "--size" << size;
        QCOMPARE(RunProgram(arguments).exitCode, 0);
        QImage image;
        if (name.endsWith(QLatin1String(".pdf"))) {
            // As poppler renders it at 96 dots per inch, a pixel of the layout a point's 0.75,
            // and with the text it finds.
            const QString rendered = folder_.filePath(QStringLiteral("whole-pdf"));
            QProcess render;
            // With -gray and -singlefile the image is written to the given name plus ".pgm", which
            // the lines below read.
            render.start(QStringLiteral("pdftoppm"),
                         {"-r", "96", "-gray", "-singlefile", output, rendered});
            // waitForFinished returns false when the program cannot start, so a missing pdftoppm
            // skips the case rather than failing it.
            if (!render.waitForFinished(60000) || render.exitStatus() != QProcess::NormalExit)
                QSKIP("pdftoppm (poppler-utils) is not installed");
            QCOMPARE(render.exitCode(), 0);
            image = QImage(rendered + QStringLiteral(".pgm"));
            QProcess text;
            text.start(QStringLiteral("pdftotext"), {"-enc", "UTF-8", output, "-"});
            QVERIFY(text.waitForFinished(60000));
            const QString words = QString::fromUtf8(text.readAllStandardOutput());
            // The text layer must hold both axis names, the "a position: " legend text and a
            // multiplication sign between spaces.
            for (const char* shown : {"chain 1", "chain 2", "a position: ", " \u00d7 "})
                QVERIFY2(words.contains(QString::fromUtf8(shown)), qPrintable(words));
        } else if (name.endsWith(QLatin1String(".svg"))) {
            // As an SVG viewer would show it.
            QSvgRenderer renderer(output);
            QVERIFY(renderer.isValid());
            // Filled red first: any pixel the SVG leaves unpainted keeps a grey value below 255,
            // so the white-margin check would catch it.
            image = QImage(renderer.defaultSize(), QImage::Format_RGB32);
            image.fill(Qt::red);
            QPainter painter(&image);
            renderer.render(&painter);
        } else {
            image = QImage(output);
        }
        // The plot area where the picture's layout puts it, for the font of the format.
        const dotplot::ReadResult read =
            dotplot::ReadCoordinateFile(QFile::encodeName(good_).toStdString());
        dotplot::PictureContent base;
        base.minimum_run = static_cast<std::uint32_t>(minimumRun);
        const TPlotPicture picture =
            MakePicture(read.plot, read.plot.cells,
                        dotplot::FitRegion(5, 4, static_cast<std::uint32_t>(plotSize.width()),
                                           static_cast<std::uint32_t>(plotSize.height())),
                        plotSize, base);
        // One layout for either format, so a PNG and an SVG of the plot have one size.
        const dotplot::PictureLayout layout = LayoutOf(picture);
        QCOMPARE(image.size(),
                 QSize(static_cast<int>(layout.width), static_cast<int>(layout.height)));
        QCOMPARE(QSize(static_cast<int>(layout.plot.width), static_cast<int>(layout.plot.height)),
                 plotSize);
        const int left = static_cast<int>(layout.plot.x);
        const int top = static_cast<int>(layout.plot.y);
        // Cells are square: 1000 / 5 = 200 pixels, or 100 at size 500, and each sample is taken at
        // a cell's centre.
        const int cell = plotSize.width() / 5;
        const auto grey = [&](int x, int y) {
            return qGray(image.pixel(left + x * cell + cell / 2, top + y * cell + cell / 2));
        };
        // (0, 0) and (2, 2) are positions (1, 1) and (3, 3) of the diagonal run of 3, set at
        // either minimum run. (1, 0), position (2, 1), is empty. (4, 0) is the lone cell (5, 1),
        // dropped when the minimum run is 3.
        QCOMPARE(grey(0, 0), 0);
        QCOMPARE(grey(2, 2), 0);
        QCOMPARE(grey(1, 0), 255);
        QCOMPARE(grey(4, 0), minimumRun == 1 ? 0 : 255);
        QCOMPARE(qGray(image.pixel(2, image.height() - 2)), 255);  // the margin is white
    }

    // Two DNA sequences drawn on both strands in colour, the legend's swatches saying which
    // colour is which; the forward strand alone, and proteins, stay a grey PNG as ever.
    void strandsInTheirColours_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("grey");
        QTest::addColumn<int>("reverseBlue");   // pixels of the reverse strand's blue
        QTest::addColumn<int>("bothColoured");  // of the colour of both strands in one pixel
        // One pixel a cell: the reverse run's 10 cells and the insides, 8 x 8, of two swatches:
        // the reverse strand's and "full colour: a set cell" in the colour of the first set
        // pixel, the reverse run's, which lies higher.
        QTest::newRow("both strands")
            << QStringList{"DNA1", "DNA2", "--min-run", "8"} << false << 10 + 2 * 64 << 64;
        // Reverse only: the same blue pixels, and no pixel of both strands.
        QTest::newRow("reverse strand")
            << QStringList{"DNA1", "DNA2", "--min-run", "8", "--strand", "reverse"} << false
            << 10 + 2 * 64 << 0;
        // The forward strand alone keeps a greyscale PNG with neither colour.
        QTest::newRow("forward strand")
            << QStringList{"DNA1", "DNA2", "--min-run", "8", "--strand", "forward"} << true << 0
            << 0;
        QTest::newRow("proteins") << QStringList{"FASTA", "CHAIN", "--min-run", "2"} << true << 0
                                  << 0;
    }
    void strandsInTheirColours() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, grey);
        QFETCH(int, reverseBlue);
        QFETCH(int, bothColoured);
        // A forward run of 12 from (4, 21) and a reverse-strand one of 10 from (23, 14).
        const QString dna1 = WriteFile(folder_, QStringLiteral("dna1.fa"),
                                       ">dna1\nGTAGGATACGGCGGAGGGCACGTCAATACGGTTCAATGCC\n");
        const QString dna2 = WriteFile(folder_, QStringLiteral("dna2.fa"),
                                       ">dna2\nCTACACCGTATTGATGTGGTGGATACGGCGGAAGAGGGTG\n");
        for (QString& argument : arguments) {
            if (argument == QLatin1String("DNA1")) argument = dna1;
            if (argument == QLatin1String("DNA2")) argument = dna2;
            if (argument == QLatin1String("FASTA")) argument = fasta_;
            if (argument == QLatin1String("CHAIN")) argument = chain_;
        }
        const QString png = folder_.filePath(QStringLiteral("strands.png"));
        const QString svg = folder_.filePath(QStringLiteral("strands.svg"));
        for (const QString& output : {png, svg}) {
            // Both DNA sequences are 40 letters, so --size 40 gives one pixel a cell. Each run
            // must write both a PNG and an SVG.
            const Run run = RunProgram(arguments + QStringList{"--size", "40", "-o", output});
            QCOMPARE(run.exitCode, 0);
        }
        const QImage image(png);
        // A greyscale PNG decodes as Format_Grayscale8; a coloured one must not.
        QCOMPARE(image.format() == QImage::Format_Grayscale8, grey);
        // Counts only pixels that equal the colour exactly, so edges blended into another shade
        // are not counted.
        const auto count = [&image](dotplot::Rgb colour) {
            int pixels = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    pixels += image.pixel(x, y) == qRgb(colour.red, colour.green, colour.blue);
            return pixels;
        };
        QCOMPARE(count(dotplot::kReverseStrandColour), reverseBlue);
        QCOMPARE(count(dotplot::kBothStrandsColour), bothColoured);
        QFile svg_file(svg);
        QVERIFY(svg_file.open(QIODevice::ReadOnly));
        const QByteArray text = svg_file.readAll();
        // The SVG names the reverse strand in its legend, and carries the fill checked below,
        // exactly when the PNG shows reverse-strand pixels.
        QCOMPARE(text.contains(">reverse strand</text>"), reverseBlue > 0);
        QCOMPARE(text.contains("fill=\"#0072b2\""), reverseBlue > 0);
    }

    // One sequence file compared with itself is searched for its runs with --min-run, as two
    // are, rather than refused as an identity plot too large to draw.
    void aSequenceFileAloneIsSearchedForItsRuns() {
        // 60,000 letters: 9e8 identical pairs by chance, past what an identity plot does at once.
        QByteArray genome = ">genome\n";
        // A fixed-seed linear congruential generator makes the same 60,000 letters on every run;
        // the two bits from bit 16 up pick one of A, C, G and T.
        std::uint32_t state = 12345;
        for (int letter = 0; letter < 60000; ++letter) {
            state = state * 1103515245U + 12345U;
            genome += "ACGT"[(state >> 16) & 3];
        }
        const QString file = WriteFile(folder_, QStringLiteral("genome.fa"), genome + "\n");
        const QString table = folder_.filePath(QStringLiteral("genome.tsv"));
        // The .tsv name asks for the runs as a table. With one file given, the sequence is
        // compared with itself.
        const Run run = RunProgram({file, "--min-run", "30", "-o", table});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
        QFile table_file(table);
        QVERIFY(table_file.open(QIODevice::ReadOnly));
        // The whole sequence against itself: positions 1 to 60000 on both sides, a run of length
        // 60000.
        QVERIFY(table_file.readAll().contains("genome\t1\t60000\tgenome\t1\t60000\t60000\t"));
    }

    // The runs as a table, of an identity plot and of one scored by a matrix, and the
    // similarity plot's picture with its scoring in the legend.
    void similarityPlotsAndRunsTables() {
        const QString identity = folder_.filePath(QStringLiteral("identity.tsv"));
        QCOMPARE(RunProgram({good_, "-o", identity}).exitCode, 0);
        QFile identity_file(identity);
        QVERIFY(identity_file.open(QIODevice::ReadOnly));
        // The table has a header line and one row per run. good.cor's diagonal gives 1 to 3 on
        // both chains with length 3, and its lone cell gives 5 against 1 with length 1. The score
        // column is empty for an identity plot.
        QCOMPARE(identity_file.readAll(),
                 QByteArray("name1\tstart1\tend1\tname2\tstart2\tend2\tlength\tscore\n"
                            "chain 1\t1\t3\tchain 2\t1\t3\t3\t\n"
                            "chain 1\t5\t5\tchain 2\t1\t1\t1\t\n"));
        // The coarse plot cannot be listed as runs, so asking for a table fails with 1.
        Run run = RunProgram({coarse_, "-o", folder_.filePath(QStringLiteral("coarse.tsv"))});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("the runs cannot be told exactly"), run.err.constData());

        // MK against mk scores 5 + 5; no other two pairs reach 10.
        const QString scored = folder_.filePath(QStringLiteral("scored.tsv"));
        run = RunProgram({fasta_, chain_, "--matrix", "BLOSUM62", "--window", "2", "--threshold",
                          "10", "-o", scored});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
        QFile scored_file(scored);
        QVERIFY(scored_file.open(QIODevice::ReadOnly));
        QCOMPARE(scored_file.readAll(),
                 QByteArray("name1\tstart1\tend1\tname2\tstart2\tend2\tlength\tscore\n"
                            "ONE\t1\t2\ttwo.ptn\t1\t2\t2\t10\n"));

        const QString svg = folder_.filePath(QStringLiteral("scored.svg"));
        // The matrix is named in lower case and shown in the legend as PAM250, followed by the
        // window, threshold and minimum run.
        QCOMPARE(RunProgram({fasta_, chain_, "--matrix", "pam250", "--window", "2", "--threshold",
                             "5", "--min-run", "2", "-o", svg})
                     .exitCode,
                 0);
        QFile svg_file(svg);
        QVERIFY(svg_file.open(QIODevice::ReadOnly));
        const QByteArray text = svg_file.readAll();
        QVERIFY2(text.contains("PAM250, window 2, threshold 5, minimum run 2"), text.constData());

        const QString matrix = WriteFile(folder_, QStringLiteral("bad.mat"), "  A C\nA 1 x\n");
        run = RunProgram({fasta_, chain_, "--matrix", matrix, "-o",
                          folder_.filePath(QStringLiteral("bad-matrix.png"))});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("bad.mat, line 2: \"x\" is no whole number."),
                 run.err.constData());
        QVERIFY(!QFile::exists(folder_.filePath(QStringLiteral("bad-matrix.png"))));
        run = RunProgram({fasta_, chain_, "--matrix", "blosum62", "--window", "0", "-o",
                          folder_.filePath(QStringLiteral("window.png"))});
        // A window of 0 pairs is wrong usage, exit 2.
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains("--window needs a number of pairs"), run.err.constData());
    }

    // The conversion writes a chain of length 0 for an empty first line; such a plot is
    // written, its area tinted as beyond the plot, in either format.
    void writesAnEmptyPlot_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::newRow("0 x 3, PNG") << CoordinateBytes(0, 3, {}) << "empty.png";
        QTest::newRow("0 x 3, SVG") << CoordinateBytes(0, 3, {}) << "empty.svg";
        QTest::newRow("0 x 0, PNG") << CoordinateBytes(0, 0, {}) << "empty.png";
        QTest::newRow("3 x 0, SVG") << CoordinateBytes(3, 0, {}) << "empty.svg";
    }
    void writesAnEmptyPlot() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        // Every row rewrites empty.cor and removes its output first, so the existence check
        // reflects this row alone; a PNG must also decode.
        const QString input = WriteFile(folder_, QStringLiteral("empty.cor"), bytes);
        const QString output = folder_.filePath(name);
        QFile::remove(output);
        const Run run = RunProgram({input, "-o", output, "--size", "90"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
        QVERIFY(QFile::exists(output));
        if (name.endsWith(QLatin1String(".png"))) QVERIFY(!QImage(output).isNull());
    }

    // "-" reads the standard input; a named pipe that no program writes to ends the export
    // after a few seconds, as an empty file.
    // Where no thread can be started (here: too little address space for a thread's stack),
    // an export still draws its picture and ends, in either format, rather than waiting for
    // ever on a thread pool whose threads never came.
    void exportEndsWhereNoThreadCanStart_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("PNG") << "no-threads.png";
        QTest::newRow("SVG") << "no-threads.svg";
    }
    void exportEndsWhereNoThreadCanStart() {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer reserves far more address space than the limit");
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
        QSKIP("AddressSanitizer reserves far more address space than the limit");
#endif
#endif
        QFETCH(QString, name);
        const QString output = folder_.filePath(name);
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        process.setProcessEnvironment(environment);
        // The modifier runs in the child before the program starts, so only the program gets the
        // limit. Soft and hard limits are both 128 << 20 = 134,217,728 bytes.
        process.setChildProcessModifier([] {
            // 128 MiB: room for the program, none for the 8 MiB stack of a further thread.
            const rlimit limit{rlim_t{128} << 20, rlim_t{128} << 20};
            ::setrlimit(RLIMIT_AS, &limit);
        });
        process.start(QStringLiteral(VEXARON_PLOT_PROGRAM), {good_, "-o", output});
        const bool finished = process.waitForFinished(20000);
        // On a hang the child is killed before the test fails, so it does not outlive the test.
        if (!finished) process.kill();
        QVERIFY2(finished, "the export did not end");
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(process.readAllStandardError(), QByteArray());
        // The picture must be non-empty, and a PNG must decode to a real size.
        QVERIFY(QFileInfo(output).size() > 0);
        if (name.endsWith(QLatin1String(".png"))) QCOMPARE(QImage(output).size().isEmpty(), false);
    }

    void readsStandardInputAndEndsOnAPipeWithoutWriter() {
        const QString output = folder_.filePath(QStringLiteral("from-input.png"));
        const QByteArray bytes = CoordinateBytes(5, 4, {"1,1", "2,2"});
        // The bytes go to the program's standard input and the channel is then closed, so the
        // program sees their end.
        Run run = RunProgram({"-", "-o", output}, &bytes);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
        QVERIFY(QFile::exists(output));

        const QByteArray pipe = QFile::encodeName(folder_.filePath(QStringLiteral("pipe.cor")));
        QCOMPARE(::mkfifo(pipe.constData(), 0600), 0);
        run = RunProgram({QFile::decodeName(pipe), "-o", output + ".2.png"});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("line 1: the file is empty"), run.err.constData());
    }

  private:
    // exitCode is -1 when the program did not exit normally, such as on a crash, so such runs
    // never pass as exit 0.
    struct Run {
        int exitCode;
        QByteArray out;
        QByteArray err;
    };

    // Starts the build's program with the display variables removed, so it runs without a display,
    // and with LC_ALL removed, so LANG or an extra value decides the locale. extra is inserted
    // after the removals and can set any of them again.
    static Run RunProgram(const QStringList& arguments, const QByteArray* input = nullptr,
                          const QList<std::pair<QString, QString>>& extra = {}) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LC_ALL"})
            environment.remove(QString::fromLatin1(name));
        for (const auto& [name, value] : extra) environment.insert(name, value);
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VEXARON_PLOT_PROGRAM), arguments);
        if (input != nullptr) {
            process.write(*input);
            process.closeWriteChannel();
        }
        // After 60 seconds, qFatal ends the whole test run rather than only this case.
        if (!process.waitForFinished(60000)) qFatal("vexaron-plot did not finish");
        // Output is read after the program has ended; QProcess keeps it buffered until then.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput(), process.readAllStandardError()};
    }

    // Holds every file of the run; QTemporaryDir deletes it with its contents when the test object
    // is destroyed.
    QTemporaryDir folder_;
    QString good_;
    QString bad_;
    QString full_;  // a link to /dev/full
    QString fifo_;
    QString picture_folder_;
    QString fasta_;
    QString chain_;
    QString pair_cor_;
    QString several_;
    QString coarse_;
};

QTEST_MAIN(TPlotCommandLineTest)
#include "tst_plot_command_line.moc"
