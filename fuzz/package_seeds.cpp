/*
 * Collects one MOD's JSON files, builds six packages from them in memory and writes them at the
 * end, so an unreadable source file aborts before any seed is written. The odd shapes are nested
 * by hand: an outer zip holds the MOD's own zip, whose entries normally sit under a folder of the
 * MOD's name.
 */
#include "package_seeds.h"

#include "fuzz_files.h"

#include "helpers/zip_package_builder.h"

#include <QDir>
#include <QDirIterator>

#include <algorithm>

namespace velmoria::fuzz {

void writePackageSeeds(const QString& sourceDir, const QString& folder)
{
    const QString name = QStringLiteral("player_male");
    const QDir mod(sourceDir + "/data/mods/" + name);
    test::ZipEntries files;
    QDirIterator it(mod.path(), {"*.json"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.append({mod.relativeFilePath(path), readFile(path)});
    }
    // Directory order depends on the file system; sorting gives the same entry order everywhere.
    std::sort(files.begin(), files.end());
    const test::ZipEntries modJsonOnly{{"mod.json", readFile(mod.filePath("mod.json"))}};

    // A name ending in a slash with no content stands for a folder.
    test::ZipEntries withOthers{{name + "/", {}}};
    for (const auto& [file, content] : modJsonOnly)
        withOthers.append({name + "/" + file, content});
    withOthers.append({QStringLiteral("heroine_other/mod.json"), "{\"changed\": true}"});
    withOthers.append({QStringLiteral("bonus_mod/mod.json"), "{}"});
    // Taken from the unpacking folder, the second name resolves to escaped.txt beside player_male,
    // still inside, while the third lands two levels above.
    const test::ZipEntries climbing{{name + "/mod.json", modJsonOnly[0].second},
                                    {name + "/../escaped.txt", "out"},
                                    {"../../escaped.txt", "out"}};

    const QList<std::pair<QString, QByteArray>> seeds{
        {"plain.qmx", test::makePackage(name, files)},
        {"mod_json_only.qmx", test::makePackage(name, modJsonOnly)},
        {"outer_extras.qmx",
         test::makePackage(name, modJsonOnly, {{"readme.txt", "read me"}, {"notes/", {}}})},
        {"other_mods.qmx", test::makeZip({{name + ".zip", test::makeZip(withOthers)}})},
        {"climbing.qmx", test::makeZip({{name + ".zip", test::makeZip(climbing)}})},
        {"no_mod_folder.qmx",
         test::makeZip({{name + ".zip", test::makeZip({{"mod.json", "{}"}})}})},
    };
    QDir().mkpath(folder);
    for (const auto& [file, content] : seeds)
        writeFile(folder + u'/' + file, content);
}

} // namespace velmoria::fuzz
