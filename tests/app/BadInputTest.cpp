// Whatever a teacher's file or a learner's click brings, the window answers without
// crashing or hanging: a refused quiz file is named in the error box and the run under
// way stays exactly as it was; broken question sounds are reported and the question
// can still be answered; broken feedback sounds are silent; and input queued behind a
// blocking feedback sound is ignored once the window has closed.

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <functional>
#include <ostream>
#include <random>
#include <string>

#include "AppTestSupport.h"
#include "run/QuizRun.h"
#include "sound/MediaPlayer.h"

namespace sorvane::test {
namespace {

// A bound against hanging only: the longest wait the sound layer allows itself (load,
// sound, margin) fits well inside it. Not a speed goal.
constexpr qint64 kHandlerBoundMs = 30000;

QString joined(const QStringList& list) { return list.join(QLatin1Char('\n')); }

// What the learner sees of a run, and where the process stands.
struct Snapshot {
    QString title, lmonsu, lcount, lsei, memo, label2, folder;
    int position = 0, questionNumber = 0, correctCount = 0, questionTotal = 0, lineCount = 0;

    bool operator==(const Snapshot&) const = default;
};

void PrintTo(const Snapshot& s, std::ostream* out) {
    *out << "{title \"" << s.title.toStdString() << "\", Lmonsu \"" << s.lmonsu.toStdString()
         << "\", LCount \"" << s.lcount.toStdString() << "\", LSei \"" << s.lsei.toStdString()
         << "\", memo \"" << s.memo.left(80).toStdString() << "\", Label2 \""
         << s.label2.toStdString() << "\", folder \"" << s.folder.toStdString() << "\", Position "
         << s.position << ", QuestionNumber " << s.questionNumber << ", CorrectCount "
         << s.correctCount << ", QuestionTotal " << s.questionTotal << ", lines " << s.lineCount
         << "}";
}

Snapshot snapshotOf(TForm1& window) {
    const QuizRun& run = window.run();
    return {window.windowTitle(),
            window.Lmonsu->text(),
            window.LCount->text(),
            window.LSei->text(),
            window.Label1->toPlainText(),
            window.Label2->text(),
            QDir::currentPath(),
            run.Position,
            run.QuestionNumber,
            run.CorrectCount,
            run.QuestionTotal,
            run.Lines.Count()};
}

// Clicks and says how long the handler kept the event loop.
qint64 timedClick(QWidget* widget) {
    QElapsedTimer timer;
    timer.start();
    QTest::mouseClick(widget, Qt::LeftButton);
    return timer.elapsed();
}

QPushButton* buttonCarrying(TForm1& window, const QString& caption) {
    if (window.BitBtn1->text() == caption) return window.BitBtn1;
    if (window.BitBtn2->text() == caption) return window.BitBtn2;
    return nullptr;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// Root reads any file whatever its mode. For as long as this lives, the calling thread
// (the one running the handlers) loses the two capabilities that allow that, so a mode
// of 000 refuses it as it refuses anyone else.
class WithoutReadOverride {
public:
    WithoutReadOverride() {
        if (!capabilities(SYS_capget, saved_)) return;
        __user_cap_data_struct dropped[_LINUX_CAPABILITY_U32S_3];
        std::memcpy(dropped, saved_, sizeof dropped);
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            dropped[CAP_TO_INDEX(cap)].effective &= ~CAP_TO_MASK(cap);
        dropped_ = capabilities(SYS_capset, dropped);
    }
    ~WithoutReadOverride() {
        if (dropped_) capabilities(SYS_capset, saved_);
    }
    WithoutReadOverride(const WithoutReadOverride&) = delete;
    WithoutReadOverride& operator=(const WithoutReadOverride&) = delete;

private:
    static bool capabilities(long call, __user_cap_data_struct* data) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(call, &header, data) == 0;
    }
    __user_cap_data_struct saved_[_LINUX_CAPABILITY_U32S_3]{};
    bool dropped_ = false;
};

class BadInput : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(scratch_.isValid());
    }

    QString scratch(const QString& name) const { return scratch_.filePath(name); }

