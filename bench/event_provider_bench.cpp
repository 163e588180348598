// The interpreter's own cost per scene: a 500-scene script of every common kind run from start
// to end, with waits that take no time, no sounds and the taps and picks given at once.

#include "async/scheduler.h"
#include "models/event_script.h"
#include "models/game_state.h"
#include "models/json_reader.h"
#include "providers/event_content.h"
#include "providers/event_provider.h"
#include "services/audio_content.h"
#include "services/audio_service.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QLocale>

#include <deque>
#include <map>
#include <stdexcept>

namespace velmoria {
namespace {

constexpr int blockCount = 50;
// Has to equal the number of scenes that benchmarkScript() adds per block: 50 blocks of 10 make
// the 500 that BM_EventScriptRun checks for and divides by.
constexpr int scenesPerBlock = 10;
constexpr int sceneCount = blockCount * scenesPerBlock;

// Virtual time that jumps straight to the next timer: every wait ends as soon as nothing else is
// left to run.
class InstantScheduler final : public Scheduler {
public:
    // Queued rather than called at once, so a callback posted from inside another one runs after
    // it, in the order of posting.
    void post(Callback callback) override { posted_.push_back(std::move(callback)); }
    TimePoint now() const override { return now_; }

    // Runs posted callbacks until none is left, then fires a single timer and looks at the posted
    // ones again, since that timer may have queued more. Returns once both containers are empty; a
    // callback that keeps starting new timers would therefore keep it from ever returning.
    void runUntilQuiet()
    {
        for (;;) {
            while (!posted_.empty()) {
                // Taken off the queue before it is called, because the callback may itself post to
                // the same queue.
                Callback callback = std::move(posted_.front());
                posted_.pop_front();
                callback();
            }
            if (timers_.empty())
                return;
            // The map is sorted by due time and then by sequence number, so its first entry is the
            // next timer due. The clock is set to that time before the callback runs, so delays
            // started inside it count from there.
            auto next = timers_.begin();
            now_ = next->first.first;
            Callback callback = std::move(next->second);
            timers_.erase(next);
            callback();
        }
    }

protected:
    void startTimer(std::chrono::milliseconds delay, Callback callback) override
    {
        // The sequence number keeps timers with the same due time apart. Two waits of 100 ms
        // started at time 0 get the keys (100, 0) and (100, 1) and fire in that order; with the
        // time alone as key, emplace would drop the second one and its wait would never end.
        timers_.emplace(std::pair(now_ + delay, sequence_++), std::move(callback));
    }

private:
    TimePoint now_{};
    std::uint64_t sequence_ = 0;
    std::deque<Callback> posted_;
    std::map<std::pair<TimePoint, std::uint64_t>, Callback> timers_;
};

// Answers every lookup with nothing found, so the audio service gets no music file or MOD folder
// from here and the figure stays that of the interpreter.
class SilentAudioContent final : public AudioContent {
public:
    std::optional<QString> modFolderForCharacter(const QString&) const override { return {}; }
    std::optional<BgmMetadata> characterBgm(const QString&, const QString&) const override
    {
        return {};
    }
    QStringList allModFolders() const override { return {}; }
    std::optional<QString> locationBgm(const QString&, Season) const override { return {}; }
};

// Serves one script, parsed once.
class FixedScriptContent final : public EventContent {
public:
    explicit FixedScriptContent(EventScript script) : script_(std::move(script)) {}

