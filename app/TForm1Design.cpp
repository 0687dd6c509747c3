// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's design: every control with its parent, place, size, caption, font,
// colour and first state, created in the design's order so that later controls lie
// above earlier ones where they overlap.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVariant>

#include <initializer_list>

#include "app/AppInfo.h"
#include "app/CaptionPanel.h"
#include "app/DesignFont.h"
#include "app/TForm1.h"
#include "controls/URLLabel.h"
#include "run/ControlTable.h"
#include "sound/MediaPlayer.h"

namespace sorvane {

namespace {

constexpr char kRightEdge[] = "sorvaneRightEdge";
constexpr int kClientWidth = 469;
constexpr int kClientHeight = 311;
constexpr int kCounterRightEdge = 461;

// Refits a label whenever its font changes (its caption goes through fitLabel itself).
// The label must take the new font in first, so it handles the event here and the
// size follows.
class LabelFitter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* label = qobject_cast<QLabel*>(watched);
        if (!label || event->type() != QEvent::FontChange) return false;
        static_cast<QObject*>(label)->event(event);
        fitLabel(label);
        return true;
    }
};

// A label's click: the left button released over the label it was pressed on.
class LabelClick : public QObject {
public:
    LabelClick(QLabel* label, std::function<void()> onClick)
        : QObject(label), onClick_(std::move(onClick)) {
        label->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            auto* label = static_cast<QLabel*>(watched);
            if (mouse->button() == Qt::LeftButton &&
                label->rect().contains(mouse->position().toPoint()))
                onClick_();
        }
        return false;
    }

private:
    std::function<void()> onClick_;
};

template <class W>
W* place(W* widget, const char* name, int x, int y, int width, int height) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, width, height);
    return widget;
}

// A label at its place; its caption and colour follow.
QLabel* makeLabel(QWidget* parent, QObject* fitter, const char* name, int x, int y,
                  const QFont& font) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(x, y);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    label->installEventFilter(fitter);
    return label;
}