    // A window with a run under way: the sample quiz opened, question 1 answered right,
    // and auto-advance gone on to question 2.
    std::unique_ptr<TForm1> windowInMidRun() {
        auto window = makeWindow();
        window->show();
        choose(testData(QStringLiteral("quiz.txt")));
        QTest::mouseClick(window->BtHiraku, Qt::LeftButton);
        EXPECT_LT(timedClick(window->BtNext), kHandlerBoundMs);
        QPushButton* right = buttonCarrying(*window, QStringLiteral("a newspaper"));
        EXPECT_NE(right, nullptr);
        if (right != nullptr) {
            EXPECT_LT(timedClick(right), kHandlerBoundMs);
        }
        EXPECT_TRUE(errors.isEmpty()) << joined(errors).toStdString();
        EXPECT_EQ(window->run().QuestionNumber, 2);
        EXPECT_EQ(window->run().CorrectCount, 1);
        return window;
    }

private:
    QTemporaryDir scratch_;
};

// Tests that play sounds carry "Sound" in their name, the very large inputs "Big".
class BadInputSoundTest : public BadInput {};
class BadInputBigTest : public BadInput {};

// --- quiz files ---

enum class Outcome { Refused, Loaded };

struct OpenRow {
    const char* name;
    std::function<QString()> makeFile;  // returns the path to choose
    Outcome outcome;
    QString reason;  // refused: the part of the message that says why
    std::function<void(TForm1&)> checkLoaded = {};
    bool unreadable = false;  // chosen while the file's mode refuses reading
};

const QString kTooShort = QString::fromUtf8("見出しの 3 行がありません");
// Short because a NUL byte or UTF-16 cut them, these are named for what they are.
const QString kUtf16 =
    QString::fromUtf8("は UTF-16 のテキストです。UTF-8 か Shift-JIS で保存してください");
const QString kNotText = QString::fromUtf8("はテキストファイルではありません");

QString badData(const char* name) { return testData(QStringLiteral("bad/") + QLatin1String(name)); }

// One megabyte of text cut by 100,000 slashes: every piece goes to the memo, the hint is
// empty.
QByteArray slashLine() { return QByteArray("abcdefghi/").repeated(100000); }

QString slashPieces() { return QStringLiteral("abcdefghi\n").repeated(100000); }

void expectIntroduction(TForm1& window, const QString& title, const QString& memo) {
    EXPECT_EQ(window.windowTitle(), QStringLiteral(" Quenvale  「") + title + QStringLiteral("」"));
    EXPECT_EQ(window.Label1->toPlainText(), memo);
    EXPECT_EQ(window.LCount->text(), QString::fromUtf8("  第 0 問"));
    EXPECT_EQ(window.LSei->text(), QString::fromUtf8("正解 0 問"));
    EXPECT_EQ(window.run().Position, -1);
}

