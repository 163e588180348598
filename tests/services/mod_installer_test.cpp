/*
 * Builds package archives in memory, writes them to a temporary folder, installs them through
 * ModInstaller and checks the returned text, the progress steps, the reload count and what is left
 * on disk. The install helper makes a new installer for each call and waits for its coroutine to
 * end. No text returned means a plain success; a text is either a warning about a MOD that did go
 * in or the reason for a refusal, so tests tell them apart by progress, reloads and files. Tests
 * of updates install an earlier version first, which also zeroes the reload count.
 */
#include "helpers/await_task.h"
#include "helpers/fake_platform.h"
#include "helpers/qt_printing.h"
#include "helpers/zip_package_builder.h"
#include "l10n/app_localizations.h"
#include "models/game_config.h"
#include "services/mod_installer.h"
#include "services/zip_archive.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <optional>
#include <utility>

namespace velmoria {
namespace {

using test::awaitTask;

using Entries = test::ZipEntries;
using test::makeZip;
using test::withDeclaredSizes;

// The id and name go in without JSON escaping, so they must hold no quotes or backslashes. An
// empty id gives "mod_id": "", a key that is present but blank, which is a different case from a
// missing key.
QByteArray modJson(const QString& id, const QString& name)
{
    return QStringLiteral(R"({"mod_id": "%1", "mod_name": "%2"})").arg(id, name).toUtf8();
}

// File names in modFiles are relative to the MOD's own folder: package("installed", {{"mod.json",
// ...}}) holds an inner installed.zip whose entry is installed/mod.json. The outerExtras lie
// beside that inner ZIP. Tests that need inner entries outside the MOD's folder build both
// archives with makeZip instead.
QByteArray package(const QString& name, const Entries& modFiles, const Entries& outerExtras = {})
{
    return test::makePackage(name, modFiles, outerExtras);
}

using Progress = QList<std::pair<QString, double>>;

// GoogleTest makes a new fixture for each test, so counts and flags start afresh there. Within one
// test they carry over: reloads adds up over several installs unless it is reset, while progress
// holds the last install only.
class ModInstallerTest : public testing::Test {
protected:
    // Counts the reloads instead of starting the game; fails as a game not yet started does
    // while failReloads is set.
    QCoro::Task<> reload()
    {
        // The co_return below makes this a coroutine, so the exception reaches the installer where
        // it awaits the task, as one from a real reload would. The count stays as it was.
        if (failReloads)
            throw VelmoriaException(QStringLiteral("GameInitializer not initialized"));
        ++reloads;
        co_return;
    }

    QString dlcRoot() const { return platform.applicationSupportDirectory() + "/dlc/mods"; }

    // Opening for writing truncates, so a loop can reuse one file name and the folder keeps a
    // single package. The file closes on return, which puts the content on disk before the path is
    // used. The name matters: "installed.qmx" is installed as the MOD "installed".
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
        // The installer takes the size limit here, so a test that lowers maxModSizeMb affects only
        // later calls. The local installer and the callbacks that capture this stay alive because
        // awaitTask returns only when the coroutine has ended.
        ModInstaller installer(FileService(), lookupAppLocalizations(QLocale(language)),
                               maxModSizeMb, [this] { return reload(); });
        progress.clear();
        return awaitTask(
            installer.installModFromPackage(path, [this](const QString& message, double fraction) {
                progress.append({message, fraction});
            }));
    }

    // Installs a package of MOD "installed" with one file, as the earlier version.
    void installEarlierVersion()
    {
        // old.txt is the marker of this version. An update that replaces the folder removes it,
        // one that merged into the folder would keep it, and a refused update must leave it in
        // place.
        const auto result = install(writePackage(
            "installed.qmx",
            package("installed", {{"mod.json", modJson("installed", "Old")}, {"old.txt", "old"}})));
        ASSERT_EQ(result, std::nullopt);
        // The reload of this first install is not part of what the tests count.
        reloads = 0;
    }

    QByteArray readFile(const QString& path) const
    {
        // A file that cannot be opened gives a text of its own, so that a comparison tells it from
        // an empty file.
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
        // QDirIterator promises no order, so the list is sorted before it is compared with literal
        // lists. Empty folders do not show here; supportTree() is the one that reveals them.
        files.sort();
        return files;
    }

