<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>Editor</name>
    <message>
        <source>Title</source>
        <translation>タイトル</translation>
    </message>
    <message>
        <source>&amp;Title:</source>
        <translation>タイトル(&amp;T):</translation>
    </message>
    <message>
        <source>Introduction</source>
        <translation>はじめの説明</translation>
    </message>
    <message>
        <source>&amp;Introduction:</source>
        <translation>はじめの説明(&amp;I):</translation>
    </message>
    <message>
        <source>Introduction hint</source>
        <translation>はじめの説明のヒント</translation>
    </message>
    <message>
        <source>Introduction hi&amp;nt:</source>
        <translation>はじめの説明のヒント(&amp;N):</translation>
    </message>
    <message>
        <source>Font size</source>
        <translation>文字の大きさ</translation>
    </message>
    <message>
        <source>&amp;Font size:</source>
        <translation>文字の大きさ(&amp;F):</translation>
    </message>
    <message>
        <source>Questions</source>
        <translation>問題</translation>
    </message>
    <message>
        <source>&amp;Questions:</source>
        <translation>問題(&amp;Q):</translation>
    </message>
    <message>
        <source>Sound file</source>
        <translation>音声ファイル</translation>
    </message>
    <message>
        <source>&amp;Sound file:</source>
        <translation>音声ファイル(&amp;S):</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>再生</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>再生(&amp;P)</translation>
    </message>
    <message>
        <source>Import sound</source>
        <translation>音声の取り込み</translation>
    </message>
    <message>
        <source>I&amp;mport…</source>
        <translation>取り込み(&amp;M)…</translation>
    </message>
    <message>
        <source>Question text</source>
        <translation>問題文</translation>
    </message>
    <message>
        <source>Question te&amp;xt (one line per memo line):</source>
        <translation>問題文(&amp;X)（1行ずつ表示）:</translation>
    </message>
    <message>
        <source>Hint</source>
        <translation>ヒント</translation>
    </message>
    <message>
        <source>&amp;Hint:</source>
        <translation>ヒント(&amp;H):</translation>
    </message>
    <message>
        <source>Two choices</source>
        <translation>二択</translation>
    </message>
    <message>
        <source>T&amp;wo choices</source>
        <translation>二択(&amp;W)</translation>
    </message>
    <message>
        <source>Typed answer</source>
        <translation>入力式</translation>
    </message>
    <message>
        <source>T&amp;yped answer</source>
        <translation>入力式(&amp;Y)</translation>
    </message>
    <message>
        <source>Answer</source>
        <translation>正解</translation>
    </message>
    <message>
        <source>&amp;Answer:</source>
        <translation>正解(&amp;A):</translation>
    </message>
    <message>
        <source>Other choice</source>
        <translation>もう一つの選択肢</translation>
    </message>
    <message>
        <source>&amp;Other choice:</source>
        <translation>もう一つの選択肢(&amp;O):</translation>
    </message>
    <message>
        <source>Block lines</source>
        <translation>問題の3行</translation>
    </message>
    <message>
        <source>The block&apos;s three lines, as written:</source>
        <translation>問題の3行（書かれたとおり）:</translation>
    </message>
    <message>
        <source>Add question</source>
        <translation>問題の追加</translation>
    </message>
    <message>
        <source>A&amp;dd</source>
        <translation>追加(&amp;D)</translation>
    </message>
    <message>
        <source>Duplicate question</source>
        <translation>問題の複製</translation>
    </message>
    <message>
        <source>D&amp;uplicate</source>
        <translation>複製(&amp;U)</translation>
    </message>
    <message>
        <source>Delete question</source>
        <translation>問題の削除</translation>
    </message>
    <message>
        <source>D&amp;elete</source>
        <translation>削除(&amp;E)</translation>
    </message>
    <message>
        <source>Move up</source>
        <translation>上へ移動</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>下へ移動</translation>
    </message>
    <message>
        <source>Findings</source>
        <translation>チェック結果</translation>
    </message>
    <message>
        <source>Findings:</source>
        <translation>チェック結果:</translation>
    </message>
    <message>
        <source>none</source>
        <translation>なし</translation>
    </message>
    <message>
        <source>%1: %2, %3</source>
        <translation>%1: %2、%3</translation>
    </message>
    <message>
        <source>1 question</source>
        <translation>1問</translation>
    </message>
    <message>
        <source>%1 questions</source>
        <translation>%1問</translation>
    </message>
    <message>
        <source>1 error</source>
        <translation>エラー1件</translation>
    </message>
    <message>
        <source>%1 errors</source>
        <translation>エラー%1件</translation>
    </message>
    <message>
        <source>1 warning</source>
        <translation>警告1件</translation>
    </message>
    <message>
        <source>%1 warnings</source>
        <translation>警告%1件</translation>
    </message>
    <message>
        <source>error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>note</source>
        <translation>注</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>line %1: %2: %3</source>
        <translation>%1行目: %2: %3</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>%1 に書き込めません: %2</translation>
    </message>
    <message>
        <source>Cannot save %1: %2</source>
        <translation>%1 を保存できません: %2</translation>
    </message>
    <message>
        <source>Sorvane cannot play %1: %2</source>
        <translation>%1 は Sorvane で再生できません: %2</translation>
    </message>
    <message>
        <source>Cannot copy %1 to %2.</source>
        <translation>%1 を %2 にコピーできません。</translation>
    </message>
    <message>
        <source>No free name for %1 in %2.</source>
        <translation>%2 に %1 のための空いている名前がありません。</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>録音</translation>
    </message>
    <message>
        <source>&amp;Record</source>
        <translation>録音(&amp;R)</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Sound input</source>
        <translation>音声入力</translation>
    </message>
    <message>
        <source>Input:</source>
        <translation>入力:</translation>
    </message>
    <message>
        <source>Input level</source>
        <translation>入力レベル</translation>
    </message>
    <message>
        <source>Level:</source>
        <translation>レベル:</translation>
    </message>