TEST_F(BadInputSoundTest, QuizFilesRefusedOrLoadedMidRun) {
    const QString replacement(QChar(0xFFFD));
    const OpenRow rows[] = {
        {"empty file", [] { return badData("empty.txt"); }, Outcome::Refused, kTooShort},
        {"one line", [] { return badData("one-line.txt"); }, Outcome::Refused, kTooShort},
        {"two lines", [] { return badData("two-lines.txt"); }, Outcome::Refused, kTooShort},
        {"NUL in the second line", [] { return badData("nul-in-line-2.txt"); }, Outcome::Refused,
         kNotText + QString::fromUtf8("（NUL バイトを含みます）")},
        {"a folder",
         [this] {
             const QString path = scratch(QStringLiteral("chosen-by-mistake.txt"));
             EXPECT_TRUE(QDir().mkpath(path));
             return path;
         },
         Outcome::Refused, QString::fromLocal8Bit(std::strerror(EISDIR))},
        {"no read permission",
         [this] {
             const QString path = scratch(QStringLiteral("locked.txt"));
             EXPECT_TRUE(QFile::copy(testData(QStringLiteral("quiz.txt")), path));
             EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), 0), 0);
             return path;
         },
         Outcome::Refused,
         QString::fromLocal8Bit(std::strerror(EACCES)),
         {},
         true},
        // Reading either would block or never end.
        {"named pipe",
         [this] {
             const QString path = scratch(QStringLiteral("pipe.txt"));
             EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
             return path;
         },
         Outcome::Refused, QString::fromUtf8("通常のファイルではありません")},
        {"device", [] { return QStringLiteral("/dev/zero"); }, Outcome::Refused,
         QString::fromUtf8("通常のファイルではありません")},
        {"PNG image", [] { return QStringLiteral(SORVANE_TEST_PNG); }, Outcome::Refused,
         kNotText + QString::fromUtf8("（PNG 画像）")},
        {"UTF-16 LE with BOM", [] { return badData("utf16le-bom.txt"); }, Outcome::Refused,
         kUtf16},
        {"UTF-16 BE with BOM", [] { return badData("utf16be-bom.txt"); }, Outcome::Refused,
         kUtf16},
        {"one 1 MB line",
         [this] {
             const QString path = scratch(QStringLiteral("one-line-1mb.txt"));
             EXPECT_TRUE(writeFile(path, QByteArray(1 << 20, 'a')));
             return path;
         },
         Outcome::Refused, kTooShort},
        {"invalid Shift-JIS",
         [] { return badData("invalid-shiftjis.txt"); },
         Outcome::Loaded,
         {},
         [&](TForm1& w) {
             expectIntroduction(
                 w, QString::fromUtf8("単元") + replacement + QStringLiteral(" 3"),
                 QString::fromUtf8("正しい") + replacement + QString::fromUtf8("文字\n"));
             EXPECT_EQ(QString::fromStdString(w.run().Hint), replacement);
             EXPECT_EQ(w.Lmonsu->text(), QString::fromUtf8("  全 1 問"));
         }},
        {"invalid UTF-8",
         [] { return badData("invalid-utf8.txt"); },
         Outcome::Loaded,
         {},
         [&](TForm1& w) {
             expectIntroduction(
                 w, QStringLiteral("Unit ") + replacement + QStringLiteral(" 6"),
                 QStringLiteral("Stray ") + replacement + QStringLiteral(" byte.\n"));
             EXPECT_EQ(w.Lmonsu->text(), QString::fromUtf8("  全 1 問"));
         }},
        {"random bytes without NUL",
         [this] {
             std::mt19937 random(20240611);
             QByteArray bytes(64 * 1024, '\0');
             for (char& byte : bytes) {
                 byte = static_cast<char>(random() & 0xFF);
                 if (byte == '\0') byte = '\x01';
             }
             const QString path = scratch(QStringLiteral("junk.txt"));
             EXPECT_TRUE(writeFile(path, bytes));
             return path;
         },
         Outcome::Loaded,
         {},
         [](TForm1& w) {
             EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral(" Quenvale  「")));
             EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral("」")));
             EXPECT_EQ(w.run().Position, -1);
             EXPECT_GT(w.run().QuestionTotal, 0);
             EXPECT_EQ(w.LCount->text(), QString::fromUtf8("  第 0 問"));
         }},
        {"question text of 100,000 slashes",
         [this] {
             const QString path = scratch(QStringLiteral("slashes.txt"));
             const QByteArray sound = QFile::encodeName(testData(QStringLiteral("q2.wav")));
             EXPECT_TRUE(writeFile(path, "Slashes\r\n" + slashLine() + "\r\n14\r\n" + sound +
                                             "\r\n" + slashLine() + "\r\nleft/right\r\n"));
             return path;
         },
         Outcome::Loaded,
         {},
         [this](TForm1& w) {
             expectIntroduction(w, QStringLiteral("Slashes"), slashPieces());
             EXPECT_LT(timedClick(w.BtNext), kHandlerBoundMs);
             EXPECT_TRUE(errors.isEmpty()) << joined(errors).toStdString();
             EXPECT_EQ(w.LCount->text(), QString::fromUtf8("  第 1 問"));
             EXPECT_EQ(w.Label1->toPlainText(), slashPieces());
             EXPECT_EQ(w.run().Hint, "");
             EXPECT_FALSE(w.BitBtn1->isHidden());
         }},
    };
    for (const OpenRow& row : rows) {
        SCOPED_TRACE(row.name);
        errors.clear();
        auto window = windowInMidRun();
        const Snapshot before = snapshotOf(*window);
        const QString path = row.makeFile();
        choose(path);

        qint64 elapsed = 0;
        if (row.unreadable) {
            const WithoutReadOverride guard;
            // Otherwise the row would prove nothing.
            ASSERT_FALSE(QFile(path).open(QIODevice::ReadOnly)) << "the file is still readable";
            elapsed = timedClick(window->BtHiraku);
        } else {
            elapsed = timedClick(window->BtHiraku);
        }
        EXPECT_LT(elapsed, kHandlerBoundMs);

        if (row.outcome == Outcome::Refused) {
            ASSERT_EQ(errors.size(), 1) << joined(errors).toStdString();
            EXPECT_TRUE(errors.first().contains(path)) << errors.first().toStdString();
            EXPECT_TRUE(errors.first().contains(row.reason)) << errors.first().toStdString();
            EXPECT_EQ(snapshotOf(*window), before);
            // The window still answers: the run goes on where it was.
            EXPECT_FALSE(window->Edit1->isHidden());
            QTest::keyClicks(window->Edit1, QStringLiteral("green"));
            EXPECT_EQ(window->run().CorrectCount, 2);
        } else {
            EXPECT_TRUE(errors.isEmpty()) << joined(errors).toStdString();
            EXPECT_EQ(QDir::currentPath(), QFileInfo(path).absolutePath());
            row.checkLoaded(*window);
        }
    }
}

