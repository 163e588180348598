#pragma once

#include "models/date_time.h"
#include "models/game_state.h"
#include "models/save_data.h"
#include "style/ui_colors.h"
#include "widgets/scroll_arrows.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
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
// dimmed or used look and whether a tap does anything. The default is the blank card shown while
// the lists do not exist yet.
struct SaveSlotCardData {
    Q_GADGET
    QML_VALUE_TYPE(saveSlotCardData)
    Q_PROPERTY(QString objectName MEMBER objectName)
    Q_PROPERTY(qint64 slotNumber MEMBER slotNumber)
    Q_PROPERTY(bool isAuto MEMBER isAuto)
    Q_PROPERTY(bool used MEMBER used)
    Q_PROPERTY(bool reacts MEMBER reacts)
    Q_PROPERTY(QString badge MEMBER badge)
    Q_PROPERTY(QColor tint MEMBER tint)
    Q_PROPERTY(double badgeWidth MEMBER badgeWidth)
    Q_PROPERTY(QColor badgeColor MEMBER badgeColor)
    Q_PROPERTY(QColor badgeTextColor MEMBER badgeTextColor)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QColor titleColor MEMBER titleColor)
    Q_PROPERTY(QColor chevronColor MEMBER chevronColor)
    // The lines under the title; empty on a free card.
    Q_PROPERTY(QString playerLine MEMBER playerLine)
    Q_PROPERTY(QString dayLine MEMBER dayLine)
    Q_PROPERTY(QString dateLine MEMBER dateLine)
    Q_PROPERTY(QString versionLine MEMBER versionLine)

public:
    QString objectName;
    qint64 slotNumber = 0;
    bool isAuto = false;
    bool used = false;
    bool reacts = false;
    QString badge;
    QColor tint = Qt::transparent;
    double badgeWidth = 50;
    QColor badgeColor = Qt::transparent;
    QColor badgeTextColor = UiColors::saveLoadForeground();
    QString title;
    QColor titleColor = UiColors::saveLoadForeground();
    QColor chevronColor = UiColors::saveLoadForeground();
    QString playerLine;
    QString dayLine;
    QString dateLine;
    QString versionLine;

    friend bool operator==(const SaveSlotCardData&, const SaveSlotCardData&) = default;
};

SaveSlotCardData buildSaveSlot(std::int64_t slotNumber, const std::optional<SaveData>& record,
                               const AppLocalizations& texts, bool emptyReacts);
// The autosave card; an empty one reacts only when `emptyReacts`.
SaveSlotCardData buildAutoSaveSlot(const std::optional<SaveData>& autoSave,
                                   const AppLocalizations& texts, bool emptyReacts);

// The lists behind both slot screens: every manual save and the autosave as last read, the ten
// cards and the autosave card made from them, and the grid's scroll arrows.
class SaveSlotList : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the save and load screens")
    // One SaveSlotCardData per manual slot, 1 to 10.
    Q_PROPERTY(QVariantList cards READ cardItems NOTIFY changed)
    Q_PROPERTY(velmoria::SaveSlotCardData autoSaveCard READ autoSaveCard NOTIFY changed)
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
    QList<SaveSlotCardData> cards() const;
    QVariantList cardItems() const;
    SaveSlotCardData autoSaveCard() const;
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
