/*
 * Holds the Japanese wording of the interface text declared in AppLocalizations, from start-up and
 * the title screen through DLC installation, events, saves, settings and MOD checks. Nothing is
 * stored between calls, so a result depends only on the arguments and no order of calls is needed.
 * Fixed phrases come straight from literals; an error or path is joined to the end of a phrase,
 * while numbers are placed at numbered markers or between pieces of text. The date line on the
 * location screen is built from two other methods here, so a change to either shows up there too.
 * A few entries stay in English on purpose.
 */
#pragma once

#include "l10n/app_localizations.h"
#include "models/game_config.h"
#include "models/mod_metadata.h"

namespace velmoria {

// Each method carries override, so a signature that no longer matches the base class stops the
// build instead of quietly leaving the base's text in use. With no data members, two instances
// give identical text.
class AppLocalizationsJa : public AppLocalizations {
public:
    QString localeName() const override { return QStringLiteral("ja"); }

    QString applicationTitle() const override { return QStringLiteral("ヴェルモリア"); }
    // The name is passed through from the metadata untranslated, so a MOD appears under the name
    // it gives itself whatever the language.
    QString modName(const ModMetadata& metadata) const override { return metadata.modName; }
    // The title comes from the game's configuration, not from applicationTitle(), so changing the
    // literal above leaves the window's title as it was.
    QString windowTitle(const GameConfig& config) const override { return config.gameTitle; }

    QString modVersionUntested() const override { return QStringLiteral("動作未確認のバージョン"); }
    // The four type labels are complete in themselves: an official DLC has its own text and is not
    // put together from the official and DLC labels.
    QString modTypeOfficialDlc() const override { return QStringLiteral("公式MOD DLC"); }
    QString modTypeOfficial() const override { return QStringLiteral("公式MOD"); }
    QString modTypeUser() const override { return QStringLiteral("ユーザーMOD"); }
    QString modTypeDlc() const override { return QStringLiteral("DLC"); }

    QString startUpFailedHeadline() const override
    {
        return QStringLiteral("ゲームを起動できませんでした");
    }
    // The folder is joined on with + and not filled in with arg(), so a percent sign in a path is
    // never read as a marker. The other messages that end in an error or a path work the same way.
    QString startUpFailedFolder(const QString& folder) const override
    {
        return QStringLiteral("フォルダ: ") + folder;
    }
    QString quit() const override { return QStringLiteral("終了"); }
    QString cannotCreateFolder(const QString& folder) const override
    {
        return QStringLiteral("フォルダを作成できませんでした: ") + folder;
    }
    // The two literals are adjacent, so the compiler joins them into one sentence with no line
    // break between them, and the cause follows the closing colon. The file name is spelled as it
    // is on disk and is not to be translated.
    QString gameConfigUnreadable(const QString& cause) const override
    {
        return QStringLiteral(
                   "game_config.json を読み込めませんでした。このファイルはゲームの実行に"
                   "必要です: ") +
               cause;
    }

    QString initializingGame() const override
    {
        return QStringLiteral("ゲームを初期化しています...");
    }
    QString checkingMods() const override { return QStringLiteral("MODをチェックしています..."); }
    QString loading() const override { return QStringLiteral("読み込み中..."); }
    QString startUpFailed(const QString& error) const override
    {
        return QStringLiteral("ゲームの初期化に失敗しました: ") + error;
    }
    // Each arg() call fills the lowest-numbered marker still left, so the calls must stay in the
    // order step, done, total. A step "MOD" with 2 of 5 done reads "MOD (2/5)".
    QString progressCount(const QString& step, int done, int total) const override
    {
        return QStringLiteral("%1 (%2/%3)").arg(step).arg(done).arg(total);
    }
    QString retry() const override { return QStringLiteral("再試行"); }

    QString newGame() const override { return QStringLiteral("新しいゲーム"); }
    QString load() const override { return QStringLiteral("ロード"); }
    QString settings() const override { return QStringLiteral("設定"); }
    QString modManagement() const override { return QStringLiteral("MOD管理"); }
    // The word stays in Latin letters in Japanese too, and the literal's trailing space is what
    // separates it from the number: "1.2" gives "Version 1.2".
    QString version(const QString& number) const override
    {
        return QStringLiteral("Version ") + number;
    }
    QString makerNotice() const override { return QStringLiteral("© Velmoria Project"); }
    QString logoPlaceholder() const override { return QStringLiteral("LOGO"); }

