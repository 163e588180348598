#include "core/day_flow.h"
#include "core/promise_tracker.h"
#include "helpers/game_standing.h"
#include "helpers/qt_printing.h"
#include "models/enum_info.h"
#include "screens/ending/ending_screen.h"
#include "screens/in_game_fixture.h"

#include <gtest/gtest.h>

#include <QHash>

#include <algorithm>
#include <functional>
#include <optional>

// Whole weeks of the shipped story, played through the in-game screens themselves: location
// selection picks and dispatches the events and lives through the automatic times, each event
// plays in its event screen with a tap on every line and the picks decided for it, and the ending
// screen plays the endings.

namespace velmoria {
namespace {

using T = TimeOfDay;

const QString endingOpeningFlag = QStringLiteral("ending_opening_completed");

class GameScenarioTest : public test::InGameTest {
protected:
    // One game over the shipped content, driven through the screens. Every event played goes into
    // the journal as "<event id>", followed by ":<choice ids>" when choices were picked. A step
    // the screens could not take (a closed location, a tie between events with none preferred, a
    // choice nobody decided, a script error) fails the test.
    class Playthrough {
    public:
        explicit Playthrough(GameScenarioTest& test) : test_(test) {}

        const GameState& state() const { return test_.state(); }

        // The scenes an event last waited on (lines and choices), in the order shown.
        QStringList scenesShown(const QString& eventId) const
        {
            for (auto it = test_.events.crbegin(); it != test_.events.crend(); ++it) {
                if (it->id == eventId)
                    return it->scenes;
            }
            return {};
        }

        // "affection=15 intimacy=20 trust=5 friend".
        QString standing(const QString& characterId) const
        {
            return test::standing(state(), characterId);
        }

        bool hasFlag(const QString& flag) const { return state().flags.contains(flag); }
        Json variable(const QString& name) const { return state().variables.value(name); }
        // A variable change as a script makes it.
        void setVariable(const QString& name, const Json& value)
        {
            test_.provider->setVariables(OrderedMap<QString, Json>{{name, value}});
        }

        // ---- Location selection ----

        // The events a location offers once the player is there, highest priority first; the
        // confirmation waits for playHere.
        QStringList arriveAt(const QString& locationId)
        {
            arrived_.reset();
            LocationSelectionScreenState* selection = openSelection();
            if (!selection) {
                ADD_FAILURE() << "the endings have begun";
                return {};
            }
            const QList<LocationCard> cards = selection->locations();
            if (std::none_of(cards.cbegin(), cards.cend(),
                             [&](const LocationCard& card) { return card.id == locationId; })) {
                ADD_FAILURE() << locationId.toStdString() << " is not open on day "
                              << state().currentDay << " at "
                              << enumName(state().currentTime).toStdString();
                return {};
            }
            arrived_ = locationId;
            const GameCoordinator& rules = *test_.game->operations().coordinator();
            QStringList ids;
            for (const EventWithCharacter& entry :
                 rules.getAvailableEvents(rules.moveToLocation(state(), locationId)))
                ids << entry.event->id;
            return ids;
        }

        // Confirms the location: the event of highest priority (among several of that priority
        // the preferred one, which the random source is turned to), then the batting events that
        // conflict with it; with nothing on offer, the "No Event" dialog's OK. Returns the
        // journal entries of the visit: the events played at its time of day (what the day's end
        // plays after the day's last selection comes with the next skip).
        QStringList playHere(const QString& preferred = {})
        {
            if (!arrived_)
                return {};
            const QString locationId = *arrived_;
            arrived_.reset();
            const std::int64_t day = state().currentDay;
            const TimeOfDay time = state().currentTime;
            const GameCoordinator& rules = *test_.game->operations().coordinator();
            QList<EventWithCharacter> offered =
                rules.getAvailableEvents(rules.moveToLocation(state(), locationId));
            if (!offered.isEmpty() && !steerTo(offered, preferred))
                return {};
            const qsizetype before = test_.events.size();
            if (!test_.confirm(locationId))
                ADD_FAILURE() << "Confirm cannot act at " << locationId.toStdString();
            test_.runUntilIdle(stopAtTheEnding());
            if (offered.isEmpty()) {
                // "No Event": its OK moves the time on and closes location selection.
                test_.press(0);
                test_.runUntilIdle(stopAtTheEnding());
            }
            failOnErrors();
            QStringList visit;
            for (qsizetype i = before; i < test_.events.size(); ++i) {
                const PlayedEvent& entry = test_.events[i];
                if (entry.day != day || entry.time != time)
                    break;
                visit << journalEntry(entry);
                reported_ = i + 1;
            }
            return visit;
        }

