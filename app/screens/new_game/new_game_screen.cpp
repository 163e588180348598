/*
 * Holds the state behind the form that starts a new game and hands a finished Player and a Season
 * to the character selection. Once inserted, the screen reads the available seasons, starts its
 * music, sets the hints and later fills the fields from a settings read. Setters, choices and
 * prefill write the same members and emit changed(), on which QML rereads its properties. The
 * gender has to be set before names are looked up, since each lookup reads selectedGender_ at that
 * moment. After a wait a coroutine goes on only if the screen still exists and is shown.
 */
#include "screens/new_game/new_game_screen.h"

#include "async/run_detached.h"
#include "core/background_manager.h"
#include "l10n/app_localizations.h"
#include "models/content_language.h"
#include "models/enum_info.h"
#include "models/game_state.h"
#include "models/unicode.h"
#include "navigation/navigator.h"
#include "navigation/screen_music.h"
#include "screens/new_game/character_selection_screen.h"
#include "services/audio_service.h"
#include "services/storage_service.h"
#include "services/system_loader.h"
#include "widgets/qml_list.h"

#include <QPointer>

namespace velmoria {

namespace {

// The name cut to the limit, never between the halves of a surrogate pair: a text field cut at
// its maximum length may end in half of one.
QString withinLimit(const QString& name)
{
    // A name of 15 letters and one emoji of two units has 17 units; a cut at 16 would end in the
    // emoji's first half, so 15 units remain. A shorter name that ends in a lone high half loses
    // that half too.
    qsizetype length = std::min<qsizetype>(name.size(), NewGameScreenState::nameLengthLimit());
    if (length > 0 && name.at(length - 1).isHighSurrogate())
        --length;
    return name.left(length);
}

bool isBlank(const QString& text)
{
    // The same trim as in startGame, so a field that counts as filled here also passes the check
    // there.
    return trimUnicode(text).isEmpty();
}

} // namespace

NewGameScreenState::NewGameScreenState(const ScreenContext& context, QObject* parent)
    : ScreenState(context, parent)
{
}

BackgroundViewData NewGameScreenState::background() const
{
    // A throw while the background is looked up or built ends as default view data instead of
    // leaving a getter that QML calls.
    try {
        const BackgroundManager& manager = *context().backgrounds;
        return buildBackgroundWidgetSync(manager, manager.getUiBackground(screenKey), std::nullopt,
                                         std::nullopt, screenKey);
    } catch (const std::exception&) {
        return {};
    }
}

QString NewGameScreenState::heading() const
{
    return texts()->newGame();
}

QString NewGameScreenState::familyNameLabel() const
{
    return texts()->familyName();
}

QString NewGameScreenState::givenNameLabel() const
{
    return texts()->givenName();
}

QString NewGameScreenState::nicknameLabel() const
{
    return texts()->nickname();
}

QString NewGameScreenState::genderLabel() const
{
    return texts()->gender();
}

QString NewGameScreenState::maleLabel() const
{
    return texts()->male();
}

QString NewGameScreenState::femaleLabel() const
{
    return texts()->female();
}

QString NewGameScreenState::seasonLabel() const
{
    return texts()->selectSeason();
}

QString NewGameScreenState::startLabel() const
{
    return texts()->toModSelection();
}

void NewGameScreenState::setFamilyName(const QString& text)
{
    const QString name = withinLimit(text);
    // Compared after the cut, so text that differs from the stored name only past the limit emits
    // nothing. The message of the field is left alone here; it stays until the next start attempt.
    if (name == familyName_)
        return;
    familyName_ = name;
    emit changed();
}

void NewGameScreenState::setGivenName(const QString& text)
{
    const QString name = withinLimit(text);
    if (name == givenName_)
        return;
    givenName_ = name;
    emit changed();
}

void NewGameScreenState::setNickname(const QString& text)
{
    const QString name = withinLimit(text);
    if (name == nickname_)
        return;
    nickname_ = name;
    emit changed();
}

QString NewGameScreenState::familyNameHint() const
{
    // Each hint falls back by itself: a configured set with an empty nickname still supplies the
    // other two.
    return placeholderFamilyName_.isEmpty() ? texts()->familyNameExample() : placeholderFamilyName_;
}

QString NewGameScreenState::givenNameHint() const
{
    return placeholderGivenName_.isEmpty() ? texts()->givenNameExample() : placeholderGivenName_;
}

QString NewGameScreenState::nicknameHint() const
{
    return placeholderNickname_.isEmpty() ? texts()->nicknameExample() : placeholderNickname_;
}

QList<SeasonEntry> NewGameScreenState::seasons() const
{
    const auto table = texts();
    QList<SeasonEntry> entries;
    // enumName here and enumFromName in chooseSeason have to stay inverse, or a choice made in QML
    // would be dropped as unknown.
    for (const Season season : availableSeasons_)
        entries.append({enumName(season), table->seasonName(season)});
    return entries;
}

QVariantList NewGameScreenState::seasonItems() const
{
    return toQmlList(seasons());
}

QString NewGameScreenState::selectedSeasonId() const
{
    // Spelled like the ids in seasons(), so the view can find the chosen entry by comparing
    // strings.
    return selectedSeason_ ? enumName(*selectedSeason_) : QString();
}

bool NewGameScreenState::canStart() const
{
    return selectedSeason_ && !isBlank(familyName_) && !isBlank(givenName_) && !isBlank(nickname_);
}

bool NewGameScreenState::japanese() const
{
    return readsJapaneseContent(texts()->localeName());
}

std::optional<DefaultNames> NewGameScreenState::configuredNames() const
{
    try {
        return context().systemData->playerConfig.getDefaultNames(selectedGender_);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void NewGameScreenState::setFields(const QString& family, const QString& given, const QString& nick)
{
    // Stored and configured names get the same cut as typed ones, since they may be longer than
    // the limit. One signal covers all three fields.
    familyName_ = withinLimit(family);
    givenName_ = withinLimit(given);
    nickname_ = withinLimit(nick);
    emit changed();
}

void NewGameScreenState::inserted()
{
    try {
        availableSeasons_ = context().systemData->gameConfig.availableSeasons;
    } catch (const std::exception&) {
        availableSeasons_ = {};
    }
    // An empty list leaves selectedSeason_ as it was, which is empty on the first show; canStart()
    // is then false and startGame ends before it builds a player.
    if (!availableSeasons_.isEmpty())
        selectedSeason_ = availableSeasons_.first();
    emit changed();
    runDetached(playUiScreenBgm(context(), screenKey),
                QStringLiteral("The new-game screen's music"));
    // A later insertion must not overwrite what the player has typed, so only the first one
    // prefills.
    if (!defaultsApplied_) {
        defaultsApplied_ = true;
        // The hints need no file read, so they can stand in the empty fields while the settings
        // are still loading.
        updatePlaceholderNames();
        runDetached(loadAndSetDefaultNames(), QStringLiteral("The new-game screen's prefill"));
    }
}

void NewGameScreenState::updatePlaceholderNames()
{
    const std::optional<DefaultNames> names = configuredNames();
    if (!names || !isShown())
        return;
    const bool ja = japanese();
    placeholderFamilyName_ = ja ? names->familyNameJa : names->familyNameEn;
    placeholderGivenName_ = ja ? names->givenNameJa : names->givenNameEn;
    placeholderNickname_ = ja ? names->nicknameJa : names->nicknameEn;
    emit changed();
}

void NewGameScreenState::setDefaultNamesFromConfig()
{
    const std::optional<DefaultNames> names = configuredNames();
    if (!names || !isShown())
        return;
    if (japanese())
        setFields(names->familyNameJa, names->givenNameJa, names->nicknameJa);
    else
        setFields(names->familyNameEn, names->givenNameEn, names->nicknameEn);
}

QCoro::Task<> NewGameScreenState::loadAndSetDefaultNames()
{
    // The screen may be destroyed while the read is pending. The pointer is null then, and it is
    // tested before a member is used again.
    const QPointer<NewGameScreenState> self(this);
    std::optional<AppSettings> stored;
    // A failed read leaves stored empty, and the configured defaults are used as if nothing had
    // been remembered.
    try {
        QCoro::Task<AppSettings> reading = context().storage->loadSettings();
        stored = co_await std::move(reading);
    } catch (const std::exception&) {
    }
    if (!self || !self->isShown())
        co_return;
    // The gender selected now, not when the read began: the last of quick changes wins.
    if (stored && stored->lastUsedPlayerNames) {
        if (const LastUsedPlayerName* last = stored->lastUsedPlayerNames->find(selectedGender_)) {
            // The names are taken together or not at all: an entry with a family and a given name
            // but an empty nickname falls through to the configured set, so the two sources never
            // mix.
            if (!last->familyName.isEmpty() && !last->givenName.isEmpty() &&
                !last->nickname.isEmpty()) {
                setFields(last->familyName, last->givenName, last->nickname);
                co_return;
            }
        }
    }
    setDefaultNamesFromConfig();
}

void NewGameScreenState::chooseGender(bool isFemale)
{
    const Gender gender = isFemale ? Gender::female : Gender::male;
    playClickSeAndExecute([this, gender] {
        // Only a change of gender refills the names; the one already chosen keeps what was typed.
        if (gender == selectedGender_)
            return;
        // Set before the two calls below, which would otherwise look up the previous gender's
        // names. Going from male to female and back before either read ends gives two reads that
        // both fill in the male names.
        selectedGender_ = gender;
        emit changed();
        updatePlaceholderNames();
        runDetached(loadAndSetDefaultNames(), QStringLiteral("The new-game screen's prefill"));
    });
}

void NewGameScreenState::chooseSeason(const QString& seasonId)
{
    const std::optional<Season> season = enumFromName<Season>(seasonId);
    // An unknown id or a season outside the configured list is dropped before the click, so it
    // makes no sound.
    if (!season || !availableSeasons_.contains(*season))
        return;
    playClickSeAndExecute([this, season] {
        selectedSeason_ = season;
        emit changed();
    });
}

void NewGameScreenState::pressStart()
{
    // canStart() is not asked here: a press with a blank name has to reach startGame, which sets
    // the messages.
    playClickSeAndExecute([this] { runDetached(startGame(), QStringLiteral("A new game")); });
}

void NewGameScreenState::pressBack()
{
    playClickSeAndExecute([this] { closeSelf(); });
}

void NewGameScreenState::handleBackRequest()
{
    pressBack();
}

QCoro::Task<> NewGameScreenState::startGame()
{
    if (starting_)
        co_return;
    // The trimmed copies go into the player and the settings, while the fields keep the text as
    // typed: " A " is stored as "A".
    const QString family = trimUnicode(familyName_);
    const QString given = trimUnicode(givenName_);
    const QString nick = trimUnicode(nickname_);
    // All three messages are set anew at each attempt, so a field filled since the last one loses
    // its message while one still blank keeps its own.
    familyNameMessage_ = family.isEmpty() ? texts()->pleaseEnterFamilyName() : QString();
    givenNameMessage_ = given.isEmpty() ? texts()->pleaseEnterGivenName() : QString();
    nicknameMessage_ = nick.isEmpty() ? texts()->pleaseEnterNickname() : QString();
    emit changed();
    // A missing season also ends the attempt, without a message of its own. starting_ is still
    // false here, so the form can be corrected and sent again.
    if (family.isEmpty() || given.isEmpty() || nick.isEmpty() || !selectedSeason_)
        co_return;
    // Copied before starting_ is set: if reading the configuration throws, the button is not left
    // disabled.
    const PlayerConfig config = context().systemData->playerConfig;
    // Nothing sets this back, so one screen starts at most one game.
    starting_ = true;
    emit changed();
    Player player;
    player.familyName = family;
    player.givenName = given;
    player.nickname = nick;
    player.gender = selectedGender_;
    player.age = config.defaultAge;
    player.gradeJa = config.gradeJa;
    player.gradeEn = config.gradeEn;
    // Player and season are complete before the wait, so a name, gender or season changed while
    // the settings are written does not alter this game.
    const Season season = *selectedSeason_;

    const QPointer<NewGameScreenState> self(this);
    try {
        // A named local: g++ 12 destroys a temporary of a co_await expression twice.
        QCoro::Task<> storing =
            context().storage->saveLastUsedPlayerName(player.gender, family, given, nick);
        co_await std::move(storing);
    } catch (const std::exception&) {
    }
    // A failed write arrives here too, since losing the remembered names need not stop the game.
    // If the player went back meanwhile, no further screen is opened.
    if (!self || !self->isShown())
        co_return;
    context().navigator->pushReplacement(
        std::make_unique<CharacterSelectionScreenState>(context(), player, season));
}

} // namespace velmoria
