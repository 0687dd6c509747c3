// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "controls/URLLabel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QTest>

#include <optional>
#include <string>
#include <vector>

// The stand-in hand picture is compiled into this test; these add and remove it.
static void addHandPicture() { Q_INIT_RESOURCE(controls_test_cursor); }
// Both functions sit outside the namespaces because Qt's resource macros declare functions that
// must be found at global scope.
static void removeHandPicture() { Q_CLEANUP_RESOURCE(controls_test_cursor); }

namespace sorvane {
namespace {

// Navy is the resting colour the tests give a label. Aqua and red are its defaults for hover and
// press, green and purple stand for colours set by the caller, and black is what returns when
// nothing was saved.
const QColor kNavy(0x00, 0x00, 0x80);
const QColor kAqua(0x00, 0xFF, 0xFF);
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kBlack(0x00, 0x00, 0x00);
const QColor kGreen(0x00, 0x80, 0x00);
const QColor kPurple(0x80, 0x00, 0x80);

// Both points are relative to a label of 265 by 15, so the second lies beyond its right and bottom
// edges.
const QPoint kInside(10, 7);
const QPoint kOutside(300, 40);

// Counts the repaints the label asks for.
class CountingLabel : public TURLLabel {
public:
    using TURLLabel::TURLLabel;
    int repaints = 0;

protected:
    // Counts first and then forwards, so the label still repaints as usual while the tests read
    // the number.
    void requestRepaint() override {
        ++repaints;
        TURLLabel::requestRepaint();
    }
};

// Records every address the label asks to open, and puts the real opener back after.
class UrlLabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Replaces the opener before any event is sent, so a press adds to the list instead of
        // starting a browser.
        label.setUrlOpener([this](const QUrl& url, auto) { opened.push_back(url); });
        label.resize(265, 15);
        label.setText(QStringLiteral("https://example.org/sorvane/"));
        QPalette p = label.palette();
        p.setColor(QPalette::WindowText, kNavy);
        label.setPalette(p);
    }

    CountingLabel label;
    std::vector<QUrl> opened;
};

enum class Step { Enter, Leave, PressLeft, PressRight, DoubleClick, ReleaseInside, ReleaseOutside };

const char* stepName(Step s) {
    switch (s) {
        case Step::Enter:
            return "enter";
        case Step::Leave:
            return "leave";
        case Step::PressLeft:
            return "press left";
        case Step::PressRight:
            return "press right";
        case Step::DoubleClick:
            return "double click";
        case Step::ReleaseInside:
            return "release inside";
        case Step::ReleaseOutside:
            return "release outside";
    }
    return "?";
}

// sendEvent delivers at once and returns after the widget has handled the event, so the event can
// live on the caller's stack and the results can be checked on the next line.
void send(QWidget& w, QEvent& e) { QCoreApplication::sendEvent(&w, &e); }

void mouse(QWidget& w, QEvent::Type type, QPoint at, Qt::MouseButton button) {
    // Qt reports the buttons still down after the event: a press includes its own button, a
    // release no longer does.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::MouseButtons{} : Qt::MouseButtons{button};
    QMouseEvent e(type, at, w.mapToGlobal(at), button, held, Qt::NoModifier);
    send(w, e);
}

// Delivers one step the way Qt hands it to a widget.
void perform(QWidget& w, Step s) {
    switch (s) {
        case Step::Enter: {
            // The first two positions are within the widget and within its window. They are equal
            // here because the label has no parent and is its own window.
            QEnterEvent e(kInside, kInside, w.mapToGlobal(kInside));
            send(w, e);
            break;
        }
        case Step::Leave: {
            QEvent e(QEvent::Leave);
            send(w, e);
            break;
        }
        case Step::PressLeft:
            mouse(w, QEvent::MouseButtonPress, kInside, Qt::LeftButton);
            break;
        case Step::PressRight:
            mouse(w, QEvent::MouseButtonPress, kInside, Qt::RightButton);
            break;
        case Step::DoubleClick:
            mouse(w, QEvent::MouseButtonDblClick, kInside, Qt::LeftButton);
            break;
        // Both release steps use the left button, even after PressRight, so the right button case
        // also shows that the colour does not depend on which button is released.
        case Step::ReleaseInside:
            mouse(w, QEvent::MouseButtonRelease, kInside, Qt::LeftButton);
            break;
        case Step::ReleaseOutside:
            mouse(w, QEvent::MouseButtonRelease, kOutside, Qt::LeftButton);
            break;
    }
}

