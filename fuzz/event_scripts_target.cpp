// An event script three ways: read as a record in both languages, checked by the validator as
// the script of an event and of an ending of a character MOD, and played by the interpreter for
// a bounded number of taps and picks over stub content and the fake audio plug-in.
#include "fuzz_files.h"
#include "fuzz_target.h"

#include "helpers/await_task.h"
#include "helpers/fake_audio_plugin.h"
#include "helpers/fake_platform.h"
#include "helpers/fake_scheduler.h"
#include "helpers/task_outcome.h"
#include "models/event_definition.h"
#include "models/json_reader.h"
#include "models/mod_metadata.h"
#include "platform/asset_root.h"
#include "providers/event_content.h"
#include "providers/event_provider.h"
#include "services/audio_content.h"
#include "services/audio_service.h"
#include "services/mod_validator.h"
#include "services/system_loader.h"

#include <QLocale>
#include <QTemporaryDir>

namespace velmoria::fuzz {
namespace {

const QString modName = QStringLiteral("heroine_kotori");
const QString scriptFile = QStringLiteral("scripts/fuzz.json");
// Taps and picks after the start; a script that still waits then has shown what it does.
constexpr int maxSteps = 64;
// Timers that may still fall due after the interpreter is disposed: its fades and sounds.
constexpr int maxTimersAfterDispose = 10000;

// The one script of the fuzzed MOD, as the loader would give it.
class StubContent final : public EventContent {
public:
    CharacterMod mod;
    std::optional<EventScript> script;

    std::optional<CharacterMod> findEventMod(const QString&, Gender) const override { return mod; }
    QCoro::Task<EventScript> loadEventScript(const CharacterMod&, const QString&,
                                             const QLocale&) override
    {
        co_return *script;
    }
    std::optional<QString> themeBgm(const QString&) const override
    {
        return QStringLiteral("bgm/theme.mp3");
    }
};

class StubAudioContent final : public AudioContent {
public:
    QString modFolder;

    std::optional<QString> modFolderForCharacter(const QString&) const override
    {
        return modFolder;
    }
    std::optional<BgmMetadata> characterBgm(const QString&, const QString&) const override
    {
        return std::nullopt;
    }
    QStringList allModFolders() const override { return {modFolder}; }
    std::optional<QString> locationBgm(const QString&, Season) const override
    {
        return std::nullopt;
    }
};

class EventScriptsTarget final : public FuzzTarget {
public:
    explicit EventScriptsTarget(const QString& sourceDir)
    {
        setAssetRoot(sourceDir);
        const QString folder = modFolder();
        copyFolder(sourceDir + "/data/mods/" + modName, folder);
        // One event and one ending, both playing the fuzzed script.
        Json events = json::parseObject(readFile(folder + "/events.json"));
        Json event = events["events"].at(0);
        Json ending = events["endings"].at(0);
        event["script_file"] = scriptFile.toStdString();
        ending["script_file"] = scriptFile.toStdString();
        events["events"] = Json::array({event});
        events["endings"] = Json::array({ending});
        writeFile(folder + "/events.json", json::write(events));

        const Character character =
            Character::fromJson(json::parseObject(readFile(folder + "/character.json")));
        metadata_ = ModMetadata::fromJson(json::parseObject(readFile(folder + "/mod.json")),
                                          EventsMetadata::fromJson(events).mergeInto(character));
        event_ = metadata_.character->events.at(0);
        content_.mod.metadata = metadata_;
        content_.mod.modPath = folder;
        audioContent_.modFolder = folder;
        SystemData system = test::awaitTask(SystemLoader().loadSystemData());
        validator_.emplace(FileService(), std::move(system.gameConfig), system.listedLocationIds);
        Player player;
        player.familyName = QStringLiteral("佐藤");
        player.givenName = QStringLiteral("陽向");
        state_ = GameState::initial({modName}, QStringLiteral("school_classroom"), player,
                                    Season::spring, DayOfWeek::monday);
    }

    void run(const QByteArray& input) override
    {
        readOrRefuse([&] {
            const Json object = json::parseObject(input);
            EventScript::fromJson(object, QLocale(QStringLiteral("en")));
            content_.script = EventScript::fromJson(object, QLocale(QStringLiteral("ja")));
        });
        writeFile(modFolder() + u'/' + scriptFile, input);
        test::awaitTask(validator_->validate(modFolder(), metadata_));
        if (content_.script) {
            play(input);
            content_.script.reset();
        }
    }

private:
    QString modFolder() const { return root_.path() + u'/' + modName; }

    void play(const QByteArray& input)
    {
        test::FakeAudioPlugin plugin(platform_.messenger(), scheduler_);
        AudioService audio(scheduler_, audioContent_);
        std::uint64_t draws = 0;
        EventProvider interpreter(content_, audio, scheduler_,
                                  [&draws](qsizetype count) { return qsizetype(draws++ % count); });
        GameState state = state_;
        interpreter.setCallbacks({.gameStateSource = [&state] { return state; }});
        bool running = advance(interpreter.startEvent(metadata_.character->id, event_, state,
                                                      QLocale(QStringLiteral("ja")), Gender::male),
                               input);
        for (int step = 0; running && step < maxSteps &&
                           interpreter.executionState() == EventExecutionState::waiting;
             ++step) {
            if (const auto& choices = interpreter.pendingChoices(); choices && !choices->isEmpty())
                running = advance(interpreter.selectChoice(step % choices->size()), input);
            else
                running = advance(interpreter.nextScene(), input);
        }
        // A step still under way stops once disposed; whatever else waits (fades) runs out
        // before the interpreter and the audio go.
        interpreter.dispose();
        int timers = 0;
        while (scheduler_.advanceToNextTimer())
            check(++timers < maxTimersAfterDispose, "a disposed interpreter stops", input);
    }

    // Runs the interpreter's task until it ends, or until an hour of virtual time has passed (a
    // script may wait on timed scenes for ever). A task that waits on anything but time, or that
    // fails instead of ending in the error state, is a fault.
    bool advance(QCoro::Task<> task, const QByteArray& input)
    {
        const auto outcome = test::watchTask(std::move(task));
        const auto deadline = scheduler_.elapsed() + std::chrono::hours(1);
        scheduler_.flush();
        while (!outcome->done) {
            check(scheduler_.advanceToNextTimer(),
                  "the interpreter waits on time or the player only", input);
            if (scheduler_.elapsed() > deadline)
                return false;
        }
        check(!outcome->failure, "the interpreter's steps end without raising", input);
        return true;
    }

    test::FakePlatform platform_;
    test::FakeScheduler scheduler_;
    QTemporaryDir root_;
    ModMetadata metadata_;
    EventDefinition event_;
    GameState state_;
    StubContent content_;
    StubAudioContent audioContent_;
    std::optional<ModValidator> validator_;
};

} // namespace

std::unique_ptr<FuzzTarget> makeEventScriptsTarget(const QString& sourceDir)
{
    return std::make_unique<EventScriptsTarget>(sourceDir);
}

} // namespace velmoria::fuzz
