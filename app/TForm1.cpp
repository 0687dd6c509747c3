#include "app/TForm1.h"

#include <QAction>
#include <QCloseEvent>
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

#include "app/Accessibility.h"
#include "app/AppInfo.h"
#include "app/CaptionPanel.h"
#include "app/HelpViewer.h"
#include "app/KeyboardAccess.h"
#include "app/MessageBox.h"
#include "app/OpenDialog.h"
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

TForm1::TForm1(ErrorReporter reportError, FileChooser chooseFile, QString dataFolder)
    : reportError_(std::move(reportError)),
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
    feedback_ = std::make_unique<FeedbackPlayer>(dataFolder_);
    random_ = std::make_unique<SeededRandom>();
    run_ = std::make_unique<QuizRun>(*this, *MediaPlayer1, *feedback_, *random_);
    openQuestionPlayer();
    run_->FormCreate(std::time(nullptr));
    wire();
    installKeyboardAccess(*this);
    installAccessibility(*this);
    connect(&AudioEngine::current(), &AudioEngine::outputLost, this, [this] {
        soundLost_ = true;
        if (handlerDepth_ == 0) tellSoundLost();
    });
}

TForm1::~TForm1() = default;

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
    // Input queued behind a blocking feedback sound may arrive after closing.
    if (closed_ || run_->isClosed()) return;
    ++handlerDepth_;
    try {
        handler();
    } catch (const std::exception& error) {
        reportError_(QString::fromUtf8(error.what()));
    }
    --handlerDepth_;
    // A box shown from inside a handler (or its feedback sound's wait) would cut it short.
    if (handlerDepth_ == 0 && soundLost_) tellSoundLost();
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
    connect(SpeedButton1, &QAbstractButton::clicked, this,
            [this] { guarded([this] { SpeedButton1Click(); }); });
    connect(BitBtn3, &QAbstractButton::clicked, this, &QWidget::close);
    connect(URLLabel1, &TURLLabel::openFailed, this, [this](const QUrl& url) {
        // The address stays on screen, selectable, for the user to copy.
        guarded([this, url] {
            reportError_(QString::fromUtf8("ウェブページを開けませんでした。"
                                           "次のアドレスをブラウザーで開いてください:\n%1")
                             .arg(url.toString()));
        });
    });
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (popupEnabled_ && !closed_) PopupMenu1->popup(mapToGlobal(pos));
    });
}

// --- the window's own handlers ---

void TForm1::showHelp() {
    helpFile_ = QStringLiteral("sorvane1.html");
    if (!helpViewer_) helpViewer_ = new HelpViewer(this, dataFolder_);
    helpViewer_->showContents(helpFile_);
}

void TForm1::HELP1Click() { showHelp(); }
void TForm1::Label3Click() { showHelp(); }
void TForm1::website1Click() { Panel2->show(); }
void TForm1::Label4Click() { Panel2->show(); }
void TForm1::SpeedButton1Click() { Panel2->hide(); }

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
    FormClose();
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
    announceText(widgetFor(control));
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
    if (widget == this) {
        QWidget::setFocus();
        return;
    }
    if (!widget->isVisibleTo(this) || !widget->isEnabled()) return;
    widget->setFocus(Qt::OtherFocusReason);
}

void TForm1::setModeChecked(bool checked) { MODE1->setChecked(checked); }

void TForm1::setPopupEnabled(bool enabled) { popupEnabled_ = enabled; }

std::optional<std::string> TForm1::runOpenDialog() {
    const std::optional<QString> chosen = chooseFile_();
    if (!chosen) return std::nullopt;
    return toStd(*chosen);
}

}  // namespace sorvane
