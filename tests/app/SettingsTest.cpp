// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The program keeps no settings: not even the open dialog's history.

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <vector>

#include "AppTestSupport.h"
#include "app/OpenDialog.h"

namespace sorvane::test {
namespace {

// Drives the open dialog through its wrapper: the filters and modes it offers, the folder and
// filter that prepare() brings back after takeChoice(), and its place, column widths and
// completion list. The tests reach the inner QFileDialog through dialog() and set it directly, as
// a user's clicks would, between prepare() and takeChoice(). The settings check works from outside
// instead: it walks the test home after a dialog has been destroyed and looks for paths containing
// "QtProject". That walk needs the Hidden flag, because without it the iterator would not enter
// the ".config" folder where main() points XDG_CONFIG_HOME.
QStringList toolkitSettingsFiles() {
    QStringList found;
    QDirIterator it(testHome(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(QStringLiteral("QtProject"))) found << path;
    }
    return found;
}

TEST(OpenDialogTest, OffersTextFilesFirstAndAcceptsTypedNames) {
    OpenDialog open(nullptr);
    QFileDialog& dialog = open.dialog();
    EXPECT_EQ(dialog.objectName(), QStringLiteral("OpenDialog1"));
    EXPECT_EQ(dialog.nameFilters(), QStringList({QString::fromUtf8("テキスト (*.txt)"),
                                                 QString::fromUtf8("すべて (*.*)")}));
    EXPECT_EQ(dialog.selectedNameFilter(), QString::fromUtf8("テキスト (*.txt)"));
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
    // A typed name need not exist; loading it then fails with a message.
    EXPECT_EQ(dialog.fileMode(), QFileDialog::AnyFile);
    // With this option off, Qt's own dialog still lets the user make folders and rename files.
    EXPECT_FALSE(dialog.testOption(QFileDialog::ReadOnly));
}

// A round trip: takeChoice() has to remember the folder, filter and name, and the next prepare()
// has to put them back.
TEST(OpenDialogTest, ProposesTheLastPathAndFilterAgain) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString quiz = folder.filePath(QStringLiteral("unit3.txt"));
    OpenDialog open(nullptr);
    open.prepare();
    open.dialog().setDirectory(folder.path());
    open.dialog().selectFile(quiz);
    open.dialog().selectNameFilter(QString::fromUtf8("すべて (*.*)"));
    const std::optional<QString> chosen = open.takeChoice();
    ASSERT_TRUE(chosen);
    // The file is never created, so this also shows that a name that does not exist is handed on,
    // as an absolute path.
    EXPECT_EQ(*chosen, QFileInfo(quiz).absoluteFilePath());

