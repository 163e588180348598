/*
 * Supplies the English wording behind the AppLocalizations interface. It also serves codes that
 * name no table, because englishLocalizations() creates this class and localizationsFor() falls
 * back on that by default. Many methods return a fixed literal; the rest join a literal with the
 * caller's error, name or count, or read the English field of the configuration or a MOD's
 * metadata. No state is kept, so calls may come in any order and a result depends on its arguments
 * alone. Wording is shared in one place: locationDayTime() builds on dayNumber() and
 * timeOfDayName(), so a change to either shows there too.
 */
#pragma once

#include "l10n/app_localizations.h"
#include "models/game_config.h"
#include "models/mod_metadata.h"

namespace velmoria {

// The class can be created only while each pure virtual of the base has an override here. A text
// added to the interface therefore needs an entry in this table as well, or the make_shared calls
// in app_localizations.cpp stop compiling. Marking each method `override` turns a signature that
// has drifted from the base into a compile error instead of a new, uncalled method.
class AppLocalizationsEn : public AppLocalizations {
public:
    // More than a label: dayOfWeekName() in the base class passes this code to the configuration
    // to choose a weekday's name, so a different value here would also change which weekday names
    // appear among the English texts.
    QString localeName() const override { return QStringLiteral("en"); }

    QString applicationTitle() const override { return QStringLiteral("Velmoria"); }
    QString modName(const ModMetadata& metadata) const override
    {
        // The fallback applies only when no English name is set at all. A name that is set but
        // empty counts as set and comes back empty, without falling back to modName.
        return metadata.modNameEn.value_or(metadata.modName);
    }
    // Unlike modName(), this has no second choice: whatever gameTitleEn holds is returned as it
    // is, even when it is empty.
    QString windowTitle(const GameConfig& config) const override { return config.gameTitleEn; }

    QString modVersionUntested() const override { return QStringLiteral("Untested Version"); }
    QString modTypeOfficialDlc() const override { return QStringLiteral("Official MOD DLC"); }
    QString modTypeOfficial() const override { return QStringLiteral("Official MOD"); }
    QString modTypeUser() const override { return QStringLiteral("User MOD"); }
    QString modTypeDlc() const override { return QStringLiteral("DLC"); }

    QString startUpFailedHeadline() const override
    {
        return QStringLiteral("The game could not start");
    }
    QString startUpFailedFolder(const QString& folder) const override
    {
        return QStringLiteral("Folder: ") + folder;
    }
    QString quit() const override { return QStringLiteral("Quit"); }
    QString cannotCreateFolder(const QString& folder) const override
    {
        return QStringLiteral("Cannot create the folder ") + folder;
    }
    // The cause goes last, after the sentence that names the file and says it is needed, so a long
    // or multi-line reason does not split the fixed part. The same holds for the other texts here
    // that end in an error: the caller passes the bare cause, since the lead-in and its colon are
    // added here.
    QString gameConfigUnreadable(const QString& cause) const override
    {
        return QStringLiteral(
                   "Failed to load game_config.json. This file is required to run the game: ") +
               cause;
    }

    QString initializingGame() const override { return QStringLiteral("Initializing game..."); }
    QString checkingMods() const override { return QStringLiteral("Checking MODs..."); }
    QString loading() const override { return QStringLiteral("Loading..."); }
    QString startUpFailed(const QString& error) const override
    {
        return QStringLiteral("Failed to initialize game: ") + error;
    }
    // The step keeps its own punctuation, and only the bracketed counts are added: "Loading..."
    // with 2 and 5 gives "Loading... (2/5)".
    QString progressCount(const QString& step, int done, int total) const override
    {
        return QStringLiteral("%1 (%2/%3)").arg(step).arg(done).arg(total);
    }
    QString retry() const override { return QStringLiteral("Retry"); }

