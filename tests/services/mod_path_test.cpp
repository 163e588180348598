/*
 * Builds a real tree of files, links and named pipes on disk and checks which paths a MOD may have
 * opened. The fixture makes the tree afresh for each test, so one test cannot disturb another. The
 * first test holds the table of expected standings, and the second uses the direct lookup as the
 * reference for lookups through a walk of the folder. The last one varies the folder itself:
 * reached through a link, absent or null.
 */
#include "helpers/mod_folder_writer.h"
#include "helpers/named_pipe.h"
#include "helpers/qt_printing.h"
#include "services/mod_path.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace velmoria {
namespace {

// A MOD folder beside files it must not reach: "outside", and "modx", whose path begins with the
// MOD's own, so that a test of the text's start alone would take it for inside.
class FileToOpenTest : public testing::Test {
protected:
    FileToOpenTest()
    {
        mod.writeJson("mod.json", Json::object());
        mod.writeJson("scripts/a.json", Json::object());
        outside.writeJson("secret.json", Json::object());
        prefixed.writeJson("secret.json", Json::object());
        // Each pair is the link's name, then its target. A relative target is resolved from the
        // directory that holds the link, so scripts/up.json climbs from mod/scripts past mod and
        // ends in outside/secret.json.
        const QList<std::pair<QString, QString>> links{
            {"inner.json", "scripts/a.json"},
            {"inner_folder", "scripts"},
            {"out.json", outside.filePath("secret.json")},
            {"out_folder", outside.path()},
            {"prefixed.json", prefixed.filePath("secret.json")},
            {"root", "/"},
            {"dangling.json", "absent.json"},
            {"loop.json", "loop.json"},
            {"scripts/up.json", "../../outside/secret.json"},
        };
        // EXPECT and not ASSERT, because a fatal assertion returns from its function, which a
        // constructor does not allow.
        for (const auto& [link, target] : links)
            EXPECT_TRUE(QFile::link(target, mod.filePath(link))) << link.toStdString();
        EXPECT_TRUE(test::makeNamedPipe(mod.filePath("pipe.json")));
        // The target lies inside the folder, so a refusal of this link can only come from the kind
        // of file it ends at.
        EXPECT_TRUE(QFile::link(mod.filePath("pipe.json"), mod.filePath("pipe_link.json")));
    }

