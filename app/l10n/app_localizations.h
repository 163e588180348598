#pragma once

#include "models/enums.h"

#include <QLocale>
#include <QString>

#include <cstdint>
#include <memory>

namespace velmoria {

struct GameConfig;
struct ModMetadata;

// The interface texts of one language, each looked up by name. Holders keep the object they
// were given (never a copy), so a service keeps its language for its whole life even when the
// settings change. A text shown the same in every language (a maker notice, a Japanese-only
// message) is still in both tables, the same in each.
class AppLocalizations {
public:
    virtual ~AppLocalizations() = default;
    AppLocalizations(const AppLocalizations&) = delete;
    AppLocalizations& operator=(const AppLocalizations&) = delete;

    // "en" or "ja": the language the object was made for.
    virtual QString localeName() const = 0;

    // The application's name; the window's title and a MOD's name: the content's own text in the
    // table's language (a MOD without an English name keeps its one name).
    virtual QString applicationTitle() const = 0;
    virtual QString windowTitle(const GameConfig& config) const = 0;
    virtual QString modName(const ModMetadata& metadata) const = 0;

    // The subtitles of a MOD in the lists that offer MODs.
    virtual QString modVersionUntested() const = 0;
    virtual QString modTypeOfficialDlc() const = 0;
    virtual QString modTypeOfficial() const = 0;
    virtual QString modTypeUser() const = 0;
    // A DLC that is not official: installed from a package, so not one of the player's own MODs.
    virtual QString modTypeDlc() const = 0;

    // The window that start-up shows when it fails: the headline, the line naming the folder the
    // failure is about, and the button that ends the program.
    virtual QString startUpFailedHeadline() const = 0;
    virtual QString startUpFailedFolder(const QString& folder) const = 0;
    virtual QString quit() const = 0;
    // The game's own start-up failures: a folder it could not make, and a game configuration it
    // could not read, with the cause as the reading reported it.
    virtual QString cannotCreateFolder(const QString& folder) const = 0;
    virtual QString gameConfigUnreadable(const QString& cause) const = 0;

    // The start-up view: its headlines, the text under the spinner, the bar's label (the step
    // with its counts), and the failure with the button that starts again.
    virtual QString initializingGame() const = 0;
    virtual QString checkingMods() const = 0;
    virtual QString loading() const = 0;
    virtual QString progressCount(const QString& step, int done, int total) const = 0;
    virtual QString startUpFailed(const QString& error) const = 0;
    virtual QString retry() const = 0;

    // The title screen: its menu, the version line, the maker notice, and the splash's and the
    // title's stand-in for a logo image that cannot be shown.
    virtual QString newGame() const = 0;
    virtual QString load() const = 0;
    virtual QString settings() const = 0;
    virtual QString modManagement() const = 0;
    virtual QString version(const QString& number) const = 0;
    virtual QString makerNotice() const = 0;
    virtual QString logoPlaceholder() const = 0;

    // The asset preloader's steps with their counts, and its last step.
    virtual QString loadingImages(qsizetype done, qsizetype total) const = 0;
    virtual QString loadingAudio(qsizetype done, qsizetype total) const = 0;
    virtual QString loadingFonts(qsizetype done, qsizetype total) const = 0;
    virtual QString preloadComplete() const = 0;

    // The DLC installer's steps, warning and failures.
    virtual QString installingDlc() const = 0;
    virtual QString validatingDlc() const = 0;
    virtual QString loadingDlc() const = 0;
    virtual QString installationComplete() const = 0;
    virtual QString invalidPackageName() const = 0;
    virtual QString dlcExtractFailed() const = 0;
    virtual QString dlcTooLarge() const = 0;
    // What a package inflates to is over the game's MOD size limit, in mebibytes.
    virtual QString dlcOverSizeLimit(std::int64_t maxMb) const = 0;
    virtual QString installFailed(const QString& error) const = 0;
    virtual QString innerZipFailed(const QString& error) const = 0;
    virtual QString dlcReloadFailed(const QString& error) const = 0;
    virtual QString installWarning(const QString& warning) const = 0;
    virtual QString modJsonNotFound() const = 0;
    virtual QString modIdMissing() const = 0;
    virtual QString modNameMissing() const = 0;
    virtual QString validationFailed(const QString& error) const = 0;

    // A MOD folder that could not be read at all: the description and author of the record that
    // stands in for it, and its error.
    virtual QString modLoadErrorDescription() const = 0;
    virtual QString unknownAuthor() const = 0;
    // The progress's name for a MOD whose record could not be made.
    virtual QString unknownMod() const = 0;
    virtual QString modLoadFailed(const QString& error) const = 0;

    // The interpreter's error page: the failing scene, counted from 1, and its error; an event
    // that could not be loaded (English in every language).
    virtual QString sceneFailed(qsizetype sceneNumber, const QString& error) const = 0;
    virtual QString eventLoadFailed(const QString& error) const = 0;