        QStringList visit(const QString& locationId, const QString& preferred = {})
        {
            arriveAt(locationId);
            return playHere(preferred);
        }

        // Skips the free times and lives through the automatic ones until the day and time.
        // Returns the journal entries of the way.
        QStringList skipTo(std::int64_t day, TimeOfDay time)
        {
            for (int steps = 0; state().currentDay != day || state().currentTime != time; ++steps) {
                if (steps > 200 || state().currentDay > day || hasFlag(endingOpeningFlag)) {
                    ADD_FAILURE() << "passed day " << day << " at " << enumName(time).toStdString();
                    break;
                }
                step();
            }
            return unreported();
        }

        // Skips on until the ending day's opening has played and location selection has handed
        // over to the ending screen. Returns the journal entries of the way.
        QStringList skipToTheEnding()
        {
            for (int steps = 0; !test_.top<EndingScreenState>(); ++steps) {
                if (steps > 200) {
                    ADD_FAILURE() << "the ending day's opening never played";
                    break;
                }
                step();
            }
            return unreported();
        }

        // The ending screen: each character's ending in the manager's order, each played as an
        // ending event. Returns the ending ids played.
        QStringList playEndings()
        {
            const qsizetype before = test_.events.size();
            test_.runUntilIdle();
            failOnErrors();
            QStringList endings;
            for (qsizetype i = before; i < test_.events.size(); ++i) {
                if (test_.events[i].isEnding)
                    endings << test_.events[i].id;
            }
            reported_ = test_.events.size();
            return endings;
        }

    private:
        // Location selection on top, opened anew as the hub opens it when the last one closed,
        // at a free time once the automatic ones have played; none once the endings have begun.
        LocationSelectionScreenState* openSelection()
        {
            for (int opened = 0; opened < 20; ++opened) {
                if (test_.top<EndingScreenState>())
                    return nullptr;
                if (test_.selection && test_.selection->isTop() &&
                    test_.selection->face() == LocationSelectionScreenState::Face::list)
                    return test_.selection;
                if (!test_.selection || !test_.selection->isTop())
                    test_.openSelection();
                test_.runUntilIdle(stopAtTheEnding());
                failOnErrors();
            }
            ADD_FAILURE() << "location selection never shows its list";
            return nullptr;
        }

        // One move of time at the current moment: the automatic times play by themselves once
        // location selection is open; a free time is skipped.
        void step()
        {
            const std::int64_t day = state().currentDay;
            const TimeOfDay time = state().currentTime;
            LocationSelectionScreenState* selection = openSelection();
            if (!selection || state().currentDay != day || state().currentTime != time)
                return;
            selection->pressSkip();
            test_.settle();
            test_.press(1);
            test_.runUntilIdle(stopAtTheEnding());
            failOnErrors();
        }

        // Turns the random source until location selection's draw lands on the preferred event;
        // false when the top of the list is a tie and none is preferred.
        bool steerTo(const QList<EventWithCharacter>& offered, const QString& preferred)
        {
            QStringList top;
            for (const EventWithCharacter& entry : offered) {
                if (entry.event->priority == offered.first().event->priority)
                    top << entry.event->id;
            }
            if (top.size() == 1)
                return true;
            if (!top.contains(preferred)) {
                ADD_FAILURE() << "a tie between " << top.join(", ").toStdString() << " and "
                              << (preferred.isEmpty() ? "no preference" : preferred.toStdString());
                return false;
            }
            for (int turns = 0; turns < 1000; ++turns) {
                std::mt19937 probe = test_.random;
                QList<EventWithCharacter> copy = offered;
                if (selectEventByPriority(copy, probe).event->id == preferred)
                    return true;
                test_.random.discard(1);
            }
            ADD_FAILURE() << "the draw never lands on " << preferred.toStdString();
            return false;
        }

        std::function<bool()> stopAtTheEnding() const
        {
            return [this] { return test_.top<EndingScreenState>() != nullptr; };
        }