    // The counts are shown as given, with no percentage worked out, so a total of zero needs no
    // special case: it reads (0/0). With 3 of 10 done the text ends in (3/10). The audio and font
    // lines below follow the same pattern.
    QString loadingImages(qsizetype done, qsizetype total) const override
    {
        return QStringLiteral("画像を読み込んでいます... (%1/%2)").arg(done).arg(total);
    }
    QString loadingAudio(qsizetype done, qsizetype total) const override
    {
        return QStringLiteral("音声を読み込んでいます... (%1/%2)").arg(done).arg(total);
    }
    QString loadingFonts(qsizetype done, qsizetype total) const override
    {
        return QStringLiteral("フォントを読み込んでいます... (%1/%2)").arg(done).arg(total);
    }
    QString preloadComplete() const override { return QStringLiteral("完了"); }

    QString installingDlc() const override { return QStringLiteral("DLCをインストール中..."); }
    QString validatingDlc() const override { return QStringLiteral("DLCを検証中..."); }
    QString loadingDlc() const override { return QStringLiteral("DLCを読み込み中..."); }
    QString installationComplete() const override { return QStringLiteral("インストール完了"); }
    QString invalidPackageName() const override { return QStringLiteral("無効なファイル名です"); }
    QString dlcExtractFailed() const override
    {
        return QStringLiteral("DLCファイルの解凍に失敗しました");
    }
    // The limit is written into the sentence itself, unlike in dlcOverSizeLimit() below, so a
    // change to the limit that is enforced has to be repeated here by hand.
    QString dlcTooLarge() const override
    {
        return QStringLiteral("DLCファイルがサイズの上限（2 GiB）を超えています");
    }
    // The caller passes the limit already in megabytes, as no conversion from bytes happens here:
    // 500 reads "500 MB".
    QString dlcOverSizeLimit(std::int64_t maxMb) const override
    {
        return QStringLiteral("DLCの内容がサイズの上限（%1 MB）を超えています").arg(maxMb);
    }
    // Covers an error raised in the middle of an installation. The MOD management screen has a
    // separate, shorter wording in dlcInstallationFailed(), so the two can be edited
    // independently.
    QString installFailed(const QString& error) const override
    {
        return QStringLiteral("インストール中にエラーが発生しました: ") + error;
    }
    QString innerZipFailed(const QString& error) const override
    {
        return QStringLiteral("内側ZIPの解凍に失敗しました: ") + error;
    }
    QString dlcReloadFailed(const QString& error) const override
    {
        return QStringLiteral("DLC再読み込みに失敗しました: ") + error;
    }
    // Only the label is Japanese. The warning after it is shown in whatever language the caller
    // supplies.
    QString installWarning(const QString& warning) const override
    {
        return QStringLiteral("警告: ") + warning;
    }
    // This message and the two below quote the file name and the JSON keys exactly as a MOD's
    // author has to type them, so mod.json, mod_id and mod_name must stay untranslated.
    QString modJsonNotFound() const override { return QStringLiteral("mod.jsonが見つかりません"); }
    QString modIdMissing() const override { return QStringLiteral("mod_idが指定されていません"); }
    QString modNameMissing() const override
    {
        return QStringLiteral("mod_nameが指定されていません");
    }
    QString validationFailed(const QString& error) const override
    {
        return QStringLiteral("バリデーション中にエラーが発生しました: ") + error;
    }

    // This text and the two placeholders that follow are English even in the Japanese class, so a
    // MOD that cannot be read is listed with the same words in either language.
    QString modLoadErrorDescription() const override { return QStringLiteral("Error loading MOD"); }
    QString unknownAuthor() const override { return QStringLiteral("Unknown"); }
    QString unknownMod() const override { return QStringLiteral("Unknown MOD"); }
    QString modLoadFailed(const QString& error) const override
    {
        return QStringLiteral("MODの読み込みに失敗しました: ") + error;
    }

    // The number is filled in before the error is joined on, so a "%1" inside the error text stays
    // as it is. The label calls the number an index and it is printed unchanged: a caller passing
    // 4 sees 4, not 5. The line break puts the error on a line of its own.
    QString sceneFailed(qsizetype sceneNumber, const QString& error) const override
    {
        return QStringLiteral("シーン実行中にエラーが発生しました（シーンインデックス: %1）\n")
                   .arg(sceneNumber) +
               error;
    }
    // English in every language.
    QString eventLoadFailed(const QString& error) const override
    {
        return QStringLiteral("Failed to load event: ") + error;
    }