    // The event screen: its error page (a Japanese heading in every language, the stand-in for
    // a missing message, the button that closes the screen), the prefixes of its own failures
    // and of its scene's layers (Japanese in every language), and the choice dialog's title.
    virtual QString eventErrorHeading() const = 0;
    virtual QString unknownError() const = 0;
    virtual QString back() const = 0;
    virtual QString eventStartFailed(const QString& error) const = 0;
    virtual QString eventTapFailed(const QString& error) const = 0;
    virtual QString eventChoiceFailed(const QString& error) const = 0;
    virtual QString eventCompletionFailed(const QString& error) const = 0;
    virtual QString sceneBackgroundFailed(const QString& error) const = 0;
    virtual QString scenePortraitsFailed(const QString& error) const = 0;
    virtual QString sceneTextBoxFailed(const QString& error) const = 0;
    virtual QString pleaseSelect() const = 0;

    // The names of the times of day and of the weekdays, as every screen that shows the game's
    // day and time names them. A weekday's name is the configuration's, in the table's language.
    virtual QString timeOfDayName(TimeOfDay time) const = 0;
    QString dayOfWeekName(const GameConfig& config, DayOfWeek day) const;

    // Location selection: the header (title, day text, the buttons' tooltips), the bar's two
    // buttons, the skip and return-to-title confirmations, the "No Event" dialog, the notice
    // for a location that has closed since it was picked and the cards' badge.
    virtual QString selectLocation() const = 0;
    virtual QString dayNumber(std::int64_t day) const = 0;
    virtual QString returnToTitle() const = 0;
    virtual QString skip() const = 0;
    virtual QString confirm() const = 0;
    virtual QString cancel() const = 0;
    virtual QString skipLocationSelectionMessage() const = 0;
    virtual QString confirmation() const = 0;
    virtual QString returnToTitleMessage() const = 0;
    virtual QString noEvent() const = 0;
    virtual QString noEventMessage() const = 0;
    virtual QString locationUnavailable() const = 0;
    // The badge of a card where someone's event waits.
    virtual QString eventHintBadge() const = 0;
    // The header's selections left of those at the day's start, and its day with the weekday and
    // the time ("3日目(水曜日) 昼").
    virtual QString selectionsLeft(std::int64_t left, std::int64_t atDayStart) const = 0;
    virtual QString locationDayTime(std::int64_t day, const QString& weekday,
                                    TimeOfDay time) const = 0;

    // The game hub: the status bar's day line (one form in both languages) and actions left, the
    // menu's entries, the save-name dialog with its refusals and outcome.
    QString hubDayLine(std::int64_t day, const QString& weekday) const;
    virtual QString actionsRemaining(std::int64_t actions) const = 0;
    virtual QString menu() const = 0;
    virtual QString save() const = 0;
    virtual QString saveName() const = 0;
    virtual QString enterSaveName() const = 0;
    virtual QString defaultSaveName() const = 0;
    virtual QString store() const = 0;
    virtual QString saved() const = 0;
    virtual QString error() const = 0;
    virtual QString pleaseEnterSaveName() const = 0;
    virtual QString saveFailed() const = 0;
    virtual QString failedToSave(const QString& error) const = 0;

    // The staff roll's one button.
    virtual QString staffRollReturnToTitle() const = 0;

    // The calendar: its title, the season badge's names, its two buttons, and the notice for an
    // autosave that could not be written.
    virtual QString calendar() const = 0;
    virtual QString seasonName(Season season) const = 0;
    virtual QString close() const = 0;
    virtual QString autoSaveFailed(const QString& error) const = 0;

    // Dialogs and the design canvas.
    virtual QString ok() const = 0;
    virtual QString dismiss() const = 0;
    virtual QString invalidDesignResolution() const = 0;
    virtual QString invalidScreenSize() const = 0;