        void failOnErrors()
        {
            for (const QString& error : test_.errors)
                ADD_FAILURE() << error.toStdString();
            test_.errors.clear();
        }

        static QString journalEntry(const PlayedEvent& entry)
        {
            return entry.picks.isEmpty() ? entry.id : entry.id + u':' + entry.picks.join(u',');
        }

        QStringList unreported()
        {
            QStringList entries;
            for (qsizetype i = reported_; i < test_.events.size(); ++i)
                entries << journalEntry(test_.events[i]);
            reported_ = test_.events.size();
            return entries;
        }

        GameScenarioTest& test_;
        std::optional<QString> arrived_;
        qsizetype reported_ = 0;
    };

    Playthrough& newGame(Gender gender, const QStringList& characters, Decisions picks)
    {
        navigator.popToFirst();
        settle();
        InGameTest::newGame(gender, characters);
        decisions = std::move(picks);
        playthrough = std::make_unique<Playthrough>(*this);
        return *playthrough;
    }

    std::unique_ptr<Playthrough> playthrough;
};

// ---- A week without going anywhere ----

TEST_F(GameScenarioTest, AnIdleWeekPlaysOnlyTheProtagonistsOwnMomentsAndEndsInNormalEndings)
{
    Playthrough& play =
        newGame(Gender::male, {"kotori", "shiori", "tsumugi"}, {{"player_prologue", {"rice"}}});

    // Monday to Sunday, then the ending day (a Monday) opens by itself; the weekday mornings
    // come back after their three-day cooldown.
    EXPECT_EQ(play.skipToTheEnding(),
              (QStringList{"player_prologue:rice", "player_morning", "player_morning",
                           "player_saturday", "player_festival_morning", "player_ending_opening"}));
    EXPECT_EQ(play.state().currentDay, 8);
    EXPECT_EQ(play.state().dayOfWeek, DayOfWeek::monday);
    EXPECT_EQ(play.state().actionsRemainingToday, 0);
    EXPECT_EQ(play.state().locationSelectionsRemainingToday, 0);
    EXPECT_EQ(play.variable("breakfast"), Json("rice"));
    EXPECT_TRUE(play.scenesShown("player_saturday").contains("free"));

    // Everyone is still an acquaintance: the normal endings, in the characters' order.
    EXPECT_EQ(play.playEndings(),
              (QStringList{"kotori_end_normal", "shiori_end_normal", "tsumugi_end_normal"}));
}

// ---- Choices ----

TEST_F(GameScenarioTest, TheFirstTwoDaysChoicesChangeStatsFlagsAndVariables)
{
    const struct {
        const char* breakfast;
        const char* help;
        const char* stall;
        QString afterMeeting;
        bool helper;
        QString afterStall;
    } routes[] = {
        {"toast", "yes", "crepes", "affection=15 intimacy=20 trust=5 friend", true,
         "affection=20 intimacy=28 trust=5 friend"},
        {"rice", "maybe", "takoyaki", "affection=5 intimacy=14 trust=5 acquaintance", false,
         "affection=8 intimacy=22 trust=8 friend"},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.help);
        Playthrough& play = newGame(Gender::male, {"kotori"},
                                    {{"player_prologue", {route.breakfast}},
                                     {"kotori_first_meet", {route.help}},
                                     {"kotori_stall_plan", {route.stall}}});

        // Day 1: the prologue at wake-up, Kotori in the classroom before homeroom.
        EXPECT_EQ(play.skipTo(1, T::morning),
                  QStringList{QStringLiteral("player_prologue:") + route.breakfast});
        EXPECT_EQ(play.visit("school_classroom"),
                  QStringList{QStringLiteral("kotori_first_meet:") + route.help});
        EXPECT_EQ(play.standing("kotori"), route.afterMeeting);
        EXPECT_EQ(play.hasFlag("kotori_helper"), route.helper);
        EXPECT_TRUE(play.hasFlag("kotori_met"));
        EXPECT_EQ(play.state().currentTime, T::afternoon);
        EXPECT_EQ(play.state().locationSelectionsRemainingToday, 2);

        // Day 2: the meeting does not come again; the stall meeting after school takes the
        // class to the shopping street and reads back the vote.
        EXPECT_EQ(play.skipTo(2, T::morning), QStringList{"player_morning"});
        EXPECT_EQ(play.visit("school_classroom"), QStringList{});
        EXPECT_EQ(play.state().currentTime, T::afternoon);
        play.skipTo(2, T::evening);
        EXPECT_EQ(play.visit("school_classroom"),
                  QStringList{QStringLiteral("kotori_stall_plan:") + route.stall});
        EXPECT_EQ(play.variable("breakfast"), Json(route.breakfast));
        EXPECT_EQ(play.variable("festival_stall"), Json(route.stall));
        EXPECT_TRUE(play.scenesShown("kotori_stall_plan").contains(route.stall));
        EXPECT_EQ(play.standing("kotori"), route.afterStall);
        EXPECT_TRUE(play.hasFlag("kotori_stall_done"));
        EXPECT_EQ(play.state().currentLocation, "shopping_street");
        EXPECT_EQ(play.state().currentTime, T::night);
    }
}

// ---- Promises ----

TEST_F(GameScenarioTest, KotorisFestivalPromiseKeptBrokenOrNeverMadeDecidesHerEnding)
{
    const struct {
        const char* name;
        Gender gender;
        QString invite;
        QStringList festival;
        bool goesToTheShrine;
        QStringList atTheShrine;
        QStringList toTheEnding;
        QString standing;
        QString ending;
    } routes[] = {
        {"kept, confession accepted",
         Gender::male,
         "yes",
         {"accept"},
         true,
         {"kotori_festival_date:accept"},
         {"player_ending_opening"},
         "affection=50 intimacy=43 trust=5 dating",
         "kotori_end_best"},
        {"kept, confession turned down",
         Gender::male,
         "yes",
         {"friends"},
         true,
         {"kotori_festival_date:friends"},
         {"player_ending_opening"},
         "affection=30 intimacy=43 trust=5 friend",
         "kotori_end_good"},
        {"kept by a girl friend",
         Gender::female,
         "yes",
         {},
         true,
         {"kotori_festival_date"},
         {"player_ending_opening"},
         "affection=30 intimacy=45 trust=5 bestFriend",
         "kotori_end_friendship"},
        {"broken",
         Gender::male,
         "yes",
         {},
         false,
         {},
         {"kotori_broken_promise", "player_ending_opening"},
         "affection=10 intimacy=23 trust=5 friend",
         "kotori_end_bad"},
        {"never made",
         Gender::male,
         "no",
         {},
         true,
         {},
         {"player_ending_opening"},
         "affection=15 intimacy=28 trust=5 friend",
         "kotori_end_good"},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.name);
        Decisions decisions{{"player_prologue", {"toast"}},
                            {"kotori_first_meet", {"yes"}},
                            {"kotori_stall_plan", {"crepes"}},
                            {"kotori_invite", {route.invite}}};
        if (!route.festival.isEmpty())
            decisions.insert("kotori_festival_date", route.festival);
        Playthrough& play = newGame(route.gender, {"kotori"}, decisions);

        play.skipTo(1, T::morning);
        play.visit("school_classroom");
        play.skipTo(2, T::evening);
        play.visit("school_classroom");

        // Friday after school at the shrine gate: the promise is a flag and its day a variable.
        play.skipTo(5, T::evening);
        EXPECT_EQ(play.visit("school_classroom"),
                  QStringList{QStringLiteral("kotori_invite:") + route.invite});
        const QList<PromiseInfo> promises = PromiseTracker{}.extractPromises(play.state());
        if (route.invite == "yes") {
            EXPECT_EQ(promises, (QList<PromiseInfo>{
                                    {"kotori", "kotori_date_promised_festival", "festival", 7}}));
        } else {
            EXPECT_TRUE(promises.isEmpty());
            EXPECT_TRUE(play.hasFlag("kotori_invite_declined"));
        }

        // Saturday's plans and Sunday's morning know of the promise.
        play.skipTo(7, T::evening);
        const bool promised = route.invite == "yes";
        EXPECT_EQ(play.scenesShown("player_saturday").contains("promised"), promised);
        EXPECT_EQ(play.scenesShown("player_festival_morning").contains("kotori"), promised);

        if (route.goesToTheShrine) {
            EXPECT_EQ(play.visit("shrine"), route.atTheShrine);
        }
        EXPECT_EQ(play.skipToTheEnding(), route.toTheEnding);
        EXPECT_EQ(play.standing("kotori"), route.standing);
        EXPECT_EQ(play.playEndings(), QStringList{route.ending});
    }
}

