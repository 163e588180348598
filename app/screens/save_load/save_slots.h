#pragma once

#include "models/date_time.h"
#include "models/game_state.h"
#include "models/save_data.h"
#include "widgets/scroll_arrows.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace velmoria {

class AppLocalizations;
class SaveManager;
class StorageService;

// The manual slots of the save and load screens, numbered 1 to 10 in reading order.
inline constexpr std::int64_t saveSlotCount = 10;

// The record a slot shows: the first save of its number. None when there is none, or when that
// save's name is empty, since a nameless save cannot be told apart from a free slot.
std::optional<SaveData> recordOfSlot(const QList<SaveData>& saves, std::int64_t slotNumber);
// The autosave as its card shows it: none when absent or nameless.
std::optional<SaveData> shownAutoSave(const std::optional<SaveData>& autoSave);

// "" for a date in 1970 (a save that never recorded its time), else "2025/03/07 09:07" in local
// time.
QString formatDate(TimePoint date);
// The protagonist's full name in the language's order, with " (nickname)" when one is given.
QString getPlayerFullInfo(const Player& player, const QString& languageCode);
// "Day 3 - Morning" / "3日目 - 朝".
QString saveDayLine(const GameState& state, const AppLocalizations& texts);

// One card as the views draw it: its texts (all plain text, never markup), the tints of its
// dimmed or used look and whether a tap does anything.
QVariantMap buildSaveSlot(std::int64_t slotNumber, const std::optional<SaveData>& record,
                          const AppLocalizations& texts, bool emptyReacts);
// The autosave card; an empty one reacts only when `emptyReacts`.
QVariantMap buildAutoSaveSlot(const std::optional<SaveData>& autoSave,
                              const AppLocalizations& texts, bool emptyReacts);

// The lists behind both slot screens: every manual save and the autosave as last read, the ten
// cards and the autosave card made from them, and the grid's scroll arrows.
class SaveSlotList : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the save and load screens")
    Q_PROPERTY(QVariantList cards READ cards NOTIFY changed)
    Q_PROPERTY(QVariantMap autoSaveCard READ autoSaveCard NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool canScrollUp READ canScrollUp NOTIFY scrollStateChanged)
    Q_PROPERTY(bool canScrollDown READ canScrollDown NOTIFY scrollStateChanged)

public:
    using TextsLookup = std::function<std::shared_ptr<const AppLocalizations>()>;

    // The save screen's empty cards take a save; the load screen's do nothing.
    SaveSlotList(TextsLookup texts, bool emptyCardsReact, QObject* parent = nullptr);

    const QList<SaveData>& saves() const { return saves_; }
    const std::optional<SaveData>& autoSave() const { return autoSave_; }
    bool isLoading() const { return isLoading_; }
    QVariantList cards() const;
    QVariantMap autoSaveCard() const;
    std::optional<SaveData> record(std::int64_t slotNumber) const;

    // Reads both lists; on a failure keeps what it held and returns the error's text.
    QCoro::Task<std::optional<QString>> read(SaveManager& saveManager, StorageService& storage);

    bool canScrollUp() const { return arrows_.up; }
    bool canScrollDown() const { return arrows_.down; }
    // The grid's geometry after every movement and layout.
    Q_INVOKABLE void updateScrollState(double offset, double maxOffset, double viewportHeight);
    // `scrollRequested` with the arrow's target; nothing before the grid has reported.
    void requestScroll(ScrollDirection direction);

signals:
    void changed();
    void scrollStateChanged();
    void scrollRequested(double offset);

private:
    TextsLookup texts_;
    bool emptyCardsReact_;
    QList<SaveData> saves_;
    std::optional<SaveData> autoSave_;
    bool isLoading_ = true;
    ScrollArrows arrows_;
    double offset_ = 0;
    double maxOffset_ = 0;
    double viewportHeight_ = 0;
};

} // namespace velmoria