    // Japanese in every language.
    QString eventErrorHeading() const override { return QStringLiteral("エラーが発生しました"); }
    // English in every language.
    QString unknownError() const override { return QStringLiteral("Unknown error"); }
    QString back() const override { return QStringLiteral("戻る"); }
    // Japanese in every language.
    QString eventStartFailed(const QString& error) const override
    {
        // The literal ends in a line break, so the error starts on its own line under the heading.
        // The other event and scene messages down to the text box one keep this layout, whereas
        // most messages elsewhere put the error after a colon.
        return QStringLiteral("イベント開始でエラーが発生しました:\n") + error;
    }
    QString eventTapFailed(const QString& error) const override
    {
        return QStringLiteral("タップ処理でエラーが発生しました:\n") + error;
    }
    QString eventChoiceFailed(const QString& error) const override
    {
        return QStringLiteral("選択肢処理でエラーが発生しました:\n") + error;
    }
    QString eventCompletionFailed(const QString& error) const override
    {
        return QStringLiteral("イベント完了処理でエラーが発生しました:\n") + error;
    }
    QString sceneBackgroundFailed(const QString& error) const override
    {
        return QStringLiteral("背景の構築でエラーが発生しました:\n") + error;
    }
    QString scenePortraitsFailed(const QString& error) const override
    {
        return QStringLiteral("立ち絵の構築でエラーが発生しました:\n") + error;
    }
    QString sceneTextBoxFailed(const QString& error) const override
    {
        return QStringLiteral("テキストボックスの構築でエラーが発生しました:\n") + error;
    }
    QString pleaseSelect() const override { return QStringLiteral("選択してください"); }

    // The switch has no default on purpose of its form: a compiler that checks enum switches can
    // then point out a newly added time of day that has no name here.
    QString timeOfDayName(TimeOfDay time) const override
    {
        switch (time) {
        case TimeOfDay::earlyMorning:
            return QStringLiteral("早朝");
        case TimeOfDay::morning:
            return QStringLiteral("朝");
        case TimeOfDay::afternoon:
            return QStringLiteral("昼");
        case TimeOfDay::evening:
            return QStringLiteral("夕方");
        case TimeOfDay::night:
            return QStringLiteral("夜");
        case TimeOfDay::dayEnd:
            return QStringLiteral("一日の終わり");
        case TimeOfDay::beforeDayChange:
            return QStringLiteral("日付変更前");
        case TimeOfDay::afterDayChange:
            return QStringLiteral("日付変更後");
        }
        // Reached only by a value that matches none of the cases. The result is then an empty
        // string, which locationDayTime() shows as nothing after the weekday.
        return {};
    }

    QString selectLocation() const override { return QStringLiteral("場所を選ぶ"); }
    // The day is used as passed, with no shift from a zero-based count, so day 1 must arrive as 1
    // and gives "1日目". QString::number() adds no digit grouping.
    QString dayNumber(std::int64_t day) const override
    {
        return QString::number(day) + QStringLiteral("日目");
    }
    QString returnToTitle() const override { return QStringLiteral("タイトルに戻る"); }
    QString skip() const override { return QStringLiteral("スキップ"); }
    QString confirm() const override { return QStringLiteral("決定"); }
    QString cancel() const override { return QStringLiteral("キャンセル"); }
    QString skipLocationSelectionMessage() const override
    {
        return QStringLiteral("場所選択をスキップして時間を進めますか？");
    }
    QString confirmation() const override { return QStringLiteral("確認"); }
    // The line break keeps the question on the first line and the bracketed notice about losing
    // unsaved data on the second.
    QString returnToTitleMessage() const override
    {
        return QStringLiteral("タイトルに戻りますか？\n（セーブしていないデータは失われます）");
    }
    QString noEvent() const override { return QStringLiteral("イベントなし"); }
    QString noEventMessage() const override
    {
        return QStringLiteral("この場所では特に何も起こりませんでした。");
    }
    QString locationUnavailable() const override
    {
        return QStringLiteral("選択した場所は現在の時間帯では利用できません。");
    }
    // The badge reads as the English word in both languages, as such badges do in Japanese.
    QString eventHintBadge() const override { return QStringLiteral("NEW"); }
    // The first number is what remains now and the second what the day began with. After one of
    // three selections is used, the text is "2 / 3".
    QString selectionsLeft(std::int64_t left, std::int64_t atDayStart) const override
    {
        return QStringLiteral("%1 / %2").arg(left).arg(atDayStart);
    }
    // The three strings go to a single arg() call, which replaces all markers in one pass, so text
    // inside the weekday is not searched for markers again. That call takes strings only, which is
    // why the day is first turned into text by dayNumber(). Day 3, weekday "月" and morning give
    // "3日目(月) 朝".
    QString locationDayTime(std::int64_t day, const QString& weekday, TimeOfDay time) const override
    {
        return QStringLiteral("%1(%2) %3").arg(dayNumber(day), weekday, timeOfDayName(time));
    }

