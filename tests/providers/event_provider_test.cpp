/*
 * Runs an EventProvider on scripts held in memory and a fake clock, then checks the scenes
 * reached, the game state, the stage and the calls that arrived at the audio plugin. The content
 * double supplies MODs, scripts and theme music; the fixture's start() builds an interpreter and a
 * screen double around it, starts the event and runs the clock until nothing is due. Taps and
 * picks go through the screen double, which changes the game first and moves the interpreter on
 * second, while the interpreter reaches the game through the callbacks. Scripts, game, random
 * source and audio service must be in place before start(), as it hands them to the new
 * interpreter. Tests that need their own callbacks, early signal connections or a clock stopped
 * midway build the interpreter by hand instead.
 */
#include "providers/event_provider.h"

#include "core/engine_fixture.h"
#include "helpers/qt_printing.h"
#include "helpers/task_outcome.h"
#include "models/errors.h"
#include "providers/event_content.h"
#include "providers/game_provider.h"
#include "screens/event/event_screen.h"
#include "services/audio_test_fixture.h"

#include <gtest/gtest.h>

#include <QHash>

#include <random>

namespace velmoria {

// GoogleTest finds this by argument-dependent lookup in the enum's own namespace, so it stands
// outside the unnamed one, where that lookup would miss it. Failed comparisons then print a
// state's name.
static void PrintTo(EventExecutionState state, std::ostream* out)
{
    *out << enumName(state).toStdString();
}

namespace {

using test::character;
using test::event;

// Scripts by file, as a MOD would hold them. A script that is not there fails as the loader's
// read does.
class ScriptedContent final : public EventContent {
public:
    // Keyed by the path an event definition gives for its script, such as
    // "scripts/first_date.json"; addScript() builds the same key from the event id.
    QHash<QString, QByteArray> scripts;
    // Theme music by character id. A character without an entry has no theme, which lets the
    // location's music through.
    QHash<QString, QString> themes;
    // The characters that have a MOD. "player" is listed so that an event can run for someone who
    // has a MOD but is not among the characters put into the game's state; an id left out, such as
    // "kaito", makes the start fail.
    QStringList modCharacters{QStringLiteral("mika"), QStringLiteral("player")};

    // The player's gender is ignored: one MOD serves both. The folder follows from the id, so
    // "mika" gives "/mods/mika", which the expected error texts and voice paths contain.
    std::optional<CharacterMod> findEventMod(const QString& characterId, Gender) const override
    {
        if (!modCharacters.contains(characterId))
            return std::nullopt;
        CharacterMod mod;
        mod.metadata.modId = characterId;
        mod.modPath = QStringLiteral("/mods/") + characterId;
        return mod;
    }

    // The body is a coroutine because of its co_return, so both the exception for a missing file
    // and one from parsing are stored in the task and come out where the interpreter awaits it,
    // not at the call. It never suspends, so the reference parameters are not used after the
    // caller has moved on.
    QCoro::Task<EventScript> loadEventScript(const CharacterMod& mod, const QString& scriptFile,
                                             const QLocale& locale) override
    {
        const auto found = scripts.constFind(scriptFile);
        // The text has the form of the real reader's message, because a test compares the whole
        // error that the interpreter builds from it.
        if (found == scripts.cend())
            throw VelmoriaException(
                QStringLiteral("Failed to read JSON file: %1/%2, Error: No such file")
                    .arg(mod.modPath, scriptFile));
        co_return EventScript::fromJson(json::parseObject(*found), locale);
    }

    std::optional<QString> themeBgm(const QString& characterId) const override
    {
        const auto found = themes.constFind(characterId);
        return found == themes.cend() ? std::nullopt : std::optional(*found);
    }
};

// The event screen's side of the flow: taps, picks, passed scenes and completion applied to the
// running game through its state holder, and the callbacks it gives the interpreter.
class EventScreenDouble {
public:
    // Keeps references to the interpreter, game and locations, so all three must outlive the
    // double. The character id and the event are its own copies.
    EventScreenDouble(EventProvider& interpreter, GameProvider& game, LocationManager& locations,
                      QString characterId, EventDefinition event)
        : interpreter_(interpreter), game_(game), locations_(locations),
          characterId_(std::move(characterId)), event_(std::move(event))
    {
        // The callbacks capture this double, so it must live for as long as the interpreter may
        // still call them. The changes themselves are made by static functions of the real event
        // screen, so the tests exercise its rules and not a second version of them.
        interpreter_.setCallbacks({
            .timeAdvanceCallback = [this] { game_.advanceTime(); },
            .locationChangeCallback =
                [this](const QString& id) {
                    EventScreenState::applyLocationChange(game_, locations_, id);
                },
            .scenePassedCallback =
                [this](const Scene& scene) {
                    // Covers scenes that pass without waiting for the player. The changes of a
                    // line that waits are applied by onTap() instead, and those of an end scene by
                    // onEventCompleted(), so that none is counted twice.
                    EventScreenState::applySceneStateChanges(game_, characterId_, scene);
                },
            .gameStateSource = [this] { return game_.gameState(); },
        });
    }

    // A tap counts only while a line waits. Pending choices need a pick, and in any other state
    // the interpreter is already on its way, so applying the line's changes again would double
    // them.
    void onTap()
    {
        if (interpreter_.pendingChoices() ||
            interpreter_.executionState() != EventExecutionState::waiting)
            return;
        // The changes come before the move, so that the scenes after this line, conditionals among
        // them, see the new flags and stats.
        EventScreenState::applySceneStateChanges(game_, characterId_, *interpreter_.currentScene());
        test::watchTask(interpreter_.nextScene());
    }

    // Needs pending choices and an index within them, since the choice is read here before the
    // interpreter can check it. Tests of picks out of range therefore call the interpreter
    // directly.
    void onChoiceSelected(qsizetype index)
    {
        const Choice choice = interpreter_.pendingChoices()->at(index);
        // Applied before the pick is passed on: selectChoice() clears the pending choices and
        // heads for the next scene, which may already test a flag set here.
        EventScreenState::applyChoiceChanges(game_, characterId_, choice.stateChanges);
        test::watchTask(interpreter_.selectChoice(index));
    }

    // A test calls this by hand once the state is completed. Until then the end scene's flags,
    // stats and relationship are held by the interpreter and have not reached the game.
    void onEventCompleted()
    {
        EventScreenState::applyEndChanges(game_, characterId_, event_, interpreter_);
    }

private:
    EventProvider& interpreter_;
    GameProvider& game_;
    LocationManager& locations_;
    QString characterId_;
    EventDefinition event_;
};

// The base class brings the engine, the coordinator and the character and location managers. On
// top of them come one girl, "mika", two places and a game on an evening in spring, which the
// scripts and the music keys of the tests rely on.
class EventProviderTest : public test::EngineTest {
protected:
    EventProviderTest()
    {
        using T = TimeOfDay;
        // Lets the audio side resolve mika's relative voice paths: "voice/en.ogg" becomes
        // "/mods/mika/voice/en.ogg".
        audioContent.modFolders.insert(QStringLiteral("mika"), QStringLiteral("/mods/mika"));

        // Both places are open in the evening, when the game starts, so a walk to the park is
        // allowed. "moon" is left unregistered for the test of an unknown place.
        locations->registerDefaultLocations(
            {test::location("classroom", LocationType::school, {T::morning, T::evening}),
             test::location("park", LocationType::outdoor, {T::evening})});
        const Character mika = character("mika", Gender::female, {event("first_date")});
        characters->registerCharacter(mika);
        makeGame(withCharacters(newState(Gender::female, TimeOfDay::evening), {mika}));
    }