// No size cap: a 200 MB quiz of many blocks simply loads and runs.
TEST_F(BadInputBigTest, TwoHundredMegabyteQuizLoadsAndRuns) {
    const QString path = scratch(QStringLiteral("big.txt"));
    const QByteArray sound = QFile::encodeName(testData(QStringLiteral("q2.wav")));
    const QByteArray block = sound + "\r\nWhich one is heavy?/It sinks.\r\nlead/cork\r\n";
    const qint64 blocks = (200LL << 20) / block.size() + 1;
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_GT(file.write("Big\r\nA great many questions./Hint\r\n14\r\n"), 0);
        const QByteArray chunk = block.repeated(10000);
        qint64 written = 0;
        for (; written + 10000 <= blocks; written += 10000)
            ASSERT_EQ(file.write(chunk), chunk.size());
        for (; written < blocks; ++written) ASSERT_EQ(file.write(block), block.size());
        ASSERT_GE(file.size(), 200LL << 20);
    }

    auto window = windowInMidRun();
    choose(path);
    EXPECT_LT(timedClick(window->BtHiraku), kHandlerBoundMs);
    EXPECT_TRUE(errors.isEmpty()) << joined(errors).toStdString();
    expectIntroduction(*window, QStringLiteral("Big"), QStringLiteral("A great many questions.\n"));
    EXPECT_EQ(window->Lmonsu->text(), QString::fromUtf8("  全 %1 問").arg(blocks));

    EXPECT_LT(timedClick(window->BtNext), kHandlerBoundMs);
    EXPECT_TRUE(errors.isEmpty()) << joined(errors).toStdString();
    EXPECT_EQ(window->LCount->text(), QString::fromUtf8("  第 1 問"));
    EXPECT_EQ(window->Label1->toPlainText(), QStringLiteral("Which one is heavy?\n"));
    QPushButton* right = buttonCarrying(*window, QStringLiteral("lead"));
    ASSERT_NE(right, nullptr);
    EXPECT_LT(timedClick(right), kHandlerBoundMs);
    EXPECT_EQ(window->LSei->text(), QString::fromUtf8("正解 1 問"));
    EXPECT_EQ(window->LCount->text(), QString::fromUtf8("  第 2 問"));
}

// --- question sounds ---

struct SoundRow {
    const char* name;
    QString soundLine;  // line 3 of the quiz, as the teacher wrote it
    bool reported;
    QString reason = {};  // reported: the part of the message that says what is wrong
};

