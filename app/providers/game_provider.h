#pragma once

#include "core/ending_manager.h"
#include "core/event_engine.h"
#include "core/game_coordinator.h"
#include "core/save_manager.h"
#include "models/game_state.h"
#include "models/json_reader.h"
#include "models/location.h"
#include "models/ordered_map.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace velmoria {

// The running game as the in-game screens see it: the current state, changed only through the
// operations below. Each change stores a new state and emits changed() once, also when the new
// state equals the old one; a change whose rule fails stores nothing and emits nothing. Inside a
// batch the changes store their states as usual and changed() comes once, at the batch's end. The
// rules themselves live in the coordinator, the event engine and the ending manager.
class GameProvider : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isAutoProgressTime READ isAutoProgressTime NOTIFY changed)
    Q_PROPERTY(bool shouldShowCalendar READ shouldShowCalendar NOTIFY changed)

public:
    GameProvider(std::shared_ptr<GameCoordinator> coordinator,
                 std::shared_ptr<const EndingManager> endingManager,
                 std::shared_ptr<const EventEngine> eventEngine, GameState initialState,
                 std::shared_ptr<const SaveManager> saveManager, QObject* parent = nullptr);

    // A snapshot: later changes make new states and leave this one as it is.
    const GameState& gameState() const { return gameState_; }
    // A script asked that the batting events following the current event be skipped.
    bool battingCancelled() const { return battingCancelled_; }

    // ---- Changes ----

    // Runs the changes as one batch: each applies to the state the previous one left, and
    // changed() is emitted once at the end when any of them stored a state. A failing change
    // keeps what came before it (still notified once) and its failure goes on to the caller.
    // A batch inside a batch joins the outer one.
    void batch(const std::function<void()>& changes);

    void setState(const GameState& state);
    QCoro::Task<> moveToLocation(QString locationId);
    void advanceTime();
    void advanceTimeToDayEnd();
    QCoro::Task<> skipLocationSelection();
    void setFlags(const QStringList& flags);
    void unsetFlags(const QStringList& flags);
    void setVariables(const OrderedMap<QString, Json>& variables);
    void applyStatChanges(const QString& characterId, const StatMap& deltas);
    void applyStatChangesFor(const OrderedMap<QString, StatMap>& deltasByCharacter);
    void setRelationship(const QString& characterId, const QString& relationshipName);
    void markEventCompleted(const QString& characterId, const QString& eventId);
    // These two change no state and notify nobody.
    void cancelBatting() { battingCancelled_ = true; }
    void resetBattingCancel() { battingCancelled_ = false; }

    // ---- Queries ----

    QList<EventWithCharacter> getAvailableEvents() const;
    QList<Location> getAvailableLocations() const;
    QList<EventWithCharacter>
    getBattingEventsForConflict(const QList<EventWithCharacter>& available,
                                const EventWithCharacter& chosen) const;
    // Whether a character other than the player has an event there now, for the hint on a
    // location card; spends nothing and does not ask whether the place is open.
    bool hasEventsAtLocation(const QString& locationId) const;
    bool isAutoProgressTime() const;
    bool shouldShowCalendar() const;
    QList<EndingSequence> getEndingSequences() const;

    // Saves the state held at the call; completes when the file is written.
    QCoro::Task<> save(std::int64_t slotNumber, QString saveName) const;

signals:
    void changed();

private:
    void store(GameState state);

    std::shared_ptr<GameCoordinator> coordinator_;
    std::shared_ptr<const EndingManager> endingManager_;
    std::shared_ptr<const EventEngine> eventEngine_;
    std::shared_ptr<const SaveManager> saveManager_;
    GameState gameState_;
    bool battingCancelled_ = false;
    // Open batches, and whether one of them stored a state not yet announced.
    int batchDepth_ = 0;
    bool batchChanged_ = false;
};

} // namespace velmoria
