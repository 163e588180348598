/*
 * Lets the player tick the character MODs for a new game and then starts it. Free functions work
 * out ticks and tiles from the MOD list alone; the screen keeps the list and the ticks and
 * rebuilds its tiles from them after a change. The list is loaded when the screen is inserted, and
 * a start stores the ticks, hands the choice to the MOD manager, waits for the game and moves on
 * to the hub. Since the screen can close during a wait, the start checks after each one that it
 * still exists and is shown.
 */
#include "screens/new_game/character_selection_screen.h"

#include "async/run_detached.h"
#include "core/background_manager.h"
#include "core/game_operations.h"
#include "core/mod_manager.h"
#include "l10n/app_localizations.h"
#include "models/errors.h"
#include "navigation/navigator.h"
#include "navigation/screen_music.h"
#include "providers/settings_provider.h"
#include "services/audio_service.h"
#include "style/ui_colors.h"
#include "widgets/notice_bar.h"

#include <QPointer>

#include <algorithm>

namespace velmoria {

namespace {

// One key for both the background and the music, so the two are looked up under the same name.
const QString screenKey = QStringLiteral("mod_selection");

// The result points into the given list and holds only while that list lives unchanged; null when
// the id is not listed, the first match when it is listed twice.
const CharacterMod* findMod(const QList<CharacterMod>& mods, const QString& modId)
{
    const auto found = std::find_if(mods.begin(), mods.end(), [&modId](const CharacterMod& mod) {
        return mod.metadata.modId == modId;
    });
    return found == mods.end() ? nullptr : &*found;
}

} // namespace

std::optional<ModSubtitle> buildModSubtitle(const CharacterMod& mod, const AppLocalizations& texts)
{
    const QList<ValidationWarning>& warnings = mod.validationResult.warnings;
    // Looked at before the kind, so an official DLC with this warning shows the untested line.
    if (std::any_of(warnings.begin(), warnings.end(), [](const ValidationWarning& warning) {
            return warning.code == u"VERSION_UNTESTED";
        }))
        return ModSubtitle{texts.modVersionUntested(), UiColors::modSubtitleUntested()};
    const ModMetadata& metadata = mod.metadata;
    if (metadata.isOfficial && metadata.isDlc)
        return ModSubtitle{texts.modTypeOfficialDlc(), UiColors::modSubtitleOfficialDlc()};
    // Only a DLC that is not official gets here; it has its own text but shares the official DLC's
    // colour.
    if (metadata.isDlc)
        return ModSubtitle{texts.modTypeDlc(), UiColors::modSubtitleOfficialDlc()};
    if (!metadata.isOfficial)
        return ModSubtitle{texts.modTypeUser(), UiColors::modSubtitleUser()};
    return ModSubtitle{texts.modTypeOfficial(), UiColors::modSubtitleOfficial()};
}

QList<CharacterMod> modsSharingCharacter(const QList<CharacterMod>& mods, const QString& modId)
{
    QList<CharacterMod> sharing;
    const CharacterMod* mod = findMod(mods, modId);
    if (!mod || !mod->metadata.character)
        return sharing;
    const QString characterId = mod->metadata.character->id;
    for (const CharacterMod& other : mods) {
        // The MOD itself is left out, but MODs that are not valid are included.
        if (other.metadata.modId != modId && other.metadata.character &&
            other.metadata.character->id == characterId)
            sharing.append(other);
    }
    return sharing;
}

OrderedSet<QString> toggleModSelection(const OrderedSet<QString>& selected,
                                       const QList<CharacterMod>& mods, const QString& modId)
{
    const CharacterMod* mod = findMod(mods, modId);
    if (!mod || !mod->isValid)
        return selected;
    OrderedSet<QString> next = selected;
    if (next.contains(modId)) {
        next.remove(modId);
        return next;
    }
    // With a and b ticked and c bringing a's character, ticking c drops a and gives b, c.
    // Unticking a MOD and ticking it again moves it to the end, which also changes the order of
    // the characters handed to the new game.
    for (const CharacterMod& other : modsSharingCharacter(mods, modId))
        next.remove(other.metadata.modId);
    next.insert(modId);
    return next;
}

OrderedSet<QString> preselectMods(const QList<CharacterMod>& mods, const QStringList& lastSelected)
{
    OrderedSet<QString> selected;
    for (const QString& modId : lastSelected) {
        // A repeated id would untick its MOD again: a, b, a would end as b alone. Of two stored
        // MODs with the same character the later one wins, as it does with clicks.
        if (!selected.contains(modId))
            selected = toggleModSelection(selected, mods, modId);
    }
    return selected;
}

QList<ModTile> buildModTiles(const QList<CharacterMod>& mods, const OrderedSet<QString>& selected,
                             const AppLocalizations& texts)
{
    QList<ModTile> tiles;
    tiles.reserve(mods.size());
    for (const CharacterMod& mod : mods) {
        ModTile tile;
        tile.modId = mod.metadata.modId;
        tile.name = texts.modName(mod.metadata);
        tile.valid = mod.isValid;
        tile.hasErrors = !mod.validationResult.errors.isEmpty();
        // Warnings alone set this but not hasErrors, so a valid tile can still carry an alert.
        tile.hasFindings = tile.hasErrors || !mod.validationResult.warnings.isEmpty();
        if (const std::optional<ModSubtitle> subtitle = buildModSubtitle(mod, texts)) {
            tile.subtitle = subtitle->text;
            tile.subtitleColor = subtitle->color;
        }
        tile.ticked = selected.contains(tile.modId);
        QStringList others;
        // Names every listed MOD with the same character, whether it is ticked or not.
        for (const CharacterMod& other : modsSharingCharacter(mods, tile.modId))
            others.append(texts.modName(other.metadata));
        if (!others.isEmpty())
            tile.sharedCharacterNote = texts.sameCharacterAs(others);
        if (tile.hasFindings)
            tile.alert = summarizeValidation(mod.validationResult, texts);
        tiles.append(tile);
    }
    return tiles;
}

QVariant ModTileModel::data(const QModelIndex& index, int role) const
{
    const ModTile* tile = valueAt(index);
    if (!tile)
        return {};
    switch (role) {
    case modIdRole:
        return tile->modId;
    case nameRole:
        return tile->name;
    case validRole:
        return tile->valid;
    case hasErrorsRole:
        return tile->hasErrors;
    case hasFindingsRole:
        return tile->hasFindings;
    case subtitleRole:
        return tile->subtitle;
    case subtitleColorRole:
        return tile->subtitleColor;
    case tickedRole:
        return tile->ticked;
    case sharedCharacterNoteRole:
        return tile->sharedCharacterNote;
    case alertRole:
        // The summary is a type of its own, so unlike the strings and flags it has to be wrapped
        // explicitly.
        return QVariant::fromValue(tile->alert);
    default:
        return {};
    }
}

QHash<int, QByteArray> ModTileModel::roleNames() const
{
    // These are the names QML delegates bind to; a new role needs an entry here as well as a case
    // in data().
    return {{modIdRole, "modId"},
            {nameRole, "name"},
            {validRole, "valid"},
            {hasErrorsRole, "hasErrors"},
            {hasFindingsRole, "hasFindings"},
            {subtitleRole, "subtitle"},
            {subtitleColorRole, "subtitleColor"},
            {tickedRole, "ticked"},
            {sharedCharacterNoteRole, "sharedCharacterNote"},
            {alertRole, "alert"}};
}

CharacterSelectionScreenState::CharacterSelectionScreenState(const ScreenContext& context,
                                                             Player player, Season season,
                                                             QObject* parent)
    : ScreenState(context, parent), player_(std::move(player)), season_(season),
      loading_(*context.frames)
{
}

BackgroundViewData CharacterSelectionScreenState::background() const
{
    try {
        const BackgroundManager& manager = *context().backgrounds;
        return buildBackgroundWidgetSync(manager, manager.getUiBackground(screenKey, season_));
    } catch (const std::exception&) {
        // A failed lookup gives default view data, so the exception does not leave a getter that
        // the view reads as a property.
        return {};
    }
}

QString CharacterSelectionScreenState::localeName() const
{
    return texts()->localeName();
}

QString CharacterSelectionScreenState::heading() const
{
    return texts()->modSelection();
}

QString CharacterSelectionScreenState::instruction() const
{
    return texts()->selectModsToEnable();
}

QString CharacterSelectionScreenState::countLine() const
{
    return texts()->selectedCharacters(selectedModIds_.size());
}

QString CharacterSelectionScreenState::emptyTitle() const
{
    return texts()->noModsAvailable();
}

QString CharacterSelectionScreenState::emptyHint() const
{
    return texts()->pleaseAddMods();
}

QString CharacterSelectionScreenState::startLabel() const
{
    return texts()->startGame();
}

void CharacterSelectionScreenState::inserted()
{
    loadMods();
    // Detached, so the list does not depend on how the music fares.
    runDetached(playUiScreenBgm(context(), screenKey), QStringLiteral("The MOD selection's music"));
}

void CharacterSelectionScreenState::loadMods()
{
    isLoading_ = true;
    emit changed();
    try {
        mods_ = context().operations->getAllSelectableModsIncludingInvalid();
        selectedModIds_ = preselectMods(mods_, context().settings->settings().lastSelectedModIds);
    } catch (const std::exception&) {
        // Both are emptied together, even if only reading the settings failed, so no tick is left
        // without a list.
        mods_ = {};
        selectedModIds_ = {};
    }
    // Cleared before rebuildTiles(), whose changed signal is what tells the view that loading is
    // over.
    isLoading_ = false;
    rebuildTiles();
}

void CharacterSelectionScreenState::rebuildTiles()
{
    // The model is filled before the signal, so a view that reacts to changed finds tiles that
    // match the new count.
    tiles_.setValues(buildModTiles(mods_, selectedModIds_, *texts()));
    emit changed();
}

void CharacterSelectionScreenState::toggleMod(const QString& modId)
{
    // A start works on a copy of the ticks; changing them now would make the screen differ from
    // the game being started.
    if (starting_)
        return;
    const OrderedSet<QString> next = toggleModSelection(selectedModIds_, mods_, modId);
    // A click on a MOD that is not valid or not listed returns the same ticks, and the tiles are
    // not rebuilt for it.
    if (next.values() == selectedModIds_.values())
        return;
    selectedModIds_ = next;
    rebuildTiles();
}

void CharacterSelectionScreenState::pressStart()
{
    playClickSeAndExecute([this] { runDetached(startGame(), QStringLiteral("Starting a game")); });
}

void CharacterSelectionScreenState::pressBack()
{
    // A start under way does not hold this up; startGame() asks after each wait whether the screen
    // is still shown.
    playClickSeAndExecute([this] { closeSelf(); });
}

void CharacterSelectionScreenState::handleBackRequest()
{
    pressBack();
}

void CharacterSelectionScreenState::failStart(const QString& error)
{
    // With both flags down and the ticks untouched, Start can be pressed again at once.
    // isStarting_ may still be false here, when storing the settings was what failed.
    starting_ = false;
    isStarting_ = false;
    loading_.reset();
    emit changed();
    context().notices->show(texts()->failedToStartGame(error), NoticeTone::red);
}

QCoro::Task<> CharacterSelectionScreenState::startGame()
{
    if (selectedModIds_.isEmpty() || starting_)
        co_return;
    // Set before the first wait: a second press meanwhile finds the start under way.
    starting_ = true;
    emit changed();
    // Becomes null when the screen is destroyed. After a wait, this may dangle, so self is tested
    // before any member is used.
    const QPointer<CharacterSelectionScreenState> self(this);
    const QStringList modIds = selectedModIds_.values();
    try {
        SettingsProvider& settings = *context().settings;
        // A named local: g++ 12 destroys a temporary of a co_await expression twice.
        AppSettings chosen = settings.settings().copyWith({.lastSelectedModIds = modIds});
        co_await settings.updateSettings(std::move(chosen));
    } catch (const std::exception& error) {
        if (self && self->isShown())
            self->failStart(errorText(error));
        co_return;
    }
    if (!self || !self->isShown())
        co_return;

    // Filled in tick order. A MOD that is no longer listed or has no character adds nothing, so
    // this list can be shorter than modIds.
    QStringList characterIds;
    for (const QString& modId : modIds) {
        const CharacterMod* mod = findMod(mods_, modId);
        if (mod && mod->metadata.character)
            characterIds.append(mod->metadata.character->id);
    }
    // Follows starting_ only once the settings are stored, so a failure before this point never
    // enters the loading state.
    isStarting_ = true;
    loading_.begin(texts()->loadingAssets());
    emit changed();

    // Captures the guarded pointer and not this, so a report that arrives after the screen has
    // gone is dropped.
    const GameOperations::GameProgress progress = [self](double fraction, const QString& message) {
        if (self && self->isShown())
            self->loading_.report(fraction, message);
    };
    try {
        GameOperations& operations = *context().operations;
        // The manager is told the MOD ids before the start is requested; startNewGame() itself is
        // given only character ids.
        operations.modManager().chooseCharacterMods(modIds);
        // Named locals: g++ 12 destroys a temporary of a co_await expression twice.
        Player player = player_;
        QCoro::Task<GameState> starting =
            operations.startNewGame(progress, std::move(player), season_, std::move(characterIds));
        GameState state = co_await std::move(starting);
        // If the screen was left meanwhile, the finished game state is dropped and no hub is
        // opened.
        if (!self || !self->isShown())
            co_return;
        const ScreenContext& context = self->context();
        // The last step, with no member used afterwards, as replacing the screen may end its life.
        // An exception from building the hub is handled like a failed start.
        context.navigator->pushReplacement(context.screens->inGame.hub(context, state));
    } catch (const std::exception& error) {
        if (self && self->isShown())
            self->failStart(errorText(error));
    }
}

} // namespace velmoria
