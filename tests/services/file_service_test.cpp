/*
 * Exercises the file service on real files below the folders that the fake platform hands out. A
 * test lays out files, links, pipes or undecodable names, runs an asynchronous call to its end
 * with awaitTask, and then checks both the result and what is left on disk. Names that are not
 * valid UTF-8 are made and looked up with POSIX calls on raw bytes, since a QString cannot carry
 * them unchanged. Tests that move the asset root put the former one back, because it is shared
 * beyond the test.
 */
#include "helpers/await_task.h"
#include "helpers/fake_platform.h"
#include "helpers/named_pipe.h"
#include "helpers/qt_printing.h"
#include "helpers/warning_log.h"
#include "models/errors.h"
#include "platform/asset_root.h"
#include "services/file_service.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <tuple>

namespace velmoria {
namespace {

using test::awaitTask;

// Creates missing parent folders first, so tests can name deep paths directly. The ASSERT leaves
// this helper alone, not the calling test, and the file is flushed and closed when `file` goes out
// of scope.
void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The platform is declared first, so it is in place before the service is built and outlives it.
class FileServiceTest : public testing::Test {
protected:
    test::FakePlatform platform;
    FileService files;
};

TEST_F(FileServiceTest, CreatesTheLayoutFoldersOnDemand)
{
    const QString documents = platform.documentsDirectory();
    // The getter both names the folder and creates it, parents included; the check that follows
    // relies on this call having run.
    EXPECT_EQ(awaitTask(files.getSaveDirectory()), documents + "/Velmoria/saves");
    EXPECT_TRUE(QFileInfo(documents + "/Velmoria/saves").isDir());
    EXPECT_EQ(awaitTask(files.getModsDirectory()), documents + "/Velmoria/mods");
    EXPECT_TRUE(QFileInfo(documents + "/Velmoria/mods").isDir());
}

TEST_F(FileServiceTest, TheDlcRootIsDlcModsInTheApplicationDataFolder)
{
    // The platform's folder is the application's own already (organisation and application
    // name, ~/.local/share/Velmoria/Velmoria): the game's name does not go below it once more.
    const QString support = platform.applicationSupportDirectory();
    EXPECT_EQ(awaitTask(files.getDlcModsPath()), support + "/dlc/mods");
    EXPECT_TRUE(QFileInfo(support + "/dlc/mods").isDir());
    EXPECT_FALSE(QFileInfo::exists(support + "/Velmoria"));
}

TEST_F(FileServiceTest, DlcModsAtTheFormerPlaceMoveToTheDlcRootWithoutOverwritingAny)
{
    const QString support = platform.applicationSupportDirectory();
    const QString former = support + "/Velmoria/dlc/mods";
    const QString root = support + "/dlc/mods";
    // `moved`, `notes.txt` and the raw-named folder have no counterpart at the new root and should
    // move. `kept` exists in both places with different content, so an overwrite in either
    // direction would show.
    writeFile(former + "/moved/mod.json", "moved");
    writeFile(former + "/moved/scripts/a.json", "a");
    writeFile(former + "/kept/mod.json", "former");
    writeFile(former + "/notes.txt", "notes");
    // The byte 0xff cannot occur in UTF-8, so the folder is made from bytes with mkdir instead of
    // through QDir.
    const QByteArray rawName = QFile::encodeName(former) + "/raw\xff";
    ASSERT_EQ(::mkdir(rawName.constData(), 0700), 0);
    writeFile(root + "/kept/mod.json", "current");

    const auto content = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    };
    {
        // The log lives in this block, so the later moves are not part of its count.
        const test::WarningLog warnings;
        awaitTask(files.moveFormerDlcMods());
        EXPECT_EQ(content(root + "/moved/mod.json"), "moved");
        EXPECT_EQ(content(root + "/moved/scripts/a.json"), "a");
        EXPECT_EQ(content(root + "/notes.txt"), "notes");
        struct stat status {};
        // Looked up by its bytes, because a QFileInfo built from a QString could not name this
        // entry.
        EXPECT_EQ(::stat(QFile::encodeName(root) + "/raw\xff", &status), 0);
        // One of that name is there already: each stays where it is, and the user is told.
        EXPECT_EQ(content(root + "/kept/mod.json"), "current");
        EXPECT_EQ(content(former + "/kept/mod.json"), "former");
        // Three entries moved without a word; the single warning belongs to the name clash.
        ASSERT_EQ(warnings.lines().size(), 1) << warnings.lines().join('\n').toStdString();
        EXPECT_TRUE(warnings.lines().first().contains(former + "/kept"))
            << warnings.lines().first().toStdString();
    }