    // The counter 回 is part of the pattern, so the caller passes a bare number: 2 gives "残り2回".
    QString actionsRemaining(std::int64_t actions) const override
    {
        return QStringLiteral("残り%1回").arg(actions);
    }
    QString menu() const override { return QStringLiteral("メニュー"); }
    QString save() const override { return QStringLiteral("セーブ"); }
    QString saveName() const override { return QStringLiteral("セーブ名"); }
    QString enterSaveName() const override { return QStringLiteral("セーブデータの名前を入力"); }
    QString defaultSaveName() const override { return QStringLiteral("セーブデータ"); }
    // A different word from save() above: this one is 保存, the other the loanword セーブ. They are
    // separate entries, so one can change without the other.
    QString store() const override { return QStringLiteral("保存"); }
    QString saved() const override { return QStringLiteral("セーブしました"); }
    QString error() const override { return QStringLiteral("エラー"); }
    QString pleaseEnterSaveName() const override
    {
        return QStringLiteral("セーブ名を入力してください");
    }
    // A short phrase without a cause. The full sentence with the error is failedToSave().
    QString saveFailed() const override { return QStringLiteral("保存失敗"); }
    QString failedToSave(const QString& error) const override
    {
        return QStringLiteral("セーブに失敗しました: ") + error;
    }

    // Reads the same as returnToTitle() but is an entry of its own, so rewording one leaves the
    // other alone.
    QString staffRollReturnToTitle() const override { return QStringLiteral("タイトルに戻る"); }

    QString calendar() const override { return QStringLiteral("カレンダー"); }
    // Winter has no return of its own: its case leaves the switch and meets the final return. That
    // gives the function a result on every path.
    QString seasonName(Season season) const override
    {
        switch (season) {
        case Season::spring:
            return QStringLiteral("春");
        case Season::summer:
            return QStringLiteral("夏");
        case Season::autumn:
            return QStringLiteral("秋");
        case Season::winter:
            break;
        }
        // A value outside the four seasons also reads as winter, unlike timeOfDayName(), which
        // gives an empty string for an unknown value.
        return QStringLiteral("冬");
    }
    QString close() const override { return QStringLiteral("閉じる"); }
    QString autoSaveFailed(const QString& error) const override
    {
        return QStringLiteral("オートセーブに失敗しました: ") + error;
    }

    QString ok() const override { return QStringLiteral("OK"); }
    // Left in English, in contrast to close(), which is translated.
    QString dismiss() const override { return QStringLiteral("Dismiss"); }
    QString invalidDesignResolution() const override
    {
        return QStringLiteral("エラー: 無効な設計解像度");
    }
    QString invalidScreenSize() const override
    {
        return QStringLiteral("エラー: 無効な画面サイズ");
    }

