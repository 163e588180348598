#include "helpers/await_task.h"
#include "helpers/fake_platform.h"
#include "helpers/qt_printing.h"
#include "helpers/zip_package_builder.h"
#include "l10n/app_localizations.h"
#include "services/mod_installer.h"
#include "services/zip_archive.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <optional>
#include <utility>

namespace velmoria {
namespace {

using test::awaitTask;

using Entries = test::ZipEntries;
using test::makeZip;
using test::withDeclaredSizes;

QByteArray modJson(const QString& id, const QString& name)
{
    return QStringLiteral(R"({"mod_id": "%1", "mod_name": "%2"})").arg(id, name).toUtf8();
}

QByteArray package(const QString& name, const Entries& modFiles, const Entries& outerExtras = {})
{
    return test::makePackage(name, modFiles, outerExtras);
}

using Progress = QList<std::pair<QString, double>>;

class ModInstallerTest : public testing::Test {
protected:
    // Counts the reloads instead of starting the game; fails as a game not yet started does
    // while failReloads is set.
    QCoro::Task<> reload()
    {
        if (failReloads)
            throw VelmoriaException(QStringLiteral("GameInitializer not initialized"));
        ++reloads;
        co_return;
    }

    QString dlcRoot() const
    {
        return platform.applicationSupportDirectory() + "/Velmoria/dlc/mods";
    }

    QString writePackage(const QString& fileName, const QByteArray& content)
    {
        const QString path = packages.path() + "/" + fileName;
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return path;
    }

    std::optional<QString> install(const QString& path, const char* language = "en")
    {
        ModInstaller installer(FileService(), lookupAppLocalizations(QLocale(language)),
                               [this] { return reload(); });
        progress.clear();
        return awaitTask(
            installer.installModFromPackage(path, [this](const QString& message, double fraction) {
                progress.append({message, fraction});
            }));
    }

    // Installs a package of MOD "installed" with one file, as the earlier version.
    void installEarlierVersion()
    {
        const auto result = install(writePackage(
            "installed.qmx",
            package("installed", {{"mod.json", modJson("installed", "Old")}, {"old.txt", "old"}})));
        ASSERT_EQ(result, std::nullopt);
        reloads = 0;
    }