TEST_F(BadInputSoundTest, BrokenQuestionSoundsAreReportedAndTheQuestionGoesOn) {
    // scratch/quiz/ holds the quiz; scratch/elsewhere/ a sound beside it; and a real
    // sound lies where a web address would be as a local path.
    const QDir quizFolder(scratch(QStringLiteral("quiz")));
    ASSERT_TRUE(QDir().mkpath(quizFolder.path()));
    ASSERT_TRUE(QDir().mkpath(scratch(QStringLiteral("elsewhere"))));
    ASSERT_TRUE(QDir().mkpath(quizFolder.filePath(QStringLiteral("folder.wav"))));
    ASSERT_TRUE(QDir().mkpath(quizFolder.filePath(QStringLiteral("http:/sorvane.invalid"))));
    const QString sound = testData(QStringLiteral("q2.wav"));
    ASSERT_TRUE(QFile::copy(sound, scratch(QStringLiteral("elsewhere/q.wav"))));
    ASSERT_TRUE(
        QFile::copy(sound, quizFolder.filePath(QStringLiteral("http:/sorvane.invalid/here.wav"))));
    ASSERT_EQ(
        ::mkfifo(QFile::encodeName(quizFolder.filePath(QStringLiteral("pipe.wav"))).constData(),
                 0600),
        0);
    ASSERT_TRUE(writeFile(quizFolder.filePath(QStringLiteral("not-audio.wav")),
                          "This is a note to myself, not a sound.\r\n"));

    const SoundRow rows[] = {
        {"missing file", QStringLiteral("no-such-sound.wav"), true},
        {"text file named .wav", QStringLiteral("not-audio.wav"), true},
        {"folder", QStringLiteral("folder.wav"), true},
        {"named pipe", QStringLiteral("pipe.wav"), true},
        {"device", QStringLiteral("/dev/zero"), true},
        {"outside the quiz folder", QStringLiteral("../elsewhere/q.wav"), false},
        // A web address is a local file name like any other: never fetched.
        {"web address, no such local path", QStringLiteral("http://sorvane.invalid/q.wav"), true},
        {"web address that is a local path", QStringLiteral("http://sorvane.invalid/here.wav"),
         false},
        {"empty name", QString(), true, QString::fromUtf8("ファイル名がありません")},
    };
    for (const SoundRow& row : rows) {
        SCOPED_TRACE(row.name);
        errors.clear();
        const QString quiz = quizFolder.filePath(QStringLiteral("quiz.txt"));
        ASSERT_TRUE(writeFile(quiz, "Sounds\r\nListen./Hint\r\n14\r\n" + row.soundLine.toUtf8() +
                                        "\r\nWhich is the colour?/Not a fruit.\r\nred/apple\r\n"));
        auto window = makeWindow();
        window->show();
        choose(quiz);
        QTest::mouseClick(window->BtHiraku, Qt::LeftButton);
        ASSERT_TRUE(errors.isEmpty()) << joined(errors).toStdString();

        const int perTry = row.reported ? 1 : 0;
        const auto expectReport = [&](int count) {
            ASSERT_EQ(errors.size(), count) << joined(errors).toStdString();
            if (count == 0) return;
            const QString& message = errors.last();
            EXPECT_TRUE(message.contains(row.reason.isEmpty() ? row.soundLine : row.reason))
                << message.toStdString();
        };

        EXPECT_LT(timedClick(window->BtNext), kHandlerBoundMs);
        expectReport(perTry);
        // The question is up and can be answered whatever became of its sound.
        EXPECT_EQ(window->Label1->toPlainText(), QStringLiteral("Which is the colour?\n"));
        EXPECT_EQ(window->LCount->text(), QString::fromUtf8("  第 1 問"));
        EXPECT_EQ(window->Label2->text(), QStringLiteral("oo"));
        EXPECT_TRUE(window->BtKiku->isEnabled());
        EXPECT_EQ(window->MediaPlayer1->isOpen(), !row.reported);

        // LISTEN tries again, and says so again.
        EXPECT_LT(timedClick(window->BtKiku), kHandlerBoundMs);
        expectReport(2 * perTry);
        EXPECT_EQ(window->MediaPlayer1->isOpen(), !row.reported);

        QPushButton* right = buttonCarrying(*window, QStringLiteral("red"));
        ASSERT_NE(right, nullptr);
        EXPECT_LT(timedClick(right), kHandlerBoundMs);
        EXPECT_EQ(window->Label1->toPlainText(), QString::fromUtf8("終了  正解率 100 ％"));
        EXPECT_EQ(window->LSei->text(), QString::fromUtf8("正解 1 問"));
        EXPECT_EQ(errors.size(), 2 * perTry) << joined(errors).toStdString();
    }
}

