// Start-up (the question player must open "seikai.wav"), the data folder, and the
// window's side of the Controls contract the run relies on.

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "AppTestSupport.h"
#include "app/AppInfo.h"
#include "quiz/PlatformError.h"
#include "run/QuizRun.h"
#include "sound/MediaPlayer.h"

namespace sorvane::test {
namespace {

TEST(DataFolderTest, BesideTheBinaryThenTheInstalledShareFolder) {
    struct Row {
        const char* name;
        bool buildData;
        bool installedData;
        const char* expected;  // relative to the temporary root, "" = none
    };
    const Row rows[] = {
        {"build tree", true, false, "bin/data"},
        {"installed", false, true, "share/sorvane"},
        {"both: build tree wins", true, true, "bin/data"},
        {"neither", false, false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        QDir dir(root.path());
        ASSERT_TRUE(dir.mkpath(QStringLiteral("bin")));
        if (row.buildData) {
            ASSERT_TRUE(dir.mkpath(QStringLiteral("bin/data")));
        }
        if (row.installedData) {
            ASSERT_TRUE(dir.mkpath(QStringLiteral("share/sorvane")));
        }
        const QString found = dataFolderFor(dir.filePath(QStringLiteral("bin")));
        const QString expected =
            *row.expected ? QDir::cleanPath(dir.filePath(QString::fromLatin1(row.expected)))
                          : QString();
        EXPECT_EQ(found, expected);
    }
}

TEST(AppInfoTest, VersionRecord) {
    EXPECT_EQ(AppInfo::name(), QStringLiteral("Sorvane"));
    EXPECT_EQ(AppInfo::version(), QStringLiteral("1.0.2.5"));
    EXPECT_EQ(AppInfo::productVersion(), QStringLiteral("1.0.2.0"));
    EXPECT_EQ(AppInfo::organization(), QStringLiteral("Quenvale"));
}

class StartupTest : public WindowTest {};

TEST_F(StartupTest, WithoutSeikaiWavTheWindowCannotBeCreated) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    ASSERT_TRUE(QDir::setCurrent(empty.path()));
    try {
        auto window = makeWindow(QString());
        FAIL() << "the window was created without seikai.wav";
    } catch (const PlatformError& error) {
        EXPECT_STRNE(error.what(), "");
    }
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(StartupTest, SeikaiWavInTheCurrentDirectoryIsEnough) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QFile::copy(testData(QStringLiteral("seikai.wav")),
                            folder.filePath(QStringLiteral("seikai.wav"))));
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    auto window = makeWindow(QString());
    EXPECT_TRUE(window->MediaPlayer1->property("fileName")
                    .toString()
                    .endsWith(QStringLiteral("seikai.wav")));
}

class ControlsTest : public WindowTest {};

TEST_F(ControlsTest, MemoShowsCrLfTextAsLinesAndGivesItBackUnchanged) {
    auto window = makeWindow();
    const std::string text = "first\r\nsecond\r\n\r\nlast";
    window->setText(Control::Label1, text);
    EXPECT_EQ(window->text(Control::Label1), text);
    EXPECT_EQ(window->Label1->toPlainText(), QStringLiteral("first\nsecond\n\nlast"));
    window->setText(Control::Label1, "");
    EXPECT_EQ(window->Label1->toPlainText(), QString());
}

TEST_F(ControlsTest, TextReachesEachKindOfControl) {
    auto window = makeWindow();
    struct Row {
        Control control;
        std::string text;
    };
    const Row rows[] = {{Control::Form1, " Quenvale  「題」"},
                        {Control::Label2, "正解"},
                        {Control::BitBtn1, "a & b"},
                        {Control::BtNext, "  NEXT"},
                        {Control::Edit2, "12"},
                        {Control::SpeedButton2, "num"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        window->setText(row.control, row.text);
        EXPECT_EQ(window->text(row.control), row.text);
    }
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8(" Quenvale  「題」"));
}

TEST_F(ControlsTest, SettingEdit1RunsTheChangeHandlerBeforeReturning) {
    auto window = makeWindow();
    // Before any file the answer is empty, so any text is judged wrong at once.
    window->setText(Control::Edit1, "x");
    EXPECT_EQ(window->Label2->text(), QString::fromUtf8("残念"));
    EXPECT_EQ(window->Label2->palette().color(QPalette::WindowText), QColor(0x00, 0x80, 0x00));
    // Typing, including a committed input-method text, is judged the same way.
    window->Label2->setText(QString());
    window->Edit1->show();
    QTest::keyClicks(window->Edit1, QStringLiteral("y"));
    EXPECT_EQ(window->Label2->text(), QString::fromUtf8("残念"));
}

TEST_F(ControlsTest, VisibilityIsAnsweredBeforeTheWindowIsShown) {
    auto window = makeWindow();
    ASSERT_FALSE(window->QWidget::isVisible());
    EXPECT_TRUE(window->isVisible(Control::BitBtn1));
    EXPECT_FALSE(window->isVisible(Control::Edit1));
    window->setVisible(Control::Edit1, true);
    EXPECT_TRUE(window->isVisible(Control::Edit1));
    window->setVisible(Control::BitBtn1, false);
    EXPECT_FALSE(window->isVisible(Control::BitBtn1));
}

TEST_F(ControlsTest, FocusRequestsForHiddenOrDisabledControlsAreRefused) {
    auto window = makeWindow();
    window->show();
    window->setFocus(Control::BitBtn1);
    ASSERT_EQ(window->focusWidget(), window->BitBtn1);
    window->setFocus(Control::BtNext);  // disabled
    EXPECT_EQ(window->focusWidget(), window->BitBtn1);
    window->setFocus(Control::Edit1);  // hidden
    EXPECT_EQ(window->focusWidget(), window->BitBtn1);
    window->setEnabled(Control::BtNext, true);
    window->setFocus(Control::BtNext);
    EXPECT_EQ(window->focusWidget(), window->BtNext);
}

TEST_F(ControlsTest, FontColourAndSizeGoThroughPaletteAndPoints) {
    auto window = makeWindow();
    struct Row {
        Control control;
        QWidget* widget;
        QPalette::ColorRole role;
        Color color;
        QColor expected;
    };
    const Row rows[] = {
        {Control::Label2, window->Label2, QPalette::WindowText, Color::clRed, QColor(255, 0, 0)},
        {Control::Label1, window->Label1, QPalette::Text, Color::clBlack, QColor(0, 0, 0)},
        {Control::BitBtn1, window->BitBtn1, QPalette::ButtonText, Color::clAqua,
         QColor(0, 255, 255)},
        {Control::Edit1, window->Edit1, QPalette::Text, Color::clBtnFace,
         QApplication::palette().color(QPalette::Active, QPalette::Button)},
        {Control::LSei, window->LSei, QPalette::WindowText, Color::clWindowText,
         QApplication::palette().color(QPalette::Active, QPalette::WindowText)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.widget->objectName().toStdString());
        window->setFontColor(row.control, row.color);
        EXPECT_EQ(row.widget->palette().color(QPalette::Active, row.role), row.expected);
        window->setFontSize(row.control, 14);
        EXPECT_EQ(row.widget->font().pointSize(), 14);
        // Every control in this table has a bold design font; a size keeps the style.
        EXPECT_TRUE(row.widget->font().bold());
    }
}

TEST_F(ControlsTest, ModeCheckAndPopupSwitch) {
    auto window = makeWindow();
    window->setModeChecked(true);
    EXPECT_TRUE(window->MODE1->isChecked());
    window->setModeChecked(false);
    EXPECT_FALSE(window->MODE1->isChecked());
    window->setPopupEnabled(true);
    EXPECT_TRUE(window->popupEnabled());
}

}  // namespace
}  // namespace sorvane::test