    // The MOD management screen: its tabs, the install tab's buttons, file type and result texts,
    // the validator tab's list, button and report box, and the validator report's lines.
    virtual QString dlcInstallTab() const = 0;
    virtual QString modValidatorTab() const = 0;
    virtual QString selectDlcFile() const = 0;
    virtual QString installDlc() const = 0;
    virtual QString dlcFileTypeLabel() const = 0;
    virtual QString dlcInstallationFailed(const QString& error) const = 0;
    virtual QString dlcInstallSucceeded() const = 0;
    virtual QString dlcInstallNote() const = 0;
    // The same in both languages.
    virtual QString dlcInstallWarningMark() const = 0;
    virtual QString noModsInstalled() const = 0;
    virtual QString selectModToCheck() const = 0;
    virtual QString checkingMod() const = 0;
    virtual QString runCheck() const = 0;
    virtual QString checkResultsPlaceholder() const = 0;
    virtual QString validatingMod() const = 0;
    virtual QString validationCrashed() const = 0;
    virtual QString reportTitle() const = 0;
    virtual QString reportModId() const = 0;
    virtual QString reportModName() const = 0;
    virtual QString reportAuthor() const = 0;
    virtual QString reportVersion() const = 0;
    virtual QString reportPath() const = 0;
    virtual QString reportPassed() const = 0;
    virtual QString reportFailed() const = 0;
    virtual QString reportErrors(qsizetype count) const = 0;
    virtual QString reportWarnings(qsizetype count) const = 0;
    virtual QString reportField() const = 0;
    virtual QString reportFile() const = 0;
    virtual QString reportNoIssues() const = 0;
    // The save and load screens: titles, the slot cards, the autosave notice, the name dialog's
    // overwrite note, and the outcomes of reading the lists, saving and loading.
    virtual QString saveGameTitle() const = 0;
    virtual QString loadGameTitle() const = 0;
    virtual QString emptySlot() const = 0;
    virtual QString autoSave() const = 0;
    virtual QString notCreated() const = 0;
    virtual QString autoSaveNotice() const = 0;
    virtual QString overwriteNote() const = 0;
    virtual QString savedMessage() const = 0;
    virtual QString loadFailed() const = 0;
    virtual QString failedToLoadSaveData(const QString& error) const = 0;
    virtual QString loadingAssets() const = 0;
    virtual QString failedToLoad(const QString& error) const = 0;
    // The cause a failed load names when no save came back (English in every language).
    virtual QString saveDataNotFound() const = 0;

    // The settings screen: its headings, the language names and the notice for a write that
    // failed. Each language is listed by its own name, the same in both tables, so that a player
    // who cannot read the current language still finds their own.
    virtual QString language() const = 0;
    virtual QString languageName(const QString& code) const = 0;
    virtual QString textSpeed() const = 0;
    virtual QString bgmVolume() const = 0;
    virtual QString seVolume() const = 0;
    virtual QString voiceVolume() const = 0;
    virtual QString showEventLocationHints() const = 0;
    virtual QString settingsSaveFailed(const QString& error) const = 0;

    // The new-game screen: the field labels with their examples and the messages for a blank
    // field (the nickname's in Japanese in every language), the gender and season cards, and
    // the button that goes on to MOD selection. The heading is newGame().
    virtual QString familyName() const = 0;
    virtual QString givenName() const = 0;
    virtual QString nickname() const = 0;
    virtual QString familyNameExample() const = 0;
    virtual QString givenNameExample() const = 0;
    virtual QString nicknameExample() const = 0;
    virtual QString pleaseEnterFamilyName() const = 0;
    virtual QString pleaseEnterGivenName() const = 0;
    virtual QString pleaseEnterNickname() const = 0;
    virtual QString gender() const = 0;
    virtual QString male() const = 0;
    virtual QString female() const = 0;
    virtual QString selectSeason() const = 0;
    virtual QString toModSelection() const = 0;

    // MOD selection: heading, instruction, count line, the empty list, the start button, the
    // loading view's message, the failed start, and the warning of two MODs that bring the same
    // character.
    virtual QString modSelection() const = 0;
    virtual QString selectModsToEnable() const = 0;
    virtual QString selectedCharacters(qsizetype count) const = 0;
    virtual QString noModsAvailable() const = 0;
    virtual QString pleaseAddMods() const = 0;
    virtual QString startGame() const = 0;
    virtual QString failedToStartGame(const QString& error) const = 0;
    // The note on a MOD whose character other listed MODs bring too: "the two" for one other,
    // "them" for more.
    virtual QString sameCharacterAs(const QStringList& otherModNames) const = 0;

    // The alert card of a MOD's validation findings.
    virtual QString validationResult() const = 0;
    virtual QString errorsFound(qsizetype count) const = 0;
    virtual QString warningsFound(qsizetype count) const = 0;
    virtual QString moreFindings(qsizetype count) const = 0;

protected:
    AppLocalizations() = default;
};

// The English table: what is shown where a language has no table of its own.
std::shared_ptr<const AppLocalizations> englishLocalizations();

// The one language rule: the table of a settings language code. Only the bare codes the
// settings write name a table, "en" and "ja" (QLocale would also read "EN" or "ja_JP"); any
// other code starts in English, unless the caller needs to tell it apart (`otherwise`).
std::shared_ptr<const AppLocalizations>
localizationsFor(const QString& language,
                 std::shared_ptr<const AppLocalizations> otherwise = englishLocalizations());

// The texts of the locale's language: English for "en", Japanese for "ja", whatever the
// territory. Any other language throws VelmoriaException.
std::shared_ptr<const AppLocalizations> lookupAppLocalizations(const QLocale& locale);

} // namespace velmoria