// --- feedback sounds ---

struct FeedbackRow {
    const char* name;
    std::function<void(const QString& path)> makeGotou;  // puts something at gotou.wav
};

TEST_F(BadInputSoundTest, BrokenFeedbackSoundsAreSilent) {
    QFile sample(testData(QStringLiteral("gotou.wav")));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const QByteArray wave = sample.readAll();
    const FeedbackRow rows[] = {
        {"missing", [](const QString&) {}},
        {"text file", [](const QString& p) { EXPECT_TRUE(writeFile(p, "not a sound\n")); }},
        {"empty file", [](const QString& p) { EXPECT_TRUE(writeFile(p, {})); }},
        {"wave header only", [&](const QString& p) { EXPECT_TRUE(writeFile(p, wave.left(44))); }},
        {"folder", [](const QString& p) { EXPECT_TRUE(QDir().mkpath(p)); }},
        {"named pipe",
         [](const QString& p) { EXPECT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); }},
    };
    for (const FeedbackRow& row : rows) {
        SCOPED_TRACE(row.name);
        errors.clear();
        // Neither the current directory nor the data folder has a good gotou.wav; the
        // window needs seikai.wav to start, so that one is there.
        QTemporaryDir folder;
        QTemporaryDir emptyData;
        ASSERT_TRUE(folder.isValid() && emptyData.isValid());
        const QDir dir(folder.path());
        ASSERT_TRUE(QFile::copy(testData(QStringLiteral("seikai.wav")),
                                dir.filePath(QStringLiteral("seikai.wav"))));
        ASSERT_TRUE(QFile::copy(testData(QStringLiteral("q2.wav")),
                                dir.filePath(QStringLiteral("q2.wav"))));
        row.makeGotou(dir.filePath(QStringLiteral("gotou.wav")));
        ASSERT_TRUE(writeFile(
            dir.filePath(QStringLiteral("quiz.txt")),
            "Feedback\r\nListen./Hint\r\n14\r\nq2.wav\r\nPick one./-\r\nright/wrong\r\n"));
        ASSERT_TRUE(QDir::setCurrent(dir.path()));

        auto window = makeWindow(emptyData.path());
        window->show();
        choose(dir.filePath(QStringLiteral("quiz.txt")));
        QTest::mouseClick(window->BtHiraku, Qt::LeftButton);
        window->MODE1->trigger();  // auto-advance off: the verdict stays in view
        EXPECT_LT(timedClick(window->BtNext), kHandlerBoundMs);
        QPushButton* wrong = buttonCarrying(*window, QStringLiteral("wrong"));
        ASSERT_NE(wrong, nullptr);
        EXPECT_LT(timedClick(wrong), kHandlerBoundMs);

        EXPECT_TRUE(errors.isEmpty()) << joined(errors).toStdString();
        EXPECT_EQ(window->Label2->text(), QString::fromUtf8("残念"));
        EXPECT_EQ(window->Label2->palette().color(QPalette::WindowText), QColor(0x00, 0x80, 0x00));
        EXPECT_EQ(window->LSei->text(), QString::fromUtf8("正解 0 問"));
        EXPECT_TRUE(window->BitBtn1->isHidden());
        EXPECT_TRUE(window->BitBtn2->isHidden());
        EXPECT_EQ(window->focusWidget(), window->BtNext);

        EXPECT_LT(timedClick(window->BtNext), kHandlerBoundMs);
        EXPECT_EQ(window->Label1->toPlainText(), QString::fromUtf8("終了  正解率 0 ％"));
        window.reset();
        QDir::setCurrent(testData({}));
    }
}