    // Whatever still waits runs out before the interpreter and the services go.
    ~EventProviderTest() override { settle(); }

    // Replaces the running game. An interpreter's screen double holds a reference to the old one,
    // so call this before start(). The new game is complete before the old one goes, so a state
    // derived from the current game may be passed in.
    void makeGame(const GameState& state)
    {
        GameConfig saveConfig;
        saveConfig.gameVersion = QStringLiteral("1.0.0");
        game = std::make_unique<GameProvider>(
            coordinator, std::make_shared<EndingManager>(characters, engine), engine, state,
            std::make_shared<SaveManager>(StorageService{}, saveConfig));
    }

    // A second script for the same id replaces the first, which lets a test loop over cases under
    // one event id. It must be called before start(), which loads the script at once.
    void addScript(const QString& eventId, const char* scriptJson)
    {
        content.scripts.insert(QStringLiteral("scripts/") + eventId + QStringLiteral(".json"),
                               QByteArray(scriptJson));
    }

    // A new interpreter with the screen's callbacks, started on the event; runs until quiet.
    void start(const QString& eventId, const QString& language = QStringLiteral("en"),
               const QString& characterId = QStringLiteral("mika"),
               std::optional<EventDefinition> definition = std::nullopt)
    {
        // Without a definition of its own an event is made from the id alone; the music test
        // passes one in to set its default music.
        const EventDefinition played = definition.value_or(event(eventId));
        // The old interpreter is destroyed here, before the old screen double is replaced below,
        // so it never outlives the object its callbacks point to.
        interpreter = std::make_unique<EventProvider>(content, *audioService, scheduler, random);
        // Connected before startEvent(), so that "loading" is recorded too. The lambda reads the
        // interpreter through the member and so reports on the current one.
        QObject::connect(interpreter.get(), &EventProvider::changed,
                         [this] { notifiedStates.append(interpreter->executionStateName()); });
        screen = std::make_unique<EventScreenDouble>(*interpreter, *game, *locations, characterId,
                                                     played);
        test::watchTask(interpreter->startEvent(characterId, played, game->gameState(),
                                                QLocale(language),
                                                game->gameState().player.gender));
        settle();
    }

    // Runs what is ready now, then jumps the clock from timer to timer until none is left. An
    // interpreter that waits for the player leaves no timer, so this returns at each line or
    // choice; a script that went round for ever would keep it from returning.
    void settle()
    {
        scheduler.flush();
        while (scheduler.advanceToNextTimer()) {
        }
    }

    // Empty once the event is over, when there is no current scene. An interpreter must exist.
    QString currentSceneId() const
    {
        return interpreter->currentScene() ? interpreter->currentScene()->sceneId : QString();
    }

    // The stage in short: "mika:casual.smile@right".
    QStringList stage() const
    {
        QStringList entries;
        for (const auto& [id, display] : interpreter->characterDisplays()) {
            // Joins clothing and emotion again, so "casual.smile" reads as in the script. The
            // short form does not tell where a reference was split: "a.b.c" looks the same either
            // way, so a test of the split must look at the two fields.
            const QString portrait =
                display.clothing ? *display.clothing + u'.' + display.emotion : display.emotion;
            entries.append(id + u':' + portrait + u'@' + enumName(display.position));
        }
        return entries;
    }

    // Reads mika's value whichever character the event runs for; she must be in the game, as the
    // entry is used without a check.
    std::int64_t stat(const QString& name) const
    {
        return game->gameState().characters.find(QStringLiteral("mika"))->stats.value(name);
    }

    EventExecutionState state() const { return interpreter->executionState(); }

    // Sound effects that reached the platform, one per player started.
    qsizetype effectPlays(const QString& source) const
    {
        // Matches the player id by its beginning, as effects play on several players whose ids
        // share it, and the call text in full, so that music and other effects do not count. Each
        // match adds 1.
        qsizetype plays = 0;
        for (const test::AudioCall& call : audio.calls())
            plays += call.playerId.startsWith(QStringLiteral("se_player")) &&
                     call.text() == QStringLiteral("play(%1)").arg(source);
        return plays;
    }

    // Members are destroyed from the last to the first, so the order matters: the screen double
    // and the interpreter go before the game, the content, the audio service and the scheduler
    // they use. The fixture's destructor has by then run all pending work.
    test::FakePlatform platform;
    test::FakeScheduler scheduler;
    test::FakeAudioPlugin audio{platform.messenger(), scheduler};
    test::FakeAudioContent audioContent;
    // The fade defaults of the UI configuration's section unless a test sets others.
    std::optional<AudioService> audioService{std::in_place, scheduler, audioContent};
    ScriptedContent content;
    // Takes the number of targets and returns an index from 0 to one less. Set it before start(),
    // which passes it to the constructor; most scripts here do not depend on what is drawn.
    EventProvider::RandomSource random;
    std::unique_ptr<GameProvider> game;
    std::unique_ptr<EventProvider> interpreter;
    std::unique_ptr<EventScreenDouble> screen;
    // One entry for each change notification, added up over every start() in a test. A test that
    // compares the whole list in a loop has to clear it first.
    QStringList notifiedStates;
};

// ---- A whole event ----

TEST_F(EventProviderTest, AnEventRunsToCompletionWithEveryChangeSeenByTheScenesAfterIt)
{
    // The two ways part at "check": with "accepted" set it jumps over "sad" to "happy", which
    // names no next scene and so goes on to "later". A missed flag would end on "sad" and leave
    // "date_spot" unset.
    addScript("first_date", R"({"event_id": "first_date", "scenes": [
        {"scene_id": "intro", "type": "dialogue", "character": "mika", "portrait": "casual.smile",
         "position": "left", "text_en": "Hello!", "stat_changes": {"affection": 5}},
        {"scene_id": "ask", "type": "choice", "text_en": "Go out?", "choices": [
            {"choice_id": "yes", "text_en": "Sure", "flags_set": ["accepted"],
             "stat_changes": {"affection": 10}, "next_scene": "check"},
            {"choice_id": "no", "text_en": "No", "next_scene": "check"}]},
        {"scene_id": "check", "type": "conditional", "default_next_scene": "sad",
         "branches": [{"conditions": {"required_flags": ["accepted"]}, "next_scene": "happy"}]},
        {"scene_id": "sad", "type": "dialogue", "character": "mika", "text_en": "Oh.",
         "next_scene": "later"},
        {"scene_id": "happy", "type": "dialogue", "character": "mika", "portrait": "smile",
         "text_en": "Great!", "variables": {"date_spot": "park"}},
        {"scene_id": "later", "type": "time_advance", "advance_to_time": "night"},
        {"scene_id": "end", "type": "end", "flags_set": ["first_date_done"],
         "stat_changes": {"affection": 3}, "relationship": "dating"}]})");