    // Every file and folder under the application-support folder and beside the DLC MOD root,
    // with each file's content: what an install that is refused must leave as it was.
    QMap<QString, QByteArray> supportTree() const
    {
        QMap<QString, QByteArray> tree;
        const QDir support(platform.applicationSupportDirectory());
        // Without NoDotAndDotDot the iterator would also return "." and "..". Hidden and system
        // entries are included so that a leftover staging folder shows even if its name starts
        // with a dot.
        QDirIterator it(support.path(),
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo entry(it.next());
            // Folders get a fixed marker as content, so an added or removed empty folder changes
            // the map too. The map is ordered by path, which makes two snapshots comparable
            // whatever order the iterator took.
            tree.insert(support.relativeFilePath(entry.filePath()),
                        entry.isDir() ? QByteArray("<folder>") : readFile(entry.filePath()));
        }
        return tree;
    }

    test::FakePlatform platform;
    QTemporaryDir packages;
    // Starts at the game's default; the tests of inflated size lower it to 1 so that small test
    // data can exceed it.
    std::int64_t maxModSizeMb = GameConfig().maxModSizeMb;
    int reloads = 0;
    bool failReloads = false;
    Progress progress;
};

// The steps of an install that runs to its end, with or without a warning. A failed reload stops
// after the third, and a refusal during extraction after the first.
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
    EXPECT_EQ(supportFiles(),
              QStringList({"dlc/mods/sakura/characters/sakura.json", "dlc/mods/sakura/mod.json"}));
    // No staging folder is left beside the MOD root.
    EXPECT_EQ(
        QDir(dlcRoot() + "/..").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{"mods"});
}

// Three installs of one MOD run here: the old version, then the new package twice. old.txt must be
// gone afterwards, since an update replaces the folder instead of merging into it, and the count
// of 2 leaves out the first install.
TEST_F(ModInstallerTest, InstallingTheSamePackageTwiceLeavesOneCopyOfTheNewVersion)
{
    installEarlierVersion();
    const QString path = writePackage(
        "installed.qmx", package("installed", {{"mod.json", modJson("installed", "New")}}));

    EXPECT_EQ(install(path), std::nullopt);
    EXPECT_EQ(install(path), std::nullopt);
    EXPECT_EQ(reloads, 2);
    EXPECT_EQ(supportFiles(), QStringList{"dlc/mods/installed/mod.json"});
    EXPECT_EQ(readFile(dlcRoot() + "/installed/mod.json"), modJson("installed", "New"));
}

TEST_F(ModInstallerTest, ModJsonProblemsInstallWithAWarning)
{
    // In these cases the MOD still goes in: the steps run to the end, the mods are reloaded and
    // the folder exists. The returned text is only a warning. Null and empty ids count as
    // unspecified, while a number is an error of the check. Texts that end in a colon are followed
    // by details that are not compared.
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
        // The cases share one fixture and install over the same "pkg" folder, so the count starts
        // again for each.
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
    // The package is named pkg but its inner folder is other, so the check for pkg/mod.json warns
    // although other/mod.json was installed. This works only while no "pkg" is installed; as an
    // update of an installed MOD the same shape is refused in a later test.
    const Entries inner{{"other/", {}}, {"other/mod.json", modJson("other", "Other")}};
    const QString path = writePackage("pkg.qmx", makeZip({{"pkg.zip", makeZip(inner)}}));

    EXPECT_EQ(install(path), "Warning: mod.json not found");
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(supportFiles(), QStringList{"dlc/mods/other/mod.json"});
}

TEST_F(ModInstallerTest, UnreadablePackagesLeaveTheInstalledVersionAsItWas)
{
    installEarlierVersion();
    const QByteArray goodInner = makeZip({{"installed/mod.json", modJson("installed", "New")}});
    QByteArray truncatedInner = goodInner;
    // A ZIP ends with a record of at least 22 bytes that leads to the central directory. Cutting
    // 30 bytes removes part of it, so the entries cannot be found.
    truncatedInner.chop(30);
    // A byte of the entry's data, which ends where the central directory begins.
    QByteArray corruptedInner = goodInner;
    // "PK\x01\x02" is the signature of a central directory entry. Flipping bits with a non-zero
    // mask is sure to change the byte, for example 0x00 to 0x55, while the archive's structure
    // stays intact: it still opens, and the damage shows only when the entry is inflated.
    const qsizetype dataEnd = corruptedInner.indexOf(QByteArray("PK\x01\x02", 4));
    corruptedInner[dataEnd - 3] = char(corruptedInner[dataEnd - 3] ^ 0x55);

    // The expected text tells which archive failed. Trouble with the outer one, or no inner ZIP at
    // its top level, gives the plain extraction text. Trouble inside the inner one comes back as
    // an installation error with the cause appended, of which only the fixed start is compared.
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
        EXPECT_EQ(supportFiles(),
                  QStringList({"dlc/mods/installed/mod.json", "dlc/mods/installed/old.txt"}));
        // The old mod.json shows that the installed folder was not touched before the new content
        // had been unpacked completely.
        EXPECT_EQ(readFile(dlcRoot() + "/installed/mod.json"), modJson("installed", "Old"));
    }
}

