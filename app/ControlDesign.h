// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAccessible>
#include <QKeySequence>

#include <array>
#include <cstddef>
#include <string_view>

#include "run/Color.h"
#include "run/ControlTable.h"
#include "run/Controls.h"

namespace sorvane {

// The controls only the window knows: the run never addresses them.
enum class WindowControl {
    Panel1,
    Panel2,
    BitBtn3,
    Label3,
    Label4,
    Label5,
    LLicense,
    SpeedButton1,
    URLLabel1,
    PopupMenu1,
    // The listening speed, which the run does not know: the SPEED submenu's items and the
    // two keys that step through them.
    Speed100,
    Speed90,
    Speed75,
    Speed60,
    Speed50,
    SlowerKey,
    FasterKey,
};
inline constexpr std::size_t kWindowControlCount =
    static_cast<std::size_t>(WindowControl::FasterKey) + 1;

// Any control of the window: one of the run's, a pop-up menu item, or a window-only one.
struct DesignKey {
    enum class Kind : unsigned char { None, Run, Menu, Window };
    Kind kind = Kind::None;
    int index = 0;

    constexpr DesignKey() = default;
    constexpr DesignKey(Control control) : kind(Kind::Run), index(static_cast<int>(control)) {}
    constexpr DesignKey(MenuItem item) : kind(Kind::Menu), index(static_cast<int>(item)) {}
    constexpr DesignKey(WindowControl control)
        : kind(Kind::Window), index(static_cast<int>(control)) {}
    constexpr bool operator==(const DesignKey&) const = default;
    constexpr explicit operator bool() const { return kind != Kind::None; }
};

// What is built for a row.
enum class Widget {
    Window,       // the window itself (Form1)
    Label,        // a label that fits its caption
    Button,       // a push button; Enter presses it while it has the focus
    SpeedButton,  // a flat button that takes no focus
    Edit,         // a one-line edit box
    Memo,         // the read-only multi-line memo
    Panel,        // a frame with a one-pixel raised bevel
    AboutPanel,   // a frame with two raised bevels and a caption in its centre
    Link,         // the hyperlink label
    Menu,         // the pop-up menu
    MenuItem,     // an item of the pop-up menu
    SpeedMenu,    // an item of the pop-up menu that opens the listening speeds' submenu
    SpeedItem,    // a listening speed in that submenu: checkable, exactly one checked
    SpeedKey,     // keys that step the listening speed; nothing is built
};

// Which edge of a label stays where the design put it when its caption changes.
enum class Anchor { Fixed, Left, Right };

enum class Glyph { None, Open, Listen, Next, Close };

// The name of a glyph's 16-pixel pictures under :/images (name.png, name-disabled.png and
// their @2x twins); none for the close glyph, which the style gives.
constexpr const char* glyphPicture(Glyph glyph) {
    switch (glyph) {
        case Glyph::Open:
            return "open";
        case Glyph::Listen:
            return "listen";
        case Glyph::Next:
            return "next";
        case Glyph::None:
        case Glyph::Close:
            break;
    }
    return nullptr;
}

// How a control takes the focus.
enum class FocusBy {
    Kind,   // as its kind does: buttons and boxes by click and Tab, labels not at all
    Click,  // by click only: not a Tab stop
    Tab,    // by Tab only: the about panel's link and close button, which a click
            // leaves where it was
};

// How a control's accessible name follows what it shows.
enum class Naming {
    None,         // no accessible text of ours (menu items: the toolkit names them)
    Fixed,        // always `accessibleName`
    Caption,      // its caption, read as it stands; `accessibleName` while the caption is empty
    WithContent,  // `accessibleName`, then what it shows after a colon
};

struct DesignFontSpec {
    int pixels = 0;  // 0: the parent's
    bool bold = false;
    bool italic = false;
};

// A control's keys: the platform's standard sequence when it has one, else portable text
// with alternatives split by "; ".
struct KeySpec {
    QKeySequence::StandardKey standard = QKeySequence::UnknownKey;
    const char* text = nullptr;
    DesignKey onlyIn{};  // counts only while this control has the focus
    constexpr bool any() const { return standard != QKeySequence::UnknownKey || text; }
};

// Everything the window knows about one control. What the run knows (name, design
// caption, font colour, first state, handler) stays in run/ControlTable.h; `caption`,
// `color` and `hidden` here are for the window-only controls.
struct DesignRow {
    DesignKey key;
    Widget widget;
    const char* name = nullptr;  // window-only controls; the run's tables name the others
    DesignKey parent{};          // none: the window
    int x = 0, y = 0, width = 0, height = 0;
    Anchor anchor = Anchor::Fixed;
    DesignFontSpec font{};
    Color color = Color::clWindowText;
    const char* caption = nullptr;
    bool hidden = false;
    bool hand = false;  // shows the hand-pointer cursor
    FocusBy focus = FocusBy::Kind;
    bool focusMark = false;  // draws no focus of its own: a frame round it shows it
    int tab = 0;             // place in the Tab order, from 1; 0: not in it
    Glyph glyph = Glyph::None;
    KeySpec keys{};
    DesignKey keysOf{};  // whose keys it lists (menu entry, description), if not its own
    Naming naming = Naming::None;
    const char* accessibleName = nullptr;          // Japanese first, then English, like the help
    const char* description = nullptr;             // its keys are added to it
    QAccessible::Role role = QAccessible::NoRole;  // NoRole: the toolkit's own
    // Shows the listening speed while it is not 1.0 (the SpeedItem's caption, in
    // kSlowCaptionPixels), names it in its description and lists the SpeedKeys.
    bool showsSpeed = false;
    double speed = 0;     // a SpeedItem: the speed it sets
    int stepsSlower = 0;  // a SpeedKey: steps slower (negative: faster) per press
};

// The caption of a control that shows a listening speed other than 1.0 ("LISTEN ×0.75")
// is this many pixels high, so that it fits beside the glyph; at 1.0 it has its design font.
inline constexpr int kSlowCaptionPixels = 11;

// Every control, in the design's creation order: later ones lie above earlier ones where
// they overlap.
// clang-format off
inline constexpr DesignRow kDesignTable[] = {
    {.key = Control::Form1, .widget = Widget::Window, .width = 469, .height = 311, .font = {13},
     .keysOf = WindowControl::PopupMenu1, .naming = Naming::Caption, .accessibleName = "Sorvane",
     .description = "聞き取りの練習。メニューを開くキー / Listening practice. Keys that open the menu",
     .role = QAccessible::Window},
    {.key = Control::Label2, .widget = Widget::Label, .x = 377, .y = 136, .width = 45, .height = 21,
     .anchor = Anchor::Left, .font = {21, true},
     .naming = Naming::WithContent, .accessibleName = "判定 / Verdict",
     .description = "答えが正解か残念か / Whether the answer was right"},
    {.key = Control::Lmonsu, .widget = Widget::Label, .x = 398, .y = 83, .width = 63, .height = 15,
     .anchor = Anchor::Right, .font = {15, true},
     .naming = Naming::Caption, .accessibleName = "全 問 / Number of questions",
     .description = "問題の数 / Number of questions in the file"},
    {.key = Control::LCount, .widget = Widget::Label, .x = 398, .y = 51, .width = 63, .height = 15,
     .anchor = Anchor::Right, .font = {15, true},
     .naming = Naming::Caption, .accessibleName = "第 問 / Question number",
     .description = "今の問題の番号 / The question you are on"},
    {.key = Control::LSei, .widget = Widget::Label, .x = 400, .y = 18, .width = 61, .height = 15,
     .anchor = Anchor::Right, .font = {15, true},
     .naming = Naming::Caption, .accessibleName = "正解 数 / Correct answers",
     .description = "正解した数 / Correct answers so far"},
    {.key = WindowControl::Label3, .widget = Widget::Label, .name = "Label3",
     .x = 240, .y = 281, .width = 43, .height = 16, .anchor = Anchor::Left, .font = {16, true},
     .color = Color::clGreen, .caption = "HELP", .hand = true,
     .keys = {.standard = QKeySequence::HelpContents},
     .naming = Naming::Fixed, .accessibleName = "ヘルプ / Help",
     .description = "ヘルプを開く / Opens the help", .role = QAccessible::Link},
    {.key = WindowControl::Label4, .widget = Widget::Label, .name = "Label4",
     .x = 304, .y = 280, .width = 30, .height = 16, .anchor = Anchor::Left, .font = {16, true},
     .color = Color::clGreen, .caption = "web", .hand = true, .keys = {.text = "Shift+F1"},
     .naming = Naming::Fixed, .accessibleName = "このソフトについて / About this program",
     .description = "名前と版、作者のウェブページ / Name, version and the maker's web page",
     .role = QAccessible::Link},
    {.key = Control::SpeedButton2, .widget = Widget::SpeedButton,
     .x = 431, .y = 109, .width = 30, .height = 22, .font = {13},
     .keys = {.text = "Return; Enter", .onlyIn = Control::Edit2},
     .naming = Naming::Fixed, .accessibleName = "その番号の問題へ / Go to that question",
     .description = "番号欄で Enter / Enter in the number box"},
    {.key = Control::BtHiraku, .widget = Widget::Button,
     .x = 119, .y = 274, .width = 97, .height = 29, .font = {15, true}, .hand = true,
     .focus = FocusBy::Click, .tab = 9, .glyph = Glyph::Open, .keys = {.standard = QKeySequence::Open},
     .naming = Naming::Fixed, .accessibleName = "問題ファイルを開く / Open a quiz file",
     .description = "問題ファイルを選んで始める / Choose a quiz file and start"},
    {.key = WindowControl::Panel1, .widget = Widget::Panel, .name = "Panel1",
     .x = 8, .y = 9, .width = 353, .height = 168,
     .naming = Naming::Fixed, .accessibleName = "問題の枠 / Question area",
     .description = "問題文、説明、ヒント、答え、結果 / The question, introduction, hints, answers and the result",
     .role = QAccessible::Grouping},
    {.key = Control::Label1, .widget = Widget::Memo, .parent = WindowControl::Panel1,
     .x = 9, .y = 8, .width = 334, .height = 149, .font = {19, true}, .focusMark = true, .tab = 10,
     .naming = Naming::WithContent, .accessibleName = "問題 / Question",
     .description = "今の問題文、ヒント、答え、終わりの正解率 / The question's text, hints, answers and the final score"},
    {.key = Control::BtKiku, .widget = Widget::Button,
     .x = 365, .y = 214, .width = 97, .height = 29, .font = {13, true}, .hand = true,
     .tab = 1, .glyph = Glyph::Listen, .keys = {.text = "Ctrl+L"},
     .naming = Naming::Fixed, .accessibleName = "問題の音声をもう一度 / Play the question again",
     .description = "今の問題の音声を最初から / The question's sound from its beginning",
     .showsSpeed = true},
    {.key = Control::BtNext, .widget = Widget::Button,
     .x = 365, .y = 184, .width = 97, .height = 29, .font = {13, true}, .hand = true,
     .tab = 7, .glyph = Glyph::Next, .keys = {.text = "Ctrl+Return; Ctrl+Enter"},
     .naming = Naming::Fixed, .accessibleName = "次の問題 / Next question",
     .description = "次の問題を出して音声を流す / Shows the next question and plays it"},
    {.key = Control::BitBtn1, .widget = Widget::Button,
     .x = 7, .y = 184, .width = 354, .height = 39, .font = {19, true}, .hand = true,
     .tab = 2, .keys = {.text = "Ctrl+1"},
     .naming = Naming::Caption, .accessibleName = "上の答え / Upper answer",
     .description = "上の答えを選ぶ / Chooses the upper answer"},
    {.key = Control::BitBtn2, .widget = Widget::Button,
     .x = 7, .y = 227, .width = 354, .height = 39, .font = {19, true}, .hand = true,
     .tab = 3, .keys = {.text = "Ctrl+2"},
     .naming = Naming::Caption, .accessibleName = "下の答え / Lower answer",
     .description = "下の答えを選ぶ / Chooses the lower answer"},
    {.key = Control::Edit1, .widget = Widget::Edit,
     .x = 7, .y = 205, .width = 354, .height = 27, .font = {19, true}, .tab = 4,
     .naming = Naming::Fixed, .accessibleName = "答え / Your answer",
     .description = "答えを入力。1文字ごとに判定 / Type the answer; it is judged at every keystroke"},
    {.key = WindowControl::BitBtn3, .widget = Widget::Button, .name = "BitBtn3",
     .x = 8, .y = 274, .width = 97, .height = 29, .font = {15, true}, .color = Color::clNavy,
     .caption = "Close(&C)", .hand = true, .focus = FocusBy::Click, .tab = 8, .glyph = Glyph::Close,
     .naming = Naming::Fixed, .accessibleName = "閉じる / Close",
     .description = "プログラムを終わる / Ends the program"},
    {.key = Control::BitBtn4, .widget = Widget::Button,
     .x = 365, .y = 274, .width = 97, .height = 29, .font = {13, true}, .hand = true,
     .tab = 6, .keys = {.text = "Ctrl+Shift+A"},
     .naming = Naming::Fixed, .accessibleName = "答えを表示 / Show the answer",
     .description = "今の問題の答えを問題の枠に / The answer, in the question area"},
    {.key = Control::BtHint, .widget = Widget::Button,
     .x = 365, .y = 244, .width = 97, .height = 29, .font = {13, true}, .hand = true,
     .tab = 5, .keys = {.text = "Ctrl+H"},
     .naming = Naming::Fixed, .accessibleName = "ヒントを表示 / Show the hint",
     .description = "今の問題のヒントを問題の枠に / The hint, in the question area"},
    {.key = WindowControl::Panel2, .widget = Widget::AboutPanel, .name = "Panel2",
     .x = 79, .y = 144, .width = 283, .height = 121, .font = {16}, .color = Color::clGreen,
     .caption = "Sorvane ver." SORVANE_SHOWN_VERSION, .hidden = true,
     .keysOf = WindowControl::SpeedButton1, .naming = Naming::Fixed,
     .accessibleName = "Sorvane ver." SORVANE_SHOWN_VERSION " について / About Sorvane ver."
                       SORVANE_SHOWN_VERSION,
     .description = "閉じるキー / Key that closes it", .role = QAccessible::Grouping},
    {.key = WindowControl::SpeedButton1, .widget = Widget::SpeedButton, .name = "SpeedButton1",
     .parent = WindowControl::Panel2, .x = 110, .y = 80, .width = 60, .height = 25, .font = {13},
     .color = Color::clPurple, .caption = "close", .focus = FocusBy::Tab, .keys = {.text = "Esc"},
     .naming = Naming::Fixed, .accessibleName = "パネルを閉じる / Close the panel",
     .description = "このソフトについてのパネルを閉じる / Hides the about panel"},
    {.key = WindowControl::URLLabel1, .widget = Widget::Link, .name = "URLLabel1",
     .parent = WindowControl::Panel2, .x = 7, .y = 33, .width = 265, .height = 15,
     .anchor = Anchor::Left, .font = {15}, .color = Color::clNavy, .focus = FocusBy::Tab,
     .focusMark = true, .keys = {.text = "Return; Enter; Space", .onlyIn = WindowControl::URLLabel1},
     .naming = Naming::Caption, .accessibleName = "作者のウェブページ / The maker's web page",
     .description = "作者のウェブページをブラウザーで開く / Opens the maker's web page in your browser",
     .role = QAccessible::Link},
    {.key = WindowControl::Label5, .widget = Widget::Label, .name = "Label5",
     .parent = WindowControl::Panel2, .x = 55, .y = 11, .width = 171, .height = 15,
     .anchor = Anchor::Left, .font = {15, true, true}, .color = Color::clMaroon,
     .caption = "Quenvale Free Soft  ",
     .naming = Naming::Caption, .accessibleName = "作者 / The maker", .description = "作者 / The maker"},
    // Whoever is given the program may read here under which terms it is passed on.
    {.key = WindowControl::LLicense, .widget = Widget::Label, .name = "LLicense",
     .parent = WindowControl::Panel2, .x = 70, .y = 105, .width = 143, .height = 11,
     .anchor = Anchor::Left, .font = {11}, .color = Color::clGreen,
     .caption = "License: GPL-3.0-or-later",
     .naming = Naming::Caption, .accessibleName = "ライセンス / Licence",
     .description = "配布と改変の条件 / The terms for passing it on and changing it"},
    {.key = Control::Edit2, .widget = Widget::Edit,
     .x = 384, .y = 109, .width = 31, .height = 21, .font = {13}, .tab = 11,
     .keysOf = Control::SpeedButton2,
     .naming = Naming::Fixed, .accessibleName = "問題の番号 / Question number",
     .description = "番号を入れて Enter でその問題へ / Type a number, then Enter goes there"},
    {.key = WindowControl::PopupMenu1, .widget = Widget::Menu, .name = "PopupMenu1",
     .keys = {.text = "Shift+F10; Menu"},
     .naming = Naming::Fixed, .accessibleName = "メニュー / Menu",
     .description = "項目 / Items"},  // the items' captions follow
    {.key = MenuItem::Random1, .widget = Widget::MenuItem, .keys = {.text = "Ctrl+R"}},
    {.key = MenuItem::HELP1, .widget = Widget::MenuItem, .keysOf = WindowControl::Label3},
    {.key = MenuItem::MODE1, .widget = Widget::MenuItem, .keys = {.text = "Ctrl+M"}},
    {.key = MenuItem::website1, .widget = Widget::MenuItem, .keysOf = WindowControl::Label4},
    {.key = MenuItem::number1, .widget = Widget::MenuItem, .keys = {.text = "Ctrl+G"}},
    {.key = MenuItem::SPEED1, .widget = Widget::SpeedMenu},
    // How fast question sounds play, their pitch kept (feedback sounds always at 1.0): from
    // 1.0, where the program starts, to the slowest. Never saved.
    {.key = WindowControl::Speed100, .widget = Widget::SpeedItem, .name = "Speed100",
     .parent = MenuItem::SPEED1, .caption = "×1.0", .speed = 1.0},
    {.key = WindowControl::Speed90, .widget = Widget::SpeedItem, .name = "Speed90",
     .parent = MenuItem::SPEED1, .caption = "×0.9", .speed = 0.9},
    {.key = WindowControl::Speed75, .widget = Widget::SpeedItem, .name = "Speed75",
     .parent = MenuItem::SPEED1, .caption = "×0.75", .speed = 0.75},
    {.key = WindowControl::Speed60, .widget = Widget::SpeedItem, .name = "Speed60",
     .parent = MenuItem::SPEED1, .caption = "×0.6", .speed = 0.6},
    {.key = WindowControl::Speed50, .widget = Widget::SpeedItem, .name = "Speed50",
     .parent = MenuItem::SPEED1, .caption = "×0.5", .speed = 0.5},
    {.key = MenuItem::RetryMissed1, .widget = Widget::MenuItem, .keys = {.text = "Ctrl+Shift+R"}},
    // A step slower, a step faster: whenever the window is active, whatever has the focus,
    // whether the menu is available or not.
    {.key = WindowControl::SlowerKey, .widget = Widget::SpeedKey, .name = "SlowerKey",
     .keys = {.text = "Ctrl+Down"}, .stepsSlower = 1},
    {.key = WindowControl::FasterKey, .widget = Widget::SpeedKey, .name = "FasterKey",
     .keys = {.text = "Ctrl+Up"}, .stepsSlower = -1},
};
// clang-format on

// The row of a control. Every control has exactly one (checked below), so there is no
// miss to handle.
constexpr const DesignRow& designRow(DesignKey key) {
    for (const DesignRow& row : kDesignTable) {
        if (row.key == key) return row;
    }
    return kDesignTable[0];  // unreachable: see the check below
}

namespace detail {
constexpr std::size_t rowsBuiltAs(Widget widget) {
    std::size_t count = 0;
    for (const DesignRow& row : kDesignTable) count += row.widget == widget ? 1 : 0;
    return count;
}
}  // namespace detail

// The SPEED items' rows, in table order: the first is 1.0, each next one slower.
inline constexpr std::array<const DesignRow*, detail::rowsBuiltAs(Widget::SpeedItem)> kSpeedItems =
    [] {
        std::array<const DesignRow*, detail::rowsBuiltAs(Widget::SpeedItem)> items{};
        std::size_t next = 0;
        for (const DesignRow& row : kDesignTable) {
            if (row.widget == Widget::SpeedItem) items[next++] = &row;
        }
        return items;
    }();

// The about panel and what lies on it are built on the panel's first show, not with the
// window: the first paint needs none of them, nor the four fonts only they use.
constexpr bool builtOnFirstShow(const DesignRow& row) {
    return row.widget == Widget::AboutPanel ||
           (row.parent && designRow(row.parent).widget == Widget::AboutPanel);
}

// The control's objectName: from the run's tables for the run's controls and menu items.
constexpr std::string_view designName(const DesignRow& row) {
    switch (row.key.kind) {
        case DesignKey::Kind::Run:
            return controlName(static_cast<Control>(row.key.index));
        case DesignKey::Kind::Menu:
            return menuEntry(static_cast<MenuItem>(row.key.index)).name;
        default:
            return row.name ? std::string_view(row.name) : std::string_view();
    }
}

// The row whose keys a control lists: its own, or the one it names in `keysOf`.
constexpr const DesignRow& keyRow(const DesignRow& row) {
    return row.keysOf ? designRow(row.keysOf) : row;
}

namespace detail {
constexpr int rowsOf(DesignKey key) {
    int count = 0;
    for (const DesignRow& row : kDesignTable) count += row.key == key ? 1 : 0;
    return count;
}
constexpr bool everyControlHasOneRow() {
    for (std::size_t i = 0; i < kControlCount; ++i)
        if (rowsOf(static_cast<Control>(i)) != 1) return false;
    for (std::size_t i = 0; i < kMenuTable.size(); ++i)
        if (rowsOf(static_cast<MenuItem>(i)) != 1) return false;
    for (std::size_t i = 0; i < kWindowControlCount; ++i)
        if (rowsOf(static_cast<WindowControl>(i)) != 1) return false;
    for (const DesignRow& row : kDesignTable) {
        // Window-only controls carry their own name; the run's take theirs from its tables.
        if ((row.key.kind == DesignKey::Kind::Window) != (row.name != nullptr)) return false;
        if (row.keysOf && rowsOf(row.keysOf) != 1) return false;
        if (row.keys.onlyIn && rowsOf(row.keys.onlyIn) != 1) return false;
        // A speed item sits in the SPEED submenu; a speed key has keys and a step.
        if (row.widget == Widget::SpeedItem &&
            (row.parent != DesignKey(MenuItem::SPEED1) || !row.caption || row.speed <= 0))
            return false;
        if (row.widget == Widget::SpeedKey && (!row.keys.any() || row.stepsSlower == 0))
            return false;
    }
    return true;
}
// Stepping goes from item to item, and LISTEN looks as designed only at 1.0.
constexpr bool speedsStartAt1AndSlowDown() {
    if (kSpeedItems.empty() || kSpeedItems.front()->speed != 1.0) return false;
    for (std::size_t i = 1; i < kSpeedItems.size(); ++i)
        if (kSpeedItems[i]->speed >= kSpeedItems[i - 1]->speed) return false;
    return true;
}
}  // namespace detail
static_assert(detail::everyControlHasOneRow(),
              "each control has exactly one design row, and each row names only real controls");
static_assert(detail::speedsStartAt1AndSlowDown(),
              "the SPEED items start at 1.0 and each is slower than the one before");

}  // namespace sorvane