    QString newGame() const override { return QStringLiteral("New Game"); }
    QString load() const override { return QStringLiteral("Load"); }
    QString settings() const override { return QStringLiteral("Settings"); }
    QString modManagement() const override { return QStringLiteral("MOD Management"); }
    QString version(const QString& number) const override
    {
        // The literal ends in a space, so the caller passes the bare number: "1.2" gives "Version
        // 1.2". reportVersion() has the same word without the space, because it is a label on its
        // own.
        return QStringLiteral("Version ") + number;
    }
    QString makerNotice() const override { return QStringLiteral("© Velmoria Project"); }
    QString logoPlaceholder() const override { return QStringLiteral("LOGO"); }

    QString loadingImages(qsizetype done, qsizetype total) const override
    {
        // Each arg() call fills the lowest-numbered marker still left, so the order of the calls
        // decides which count lands where: done = 3 and total = 10 give "(3/10)". The counts are
        // only printed, never divided, so a total of 0 is harmless and shows "(0/0)". The audio
        // and font steps work the same way.
        return QStringLiteral("Loading images... (%1/%2)").arg(done).arg(total);
    }
    QString loadingAudio(qsizetype done, qsizetype total) const override
    {
        return QStringLiteral("Loading audio... (%1/%2)").arg(done).arg(total);
    }
    QString loadingFonts(qsizetype done, qsizetype total) const override
    {
        return QStringLiteral("Loading fonts... (%1/%2)").arg(done).arg(total);
    }
    QString preloadComplete() const override { return QStringLiteral("Complete"); }

    QString installingDlc() const override { return QStringLiteral("Installing DLC..."); }
    QString validatingDlc() const override { return QStringLiteral("Validating DLC..."); }
    QString loadingDlc() const override { return QStringLiteral("Loading DLC..."); }
    QString installationComplete() const override
    {
        return QStringLiteral("Installation complete");
    }
    QString invalidPackageName() const override { return QStringLiteral("Invalid filename"); }
    QString dlcExtractFailed() const override
    {
        return QStringLiteral("Failed to extract DLC file");
    }
    // The limit is part of the sentence and no argument carries it. If the limit this message
    // reports ever changes, the text has to be edited by hand, in each table; dlcOverSizeLimit()
    // takes its number from the caller instead.
    QString dlcTooLarge() const override
    {
        return QStringLiteral("DLC file exceeds the size limit of 2 GiB");
    }
    QString dlcOverSizeLimit(std::int64_t maxMb) const override
    {
        // The number is printed without conversion, so it must already be in the unit the
        // interface asks for: 500 gives "500 MB", while a count of bytes would be shown as if it
        // were that many MB.
        return QStringLiteral("DLC content exceeds the size limit of %1 MB").arg(maxMb);
    }
    QString installFailed(const QString& error) const override
    {
        return QStringLiteral("Error occurred during installation: ") + error;
    }
    QString innerZipFailed(const QString& error) const override
    {
        return QStringLiteral("Failed to extract inner ZIP: ") + error;
    }
    QString dlcReloadFailed(const QString& error) const override
    {
        return QStringLiteral("Failed to reload DLC: ") + error;
    }
    QString installWarning(const QString& warning) const override
    {
        return QStringLiteral("Warning: ") + warning;
    }
    QString modJsonNotFound() const override { return QStringLiteral("mod.json not found"); }
    QString modIdMissing() const override { return QStringLiteral("mod_id is not specified"); }
    QString modNameMissing() const override { return QStringLiteral("mod_name is not specified"); }
    QString validationFailed(const QString& error) const override
    {
        return QStringLiteral("Error occurred during validation: ") + error;
    }

    QString modLoadErrorDescription() const override { return QStringLiteral("Error loading MOD"); }
    QString unknownAuthor() const override { return QStringLiteral("Unknown"); }
    QString unknownMod() const override { return QStringLiteral("Unknown MOD"); }
    // Japanese in every language.
    QString modLoadFailed(const QString& error) const override
    {
        return QStringLiteral("MODの読み込みに失敗しました: ") + error;
    }

