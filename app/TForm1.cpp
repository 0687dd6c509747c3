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

#include <exception>

#include "app/AppInfo.h"
#include "app/CaptionPanel.h"
#include "app/HelpViewer.h"
#include "app/OpenDialog.h"
#include "controls/URLLabel.h"
#include "quiz/PlatformError.h"
#include "run/QuizRun.h"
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
            QMessageBox::critical(this, AppInfo::name(), message);
        };
    }
    if (!chooseFile_) {
        chooseFile_ = [this]() -> std::optional<QString> {
            if (!OpenDialog1) OpenDialog1 = std::make_unique<OpenDialog>(this);
            return OpenDialog1->run();
        };
    }
    buildDesign();
    // A child as well as owned, so tools and benchmarks can find it by type.
    feedback_ = std::make_unique<FeedbackPlayer>(dataFolder_, this);
    run_ = std::make_unique<QuizRun>(*this, *feedback_);
    openQuestionPlayer();
    run_->FormCreate();
    wire();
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
    try {
        handler();
    } catch (const std::exception& error) {
        reportError_(QString::fromUtf8(error.what()));
    }
}

void TForm1::runHandler(void (QuizRun::*handler)()) {
    guarded([this, handler] { (run_.get()->*handler)(); });
}

void TForm1::wire() {
    const auto onClick = [this](QAbstractButton* button, void (QuizRun::*handler)()) {
        connect(button, &QAbstractButton::clicked, this, [this, handler] { runHandler(handler); });
    };
    const auto onTrigger = [this](QAction* action, std::function<void()> handler) {
        connect(action, &QAction::triggered, this, [this, handler] { guarded(handler); });
    };
    onClick(BtHiraku, &QuizRun::BtHirakuClick);
    onClick(BtKiku, &QuizRun::BtKikuClick);
    onClick(BtNext, &QuizRun::BtNextClick);
    onClick(BitBtn1, &QuizRun::BitBtn1Click);
    onClick(BitBtn2, &QuizRun::BitBtn2Click);
    onClick(BitBtn4, &QuizRun::BitBtn4Click);
    onClick(BtHint, &QuizRun::BtHintClick);
    onClick(SpeedButton2, &QuizRun::SpeedButton2Click);
    connect(Edit1, &QLineEdit::textChanged, this, [this] { runHandler(&QuizRun::Edit1Change); });
    onTrigger(Random1, [this] { run_->Random1Click(); });
    onTrigger(MODE1, [this] { run_->MODE1Click(); });
    onTrigger(number1, [this] { run_->number1Click(); });
    onTrigger(HELP1, [this] { HELP1Click(); });
    onTrigger(website1, [this] { website1Click(); });
    connect(SpeedButton1, &QAbstractButton::clicked, this,
            [this] { guarded([this] { SpeedButton1Click(); }); });
    connect(BitBtn3, &QAbstractButton::clicked, this, &QWidget::close);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (popupEnabled_ && !closed_) PopupMenu1->popup(mapToGlobal(pos));
    });
}

// --- the window's own handlers ---

void TForm1::showHelp() {
    setApplicationHelpFile(QStringLiteral("sorvane1.html"));
    if (!helpViewer_) helpViewer_ = new HelpViewer(this, dataFolder_);
    helpViewer_->showContents(applicationHelpFile());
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

QWidget* TForm1::widgetFor(Control control) const {
    switch (control) {
        case Control::Form1:
            return const_cast<TForm1*>(this);
        case Control::Label1:
            return Label1;
        case Control::Label2:
            return Label2;
        case Control::Lmonsu:
            return Lmonsu;
        case Control::LCount:
            return LCount;
        case Control::LSei:
            return LSei;
        case Control::BtHiraku:
            return BtHiraku;
        case Control::BtKiku:
            return BtKiku;
        case Control::BtNext:
            return BtNext;
        case Control::BitBtn1:
            return BitBtn1;
        case Control::BitBtn2:
            return BitBtn2;
        case Control::BitBtn4:
            return BitBtn4;
        case Control::BtHint:
            return BtHint;
        case Control::Edit1:
            return Edit1;
        case Control::Edit2:
            return Edit2;
        case Control::SpeedButton2:
            return SpeedButton2;
    }
    return nullptr;
}

std::string TForm1::text(Control control) const {
    if (control == Control::Form1) return toStd(windowTitle());
    if (control == Control::Label1) return memoText_;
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
        memoText_ = text;
        QString shown = qtext;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        Label1->setPlainText(shown);
    } else if (control == Control::Edit1) {
        // The change handler runs here, inside the caller, so an error it raises ends
        // the caller's handler too.
        if (Edit1->text() == qtext) return;
        {
            const QSignalBlocker quiet(Edit1);
            Edit1->setText(qtext);
        }
        if (!closed_ && !run_->isClosed()) run_->Edit1Change();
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

QuestionPlayer& TForm1::mediaPlayer() { return *MediaPlayer1; }

}  // namespace sorvane
