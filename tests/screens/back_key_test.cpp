// The back key (Escape or the mouse's back button, once no dialog has taken it) on each screen a
// player can reach: the screens that show a way back go back, the others stay as they are.
#include "screens/day/calendar_screen.h"
#include "screens/day/game_screen.h"
#include "screens/ending/ending_screen.h"
#include "screens/ending/staff_roll_screen.h"
#include "screens/in_game_fixture.h"
#include "screens/new_game/character_selection_screen.h"
#include "screens/save_load/save_game_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace velmoria::test {
namespace {

class BackKeyTest : public InGameTest {};

TEST_F(BackKeyTest, OnlyScreensThatShowAWayBackGoBackOnTheKey)
{
    struct Case {
        const char* screen;
        // The loop calls the factory only after newGame, so provider.get(), state() and context
        // are read for the run at hand and not when the table of cases is built.
        std::function<std::unique_ptr<ScreenState>()> make;
        bool goesBack;
    };
    const std::vector<Case> cases = {
        {"new game", [&] { return screens.make(routes::newGame, context); }, true},
        {"MOD selection",
         [&] {
             return std::make_unique<CharacterSelectionScreenState>(
                 context, protagonist(Gender::male), Season::spring);
         },
         true},
        {"calendar",
         [&] {
             return std::make_unique<CalendarScreenState>(context,
                                                          QPointer<GameProvider>(provider.get()));
         },
         true},
        {"save",
         [&] {
             return std::make_unique<SaveGameScreenState>(context,
                                                          QPointer<GameProvider>(provider.get()));
         },
         true},
        {"load", [&] { return screens.make(routes::load, context); }, true},
        {"settings", [&] { return screens.make(routes::settings, context); }, true},
        {"MOD management", [&] { return screens.make(routes::modManagement, context); }, true},
        {"hub", [&] { return std::make_unique<GameScreenState>(context, state()); }, false},
        {"location selection",
         [&] {
             return std::make_unique<LocationSelectionScreenState>(
                 context, QPointer<GameProvider>(provider.get()));
         },
         false},
        {"ending",
         [&] {
             return std::make_unique<EndingScreenState>(context,
                                                        QPointer<GameProvider>(provider.get()));
         },
         false},
        {"staff roll",
         [&] { return std::make_unique<StaffRollScreenState>(context, StaffRollConfig{}); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        newGame(Gender::male, {"kotori"});
        std::unique_ptr<ScreenState> made = c.make();
        // The guarded pointer is taken before the move, because afterwards the navigator owns the
        // screen. It turns null if going back destroys the screen, so the later comparisons never
        // touch a dangling address.
        QPointer<ScreenState> screen = made.get();
        navigator.push(std::move(made));
        // Before the first frame, after which the hub opens the calendar by itself.
        settle();
        // Without this precondition, a screen that failed to open would look like one that had
        // gone back.
        ASSERT_EQ(navigator.topScreen(), screen);

        // The return value tells whether the request was taken. What became of the screen is
        // checked separately, after settling.
        EXPECT_EQ(navigator.requestBack(), c.goesBack);
        settle();
        // After going back, the pointer is null or names a screen that is no longer on top, so the
        // comparison is true. A screen that stays, such as the hub, is still the top one and gives
        // false.
        EXPECT_EQ(navigator.topScreen() != screen, c.goesBack);

        // Each case must leave the stack as it found it. The screen is popped first and a frame
        // presented afterwards, so work it had queued for a frame runs off here and not in the
        // next case.
        navigator.popToFirst();
        settle();
        frames.presentFrame();
        settle();
    }
}

} // namespace
} // namespace velmoria::test