    // Another run starts where the last one ended.
    open.dialog().setDirectory(QDir::rootPath());
    // The folder and filter are both moved away from the remembered ones first; otherwise the
    // checks below would pass even if prepare() did nothing.
    open.dialog().selectNameFilter(QString::fromUtf8("テキスト (*.txt)"));
    open.prepare();
    EXPECT_EQ(open.dialog().selectedNameFilter(), QString::fromUtf8("すべて (*.*)"));
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link.
    EXPECT_EQ(QDir(open.dialog().directory()).canonicalPath(), QDir(folder.path()).canonicalPath());
    // Has to be an assertion that stops the test: first() must not be called on an empty list.
    ASSERT_FALSE(open.dialog().selectedFiles().isEmpty());
    EXPECT_EQ(QFileInfo(open.dialog().selectedFiles().first()).fileName(),
              QStringLiteral("unit3.txt"));
}

// Relies on main() having called keepNoToolkitSettings() and set the throwaway config folder
// before any dialog exists.
TEST(OpenDialogTest, UsingTheDialogWritesNoToolkitSettings) {
    {
        OpenDialog open(nullptr);
        open.prepare();
        open.dialog().setDirectory(QDir::tempPath());
        open.dialog().selectFile(QStringLiteral("something.txt"));
        (void)open.takeChoice();
    }  // the dialog saves its history when destroyed
    // Scanned only after the block has ended: inside it the history would not have been written
    // yet, and the test would pass for the wrong reason.
    const QStringList written = toolkitSettingsFiles();
    EXPECT_TRUE(written.isEmpty()) << written.join(QLatin1Char(' ')).toStdString();
}

// Both later places are compared with the first, so a dialog that drifts a little with every
// showing is caught as well.
TEST(OpenDialogTest, OpensInTheSamePlaceOverTheWindowEveryTime) {
    QWidget window;
    window.setGeometry(200, 150, 469, 311);
    window.show();
    OpenDialog open(&window);
    std::vector<QRect> places;
    for (int run = 0; run < 3; ++run) {
        open.prepare();
        open.dialog().show();
        places.push_back(open.dialog().geometry());
        open.dialog().hide();
    }
    EXPECT_EQ(places[1], places[0]);
    EXPECT_EQ(places[2], places[0]);
    // Centres may differ by rounding. The window's centre is (434, 305); a dialog centred on (435,
    // 304) is off by 1 + 1 = 2 and passes, one on (436, 306) is off by 3 and fails.
    const QPoint offset = places[0].center() - window.geometry().center();
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
}

TEST(OpenDialogTest, EveryColumnIsWideEnoughForWhatItShows) {
    // A dialog narrower than its columns (a small screen, or a large scale factor, as
    // in the ctest run with QT_SCALE_FACTOR=2) scrolls sideways and cuts no name.
    struct Row {
        const char* name;
        QSize size;  // empty: the size the dialog opens at
    };
    const Row rows[] = {
        {"opening size", {}},
        {"a 1024 x 768 screen at twice the scale", {460, 345}},
        {"an 800 x 600 screen at twice the scale", {360, 270}},
        {"narrower still", {300, 240}},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Two files, so that a row count of 2 below means the whole folder has been listed; each has
    // 584 bytes to give the size column something to show.
    for (const char* name : {"unit3.txt", "sample-sjis.txt"}) {
        QFile quiz(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(quiz.open(QIODevice::WriteOnly));
        quiz.write(QByteArray(584, 'a'));
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OpenDialog open(nullptr);
        open.prepare();
        // A default QSize is (-1, -1), which counts as empty, so the first row keeps the size the
        // dialog chose for itself.
        if (!row.size.isEmpty()) open.dialog().resize(row.size);
        open.dialog().setDirectory(folder.path());
        open.dialog().show();
        auto* details = open.dialog().findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(details, nullptr);
        // Column widths in a hidden tree would say nothing about what the user sees.
        ASSERT_TRUE(details->isVisible()) << "the dialog shows the list, not the details";
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return details->model()->rowCount(details->rootIndex()) == 2; }, 10000))
            << "the folder's files never showed";
        // Name, size, type, date modified.
        for (int column = 0; column < 4; ++column) {
            SCOPED_TRACE(column);
            // sizeHintForColumn() is protected in QTreeView but public in its base class, so the
            // call goes through a base pointer and still reaches the tree's own version.
            const QAbstractItemView* view = details;
            // Polled, since the widths may only be adjusted some time after the rows have arrived.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    return details->header()->sectionSize(column) >=
                           view->sizeHintForColumn(column);
                },
                5000))
                << details->header()->sectionSize(column) << " < "
                << view->sizeHintForColumn(column) << " in a " << open.dialog().width()
                << " px dialog";
        }
    }
}

// The completion list is a popup window of its own, so closing the dialog does not by itself prove
// that the list has gone.
TEST(OpenDialogTest, CompletionsCloseWithTheDialog) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"lesson1.txt", "lesson2.txt"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QWidget window;
    window.show();
    OpenDialog open(&window);
    open.prepare();
    open.dialog().setDirectory(folder.path());
    open.dialog().show();
    // The completer offers its list only in the active window; the offscreen platform
    // does not activate windows by itself.
    QApplication::setActiveWindow(&open.dialog());
    // Typing before the dialog is active would offer no completions, and the test would fail
    // further down for an unrelated reason.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&open.dialog()));
    auto* name = open.dialog().findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(name->completer(), nullptr);
    // The folder is listed in the background; completions come from that listing.
    auto* details = open.dialog().findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(details, nullptr);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return details->model()->rowCount(details->rootIndex()) == 2; }, 10000))
        << "the folder was never listed";
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("les"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return name->completer()->popup()->isVisible(); }, 10000))
        << "no completions were offered for \"les\"";

    // done() is protected in QFileDialog and public in QDialog; being virtual, it still runs the
    // file dialog's version.
    static_cast<QDialog&>(open.dialog()).done(QDialog::Accepted);
    // Checked without waiting: the list has to be closed by the time done() returns.
    EXPECT_FALSE(name->completer()->popup()->isVisible());
}

}  // namespace
}  // namespace sorvane::test