TEST_F(ModInstallerTest, MissingPackageFileFailsToExtract)
{
    // A file that cannot be opened gives the same text as one that is no ZIP.
    EXPECT_EQ(install(packages.path() + "/absent.qmx"), "Failed to extract DLC file");
}

TEST_F(ModInstallerTest, ReloadBeforeStartUpFailsAndTakesTheNewFolderAway)
{
    failReloads = true;
    const QString path =
        writePackage("pkg.qmx", package("pkg", {{"mod.json", modJson("pkg", "Pkg")}}));

    // The reload is the last step, so by now the files were already in the MOD root. The failure
    // is wrapped twice, once as a failed reload and once as an installation error, and the folder
    // is removed again; as nothing was installed before, the support folder ends up empty.
    EXPECT_EQ(install(path), "Error occurred during installation: Exception: Failed to reload DLC: "
                             "Exception: GameInitializer not initialized");
    EXPECT_EQ(progress, fullProgress.mid(0, 3));
    EXPECT_TRUE(supportFiles().isEmpty());
}

TEST_F(ModInstallerTest, PackageNamesThatAreNoFolderOfTheRootAreRefused)
{
    installEarlierVersion();
    const QByteArray content = package("x", {{"mod.json", modJson("x", "X")}});
    // Taking the last extension off "..qmx" leaves ".", and off "...qmx" leaves "..". As folder
    // names these would mean the MOD root and its parent, and an install that replaced such a
    // folder would wipe the other MODs.
    for (const QString& name : {QString("..qmx"), QString("...qmx")}) {
        SCOPED_TRACE(name.toStdString());
        // In the DLC root itself, where "." would name the root and ".." its parent.
        QFile::copy(writePackage("source.qmx", content), dlcRoot() + "/" + name);
        EXPECT_EQ(install(dlcRoot() + "/" + name), "Invalid filename");
        // The name is checked before the first step is reported, so nothing of the package has
        // been unpacked by then.
        EXPECT_TRUE(progress.isEmpty());
        EXPECT_EQ(readFile(dlcRoot() + "/installed/mod.json"), modJson("installed", "Old"));
        QFile::remove(dlcRoot() + "/" + name);
    }
    EXPECT_EQ(install(""), "Invalid filename");
    // A path of only "/" has no file name, just like the empty path above. The Japanese text shows
    // that the message follows the installer's language.
    EXPECT_EQ(install("/", "ja"), "無効なファイル名です");
    EXPECT_EQ(reloads, 0);
}

TEST_F(ModInstallerTest, EntriesNeverLandOutsideTheirFolderNorChangeAnotherMod)
{
    installEarlierVersion();
    const QString outside = packages.path() + "/absolute-evil";
    // Entries that climb out, are absolute or lead into the installed MOD are dropped one by one,
    // and the rest of the package still goes in. "pkg/../installed/mod.json" resolves to
    // installed/mod.json and so counts as the other MOD's file. Even installed/new.txt, which
    // would overwrite nothing, is left out. "..notes" only begins with two dots and is an ordinary
    // folder name.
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

    // Dropped entries do not even give a warning.
    EXPECT_EQ(install(path), std::nullopt);
    EXPECT_EQ(supportFiles(),
              QStringList({"dlc/mods/installed/mod.json", "dlc/mods/installed/old.txt",
                           "dlc/mods/pkg/..notes/ok.txt", "dlc/mods/pkg/mod.json"}));
    EXPECT_EQ(readFile(dlcRoot() + "/installed/mod.json"), modJson("installed", "Old"));
    EXPECT_EQ(readFile(dlcRoot() + "/installed/old.txt"), "old");
    EXPECT_FALSE(QFile::exists(outside));
}

