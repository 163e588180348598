/*
 * Holds the running game through a weak pointer and leaves context and parent to the base screen
 * class.
 */
#include "screens/calendar_screen.h"

#include "providers/game_provider.h"

namespace velmoria {

CalendarScreenState::CalendarScreenState(const ScreenContext& context, QPointer<GameProvider> game,
                                         QObject* parent)
    : ScreenState(context, parent), game_(std::move(game))
{
}

CalendarScreenState::~CalendarScreenState() = default;

} // namespace velmoria