    // Once nothing is left there, the former folders go.
    ASSERT_TRUE(QDir(former + "/kept").removeRecursively());
    awaitTask(files.moveFormerDlcMods());
    EXPECT_FALSE(QFileInfo::exists(support + "/Velmoria"));
    EXPECT_EQ(content(root + "/kept/mod.json"), "current");
    // Nothing at the former place is nothing to do.
    awaitTask(files.moveFormerDlcMods());
    EXPECT_TRUE(QFileInfo(root + "/moved").isDir());
}

TEST_F(FileServiceTest, SystemModRootIsBesideTheProgramAndNeverCreated)
{
    QTemporaryDir program;
    const QString previous = assetRoot();
    setAssetRoot(program.path());
    const QString root = awaitTask(files.getAssetModsPath());
    // Restored before the expectations, so a failed one cannot leave later tests with this root.
    setAssetRoot(previous);

    EXPECT_EQ(root, program.path() + "/data/mods");
    EXPECT_FALSE(QFileInfo::exists(root));
    // Listing a folder that does not exist gives an empty list, not an exception, so callers need
    // not check for the folder first.
    EXPECT_TRUE(awaitTask(files.listSubdirectories(root)).isEmpty());
}

TEST_F(FileServiceTest, PlatformFailuresReachTheCaller)
{
    platform.setPathsFailing(true);
    EXPECT_THROW(awaitTask(files.getVelmoriaDirectory()), std::exception);
}

TEST_F(FileServiceTest, FolderBlockedByAFileFails)
{
    // A plain file takes the name of the parent folder, so `saves` cannot be created below it. The
    // service has to throw here rather than return a path nobody can write to.
    writeFile(platform.documentsDirectory() + "/Velmoria", "not a folder");
    EXPECT_THROW(awaitTask(files.getSaveDirectory()), VelmoriaException);
}

TEST_F(FileServiceTest, ReadsJsonObjectsAndExplainsFailures)
{
    const QString dir = platform.documentsDirectory();
    writeFile(dir + "/ok.json", R"({"a": 1})");
    writeFile(dir + "/list.json", "[1, 2]");
    writeFile(dir + "/broken.json", "{\"a\": ");
    // 0xc3 opens a two-byte UTF-8 sequence, but 0x28 is not a continuation byte, so the JSON is
    // well formed apart from its encoding.
    writeFile(dir + "/bad-utf8.json", "{\"a\": \"\xc3\x28\"}");
    writeFile(dir + "/large.json", "{}");
    // Grown to one byte above the limit, the smallest size that must be refused. The expected
    // cause is the limit and not "Invalid JSON", so the size has to be judged before parsing.
    ASSERT_TRUE(QFile::resize(dir + "/large.json", json::maxTextBytes + 1));
    QDir().mkpath(dir + "/folder.json");

    EXPECT_EQ(awaitTask(files.readJsonFile(dir + "/ok.json")), Json::parse(R"({"a": 1})"));
    EXPECT_EQ(files.readJsonFileSync(dir + "/ok.json"), Json::parse(R"({"a": 1})"));

    // The cause is searched for as a substring; the message prefix, which carries the path, is
    // checked separately for every case.
    const struct {
        const char* file;
        std::string cause;
    } failures[] = {
        {"/missing.json", "File not found: " + dir.toStdString() + "/missing.json"},
        {"/list.json", "must hold an object"},
        {"/broken.json", "Invalid JSON"},
        {"/bad-utf8.json", "Invalid JSON"},
        {"/large.json", "exceeds the limit"},
        {"/folder.json", "Cannot open " + dir.toStdString() + "/folder.json: not a regular file"},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.file);
        const QString path = dir + f.file;
        try {
            awaitTask(files.readJsonFile(path));
            // Reached when no exception came, so a read that wrongly succeeds fails the test.
            ADD_FAILURE() << "read";
        } catch (const VelmoriaException& e) {
            EXPECT_TRUE(e.message().startsWith("Failed to read JSON file: " + path + ", Error: "))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromStdString(f.cause)))
                << e.message().toStdString();
        }
        // The synchronous reader meets the same bad files with nullopt where the asynchronous one
        // throws.
        EXPECT_EQ(files.readJsonFileSync(path), std::nullopt);
    }
}

