// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/TForm1.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QToolButton>

#include <ctime>
#include <exception>
#include <utility>

#include "app/Accessibility.h"
#include "app/AppInfo.h"
#include "app/CaptionPanel.h"
#include "app/DesignFont.h"
#include "app/HelpViewer.h"
#include "app/KeyboardAccess.h"
#include "app/MessageBox.h"
#include "app/OpenDialog.h"
#include "app/QuizOpenWords.h"
#include "controls/URLLabel.h"
#include "quiz/PlatformError.h"
#include "run/QuizRun.h"
#include "run/Random.h"
#include "sound/AudioEngine.h"
#include "sound/FeedbackPlayer.h"
#include "sound/MediaPlayer.h"

namespace sorvane {

namespace {

QString fromStd(const std::string& text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::string toStd(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace

TForm1::TForm1(AudioEngine& audio, ErrorReporter reportError, FileChooser chooseFile,
               QString dataFolder)
    : audio_(audio),
      reportError_(std::move(reportError)),
      chooseFile_(std::move(chooseFile)),
      dataFolder_(std::move(dataFolder)) {
    if (!reportError_) {
        reportError_ = [this](const QString& message) {
            showMessage(this, QMessageBox::Critical, message);
        };
    }
    if (!chooseFile_) {
        chooseFile_ = [this]() -> std::optional<QString> {
            if (!OpenDialog1) OpenDialog1 = std::make_unique<OpenDialog>(this);
            return OpenDialog1->run();
        };
    }
    buildDesign();
    feedback_ = std::make_unique<FeedbackPlayer>(audio_, dataFolder_);
    random_ = std::make_unique<SeededRandom>();
    run_ = std::make_unique<QuizRun>(*this, *MediaPlayer1, *feedback_, *random_);
    openQuestionPlayer();
    run_->FormCreate(std::time(nullptr));
    wire();
    installKeyboardAccess(*this, refusedKey());
    installAccessibility(*this, [this](DesignKey control) { return pressControl(*this, control); });
    connect(MediaPlayer1.get(), &MediaPlayer::finished, this, [this] {
        if (!handling_) sayMemoWhenQuiet();
    });
    connect(&audio_, &AudioEngine::outputLost, this, [this] {
        soundLost_ = true;
        if (!handling_) tellSoundLost();
    });
}

TForm1::~TForm1() = default;

std::function<void(DesignKey)> TForm1::refusedKey() {
    return [this](DesignKey control) {
        // A sighted learner sees the item greyed out; a screen reader is told why the key
        // did nothing.
        if (control == DesignKey(MenuItem::RetryMissed1)) say(this, nothingToRetryText());
    };
}

void TForm1::openQuestionPlayer() {
    // The bare name when the current directory has it, as the media layer expects;
    // the shared copy otherwise; and the bare name again when neither exists, so the
    // media layer's own error says what is missing.
    const QString name = QStringLiteral("seikai.wav");
    QString file = findSoundFile(name, dataFolder_);
    if (file.isEmpty()) file = name;
    MediaPlayer1->setFileName(toStd(file));
    MediaPlayer1->Open();
}

void TForm1::guarded(const std::function<void()>& handler) {
    // Input queued before the close (behind a blocking feedback sound, say) reaches no
    // handler once the window is closing.
    if (closed_ || closePending_) return;
    waiting_.push_back(handler);
    // One handler at a time: what arrives while one waits (an accessibility action or a
    // timer during a feedback sound) runs after it, as queued input does.
    if (handling_) return;
    while (!waiting_.empty() && !closePending_) {
        const std::function<void()> next = std::move(waiting_.front());
        waiting_.pop_front();
        handling_ = true;
        try {
            next();
        } catch (const QuizOpenError& error) {
            reportError_(fromStd(japaneseQuizOpenMessage(error)));
        } catch (const std::exception& error) {
            reportError_(errorMessage(error));
        }
        handling_ = false;
        applyFocus();
        boxEmptiedByRun_ = false;
        sayMemoWhenQuiet();
    }
    // Between handlers: what had to wait for them happens now.
    waiting_.clear();
    if (closePending_) {
        close();
        return;
    }
    // A box shown from inside a handler (or its feedback sound's wait) would cut it short.
    if (soundLost_) tellSoundLost();
}

void TForm1::sayMemoWhenQuiet() {
    // Said over the start of the question's sound, the text would cover what the learner
    // is to hear: it waits until no question sound plays.
    if (memoToSay_.isEmpty() || MediaPlayer1->isPlaying()) return;
    say(Label1, std::exchange(memoToSay_, QString()));
}

void TForm1::tellSoundLost() {
    soundLost_ = false;
    if (closed_) return;
    reportError_(QString::fromUtf8(
        "音声の出力先がなくなりました。出力が戻るまで、音なしでクイズを続けます。\n"
        "The sound output has gone. The quiz goes on without sound until it returns."));
}

void TForm1::runHandler(void (QuizRun::*handler)()) {
    guarded([this, handler] { (run_.get()->*handler)(); });
}

void TForm1::wire() {
    for (const ControlEntry& entry : kControlTable) {
        const auto handler = entry.handler;
        const auto run = [this, handler] { runHandler(handler); };
        if (entry.event == ControlEvent::Click)
            connect(qobject_cast<QAbstractButton*>(widgetFor(entry.control)),
                    &QAbstractButton::clicked, this, run);
        else if (entry.event == ControlEvent::Change)
            connect(qobject_cast<QLineEdit*>(widgetFor(entry.control)), &QLineEdit::textChanged,
                    this, run);
    }
    for (const MenuEntry& entry : kMenuTable) {
        const auto handler = entry.handler;
        if (handler)
            connect(menuAction(entry.item), &QAction::triggered, this,
                    [this, handler] { runHandler(handler); });
    }
    // The menu items the window handles itself.
    connect(HELP1, &QAction::triggered, this, [this] { guarded([this] { HELP1Click(); }); });
    connect(website1, &QAction::triggered, this, [this] { guarded([this] { website1Click(); }); });
    for (const DesignRow* item : kSpeedItems) {
        const double speed = item->speed;
        connect(action(item->key), &QAction::triggered, this,
                [this, speed] { guarded([this, speed] { setListeningSpeed(speed); }); });
    }
    connect(BitBtn3, &QAbstractButton::clicked, this, &QWidget::close);
    connect(this, &QWidget::customContextMenuRequested, this, &TForm1::rightClick);
}

void TForm1::finishAboutPanel() {
    URLLabel1->installEventFilter(this);
    SpeedButton1->installEventFilter(this);
    connect(SpeedButton1, &QAbstractButton::clicked, this,
            [this] { guarded([this] { SpeedButton1Click(); }); });
    connect(URLLabel1, &TURLLabel::openFailed, this, [this](const QUrl& url) {
        // The address stays on screen, selectable, for the user to copy.
        guarded([this, url] {
            reportError_(QString::fromUtf8("ウェブページを開けませんでした。"
                                           "次のアドレスをブラウザーで開いてください:\n"
                                           "The web page could not be opened. "
                                           "Open this address in your web browser:\n%1")
                             .arg(url.toString()));
        });
    });
    installAboutPanelKeys(*this, refusedKey());
    installAboutPanelAccessibility(
        *this, [this](DesignKey control) { return pressControl(*this, control); });
}

double TForm1::listeningSpeed() const { return kSpeedItems[speedIndex_]->speed; }

void TForm1::setListeningSpeed(double speed) {
    for (std::size_t i = 0; i < kSpeedItems.size(); ++i) {
        if (kSpeedItems[i]->speed != speed) continue;
        const bool changed = i != speedIndex_;
        speedIndex_ = i;
        // A sound under way goes on from where it stands, at the new speed.
        MediaPlayer1->setSpeed(speed);
        if (changed) showListeningSpeed();
        // An item chosen again stays the one checked.
        action(kSpeedItems[i]->key)->setChecked(true);
        return;
    }
}

bool TForm1::stepListeningSpeed(int stepsSlower) {
    const auto target = std::ptrdiff_t(speedIndex_) + stepsSlower;
    if (target < 0 || target >= std::ptrdiff_t(kSpeedItems.size())) return false;
    // From the speed as it stands when the step runs: steps queued behind a feedback
    // sound each take one more.
    setListeningSpeed(kSpeedItems[std::size_t(target)]->speed);
    return true;
}

void TForm1::stepSpeed(int stepsSlower) {
    guarded([this, stepsSlower] { stepListeningSpeed(stepsSlower); });
}

void TForm1::showListeningSpeed() {
    const DesignRow& row = designRow(Control::BtKiku);
    const std::string_view designCaption = controlEntry(Control::BtKiku).caption;
    QString caption = QString::fromLatin1(designCaption.data(), qsizetype(designCaption.size()));
    const bool designed = speedIndex_ == 0;
    if (!designed)
        caption += QLatin1Char(' ') + QString::fromUtf8(kSpeedItems[speedIndex_]->caption);
    BtKiku->setText(caption);
    BtKiku->setFont(designed ? designFont(row.font.pixels, row.font.bold)
                             : designFont(kSlowCaptionPixels, row.font.bold));
    announceListeningSpeed(*this, *kSpeedItems[speedIndex_]);
}

void TForm1::rightClick(QPoint place) {
    if (popupEnabled_ && !closed_ && !closePending_) PopupMenu1->popup(mapToGlobal(place));
}

void TForm1::openQuizFile(const QString& path) {
    guarded([this, file = toStd(path)] { run_->OpenFile(file); });
}

// --- the window's own handlers ---

void TForm1::showHelp() {
    helpFile_ = QStringLiteral("sorvane1.html");
    if (!helpViewer_) helpViewer_ = std::make_unique<HelpViewer>(this, dataFolder_);
    helpViewer_->showContents(helpFile_);
}

void TForm1::HELP1Click() { showHelp(); }
void TForm1::Label3Click() { showHelp(); }
void TForm1::website1Click() { showAboutPanel(); }
void TForm1::Label4Click() { showAboutPanel(); }
void TForm1::SpeedButton1Click() { hideAboutPanel(); }

// The panel lies over the answer area: while it is shown the keyboard stays on it, so
// Space cannot answer a covered question.
void TForm1::showAboutPanel() {
    if (!Panel2) {
        buildAboutPanel();
        finishAboutPanel();
    }
    if (Panel2->isHidden()) focusBeforePanel_ = focusWidget();
    Panel2->show();
    URLLabel1->setFocus(Qt::OtherFocusReason);
}

void TForm1::hideAboutPanel() {
    if (!Panel2) return;
    Panel2->hide();
    if (focusBeforePanel_ && focusBeforePanel_->isVisibleTo(this) && focusBeforePanel_->isEnabled())
        focusBeforePanel_->setFocus(Qt::OtherFocusReason);
    focusBeforePanel_ = nullptr;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // Tab and Shift+Tab go between the link and "close" only.
    if ((watched == URLLabel1 || watched == SpeedButton1) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            QWidget* other = watched == URLLabel1 ? static_cast<QWidget*>(SpeedButton1)
                                                  : static_cast<QWidget*>(URLLabel1);
            other->setFocus(key == Qt::Key_Tab ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::FormShow() { BtHiraku->setFocus(); }

void TForm1::FormClose() {
    if (closed_) return;
    closed_ = true;
    run_->FormClose();
    MediaPlayer1->Close();
    if (helpViewer_) helpViewer_->close();
    if (PopupMenu1->isVisible()) PopupMenu1->close();
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Shown by the program, not restored from the task bar.
    if (!event->spontaneous()) FormShow();
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (handling_) {
        // A handler is waiting (a feedback sound, the open dialog, a message box): the
        // window closes when it has returned, so the run never sees a close mid-handler.
        // The waits that can end early do so.
        closePending_ = true;
        feedback_->stop();
        if (OpenDialog1 && OpenDialog1->dialog().isVisible()) OpenDialog1->dialog().reject();
        event->ignore();
        return;
    }
    FormClose();
    closePending_ = false;
    event->accept();
}

void TForm1::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The border cannot be dragged, but a maximised window fills the screen, every
    // control keeping its place.
    if (event->type() == QEvent::WindowStateChange) {
        if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        else
            setMaximumSize(minimumSize());
    }
}

// --- Controls ---

std::string TForm1::text(Control control) const {
    if (control == Control::Form1) return toStd(windowTitle());
    if (control == Control::Label1) {
        // The memo shows lines; the run's text ends each with CR LF.
        QString shown = Label1->toPlainText();
        shown.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        return toStd(shown);
    }
    QWidget* widget = widgetFor(control);
    if (auto* label = qobject_cast<QLabel*>(widget)) return toStd(label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return toStd(button->text());
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return toStd(edit->text());
    return {};
}

void TForm1::setText(Control control, const std::string& text) {
    const QString qtext = fromStd(text);
    if (control == Control::Form1) {
        setWindowTitle(qtext);
    } else if (control == Control::Label1) {
        QString shown = qtext;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        Label1->setPlainText(shown);
    } else if (control == Control::Edit1) {
        // The run's own change is no learner's change: it judges it itself when it must.
        const QSignalBlocker quiet(Edit1);
        Edit1->setText(qtext);
        // The run empties the box only to judge the empty text (NEXT): the verdict that
        // follows is shown, but it is no answer of the learner's and is not said.
        boxEmptiedByRun_ = true;
    } else {
        QWidget* widget = widgetFor(control);
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            label->setText(qtext);
            fitLabel(label);
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            button->setText(qtext);
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            edit->setText(qtext);
        }
    }
    QWidget* widget = widgetFor(control);
    const QString news = renameForText(widget, control);
    if (control == Control::Label1) {
        // Said once the handler has returned and its question sound has ended.
        memoToSay_ = news;
        if (!handling_) sayMemoWhenQuiet();
    } else if (control == Control::Label2) {
        if (!std::exchange(boxEmptiedByRun_, false)) say(widget, news);
    } else {
        say(widget, news);
    }
}

bool TForm1::isVisible(Control control) const { return !widgetFor(control)->isHidden(); }

void TForm1::setVisible(Control control, bool visible) {
    if (control == Control::Form1)
        QWidget::setVisible(visible);
    else
        widgetFor(control)->setVisible(visible);
}

bool TForm1::isEnabled(Control control) const { return widgetFor(control)->isEnabled(); }

void TForm1::setEnabled(Control control, bool enabled) { widgetFor(control)->setEnabled(enabled); }

void TForm1::setFontColor(Control control, Color color) {
    applyFontColor(widgetFor(control), resolveColor(color));
}

void TForm1::setFontSize(Control control, int points) {
    QWidget* widget = widgetFor(control);
    QFont font = widget->font();
    font.setPointSize(points);
    widget->setFont(font);
}

void TForm1::setFocus(Control control) {
    QWidget* widget = widgetFor(control);
    if (widget != this && (!widget->isVisibleTo(this) || !widget->isEnabled())) return;
    // Each focus move is announced by a screen reader: within a handler only the last
    // request counts, applied once it has returned.
    if (handling_) {
        pendingFocus_ = widget;
        return;
    }
    moveFocus(widget);
}

void TForm1::moveFocus(QWidget* widget) {
    if (widget == this)
        QWidget::setFocus();
    else
        widget->setFocus(Qt::OtherFocusReason);
}

void TForm1::applyFocus() {
    QWidget* target = pendingFocus_;
    pendingFocus_ = nullptr;
    const bool stranded = focusStranded_;
    focusStranded_ = false;
    if (target && (target == this || (target->isVisibleTo(this) && target->isEnabled()))) {
        moveFocus(target);
        return;
    }
    // The focused control was hidden or disabled and nothing else was asked for: on to
    // the next one, as the toolkit would have done at once.
    QWidget* focus = focusWidget();
    if (stranded && focus && (!focus->isVisibleTo(this) || !focus->isEnabled()))
        QWidget::focusNextPrevChild(true);
}

bool TForm1::focusNextPrevChild(bool next) {
    // Hiding or disabling the focused control asks for this; inside a handler the focus
    // moves once, when it has returned (applyFocus).
    if (handling_) {
        focusStranded_ = true;
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

void TForm1::setModeChecked(bool checked) { MODE1->setChecked(checked); }

void TForm1::setMenuEnabled(MenuItem item, bool enabled) { menuAction(item)->setEnabled(enabled); }

void TForm1::setPopupEnabled(bool enabled) { popupEnabled_ = enabled; }

std::optional<std::string> TForm1::runOpenDialog() {
    const std::optional<QString> chosen = chooseFile_();
    if (!chosen) return std::nullopt;
    return toStd(*chosen);
}

}  // namespace sorvane