    start("first_date");
    // The first notification must come from the start itself, before the script has been read.
    EXPECT_EQ(notifiedStates.first(), "loading");
    ASSERT_EQ(state(), EventExecutionState::waiting);
    EXPECT_EQ(currentSceneId(), "intro");
    EXPECT_EQ(stage(), QStringList{"mika:casual.smile@left"});

    screen->onTap();
    settle();
    ASSERT_TRUE(interpreter->pendingChoices());
    EXPECT_EQ(interpreter->pendingChoices()->size(), 2);

    screen->onChoiceSelected(0);
    settle();
    // The conditional saw the flag that the choice had just set.
    EXPECT_EQ(currentSceneId(), "happy");
    // The new line names no position and keeps "left" from the first one, while its plain "smile"
    // replaces "casual.smile" whole, clothing included.
    EXPECT_EQ(stage(), QStringList{"mika:smile@left"});
    // The interpreter works from its own view of the state; it must have been brought up to date
    // after the choice.
    EXPECT_EQ(interpreter->gameState()->flags, game->gameState().flags);

    screen->onTap();
    settle();
    ASSERT_EQ(state(), EventExecutionState::completed);
    EXPECT_EQ(interpreter->currentScene(), nullptr);
    EXPECT_EQ(interpreter->endRelationship(), "dating");
    // Already night before the completion below, since time moves through a callback during the
    // run and not with the end scene's changes.
    EXPECT_EQ(interpreter->gameState()->currentTime, TimeOfDay::night);
    // Only this brings the end scene's flag, its 3 points of affection and the relationship into
    // the game.
    screen->onEventCompleted();

    const GameState& result = game->gameState();
    EXPECT_EQ(result.flags.values(), (QStringList{"accepted", "first_date_done"}));
    // 5 from the tapped line, 10 from the choice and 3 from the end scene, 18 in all; any part
    // applied twice or missed shows in the sum.
    EXPECT_EQ(stat("affection"), 5 + 10 + 3);
    EXPECT_EQ(result.variables.value("date_spot"), Json("park"));
    EXPECT_EQ(result.currentTime, TimeOfDay::night);
    EXPECT_EQ(result.characters.find("mika")->relationship, Relationship::dating);
    // The completed event is recorded as character id and event id joined by an underscore.
    EXPECT_EQ(result.completedEvents, QStringList{"mika_first_date"});
    EXPECT_EQ(notifiedStates.last(), "completed");
}

TEST_F(EventProviderTest, ADoubleTapAppliesTheLineOnce)
{
    // The voice fades out for half a second after the tap: time for a second tap to arrive.
    AudioFadeConfig fades;
    // A fade of some length is needed here: it holds the interpreter between the two lines, where
    // a second tap can fall.
    fades.defaultVoiceFadeOut = 0.5;
    // The service is replaced before start(), because the interpreter is given the service that
    // exists at that moment.
    audioService.reset();
    audioService.emplace(scheduler, audioContent, fades);
    addScript("greeting", R"({"scenes": [
        {"scene_id": "one", "type": "dialogue", "character": "mika", "text_en": "Hi",
         "voice_en": "voice/hi.ogg", "stat_changes": {"affection": 5}},
        {"scene_id": "two", "type": "dialogue", "character": "mika", "text_en": "Bye"}]})");
    start("greeting");
    ASSERT_EQ(currentSceneId(), "one");
    ASSERT_EQ(interpreter->currentSceneIndex(), 0);

    screen->onTap();
    // There is no settle() between the taps. The first has already left the waiting state although
    // the voice is still fading, and that is what turns the second away; were both accepted,
    // affection would be 10.
    EXPECT_EQ(state(), EventExecutionState::executing);
    screen->onTap();
    settle();

    EXPECT_EQ(currentSceneId(), "two");
    EXPECT_EQ(stat("affection"), 5);
}

TEST_F(EventProviderTest, TheViewSeesEachChangedPartThroughItsOwnProperty)
{
    addScript("view", R"({"scenes": [
        {"scene_id": "show", "type": "character_show", "character": "mika",
         "portrait": "casual.smile", "position": "left"},
        {"scene_id": "ask", "type": "choice", "text_en": "?", "choices": [
            {"choice_id": "a", "text_en": "A"}, {"choice_id": "b", "text_en": "B"}]}]})");
    // Built by hand and without a screen double: the signals must be connected before the event
    // starts, and nothing is tapped in this test.
    interpreter = std::make_unique<EventProvider>(content, *audioService, scheduler);
    QHash<QString, int> signalCounts;
    // Takes any of the signals by its member pointer and counts it under the given name, so that
    // each property's notifications are told apart.
    const auto count = [&](auto signal, const char* name) {
        QObject::connect(interpreter.get(), signal,
                         [&signalCounts, name] { ++signalCounts[name]; });
    };
    count(&EventProvider::characterDisplaysChanged, "characterDisplays");
    count(&EventProvider::pendingChoicesChanged, "pendingChoices");
    count(&EventProvider::cgModeChanged, "isCgMode");
    count(&EventProvider::currentBackgroundChanged, "currentBackground");
    test::watchTask(interpreter->startEvent("mika", event("view"), game->gameState(), QLocale("en"),
                                            Gender::female));
    settle();

    EXPECT_EQ(interpreter->property("executionState").toString(), "waiting");
    ASSERT_NE(interpreter->currentScene(), nullptr);
    EXPECT_EQ(interpreter->currentScene()->sceneId, "ask");
    ASSERT_TRUE(interpreter->pendingChoices());
    EXPECT_EQ(interpreter->pendingChoices()->size(), 2);
    const CharacterDisplays& displays = interpreter->characterDisplays();
    ASSERT_EQ(displays.size(), 1);
    const CharacterDisplay* mika = displays.find("mika");
    ASSERT_NE(mika, nullptr);
    EXPECT_EQ(mika->emotion, "smile");
    EXPECT_EQ(mika->position, CharacterPosition::left);
    // "casual.smile" is split at its dot into clothing and emotion.
    EXPECT_EQ(mika->clothing, "casual");
    EXPECT_FALSE(mika->effects);
    // The script's own JSON never reaches a view: the scene, the stage and the choices are read
    // in C++ and handed on as typed values.
    for (const char* raw : {"currentScene", "characterDisplays", "pendingChoices"})
        EXPECT_FALSE(interpreter->property(raw).isValid()) << raw;
    // The script puts one portrait on stage and offers one set of choices, so each of those
    // signals comes once. It shows no CG and names no background, so the other two must stay
    // silent and bindings to them are not evaluated for nothing.
    EXPECT_EQ(signalCounts.value("characterDisplays"), 1);
    EXPECT_EQ(signalCounts.value("pendingChoices"), 1);
    EXPECT_EQ(signalCounts.value("isCgMode"), 0);
    EXPECT_EQ(signalCounts.value("currentBackground"), 0);
}