TEST_F(FileServiceTest, OpensOnlyRegularFilesAndNeverWaitsOnAPipe)
{
    const QString dir = platform.documentsDirectory();
    writeFile(dir + "/ok.json", R"({"a": 1})");
    QDir().mkpath(dir + "/folder.json");
    // Opening a pipe for reading normally blocks until a writer appears, so a careless open would
    // hang here instead of failing.
    ASSERT_TRUE(test::makeNamedPipe(dir + "/pipe.json"));
    // The link itself is harmless; the refusal must depend on the type of what it points to.
    ASSERT_TRUE(QFile::link(dir + "/pipe.json", dir + "/pipe_link.json"));
    // Set up before the first access to the pipe, and asked at the end whether it had to fire.
    const test::PipeWatchdog watchdog({dir + "/pipe.json"});

    QFile regular(dir + "/ok.json");
    FileService::openRegularFile(regular);
    EXPECT_EQ(regular.readAll(), R"({"a": 1})");

    // /dev/null is a device that opens and reads without error, so a refusal there must come from
    // a check of the file type and not from a failed open.
    for (const QString& path : {dir + "/pipe.json", dir + "/pipe_link.json", dir + "/folder.json",
                                QStringLiteral("/dev/null")}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(awaitTask(files.fileExists(path)));
        QFile file(path);
        try {
            FileService::openRegularFile(file);
            ADD_FAILURE() << "opened";
        } catch (const VelmoriaException& e) {
            EXPECT_EQ(e.message(), "Cannot open " + path + ": not a regular file");
        }
        // A refused file is handed back closed, so the caller has nothing to clean up.
        EXPECT_FALSE(file.isOpen());
        EXPECT_THROW(awaitTask(files.readJsonFile(path)), VelmoriaException);
        EXPECT_EQ(files.readJsonFileSync(path), std::nullopt);
    }
    EXPECT_FALSE(watchdog.fired());
}