std::string colorName(const QColor& c) { return c.name().toStdString(); }

// The second field is the font colour expected straight after the step, not at the end of the
// sequence.
struct ColourStep {
    Step step;
    QColor after;
};

struct ColourCase {
    const char* name;
    bool hotTrack;
    // An empty value leaves the label's default in place, and the setter is not called.
    std::optional<QColor> hotColor;
    std::optional<QColor> pushedColor;
    std::vector<ColourStep> steps;
};

// Enter saves the current colour and shows the hot one, a press shows the pushed one, and a
// release inside returns to hot. A release outside, like a leave, brings back the saved colour:
// navy, aqua, red, then navy again.
TEST_F(UrlLabelTest, ColourFollowsThePointerAndTheButtons) {
    const std::vector<ColourCase> cases = {
        {"hover and leave", true, {}, {}, {{Step::Enter, kAqua}, {Step::Leave, kNavy}}},
        {"click inside",
         true,
         {},
         {},
         {{Step::Enter, kAqua},
          {Step::PressLeft, kRed},
          {Step::ReleaseInside, kAqua},
          {Step::Leave, kNavy}}},
        {"release outside restores the colour saved on enter",
         true,
         {},
         {},
         {{Step::Enter, kAqua}, {Step::PressLeft, kRed}, {Step::ReleaseOutside, kNavy}}},
        {"leave while pressed",
         true,
         {},
         {},
         {{Step::Enter, kAqua},
          {Step::PressLeft, kRed},
          {Step::Leave, kNavy},
          {Step::ReleaseOutside, kNavy}}},
        {"right button",
         true,
         {},
         {},
         {{Step::Enter, kAqua}, {Step::PressRight, kRed}, {Step::ReleaseInside, kAqua}}},
        {"double click",
         true,
         {},
         {},
         {{Step::Enter, kAqua},
          {Step::PressLeft, kRed},
          {Step::ReleaseInside, kAqua},
          {Step::DoubleClick, kRed},
          {Step::ReleaseInside, kAqua},
          {Step::Leave, kNavy}}},
        // Nothing was saved before the first enter, so black comes back.
        {"press without enter, release outside",
         true,
         {},
         {},
         {{Step::PressLeft, kRed}, {Step::ReleaseOutside, kBlack}}},
        {"own colours",
         true,
         kGreen,
         kPurple,
         {{Step::Enter, kGreen},
          {Step::PressLeft, kPurple},
          {Step::ReleaseInside, kGreen},
          {Step::Leave, kNavy}}},
        {"hot tracking off",
         false,
         {},
         {},
         {{Step::Enter, kNavy},
          {Step::PressLeft, kNavy},
          {Step::ReleaseInside, kNavy},
          {Step::DoubleClick, kNavy},
          {Step::ReleaseOutside, kNavy},
          {Step::Leave, kNavy}}},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh label for each case, because the saved colour lasts from step to step. The case
        // that expects black works only on a label that was never entered.
        CountingLabel l;
        l.resize(265, 15);
        QPalette p = l.palette();
        p.setColor(QPalette::WindowText, kNavy);
        // The resting colour has to be in place before the first step, since entering is what
        // saves it.
        l.setPalette(p);
        l.setHotTrack(c.hotTrack);
        if (c.hotColor) l.setHotColor(*c.hotColor);
        if (c.pushedColor) l.setPushedColor(*c.pushedColor);
        for (const ColourStep& s : c.steps) {
            SCOPED_TRACE(stepName(s.step));
            // Setting up the label may already have raised the counter, so only the difference is
            // judged. A step counts even if the colour stays the same: a release outside after a
            // leave goes from navy to navy and still asks for one repaint.
            const int before = l.repaints;
            perform(l, s.step);
            EXPECT_EQ(colorName(l.fontColor()), colorName(s.after));
            // Every recolouring asks for a repaint; without hot tracking nothing does.
            EXPECT_EQ(l.repaints - before, c.hotTrack ? 1 : 0);
        }
    }
}