TEST_F(GameScenarioTest, AFestivalDayHeldAsARealIsTheSameDayForTheDateAndThePromise)
{
    Playthrough& play = newGame(Gender::male, {"kotori"},
                                {{"player_prologue", {"toast"}},
                                 {"kotori_first_meet", {"yes"}},
                                 {"kotori_stall_plan", {"crepes"}},
                                 {"kotori_invite", {"yes"}},
                                 {"kotori_festival_date", {"accept"}}});
    play.skipTo(1, T::morning);
    play.visit("school_classroom");
    play.skipTo(2, T::evening);
    play.visit("school_classroom");
    play.skipTo(5, T::evening);
    EXPECT_EQ(play.visit("school_classroom"), QStringList{"kotori_invite:yes"});

    // The same day, written as a real.
    play.setVariable("kotori_promise_festival_day", Json(7.0));
    play.skipTo(7, T::evening);
    EXPECT_EQ(play.visit("shrine"), QStringList{"kotori_festival_date:accept"});
    EXPECT_EQ(play.skipToTheEnding(), QStringList{"player_ending_opening"});
    EXPECT_FALSE(play.hasFlag("kotori_promise_broken"));
    EXPECT_EQ(play.playEndings(), QStringList{"kotori_end_best"});
}

// ---- Conflicts ----