</context>
<context>
    <name>sorvane::edit::EditorWindow</name>
    <message>
        <source>Import a sound</source>
        <translation>音声の取り込み</translation>
    </message>
    <message>
        <source>Sounds (*.wav *.ogg *.oga *.mp3 *.flac *.opus *.m4a *.aac *.wma);;All files (*)</source>
        <translation>音声 (*.wav *.ogg *.oga *.mp3 *.flac *.opus *.m4a *.aac *.wma);;すべてのファイル (*)</translation>
    </message>
    <message>
        <source>Save the quiz</source>
        <translation>問題集の保存</translation>
    </message>
    <message>
        <source>Quiz files (*.txt);;All files (*)</source>
        <translation>問題集ファイル (*.txt);;すべてのファイル (*)</translation>
    </message>
    <message>
        <source>A line of a quiz file cannot hold a line break.</source>
        <translation>問題集ファイルの1行に改行は入れられません。</translation>
    </message>
    <message>
        <source>Line %1: a &quot;/&quot; would cut this line in two. Write the full-width &quot;／&quot; instead.</source>
        <translation>%1行目: 「/」があるとこの行が二つに分かれます。全角の「／」を使ってください。</translation>
    </message>
    <message>
        <source>Line %1: only the first line of the text may be empty.</source>
        <translation>%1行目: 空の行にできるのは最初の行だけです。</translation>
    </message>
    <message>
        <source>A &quot;/&quot; would cut the hint. Write the full-width &quot;／&quot; instead.</source>
        <translation>「/」があるとヒントが分かれます。全角の「／」を使ってください。</translation>
    </message>
    <message>
        <source>A &quot;/&quot; would cut the answer. Write the full-width &quot;／&quot; instead.</source>
        <translation>「/」があると正解が分かれます。全角の「／」を使ってください。</translation>
    </message>
    <message>
        <source>A &quot;/&quot; would cut the other choice. Write the full-width &quot;／&quot; instead.</source>
        <translation>「/」があるともう一つの選択肢が分かれます。全角の「／」を使ってください。</translation>
    </message>
    <message>
        <source>A question with two choices needs its right answer: type the answer first.</source>
        <translation>二択の問題には正解が必要です。先に正解を入力してください。</translation>
    </message>
    <message>
        <source>A typed answer has no other choice.</source>
        <translation>入力式の問題にもう一つの選択肢はありません。</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>%1 を開けません: %2</translation>
    </message>
    <message>
        <source> (it is a %1)</source>
        <translation>（%1 です）</translation>
    </message>
    <message>
        <source>%1 is not a quiz file%2: a quiz starts with three lines, the title, the introduction and the font size.</source>
        <translation>%1 は問題集ファイルではありません%2。問題集はタイトル、はじめの説明、文字の大きさの3行で始まります。</translation>
    </message>
    <message>
        <source>a new quiz</source>
        <translation>新しい問題集</translation>
    </message>
    <message>
        <source>Sorvane Quiz Editor was not closed properly and kept unsaved changes to %1. Restore them?</source>
        <translation>Sorvane 問題集エディタが正しく終了しなかったため、%1 の保存されていない変更が残っています。元に戻しますか？</translation>
    </message>
    <message>
        <source>Restore unsaved changes</source>
        <translation>保存されていない変更の復元</translation>
    </message>
    <message>
        <source>New quiz</source>
        <translation>新しい問題集</translation>
    </message>
    <message>
        <source>%1[*] – Sorvane Quiz Editor</source>
        <translation>%1[*] – Sorvane 問題集エディタ</translation>
    </message>
    <message>
        <source>none</source>
        <translation>なし</translation>
    </message>
    <message>
        <source>as written: %1</source>
        <translation>書かれたまま: %1</translation>
    </message>
    <message>
        <source>%1. %2</source>
        <translation>%1. %2</translation>
    </message>
    <message>
        <source> (as written)</source>
        <translation>（書かれたまま）</translation>
    </message>
    <message>
        <source> – 1 finding</source>
        <translation> – チェック結果1件</translation>
    </message>
    <message>
        <source> – %1 findings</source>
        <translation> – チェック結果%1件</translation>
    </message>
    <message>
        <source>The editor cannot show this block as a question: %1</source>
        <translation>この3行は問題として表示できません: %1</translation>
    </message>
    <message>
        <source>Edit %1</source>
        <translation>%1の編集</translation>
    </message>
    <message>
        <source>A question is three lines: the sound file, the question text and the answer line.</source>
        <translation>問題は音声ファイル、問題文、正解の3行です。</translation>
    </message>
    <message>
        <source>Edit the block&apos;s lines</source>
        <translation>問題の3行の編集</translation>
    </message>
    <message>
        <source>Answer by two choices</source>
        <translation>二択にする</translation>
    </message>
    <message>
        <source>Answer by typing</source>
        <translation>入力式にする</translation>
    </message>
    <message>
        <source>Add question</source>
        <translation>問題の追加</translation>
    </message>
    <message>
        <source>Duplicate question</source>
        <translation>問題の複製</translation>
    </message>
    <message>
        <source>Delete question</source>
        <translation>問題の削除</translation>
    </message>
    <message>
        <source>Move question up</source>
        <translation>問題を上へ移動</translation>
    </message>
    <message>
        <source>Move question down</source>
        <translation>問題を下へ移動</translation>
    </message>
    <message>
        <source>The sound file &quot;%1&quot; is not in %2.</source>
        <translation>音声ファイル「%1」が %2 にありません。</translation>
    </message>
    <message>
        <source>Cannot play %1: %2</source>
        <translation>%1 を再生できません: %2</translation>
    </message>
    <message>
        <source>Import sound</source>
        <translation>音声の取り込み</translation>
    </message>
    <message>
        <source>%1 was changed by another program since it was opened. Overwrite those changes?</source>
        <translation>%1 は開いた後にほかのプログラムで変更されました。その変更を上書きしますか？</translation>
    </message>
    <message>
        <source>%1 was removed by another program since it was opened. Save it again?</source>
        <translation>%1 は開いた後にほかのプログラムで削除されました。もう一度保存しますか？</translation>
    </message>
    <message>
        <source>%1 exists already. Replace it?</source>
        <translation>%1 はすでにあります。置き換えますか？</translation>
    </message>
    <message>
        <source>&quot;%1&quot; on line %2 cannot be written in Shift-JIS, where the player reads quiz files on Windows. Save the quiz in UTF-8 instead?</source>
        <translation>%2行目の「%1」は Shift-JIS で書けません（Windows では問題集を Shift-JIS で読みます）。UTF-8 で保存しますか？</translation>
    </message>
    <message>
        <source>Line %1 would be read wrongly in Shift-JIS. Save the quiz in UTF-8 instead?</source>
        <translation>%1行目は Shift-JIS では正しく読まれません。UTF-8 で保存しますか？</translation>
    </message>
    <message>
        <source>Write in UTF-8</source>
        <translation>UTF-8 で書く</translation>
    </message>
    <message>
        <source>Sorvane plays the saved quiz. Save your changes first?</source>
        <translation>Sorvane は保存された問題集を再生します。先に変更を保存しますか？</translation>
    </message>
    <message>
        <source>Cannot start %1.</source>
        <translation>%1 を起動できません。</translation>
    </message>
    <message>
        <source>Sorvane Quiz Editor Help</source>
        <translation>Sorvane 問題集エディタのヘルプ</translation>
    </message>
    <message>
        <source>the new quiz</source>
        <translation>新しい問題集</translation>
    </message>
    <message>
        <source>Save the changes to %1 before closing?</source>
        <translation>閉じる前に %1 の変更を保存しますか？</translation>
    </message>
    <message>
        <source>Quiz</source>
        <translation>問題集</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>問題</translation>
    </message>
    <message>
        <source>Answered by:</source>
        <translation>答え方:</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>ファイル(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <source>Save &amp;As…</source>
        <translation>名前を付けて保存(&amp;A)…</translation>
    </message>
    <message>
        <source>&amp;Try It in Sorvane</source>
        <translation>Sorvane で試す(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>終了(&amp;Q)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>編集(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>元に戻す(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>やり直し(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>ヘルプ(&amp;H)</translation>
    </message>
    <message>
        <source>Editor &amp;Help</source>
        <translation>エディタのヘルプ(&amp;H)</translation>
    </message>
    <message>
        <source>Recording from %1</source>
        <translation>%1 から録音しています</translation>
    </message>
    <message>
        <source>Looking for a sound input…</source>
        <translation>音声入力を探しています…</translation>
    </message>
    <message>
        <source>Cannot record: no sound server is running, or it has no input to record from.</source>
        <translation>録音できません: サウンドサーバーが動いていないか、録音できる入力がありません。</translation>
    </message>
    <message>
        <source>Record from %1 (%2)</source>
        <translation>%1 から録音 (%2)</translation>
    </message>
    <message>
        <source>Records from %1</source>
        <translation>%1 から録音します</translation>
    </message>
    <message>
        <source>Recording cancelled; the question&apos;s sound is unchanged.</source>
        <translation>録音を取り消しました。問題の音声は変わっていません。</translation>
    </message>
    <message>
        <source>The sound input went away during the take.</source>
        <translation>録音中に音声入力がなくなりました。</translation>
    </message>
    <message>
        <source>Nothing was recorded; the question&apos;s sound is unchanged.</source>
        <translation>何も録音されませんでした。問題の音声は変わっていません。</translation>
    </message>
    <message>
        <source>The take holds only silence or background noise, so it was not kept; the question&apos;s sound is unchanged.</source>
        <translation>録音には無音か背景の雑音しかないため、保存しませんでした。問題の音声は変わっていません。</translation>
    </message>
    <message>
        <source>The voice in the take is too faint to even out, so it was not kept; the question&apos;s sound is unchanged. Speak closer to the microphone or raise the input&apos;s level.</source>
        <translation>録音の声が小さすぎて音量をそろえられないため、保存しませんでした。問題の音声は変わっていません。マイクに近づいて話すか、入力レベルを上げてください。</translation>
    </message>
    <message>
        <source>The take was not kept: %1</source>
        <translation>録音を保存できませんでした: %1</translation>
    </message>
    <message>
        <source>Recorded %1 seconds as %2.</source>
        <translation>%1 秒を %2 として録音しました。</translation>
    </message>
    <message>
        <source>Its loudest moment reached the limit first, so it stays %1 dB quieter than an evened-out take.</source>
        <translation>最も大きな部分が上限に達したため、そろえた音量より %1 dB 小さいままです。</translation>
    </message>
    <message>
        <source>The question it was for is gone, so no question uses it.</source>
        <translation>録音先の問題が削除されたため、どの問題もこの録音を使っていません。</translation>
    </message>
    <message>
        <source>Recording stopped. %1</source>
        <translation>録音を停止しました。%1</translation>
    </message>
    <message>
        <source>Record sound</source>
        <translation>音声を録音</translation>
    </message>
    <message>
        <source>These takes were recorded while editing and the quiz does not use them: %1. Remove them?</source>
        <translation>次の録音は編集中に録音されたもので、クイズでは使われていません: %1。削除しますか?</translation>
    </message>
    <message>
        <source>Recording:</source>
        <translation>録音:</translation>
    </message>
</context>
</TS>