// ---- Jumps and waits ----

TEST_F(EventProviderTest, JumpsGoToTheFirstSceneWithTheIdAndTheLastLineEndsTheEvent)
{
    // Scene 0 jumps to "dup", which is found first at 2, not 4. Scene 2 names an id that does not
    // exist and falls through to 3, which goes on to 4. Scene 4 is the last, so the event ends
    // there although it names "start"; following that jump would send the loop below round without
    // end.
    addScript("jumps", R"({"scenes": [
        {"scene_id": "start", "type": "dialogue", "text_en": "1", "next_scene": "dup"},
        {"scene_id": "skipped", "type": "dialogue", "text_en": "2"},
        {"scene_id": "dup", "type": "dialogue", "text_en": "3", "next_scene": "nowhere"},
        {"scene_id": "after", "type": "dialogue", "text_en": "4"},
        {"scene_id": "dup", "type": "dialogue", "text_en": "5", "next_scene": "start"}]})");
    start("jumps");

    QList<int> visited;
    while (state() == EventExecutionState::waiting) {
        visited.append(interpreter->currentSceneIndex());
        screen->onTap();
        settle();
    }
    EXPECT_EQ(visited, (QList<int>{0, 2, 3, 4}));
    EXPECT_EQ(state(), EventExecutionState::completed);
}

TEST_F(EventProviderTest, ChoicesWaitForAPickInRangeAndAChoiceWithoutOptionsMovesOn)
{
    // A choice with no options has nothing to wait for and passes straight on to "pick". Its one
    // option names an unknown scene, which leads to the next in the list.
    addScript("choices", R"({"scenes": [
        {"scene_id": "empty", "type": "choice", "text_en": "?", "choices": []},
        {"scene_id": "pick", "type": "choice", "text_en": "?", "choices": [
            {"choice_id": "a", "text_en": "A", "next_scene": "nowhere"}]},
        {"scene_id": "next", "type": "dialogue", "text_en": "after the pick"}]})");
    start("choices");
    ASSERT_EQ(currentSceneId(), "pick");

    // None of these three may move the scene: a plain step while a choice is pending, an index one
    // past the only option, and a negative one.
    test::watchTask(interpreter->nextScene());
    test::watchTask(interpreter->selectChoice(1));
    test::watchTask(interpreter->selectChoice(-1));
    settle();
    EXPECT_EQ(currentSceneId(), "pick");
    EXPECT_TRUE(interpreter->pendingChoices());

    screen->onChoiceSelected(0);
    // Checked before settle(): the choices are gone as soon as the pick is made, so a second pick
    // has nothing to act on.
    EXPECT_FALSE(interpreter->pendingChoices());
    settle();
    EXPECT_EQ(currentSceneId(), "next");
}

TEST_F(EventProviderTest, ARandomSceneDrawsUniformlyFromItsListWithTheGivenSource)
{
    // "nowhere" is no scene of the script. Drawing it leads to the line after the roll, which is
    // why the fourth expected target below is "fallthrough".
    addScript("dice", R"({"scenes": [
        {"scene_id": "roll", "type": "random", "next_scenes": ["x", "y", "z", "nowhere"]},
        {"scene_id": "fallthrough", "type": "dialogue", "text_en": "-"},
        {"scene_id": "x", "type": "dialogue", "text_en": "x"},
        {"scene_id": "y", "type": "dialogue", "text_en": "y"},
        {"scene_id": "z", "type": "dialogue", "text_en": "z"}]})");
    addScript("empty_dice", R"({"scenes": [
        {"scene_id": "roll", "type": "random", "next_scenes": []},
        {"scene_id": "next", "type": "dialogue", "text_en": "-"}]})");

    std::mt19937 generator(20240611);
    QList<qsizetype> counts;
    // Records the count that the interpreter asks for, then draws from the seeded generator. It is
    // set before the first start(), as each new interpreter receives it there.
    random = [&](qsizetype count) {
        counts.append(count);
        return std::uniform_int_distribution<qsizetype>(0, count - 1)(generator);
    };
    // Starts from the same seed and draws once per run with the same bounds, 0 to 3, so it
    // foretells each result. An extra or missing draw in the interpreter would put the two out of
    // step.
    std::mt19937 twin(20240611);
    const char* targets[] = {"x", "y", "z", "fallthrough"};
    for (int run = 0; run < 12; ++run) {
        start("dice");
        const qsizetype expected = std::uniform_int_distribution<qsizetype>(0, 3)(twin);
        EXPECT_EQ(currentSceneId(), targets[expected]) << "run " << run;
    }
    // Exactly one draw for each of the 12 runs, each over all 4 entries, the unknown one included.
    EXPECT_EQ(counts, QList<qsizetype>(12, 4));

    start("empty_dice");
    EXPECT_EQ(currentSceneId(), "next");
    // Still 12: with an empty list the source is not asked, as a range from 0 to -1 would be
    // invalid for the distribution.
    EXPECT_EQ(counts.size(), 12);
}

// ---- Time and place ----

TEST_F(EventProviderTest, ATimeAdvanceStepsAcrossMidnightTenMillisecondsApart)
{
    // Has to come before both the connection below and start(), since it replaces the game they
    // refer to.
    makeGame(game->gameState().copyWith({.currentTime = TimeOfDay::night}));
    addScript("overnight", R"({"scenes": [
        {"scene_id": "sleep", "type": "time_advance", "advance_to_time": "morning"},
        {"scene_id": "wake", "type": "dialogue", "text_en": "Morning!"}]})");
    QList<qint64> stepTimes;
    QObject::connect(game.get(), &GameProvider::changed,
                     [&] { stepTimes.append(scheduler.elapsed().count()); });
    start("overnight");

    ASSERT_EQ(currentSceneId(), "wake");
    const GameState& result = game->gameState();
    // Day 1 is a Monday, so one crossing of midnight gives day 2 and Tuesday.
    EXPECT_EQ(result.currentDay, 2);
    EXPECT_EQ(result.dayOfWeek, DayOfWeek::tuesday);
    EXPECT_EQ(result.currentTime, TimeOfDay::morning);
    EXPECT_EQ(interpreter->gameState()->currentTime, TimeOfDay::morning);
    // night, dayEnd, beforeDayChange, afterDayChange, earlyMorning.
    ASSERT_EQ(stepTimes.size(), 5);
    // The step times are read from the fake clock, so the pause between two advances is exact. It
    // gives the day's change room to be handled step by step.
    for (qsizetype i = 1; i < stepTimes.size(); ++i)
        EXPECT_EQ(stepTimes[i] - stepTimes[i - 1], 10);
}