    // Must stay the first member: the writers below take their paths from it during construction,
    // and it is destroyed after them, removing the tree.
    QTemporaryDir temporary;
    const test::ModFolderWriter mod{temporary.path() + "/mod"};
    const test::ModFolderWriter outside{temporary.path() + "/outside"};
    const test::ModFolderWriter prefixed{temporary.path() + "/modx"};
};

TEST_F(FileToOpenTest, OnlyRegularFilesWhoseRealLocationIsInsideTheFolderAreOpened)
{
    const QString secret = outside.filePath("secret.json");
    constexpr FileStanding openable = FileStanding::openable;
    constexpr FileStanding missing = FileStanding::missing;
    constexpr FileStanding refused = FileStanding::refused;
    // The entry under root needs no slash, since the secret's path is absolute:
    // /t/outside/secret.json becomes root/t/outside/secret.json, which leads out through the link
    // to /. A path whose links end nowhere counts as missing, while one that leaves by its text is
    // refused even though its target exists.
    const QList<std::pair<QString, FileStanding>> cases{
        {"mod.json", openable},
        {"scripts/a.json", openable},
        {"./scripts/../mod.json", openable},
        // Links that end inside the folder are its files.
        {"inner.json", openable},
        {"inner_folder/a.json", openable},
        // Links that end outside it, or nowhere.
        {"out.json", refused},
        {"out_folder/secret.json", refused},
        {"prefixed.json", refused},
        {"root" + QDir::cleanPath(secret), refused},
        {"scripts/up.json", refused},
        {"dangling.json", missing},
        {"loop.json", missing},
        // Not regular files: a pipe would block its reader, a folder is no file.
        {"pipe.json", refused},
        {"pipe_link.json", refused},
        {"scripts", refused},
        {"missing.json", missing},
        // Left by the text alone.
        {"../outside/secret.json", refused},
        {secret, refused},
        {"", refused},
    };
    const ConfinedFolder folder = confinedFolder(mod.path());
    for (const auto& [path, standing] : cases) {
        EXPECT_EQ(fileStandingInside(folder, path), standing) << path.toStdString();
        // Refused and missing both give no path, which is why the standing is checked separately.
        // An openable path comes back tidied but with its links unresolved: ./scripts/../mod.json
        // becomes mod.json in the folder, while inner.json stays inner.json.
        EXPECT_EQ(fileToOpenInside(folder, path),
                  standing == openable ? std::optional(QDir::cleanPath(mod.filePath(path)))
                                       : std::nullopt)
            << path.toStdString();
    }
}

// The walk answers as the file system does, with and without links in the folder: a walk that
// took a path through a link for a path inside would let a MOD reach any file.
TEST_F(FileToOpenTest, AWalkOfTheFolderGivesTheSameAnswers)
{
    const test::ModFolderWriter plain{temporary.path() + "/plain"};
    plain.writeJson("mod.json", Json::object());
    plain.writeJson("scripts/a.json", Json::object());
    // A walk that skipped hidden entries would call this file missing, where the direct lookup
    // finds it.
    plain.writeJson(".hidden.json", Json::object());
    ASSERT_TRUE(test::makeNamedPipe(plain.filePath("pipe.json")));
    // Its name is not UTF-8: the text that stands for it names another file, which is missing.
    const int undecodable =
        ::open(QFile::encodeName(plain.path()) + "/b\xff.json", O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(undecodable, 0);
    ::close(undecodable);

    const QString secret = outside.filePath("secret.json");
    // No standings are listed, as only agreement is tested. The byte 0xff is never valid in UTF-8,
    // so fromUtf8 puts U+FFFD in its place, and encoding that again gives other bytes than the
    // name on disk.
    const QStringList paths{"mod.json",
                            "scripts/a.json",
                            "./scripts/../mod.json",
                            "scripts//a.json",
                            "scripts/a.json/",
                            ".hidden.json",
                            "inner.json",
                            "inner_folder/a.json",
                            "out.json",
                            "out_folder/secret.json",
                            "prefixed.json",
                            "root" + QDir::cleanPath(secret),
                            "scripts/up.json",
                            "dangling.json",
                            "loop.json",
                            "pipe.json",
                            "pipe_link.json",
                            "scripts",
                            "missing.json",
                            "mod.json/x",
                            QString::fromUtf8("b\xff.json"),
                            "../outside/secret.json",
                            "../mod/mod.json",
                            secret,
                            ""};
    const FileService files;
    // In the plain folder the link names are simply missing, and in the absent one nothing can be
    // found.
    for (const QString& folderPath : {mod.path(), plain.path(), temporary.path() + "/absent"}) {
        const ConfinedFolder folder = confinedFolder(folderPath);
        const WalkedFolder walked = walkedFolder(files.listTreeSync(folderPath));
        // Ensures that the plain folder really exercises the case without links.
        EXPECT_EQ(walked.hasLinks, folderPath == mod.path());
        for (const QString& path : paths)
            EXPECT_EQ(fileToOpenInside(folder, walked, path), fileToOpenInside(folder, path))
                << folderPath.toStdString() << ": " << path.toStdString();
    }
}

TEST_F(FileToOpenTest, TheFolderMayBeReachedThroughALinkButMustExist)
{
    // The alias stands for the parent of the MOD folder, so the link is in the middle of the path
    // and not at its end.
    const QTemporaryDir aliases;
    ASSERT_TRUE(QFile::link(temporary.path(), aliases.path() + "/alias"));
    const QString alias = aliases.path() + "/alias/mod";
    const ConfinedFolder throughLink = confinedFolder(alias);
    // The result keeps the caller's spelling of the folder, although being inside is judged by
    // real locations.
    EXPECT_EQ(fileToOpenInside(throughLink, "scripts/a.json"), alias + "/scripts/a.json");
    EXPECT_EQ(fileToOpenInside(throughLink, "inner.json"), alias + "/inner.json");
    EXPECT_EQ(fileToOpenInside(throughLink, "out.json"), std::nullopt);

    const ConfinedFolder absent = confinedFolder(temporary.path() + "/absent");
    // An empty real path marks a folder that could not be resolved. It must not act as a prefix,
    // since every path begins with the empty text.
    EXPECT_TRUE(absent.realPath.isEmpty());
    EXPECT_EQ(fileToOpenInside(absent, "mod.json"), std::nullopt);
    EXPECT_EQ(fileStandingInside(absent, "mod.json"), FileStanding::missing);
    // Leaving by the text is refused even when there is no folder to look in.
    EXPECT_EQ(fileStandingInside(absent, "../mod.json"), FileStanding::refused);
    EXPECT_EQ(fileToOpenInside(confinedFolder(QString()), "mod.json"), std::nullopt);
}

} // namespace
} // namespace velmoria