TEST_F(FileServiceTest, NamesThatAreNotUtf8AreListedApartAsTheBytesOnDisk)
{
    const QString dir = platform.documentsDirectory() + "/names";
    writeFile(dir + "/good/a.txt", "a");
    const QByteArray raw = QFile::encodeName(dir);
    ASSERT_EQ(::mkdir(raw + "/folder\xff", 0700), 0);
    // The name begins with a valid two-byte character and goes on with 0xc0, which UTF-8 does not
    // allow. One bad byte makes the whole name undecodable.
    ASSERT_EQ(::mkdir(raw + "/\xc3\xa4\xc0\xaf", 0700), 0);
    const int file = ::open(raw + "/file\xfe", O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(file, 0);
    ::close(file);
    // The link's target is a folder, yet the entry is expected with isDirectory false and
    // isSymLink true: the entry itself is described, not its target.
    ASSERT_EQ(::symlink(raw + "/good", raw + "/link\xfd"), 0);

    QStringList listed;
    for (const DirectoryEntry& entry : awaitTask(files.listDirectory(dir)))
        listed.append(QFileInfo(entry.path).fileName());
    EXPECT_EQ(listed, QStringList{"good"});

    QList<std::tuple<QByteArray, bool, bool>> apart;
    for (const UndecodableEntry& entry : awaitTask(files.listUndecodableEntries(dir)))
        apart.append({entry.name, entry.isDirectory, entry.isSymLink});
    // Directories are read in no fixed order. QByteArray compares bytes as unsigned, so the name
    // that starts with 0xc3 sorts after the ASCII ones.
    std::sort(apart.begin(), apart.end());
    EXPECT_EQ(apart,
              (QList<std::tuple<QByteArray, bool, bool>>{{"file\xfe", false, false},
                                                         {"folder\xff", true, false},
                                                         {"link\xfd", false, true},
                                                         {"\xc3\xa4\xc0\xaf", true, false}}));
    // A folder whose names all decode and a folder that does not exist both give an empty list.
    EXPECT_TRUE(awaitTask(files.listUndecodableEntries(dir + "/good")).isEmpty());
    EXPECT_TRUE(awaitTask(files.listUndecodableEntries(dir + "/none")).isEmpty());
}

TEST_F(FileServiceTest, ReadsAssetsFromTheAssetRoot)
{
    QTemporaryDir program;
    writeFile(program.path() + "/assets/configs/locations.json", R"({"locations": []})");
    const QString previous = assetRoot();
    setAssetRoot(program.path());

    EXPECT_TRUE(awaitTask(files.readJsonFileFromAssets("assets/configs/locations.json"))
                    .contains("locations"));
    try {
        awaitTask(files.readJsonFileFromAssets("assets/configs/none.json"));
        ADD_FAILURE() << "read";
    } catch (const VelmoriaException& e) {
        // The message names the asset path as the caller gave it, not the absolute path below the
        // asset root.
        EXPECT_TRUE(e.message().startsWith(
            "Failed to read JSON from assets: assets/configs/none.json, Error: "));
    }
    setAssetRoot(previous);
}

TEST_F(FileServiceTest, ListsMeasuresAndDeletes)
{
    const QString dir = platform.documentsDirectory() + "/tree";
    writeFile(dir + "/a.txt", "12345");
    writeFile(dir + "/sub/inner/b.txt", "x");
    QDir().mkpath(dir + "/empty");

    QSet<QString> listed, folders;
    for (const auto& entry : awaitTask(files.listDirectory(dir)))
        listed << QFileInfo(entry.path).fileName();
    for (const auto& entry : awaitTask(files.listSubdirectories(dir)))
        folders << QFileInfo(entry.path).fileName();
    // Listing goes one level deep: `inner` and `b.txt` lie below `sub` and must not appear. Sets
    // are compared, so the order of entries is left open.
    EXPECT_EQ(listed, (QSet<QString>{"a.txt", "sub", "empty"}));
    EXPECT_EQ(folders, (QSet<QString>{"sub", "empty"}));
    EXPECT_TRUE(awaitTask(files.listDirectory(dir + "/none")).isEmpty());

    EXPECT_EQ(awaitTask(files.getFileSize(dir + "/a.txt")), 5);
    // A missing file counts as size 0 and does not throw.
    EXPECT_EQ(awaitTask(files.getFileSize(dir + "/none.txt")), 0);
    EXPECT_TRUE(awaitTask(files.fileExists(dir + "/a.txt")));
    EXPECT_FALSE(awaitTask(files.fileExists(dir + "/sub")));
    EXPECT_TRUE(awaitTask(files.directoryExists(dir + "/sub")));

    // Deleting twice shows that a file already gone is not an error; the missing folder further
    // down checks the same for deleteDirectory.
    awaitTask(files.deleteFile(dir + "/a.txt"));
    awaitTask(files.deleteFile(dir + "/a.txt"));
    EXPECT_FALSE(QFileInfo::exists(dir + "/a.txt"));
    awaitTask(files.deleteDirectory(dir + "/sub"));
    awaitTask(files.deleteDirectory(dir + "/none"));
    EXPECT_FALSE(QFileInfo::exists(dir + "/sub"));
}

TEST_F(FileServiceTest, WalksATreeWithSizesAndFollowsNoLink)
{
    const QString dir = platform.documentsDirectory() + "/walk";
    const QString outside = platform.documentsDirectory() + "/outside";
    writeFile(dir + "/a.txt", "12345");
    writeFile(dir + "/sub/inner/b.txt", "x");
    writeFile(dir + "/sub/.hidden", "abc");
    QDir().mkpath(dir + "/empty");
    // Large next to the few bytes inside the tree, so a followed link would show as a wrong size
    // or an extra entry.
    writeFile(outside + "/big.bin", QByteArray(4096, 'b'));
    ASSERT_TRUE(QFile::link(outside + "/big.bin", dir + "/linked.bin"));
    ASSERT_TRUE(QFile::link(outside, dir + "/sub/linked_folder"));
    // Points back at the walked folder; following it would descend in circles.
    ASSERT_TRUE(QFile::link(dir, dir + "/sub/loop"));
    ASSERT_TRUE(test::makeNamedPipe(dir + "/pipe"));
    // Names that no path of ours can name are listed, marked, and so is what lies below them:
    // they take up room like any other file.
    const QByteArray raw = QFile::encodeName(dir);
    ASSERT_EQ(::mkdir(raw + "/folder\xff", 0700), 0);
    // Two bytes go into each file so that the sizes prove undecodable entries are measured too.
    // The second name lies at the top, the first inside an undecodable folder.
    for (const QByteArray& name : {raw + "/folder\xff/c.txt", raw + "/file\xfe"}) {
        const int undecodable = ::open(name, O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(undecodable, 0);
        ASSERT_EQ(::write(undecodable, "dd", 2), 2);
        ::close(undecodable);
    }

    using Kind = TreeEntry::Kind;
    using Walked = std::tuple<QString, Kind, qint64, bool>;
    const auto walked = [this](const QString& path) {
        QList<Walked> entries;
        for (const TreeEntry& entry : files.listTreeSync(path))
            entries.append({entry.relativePath, entry.kind, entry.size, entry.undecodable});
        std::sort(entries.begin(), entries.end());
        return entries;
    };
    // fromUtf8 puts a replacement character where the bad byte was, so such a relativePath can be
    // shown but not opened. `c.txt` has a plain name and is still marked, because the folder above
    // it is undecodable. Links and the pipe count 0 bytes.
    QList<Walked> expected{
        {"a.txt", Kind::file, 5, false},
        {"empty", Kind::folder, 0, false},
        {QString::fromUtf8("file\xfe"), Kind::file, 2, true},
        {QString::fromUtf8("folder\xff"), Kind::folder, 0, true},
        {QString::fromUtf8("folder\xff/c.txt"), Kind::file, 2, true},
        {"linked.bin", Kind::link, 0, false},
        {"pipe", Kind::other, 0, false},
        {"sub", Kind::folder, 0, false},
        {"sub/.hidden", Kind::file, 3, false},
        {"sub/inner", Kind::folder, 0, false},
        {"sub/inner/b.txt", Kind::file, 1, false},
        {"sub/linked_folder", Kind::link, 0, false},
        {"sub/loop", Kind::link, 0, false},
    };
    // Sorted by the same tuple order as the walk, so the order written above does not matter.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(walked(dir), expected);
    // The walked folder itself may be reached through a link.
    ASSERT_TRUE(QFile::link(dir, platform.documentsDirectory() + "/alias"));
    EXPECT_EQ(walked(platform.documentsDirectory() + "/alias"), expected);
    EXPECT_TRUE(walked(dir + "/none").isEmpty());
    // A file, a missing path and a null string as the starting point each give an empty walk.
    EXPECT_TRUE(walked(dir + "/a.txt").isEmpty());
    EXPECT_TRUE(walked(QString()).isEmpty());
}

TEST_F(FileServiceTest, DeletingALinkedFolderLeavesItsTargetAlone)
{
    const QString dir = platform.documentsDirectory();
    writeFile(dir + "/precious/keep.txt", "keep");
    QDir().mkpath(dir + "/mod");
    ASSERT_TRUE(QFile::link(dir + "/precious", dir + "/mod/link"));

    // The recursive delete must remove the link as an entry of `mod` and not descend into
    // `precious`.
    awaitTask(files.deleteDirectory(dir + "/mod"));

    EXPECT_FALSE(QFileInfo::exists(dir + "/mod"));
    EXPECT_TRUE(QFileInfo::exists(dir + "/precious/keep.txt"));
}

TEST(FileServicePaths, JoinsLikeThePlatform)
{
    EXPECT_EQ(FileService::joinPath("/a/b", "c.json"), "/a/b/c.json");
    EXPECT_EQ(FileService::joinPath("/a/b/", "c.json"), "/a/b/c.json");
    // An absolute second part replaces the first one entirely. An empty part on either side adds
    // no separator, as the last two cases show.
    EXPECT_EQ(FileService::joinPath("/a/b", "/abs/c.json"), "/abs/c.json");
    EXPECT_EQ(FileService::joinPath("", "c.json"), "c.json");
    EXPECT_EQ(FileService::joinPath("/a", ""), "/a");
}

} // namespace
} // namespace velmoria