    QByteArray readFile(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Every file under the application-support folder, relative to it.
    QStringList supportFiles() const
    {
        QStringList files;
        const QDir support(platform.applicationSupportDirectory());
        QDirIterator it(support.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(support.relativeFilePath(it.next()));
        files.sort();
        return files;
    }

    test::FakePlatform platform;
    QTemporaryDir packages;
    int reloads = 0;
    bool failReloads = false;
    Progress progress;
};

const Progress fullProgress{{"Installing DLC...", 0.4},
                            {"Validating DLC...", 0.7},
                            {"Loading DLC...", 0.9},
                            {"Installation complete", 1.0}};

TEST_F(ModInstallerTest, InstallsAGoodPackageAndReloadsTheMods)
{
    const QString path =
        writePackage("sakura.qmx", package("sakura", {{"mod.json", modJson("sakura", "Sakura")},
                                                      {"characters/sakura.json", "{}"}}));

    EXPECT_EQ(install(path), std::nullopt);
    EXPECT_EQ(progress, fullProgress);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(supportFiles(), QStringList({"Velmoria/dlc/mods/sakura/characters/sakura.json",
                                           "Velmoria/dlc/mods/sakura/mod.json"}));
    // No staging folder is left beside the MOD root.
    EXPECT_EQ(
        QDir(dlcRoot() + "/..").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{"mods"});
}

TEST_F(ModInstallerTest, InstallingTheSamePackageTwiceLeavesOneCopyOfTheNewVersion)
{
    installEarlierVersion();
    const QString path = writePackage(
        "installed.qmx", package("installed", {{"mod.json", modJson("installed", "New")}}));

    EXPECT_EQ(install(path), std::nullopt);
    EXPECT_EQ(install(path), std::nullopt);
    EXPECT_EQ(reloads, 2);
    EXPECT_EQ(supportFiles(), QStringList{"Velmoria/dlc/mods/installed/mod.json"});
    EXPECT_EQ(readFile(dlcRoot() + "/installed/mod.json"), modJson("installed", "New"));
}

TEST_F(ModInstallerTest, ModJsonProblemsInstallWithAWarning)
{
    const struct {
        const char* label;
        Entries files;
        const char* warning;
    } cases[] = {
        {"no mod.json", {{"readme.txt", "hi"}}, "Warning: mod.json not found"},
        {"empty id", {{"mod.json", modJson("", "Name")}}, "Warning: mod_id is not specified"},
        {"null id",
         {{"mod.json", R"({"mod_id": null, "mod_name": "Name"})"}},
         "Warning: mod_id is not specified"},
        {"no name", {{"mod.json", R"({"mod_id": "pkg"})"}}, "Warning: mod_name is not specified"},
        {"number as id",
         {{"mod.json", R"({"mod_id": 7, "mod_name": "Name"})"}},
         "Warning: Error occurred during validation: FormatException: "},
        {"not an object",
         {{"mod.json", "[1]"}},
         "Warning: Error occurred during validation: Exception: Failed to read JSON file: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        reloads = 0;
        const auto result = install(writePackage("pkg.qmx", package("pkg", c.files)));
        ASSERT_TRUE(result.has_value());
        EXPECT_TRUE(result->startsWith(c.warning)) << result->toStdString();
        EXPECT_EQ(progress, fullProgress);
        EXPECT_EQ(reloads, 1);
        EXPECT_TRUE(QDir(dlcRoot() + "/pkg").exists());
    }
}

TEST_F(ModInstallerTest, InnerFolderOfAnotherNameIsInstalledUnderItsOwnName)
{
    const Entries inner{{"other/", {}}, {"other/mod.json", modJson("other", "Other")}};
    const QString path = writePackage("pkg.qmx", makeZip({{"pkg.zip", makeZip(inner)}}));

    EXPECT_EQ(install(path), "Warning: mod.json not found");
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(supportFiles(), QStringList{"Velmoria/dlc/mods/other/mod.json"});
}

TEST_F(ModInstallerTest, UnreadablePackagesLeaveTheInstalledVersionAsItWas)
{
    installEarlierVersion();
    const QByteArray goodInner = makeZip({{"installed/mod.json", modJson("installed", "New")}});
    QByteArray truncatedInner = goodInner;
    truncatedInner.chop(30);
    // A byte of the entry's data, which ends where the central directory begins.
    QByteArray corruptedInner = goodInner;
    const qsizetype dataEnd = corruptedInner.indexOf(QByteArray("PK\x01\x02", 4));
    corruptedInner[dataEnd - 3] = char(corruptedInner[dataEnd - 3] ^ 0x55);

    const struct {
        const char* label;
        QByteArray package;
        const char* result;
    } cases[] = {
        {"not a ZIP", "this is no archive", "Failed to extract DLC file"},
        {"truncated package", package("installed", {{"mod.json", "{}"}}).left(50),
         "Failed to extract DLC file"},
        {"no inner ZIP", makeZip({{"installed/mod.json", modJson("installed", "New")}}),
         "Failed to extract DLC file"},
        {"inner ZIP in a folder", makeZip({{"sub/installed.zip", goodInner}}),
         "Failed to extract DLC file"},
        {"truncated inner ZIP", makeZip({{"installed.zip", truncatedInner}}),
         "Error occurred during installation: Exception: Failed to extract inner ZIP: "},
        {"damaged inner entry", makeZip({{"installed.zip", corruptedInner}}),
         "Error occurred during installation: Exception: Failed to extract inner ZIP: "},
        {"inner entry longer than declared",
         makeZip({{"installed.zip", withDeclaredSizes(goodInner, 3)}}),
         "Error occurred during installation: Exception: Failed to extract inner ZIP: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto result = install(writePackage("installed.qmx", c.package));
        ASSERT_TRUE(result.has_value());
        EXPECT_TRUE(result->startsWith(c.result)) << result->toStdString();
        EXPECT_EQ(progress.size(), 1) << "only the first step is reported";
        EXPECT_EQ(reloads, 0);
        EXPECT_EQ(supportFiles(), QStringList({"Velmoria/dlc/mods/installed/mod.json",
                                               "Velmoria/dlc/mods/installed/old.txt"}));
        EXPECT_EQ(readFile(dlcRoot() + "/installed/mod.json"), modJson("installed", "Old"));
    }
}

TEST_F(ModInstallerTest, MissingPackageFileFailsToExtract)
{
    EXPECT_EQ(install(packages.path() + "/absent.qmx"), "Failed to extract DLC file");
}

TEST_F(ModInstallerTest, ReloadBeforeStartUpFailsAndTakesTheNewFolderAway)
{
    failReloads = true;
    const QString path =
        writePackage("pkg.qmx", package("pkg", {{"mod.json", modJson("pkg", "Pkg")}}));

    EXPECT_EQ(install(path), "Error occurred during installation: Exception: Failed to reload DLC: "
                             "Exception: GameInitializer not initialized");
    EXPECT_EQ(progress, fullProgress.mid(0, 3));
    EXPECT_TRUE(supportFiles().isEmpty());
}

TEST_F(ModInstallerTest, PackageNamesThatAreNoFolderOfTheRootAreRefused)
{
    installEarlierVersion();
    const QByteArray content = package("x", {{"mod.json", modJson("x", "X")}});
    for (const QString& name : {QString("..qmx"), QString("...qmx")}) {
        SCOPED_TRACE(name.toStdString());
        // In the DLC root itself, where "." would name the root and ".." its parent.
        QFile::copy(writePackage("source.qmx", content), dlcRoot() + "/" + name);
        EXPECT_EQ(install(dlcRoot() + "/" + name), "Invalid filename");
        EXPECT_TRUE(progress.isEmpty());
        EXPECT_EQ(readFile(dlcRoot() + "/installed/mod.json"), modJson("installed", "Old"));
        QFile::remove(dlcRoot() + "/" + name);
    }
    EXPECT_EQ(install(""), "Invalid filename");
    EXPECT_EQ(install("/", "ja"), "無効なファイル名です");
    EXPECT_EQ(reloads, 0);
}

TEST_F(ModInstallerTest, EntriesNeverLandOutsideTheirFolderNorChangeAnotherMod)
{
    installEarlierVersion();
    const QString outside = packages.path() + "/absolute-evil";
    const Entries inner{
        {"pkg/mod.json", modJson("pkg", "Pkg")},
        {"../../evil-inner", "x"},
        {"pkg/../../evil-climb", "x"},
        {"pkg/../installed/mod.json", "changed"},
        {"installed/old.txt", "changed"},
        {"installed/new.txt", "added"},
        {outside, "x"},
        {"pkg/..notes/ok.txt", "kept"},
    };
    const Entries outer{
        {"../../evil-outer", "x"}, {"installed/mod.json", "changed"}, {"pkg.zip", makeZip(inner)}};
    const QString path = writePackage("pkg.qmx", makeZip(outer));

    EXPECT_EQ(install(path), std::nullopt);
    EXPECT_EQ(
        supportFiles(),
        QStringList({"Velmoria/dlc/mods/installed/mod.json", "Velmoria/dlc/mods/installed/old.txt",
                     "Velmoria/dlc/mods/pkg/..notes/ok.txt", "Velmoria/dlc/mods/pkg/mod.json"}));
    EXPECT_EQ(readFile(dlcRoot() + "/installed/mod.json"), modJson("installed", "Old"));
    EXPECT_EQ(readFile(dlcRoot() + "/installed/old.txt"), "old");
    EXPECT_FALSE(QFile::exists(outside));
}

TEST_F(ModInstallerTest, ExtraTopLevelEntriesGoInOnlyWhereNothingIsInstalled)
{
    const Entries inner{{"pkg/mod.json", modJson("pkg", "Pkg")}, {"extra/readme.txt", "extra"}};
    const QString path =
        writePackage("pkg.qmx", makeZip({{"notes.txt", "outer"}, {"pkg.zip", makeZip(inner)}}));

    EXPECT_EQ(install(path), std::nullopt);
    EXPECT_EQ(supportFiles(),
              QStringList({"Velmoria/dlc/mods/extra/readme.txt", "Velmoria/dlc/mods/notes.txt",
                           "Velmoria/dlc/mods/pkg/mod.json"}));
}

TEST_F(ModInstallerTest, OversizedPackagesAreRefusedBeforeAnythingIsInflated)
{
    installEarlierVersion();
    const QString tooLarge = "DLC file exceeds the size limit of 2 GiB";

    // A sparse file: the size is checked before a byte is read.
    const QString huge = writePackage("installed.qmx", {});
    ASSERT_TRUE(QFile(huge).resize(ZipArchive::maxArchiveBytes + 1));
    EXPECT_EQ(install(huge), "Error occurred during installation: Exception: " + tooLarge);

    const QByteArray declaresTooMuch =
        withDeclaredSizes(package("installed", {{"mod.json", "{}"}}), 0xF0000000u);
    EXPECT_EQ(install(writePackage("installed.qmx", declaresTooMuch)),
              "Error occurred during installation: Exception: " + tooLarge);

    const QByteArray innerDeclaresTooMuch =
        makeZip({{"installed.zip",
                  withDeclaredSizes(makeZip({{"installed/mod.json", "{}"}}), 0xF0000000u)}});
    EXPECT_EQ(install(writePackage("installed.qmx", innerDeclaresTooMuch)),
              "Error occurred during installation: Exception: Failed to extract inner ZIP: "
              "Exception: " +
                  tooLarge);

    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(readFile(dlcRoot() + "/installed/mod.json"), modJson("installed", "Old"));
}

TEST_F(ModInstallerTest, JapaneseLocalisationGivesJapaneseTexts)
{
    const auto warned = install(
        writePackage("pkg.qmx", package("pkg", {{"mod.json", R"({"mod_id": "pkg"})"}})), "ja");
    EXPECT_EQ(warned, "警告: mod_nameが指定されていません");
    EXPECT_EQ(progress, Progress({{"DLCをインストール中...", 0.4},
                                  {"DLCを検証中...", 0.7},
                                  {"DLCを読み込み中...", 0.9},
                                  {"インストール完了", 1.0}}));

    EXPECT_EQ(install(writePackage("pkg.qmx", "garbage"), "ja"), "DLCファイルの解凍に失敗しました");

    failReloads = true;
    EXPECT_EQ(install(writePackage("pkg.qmx", package("pkg", {{"mod.json", "{}"}})), "ja"),
              "インストール中にエラーが発生しました: Exception: DLC再読み込みに失敗しました: "
              "Exception: GameInitializer not initialized");
}

TEST(ModInstallerNames, PackageNameIsTheFileNameWithoutItsLastExtension)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/p/sakura.qmx", "sakura"},
        {"/p/sakura.v2.qmx", "sakura.v2"},
        {"/p/sakura", "sakura"},
        {"/p/sakura.qmx/", "sakura"},
        {"/p/.qmx", ".qmx"},
        {"/p/..qmx", "."},
        {"/p/...qmx", ".."},
        {"sakura.qmx", "sakura"},
        {"", ""},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(ModInstaller::packageName(path), name) << path;
}

TEST(ModInstallerNames, EntryPathsAreConfinedByComparingComponents)
{
    const std::pair<const char*, std::optional<QString>> cases[] = {
        {"mod/mod.json", "mod/mod.json"},
        {"./mod//a.png", "mod/a.png"},
        {"mod/../other/x", "other/x"},
        {"..hidden/x", "..hidden/x"},
        {"mod/..x/y..", "mod/..x/y.."},
        {"mod/", "mod"},
        {"../x", std::nullopt},
        {"mod/../../x", std::nullopt},
        {"/etc/x", std::nullopt},
        {"./", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [name, path] : cases)
        EXPECT_EQ(ModInstaller::confinedEntryPath(name), path) << name;
}

} // namespace
} // namespace velmoria
