// A mod.json in a character MOD's folder, loaded as a user MOD folder is (a folder that fails
// becomes its error record) and checked by the validator.
#include "fuzz_files.h"
#include "fuzz_target.h"

#include "async/scheduler.h"
#include "helpers/await_task.h"
#include "helpers/fake_platform.h"
#include "l10n/app_localizations.h"
#include "models/json_reader.h"
#include "models/mod_metadata.h"
#include "platform/asset_root.h"
#include "services/mod_loader.h"
#include "services/mod_validator.h"
#include "services/system_loader.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

namespace velmoria::fuzz {
namespace {

const QString modName = QStringLiteral("heroine_kotori");

// The folder is built once; each run replaces only mod.json, so the events, scripts and character
// stay the same from input to input.
class ModJsonTarget final : public FuzzTarget {
public:
    explicit ModJsonTarget(const QString& sourceDir)
    {
        setAssetRoot(sourceDir);
        copyFolder(sourceDir + "/data/mods/" + modName, modFolder());
        // Needs the copied folder, and comes before the first load so that no input pays for the
        // dropped scripts.
        keepFirstScripts();
        const SystemData system = test::awaitTask(SystemLoader().loadSystemData());
        const GameConfig& config = system.gameConfig;
        validator_.emplace(FileService(), config, system.listedLocationIds);
        loader_.emplace(FileService(),
                        ModValidator(FileService(), config, system.listedLocationIds),
                        lookupAppLocalizations(QLocale(QStringLiteral("ja"))), scheduler_);
        // Read once here, for the second validator pass of each run.
        character_ =
            Character::fromJson(json::parseObject(readFile(modFolder() + "/character.json")));
    }

    void run(const QByteArray& input) override
    {
        writeFile(modFolder() + "/mod.json", input);
        // The refusal is kept with its original type, so that createErrorMod can be awaited after
        // the handlers have ended.
        std::exception_ptr failure;
        try {
            test::awaitTask(loader_->loadMod(modFolder()));
        } catch (const FormatException&) {
            failure = std::current_exception();
        } catch (const VelmoriaException&) {
            failure = std::current_exception();
        }
        if (failure)
            test::awaitTask(loader_->createErrorMod(modFolder(), failure, false));
        // Runs after a good load and after an error record alike, so that scripts cached for one
        // input do not serve the next.
        loader_->clearEventScriptCache();
        readOrRefuse([&] {
            const Json object = json::parseObject(input);
            // The same object is read and validated first without a character, then with the MOD's
            // own. A refusal in the first pass leaves the lambda, so the second is skipped.
            for (const std::optional<Character>& character :
                 {std::optional<Character>(), std::optional(character_)})
                test::awaitTask(
                    validator_->validate(modFolder(), ModMetadata::fromJson(object, character)));
        });
    }

private:
    QString modFolder() const { return root_.path() + u'/' + modName; }

    // The first two events and the first ending with their scripts: a load reads and checks every
    // script for each input.
    void keepFirstScripts() const
    {
        Json events = json::parseObject(readFile(modFolder() + "/events.json"));
        QStringList kept;
        for (const auto& [key, count] : {std::pair{"events", 2}, std::pair{"endings", 1}}) {
            Json& list = events[key];
            // The smaller of count and size keeps the iterator within the list: five events are
            // cut to two, while a single event stays as it is.
            list.erase(list.begin() + std::min<std::ptrdiff_t>(count, std::ssize(list)),
                       list.end());
            for (const Json& element : list)
                kept.append(json::requireString(element, "script_file"));
        }
        writeFile(modFolder() + "/events.json", json::write(events));
        // Scripts are matched by their path from the MOD folder, as "scripts/" plus the file name.
        // entryList does not descend, so files in subfolders of scripts would stay.
        const QDir scripts(modFolder() + "/scripts");
        for (const QString& name : scripts.entryList(QDir::Files))
            if (!kept.contains("scripts/" + name))
                QFile::remove(scripts.filePath(name));
    }

    // Members are destroyed in reverse order: scheduler_ must stay above loader_, which is given
    // it, and platform_ outlives all the others.
    test::FakePlatform platform_;
    QTemporaryDir root_;
    std::optional<ModValidator> validator_;
    QtScheduler scheduler_;
    std::optional<ModLoader> loader_;
    Character character_;
};

} // namespace

std::unique_ptr<FuzzTarget> makeModJsonTarget(const QString& sourceDir)
{
    return std::make_unique<ModJsonTarget>(sourceDir);
}

} // namespace velmoria::fuzz