    // The MOD management screen.
    QString dlcInstallTab() const override { return QStringLiteral("DLC追加/インストール"); }
    QString modValidatorTab() const override { return QStringLiteral("MODバリデーター"); }
    QString selectDlcFile() const override { return QStringLiteral("DLCファイルを選択"); }
    QString installDlc() const override { return QStringLiteral("インストール"); }
    QString dlcFileTypeLabel() const override { return QStringLiteral("DLCパッケージ"); }
    // The screen's own wording of a failed installation. It says only that the installation failed
    // and leaves the reason to the error.
    QString dlcInstallationFailed(const QString& error) const override
    {
        return QStringLiteral("インストールに失敗しました: ") + error;
    }
    QString dlcInstallSucceeded() const override
    {
        return QStringLiteral("DLCのインストールに成功しました");
    }
    // Tells the player that a game in progress is not affected and that the DLC takes effect from
    // a new game.
    QString dlcInstallNote() const override
    {
        return QStringLiteral("※進行中のゲームには影響しません。新規ゲームから有効になります。");
    }
    // The full-width brackets belong to the text, so a caller that adds brackets of its own would
    // double them.
    QString dlcInstallWarningMark() const override { return QStringLiteral("（警告あり）"); }
    QString noModsInstalled() const override
    {
        return QStringLiteral("インストール済みのMODがありません");
    }
    QString selectModToCheck() const override
    {
        return QStringLiteral("チェックするMODを選択してください");
    }
    QString checkingMod() const override { return QStringLiteral("チェック中..."); }
    QString runCheck() const override { return QStringLiteral("チェック実行"); }
    QString checkResultsPlaceholder() const override
    {
        return QStringLiteral("チェック結果がここに表示されます");
    }
    QString validatingMod() const override { return QStringLiteral("バリデーション中..."); }
    // Takes no error, so it can be shown when there is no detail to give. validationFailed() is
    // the form that includes one.
    QString validationCrashed() const override
    {
        return QStringLiteral("エラー: バリデーション中に問題が発生しました");
    }
    QString reportTitle() const override { return QStringLiteral("MODバリデーション結果"); }
    QString reportModId() const override { return QStringLiteral("MOD ID"); }
    QString reportModName() const override { return QStringLiteral("MOD名"); }
    QString reportAuthor() const override { return QStringLiteral("作者"); }
    QString reportVersion() const override { return QStringLiteral("バージョン"); }
    QString reportPath() const override { return QStringLiteral("パス"); }
    // The check mark is part of the translated text, as is the cross in the failure line, so the
    // result can be told apart without relying on colour.
    QString reportPassed() const override { return QStringLiteral("✅ バリデーション成功"); }
    QString reportFailed() const override { return QStringLiteral("❌ バリデーション失敗"); }
    // The counter 件 does not change with the number, so one pattern serves every count: 1 gives
    // (1件) and 12 gives (12件). The warnings line below works alike.
    QString reportErrors(qsizetype count) const override
    {
        return QStringLiteral("【エラー】 (%1件)").arg(count);
    }
    QString reportWarnings(qsizetype count) const override
    {
        return QStringLiteral("【警告】 (%1件)").arg(count);
    }
    QString reportField() const override { return QStringLiteral("フィールド"); }
    QString reportFile() const override { return QStringLiteral("ファイル"); }
    QString reportNoIssues() const override
    {
        return QStringLiteral("問題は見つかりませんでした。");
    }
    // The save and load screens.
    QString saveGameTitle() const override { return QStringLiteral("セーブ"); }
    // The title of the load screen repeats the text of load(), as saveGameTitle() repeats save(),
    // yet titles and commands remain separate entries.
    QString loadGameTitle() const override { return QStringLiteral("ロード"); }
    QString emptySlot() const override { return QStringLiteral("空きスロット"); }
    QString autoSave() const override { return QStringLiteral("オートセーブ"); }
    QString notCreated() const override { return QStringLiteral("未作成"); }
    QString autoSaveNotice() const override
    {
        return QStringLiteral("オートセーブは自動的に保存されます。手動での編集はできません。");
    }
    QString overwriteNote() const override
    {
        return QStringLiteral("既存のセーブデータを上書きします");
    }
    QString savedMessage() const override
    {
        return QStringLiteral("ゲームデータを正常に保存しました");
    }
    QString loadFailed() const override { return QStringLiteral("読み込み失敗"); }
    // Names the save data as what could not be read, whereas failedToLoad() below reports a failed
    // load in general. loadFailed() above is the short phrase without a cause.
    QString failedToLoadSaveData(const QString& error) const override
    {
        return QStringLiteral("セーブデータの読み込みに失敗しました: ") + error;
    }
    QString loadingAssets() const override
    {
        return QStringLiteral("アセットを読み込んでいます...");
    }
    QString failedToLoad(const QString& error) const override
    {
        return QStringLiteral("ロードに失敗しました: ") + error;
    }
    // English in every language.
    QString saveDataNotFound() const override { return QStringLiteral("Save data not found"); }