TEST_F(ModInstallerTest, ExtraTopLevelEntriesGoInOnlyWhereNothingIsInstalled)
{
    // Top-level names other than the MOD's own are installed as well, from the inner archive
    // (extra/) and from the outer one (notes.txt), because nothing of those names exists yet. In
    // the test before, the name "installed" was taken and its entries were dropped.
    const Entries inner{{"pkg/mod.json", modJson("pkg", "Pkg")}, {"extra/readme.txt", "extra"}};
    const QString path =
        writePackage("pkg.qmx", makeZip({{"notes.txt", "outer"}, {"pkg.zip", makeZip(inner)}}));

    EXPECT_EQ(install(path), std::nullopt);
    EXPECT_EQ(supportFiles(), QStringList({"dlc/mods/extra/readme.txt", "dlc/mods/notes.txt",
                                           "dlc/mods/pkg/mod.json"}));
}

TEST_F(ModInstallerTest, OversizedPackagesAreRefusedBeforeAnythingIsInflated)
{
    installEarlierVersion();
    const QString tooLarge = "DLC file exceeds the size limit of 2 GiB";

    // A sparse file: the size is checked before a byte is read.
    const QString huge = writePackage("installed.qmx", {});
    // One byte over the limit. Resizing an empty file allocates no data on file systems that
    // support sparse files, so the test does not write 2 GiB.
    ASSERT_TRUE(QFile(huge).resize(ZipArchive::maxArchiveBytes + 1));
    EXPECT_EQ(install(huge), "Error occurred during installation: Exception: " + tooLarge);

    // The headers claim 0xF0000000 bytes, which is 3.75 GiB, while the real content is two bytes.
    // The refusal therefore comes from the declared size alone, before inflating.
    const QByteArray declaresTooMuch =
        withDeclaredSizes(package("installed", {{"mod.json", "{}"}}), 0xF0000000u);
    EXPECT_EQ(install(writePackage("installed.qmx", declaresTooMuch)),
              "Error occurred during installation: Exception: " + tooLarge);

    // The same claim inside the inner archive, where the outer sizes are honest. The text gains
    // the inner ZIP prefix because the check runs again when that archive is opened.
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

TEST_F(ModInstallerTest, ForeignEntryNamesRefuseTheWholePackage)
{
    installEarlierVersion();
    // Taken after the earlier version went in, so a refused package must leave these files, their
    // contents and the folders exactly as they are.
    const QMap<QString, QByteArray> before = supportTree();
    const QByteArray newModJson = modJson("installed", "New");
    // Bytes libzip would not take in a name go in by hand, over a placeholder, with the UTF-8
    // flags cleared as an archiver of another system would leave them.
    const auto patched = [&](const QByteArray& name) {
        QByteArray inner = makeZip(
            {{"installed/", {}}, {"installed/mod.json", newModJson}, {"installed/aXb", "x"}});
        // The name stands in both the local header and the central directory, and replace()
        // changes both. Their length fields are not touched, so the replacement for "aXb" must be
        // three bytes long too.
        inner.replace(QByteArray("installed/aXb"), "installed/" + name);
        // The UTF-8 mark is bit 11 of the 16-bit flag field, which starts at byte 6 of a local
        // header and byte 8 of a central directory entry. The field is little-endian, so the bit
        // is 0x08 of the byte after: 7 and 9.
        const std::pair<QByteArray, int> flags[] = {{QByteArray("PK\x03\x04", 4), 7},
                                                    {QByteArray("PK\x01\x02", 4), 9}};
        for (const auto& [signature, flagsAt] : flags)
            for (qsizetype at = inner.indexOf(signature); at >= 0;
                 at = inner.indexOf(signature, at + 4))
                inner[at + flagsAt] = char(inner[at + flagsAt] & ~0x08);
        return makeZip({{"installed.zip", inner}});
    };
    const auto inner = [&](const QString& name) {
        return package("installed", {{"mod.json", newModJson}, {name, "x"}});
    };
    const QString innerRefused = "Error occurred during installation: Exception: Failed to extract "
                                 "inner ZIP: Exception: The archive names an entry that cannot be "
                                 "unpacked here: ";

    // The refusal quotes the name in a printable form: a NUL shows as a space, a tab or a C1
    // control as U+FFFD. The control-character name is written as two literals because "\x01b"
    // would be read as one hex escape. A bad name in the outer archive gives only the plain
    // extraction text.
    const struct {
        const char* label;
        QByteArray package;
        QString result;
    } cases[] = {
        {"backslash climbing", inner("..\\..\\evil"), innerRefused + "installed/..\\..\\evil"},
        {"drive prefix", inner("C:\\x"), innerRefused + "installed/C:\\x"},
        {"drive prefix with slash", makeZip({{"installed.zip", makeZip({{"c:/x", "x"}})}}),
         innerRefused + "c:/x"},
        {"NUL", patched(QByteArray("a\0b", 3)), innerRefused + "installed/a b"},
        // Without the UTF-8 flag libzip reads the byte as a CP437 glyph.
        {"control character",
         patched("a\x01"
                 "b"),
         innerRefused + "installed/a\u263Ab"},
        {"tab", inner("a\tz"), innerRefused + "installed/a\uFFFDz"},
        {"C1 control character", inner("a\u0085z"), innerRefused + "installed/a\uFFFDz"},
        {"in the outer archive",
         package("installed", {{"mod.json", newModJson}}, {{"C:\\evil", "x"}}),
         "Failed to extract DLC file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(install(writePackage("installed.qmx", c.package)), c.result);
        EXPECT_EQ(reloads, 0);
        EXPECT_EQ(supportTree(), before);
    }
}

TEST_F(ModInstallerTest, InflatedBytesOfTheWholeInstallCountAgainstTheSizeLimit)
{
    maxModSizeMb = 1;
    installEarlierVersion();
    const QMap<QString, QByteArray> before = supportTree();
    // Already contains the installed.qmx of the earlier version. The cases overwrite that same
    // file, so the list changes only if an install leaves something beside the package.
    const QStringList besidePackages = QDir(packages.path()).entryList(QDir::Files);
    // Zeros deflate about a thousandfold: each bomb is a few kilobytes.
    const QByteArray bomb(8 * 1024 * 1024, '\0');
    // 700 KiB fits under the limit of 1 MB once, but twice makes 1400 KiB. Put once in each
    // archive it shows that both archives draw on one total.
    const QByteArray twoThirds(700 * 1024, '\0');
    const QByteArray tenth(100 * 1024, '\0');
    // Twelve parts of 100 KiB each make 1200 KiB, so the sum exceeds the limit although no single
    // file comes near it.
    Entries manySmall{{"mod.json", modJson("installed", "New")}};
    for (int file = 0; file < 12; ++file)
        manySmall.append({QString("part%1.bin").arg(file), tenth});
    const QString overLimit = "Exception: DLC content exceeds the size limit of 1 MB";
    const QString inInner =
        "Error occurred during installation: Exception: Failed to extract inner ZIP: " + overLimit;

    // An empty result marks the case in which only the start of the text is compared: an entry
    // that declares 3 bytes and inflates to 8 MiB may be stopped for its false size or for the
    // limit.
    const struct {
        const char* label;
        QByteArray package;
        QString result;
    } cases[] = {
        {"bomb in the inner archive", package("installed", {{"mod.json", "{}"}, {"zero", bomb}}),
         inInner},
        {"bomb in the outer archive", package("installed", {{"mod.json", "{}"}}, {{"zero", bomb}}),
         "Error occurred during installation: " + overLimit},
        {"each archive under the limit, both together over it",
         package("installed", {{"mod.json", "{}"}, {"zero", twoThirds}}, {{"zero", twoThirds}}),
         inInner},
        {"many entries under the limit each", package("installed", manySmall), inInner},
        {"bomb declaring a small size",
         makeZip({{"installed.zip",
                   withDeclaredSizes(makeZip({{"installed/", {}}, {"installed/zero", bomb}}), 3)}}),
         QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto result = install(writePackage("installed.qmx", c.package));
        ASSERT_TRUE(result.has_value());
        if (c.result.isEmpty())
            EXPECT_TRUE(result->startsWith("Error occurred during installation: Exception: Failed "
                                           "to extract inner ZIP: "))
                << result->toStdString();
        else
            EXPECT_EQ(*result, c.result);
        EXPECT_EQ(reloads, 0);
        // Nothing of the refused package: no file, no staging folder.
        EXPECT_EQ(supportTree(), before);
        EXPECT_EQ(QDir(packages.path()).entryList(QDir::Files), besidePackages);
    }

    // Under the limit the same content installs.
    EXPECT_EQ(install(writePackage("installed.qmx",
                                   package("installed", {{"mod.json", modJson("installed", "New")},
                                                         {"zero", twoThirds}}))),
              std::nullopt);
    // The 700 KiB file alone goes in, so the refusal of the same file in both archives was due to
    // the sum.
    EXPECT_EQ(readFile(dlcRoot() + "/installed/zero"), twoThirds);
}

TEST_F(ModInstallerTest, AnUpdateWithoutTheModsFolderKeepsTheInstalledVersionByteForByte)
{
    installEarlierVersion();
    const QMap<QString, QByteArray> before = supportTree();
    const QByteArray newModJson = modJson("installed", "New");

    // None of these inner archives puts a file under installed/, the folder the package is named
    // for. Going on would replace the working version with nothing, so the update is refused,
    // though each one is a readable ZIP. The entry that climbs out is dropped first, which leaves
    // that archive empty as well.
    const struct {
        const char* label;
        QByteArray package;
    } cases[] = {
        {"another folder", makeZip({{"installed.zip", makeZip({{"other/mod.json", newModJson}})}})},
        {"loose files", makeZip({{"installed.zip", makeZip({{"mod.json", newModJson}})}})},
        {"a file of the MOD's name", makeZip({{"installed.zip", makeZip({{"installed", "x"}})}})},
        {"an empty inner archive", makeZip({{"installed.zip", makeZip({{"notes/", {}}})}})},
        {"only entries that climb out",
         makeZip({{"installed.zip", makeZip({{"../installed/mod.json", newModJson}})}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(install(writePackage("installed.qmx", c.package)), "Failed to extract DLC file");
        EXPECT_EQ(reloads, 0);
        EXPECT_EQ(supportTree(), before);
    }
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
    // This mod.json would give a warning, but the failed reload takes precedence as the result.
    // The flag stays set for the next install, which does not get as far as a reload.
    EXPECT_EQ(install(writePackage("pkg.qmx", package("pkg", {{"mod.json", "{}"}})), "ja"),
              "インストール中にエラーが発生しました: Exception: DLC再読み込みに失敗しました: "
              "Exception: GameInitializer not initialized");

    maxModSizeMb = 1;
    // 2 MiB of zeros against the limit of 1 MB set above; the limit also appears in the translated
    // text.
    const QByteArray bomb(2 * 1024 * 1024, '\0');
    EXPECT_EQ(install(writePackage("pkg.qmx", package("pkg", {{"zero", bomb}})), "ja"),
              "インストール中にエラーが発生しました: Exception: 内側ZIPの解凍に失敗しました: "
              "Exception: DLCの内容がサイズの上限（1 MB）を超えています");
}

TEST(ModInstallerNames, PackageNameIsTheFileNameWithoutItsLastExtension)
{
    // Only the last extension goes, so "sakura.v2.qmx" keeps ".v2". A lone leading dot starts no
    // extension, which leaves ".qmx" whole, and a trailing slash is ignored. The results ".", ".."
    // and "" are the ones an install refuses as invalid.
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
    // The path is first resolved component by component, so "mod/../other/x" becomes "other/x". It
    // has no value if it is absolute, climbs above its start or leaves nothing, as "./" does.
    // Whole components are compared, so "..hidden" passes where a test for a leading ".." would
    // reject it.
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

TEST(ModInstallerNames, ForeignEntryNamesAreThoseAnotherSystemReadsAsAnotherPath)
{
    // Both forms of a name are needed. The decoded one hides a NUL as a space and byte 0x01 as a
    // glyph, which only the raw bytes reveal, while the C1 control is recognised in the decoded
    // text. A drive prefix is one ASCII letter and a colon at the start of a component: "mod/z:"
    // counts, "mod/ac:x", "mod/1:x" and a Greek letter before the colon do not.
    const struct {
        QByteArray raw;
        QString name;
        bool foreign;
    } cases[] = {
        {"mod/a.png", "mod/a.png", false},
        {"mod/..x/notes: v2.txt", "mod/..x/notes: v2.txt", false},
        {"mod/ac:x", "mod/ac:x", false},
        {"mod/1:x", "mod/1:x", false},
        // CP437 bytes decoded by libzip.
        {"mod/caf\x82", "mod/café", false},
        {"mod/\xe9:x", "mod/\u0398:x", false},
        {"mod\\a", "mod\\a", true},
        {"..\\evil", "..\\evil", true},
        {"C:x", "C:x", true},
        {"mod/c:/x", "mod/c:/x", true},
        {"mod/z:", "mod/z:", true},
        {QByteArray("mod/a\0b", 7), "mod/a b", true},
        // Read as CP437, the control byte shows as a glyph.
        {"mod/a\x01", "mod/a\u263a", true},
        {"mod/a\x7f", "mod/a\x7f", true},
        {"mod/a\nb", "mod/a\nb", true},
        {"mod/a\xc2\x85", "mod/a\u0085", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ModInstaller::isForeignEntryName(c.raw, c.name), c.foreign)
            << c.name.toStdString();
}

} // namespace
} // namespace velmoria