TEST_F(EventProviderTest, ATimeAdvanceCallsNothingAtItsTargetAndStopsAfterThirtyOneCalls)
{
    // The callback only counts and moves no time, so "wait" never reaches morning and runs into
    // the limit. "now" asks for the evening it already is and must add no call, so the total stays
    // at the limit.
    addScript("stuck", R"({"scenes": [
        {"scene_id": "wait", "type": "time_advance", "advance_to_time": "morning"},
        {"scene_id": "now", "type": "time_advance", "advance_to_time": "evening"},
        {"scene_id": "done", "type": "dialogue", "text_en": "-"}]})");
    interpreter = std::make_unique<EventProvider>(content, *audioService, scheduler);
    QList<qint64> callTimes;
    // With no source for the game's state, the interpreter keeps the one given at the start, where
    // it is evening throughout.
    interpreter->setCallbacks(
        {.timeAdvanceCallback = [&] { callTimes.append(scheduler.elapsed().count()); }});
    test::watchTask(interpreter->startEvent("mika", event("stuck"), game->gameState(),
                                            QLocale("en"), Gender::female));
    settle();

    ASSERT_EQ(currentSceneId(), "done");
    ASSERT_EQ(callTimes.size(), EventProvider::maxTimeAdvanceCalls);
    for (qsizetype i = 1; i < callTimes.size(); ++i)
        EXPECT_EQ(callTimes[i] - callTimes[i - 1], 10);
}

TEST_F(EventProviderTest, ALocationChangeMovesTheGameAndShowsThePlace)
{
    // The walk starts from a CG, so the change of place has to leave CG mode as well as set the
    // background.
    addScript("walk", R"({"scenes": [
        {"scene_id": "cg", "type": "image", "cg": "cg_walk"},
        {"scene_id": "go", "type": "location_change", "location": "park",
         "flags_set": ["walked"]},
        {"scene_id": "there", "type": "dialogue", "text_en": "Here we are"},
        {"scene_id": "nowhere", "type": "location_change", "location": "moon"},
        {"scene_id": "lost", "type": "dialogue", "text_en": "Where?"}]})");
    // Clears the mark first, so that finding it set further down shows that this event set it.
    game->resetBattingCancel();
    start("walk");

    ASSERT_EQ(currentSceneId(), "there");
    EXPECT_EQ(interpreter->currentBackground(), "park");
    EXPECT_FALSE(interpreter->isCgMode());
    EXPECT_EQ(game->gameState().currentLocation, "park");
    EXPECT_EQ(interpreter->gameState()->currentLocation, "park");
    // A location change does not wait for a tap; its flag arrives through the callback for passed
    // scenes.
    EXPECT_TRUE(game->gameState().flags.contains("walked"));
    EXPECT_TRUE(game->battingCancelled());

    // An unknown place moves nobody, but the scene still shows it.
    screen->onTap();
    settle();
    EXPECT_EQ(interpreter->currentBackground(), "moon");
    EXPECT_EQ(game->gameState().currentLocation, "park");
}

// ---- The stage ----

TEST_F(EventProviderTest, PortraitsComeOnStageByTheirReferenceAndKeepTheirPlace)
{
    // "RIGHT" is read whatever its case. The run passes the show scene and stops at "dots", whose
    // line gives a new portrait but no position, so mika stays on the right.
    addScript("stage", R"({"scenes": [
        {"scene_id": "show", "type": "character_show", "character": "mika",
         "portrait": "casual.smile", "position": "RIGHT", "effects": {"opacity": 0.5}},
        {"scene_id": "dots", "type": "dialogue", "character": "mika", "portrait": "a.b.c",
         "text_en": "-"},
        {"scene_id": "self", "type": "dialogue", "character": "player", "portrait": "smile",
         "text_en": "-"},
        {"scene_id": "seasons", "type": "dialogue", "character": "ren",
         "portrait": {"summer": "tan", "default": "shy"}, "position": "left", "text_en": "-"},
        {"scene_id": "hide_one", "type": "character_hide", "character": "mika"},
        {"scene_id": "plain", "type": "character_show", "character": "ren"},
        {"scene_id": "noportrait", "type": "dialogue", "character": "mika", "text_en": "-"},
        {"scene_id": "hide_all", "type": "character_hide"},
        {"scene_id": "last", "type": "dialogue", "text_en": "-"}]})");
    start("stage");

    ASSERT_EQ(currentSceneId(), "dots");
    EXPECT_EQ(stage(), QStringList{"mika:a.b.c@right"});
    // A line replaces the entry whole: the show scene's effects are gone.
    EXPECT_FALSE(interpreter->characterDisplays().find("mika")->effects);

    // The stage after each of the next three taps. The third tap passes two scenes: mika is
    // hidden, and ren is shown again without portrait or position, which puts him back from left
    // to centre. The line that follows is mika's but has no portrait, so it does not bring her
    // back.
    const QStringList expected[] = {
        {"mika:a.b.c@right"},                 // the protagonist is never on stage
        {"mika:a.b.c@right", "ren:shy@left"}, // the spring portrait is the default one
        {"ren:normal@center"},                // no portrait: normal, no position: centre
    };
    for (const QStringList& entries : expected) {
        screen->onTap();
        settle();
        SCOPED_TRACE(currentSceneId().toStdString());
        EXPECT_EQ(stage(), entries);
    }
    // A hide scene that names nobody clears the whole stage.
    screen->onTap();
    settle();
    EXPECT_EQ(currentSceneId(), "last");
    EXPECT_TRUE(stage().isEmpty());
}

TEST_F(EventProviderTest, ACgClearsTheStageAndKeepsPortraitsOffUntilTheSceneReturns)
{
    // While the CG is up neither the show scene nor the portrait on "line" may put anyone on
    // stage. "cg": false ends it, and "street", which names both a background and a CG, shows the
    // CG.
    addScript("cg", R"({"scenes": [
        {"scene_id": "before", "type": "character_show", "character": "mika"},
        {"scene_id": "kiss", "type": "image", "cg": "cg_kiss"},
        {"scene_id": "show", "type": "character_show", "character": "mika",
         "se": "assets/se/heart.mp3"},
        {"scene_id": "line", "type": "dialogue", "character": "mika", "portrait": "smile",
         "text_en": "-"},
        {"scene_id": "back", "type": "image", "cg": false},
        {"scene_id": "after", "type": "dialogue", "character": "mika", "portrait": "smile",
         "text_en": "-"},
        {"scene_id": "custom", "type": "image", "background": "park",
         "custom_background_path": "images/sunset.png"},
        {"scene_id": "street", "type": "dialogue", "background": "street", "cg": "cg_wave",
         "text_en": "-"}]})");
    start("cg");

    ASSERT_EQ(currentSceneId(), "line");
    EXPECT_TRUE(interpreter->isCgMode());
    // The "cg:" prefix tells a CG from a place in the one background value.
    EXPECT_EQ(interpreter->currentBackground(), "cg:cg_kiss");
    EXPECT_TRUE(stage().isEmpty());
    // A show scene during a CG still plays its sound.
    EXPECT_TRUE(audio.trace().join(u'\n').contains("play(asset:se/heart.mp3)"));

    screen->onTap();
    settle();
    EXPECT_FALSE(interpreter->isCgMode());
    // Leaving the CG brings back the game's current location, since the scene names no background
    // of its own.
    EXPECT_EQ(interpreter->currentBackground(), "classroom");
    EXPECT_EQ(stage(), QStringList{"mika:smile@center"});

    screen->onTap();
    settle();
    EXPECT_EQ(currentSceneId(), "street");
    EXPECT_EQ(interpreter->currentBackground(), "cg:cg_wave");
    EXPECT_TRUE(interpreter->isCgMode());
    EXPECT_TRUE(stage().isEmpty());
}