    // Japanese in every language.
    QString sceneFailed(qsizetype sceneNumber, const QString& error) const override
    {
        // The number is filled in before the error is appended. The error therefore never passes
        // through arg(), and a "%1" inside it stays as written. The number is shown as passed,
        // with nothing added here, so the caller does the counting from 1.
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
    QString back() const override { return QStringLiteral("Back"); }
    // Japanese in every language.
    QString eventStartFailed(const QString& error) const override
    {
        // The lead-in ends in a line break rather than a space, which puts the error on a line of
        // its own. The other event and scene failures below follow this pattern, so their result
        // has at least two lines and needs a place that can show them.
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
    QString pleaseSelect() const override { return QStringLiteral("Please select"); }

    QString timeOfDayName(TimeOfDay time) const override
    {
        // There is no default case, so a compiler that checks enum switches can point out a time
        // of day added later without a name.
        switch (time) {
        case TimeOfDay::earlyMorning:
            return QStringLiteral("Early Morning");
        case TimeOfDay::morning:
            return QStringLiteral("Morning");
        case TimeOfDay::afternoon:
            return QStringLiteral("Afternoon");
        case TimeOfDay::evening:
            return QStringLiteral("Evening");
        case TimeOfDay::night:
            return QStringLiteral("Night");
        case TimeOfDay::dayEnd:
            return QStringLiteral("End of Day");
        case TimeOfDay::beforeDayChange:
            return QStringLiteral("Before Day Change");
        case TimeOfDay::afterDayChange:
            return QStringLiteral("After Day Change");
        }
        // Reached only by a value outside the listed ones. The result is then a null QString,
        // which is shown as blank text; in locationDayTime() it leaves the part after the last
        // space empty.
        return {};
    }

    QString selectLocation() const override { return QStringLiteral("Select Location"); }
    QString dayNumber(std::int64_t day) const override
    {
        // The number comes after the word, as in "Day 3", and has no digit grouping, so 1200 reads
        // "Day 1200". locationDayTime() starts with this text, so a change of form here alters the
        // header as well.
        return QStringLiteral("Day ") + QString::number(day);
    }
    QString returnToTitle() const override { return QStringLiteral("Return to Title"); }
    QString skip() const override { return QStringLiteral("Skip"); }
    QString confirm() const override { return QStringLiteral("Confirm"); }
    QString cancel() const override { return QStringLiteral("Cancel"); }
    QString skipLocationSelectionMessage() const override
    {
        return QStringLiteral("Skip location selection and advance time?");
    }
    QString confirmation() const override { return QStringLiteral("Confirmation"); }
    QString returnToTitleMessage() const override
    {
        return QStringLiteral("Return to title?\n(Unsaved data will be lost)");
    }
    QString noEvent() const override { return QStringLiteral("No Event"); }
    QString noEventMessage() const override
    {
        return QStringLiteral("Nothing special happened here.");
    }
    QString locationUnavailable() const override
    {
        return QStringLiteral("The selected location is not available at this time.");
    }
    QString eventHintBadge() const override { return QStringLiteral("NEW"); }
    QString selectionsLeft(std::int64_t left, std::int64_t atDayStart) const override
    {
        // Remaining selections come first, then the number at the day's start: 2 of 3 reads "2 /
        // 3". Neither value is checked or limited, so a negative or larger first number would be
        // shown as it is.
        return QStringLiteral("%1 / %2").arg(left).arg(atDayStart);
    }
    QString locationDayTime(std::int64_t day, const QString& weekday, TimeOfDay time) const override
    {
        // The three texts go into one arg() call, which replaces the markers in a single pass. A
        // percent sign in the configured weekday name is therefore not taken for a marker, as it
        // could be with chained calls. Day 3, "Wednesday" and afternoon give "Day 3(Wednesday)
        // Afternoon", with no space before the bracket.
        return QStringLiteral("%1(%2) %3").arg(dayNumber(day), weekday, timeOfDayName(time));
    }

    QString actionsRemaining(std::int64_t actions) const override
    {
        // "action(s)" covers each count with one form, so 0, 1 and 5 need no separate wording and
        // no plural rule is applied.
        return QStringLiteral("Remaining: %1 action(s)").arg(actions);
    }
    QString menu() const override { return QStringLiteral("Menu"); }
    QString save() const override { return QStringLiteral("Save"); }
    QString saveName() const override { return QStringLiteral("Save Name"); }
    QString enterSaveName() const override { return QStringLiteral("Enter save name"); }
    QString defaultSaveName() const override { return QStringLiteral("Save Data"); }
    // Reads the same as save() in English but is an entry of its own, so a table for another
    // language can word the two apart. Merging them would take that away.
    QString store() const override { return QStringLiteral("Save"); }
    QString saved() const override { return QStringLiteral("Saved"); }
    QString error() const override { return QStringLiteral("Error"); }
    QString pleaseEnterSaveName() const override
    {
        return QStringLiteral("Please enter a save name");
    }
    QString saveFailed() const override { return QStringLiteral("Save Failed"); }
    QString failedToSave(const QString& error) const override
    {
        // The cause follows the colon directly; an empty error leaves the sentence ending in ": ".
        return QStringLiteral("Failed to save: ") + error;
    }

    // Kept apart from returnToTitle() although the English is equal, so rewording one button
    // leaves the other unchanged.
    QString staffRollReturnToTitle() const override { return QStringLiteral("Return to Title"); }

    QString calendar() const override { return QStringLiteral("Calendar"); }
    QString seasonName(Season season) const override
    {
        switch (season) {
        case Season::spring:
            return QStringLiteral("Spring");
        case Season::summer:
            return QStringLiteral("Summer");
        case Season::autumn:
            return QStringLiteral("Autumn");
        case Season::winter:
            // Winter leaves the switch and takes the return below it. A value outside the four
            // seasons ends there too and is called "Winter", unlike timeOfDayName(), which gives a
            // null string for a value it does not know. The badge thus has a text in either case.
            break;
        }
        return QStringLiteral("Winter");
    }
    QString close() const override { return QStringLiteral("Close"); }
    QString autoSaveFailed(const QString& error) const override
    {
        return QStringLiteral("Auto save failed: ") + error;
    }

    QString ok() const override { return QStringLiteral("OK"); }
    QString dismiss() const override { return QStringLiteral("Dismiss"); }
    // Japanese in every language.
    QString invalidDesignResolution() const override
    {
        return QStringLiteral("エラー: 無効な設計解像度");
    }
    QString invalidScreenSize() const override
    {
        return QStringLiteral("エラー: 無効な画面サイズ");
    }

    // The MOD management screen.
    QString dlcInstallTab() const override { return QStringLiteral("Add/Install DLC"); }
    QString modValidatorTab() const override { return QStringLiteral("MOD Validator"); }
    QString selectDlcFile() const override { return QStringLiteral("Select DLC File"); }
    QString installDlc() const override { return QStringLiteral("Install"); }
    QString dlcFileTypeLabel() const override { return QStringLiteral("DLC Package"); }
    QString dlcInstallationFailed(const QString& error) const override
    {
        return QStringLiteral("Installation failed: ") + error;
    }
    QString dlcInstallSucceeded() const override
    {
        return QStringLiteral("DLC installation successful");
    }
    QString dlcInstallNote() const override
    {
        return QStringLiteral(
            "* Active games are not affected. The DLC will be available from new games.");
    }
    // The brackets are part of the text, so whoever joins the mark to a result line adds none.
    QString dlcInstallWarningMark() const override { return QStringLiteral("（警告あり）"); }
    QString noModsInstalled() const override { return QStringLiteral("No MODs installed"); }
    QString selectModToCheck() const override { return QStringLiteral("Select a MOD to check"); }
    QString checkingMod() const override { return QStringLiteral("Checking..."); }
    QString runCheck() const override { return QStringLiteral("Run Check"); }
    QString checkResultsPlaceholder() const override
    {
        return QStringLiteral("Check results will be displayed here");
    }
    QString validatingMod() const override { return QStringLiteral("Validating..."); }
    QString validationCrashed() const override
    {
        return QStringLiteral("Error: An issue occurred during validation");
    }
    QString reportTitle() const override { return QStringLiteral("MOD Validation Results"); }
    QString reportModId() const override { return QStringLiteral("MOD ID"); }
    QString reportModName() const override { return QStringLiteral("MOD Name"); }
    QString reportAuthor() const override { return QStringLiteral("Author"); }
    QString reportVersion() const override { return QStringLiteral("Version"); }
    QString reportPath() const override { return QStringLiteral("Path"); }
    QString reportPassed() const override { return QStringLiteral("✅ Validation Passed"); }
    QString reportFailed() const override { return QStringLiteral("❌ Validation Failed"); }
    QString reportErrors(qsizetype count) const override
    {
        // The report's headings carry the count in the same line: 3 gives "【Errors】 (3 found)". A
        // count of 0 still produces a heading, so leaving out an empty section is up to the
        // caller. The alert card has its own plainer form in errorsFound().
        return QStringLiteral("【Errors】 (%1 found)").arg(count);
    }
    QString reportWarnings(qsizetype count) const override
    {
        return QStringLiteral("【Warnings】 (%1 found)").arg(count);
    }
    QString reportField() const override { return QStringLiteral("Field"); }
    QString reportFile() const override { return QStringLiteral("File"); }
    QString reportNoIssues() const override { return QStringLiteral("No issues found."); }
    // The save and load screens.
    QString saveGameTitle() const override { return QStringLiteral("Save Game"); }
    QString loadGameTitle() const override { return QStringLiteral("Load Game"); }
    QString emptySlot() const override { return QStringLiteral("Empty Slot"); }
    QString autoSave() const override { return QStringLiteral("Auto Save"); }
    QString notCreated() const override { return QStringLiteral("Not Created"); }
    QString autoSaveNotice() const override
    {
        return QStringLiteral("Auto save is saved automatically. Manual editing is not allowed.");
    }
    QString overwriteNote() const override
    {
        return QStringLiteral("This will overwrite existing save data");
    }
    QString savedMessage() const override { return QStringLiteral("Game data saved successfully"); }
    QString loadFailed() const override { return QStringLiteral("Load Failed"); }
    QString failedToLoadSaveData(const QString& error) const override
    {
        return QStringLiteral("Failed to load save data: ") + error;
    }
    QString loadingAssets() const override { return QStringLiteral("Loading assets..."); }
    QString failedToLoad(const QString& error) const override
    {
        return QStringLiteral("Failed to load: ") + error;
    }
    // English in every language.
    QString saveDataNotFound() const override { return QStringLiteral("Save data not found"); }

    // The settings screen.
    QString language() const override { return QStringLiteral("Language"); }
    QString languageName(const QString& code) const override
    {
        // The comparison is exact and has only two outcomes: "ja" gives the Japanese name, and any
        // other code, including "JA" or an empty one, gives "English". A further language needs
        // its own branch here, or it would be listed under the name of English.
        return code == u"ja" ? QStringLiteral("日本語") : QStringLiteral("English");
    }
    QString textSpeed() const override { return QStringLiteral("Text Speed"); }
    QString bgmVolume() const override { return QStringLiteral("BGM Volume"); }
    QString seVolume() const override { return QStringLiteral("SE Volume"); }
    QString voiceVolume() const override { return QStringLiteral("Voice Volume"); }
    QString showEventLocationHints() const override
    {
        return QStringLiteral("Show event location hints");
    }
    QString settingsSaveFailed(const QString& error) const override
    {
        return QStringLiteral("Failed to save settings: ") + error;
    }

    // The new-game screen, MOD selection and the alert card.
    QString familyName() const override { return QStringLiteral("Family Name"); }
    QString givenName() const override { return QStringLiteral("Given Name"); }
    QString nickname() const override { return QStringLiteral("Nickname"); }
    QString familyNameExample() const override { return QStringLiteral("Yamada"); }
    QString givenNameExample() const override { return QStringLiteral("Taro"); }
    // The "e.g. " is part of this example, while the two name examples above are bare names. A
    // prefix added by the field would appear twice here.
    QString nicknameExample() const override { return QStringLiteral("e.g. Taro-chan"); }
    QString pleaseEnterFamilyName() const override
    {
        return QStringLiteral("Please enter family name");
    }
    QString pleaseEnterGivenName() const override
    {
        return QStringLiteral("Please enter given name");
    }
    QString pleaseEnterNickname() const override
    {
        // Japanese on purpose, as the interface states for this message, so it is not an entry
        // that was left untranslated.
        return QStringLiteral("ニックネームを入力してください");
    }
    QString gender() const override { return QStringLiteral("Gender"); }
    QString male() const override { return QStringLiteral("Male"); }
    QString female() const override { return QStringLiteral("Female"); }
    QString selectSeason() const override { return QStringLiteral("Select Season"); }
    QString toModSelection() const override { return QStringLiteral("To MOD Selection"); }
    QString modSelection() const override { return QStringLiteral("MOD Selection"); }
    QString selectModsToEnable() const override { return QStringLiteral("Select MODs to enable"); }
    QString noModsAvailable() const override { return QStringLiteral("No MODs available"); }
    QString pleaseAddMods() const override { return QStringLiteral("Please add MODs"); }
    QString startGame() const override { return QStringLiteral("Start Game"); }
    QString validationResult() const override { return QStringLiteral("Validation Result"); }
    QString selectedCharacters(qsizetype count) const override
    {
        // The number is joined as plain digits and "character(s)" serves for one or many: 2 gives
        // "Selected: 2 character(s)", and an empty selection still reads "Selected: 0
        // character(s)".
        return QStringLiteral("Selected: ") + QString::number(count) +
               QStringLiteral(" character(s)");
    }
    QString failedToStartGame(const QString& error) const override
    {
        return QStringLiteral("Failed to start game: ") + error;
    }
    QString sameCharacterAs(const QStringList& otherModNames) const override
    {
        // The opening quote stands in the first literal and the closing one in the last, so the
        // separator has to close one name and open the next. Names A and B give: Same character as
        // "A", "B": only one of them can be selected. The list leaves out the MOD that carries the
        // note, which is why a single name means "the two". It should hold at least one name: an
        // empty list would print an empty pair of quotes.
        return QStringLiteral("Same character as \"") +
               otherModNames.join(QStringLiteral("\", \"")) +
               (otherModNames.size() == 1
                    ? QStringLiteral("\": only one of the two can be selected")
                    : QStringLiteral("\": only one of them can be selected"));
    }
    QString errorsFound(qsizetype count) const override
    {
        // Gives "Errors (3 found)" for 3, without the heavy brackets of reportErrors(). The two
        // wordings are separate entries, so a change to the card does not reach the report.
        return QStringLiteral("Errors (") + QString::number(count) + QStringLiteral(" found)");
    }
    QString warningsFound(qsizetype count) const override
    {
        return QStringLiteral("Warnings (") + QString::number(count) + QStringLiteral(" found)");
    }
    QString moreFindings(qsizetype count) const override
    {
        // The sentence reads as the number left out, so the caller passes the rest and not the
        // total: with 5 findings and 3 shown, 2 gives "...2 more". A count of 0 is not filtered
        // and would read "...0 more".
        return QStringLiteral("...") + QString::number(count) + QStringLiteral(" more");
    }
};

} // namespace velmoria