TEST_F(GameScenarioTest, TwoEventsOfOnePriorityInTheParkAndTheBattingEventThatFollows)
{
    const struct {
        const char* chosen;
        const char* pick;
        QStringList played;
        QString kotori;
        QString tsumugi;
        QStringList endings;
    } routes[] = {
        // Kotori's practice, then Tsumugi runs into the two of them.
        {"kotori_park_practice",
         "cheer",
         {"kotori_park_practice:cheer", "tsumugi_batting_park"},
         "affection=20 intimacy=25 trust=7 friend",
         "affection=10 intimacy=7 trust=0 acquaintance",
         {"tsumugi_end_normal", "kotori_end_normal"}},
        // Practising somewhere quieter cancels the run-in.
        {"kotori_park_practice",
         "quiet",
         {"kotori_park_practice:quiet"},
         "affection=15 intimacy=23 trust=5 friend",
         "affection=10 intimacy=5 trust=0 acquaintance",
         {"tsumugi_end_normal", "kotori_end_normal"}},
        // Tsumugi's sketch, then Kotori runs into them.
        {"tsumugi_park_sketch",
         "kind",
         {"tsumugi_park_sketch:kind", "kotori_batting_park"},
         "affection=13 intimacy=22 trust=5 friend",
         "affection=18 intimacy=13 trust=0 acquaintance",
         {"tsumugi_end_normal", "kotori_end_normal"}},
        // Teasing hurts Tsumugi: her bad ending, first because she now dislikes the player.
        {"tsumugi_park_sketch",
         "tease",
         {"tsumugi_park_sketch:tease", "kotori_batting_park"},
         "affection=13 intimacy=22 trust=5 friend",
         "affection=-5 intimacy=7 trust=0 dislike",
         {"tsumugi_end_bad", "kotori_end_normal"}},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(std::string(route.chosen) + " " + route.pick);
        Playthrough& play = newGame(Gender::male, {"kotori", "tsumugi"},
                                    {{"player_prologue", {"toast"}},
                                     {"kotori_first_meet", {"yes"}},
                                     {"tsumugi_riverbank", {"praise"}},
                                     {route.chosen, {route.pick}}});
        play.skipTo(1, T::morning);
        play.visit("school_classroom");
        play.skipTo(1, T::evening);
        EXPECT_EQ(play.visit("riverbank"), QStringList{"tsumugi_riverbank:praise"});

        // Saturday afternoon: both girls are in the park.
        play.skipTo(6, T::afternoon);
        const std::int64_t selections = play.state().locationSelectionsRemainingToday;
        EXPECT_EQ(play.arriveAt("park"),
                  (QStringList{"kotori_park_practice", "tsumugi_park_sketch"}));
        EXPECT_EQ(play.playHere(route.chosen), route.played);
        EXPECT_EQ(play.standing("kotori"), route.kotori);
        EXPECT_EQ(play.standing("tsumugi"), route.tsumugi);
        // One selection and one step of time for the whole visit.
        EXPECT_EQ(play.state().locationSelectionsRemainingToday, selections - 1);
        EXPECT_EQ(play.state().currentTime, T::evening);

        play.skipToTheEnding();
        EXPECT_EQ(play.playEndings(), route.endings);
    }
}

