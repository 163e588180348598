/*
 * Keeps one game state and replaces it whole. A change passes the current state to the coordinator
 * or the event engine and hands the result to store(), which announces it or, inside a batch,
 * leaves that to the outermost batch. The rule runs before store() is entered, so one that throws
 * leaves the old state in place. Queries give the same state to the rule objects and store
 * nothing.
 */
#include "game_provider.h"

#include <utility>

namespace velmoria {

// The shared pointers are used without a null test, so each must be set before a method that needs
// it is called. The initial state is taken over without a changed().
GameProvider::GameProvider(std::shared_ptr<GameCoordinator> coordinator,
                           std::shared_ptr<const EndingManager> endingManager,
                           std::shared_ptr<const EventEngine> eventEngine, GameState initialState,
                           std::shared_ptr<const SaveManager> saveManager, QObject* parent)
    : QObject(parent), coordinator_(std::move(coordinator)),
      endingManager_(std::move(endingManager)), eventEngine_(std::move(eventEngine)),
      saveManager_(std::move(saveManager)), gameState_(std::move(initialState))
{
}

void GameProvider::store(GameState state)
{
    // Stored even while a batch is open, since the next change in the batch builds on it. The
    // signal comes last, so its receivers already read the new state.
    gameState_ = std::move(state);
    if (batchDepth_ > 0) {
        batchChanged_ = true;
        return;
    }
    emit changed();
}

void GameProvider::batch(const std::function<void()>& changes)
{
    ++batchDepth_;
    // Announces what the batch stored, whether it ran to its end or failed midway.
    const auto finish = [this] {
        // The depth is tested first, so an inner batch leaves the flag for the outer one: ending
        // the inner goes from 2 to 1 and returns, ending the outer reaches 0 and emits once. The
        // flag is cleared before the signal, so a receiver that opens a batch of its own starts
        // afresh.
        if (--batchDepth_ > 0 || !std::exchange(batchChanged_, false))
            return;
        emit changed();
    };
    try {
        changes();
    } catch (...) {
        // Nothing is rolled back. The depth must be lowered on this path too, or later changes
        // would never be announced.
        finish();
        throw;
    }
    finish();
}

// ---- Changes ----

void GameProvider::setState(const GameState& state)
{
    store(state);
}

// As this is a coroutine, a rule that throws is reported when the task is awaited, not at the
// call.
QCoro::Task<> GameProvider::moveToLocation(QString locationId)
{
    // The change happens before the first suspension, so nothing here outlives the provider.
    store(coordinator_->moveToLocation(gameState_, locationId));
    co_return;
}

void GameProvider::advanceTime()
{
    // Worked out before the flag is touched, so a failing advance leaves battingCancelled_ as it
    // was. The flag is cleared before store(), so receivers of changed() already see it reset.
    GameState next = coordinator_->advanceTime(gameState_);
    battingCancelled_ = false;
    store(std::move(next));
}

void GameProvider::advanceTimeToDayEnd()
{
    GameState next = coordinator_->advanceTimeToDayEnd(gameState_);
    battingCancelled_ = false;
    store(std::move(next));
}

QCoro::Task<> GameProvider::skipLocationSelection()
{
    advanceTime();
    co_return;
}

void GameProvider::setFlags(const QStringList& flags)
{
    store(eventEngine_->setFlags(gameState_, flags));
}

void GameProvider::unsetFlags(const QStringList& flags)
{
    store(eventEngine_->unsetFlags(gameState_, flags));
}

void GameProvider::setVariables(const OrderedMap<QString, Json>& variables)
{
    store(eventEngine_->setVariables(gameState_, variables));
}

void GameProvider::applyStatChanges(const QString& characterId, const StatMap& deltas)
{
    store(eventEngine_->applyStatChanges(gameState_, characterId, deltas));
}

// The changes of all the characters go into one new state, so changed() comes once and not once
// per character.
void GameProvider::applyStatChangesFor(const OrderedMap<QString, StatMap>& deltasByCharacter)
{
    store(eventEngine_->applyStatChangesFor(gameState_, deltasByCharacter));
}

void GameProvider::setRelationship(const QString& characterId, const QString& relationshipName)
{
    store(eventEngine_->setRelationship(gameState_, characterId, relationshipName));
}

void GameProvider::markEventCompleted(const QString& characterId, const QString& eventId)
{
    store(eventEngine_->markEventCompleted(gameState_, characterId, eventId));
}

// ---- Queries ----

QList<EventWithCharacter> GameProvider::getAvailableEvents() const
{
    return coordinator_->getAvailableEvents(gameState_);
}

QList<Location> GameProvider::getAvailableLocations() const
{
    return coordinator_->getAvailableLocations(gameState_);
}

QList<EventWithCharacter>
GameProvider::getBattingEventsForConflict(const QList<EventWithCharacter>& available,
                                          const EventWithCharacter& chosen) const
{
    return coordinator_->getBattingEventsForConflict(available, chosen, gameState_);
}

bool GameProvider::hasEventsAtLocation(const QString& locationId) const
{
    // Asks about a copy of the state placed at that location; the game itself does not move.
    const GameState there = gameState_.copyWith({.currentLocation = locationId});
    const QList<EventWithCharacter> events = coordinator_->getAvailableEvents(there);
    return std::any_of(events.cbegin(), events.cend(), [](const EventWithCharacter& entry) {
        return entry.character->id != u"player";
    });
}

bool GameProvider::isAutoProgressTime() const
{
    return coordinator_->isAutoProgressTime(gameState_.currentTime);
}

bool GameProvider::shouldShowCalendar() const
{
    return coordinator_->shouldShowCalendar(gameState_.currentTime);
}

QList<EndingSequence> GameProvider::getEndingSequences() const
{
    return endingManager_->getEndingSequences(gameState_);
}

QCoro::Task<> GameProvider::save(std::int64_t slotNumber, QString saveName) const
{
    // Copies, so that the write finishes even if the provider goes away meanwhile.
    const std::shared_ptr<const SaveManager> saveManager = saveManager_;
    const GameState state = gameState_;
    co_await saveManager->save(slotNumber, state, std::move(saveName));
}

} // namespace velmoria