// A button at its place; its caption and colour follow.
QPushButton* makeButton(QWidget* parent, const char* name, int x, int y, int width, int height,
                        const QFont& font) {
    auto* button = place(new QPushButton(parent), name, x, y, width, height);
    button->setFont(font);
    // Enter presses the focused button, as the learner expects from NEXT and the answers.
    button->setAutoDefault(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QToolButton* makeSpeedButton(QWidget* parent, const char* name, int x, int y, int width,
                             int height) {
    auto* button = place(new QToolButton(parent), name, x, y, width, height);
    button->setFont(designFont(13));
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

// An enabled glyph and its greyed twin, each at 1x and 2x.
QIcon glyph(const QString& name) {
    QIcon icon;
    for (const auto& [suffix, size] :
         {std::pair{QString(), 16}, std::pair{QStringLiteral("@2x"), 32}}) {
        icon.addFile(QStringLiteral(":/images/%1%2.png").arg(name, suffix), QSize(size, size),
                     QIcon::Normal);
        icon.addFile(QStringLiteral(":/images/%1-disabled%2.png").arg(name, suffix),
                     QSize(size, size), QIcon::Disabled);
    }
    return icon;
}

QIcon programIcon() {
    QIcon icon;
    for (int size : {32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/images/icon-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace

QColor resolveColor(Color color) {
    switch (color) {
        case Color::clWindowText:
            return QApplication::palette().color(QPalette::Active, QPalette::WindowText);
        case Color::clBtnFace:
            return QApplication::palette().color(QPalette::Active, QPalette::Button);
        default:
            return QColor::fromRgb(static_cast<QRgb>(color));
    }
}

void applyFontColor(QWidget* widget, const QColor& color) {
    QPalette::ColorRole role = QPalette::WindowText;
    if (qobject_cast<QAbstractButton*>(widget))
        role = QPalette::ButtonText;
    else if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget))
        role = QPalette::Text;
    QPalette palette = widget->palette();
    // Disabled controls keep the style's greyed text.
    palette.setColor(QPalette::Active, role, color);
    palette.setColor(QPalette::Inactive, role, color);
    widget->setPalette(palette);
}

void setLabelRightEdge(QLabel* label, int rightEdge) {
    label->setProperty(kRightEdge, rightEdge);
    fitLabel(label);
}

void fitLabel(QLabel* label) {
    label->resize(label->sizeHint());
    const QVariant rightEdge = label->property(kRightEdge);
    if (rightEdge.isValid()) label->move(rightEdge.toInt() - label->width(), label->y());
}

void TForm1::buildDesign() {
    setObjectName(QStringLiteral("Form1"));
    setWindowIcon(programIcon());
    setFont(designFont(13));
    // The border cannot be dragged; see changeEvent for maximising.
    setMinimumSize(kClientWidth, kClientHeight);
    setMaximumSize(kClientWidth, kClientHeight);
    resize(kClientWidth, kClientHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    setContextMenuPolicy(Qt::CustomContextMenu);

    labelFitter_ = new LabelFitter(this);
    buildScoreArea();
    buildLinks();
    buildQuestionPanel();
    buildButtonColumn();
    buildAnswerArea();
    buildBottomRow();
    buildAboutPanel();
    buildNumberBox();
    buildPopupMenu();
    stackInDesignOrder();
    bindControls();
    applyDesignStates();
    buildTabOrder();
}

// The verdict and the three counters, top right.
void TForm1::buildScoreArea() {
    QObject* fitter = labelFitter_;
    Label2 = makeLabel(this, fitter, "Label2", 377, 136, designFont(21, true));
    const QFont bold15 = designFont(15, true);
    Lmonsu = makeLabel(this, fitter, "Lmonsu", 398, 83, bold15);
    LCount = makeLabel(this, fitter, "LCount", 398, 51, bold15);
    LSei = makeLabel(this, fitter, "LSei", 400, 18, bold15);
    for (QLabel* counter : {Lmonsu, LCount, LSei}) {
        counter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setLabelRightEdge(counter, kCounterRightEdge);
    }
}

// HELP and web, the two clickable labels on the bottom row.
void TForm1::buildLinks() {
    QObject* fitter = labelFitter_;
    Label3 = makeLabel(this, fitter, "Label3", 240, 281, designFont(16, true));
    Label3->setText(QStringLiteral("HELP"));
    Label4 = makeLabel(this, fitter, "Label4", 304, 280, designFont(16, true));
    Label4->setText(QStringLiteral("web"));
    for (QLabel* link : {Label3, Label4}) {
        applyFontColor(link, resolveColor(Color::clGreen));
        link->setCursor(Qt::PointingHandCursor);
        fitLabel(link);
    }
    new LabelClick(Label3, [this] { guarded([this] { Label3Click(); }); });
    new LabelClick(Label4, [this] { guarded([this] { Label4Click(); }); });
}

// The raised panel with the memo, and the hidden question player on it.
void TForm1::buildQuestionPanel() {
    Panel1 = place(new QFrame(this), "Panel1", 8, 9, 353, 168);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);

    Label1 = place(new QPlainTextEdit(Panel1), "Label1", 9, 8, 334, 149);
    Label1->setReadOnly(true);
    Label1->setFrameShape(QFrame::NoFrame);
    Label1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Label1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Label1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Label1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Label1->setTabChangesFocus(true);
    // A right click on the memo is a right click on the window (its pop-up menu).
    Label1->setContextMenuPolicy(Qt::NoContextMenu);
    Label1->setFont(designFont(19, true));
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::Base, resolveColor(Color::clBtnFace));
    Label1->setPalette(palette);

    MediaPlayer1 = new MediaPlayer(Panel1);
    MediaPlayer1->setObjectName(QStringLiteral("MediaPlayer1"));
}

// LISTEN, NEXT, SHOW HINT and SHOW ANS, down the right side.
void TForm1::buildButtonColumn() {
    const QFont bold13 = designFont(13, true);
    BtKiku = makeButton(this, "BtKiku", 365, 214, 97, 29, bold13);
    BtKiku->setIcon(glyph(QStringLiteral("listen")));
    BtNext = makeButton(this, "BtNext", 365, 184, 97, 29, bold13);
    BtNext->setIcon(glyph(QStringLiteral("next")));
    BitBtn4 = makeButton(this, "BitBtn4", 365, 274, 97, 29, bold13);
    BtHint = makeButton(this, "BtHint", 365, 244, 97, 29, bold13);
    for (QPushButton* button : {BtKiku, BtNext}) button->setIconSize(QSize(16, 16));
}

// The two answer buttons and, across them, the typing box of a typed question.
void TForm1::buildAnswerArea() {
    const QFont bold19 = designFont(19, true);
    BitBtn1 = makeButton(this, "BitBtn1", 7, 184, 354, 39, bold19);
    BitBtn2 = makeButton(this, "BitBtn2", 7, 227, 354, 39, bold19);
    Edit1 = place(new QLineEdit(this), "Edit1", 7, 205, 354, 27);
    Edit1->setFont(bold19);
}

// Close and OPEN, bottom left; neither is reached with Tab.
void TForm1::buildBottomRow() {
    const QFont bold15 = designFont(15, true);
    BtHiraku = makeButton(this, "BtHiraku", 119, 274, 97, 29, bold15);
    BtHiraku->setIcon(glyph(QStringLiteral("open")));
    BtHiraku->setIconSize(QSize(16, 16));
    BtHiraku->setFocusPolicy(Qt::ClickFocus);

    BitBtn3 = makeButton(this, "BitBtn3", 8, 274, 97, 29, bold15);
    BitBtn3->setText(QStringLiteral("Close(&C)"));
    applyFontColor(BitBtn3, resolveColor(Color::clNavy));
    BitBtn3->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    BitBtn3->setFocusPolicy(Qt::ClickFocus);
}

// The number box and "num", hidden until the menu's "number" shows them.
void TForm1::buildNumberBox() {
    SpeedButton2 = makeSpeedButton(this, "SpeedButton2", 431, 109, 30, 22);
    Edit2 = place(new QLineEdit(this), "Edit2", 384, 109, 31, 21);
}

void TForm1::stackInDesignOrder() {
    // Later controls lie above earlier ones where they overlap, as the design made them.
    for (QWidget* widget : std::initializer_list<QWidget*>{
             Label2, Lmonsu, LCount, LSei, Label3, Label4, SpeedButton2, BtHiraku, Panel1, BtKiku,
             BtNext, BitBtn1, BitBtn2, Edit1, BitBtn3, BitBtn4, BtHint, Panel2, Edit2})
        widget->raise();
}

void TForm1::bindControls() {
    for (const ControlEntry& entry : kControlTable) {
        QWidget* widget = entry.control == Control::Form1
                              ? static_cast<QWidget*>(this)
                              : findChild<QWidget*>(QString::fromLatin1(
                                    entry.name.data(), qsizetype(entry.name.size())));
        Q_ASSERT(widget);
        widgets_[static_cast<std::size_t>(entry.control)] = widget;
    }
}

// Captions, font colours and first states of the run's controls, from the one table.
void TForm1::applyDesignStates() {
    for (const ControlEntry& entry : kControlTable) {
        setText(entry.control, std::string(entry.caption));
        if (entry.control == Control::Form1) continue;
        setFontColor(entry.control, entry.color);
        QWidget* widget = widgetFor(entry.control);
        if (!entry.visible) widget->hide();
        if (!entry.enabled) widget->setEnabled(false);
    }
}

void TForm1::buildAboutPanel() {
    Panel2 = place(new CaptionPanel(this), "Panel2", 79, 144, 283, 121);
    // Raised outer and inner bevels, one pixel each.
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel2->setLineWidth(2);
    Panel2->setFont(designFont(16));
    applyFontColor(Panel2, resolveColor(Color::clGreen));
    Panel2->setAutoFillBackground(true);
    Panel2->setCaption(QStringLiteral("Sorvane ver.1.02"));

    SpeedButton1 = makeSpeedButton(Panel2, "SpeedButton1", 110, 80, 60, 25);
    SpeedButton1->setText(QStringLiteral("close"));
    applyFontColor(SpeedButton1, resolveColor(Color::clPurple));

    QObject* fitter = labelFitter_;
    URLLabel1 = new TURLLabel(Panel2);
    URLLabel1->setObjectName(QStringLiteral("URLLabel1"));
    URLLabel1->move(7, 33);
    URLLabel1->setFont(designFont(15));
    applyFontColor(URLLabel1, resolveColor(Color::clNavy));
    URLLabel1->setExecutable(true);
    URLLabel1->setText(AppInfo::webAddress());
    URLLabel1->installEventFilter(fitter);
    fitLabel(URLLabel1);

    Label5 = makeLabel(Panel2, fitter, "Label5", 55, 11, designFont(15, true, true));
    applyFontColor(Label5, resolveColor(Color::clMaroon));
    Label5->setText(QStringLiteral("Quenvale Free Soft  "));
    fitLabel(Label5);

    // Whoever is given the program may read here under which terms it is passed on.
    LLicense = place(new QLabel(Panel2), "LLicense", 2, 105, 279, 14);
    LLicense->setFont(designFont(11));
    applyFontColor(LLicense, resolveColor(Color::clGreen));
    LLicense->setTextFormat(Qt::PlainText);
    LLicense->setAlignment(Qt::AlignCenter);
    LLicense->setText(QStringLiteral("License: GPL-3.0-or-later"));
    Panel2->hide();
}

void TForm1::buildPopupMenu() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    for (const MenuEntry& entry : kMenuTable) {
        QAction* action = PopupMenu1->addAction(
            QString::fromLatin1(entry.caption.data(), qsizetype(entry.caption.size())));
        action->setObjectName(QString::fromLatin1(entry.name.data(), qsizetype(entry.name.size())));
        action->setCheckable(entry.checkable);
        menuActions_[static_cast<std::size_t>(entry.item)] = action;
    }
    Random1 = menuAction(MenuItem::Random1);
    HELP1 = menuAction(MenuItem::HELP1);
    MODE1 = menuAction(MenuItem::MODE1);
    website1 = menuAction(MenuItem::website1);
    number1 = menuAction(MenuItem::number1);
}

void TForm1::buildTabOrder() {
    // Panel1's turn is its memo; Panel2 holds nothing that takes the focus.
    QWidget* const order[] = {BtKiku, BitBtn1, BitBtn2,  Edit1,  BtHint, BitBtn4,
                              BtNext, BitBtn3, BtHiraku, Label1, Edit2};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

}  // namespace sorvane
