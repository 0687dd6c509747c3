// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's design, built from the design table (app/ControlDesign.h) and the run's
// control table: every control with its parent, place, size, caption, font, colour and
// first state, created in the design's order so that later controls lie above earlier
// ones where they overlap.

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVariant>

#include <algorithm>
#include <vector>

#include "app/AppInfo.h"
#include "app/CaptionPanel.h"
#include "app/ControlDesign.h"
#include "app/DesignFont.h"
#include "app/FileIcon.h"
#include "app/TForm1.h"
#include "controls/URLLabel.h"
#include "run/ControlTable.h"
#include "sound/MediaPlayer.h"

namespace sorvane {

namespace {

constexpr char kRightEdge[] = "sorvaneRightEdge";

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

// A frame just outside a control that has the focus but draws none itself (the memo,
// the link), drawn on its parent, so the control's own look and size stay as designed.
class FocusMark : public QObject {
public:
    explicit FocusMark(QWidget* control) : QObject(control), control_(control) {
        control->installEventFilter(this);
        control->parentWidget()->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        QWidget* parent = control_->parentWidget();
        if (watched == control_ &&
            (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
            parent->update();
        } else if (watched == parent && event->type() == QEvent::Paint && control_->hasFocus() &&
                   control_->isVisible()) {
            // The parent paints itself first; the mark goes on top.
            static_cast<QObject*>(parent)->event(event);
            QPainter painter(parent);
            painter.setPen(QPen(parent->palette().color(QPalette::Active, QPalette::Highlight), 2));
            painter.drawRect(QRectF(control_->geometry()).adjusted(-2, -2, 2, 2));
            return true;
        }
        return false;
    }

private:
    QWidget* control_;
};

// An enabled glyph and its greyed twin, each at 1x and 2x.
QIcon glyph(const QString& name) {
    std::vector<IconFile> files;
    for (const auto& [suffix, size] :
         {std::pair{QString(), 16}, std::pair{QStringLiteral("@2x"), 32}}) {
        files.push_back({QStringLiteral(":/images/%1%2.png").arg(name, suffix), QSize(size, size),
                         QIcon::Normal});
        files.push_back({QStringLiteral(":/images/%1-disabled%2.png").arg(name, suffix),
                         QSize(size, size), QIcon::Disabled});
    }
    return fileIcon(files);
}

QIcon programIcon() {
    return fileIcon(QStringLiteral(":/images/icon-%1.png"), {32, 48, 64, 128, 256});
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
    const DesignRow& form = designRow(Control::Form1);
    setObjectName(QString::fromLatin1(controlName(Control::Form1)));
    setWindowIcon(programIcon());
    setFont(designFont(form.font.pixels));
    // The border cannot be dragged; see changeEvent for maximising.
    setMinimumSize(form.width, form.height);
    setMaximumSize(form.width, form.height);
    resize(form.width, form.height);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    setContextMenuPolicy(Qt::CustomContextMenu);

    labelFitter_ = new LabelFitter(this);
    // Created in table order, so later controls lie above earlier ones.
    for (const DesignRow& row : kDesignTable) {
        if (!builtOnFirstShow(row)) buildControl(row);
    }
    bindMembers();
    // The run's question player: on the memo's panel, as the design has it, but no widget.
    MediaPlayer1 = std::make_unique<MediaPlayer>(audio_, Panel1);
    MediaPlayer1->setObjectName(QStringLiteral("MediaPlayer1"));
    applyDesignStates();
    buildTabOrder();
    new LabelClick(Label3, [this] { guarded([this] { Label3Click(); }); });
    new LabelClick(Label4, [this] { guarded([this] { Label4Click(); }); });
}

void TForm1::buildAboutPanel() {
    for (const DesignRow& row : kDesignTable) {
        if (builtOnFirstShow(row)) buildControl(row);
    }
    // Stacked, and listed among the window's children, where the table's order puts it:
    // under the first control after it that was built with the window.
    const DesignRow& panel = designRow(WindowControl::Panel2);
    bool after = false;
    for (const DesignRow& row : kDesignTable) {
        if (&row == &panel) {
            after = true;
            continue;
        }
        if (!after || row.parent || builtOnFirstShow(row)) continue;
        QWidget* above = widget(row.key);
        if (above && !above->isWindow()) {
            widget(panel.key)->stackUnder(above);
            break;
        }
    }
    const auto own = [this](WindowControl control) {
        return windowWidgets_[static_cast<std::size_t>(control)];
    };
    Panel2 = qobject_cast<CaptionPanel*>(own(WindowControl::Panel2));
    SpeedButton1 = qobject_cast<QToolButton*>(own(WindowControl::SpeedButton1));
    URLLabel1 = qobject_cast<TURLLabel*>(own(WindowControl::URLLabel1));
    Label5 = qobject_cast<QLabel*>(own(WindowControl::Label5));
    LLicense = qobject_cast<QLabel*>(own(WindowControl::LLicense));
}

QWidget* TForm1::widget(DesignKey key) const {
    switch (key.kind) {
        case DesignKey::Kind::Run:
            return widgets_[static_cast<std::size_t>(key.index)];
        case DesignKey::Kind::Window:
            return windowWidgets_[static_cast<std::size_t>(key.index)];
        default:
            return nullptr;
    }
}

QAction* TForm1::action(DesignKey key) const {
    switch (key.kind) {
        case DesignKey::Kind::Menu:
            return menuActions_[static_cast<std::size_t>(key.index)];
        case DesignKey::Kind::Window:
            return windowActions_[static_cast<std::size_t>(key.index)];
        default:
            return nullptr;
    }
}

namespace {

// The widget a row's kind stands for, with what every widget of that kind has. What the
// row says of this one in particular is TForm1::applyRow's.
QWidget* makeWidget(const DesignRow& row, QWidget* parent) {
    switch (row.widget) {
        case Widget::Menu:
            return new QMenu(parent);
        case Widget::Label: {
            auto* label = new QLabel(parent);
            label->setTextFormat(Qt::PlainText);
            return label;
        }
        case Widget::Link: {
            auto* link = new TURLLabel(parent);
            link->setExecutable(true);
            link->setText(AppInfo::webAddress());
            return link;
        }
        case Widget::Button: {
            auto* button = new QPushButton(parent);
            // Enter presses the focused button, as the learner expects from NEXT and the
            // answers.
            button->setAutoDefault(true);
            return button;
        }
        case Widget::SpeedButton: {
            auto* button = new QToolButton(parent);
            button->setFocusPolicy(Qt::NoFocus);
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
            return button;
        }
        case Widget::Edit:
            return new QLineEdit(parent);
        case Widget::Memo: {
            auto* memo = new QPlainTextEdit(parent);
            memo->setReadOnly(true);
            memo->setFrameShape(QFrame::NoFrame);
            memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
            memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            memo->setTabChangesFocus(true);
            // A right click on the memo is a right click on the window (its pop-up menu).
            memo->setContextMenuPolicy(Qt::NoContextMenu);
            QPalette palette = memo->palette();
            palette.setColor(QPalette::Base, resolveColor(Color::clBtnFace));
            memo->setPalette(palette);
            return memo;
        }
        case Widget::Panel: {
            auto* panel = new QFrame(parent);
            panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
            panel->setLineWidth(1);
            return panel;
        }
        case Widget::AboutPanel: {
            auto* panel = new CaptionPanel(parent);
            // Raised outer and inner bevels, one pixel each.
            panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
            panel->setLineWidth(2);
            panel->setAutoFillBackground(true);
            panel->setCaption(QString::fromUtf8(row.caption));
            return panel;
        }
        case Widget::Window:
        case Widget::MenuItem:
        case Widget::SpeedMenu:
        case Widget::SpeedItem:
        case Widget::SpeedKey:
            break;
    }
    return nullptr;  // no widget: see TForm1::buildControl
}

}  // namespace

void TForm1::buildControl(const DesignRow& row) {
    switch (row.widget) {
        case Widget::Window:
            widgets_[static_cast<std::size_t>(row.key.index)] = this;
            return;
        case Widget::MenuItem:
        case Widget::SpeedMenu:
        case Widget::SpeedItem:
            buildMenuItem(row);
            return;
        case Widget::SpeedKey:
            return;  // keys only (KeyboardAccess)
        default:
            break;
    }
    QWidget* built = makeWidget(row, row.parent ? widget(row.parent) : this);
    built->setObjectName(QString::fromLatin1(designName(row)));
    if (row.key.kind == DesignKey::Kind::Run)
        widgets_[static_cast<std::size_t>(row.key.index)] = built;
    else
        windowWidgets_[static_cast<std::size_t>(row.key.index)] = built;
    if (row.widget == Widget::Menu) {
        PopupMenu1 = static_cast<QMenu*>(built);
        return;
    }
    applyRow(built, row);
}

void TForm1::buildMenuItem(const DesignRow& row) {
    const QString name = QString::fromLatin1(designName(row));
    if (row.widget == Widget::SpeedItem) {
        QMenu* speeds = action(row.parent)->menu();
        QAction* item = speeds->addAction(QString::fromUtf8(row.caption));
        item->setObjectName(name);
        item->setCheckable(true);
        // Exactly one checked: the speed the program starts at.
        item->setChecked(&row == kSpeedItems[speedIndex_]);
        speeds->findChild<QActionGroup*>()->addAction(item);
        windowActions_[static_cast<std::size_t>(row.key.index)] = item;
        return;
    }
    const MenuEntry& entry = menuEntry(static_cast<MenuItem>(row.key.index));
    QAction* item = PopupMenu1->addAction(
        QString::fromLatin1(entry.caption.data(), qsizetype(entry.caption.size())));
    item->setObjectName(name);
    item->setCheckable(entry.checkable);
    menuActions_[static_cast<std::size_t>(entry.item)] = item;
    if (row.widget == Widget::SpeedMenu) {
        // Its items are the rows that follow; checking one unchecks the others.
        auto* speeds = new QMenu(PopupMenu1);
        auto* group = new QActionGroup(speeds);
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
        item->setMenu(speeds);
    }
}

void TForm1::applyRow(QWidget* built, const DesignRow& row) {
    if (row.anchor == Anchor::Fixed)
        built->setGeometry(row.x, row.y, row.width, row.height);
    else
        built->move(row.x, row.y);
    if (row.font.pixels)
        built->setFont(designFont(row.font.pixels, row.font.bold, row.font.italic));
    // The run's controls take caption and colour from the run's table (applyDesignStates).
    if (row.key.kind == DesignKey::Kind::Window) {
        applyFontColor(built, resolveColor(row.color));
        if (row.caption) {
            if (auto* label = qobject_cast<QLabel*>(built))
                label->setText(QString::fromUtf8(row.caption));
            else if (auto* button = qobject_cast<QAbstractButton*>(built))
                button->setText(QString::fromUtf8(row.caption));
        }
    }
    if (row.hand) built->setCursor(Qt::PointingHandCursor);
    if (row.focus == FocusBy::Click) built->setFocusPolicy(Qt::ClickFocus);
    if (row.focus == FocusBy::Tab) built->setFocusPolicy(Qt::TabFocus);
    if (auto* button = qobject_cast<QPushButton*>(built)) {
        if (row.glyph == Glyph::Close) {
            button->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
        } else if (const char* picture = glyphPicture(row.glyph)) {
            button->setIcon(glyph(QString::fromLatin1(picture)));
            button->setIconSize(QSize(16, 16));
        }
    }
    if (auto* label = qobject_cast<QLabel*>(built)) {
        // Labels follow their caption and font.
        label->installEventFilter(labelFitter_);
        if (row.anchor == Anchor::Right) {
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            setLabelRightEdge(label, row.x + row.width);
        } else {
            fitLabel(label);
        }
    }
    if (row.focusMark) new FocusMark(built);
    if (row.hidden) built->hide();
}

// The named members, each once, from what the table built.
void TForm1::bindMembers() {
    const auto run = [this](Control control) { return widgetFor(control); };
    const auto own = [this](WindowControl control) {
        return windowWidgets_[static_cast<std::size_t>(control)];
    };
    BtHiraku = qobject_cast<QPushButton*>(run(Control::BtHiraku));
    Panel1 = qobject_cast<QFrame*>(own(WindowControl::Panel1));
    BtKiku = qobject_cast<QPushButton*>(run(Control::BtKiku));
    BtNext = qobject_cast<QPushButton*>(run(Control::BtNext));
    BitBtn1 = qobject_cast<QPushButton*>(run(Control::BitBtn1));
    BitBtn2 = qobject_cast<QPushButton*>(run(Control::BitBtn2));
    Label2 = qobject_cast<QLabel*>(run(Control::Label2));
    Edit1 = qobject_cast<QLineEdit*>(run(Control::Edit1));
    Lmonsu = qobject_cast<QLabel*>(run(Control::Lmonsu));
    LCount = qobject_cast<QLabel*>(run(Control::LCount));
    LSei = qobject_cast<QLabel*>(run(Control::LSei));
    BitBtn3 = qobject_cast<QPushButton*>(own(WindowControl::BitBtn3));
    Label1 = qobject_cast<QPlainTextEdit*>(run(Control::Label1));
    BitBtn4 = qobject_cast<QPushButton*>(run(Control::BitBtn4));
    BtHint = qobject_cast<QPushButton*>(run(Control::BtHint));
    Random1 = menuAction(MenuItem::Random1);
    HELP1 = menuAction(MenuItem::HELP1);
    MODE1 = menuAction(MenuItem::MODE1);
    Label3 = qobject_cast<QLabel*>(own(WindowControl::Label3));
    website1 = menuAction(MenuItem::website1);
    Label4 = qobject_cast<QLabel*>(own(WindowControl::Label4));
    Edit2 = qobject_cast<QLineEdit*>(run(Control::Edit2));
    SpeedButton2 = qobject_cast<QToolButton*>(run(Control::SpeedButton2));
    number1 = menuAction(MenuItem::number1);
    SPEED1 = menuAction(MenuItem::SPEED1);
    Speed100 = action(WindowControl::Speed100);
    Speed90 = action(WindowControl::Speed90);
    Speed75 = action(WindowControl::Speed75);
    Speed60 = action(WindowControl::Speed60);
    Speed50 = action(WindowControl::Speed50);
    RetryMissed1 = menuAction(MenuItem::RetryMissed1);
}

// Captions, font colours and first states of the run's controls, from the run's table.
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

void TForm1::buildTabOrder() {
    // Panel1's turn is its memo; Panel2 holds nothing that takes the focus.
    std::vector<const DesignRow*> order;
    for (const DesignRow& row : kDesignTable) {
        if (row.tab > 0) order.push_back(&row);
    }
    std::sort(order.begin(), order.end(),
              [](const DesignRow* a, const DesignRow* b) { return a->tab < b->tab; });
    for (std::size_t i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(widget(order[i]->key), widget(order[i + 1]->key));
}

}  // namespace sorvane
