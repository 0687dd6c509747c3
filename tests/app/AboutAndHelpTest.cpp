// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The about panel (shown by "web", hidden by its "close") and the help viewer.

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <functional>

#include "AppTestSupport.h"
#include "app/CaptionPanel.h"
#include "app/HelpViewer.h"
#include "controls/URLLabel.h"

namespace sorvane::test {
namespace {

// Everything the learner could see change on the window's other controls.
QStringList snapshotOthers(const TForm1& window) {
    QStringList state;
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (w == window.Panel2 || w->parentWidget() == window.Panel2 || w->objectName().isEmpty())
            continue;
        QString text;
        if (auto* label = qobject_cast<const QLabel*>(w)) text = label->text();
        if (auto* button = qobject_cast<const QAbstractButton*>(w)) text = button->text();
        if (auto* edit = qobject_cast<const QLineEdit*>(w)) text = edit->text();
        if (auto* memo = qobject_cast<const QPlainTextEdit*>(w)) text = memo->toPlainText();
        const QRect g = w->geometry();
        state << QStringLiteral("%1 hidden=%2 enabled=%3 %4,%5 %6x%7 [%8]")
                     .arg(w->objectName())
                     .arg(w->isHidden())
                     .arg(w->isEnabled())
                     .arg(g.x())
                     .arg(g.y())
                     .arg(g.width())
                     .arg(g.height())
                     .arg(text);
    }
    state << window.windowTitle();
    return state;
}

class AboutPanelTest : public WindowTest {};

// The keyboard goes to the panel's link while it is shown and comes back after.
TEST_F(AboutPanelTest, WebShowsThePanelAndCloseHidesItChangingNothingElse) {
    struct Row {
        const char* name;
        std::function<void(TForm1&)> showPanel;
    };
    const Row rows[] = {
        {"label web", [](TForm1& w) { QTest::mouseClick(w.Label4, Qt::LeftButton); }},
        {"menu web site", [](TForm1& w) { w.website1->trigger(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto window = makeWindow();
        window->show();
        const QStringList before = snapshotOthers(*window);
        QWidget* focus = window->focusWidget();

        row.showPanel(*window);
        EXPECT_FALSE(window->Panel2->isHidden());
        EXPECT_EQ(snapshotOthers(*window), before);
        EXPECT_EQ(window->focusWidget(), window->URLLabel1);

        QTest::mouseClick(window->SpeedButton1, Qt::LeftButton);
        EXPECT_TRUE(window->Panel2->isHidden());
        EXPECT_EQ(snapshotOthers(*window), before);
        EXPECT_EQ(window->focusWidget(), focus);
        EXPECT_TRUE(errors.isEmpty());
    }
}

// The widgets `parent` lists, in its children's order (the order they are stacked in, the
// later above), and the objects its accessible interface lists, in order: named ones only.
QStringList childOrder(QWidget* parent) {
    QStringList names;
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && !widget->isWindow() && !widget->objectName().isEmpty())
            names << widget->objectName();
    }
    return names;
}

QStringList accessibleChildOrder(QWidget* parent) {
    QStringList names;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(parent);
    if (!iface) return names;
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        if (child && child->object() && !child->object()->objectName().isEmpty())
            names << child->object()->objectName();
    }
    return names;
}

// The panel and what lies on it are built when it is first shown, by any of its routes,
// and then stand where the design puts them: stacked, and listed to screen readers,
// between the controls created before and after it.
TEST_F(AboutPanelTest, IsBuiltOnItsFirstShowWhereTheDesignPutsIt) {
    const QStringList windowChildren = {"Label2",  "Lmonsu",       "LCount",   "LSei",   "Label3",
                                        "Label4",  "SpeedButton2", "BtHiraku", "Panel1", "BtKiku",
                                        "BtNext",  "BitBtn1",      "BitBtn2",  "Edit1",  "BitBtn3",
                                        "BitBtn4", "BtHint",       "Panel2",   "Edit2"};
    const QStringList panelChildren = {"SpeedButton1", "URLLabel1", "Label5", "LLicense"};
    struct Row {
        const char* name;
        std::function<void(TForm1&)> showPanel;
    };
    const Row rows[] = {
        {"label web", [](TForm1& w) { QTest::mouseClick(w.Label4, Qt::LeftButton); }},
        {"menu web site", [](TForm1& w) { w.website1->trigger(); }},
        {"Shift+F1", [](TForm1& w) { QTest::keyClick(&w, Qt::Key_F1, Qt::ShiftModifier); }},
        {"the label's press action",
         [](TForm1& w) {
             QAccessibleInterface* label = QAccessible::queryAccessibleInterface(w.Label4);
             ASSERT_NE(label, nullptr);
             ASSERT_NE(label->actionInterface(), nullptr);
             label->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto window = makeActiveWindow();
        // Not built: nothing of it is there, and its close key, Esc, presses nothing.
        QTest::keyClick(window.get(), Qt::Key_Escape);
        for (const QString& name : QStringList{"Panel2"} + panelChildren)
            EXPECT_EQ(window->findChild<QWidget*>(name), nullptr) << name.toStdString();
        for (const QWidget* member :
             {static_cast<QWidget*>(window->Panel2), static_cast<QWidget*>(window->SpeedButton1),
              static_cast<QWidget*>(window->URLLabel1), static_cast<QWidget*>(window->Label5),
              static_cast<QWidget*>(window->LLicense)})
            EXPECT_EQ(member, nullptr);

        row.showPanel(*window);
        ASSERT_NE(window->Panel2, nullptr);
        EXPECT_FALSE(window->Panel2->isHidden());
        EXPECT_EQ(window->focusWidget(), window->URLLabel1);
        EXPECT_EQ(childOrder(window.get()), windowChildren);
        EXPECT_EQ(childOrder(window->Panel2), panelChildren);
        EXPECT_EQ(accessibleChildOrder(window.get()), windowChildren);
        EXPECT_EQ(accessibleChildOrder(window->Panel2), panelChildren);

        // Closed and shown again, it is the same panel, built once.
        CaptionPanel* panel = window->Panel2;
        QTest::keyClick(window->focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(panel->isHidden());
        row.showPanel(*window);
        EXPECT_EQ(window->Panel2, panel);
        EXPECT_FALSE(panel->isHidden());
        EXPECT_EQ(window->findChildren<CaptionPanel*>().size(), 1);
        EXPECT_EQ(childOrder(window.get()), windowChildren);
        EXPECT_TRUE(errors.isEmpty()) << joined(errors).toStdString();
    }
}

class HelpTest : public WindowTest {
protected:
    static void writeHelp(const QString& path, const char* body) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("<html><body><h1>") + body + "</h1></body></html>");
    }
};

TEST_F(HelpTest, FindsTheFileIgnoringCaseInCurrentFolderThenDataFolder) {
    struct Row {
        const char* name;
        const char* currentFile;  // nullptr: the current folder has no help file
        const char* dataFile;
        const char* shows;
        bool byLabel;
    };
    const Row rows[] = {
        {"data folder only, by menu", nullptr, "SORVANE1.HTML", "From data", false},
        {"data folder only, by label", nullptr, "Sorvane1.html", "From data", true},
        {"current folder first", "sorvane1.html", "sorvane1.html", "From here", false},
        {"neither", nullptr, nullptr, "sorvane1.html", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir here;
        QTemporaryDir data;
        ASSERT_TRUE(here.isValid() && data.isValid());
        ASSERT_TRUE(QFile::copy(testData(QStringLiteral("seikai.wav")),
                                data.filePath(QStringLiteral("seikai.wav"))));
        if (row.currentFile)
            writeHelp(here.filePath(QString::fromLatin1(row.currentFile)), "From here");
        if (row.dataFile) writeHelp(data.filePath(QString::fromLatin1(row.dataFile)), "From data");
        ASSERT_TRUE(QDir::setCurrent(here.path()));
        auto window = makeWindow(data.path());
        EXPECT_EQ(window->helpFile(), QStringLiteral("Sorvane1.html"));

        if (row.byLabel)
            QTest::mouseClick(window->Label3, Qt::LeftButton);
        else
            window->HELP1->trigger();

        HelpViewer* viewer = window->helpViewer();
        ASSERT_NE(viewer, nullptr);
        EXPECT_FALSE(viewer->isHidden());
        EXPECT_TRUE(viewer->isWindow());
        EXPECT_FALSE(viewer->isModal());
        EXPECT_EQ(viewer->parentWidget(), window.get());
        EXPECT_TRUE(viewer->toPlainText().contains(QString::fromLatin1(row.shows)))
            << viewer->toPlainText().toStdString();
        EXPECT_EQ(window->helpFile(), QStringLiteral("sorvane1.html"));

        // The next HELP raises the same viewer.
        window->HELP1->trigger();
        EXPECT_EQ(window->helpViewer(), viewer);
        EXPECT_EQ(window->findChildren<HelpViewer*>().size(), 1);
    }
}

TEST_F(HelpTest, OpensCentredOverTheWindowShowingTheShippedPageWithoutSideScrolling) {
    // The shipped help, found in the data folder.
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    ASSERT_TRUE(QFile::copy(testData(QStringLiteral("seikai.wav")),
                            data.filePath(QStringLiteral("seikai.wav"))));
    ASSERT_TRUE(QFile::copy(QStringLiteral(SORVANE_HELP_FILE),
                            data.filePath(QStringLiteral("sorvane1.html"))));
    auto window = makeWindow(data.path());
    // In the middle of the screen, so the taller viewer has room above and below.
    QRect middle = window->geometry();
    middle.moveCenter(window->screen()->availableGeometry().center());
    window->setGeometry(middle);
    window->show();

    window->HELP1->trigger();
    HelpViewer* viewer = window->helpViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->toPlainText().contains(QStringLiteral("Sorvane")));
    const QPoint offset = viewer->geometry().center() - window->geometry().center();
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(viewer));
    // The page, laid out in full, fits beside the vertical scroll bar: a fraction of a
    // pixel over is a scroll bar and a table cut at its right edge. The scroll bar
    // itself follows the layout a moment later, so the layout is what is asked.
    const double pageWidth = viewer->document()->size().width();
    EXPECT_LE(std::ceil(pageWidth), viewer->viewport()->width())
        << pageWidth << " in a " << viewer->width() << " px viewer";
    EXPECT_EQ(viewer->horizontalScrollBar()->maximum(), 0) << viewer->width();
}

TEST_F(AboutPanelTest, ALinkTheDesktopCannotOpenIsShownWithItsAddress) {
    auto window = makeWindow();
    window->show();
    window->website1->trigger();
    window->URLLabel1->setUrlOpener([](const QUrl&, std::function<void()> onFailure) {
        onFailure();  // as when no browser is installed
    });
    QTest::mousePress(window->URLLabel1, Qt::LeftButton, {}, QPoint(3, 3));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(window->URLLabel1->text())) << errors.first().toStdString();
    // In both languages, as the help is: a Japanese line, an English line, the address.
    const QStringList lines = errors.first().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3) << errors.first().toStdString();
    EXPECT_TRUE(lines[0].contains(QString::fromUtf8("ウェブページ"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("web page"))) << lines[1].toStdString();
    EXPECT_EQ(lines[2], window->URLLabel1->text());

    // A desktop that opened it says nothing.
    errors.clear();
    window->URLLabel1->setUrlOpener([](const QUrl&, std::function<void()>) {});
    QTest::mousePress(window->URLLabel1, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(errors.isEmpty());
}

}  // namespace
}  // namespace sorvane::test