    // The settings screen.
    QString language() const override { return QStringLiteral("言語"); }
    // Each language is named in its own script, so a player who cannot read the current language
    // can still find theirs in the list.
    QString languageName(const QString& code) const override
    {
        // The comparison is exact and case-sensitive. Any code other than "ja", an empty one
        // included, is named English, so a third language needs a branch of its own here.
        return code == u"ja" ? QStringLiteral("日本語") : QStringLiteral("English");
    }
    QString textSpeed() const override { return QStringLiteral("テキスト速度"); }
    QString bgmVolume() const override { return QStringLiteral("BGM音量"); }
    QString seVolume() const override { return QStringLiteral("SE音量"); }
    QString voiceVolume() const override { return QStringLiteral("ボイス音量"); }
    QString showEventLocationHints() const override
    {
        return QStringLiteral("イベント発生場所の表示");
    }
    QString settingsSaveFailed(const QString& error) const override
    {
        return QStringLiteral("設定の保存に失敗しました: ") + error;
    }

    // The new-game screen, MOD selection and the alert card.
    QString familyName() const override { return QStringLiteral("姓"); }
    QString givenName() const override { return QStringLiteral("名"); }
    QString nickname() const override { return QStringLiteral("ニックネーム"); }
    QString familyNameExample() const override { return QStringLiteral("山田"); }
    QString givenNameExample() const override { return QStringLiteral("太郎"); }
    // The word for "example" is inside this text, while the two name examples above are bare
    // names.
    QString nicknameExample() const override { return QStringLiteral("例：タロちゃん"); }
    QString pleaseEnterFamilyName() const override
    {
        return QStringLiteral("姓を入力してください");
    }
    QString pleaseEnterGivenName() const override { return QStringLiteral("名を入力してください"); }
    QString pleaseEnterNickname() const override
    {
        return QStringLiteral("ニックネームを入力してください");
    }
    QString gender() const override { return QStringLiteral("性別"); }
    QString male() const override { return QStringLiteral("男性"); }
    QString female() const override { return QStringLiteral("女性"); }
    QString selectSeason() const override { return QStringLiteral("季節を選択"); }
    QString toModSelection() const override { return QStringLiteral("MOD選択へ"); }
    QString modSelection() const override { return QStringLiteral("MOD選択"); }
    QString selectModsToEnable() const override
    {
        return QStringLiteral("登場させるMODを選択してください");
    }
    QString noModsAvailable() const override { return QStringLiteral("利用可能なMODがありません"); }
    QString pleaseAddMods() const override { return QStringLiteral("MODを追加してください"); }
    QString startGame() const override { return QStringLiteral("ゲーム開始"); }
    QString validationResult() const override { return QStringLiteral("バリデーション結果"); }
    // The suffix 人 counts people, matching the word "characters" in the method's name, although
    // what the player ticks is a list of MODs. Three selected gives "選択済み: 3人".
    QString selectedCharacters(qsizetype count) const override
    {
        return QStringLiteral("選択済み: ") + QString::number(count) + QStringLiteral("人");
    }
    QString failedToStartGame(const QString& error) const override
    {
        return QStringLiteral("ゲームの開始に失敗しました: ") + error;
    }
    // Lists the MODs that share a character with the one in question. The list needs at least one
    // name, since an empty one would leave an empty pair of brackets in the sentence.
    QString sameCharacterAs(const QStringList& otherModNames) const override
    {
        // The separator closes one bracket and opens the next, so only the outermost pair is added
        // here: the opening one in front and the closing one at the start of either ending. Names
        // A and B give "「A」「B」と同じ...". With one other name the choice is between two MODs, so the
        // ending says "either one"; otherwise it says "just one of them".
        return QStringLiteral("「") + otherModNames.join(QStringLiteral("」「")) +
               (otherModNames.size() == 1
                    ? QStringLiteral("」と同じキャラクターです。どちらか一方だけ選択できます")
                    : QStringLiteral("」と同じキャラクターです。どれか一つだけ選択できます"));
    }
    // A plainer form than reportErrors(), with no heavy brackets around the word: 3 gives "エラー
    // (3件)".
    QString errorsFound(qsizetype count) const override
    {
        return QStringLiteral("エラー (") + QString::number(count) + QStringLiteral("件)");
    }
    QString warningsFound(qsizetype count) const override
    {
        return QStringLiteral("警告 (") + QString::number(count) + QStringLiteral("件)");
    }
    // The count is of the findings left out, and the caller works it out: with 8 found and 5 shown
    // it passes 3, which gives "...他3件".
    QString moreFindings(qsizetype count) const override
    {
        return QStringLiteral("...他") + QString::number(count) + QStringLiteral("件");
    }
};

} // namespace velmoria
