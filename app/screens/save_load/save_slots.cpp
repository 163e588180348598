/*
 * Turns save records into the cards of the slot grid and holds the lists they come from. `read()`
 * fetches both lists and emits `changed`, upon which the views ask for the cards again; these are
 * not stored but built at each request from the lists and the current texts. Empty names are
 * filtered in one place for each kind, `recordOfSlot()` and `shownAutoSave()`, so a nameless save
 * looks like a free slot. The scroll half is separate: the grid reports its geometry, and an
 * arrow's target is worked out from the last report.
 */
#include "save_slots.h"

#include "core/save_manager.h"
#include "l10n/app_localizations.h"
#include "models/errors.h"
#include "services/storage_service.h"
#include "style/ui_colors.h"
#include "widgets/qml_list.h"

#include <QPointer>

#include <ctime>

namespace velmoria {

namespace {

// The five lines of a used card; the first is the caller's.
void addRecordLines(SaveSlotCardData& card, const SaveData& record, const AppLocalizations& texts)
{
    card.playerLine = getPlayerFullInfo(record.gameState.player, texts.localeName());
    card.dayLine = saveDayLine(record.gameState, texts);
    card.dateLine = formatDate(record.savedAt);
    card.versionLine = QStringLiteral("v") + record.gameVersion;
}

} // namespace

std::optional<SaveData> recordOfSlot(const QList<SaveData>& saves, std::int64_t slotNumber)
{
    // The first save with the number decides, even a nameless one: with a nameless and then a
    // named save for slot 4, the slot is free.
    for (const SaveData& save : saves) {
        if (save.slotNumber == slotNumber)
            return save.saveName.isEmpty() ? std::nullopt : std::optional<SaveData>(save);
    }
    return std::nullopt;
}

std::optional<SaveData> shownAutoSave(const std::optional<SaveData>& autoSave)
{
    if (!autoSave || autoSave->saveName.isEmpty())
        return std::nullopt;
    return autoSave;
}

QString formatDate(TimePoint date)
{
    // Floored to whole seconds, because `time_t` is filled from a count of seconds here.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(date);
    const std::time_t whole = std::time_t(seconds.time_since_epoch().count());
    std::tm local{};
    localtime_r(&whole, &local);
    // `tm_year` counts from 1900 and `tm_mon` from 0, hence the additions here and below: 125 and
    // 2 give 2025 and month 03.
    const int year = local.tm_year + 1900;
    if (year == 1970)
        return {};
    // Pads to two digits with zeros, so 7 becomes "07" and the dates line up.
    const auto two = [](int value) {
        return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    };
    return QString::number(year) + u'/' + two(local.tm_mon + 1) + u'/' + two(local.tm_mday) + u' ' +
           two(local.tm_hour) + u':' + two(local.tm_min);
}

QString getPlayerFullInfo(const Player& player, const QString& languageCode)
{
    QString info = player.getFullName(languageCode);
    if (player.nickname && !player.nickname->isEmpty())
        info += QStringLiteral(" (") + *player.nickname + u')';
    return info;
}

QString saveDayLine(const GameState& state, const AppLocalizations& texts)
{
    return texts.dayNumber(state.currentDay) + QStringLiteral(" - ") +
           texts.timeOfDayName(state.currentTime);
}

// Whether there is a record decides the whole look; the caller has already dropped nameless saves
// through `recordOfSlot()`.
SaveSlotCardData buildSaveSlot(std::int64_t slotNumber, const std::optional<SaveData>& record,
                               const AppLocalizations& texts, bool emptyReacts)
{
    const bool used = record.has_value();
    SaveSlotCardData card;
    card.objectName = QStringLiteral("slotCard") + QString::number(slotNumber);
    card.slotNumber = qint64(slotNumber);
    card.isAuto = false;
    card.used = used;
    // A used card reacts on both screens, a free one only where the caller lets it.
    card.reacts = used || emptyReacts;
    card.badge = QString::number(slotNumber);
    card.tint = UiColors::saveSlotCard();
    card.badgeWidth = 50;
    card.badgeColor = UiColors::saveSlotBadge(used);
    card.badgeTextColor = UiColors::saveSlotLabel(used);
    card.title = used ? record->saveName : texts.emptySlot();
    card.titleColor = UiColors::saveSlotLabel(used);
    card.chevronColor = UiColors::saveSlotChevron(used);
    // Only a used card has a record to dereference; on a free one the four lines keep their empty
    // defaults.
    if (used)
        addRecordLines(card, *record, texts);
    return card;
}

SaveSlotCardData buildAutoSaveSlot(const std::optional<SaveData>& autoSave,
                                   const AppLocalizations& texts, bool emptyReacts)
{
    // Takes the autosave as read, so the nameless one is dropped here rather than by the caller.
    const std::optional<SaveData> record = shownAutoSave(autoSave);
    const bool used = record.has_value();
    // The load screen dims an absent autosave as it dims a free slot.
    const bool dimmed = !used && !emptyReacts;
    SaveSlotCardData card;
    card.objectName = QStringLiteral("slotCardAuto");
    card.slotNumber = qint64(SaveManager::autoSaveSlot);
    card.isAuto = true;
    card.used = used;
    card.reacts = used || emptyReacts;
    card.badge = QStringLiteral("AUTO");
    card.tint = UiColors::autoSaveCard();
    card.badgeWidth = 80;
    card.badgeColor = UiColors::autoSaveBadge(dimmed);
    // The label colours follow `used` while badge and chevron follow `dimmed`: an absent autosave
    // with `emptyReacts` has a free card's text colours but an undimmed badge and chevron.
    card.badgeTextColor = UiColors::saveSlotLabel(used);
    card.title = used ? texts.autoSave() : texts.notCreated();
    card.titleColor = UiColors::saveSlotLabel(used);
    card.chevronColor = UiColors::saveSlotChevron(!dimmed);
    if (used)
        addRecordLines(card, *record, texts);
    return card;
}

SaveSlotList::SaveSlotList(TextsLookup texts, bool emptyCardsReact, QObject* parent)
    : QObject(parent), texts_(std::move(texts)), emptyCardsReact_(emptyCardsReact)
{
}

QList<SaveSlotCardData> SaveSlotList::cards() const
{
    // One table for the whole loop: it stays alive until the last card is built, and all cards
    // share a language.
    const std::shared_ptr<const AppLocalizations> table = texts_();
    QList<SaveSlotCardData> cards;
    for (std::int64_t slot = 1; slot <= saveSlotCount; ++slot)
        cards.append(buildSaveSlot(slot, record(slot), *table, emptyCardsReact_));
    return cards;
}

QVariantList SaveSlotList::cardItems() const
{
    return toQmlList(cards());
}

SaveSlotCardData SaveSlotList::autoSaveCard() const
{
    // The temporary table lives until the end of this statement, long enough for the card to be
    // built from it.
    return buildAutoSaveSlot(autoSave_, *texts_(), emptyCardsReact_);
}

std::optional<SaveData> SaveSlotList::record(std::int64_t slotNumber) const
{
    if (slotNumber < 1 || slotNumber > saveSlotCount)
        return std::nullopt;
    return recordOfSlot(saves_, slotNumber);
}

QCoro::Task<std::optional<QString>> SaveSlotList::read(SaveManager& saveManager,
                                                       StorageService& storage)
{
    // The screen that owns this list can close while a read is suspended, so `self` is tested
    // before members are touched again.
    const QPointer<SaveSlotList> self(this);
    isLoading_ = true;
    emit changed();
    std::optional<QString> failure;
    try {
        // Both results wait in locals until the second read has succeeded. If the autosave fails
        // to load, the manual saves just read are dropped too, and the old pair stays together.
        QList<SaveData> list = co_await saveManager.getSaveList();
        std::optional<SaveData> autoSave = co_await storage.loadAutoSave();
        if (!self)
            co_return std::nullopt;
        saves_ = std::move(list);
        autoSave_ = std::move(autoSave);
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    // Tested again because a failure arrives here without passing the test above; `failure` is a
    // local and can still be returned.
    if (!self)
        co_return failure;
    // Cleared after a failure as well, or the views would go on showing the loading state.
    isLoading_ = false;
    emit changed();
    co_return failure;
}

void SaveSlotList::updateScrollState(double offset, double maxOffset, double viewportHeight)
{
    // Stored before the early return, so that `requestScroll()` starts from the latest position
    // even when the arrows did not change.
    offset_ = offset;
    maxOffset_ = maxOffset;
    viewportHeight_ = viewportHeight;
    const ScrollArrows arrows = scrollArrowsAt(offset, maxOffset);
    // Reports come with every movement; the signal goes out only when an arrow appears or
    // disappears.
    if (arrows == arrows_)
        return;
    arrows_ = arrows;
    emit scrollStateChanged();
}

void SaveSlotList::requestScroll(ScrollDirection direction)
{
    // The height is 0 until the first report, and no target can be worked out from it.
    if (viewportHeight_ <= 0)
        return;
    emit scrollRequested(scrollTarget(offset_, maxOffset_, viewportHeight_, direction));
}

} // namespace velmoria
