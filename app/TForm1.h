// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "app/ControlDesign.h"
#include "app/ControlFace.h"
#include "run/ControlTable.h"
#include "run/Controls.h"

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace sorvane {

class AudioEngine;
class CaptionPanel;
class FeedbackPlayer;
class HelpViewer;
class MediaPlayer;
class OpenDialog;
class QuizRun;
class SeededRandom;
class TURLLabel;

// The one window: builds every control from the design table (app/ControlDesign.h), lets
// the run drive them through Controls, and hands each control's event to the run's
// handler of the same name, as the control table (run/ControlTable.h) lists them. Its
// keys and screen-reader texts see it as a ControlFace. The run's state lives in the run.
class TForm1 : public QWidget, public Controls, public ControlFace {
    Q_OBJECT
public:
    using ErrorReporter = std::function<void(const QString& message)>;
    using FileChooser = std::function<std::optional<QString>()>;

    // `audio` plays the window's sounds and must outlive it. An empty reporter shows
    // errors in a message box titled "Sorvane"; an empty chooser
    // runs OpenDialog1. `dataFolder` is where feedback sounds and help are looked for
    // when the current directory lacks them (empty: nowhere else).
    // Throws PlatformError when the question player cannot open "seikai.wav".
    explicit TForm1(AudioEngine& audio, ErrorReporter reportError = {}, FileChooser chooseFile = {},
                    QString dataFolder = {});
    ~TForm1() override;

    QuizRun& run() { return *run_; }
    HelpViewer* helpViewer() const { return helpViewer_.get(); }
    // The help file HELP shows: "Sorvane1.html" from start-up, "sorvane1.html" once HELP
    // has been asked for. Looked up ignoring case, so both name the same file.
    const QString& helpFile() const { return helpFile_; }
    bool popupEnabled() const { return popupEnabled_; }
    FeedbackPlayer& feedbackPlayer() { return *feedback_; }

    // Controls, on the widgets.
    std::string text(Control control) const override;
    void setText(Control control, const std::string& text) override;
    bool isVisible(Control control) const override;
    void setVisible(Control control, bool visible) override;
    bool isEnabled(Control control) const override;
    void setEnabled(Control control, bool enabled) override;
    void setFontColor(Control control, Color color) override;
    void setFontSize(Control control, int points) override;
    void setFocus(Control control) override;
    void setModeChecked(bool checked) override;
    void setMenuEnabled(MenuItem item, bool enabled) override;
    void setPopupEnabled(bool enabled) override;
    std::optional<std::string> runOpenDialog() override;

    // ControlFace, on the built controls.
    QWidget* widget(DesignKey key) const override;
    QAction* action(DesignKey key) const override;
    QMenu* menu() const override { return PopupMenu1; }
    bool menuAvailable() const override { return popupEnabled_; }
    void rightClick(QPoint place) override;
    void stepSpeed(int stepsSlower) override;

    using QWidget::isEnabled;
    using QWidget::isVisible;
    using QWidget::setEnabled;
    using QWidget::setFocus;
    using QWidget::setVisible;

    // How fast question sounds play (feedback sounds always at 1.0): one of the SPEED
    // items' speeds (kSpeedItems), 1.0 at the start, never saved. The items and the keys
    // call these through the same guard as any handler; a speed that is not an item's is
    // ignored.
    double listeningSpeed() const;
    void setListeningSpeed(double speed);
    // A step slower (positive) or faster (negative); past either end nothing happens and
    // it returns false.
    bool stepListeningSpeed(int stepsSlower);

    // Opens `path` (absolute) as OPEN does once its dialog has chosen it, with the same
    // refusals and boxes: a quiz named on the command line.
    void openQuizFile(const QString& path);

    // The window's own handlers: help, the about panel, showing and closing.
    void HELP1Click();
    void Label3Click();
    void website1Click();
    void Label4Click();
    void SpeedButton1Click();
    void FormShow();
    void FormClose();

    // The controls, in the design's order.
    QPushButton* BtHiraku = nullptr;
    QFrame* Panel1 = nullptr;
    QPushButton* BtKiku = nullptr;
    QPushButton* BtNext = nullptr;
    // Owned here like the window's other parts (see below); Panel1 is only its place in
    // the design.
    std::unique_ptr<MediaPlayer> MediaPlayer1;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLabel* Lmonsu = nullptr;
    QLabel* LCount = nullptr;
    QLabel* LSei = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPlainTextEdit* Label1 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BtHint = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Random1 = nullptr;
    QAction* HELP1 = nullptr;
    QAction* MODE1 = nullptr;
    QLabel* Label3 = nullptr;
    QAction* website1 = nullptr;
    // The about panel and its controls: nullptr until the panel is first shown.
    CaptionPanel* Panel2 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    TURLLabel* URLLabel1 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* LLicense = nullptr;  // the licence, on the about panel's bottom strip
    QLineEdit* Edit2 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QAction* number1 = nullptr;
    QAction* SPEED1 = nullptr;  // the submenu of listening speeds
    QAction* Speed100 = nullptr;
    QAction* Speed90 = nullptr;
    QAction* Speed75 = nullptr;
    QAction* Speed60 = nullptr;
    QAction* Speed50 = nullptr;
    QAction* RetryMissed1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // The design, row by row (TForm1Design.cpp).
    void buildDesign();
    void buildControl(const DesignRow& row);
    void buildMenuItem(const DesignRow& row);
    // What a widget's row says beyond its kind: place, size, font, the window-only
    // controls' caption and colour, cursor, focus, glyph, label fitting, first visibility.
    void applyRow(QWidget* built, const DesignRow& row);
    void bindMembers();
    // The about panel's controls, on its first show (see builtOnFirstShow): built in the
    // table's order and stacking, then their wiring, keys and screen-reader texts.
    void buildAboutPanel();
    void finishAboutPanel();
    void applyDesignStates();
    void buildTabOrder();
    QAction* menuAction(MenuItem item) const {
        return menuActions_[static_cast<std::size_t>(item)];
    }

    void wire();
    // What the window does with a key whose control could not be pressed.
    std::function<void(DesignKey)> refusedKey();
    void openQuestionPlayer();
    // Runs one handler, after the one under way if any; an error it raises is reported
    // and the event loop goes on. A close asked for meanwhile happens once it returns.
    void guarded(const std::function<void()>& handler);
    void moveFocus(QWidget* widget);
    // The one focus move of a handler, once it has returned.
    void applyFocus();
    // Says the memo's new text to a screen reader once no question sound plays.
    void sayMemoWhenQuiet();
    // Tells the learner that the sound output has gone; never inside a handler.
    void tellSoundLost();
    void runHandler(void (QuizRun::*handler)());
    void showHelp();
    // LISTEN's caption and font, and what a screen reader hears of the change.
    void showListeningSpeed();
    // The about panel: shown with the focus on its link, hidden with the focus back where
    // it was.
    void showAboutPanel();
    void hideAboutPanel();
    QWidget* widgetFor(Control control) const {
        return widgets_[static_cast<std::size_t>(control)];
    }

    AudioEngine& audio_;
    ErrorReporter reportError_;
    FileChooser chooseFile_;
    QString dataFolder_;
    // What the window makes besides its controls is held here, never by a Qt parent:
    // ~TForm1 ends it, in the reverse of this order (the run first, which uses the
    // players), while the window and every control still stand. A Qt parent, where one
    // has it, only places it (the viewer and the dialog over the window).
    std::unique_ptr<OpenDialog> OpenDialog1;
    std::unique_ptr<HelpViewer> helpViewer_;
    std::unique_ptr<FeedbackPlayer> feedback_;
    std::unique_ptr<SeededRandom> random_;
    std::unique_ptr<QuizRun> run_;
    std::array<QWidget*, kControlCount> widgets_{};
    std::array<QWidget*, kWindowControlCount> windowWidgets_{};
    std::array<QAction*, kMenuTable.size()> menuActions_{};
    std::array<QAction*, kWindowControlCount> windowActions_{};  // the SPEED items'
    std::size_t speedIndex_ = 0;                                 // in kSpeedItems
    QObject* labelFitter_ = nullptr;
    QString helpFile_ = QStringLiteral("Sorvane1.html");
    bool popupEnabled_ = false;
    QPointer<QWidget> focusBeforePanel_;
    bool handling_ = false;                      // a handler is under way
    std::deque<std::function<void()>> waiting_;  // handlers that arrived meanwhile
    QPointer<QWidget> pendingFocus_;             // the last focus the run asked for in this handler
    bool focusStranded_ = false;                 // the focused control was hidden or disabled
    bool closePending_ = false;                  // asked to close while a handler ran
    bool closed_ = false;
    bool soundLost_ = false;  // to be told once no handler runs
    bool boxEmptiedByRun_ = false;  // the next verdict judges the run's own emptying of Edit1
    QString memoToSay_;             // the memo's news, waiting for the question sound's end
};

// The colour a name stands for; the two system colours come from the application palette.
QColor resolveColor(Color color);
// Sets the font colour through the palette role the widget draws its text with.
void applyFontColor(QWidget* widget, const QColor& color);

// A label's size follows its caption and font. A label with a right edge set keeps that
// edge; others keep their left edge.
void fitLabel(QLabel* label);
void setLabelRightEdge(QLabel* label, int rightEdge);

}  // namespace sorvane