TEST_F(EventProviderTest, ImageScenesPreferTheCustomPath)
{
    // The first scene names both a place and a picture of its own, and the picture wins. After the
    // tap, an image scene with neither is passed without trouble, and the last line's own
    // background replaces "park".
    addScript("custom", R"({"scenes": [
        {"scene_id": "custom", "type": "image", "background": "park",
         "custom_background_path": "images/sunset.png"},
        {"scene_id": "line", "type": "dialogue", "text_en": "-"},
        {"scene_id": "plain", "type": "image", "background": "park"},
        {"scene_id": "nothing", "type": "image"},
        {"scene_id": "line2", "type": "dialogue", "background": "street", "text_en": "-"}]})");
    start("custom");
    EXPECT_EQ(interpreter->currentBackground(), "images/sunset.png");
    screen->onTap();
    settle();
    EXPECT_EQ(interpreter->currentBackground(), "street");
}

// ---- Conditions ----

TEST_F(EventProviderTest, AConditionalWithoutTheCharactersStateTakesItsDefaultSilently)
{
    // The branch has no conditions, so it holds for anyone with a state in the game. Without one
    // the branches are not tried and the scene's sound is left out as well.
    addScript("own", R"({"scenes": [
        {"scene_id": "check", "type": "conditional", "se": "assets/se/ping.mp3",
         "default_next_scene": "fallback",
         "branches": [{"conditions": {}, "next_scene": "taken"}]},
        {"scene_id": "taken", "type": "dialogue", "text_en": "-"},
        {"scene_id": "fallback", "type": "dialogue", "text_en": "-"}]})");

    // This run must come first: the recorded audio calls are not cleared in between, so the ping
    // of the second run would spoil the check for silence.
    start("own", "en", "player");
    EXPECT_EQ(currentSceneId(), "fallback");
    EXPECT_FALSE(audio.trace().join(u'\n').contains("ping"));

    start("own", "en", "mika");
    EXPECT_EQ(currentSceneId(), "taken");
    EXPECT_TRUE(audio.trace().join(u'\n').contains("play(asset:se/ping.mp3)"));
}

// ---- Sound ----

TEST_F(EventProviderTest, TheEventsMusicIsItsOwnElseTheThemeElseTheLocations)
{
    addScript("music", R"({"scenes": [{"scene_id": "line", "type": "dialogue", "text_en": "-"}]})");
    // Location music is looked up by place and season. It is there in all three cases, so the
    // first two also show that it is passed over.
    audioContent.locationMusic.insert("classroom/spring", "assets/bgm/classroom.mp3");

    const struct {
        const char* name;
        std::optional<QString> eventBgm;
        std::optional<QString> theme;
        const char* expected;
    } cases[] = {
        {"event", "assets/bgm/event.mp3", "assets/bgm/theme.mp3", "play(asset:bgm/event.mp3)"},
        {"theme", std::nullopt, "assets/bgm/theme.mp3", "play(asset:bgm/theme.mp3)"},
        {"location", std::nullopt, std::nullopt, "play(asset:bgm/classroom.mp3)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorded calls build up over the cases, and each case compares the full list of
        // plays.
        audio.clearCalls();
        EventDefinition definition = event("music");
        definition.defaultBgm = c.eventBgm;
        // Takes away the theme left by the case before, so that the last case really falls through
        // to the location.
        content.themes.remove("mika");
        if (c.theme)
            content.themes.insert("mika", *c.theme);
        start("music", "en", "mika", definition);
        const QStringList plays =
            audio.trace(QStringLiteral("bgm_player")).filter(QStringLiteral("play("));
        // Comparing the whole list also rules out a second track started and then replaced.
        EXPECT_EQ(plays, QStringList{c.expected});
    }
}

TEST_F(EventProviderTest, SceneSoundsPlayInTheScriptsLanguageWithoutFallingBack)
{
    // Each case pairs a call that must appear with text that must not. A Japanese voice alone
    // stays silent in English, "stop" is no file to play, and a pause wins over a track named in
    // the same scene.
    const struct {
        const char* name;
        const char* language;
        const char* scene;
        const char* expected;
        const char* absent;
    } cases[] = {
        {"english voice", "en", R"("voice_ja": "voice/ja.ogg", "voice_en": "voice/en.ogg")",
         "voice_player play(file:/mods/mika/voice/en.ogg)", "voice/ja.ogg"},
        {"japanese voice", "ja", R"("voice_ja": "voice/ja.ogg", "voice_en": "voice/en.ogg")",
         "voice_player play(file:/mods/mika/voice/ja.ogg)", "voice/en.ogg"},
        {"no english line", "en", R"("voice_ja": "voice/ja.ogg")", "", "voice_player play"},
        {"effect and music", "en", R"("se": "assets/se/door.mp3", "bgm": "assets/bgm/new.mp3")",
         "bgm_player play(asset:bgm/new.mp3)", "voice_player play"},
        {"effect named stop", "en", R"("se": "stop")", "", "se_player"},
        {"music paused", "en", R"("bgm_action": "pause", "bgm": "assets/bgm/new.mp3")",
         "bgm_player pause", "bgm/new.mp3"},
    };
    // Music plays from the start, so that there is something to pause.
    audioContent.locationMusic.insert("classroom/spring", "assets/bgm/classroom.mp3");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's fields are set into one otherwise fixed line. It uses "text" and not a text
        // for one language, so that the same script serves both.
        const QByteArray script =
            QByteArray(R"({"scenes": [{"scene_id": "s", "type": "dialogue", "character": "mika",
                          "text": "-", )") +
            c.scene + "}]}";
        addScript("sound", script.constData());
        // Cleared before start() and not after, so the trace holds the event's opening music as
        // well as the scene's own calls.
        audio.clearCalls();
        start("sound", c.language);
        const QString trace = audio.trace().join(u'\n');
        EXPECT_TRUE(trace.contains(QLatin1String(c.expected))) << trace.toStdString();
        EXPECT_FALSE(trace.contains(QLatin1String(c.absent))) << trace.toStdString();
    }
}