TEST_F(UrlLabelTest, StartsAsAnInertAquaAndRedLink) {
    const TURLLabel fresh;
    EXPECT_FALSE(fresh.Executable());
    EXPECT_TRUE(fresh.HotTrack());
    EXPECT_EQ(colorName(fresh.HotColor()), colorName(kAqua));
    EXPECT_EQ(colorName(fresh.PushedColor()), colorName(kRed));
}

TEST_F(UrlLabelTest, SettersRepaintOnlyWhenTheValueChanges) {
    struct Row {
        const char* name;
        std::function<void(TURLLabel&)> set;
        int repaints;
    };
    const std::vector<Row> rows = {
        {"HotColor unchanged", [](TURLLabel& l) { l.setHotColor(kAqua); }, 0},
        {"HotColor changed", [](TURLLabel& l) { l.setHotColor(kGreen); }, 1},
        {"PushedColor unchanged", [](TURLLabel& l) { l.setPushedColor(kRed); }, 0},
        {"PushedColor changed", [](TURLLabel& l) { l.setPushedColor(kPurple); }, 1},
        {"HotTrack unchanged", [](TURLLabel& l) { l.setHotTrack(true); }, 0},
        {"HotTrack changed", [](TURLLabel& l) { l.setHotTrack(false); }, 1},
        {"Executable is a plain flag", [](TURLLabel& l) { l.setExecutable(true); }, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row starts from the defaults, and that is what makes aqua, red and true the
        // unchanged values.
        CountingLabel l;
        r.set(l);
        EXPECT_EQ(l.repaints, r.repaints);
    }
    // The counts above do not prove that a value was stored, so the getters are read back after
    // all three setters.
    CountingLabel l;
    l.setHotColor(kGreen);
    l.setPushedColor(kPurple);
    l.setHotTrack(false);
    EXPECT_EQ(colorName(l.HotColor()), colorName(kGreen));
    EXPECT_EQ(colorName(l.PushedColor()), colorName(kPurple));
    EXPECT_FALSE(l.HotTrack());
}

TEST_F(UrlLabelTest, OpensOnThePressNotTheRelease) {
    label.setExecutable(true);
    perform(label, Step::Enter);
    perform(label, Step::PressLeft);
    // An assertion that ends the test here, because the next line reads the first element.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://example.org/sorvane/")));
    perform(label, Step::ReleaseInside);
    perform(label, Step::Leave);
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(UrlLabelTest, EveryButtonOpens) {
    label.setExecutable(true);
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(static_cast<int>(b));
        // Emptied for each button, so one that opens nothing cannot hide behind an earlier one.
        opened.clear();
        mouse(label, QEvent::MouseButtonPress, kInside, b);
        mouse(label, QEvent::MouseButtonRelease, kInside, b);
        EXPECT_EQ(opened.size(), 1u);
    }
}

TEST_F(UrlLabelTest, DoubleClickOpensTwice) {
    label.setExecutable(true);
    // Qt's order for a double click: press, release, double-click, release.
    for (Step s : {Step::PressLeft, Step::ReleaseInside, Step::DoubleClick, Step::ReleaseInside}) {
        perform(label, s);
    }
    // The double-click event opens just as a press does, so the four events give two openings.
    EXPECT_EQ(opened.size(), 2u);
}

// The same through the platform's event path, which makes the double click itself.
TEST_F(UrlLabelTest, RealClicksOpenOncePerPress) {
    label.setExecutable(true);
    label.show();
    // The window handle used below exists only once the label has been shown, and input should
    // wait until the window is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
    QTest::mouseClick(label.windowHandle(), Qt::LeftButton, {}, kInside);
    EXPECT_EQ(opened.size(), 1u);
    // The list is emptied so that the double click is counted alone; otherwise the total would be
    // three.
    opened.clear();
    QTest::mouseDClick(label.windowHandle(), Qt::LeftButton, {}, kInside);
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(UrlLabelTest, HotTrackOffStillOpens) {
    label.setExecutable(true);
    label.setHotTrack(false);
    perform(label, Step::PressLeft);
    EXPECT_EQ(opened.size(), 1u);
    // Hot tracking governs only the colours: the press opens the address while the text stays
    // navy.
    EXPECT_EQ(colorName(label.fontColor()), colorName(kNavy));
}

TEST_F(UrlLabelTest, NotExecutableNeverOpens) {
    // Takes in each value of Step, so no event opens anything while the flag keeps its default of
    // false.
    for (Step s : {Step::Enter, Step::PressLeft, Step::ReleaseInside, Step::PressRight,
                   Step::DoubleClick, Step::ReleaseOutside, Step::Leave}) {
        perform(label, s);
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(UrlLabelTest, OnlyWebAddressesAreOpened) {
    struct Row {
        const char* caption;
        const char* opens;  // nullptr: never opened
    };
    // An address needs the http or https scheme and a host. So "example.org" has no scheme, and
    // "https:/etc/passwd" has one slash too few to name a host. A space in the host or a quote and
    // spaces in the path are refused too, while spaces around the caption are dropped. Scheme and
    // host come back in lower case, but the path, query and fragment are kept.
    const std::vector<Row> rows = {
        {"https://example.org/sorvane/", "https://example.org/sorvane/"},
        {"http://example.org", "http://example.org"},
        {"HTTPS://Example.ORG/a?b=c#d", "https://example.org/a?b=c#d"},
        {"  https://example.org/  ", "https://example.org/"},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"ftp://example.org/", nullptr},
        {"mailto:someone@example.org", nullptr},
        {"rm -rf /", nullptr},
        {"example.org", nullptr},
        {"//example.org/", nullptr},
        {"http://", nullptr},
        {"https:/etc/passwd", nullptr},
        {"https://exa mple.org/", nullptr},
        {"https://example.org/\"; rm -rf ~", nullptr},
        {"", nullptr},
    };
    label.setExecutable(true);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.caption);
        opened.clear();
        // The caption is itself the address, so changing the text is all a row needs.
        label.setText(QString::fromUtf8(r.caption));
        perform(label, Step::PressLeft);
        perform(label, Step::ReleaseInside);
        if (r.opens) {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0].toString().toStdString(), r.opens);
        } else {
            // The text after << is built only when the check fails, which means the list has a
            // first element to show.
            EXPECT_TRUE(opened.empty()) << opened.front().toString().toStdString();
        }
    }
}

TEST(UrlLabelCursor, HandWhenThePictureLoadsArrowOtherwise) {
    {
        // The inner block ends this label's life before the picture is removed.
        const TURLLabel withHand;
        EXPECT_EQ(withHand.cursor().shape(), Qt::BitmapCursor);
        EXPECT_EQ(withHand.cursor().hotSpot(), QPoint(7, 1));
        EXPECT_FALSE(withHand.cursor().pixmap().isNull());
    }
    // The picture is gone: no complaint, just the ordinary arrow.
    removeHandPicture();
    // Has to be a new label made after the removal, since this checks what a label picks when it
    // is constructed.
    const TURLLabel withoutHand;
    EXPECT_EQ(withoutHand.cursor().shape(), Qt::ArrowCursor);
    // Resources are registered for the whole process, so the picture is put back for tests that
    // run later.
    addHandPicture();
}

}  // namespace
}  // namespace sorvane
