// The MOD check of start-up: 200 generated MODs of 20 events, each event with a script of 30
// scenes of every kind, checked one after the other by one validator as the MOD loader does.
#include "models/character.h"
#include "models/event_definition.h"
#include "models/json_reader.h"
#include "models/mod_metadata.h"
#include "platform/asset_root.h"
#include "services/file_service.h"
#include "services/mod_validator.h"
#include "services/system_loader.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <utility>
#include <vector>

namespace velmoria {
namespace {

// One iteration validates 200 × 20 = 4000 event scripts, which hold 4000 × 30 = 120,000 scenes,
// plus one short ending script per MOD that per_script leaves out of its count.
constexpr int modCount = 200;
constexpr int eventsPerMod = 20;
// Not free to change: choice and conditional scenes jump two ahead, so the last scene but one must
// be neither. With 30 the furthest jump is from s27 to s29, the end. With 29, s27 would still be a
// choice and would name s29, which no script would then hold.
constexpr int scenesPerScript = 30;

// Makes the parent folders first, since opening a file for writing does not create them. A failed
// open or a short write ends the program, so no benchmark runs on half a MOD. The file is closed
// on return, which flushes it before the validator reads it.
void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
}

QString sceneId(int index)
{
    return QStringLiteral("s%1").arg(index);
}

// Scene i of a script: a round of the scene kinds, with portraits, backgrounds, CGs, music and
// jumps to later scenes, as a written event has them.
Json scene(int i, const QString& character)
{
    // For the last scene this names s30, which does not exist; the end scene returns before using
    // it.
    const QString next = sceneId(i + 1);
    Json scene{{"scene_id", sceneId(i)}};
    // Tested before the switch, because 29 % 8 is 5 and the last scene would otherwise become a
    // conditional that jumps to s30 and s31.
    if (i == scenesPerScript - 1) {
        scene["type"] = "end";
        scene["flags_set"] = Json::array({"bench_done"});
        return scene;
    }
    switch (i % 8) {
    case 0:
        scene["type"] = "image";
        // Scenes 0 and 16 get the classroom, 8 and 24 the other room.
        scene["background"] = i % 16 == 0 ? "school_classroom" : "my_room";
        scene["bgm"] = "assets/bgm/school.mp3";
        scene["bgm_action"] = "play";
        break;
    case 1:
        scene["type"] = "character_show";
        scene["character"] = character;
        // Clothing and emotion have to be among the portraits that writeMod lists for the
        // character; the season is left out here.
        scene["portrait"] = "casual.smile";
        scene["position"] = "center";
        break;
    case 2:
    case 4:
        scene["type"] = "dialogue";
        scene["character"] = character;
        // Scenes with i % 8 == 4 name clothing and emotion, those with i % 8 == 2 the emotion
        // alone, so both forms of portrait reference are in each script.
        scene["portrait"] = i % 4 == 0 ? "uniform.normal" : "shy";
        scene["text_ja"] =
            "放課後の教室で、窓の外を眺めながら小さく笑った。今日は少しだけ特別な日だ。";
        scene["text_en"] = "In the classroom after school, they smiled softly at the window. Today "
                           "felt a little special.";
        scene["se"] = "page";
        scene["se_action"] = "play";
        scene["next_scene"] = next;
        break;
    case 3:
        scene["type"] = "choice";
        scene["text_ja"] = "どうする？";
        scene["text_en"] = "What will you do?";
        // The two choices part and meet again: in scene 3 the first leads to s4 and the second
        // skips to s5.
        scene["choices"] = Json::array({{{"choice_id", "warm"},
                                         {"text_ja", "一緒に帰ろうと誘う"},
                                         {"text_en", "Ask to walk home together"},
                                         {"stat_changes", {{"affection", 3}}},
                                         {"relationship", "friend"},
                                         {"next_scene", next}},
                                        {{"choice_id", "cool"},
                                         {"text_ja", "今日はやめておく"},
                                         {"text_en", "Not today"},
                                         {"stat_changes", {{"affection", -1}}},
                                         {"next_scene", sceneId(i + 2)}}});
        break;
    case 5:
        scene["type"] = "conditional";
        // An explicit array, as the script holds a list of branches even when there is one. Scene
        // 5 leads to s6 if the flag is set and to s7 by default.
        scene["branches"] = Json::array(
            {{{"conditions", {{"required_flags", {"bench_flag"}}}}, {"next_scene", next}}});
        scene["default_next_scene"] = sceneId(i + 2);
        break;
    case 6:
        scene["type"] = "dialogue";
        scene["character"] = character;
        // The key under cg_gallery in writeMod's character, not a file name.
        scene["cg"] = "cg_one";
        scene["text_ja"] = "夕焼けがきれいだね。";
        scene["text_en"] = "The sunset is beautiful.";
        scene["voice_action"] = "stop";
        break;
    default:
        // Of the scenes that get here, 7 and 23 change the location and 15 advances the time. Each
        // kind has its own field, hence the same test again below.
        scene["type"] = i % 16 == 7 ? "location_change" : "time_advance";
        if (i % 16 == 7)
            scene["location"] = "park";
        else
            scene["advance_to_time"] = "evening";
        break;
    }
    return scene;
}

Json script(const QString& eventId, const QString& character)
{
    // Starts as an array rather than null, so that the scenes would be a list even if the loop
    // added none.
    Json scenes = Json::array();
    for (int i = 0; i < scenesPerScript; ++i)
        scenes.push_back(scene(i, character));
    return Json{{"event_id", eventId}, {"scenes", scenes}};
}

// Writes one MOD and returns its metadata as the MOD loader builds it.
ModMetadata writeMod(const QString& folder, int number)
{
    // The same name as the folder that GeneratedMods passes in; the two are built separately and
    // have to be changed together.
    const QString modId = QStringLiteral("bench_mod_%1").arg(number);
    const QString characterId = QStringLiteral("bench_%1").arg(number);

    // Two seasons, two kinds of clothing and three emotions give 12 pictures per MOD. Each path is
    // both listed in the character and written as a file, so that no reference dangles.
    Json portraits = Json::object();
    for (const char* season : {"spring", "summer"})
        for (const char* clothing : {"casual", "uniform"})
            for (const char* emotion : {"normal", "smile", "shy"}) {
                const QString path =
                    QStringLiteral("portraits/%1/%2/%3.png").arg(season, clothing, emotion);
                portraits[season][clothing][emotion] = path;
                // Filler bytes, not a real PNG: the file exists and has a size, but cannot be
                // decoded as a picture.
                writeFile(folder + u'/' + path, QByteArray(2048, 'p'));
            }
    writeFile(folder + QStringLiteral("/cg/one.png"), QByteArray(4096, 'c'));

    Json events = Json::array();
    for (int e = 0; e < eventsPerMod; ++e) {
        // The number of the MOD is part of the id, as in bench_7_event_0, so ids do not repeat
        // between MODs. The same id names the script file and goes into the script as its
        // event_id.
        const QString id = QStringLiteral("%1_event_%2").arg(characterId).arg(e);
        const QString file = QStringLiteral("scripts/%1.json").arg(id);
        events.push_back({{"id", id},
                          {"title_ja", "イベント"},
                          {"title_en", "Event"},
                          {"type", "story"},
                          {"required_conditions", {{"time", {"afternoon"}}}},
                          {"script_file", file},
                          {"priority", e}});
        writeFile(folder + u'/' + file, json::write(script(id, characterId)));
    }
    const QString endingFile = QStringLiteral("scripts/ending.json");
    // The ending's id is repeated as the event_id of its script below.
    const Json endings = Json::array(
        {{{"id", "ending"}, {"title", "End"}, {"type", "good"}, {"script_file", endingFile}}});
    writeFile(folder + u'/' + endingFile,
              json::write(Json{{"event_id", "ending"},
                               {"scenes",
                                {{{"scene_id", "t"},
                                  {"type", "ending_title"},
                                  {"ending_type", "good"},
                                  {"title_ja", "終"},
                                  {"title_en", "End"}},
                                 {{"scene_id", "x"}, {"type", "end"}}}}}));

    const Json characterJson{
        {"id", characterId},
        {"family_name_ja", "試"},
        {"given_name_ja", "験"},
        {"family_name_en", "Bench"},
        {"given_name_en", "Mark"},
        {"age", 17},
        {"portraits", portraits},
        {"cg_gallery",
         {{"cg_one", {{"path", "cg/one.png"}, {"title_ja", "一"}, {"title_en", "One"}}}}},
        {"gender", "female"},
        {"relationship_type", {{"male", "romance"}, {"female", "friendship"}}},
        {"initial_stats", {{"male", {{"affection", 0}}}, {"female", {{"affection", 0}}}}},
        {"stat_ranges", {{"affection", {{"min", -100}, {"max", 100}}}}},
    };
    const Json eventsJson{{"events", events}, {"endings", endings}};
    // The lowest and highest game version are both 1.0.0, the version that
    // BM_ValidateGeneratedMods puts in its config; change them together.
    const Json modJson{{"mod_id", modId},
                       {"mod_name", modId},
                       {"author", "Bench"},
                       {"min_game_version", "1.0.0"},
                       {"max_game_version", "1.0.0"},
                       {"character_file", "character.json"},
                       {"events_metadata_file", "events.json"}};
    writeFile(folder + QStringLiteral("/character.json"), json::write(characterJson));
    writeFile(folder + QStringLiteral("/events.json"), json::write(eventsJson));
    writeFile(folder + QStringLiteral("/mod.json"), json::write(modJson));

    // Built from the same JSON values that were just written, not read back from disk, so the
    // metadata and the files agree.
    const Character character =
        EventsMetadata::fromJson(eventsJson).mergeInto(Character::fromJson(characterJson));
    return ModMetadata::fromJson(modJson, character);
}

// Owns the temporary folder and the metadata of the MODs in it. The folder is deleted with this
// object, so the object has to outlive any validation that uses the paths in mods.
struct GeneratedMods {
    QTemporaryDir root;
    std::vector<std::pair<QString, ModMetadata>> mods;