// ---- Completion ----

TEST_F(EventProviderTest, AnEndSceneKeepsItsChangesAndRunningPastTheLastSceneKeepsNone)
{
    // The end scene stops the run although a line follows it. Its changes stay readable on the
    // interpreter, including those for another character, "ren"; nothing here passes them to the
    // game.
    addScript("ending", R"({"scenes": [
        {"scene_id": "bye", "type": "end", "flags_set": ["a"], "flags_unset": ["b"],
         "variables": {"v": 1}, "stat_changes": {"affection": 2},
         "stat_changes_for": {"ren": {"trust": 1}}, "relationship": "friend",
         "batting_cancel": true},
        {"scene_id": "never", "type": "dialogue", "text_en": "-"}]})");
    addScript("open_end", R"({"scenes": [
        {"scene_id": "only", "type": "image", "background": "park"}]})");

    start("ending");
    ASSERT_EQ(state(), EventExecutionState::completed);
    EXPECT_EQ(interpreter->endFlagsSet(), QStringList{"a"});
    EXPECT_EQ(interpreter->endFlagsUnset(), QStringList{"b"});
    EXPECT_EQ(interpreter->endVariables()->value("v"), Json(1));
    EXPECT_EQ(interpreter->endStatChanges()->value("affection"), 2);
    EXPECT_EQ(interpreter->endStatChangesFor()->find("ren")->value("trust"), 1);
    EXPECT_EQ(interpreter->endRelationship(), "friend");
    EXPECT_TRUE(interpreter->battingCancel());

    // The script runs out after its only scene. That completes the event too, but leaves the end
    // values unset, so a caller can tell "no end scene" from an end scene with changes. The last
    // background remains.
    start("open_end");
    ASSERT_EQ(state(), EventExecutionState::completed);
    EXPECT_FALSE(interpreter->endFlagsSet());
    EXPECT_FALSE(interpreter->endStatChanges());
    EXPECT_FALSE(interpreter->endRelationship());
    EXPECT_FALSE(interpreter->battingCancel());
    EXPECT_EQ(interpreter->currentBackground(), "park");
}

// ---- Failures ----

TEST_F(EventProviderTest, AnEventThatCannotStartEndsInTheErrorStateWithTheCause)
{
    // A scene of an unknown type is dropped when the script is read, so "broken_scenes" ends up
    // with the same message as an empty script.
    addScript("empty", R"({"scenes": []})");
    addScript("broken_scenes", R"({"scenes": [{"scene_id": "x", "type": "teleport"}]})");
    const struct {
        const char* eventId;
        const char* characterId;
        const char* message;
    } cases[] = {
        {"empty", "kaito", "Failed to load event: Exception: Character MOD not found: kaito"},
        {"empty", "mika",
         "Failed to load event: Exception: Event script has no scenes: "
         "scripts/empty.json"},
        {"broken_scenes", "mika",
         "Failed to load event: Exception: Event script has no scenes: "
         "scripts/broken_scenes.json"},
        {"missing", "mika",
         "Failed to load event: Exception: Failed to read JSON file: "
         "/mods/mika/scripts/missing.json, Error: No such file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Each case expects exactly two notifications, and start() keeps adding to the same list.
        notifiedStates.clear();
        start(c.eventId, "en", c.characterId);
        EXPECT_EQ(state(), EventExecutionState::error);
        EXPECT_EQ(interpreter->errorMessage(), c.message);
        EXPECT_EQ(notifiedStates, (QStringList{"loading", "error"}));
    }
}

// The text the scene reader gives for a portrait map whose spring entry is not a text.
QString badPortraitError()
{
    // Gets the expected text by making the same mistake directly, so the test does not depend on
    // how the JSON code words its complaint. If nothing were thrown, the result would be empty and
    // the comparison would fail.
    try {
        portraitForSeason(json::parseObject(R"({"spring": 5})"), Season::spring);
    } catch (const std::exception& error) {
        return errorText(error);
    }
    return {};
}

TEST_F(EventProviderTest, AFailingSceneIsSkippedUnlessItIsTheLast)
{
    // A failed scene leaves nothing behind: its flag is not set, and the run goes on with the next
    // one.
    addScript("middle", R"({"scenes": [
        {"scene_id": "bad", "type": "character_show", "character": "mika",
         "portrait": {"spring": 5}, "flags_set": ["from_bad_scene"]},
        {"scene_id": "next", "type": "dialogue", "text_en": "-"}]})");
    // The failing scene is at index 4, yet the message names 5: the number is one higher than the
    // scene's place in the list. Likewise "refused" fails at index 1 and reports 2.
    addScript("last", R"({"scenes": [
        {"scene_id": "1", "type": "image"}, {"scene_id": "2", "type": "image"},
        {"scene_id": "3", "type": "image"}, {"scene_id": "4", "type": "image"},
        {"scene_id": "5", "type": "character_show", "character": "mika",
         "portrait": {"spring": 5}}]})");
    // A passed scene whose changes the game refuses fails like its step.
    addScript("refused", R"({"scenes": [
        {"scene_id": "1", "type": "image"},
        {"scene_id": "2", "type": "image", "relationship": "soulmate"}]})");

    start("middle");
    EXPECT_EQ(currentSceneId(), "next");
    EXPECT_FALSE(game->gameState().flags.contains("from_bad_scene"));

    start("last");
    EXPECT_EQ(state(), EventExecutionState::error);
    EXPECT_EQ(interpreter->errorMessage(),
              QStringLiteral("シーン実行中にエラーが発生しました（シーンインデックス: 5）\n") +
                  badPortraitError());

    start("refused");
    EXPECT_EQ(state(), EventExecutionState::error);
    // Only the beginning is compared, as the rest is the game's own text for refusing the
    // relationship.
    EXPECT_TRUE(interpreter->errorMessage().startsWith(
        QStringLiteral("シーン実行中にエラーが発生しました（シーンインデックス: 2）\n")));
}

TEST_F(EventProviderTest, AScriptThatJumpsInACycleWithoutWaitingEndsInAnError)
{
    // Neither scene waits for the player, and the random one has a single target, so the line
    // after it is never reached. Without a limit on such passes start() would not return.
    addScript("loop", R"({"scenes": [
        {"scene_id": "top", "type": "image", "background": "park"},
        {"scene_id": "again", "type": "random", "next_scenes": ["top"]},
        {"scene_id": "never", "type": "dialogue", "text_en": "-"}]})");
    start("loop");

    EXPECT_EQ(state(), EventExecutionState::error);
    EXPECT_TRUE(interpreter->errorMessage().startsWith(QStringLiteral(
        "シーン実行中にエラーが発生しました（シーンインデックス: 1）\nException: ")));
}