// --- input after closing ---

// Records what the window showed at the moment it was told to close, and whether an
// answer's handler (and so its feedback sound) was still running then.
class CloseWatcher : public QObject {
public:
    explicit CloseWatcher(TForm1& window, const bool& answering)
        : window_(window), answering_(answering) {
        window.installEventFilter(this);
    }
    bool closed = false;
    bool closedWhileAnswering = false;
    Snapshot atClose;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Close && !closed) {
            closed = true;
            closedWhileAnswering = answering_;
            atClose = snapshotOf(window_);
        }
        return false;
    }

private:
    TForm1& window_;
    const bool& answering_;
};

struct CloseRow {
    const char* name;
    // Arranges for the window to close, and for a click to follow, once the answer's
    // handler is under way.
    std::function<void(TForm1&)> arrange;
};

TEST_F(BadInputSoundTest, InputQueuedBehindAFeedbackSoundIsIgnoredAfterClosing) {
    const auto postClick = [](QWidget* target) {
        const QPointF centre = QRectF(target->rect()).center();
        QCoreApplication::postEvent(
            target, new QMouseEvent(QEvent::MouseButtonPress, centre, target->mapToGlobal(centre),
                                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(
            target, new QMouseEvent(QEvent::MouseButtonRelease, centre, target->mapToGlobal(centre),
                                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    };
    const CloseRow rows[] = {
        {"close event and clicks posted before the answer",
         [&](TForm1& w) {
             // As the close box does it: to the platform window.
             w.winId();
             QCoreApplication::postEvent(w.windowHandle(), new QCloseEvent);
             postClick(w.BtNext);
             QMetaObject::invokeMethod(w.BitBtn2, "click", Qt::QueuedConnection);
             QMetaObject::invokeMethod(w.BtHiraku, "click", Qt::QueuedConnection);
         }},
        {"Close button pressed by a timer inside the wait",
         [&](TForm1& w) {
             QTimer::singleShot(0, w.BitBtn3, [&w, postClick] {
                 QTest::mouseClick(w.BitBtn3, Qt::LeftButton);
                 postClick(w.BtNext);
                 QMetaObject::invokeMethod(w.BitBtn1, "click", Qt::QueuedConnection);
             });
         }},
    };
    for (const CloseRow& row : rows) {
        SCOPED_TRACE(row.name);
        errors.clear();
        auto window = makeWindow();
        window->show();
        choose(testData(QStringLiteral("quiz.txt")));
        QTest::mouseClick(window->BtHiraku, Qt::LeftButton);
        QTest::mouseClick(window->BtNext, Qt::LeftButton);
        ASSERT_TRUE(errors.isEmpty()) << joined(errors).toStdString();
        QPushButton* right = buttonCarrying(*window, QStringLiteral("a newspaper"));
        ASSERT_NE(right, nullptr);

        bool answering = false;
        CloseWatcher watcher(*window, answering);
        row.arrange(*window);
        answering = true;
        EXPECT_LT(timedClick(right), kHandlerBoundMs);
        answering = false;
        QTest::qWait(100);

        ASSERT_TRUE(watcher.closed);
        // The close landed inside the answer's feedback sound.
        EXPECT_TRUE(watcher.closedWhileAnswering);
        EXPECT_TRUE(window->isHidden());
        EXPECT_TRUE(window->run().isClosed());
        EXPECT_FALSE(window->MediaPlayer1->isPlaying());
        // Nothing moved after the close, except that closing released the lines.
        Snapshot expected = watcher.atClose;
        expected.lineCount = 0;
        EXPECT_EQ(snapshotOf(*window), expected);
        EXPECT_TRUE(errors.isEmpty()) << joined(errors).toStdString();

        // More input still queued for the window when it is destroyed is dropped with it.
        QPointer<QPushButton> next = window->BtNext;
        postClick(window->BtNext);
        QMetaObject::invokeMethod(window->BtKiku, "click", Qt::QueuedConnection);
        window.reset();
        QTest::qWait(50);
        EXPECT_TRUE(next.isNull());
    }
}

}  // namespace
}  // namespace sorvane::test