    std::optional<CharacterMod> findEventMod(const QString&, Gender) const override
    {
        // An empty MOD is enough, as loadEventScript() ignores which MOD it is given; what counts
        // is that the optional holds a value.
        return CharacterMod{};
    }
    QCoro::Task<EventScript> loadEventScript(const CharacterMod&, const QString&,
                                             const QLocale&) override
    {
        // A copy: QCoro 0.8 moves a non-const lvalue named in co_return out of its owner.
        EventScript served = script_;
        co_return served;
    }
    std::optional<QString> themeBgm(const QString&) const override { return {}; }

private:
    // Served again in every iteration, so it must still be whole after each load.
    EventScript script_;
};

// Ten scenes per block, every one of them run: a background, a portrait, two lines around a
// choice, a conditional on a flag and a stat, a random jump, a location change, a time advance
// of one step, and a hide; the very last scene ends the event.
Json benchmarkScript()
{
    Json scenes = Json::array();
    for (int block = 0; block < blockCount; ++block) {
        // The block number as suffix keeps the scene ids unique and makes each jump land in its
        // own block.
        const std::string k = std::to_string(block);
        scenes.push_back({{"scene_id", "image_" + k}, {"type", "image"}, {"background", "park"}});
        scenes.push_back({{"scene_id", "show_" + k},
                          {"type", "character_show"},
                          {"character", "mika"},
                          {"portrait", "casual.smile"},
                          {"position", "left"}});
        scenes.push_back({{"scene_id", "line_" + k},
                          {"type", "dialogue"},
                          {"character", "mika"},
                          {"portrait", {{"spring", "smile"}, {"default", "normal"}}},
                          {"text_en", "Shall we walk?"}});
        // Both choices lead to the scene that follows in the list, so no scene is skipped
        // whichever is picked.
        const Json yes = {{"choice_id", "yes"}, {"text_en", "Yes"}, {"next_scene", "check_" + k}};
        const Json no = {{"choice_id", "no"}, {"text_en", "No"}, {"next_scene", "check_" + k}};
        scenes.push_back({{"scene_id", "ask_" + k},
                          {"type", "choice"},
                          {"text_en", "Walk?"},
                          {"choices", Json::array({yes, no})}});
        // Both conditions hold from the start: startState() sets the flag and an affection of 20,
        // which is at least 10. The branch and the default name the same scene, so the route does
        // not depend on the outcome.
        const Json conditions = {{"required_flags", Json::array({"walked"})},
                                 {"stats", {{"affection", {{"operator", ">="}, {"value", 10}}}}}};
        const Json branch = {{"conditions", conditions}, {"next_scene", "reply_" + k}};
        scenes.push_back({{"scene_id", "check_" + k},
                          {"type", "conditional"},
                          {"branches", Json::array({branch})},
                          {"default_next_scene", "reply_" + k}});
        scenes.push_back({{"scene_id", "reply_" + k},
                          {"type", "dialogue"},
                          {"character", "mika"},
                          {"portrait", "smile"},
                          {"text_en", "Let's go."}});
        // With a single target the jump has one possible result, and every run takes the same
        // route.
        scenes.push_back({{"scene_id", "roll_" + k},
                          {"type", "random"},
                          {"next_scenes", Json::array({"move_" + k})}});
        scenes.push_back(
            {{"scene_id", "move_" + k}, {"type", "location_change"}, {"location", "park"}});
        // The event starts in the evening, so block 0 moves to night, block 1 back to evening and
        // so on, in step with the time callback in BM_EventScriptRun, which swaps the same two
        // values.
        scenes.push_back({{"scene_id", "time_" + k},
                          {"type", "time_advance"},
                          {"advance_to_time", block % 2 == 0 ? "night" : "evening"}});
        // The end scene takes the place of the last hide, so this block has ten scenes too.
        if (block + 1 < blockCount)
            scenes.push_back({{"scene_id", "hide_" + k}, {"type", "character_hide"}});
        else
            scenes.push_back({{"scene_id", "end"}, {"type", "end"}});
    }
    return Json{{"event_id", "walk"}, {"scenes", scenes}};
}

// The state has to agree with the script: evening, so that the first time advance is a change, and
// the flag and stat that the conditional scenes test.
GameState startState()
{
    GameState state;
    state.currentTime = TimeOfDay::evening;
    state.currentLocation = QStringLiteral("park");
    CharacterState mika;
    mika.characterId = QStringLiteral("mika");
    mika.stats.insert(QStringLiteral("affection"), 20);
    state.characters.insert(mika.characterId, mika);
    state.flags.insert(QStringLiteral("walked"));
    return state;
}

// Times whole runs of the script. Building and parsing it happen once, before the loop; each
// iteration makes a new state and interpreter, so nothing that they hold carries over to the next
// run.
void BM_EventScriptRun(benchmark::State& benchState)
{
    const QLocale english(QStringLiteral("en"));
    const EventScript script = EventScript::fromJson(benchmarkScript(), english);
    // A scene lost in parsing would make the run shorter while the counter still divided by 500,
    // so the cost per scene would look too low.
    if (script.scenes.size() != sceneCount)
        throw std::logic_error("the benchmark script lost scenes while being read");

    // Shared by all iterations: its virtual clock is not set back between runs and just keeps
    // moving forward.
    InstantScheduler scheduler;
    SilentAudioContent audioContent;
    AudioService audio(scheduler, audioContent);
    FixedScriptContent content(script);
    EventDefinition event;
    event.id = QStringLiteral("walk");
    event.scriptFile = QStringLiteral("scripts/walk.json");

    for (auto _ : benchState) {
        GameState state = startState();
        // The last argument answers 0 each time in place of a random number, so runs do not differ
        // by chance. The interpreter is declared after the state that its callbacks refer to, and
        // is therefore destroyed first.
        EventProvider interpreter(content, audio, scheduler, [](qsizetype) { return 0; });
        interpreter.setCallbacks({
            .timeAdvanceCallback =
                [&state] {
                    // The callbacks replace the local state and gameStateSource hands it back, so
                    // a change made by one scene is there for the interpreter to read in later
                    // ones.
                    const bool evening = state.currentTime == TimeOfDay::evening;
                    state = state.copyWith(
                        {.currentTime = evening ? TimeOfDay::night : TimeOfDay::evening});
                },
            .locationChangeCallback =
                [&state](const QString& id) { state = state.copyWith({.currentLocation = id}); },
            .scenePassedCallback = [](const Scene&) {},
            .gameStateSource = [&state] { return state; },
        });
        runDetached(
            interpreter.startEvent(QStringLiteral("mika"), event, state, english, Gender::female),
            QStringLiteral("Benchmark event"));
        // Afterwards nothing is posted and no timer is left, so the interpreter is either waiting
        // for input or has stopped.
        scheduler.runUntilQuiet();
        while (interpreter.executionState() == EventExecutionState::waiting) {
            // A pending choice needs a pick, here index 0, the "yes" entry; any other wait is
            // answered by a tap. The scheduler is drained after each input, so the loop condition
            // sees a settled state.
            if (interpreter.pendingChoices())
                runDetached(interpreter.selectChoice(0), QStringLiteral("Benchmark pick"));
            else
                runDetached(interpreter.nextScene(), QStringLiteral("Benchmark tap"));
            scheduler.runUntilQuiet();
        }
        // A run that stopped early would give too good a figure. main() catches nothing, so the
        // exception ends the program.
        if (interpreter.executionState() != EventExecutionState::completed)
            throw std::logic_error(
                interpreter.errorMessage().toStdString().append(" (the run did not complete)"));
    }
    // The rate is 500 scenes times the iterations over the measured time, and kInvert turns it
    // into time per scene: a run of 5 ms gives 0.005 s / 500 = 10 µs.
    benchState.counters["per_scene"] = benchmark::Counter(
        sceneCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EventScriptRun)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmoria

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // Takes the flags it knows out of argc and argv, so whatever the next check still finds is
    // unknown and ends the program with 1 before anything is measured.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