TEST_F(EventProviderTest, ACycleThatPlaysASoundEndsInAnErrorAtOnceAfterAFewPlays)
{
    addScript("knocking", R"({"scenes": [
        {"scene_id": "knock", "type": "image", "se": "assets/se/door.mp3"},
        {"scene_id": "again", "type": "random", "next_scenes": ["knock"]},
        {"scene_id": "never", "type": "dialogue", "text_en": "-"}]})");
    // start() is not used, because its settle() would run the clock to the end and hide how soon
    // the error came.
    interpreter = std::make_unique<EventProvider>(content, *audioService, scheduler);
    std::optional<std::chrono::milliseconds> cycleStart;
    // Marks the clock at the first change of scene only. The start of the music takes time of its
    // own, which must not count towards the cycle.
    QObject::connect(interpreter.get(), &EventProvider::currentSceneChanged, [&] {
        if (!cycleStart)
            cycleStart = scheduler.elapsed();
    });
    test::watchTask(interpreter->startEvent("mika", event("knocking"), game->gameState(),
                                            QLocale("en"), Gender::female));
    // Until the event's music is up and the first scene has run.
    while (!cycleStart && scheduler.advanceToNextTimer()) {
    }
    ASSERT_TRUE(cycleStart);
    // Brings the clock to exactly 100 ms after the cycle began, less what has already passed: 5 ms
    // late would leave 95 to go. The error has to be there by then, before settle() runs anything
    // further.
    scheduler.advance(std::chrono::milliseconds(100) - (scheduler.elapsed() - *cycleStart));

    EXPECT_EQ(state(), EventExecutionState::error);
    EXPECT_TRUE(interpreter->errorMessage().startsWith(
        QStringLiteral("シーン実行中にエラーが発生しました（シーンインデックス: 1）\nException: ")))
        << interpreter->errorMessage().toStdString();
    // Sounds asked for before the error may still be on their way to the platform, so they are let
    // through before counting.
    settle();
    EXPECT_GE(effectPlays("asset:se/door.mp3"), 1);
    EXPECT_LE(effectPlays("asset:se/door.mp3"), EventProvider::maxScenePassesWithoutWaiting);
}

TEST_F(EventProviderTest, LoopsThatWaitForThePlayerOrForTimeRunPastThePassLimit)
{
    // Three times the limit, so a count of passes that was not set back by a wait would end the
    // loop long before the last lap.
    const int laps = 3 * EventProvider::maxScenePassesWithoutWaiting;
    // The second case counts up to 40 from here. The first changes no stats, so it may run before
    // it.
    ASSERT_EQ(stat("affection"), 0);
    // Each tap goes round once.
    addScript("chat", R"({"scenes": [
        {"scene_id": "knock", "type": "image", "se": "assets/se/door.mp3"},
        {"scene_id": "line", "type": "dialogue", "text_en": "Again?"},
        {"scene_id": "back", "type": "random", "next_scenes": ["knock"]}]})");
    // A walk a lap, each one point of affection, until 40, without the player.
    addScript("walks", R"({"scenes": [
        {"scene_id": "walk", "type": "location_change", "location": "park",
         "se": "assets/se/steps.mp3", "stat_changes": {"affection": 1}},
        {"scene_id": "check", "type": "conditional", "default_next_scene": "walk",
         "branches": [{"conditions": {"stats": {"affection": {"operator": ">=", "value": 40}}},
                       "next_scene": "done"}]},
        {"scene_id": "done", "type": "dialogue", "text_en": "-"}]})");
    // The chat knocks once at the start and once per tap, hence laps + 1. The walks gain one point
    // each and the condition sees it at once, so the 40th walk is the last and there are 40 step
    // sounds.
    const struct {
        const char* eventId;
        int taps;
        const char* waitsAt;
        const char* sound;
        qsizetype plays;
    } cases[] = {
        {"chat", laps, "line", "asset:se/door.mp3", laps + 1},
        {"walks", 0, "done", "asset:se/steps.mp3", 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.eventId);
        audio.clearCalls();
        start(c.eventId);
        // Stops at the first state other than waiting, so an early error is reported by the checks
        // below and not tapped over.
        for (int tap = 0; tap < c.taps && state() == EventExecutionState::waiting; ++tap) {
            screen->onTap();
            settle();
        }
        EXPECT_EQ(state(), EventExecutionState::waiting)
            << interpreter->errorMessage().toStdString();
        EXPECT_EQ(currentSceneId(), c.waitsAt);
        EXPECT_EQ(effectPlays(c.sound), c.plays);
    }
}

TEST_F(EventProviderTest, AnErrorReportedByTheScreenEndsTheRun)
{
    // The error is raised from inside the callback of a running scene. The run must not carry on
    // to "line" afterwards, and the text must stay as the screen gave it, without the prefix used
    // for failing scenes.
    addScript("interrupted", R"({"scenes": [
        {"scene_id": "slow", "type": "location_change", "location": "park"},
        {"scene_id": "line", "type": "dialogue", "text_en": "-"}]})");
    interpreter = std::make_unique<EventProvider>(content, *audioService, scheduler);
    interpreter->setCallbacks({.locationChangeCallback = [this](const QString&) {
        interpreter->setError(QStringLiteral("描画でエラーが発生しました"));
    }});
    test::watchTask(interpreter->startEvent("mika", event("interrupted"), game->gameState(),
                                            QLocale("en"), Gender::female));
    settle();

    EXPECT_EQ(state(), EventExecutionState::error);
    EXPECT_EQ(interpreter->errorMessage(), "描画でエラーが発生しました");
    EXPECT_EQ(currentSceneId(), "slow");
}

TEST_F(EventProviderTest, ADisposedInterpreterCallsNoCallbackAndNotifiesNobody)
{
    // The callback leaves the time as it is, so without dispose() the calls would go on every 10
    // ms up to the limit. That makes sure an advance is still pending when the interpreter is
    // disposed of.
    addScript("long", R"({"scenes": [
        {"scene_id": "wait", "type": "time_advance", "advance_to_time": "morning"},
        {"scene_id": "line", "type": "dialogue", "text_en": "-"}]})");
    interpreter = std::make_unique<EventProvider>(content, *audioService, scheduler);
    int calls = 0;
    int notifications = 0;
    interpreter->setCallbacks({.timeAdvanceCallback = [&] { ++calls; }});
    test::watchTask(interpreter->startEvent("mika", event("long"), game->gameState(), QLocale("en"),
                                            Gender::female));
    // Until the music has started and the first advance has waited its 10 ms.
    while (calls == 0 && scheduler.advanceToNextTimer()) {
    }
    ASSERT_EQ(calls, 1);
    // Connected only now, so that the notifications of the start are not counted.
    QObject::connect(interpreter.get(), &EventProvider::changed, [&] { ++notifications; });

    interpreter->dispose();
    // Lets the timer that was pending at dispose() run out. The waiting scene wakes then, and must
    // notice that it is no longer wanted before it calls or notifies anyone.
    settle();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(notifications, 0);
    // The object itself still exists and may be asked; it has let go of its state and script.
    EXPECT_FALSE(interpreter->gameState());
    EXPECT_FALSE(interpreter->script());
}

} // namespace
} // namespace velmoria
