/*
 * Tests how AudioService turns music, effect and voice ids into paths, and how it keeps a
 * character's sounds inside that character's mod folder. The first fixture registers folder names
 * and galleries without creating files, so its cases depend on the text of the paths. The second
 * builds a real mod with links and a pipe, plays sounds on each channel, and reads the recorded
 * player calls and warnings. Resolving and playing are tested apart because the file behind a path
 * can change between the two.
 */
#include "helpers/mod_folder_writer.h"
#include "helpers/named_pipe.h"
#include "helpers/qt_printing.h"
#include "helpers/warning_log.h"
#include "services/audio_test_fixture.h"

#include <QFile>
#include <QTemporaryDir>

namespace velmoria {
namespace {

using test::FakeAudioContent;

// An empty characterId means there is no current character. An empty expected value means the id
// must resolve to nothing, which is different from coming back unchanged.
struct PathCase {
    const char* id;
    std::optional<QString> characterId;
    std::optional<QString> expected;
};

class AudioPathTest : public test::AudioServiceTest {
protected:
    AudioPathTest()
    {
        content.modFolders.insert("hana", "/mods/hana");
        // The folder name differs from the id, so a path built from the id itself would fail the
        // test.
        content.modFolders.insert("player", "/mods/player_female");
        OrderedMap<QString, BgmMetadata> gallery;
        // The path is JSON because a track may hold one string, an object with a path per season,
        // or something unusable such as a number.
        const auto add = [&](const QString& key, Json path) {
            gallery.insert(key, FakeAudioContent::track(key, std::move(path)));
        };
        add("theme", "bgm/theme.mp3");
        // Summer comes first and spring last, so picking by position gives a different file from
        // picking by name.
        add("seasonal", Json::parse(R"({"summer": "bgm/summer.mp3", "default": "bgm/default.mp3",
                                        "spring": "bgm/spring.mp3"})"));
        add("winterOnly", Json::parse(R"({"winter": "bgm/winter.mp3"})"));
        add("numbered", 5);
        add("escape", "../other/stolen.mp3");
        add("absolute", "/etc/stolen.mp3");
        content.bgmGalleries.insert("hana", gallery);
    }
};

TEST_F(AudioPathTest, RecognisesAbsoluteAndAssetPaths)
{
    // A drive letter counts only when a slash or backslash follows the colon, which rules out "C:"
    // and "a:b.mp3". The word "assets" needs its slash too.
    const std::pair<const char*, bool> cases[] = {
        {"assets/bgm/title.mp3", true},
        {"/music/a.mp3", true},
        {"C:\\music\\a.mp3", true},
        {"c:/music/a.mp3", true},
        {"\\\\server\\a.mp3", true},
        {"bgm/a.mp3", false},
        {"C:", false},
        {"a:b.mp3", false},
        {"assets", false},
        {"", false},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(AudioService::isAbsoluteOrAssetPath(path), expected) << path;
}

TEST_F(AudioPathTest, AssetPathsPlayFromTheAssetFolderAndOthersFromDisk)
{
    // The "assets/" prefix is dropped for asset sources, while a file source keeps its full path.
    EXPECT_EQ(AudioService::pathToSource("assets/bgm/title.mp3"),
              (AudioSource{AudioSource::Kind::asset, "bgm/title.mp3"}));
    EXPECT_EQ(AudioService::pathToSource("/mods/hana/bgm/a.mp3"),
              (AudioSource{AudioSource::Kind::file, "/mods/hana/bgm/a.mp3"}));
}

TEST_F(AudioPathTest, ResolvesMusicIds)
{
    // Without a character, an id that is not a gallery reference comes back unchanged. With an
    // unknown character such as "nobody" it resolves to nothing. "a.b.mp3" has two dots, so it is
    // taken as a file name and not as a reference.
    const PathCase cases[] = {
        {"assets/bgm/title.mp3", std::nullopt, "assets/bgm/title.mp3"},
        {"/music/a.mp3", "hana", "/music/a.mp3"},
        // Gallery references: "<character>.<key>" picks spring, then default.
        {"hana.theme", std::nullopt, "/mods/hana/bgm/theme.mp3"},
        {"hana.seasonal", std::nullopt, "/mods/hana/bgm/spring.mp3"},
        {"character.theme", "hana", "/mods/hana/bgm/theme.mp3"},
        {"character.theme", std::nullopt, "character.theme"},
        {"hana.missing", std::nullopt, std::nullopt},
        // One dot and no slash is a reference, also to a character that does not exist.
        {"title.mp3", std::nullopt, std::nullopt},
        {"title.mp3", "hana", std::nullopt},
        // A key of the current character's gallery picks default, then the first value.
        {"seasonal", "hana", "/mods/hana/bgm/default.mp3"},
        {"winterOnly", "hana", "/mods/hana/bgm/winter.mp3"},
        // A key whose path is unusable falls back to a file of that name.
        {"numbered", "hana", "/mods/hana/numbered"},
        // Anything else is a file of the current character's MOD, or used as it is.
        {"bgm/own.mp3", "hana", "/mods/hana/bgm/own.mp3"},
        {"a.b.mp3", "hana", "/mods/hana/a.b.mp3"},
        {"a.b.mp3", std::nullopt, "a.b.mp3"},
        {"plain", std::nullopt, "plain"},
        {"bgm/own.mp3", "player", "/mods/player_female/bgm/own.mp3"},
        {"bgm/own.mp3", "nobody", std::nullopt},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(service.resolveBgmPath(c.id, c.characterId), c.expected) << c.id;
}

TEST_F(AudioPathTest, ModPathsStayInsideTheirFolder)
{
    // Dot-dot parts are allowed as long as the path stays inside: the last case goes up one level
    // from bgm and returns, and its text is kept as written. "bgm/../../other/x.mp3" goes down one
    // level and up two, so it is refused. A backslash separates folders here as well.
    const PathCase cases[] = {
        {"../../home/user/secret.mp3", "hana", std::nullopt},
        {"bgm/../../other/x.mp3", "hana", std::nullopt},
        {"..\\other\\x.mp3", "hana", std::nullopt},
        {"escape", "hana", std::nullopt},
        {"absolute", "hana", std::nullopt},
        {"hana.escape", std::nullopt, std::nullopt},
        {"hana.absolute", std::nullopt, std::nullopt},
        {"bgm/../bgm/a.mp3", "hana", "/mods/hana/bgm/../bgm/a.mp3"},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(service.resolveBgmPath(c.id, c.characterId), c.expected) << c.id;
    // Effects and voices follow the same rule as music.
    EXPECT_EQ(service.resolveSePath("../x/knock.mp3", "hana"), std::nullopt);
    EXPECT_EQ(service.resolveVoicePath("voice/../../x.ogg", "hana"), std::nullopt);
}

TEST_F(AudioPathTest, ResolvesEffectIds)
{
    // A bare name such as "door" means a bundled effect, whether or not there is a current
    // character. An id with a slash is a file of the character's mod.
    const PathCase cases[] = {
        {"door", std::nullopt, "assets/se/door.mp3"},
        {"door", "hana", "assets/se/door.mp3"},
        {"assets/se/bell.wav", std::nullopt, "assets/se/bell.wav"},
        // "<owner>.<name>" names no effect: characters keep no list of them.
        {"door.mp3", std::nullopt, std::nullopt},
        {"character.knock", "hana", std::nullopt},
        {"character.knock", std::nullopt, "character.knock"},
        {"se/knock.mp3", "hana", "/mods/hana/se/knock.mp3"},
        {"se/knock.mp3", std::nullopt, "se/knock.mp3"},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(service.resolveSePath(c.id, c.characterId), c.expected) << c.id;
}

TEST_F(AudioPathTest, ResolvesVoicePaths)
{
    const PathCase cases[] = {
        {"voice/hello.ogg", "hana", "/mods/hana/voice/hello.ogg"},
        {"voice/hello.ogg", std::nullopt, "voice/hello.ogg"},
        {"/mods/hana/voice/hello.ogg", "hana", "/mods/hana/voice/hello.ogg"},
        {"voice/hello.ogg", "nobody", std::nullopt},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(service.resolveVoicePath(c.id, c.characterId), c.expected) << c.id;
}

TEST_F(AudioPathTest, ContentNotReadyResolvesModPathsToNothing)
{
    // The folders and galleries are still filled in, so it is this flag alone that makes the
    // lookups fail.
    content.ready = false;
    EXPECT_EQ(service.resolveBgmPath("hana.theme", std::nullopt), std::nullopt);
    EXPECT_EQ(service.resolveBgmPath("theme", "hana"), std::nullopt);
    EXPECT_EQ(service.resolveSePath("se/knock.mp3", "hana"), std::nullopt);
    // An asset path needs no mod content, so it resolves even now.
    EXPECT_EQ(service.resolveBgmPath("assets/bgm/title.mp3", "hana"), "assets/bgm/title.mp3");
}

// A MOD on disk whose sound folder holds a file, links that end inside the MOD and links that
// leave it, and a named pipe, which would block the player that opened it.
class AudioConfinementTest : public test::AudioServiceTest {
protected:
    enum class Channel { music, effect, voice };

    AudioConfinementTest()
    {
        mod.writeFile("sound/own.mp3", 16);
        outside.writeFile("secret.mp3", 16);
        // The relative target of "sound/up.mp3" is read from the folder of the link: up from
        // sound, up from mod, then into outside. The swap link starts out harmless because a later
        // test replaces it.
        const QList<std::pair<QString, QString>> links{
            {"sound/inner.mp3", mod.filePath("sound/own.mp3")},
            {"sound/swap.mp3", mod.filePath("sound/own.mp3")},
            {"sound/out.mp3", outside.filePath("secret.mp3")},
            {"sound/up.mp3", "../../outside/secret.mp3"},
            {"out_folder", outside.path()},
        };
        // EXPECT is used because a failing ASSERT returns from the function, which GoogleTest does
        // not support in a constructor.
        for (const auto& [link, target] : links)
            EXPECT_TRUE(QFile::link(target, mod.filePath(link))) << link.toStdString();
        EXPECT_TRUE(test::makeNamedPipe(mod.filePath("sound/pipe.mp3")));
        content.modFolders.insert("hana", mod.path());
    }

    void play(Channel channel, const QString& path)
    {
        const QString character = QStringLiteral("hana");
        switch (channel) {
        case Channel::music:
            run(service.playBgm(path, {.fadeIn = 0.0, .currentCharacterId = character}));
            break;
        case Channel::effect:
            run(service.playSe(path, {.currentCharacterId = character}));
            break;
        case Channel::voice:
            // As a scene does: the path is resolved first and played afterwards.
            run(service.playVoice(service.resolveVoicePath(path, character).value_or(path),
                                  std::nullopt, 0.0, 0.0));
            break;
        }
    }

    // Every file that any player was asked to play.
    QStringList filePlays() const
    {
        // Only plays with a "file" argument are collected, so plays from other kinds of source do
        // not appear.
        QStringList plays;
        for (const test::AudioCall& call : audio.calls())
            if (call.method == u"play" && call.arguments.contains("file"))
                plays.append(call.arguments.value("file").toString());
        return plays;
    }

    // Declared before the two folders because their initialisers use its path. They are siblings,
    // which the relative link above relies on.
    QTemporaryDir temporary;
    const test::ModFolderWriter mod{temporary.path() + "/mod"};
    const test::ModFolderWriter outside{temporary.path() + "/outside"};
};

TEST_F(AudioConfinementTest, ASoundFileWhoseRealLocationLeavesItsModPlaysNothingAndWarnsOnce)
{
    // The flag says whether the sound may play. In "out_folder/secret.mp3" the file itself is
    // ordinary, and it is the folder on the way that is a link.
    const std::pair<const char*, bool> paths[] = {
        {"sound/own.mp3", true}, {"sound/inner.mp3", true},        {"sound/out.mp3", false},
        {"sound/up.mp3", false}, {"out_folder/secret.mp3", false}, {"sound/pipe.mp3", false},
    };
    for (const Channel channel : {Channel::music, Channel::effect, Channel::voice}) {
        for (const auto& [path, plays] : paths) {
            SCOPED_TRACE(testing::Message() << int(channel) << " " << path);
            // Calls and warnings are gathered afresh for each case, so the counts below belong to
            // one sound.
            audio.clearCalls();
            const test::WarningLog warnings;
            play(channel, path);
            // The player gets the path as it was asked for. For "sound/inner.mp3" that is the
            // link's own path, not its target.
            EXPECT_EQ(filePlays(), plays ? QStringList{mod.filePath(path)} : QStringList());
            EXPECT_EQ(warnings.lines().size(), plays ? 0 : 1)
                << warnings.lines().join('\n').toStdString();
            // Every channel is stopped so that no sound carries over into the next case.
            run(service.stopBgm(0.0));
            run(service.stopAllSe(0.0));
            run(service.stopVoice(0.0));
        }
    }
}

TEST_F(AudioConfinementTest, ALinkIsJudgedWhenItsSoundPlaysNotWhenItsPathWasResolved)
{
    // Resolving succeeds here because the link still ends inside the mod. The result is the link's
    // own path, so it says nothing about a later target.
    const std::optional<QString> line = service.resolveVoicePath("sound/swap.mp3", "hana");
    ASSERT_EQ(line, mod.filePath("sound/swap.mp3"));
    // Changed between the scene's step and the start of the line.
    ASSERT_TRUE(QFile::remove(mod.filePath("sound/swap.mp3")));
    // The same path now leads outside, so a verdict remembered from the resolving step would let
    // the file play.
    ASSERT_TRUE(QFile::link(outside.filePath("secret.mp3"), mod.filePath("sound/swap.mp3")));

    const test::WarningLog warnings;
    run(service.playVoice(*line, std::nullopt, 0.0, 0.0));
    EXPECT_EQ(filePlays(), QStringList());
    EXPECT_EQ(warnings.lines().size(), 1);
}

} // namespace
} // namespace velmoria