// ---- A whole week ----

TEST_F(GameScenarioTest, FestivalNightWithTwoPromisesEndsWithBothGirlsDating)
{
    Playthrough& play = newGame(Gender::male, {"kotori", "shiori"},
                                {{"player_prologue", {"toast"}},
                                 {"kotori_first_meet", {"yes"}},
                                 {"shiori_library_meet", {"stars"}},
                                 {"kotori_stall_plan", {"crepes"}},
                                 {"shiori_rooftop", {"stay", "yes"}},
                                 {"kotori_invite", {"yes"}},
                                 {"shiori_cafe", {"warm"}},
                                 {"kotori_festival_date", {"accept"}},
                                 {"shiori_festival", {"yes"}}});

    // Monday: Kotori before homeroom, Shiori in the library at lunch.
    EXPECT_EQ(play.skipTo(1, T::morning), QStringList{"player_prologue:toast"});
    EXPECT_EQ(play.visit("school_classroom"), QStringList{"kotori_first_meet:yes"});
    EXPECT_EQ(play.visit("library"), QStringList{"shiori_library_meet:stars"});

    // Tuesday after school: the stall meeting.
    EXPECT_EQ(play.skipTo(2, T::evening), QStringList{"player_morning"});
    EXPECT_EQ(play.visit("school_classroom"), QStringList{"kotori_stall_plan:crepes"});

    // Wednesday on the rooftop Shiori's story outranks lunch with Kotori; it runs on into the
    // evening, and the evening after it is spent.
    play.skipTo(3, T::afternoon);
    EXPECT_EQ(play.arriveAt("rooftop"), (QStringList{"shiori_rooftop", "kotori_lunch"}));
    EXPECT_EQ(play.playHere(), QStringList{"shiori_rooftop:stay,yes"});
    EXPECT_TRUE(play.hasFlag("shiori_star_promise"));
    EXPECT_EQ(play.state().currentTime, T::night);

    // Friday: Kotori asks for the festival. Saturday: tea with Shiori at the cafe.
    EXPECT_EQ(play.skipTo(5, T::evening), QStringList{"player_morning"});
    EXPECT_EQ(play.visit("school_classroom"), QStringList{"kotori_invite:yes"});
    EXPECT_EQ(play.skipTo(6, T::afternoon), QStringList{"player_saturday"});
    EXPECT_EQ(play.visit("cafe"), QStringList{"shiori_cafe:warm"});
    // The date is kept on the promised day only: the shrine is quiet the evening before.
    EXPECT_EQ(play.visit("shrine"), QStringList{});

    // Sunday evening at the shrine: the date outranks Shiori's festival, and Shiori runs into
    // the two of them; her festival is still there at night.
    EXPECT_EQ(play.skipTo(7, T::evening), QStringList{"player_festival_morning"});
    EXPECT_EQ(play.scenesShown("player_festival_morning"),
              (QStringList{"s1", "s2", "kotori", "shiori", "go"}));
    EXPECT_EQ(play.arriveAt("shrine"), (QStringList{"kotori_festival_date", "shiori_festival"}));
    EXPECT_EQ(play.playHere(),
              (QStringList{"kotori_festival_date:accept", "shiori_batting_festival"}));
    EXPECT_TRUE(play.scenesShown("kotori_festival_date").contains("crepes"));
    EXPECT_EQ(play.state().currentTime, T::night);
    EXPECT_EQ(play.visit("shrine"), QStringList{"shiori_festival:yes"});
    EXPECT_TRUE(play.scenesShown("shiori_festival").contains("warm"));

    EXPECT_EQ(play.skipToTheEnding(), QStringList{"player_ending_opening"});
    EXPECT_EQ(play.standing("kotori"), "affection=50 intimacy=43 trust=5 dating");
    EXPECT_EQ(play.standing("shiori"), "affection=47 intimacy=37 trust=39 dating");
    EXPECT_TRUE(PromiseTracker{}.checkBrokenPromises(play.state()).isEmpty());
    EXPECT_EQ(play.playEndings(), (QStringList{"kotori_end_best", "shiori_end_true"}));
}

} // namespace
} // namespace velmoria
