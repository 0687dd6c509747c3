// The program keeps no settings: not even the open dialog's history.

#include <QDirIterator>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>

#include "AppTestSupport.h"
#include "app/OpenDialog.h"

namespace sorvane::test {
namespace {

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
    EXPECT_FALSE(dialog.testOption(QFileDialog::ReadOnly));
}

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
    EXPECT_EQ(*chosen, QFileInfo(quiz).absoluteFilePath());

    // Another run starts where the last one ended.
    open.dialog().setDirectory(QDir::rootPath());
    open.dialog().selectNameFilter(QString::fromUtf8("テキスト (*.txt)"));
    open.prepare();
    EXPECT_EQ(open.dialog().selectedNameFilter(), QString::fromUtf8("すべて (*.*)"));
    EXPECT_EQ(QDir(open.dialog().directory()).canonicalPath(), QDir(folder.path()).canonicalPath());
    ASSERT_FALSE(open.dialog().selectedFiles().isEmpty());
    EXPECT_EQ(QFileInfo(open.dialog().selectedFiles().first()).fileName(),
              QStringLiteral("unit3.txt"));
}

TEST(OpenDialogTest, UsingTheDialogWritesNoToolkitSettings) {
    {
        OpenDialog open(nullptr);
        open.prepare();
        open.dialog().setDirectory(QDir::tempPath());
        open.dialog().selectFile(QStringLiteral("something.txt"));
        (void)open.takeChoice();
    }  // the dialog saves its history when destroyed
    const QStringList written = toolkitSettingsFiles();
    EXPECT_TRUE(written.isEmpty()) << written.join(QLatin1Char(' ')).toStdString();
}

}  // namespace
}  // namespace sorvane::test