    GeneratedMods()
    {
        // Writes 37 files per MOD (12 portraits, a CG, 20 event scripts, the ending's script and
        // three JSON files), 7400 in all.
        for (int number = 0; number < modCount; ++number) {
            const QString folder = root.path() + QStringLiteral("/bench_mod_%1").arg(number);
            mods.emplace_back(folder, writeMod(folder, number));
        }
    }
};

void BM_ValidateGeneratedMods(benchmark::State& state)
{
    // Static, because the library calls this function several times, for its repetitions and to
    // find the iteration count. The MODs are written on the first call only, outside the timed
    // loop, and stay until the program exits.
    static const GeneratedMods generated;
    GameConfig config;
    config.gameVersion = QStringLiteral("1.0.0");
    // The shipped locations, as the game knows them.
    const ModValidator validator(FileService(), config,
                                 QCoro::waitFor(SystemLoader().loadSystemData()).listedLocationIds);

    for (auto _ : state) {
        for (const auto& [folder, metadata] : generated.mods) {
            // Waits for each check to finish before the next starts, so the time is that of
            // sequential work, reading the files included.
            const ValidationResult result = QCoro::waitFor(validator.validate(folder, metadata));
            // Every generated MOD is sound: a finding means the benchmark measures the wrong path.
            if (!result.errors.isEmpty() || !result.warnings.isEmpty()) {
                state.SkipWithError(qPrintable(
                    "unexpected finding " +
                    (result.errors.isEmpty() ? result.warnings[0].code : result.errors[0].code)));
                // SkipWithError only marks the run as failed and does not leave the function; the
                // return ends both loops and skips the counter below.
                return;
            }
            benchmark::DoNotOptimize(result);
        }
    }
    // Time per event script, shown in the unit of the report.
    state.counters["per_script"] = benchmark::Counter(
        double(modCount * eventsPerMod),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// With per_script, an iteration of 400 ms would show as 400 / 4000 = 0.1 ms per script. The report
// gives aggregates of the five repetitions, not the single runs.
BENCHMARK(BM_ValidateGeneratedMods)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
} // namespace velmoria

// The order matters: the application object exists before the benchmark waits on coroutines, and
// the asset root is set before the benchmark loads the system data. The MODs are generated inside
// the benchmark, so a filter that leaves it out writes no files.
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The source tree holds assets/configs/locations.json, as the game's folder does.
    velmoria::setAssetRoot(QStringLiteral(VELMORIA_SOURCE_DIR));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
