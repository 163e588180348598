/*
 * Tests how the asset preloader warms images, sounds and fonts, reports progress, remembers what
 * is warm, and sorts folders and the asset manifest by kind. The fixture points the asset root at
 * one temporary folder and keeps outside files in another. It hands the preloader a fake
 * scheduler, an image cache and a reader that logs the paths it is given, so a test can slow a
 * read and then see what was read. Coroutines run through runTask on that scheduler, so a delay of
 * seconds passes on its clock. Real files are used because existence, links and pipes affect the
 * results.
 */
#include "helpers/fake_scheduler.h"
#include "helpers/named_pipe.h"
#include "helpers/qt_printing.h"
#include "helpers/run_task.h"
#include "l10n/app_localizations.h"
#include "models/errors.h"
#include "platform/asset_root.h"
#include "services/asset_preloader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

namespace velmoria {
namespace {

using namespace std::chrono_literals;
using test::runTask;

// One progress callback as the test received it. The cache count is stored alongside because it
// can only be observed at the moment of the callback.
struct Report {
    double fraction;
    QString message;
    // Images in the image cache when the report came.
    qsizetype cachedImages;

    // Compares the fraction exactly, without tolerance, so an expected value must come from the
    // same division, such as i / 25.0. Tests that write fractions as decimals use EXPECT_DOUBLE_EQ
    // instead.
    bool operator==(const Report&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it has to stay in
// the same namespace as Report.
void PrintTo(const Report& report, std::ostream* out)
{
    *out << '(' << report.fraction << ", " << report.message.toStdString() << ", "
         << report.cachedImages << ')';
}

class AssetPreloaderTest : public testing::Test {
protected:
    AssetPreloaderTest()
    {
        // The asset root outlives the fixture, so the old value is saved before it is replaced.
        previousAssetRoot = assetRoot();
        setAssetRoot(game.path());
    }
    // The body runs before any member is destroyed, so a read that is still sleeping can finish
    // while the scheduler exists.
    ~AssetPreloaderTest() override
    {
        // Lets reads that lost their race run out.
        scheduler.advance(1h);
        // The game folder is deleted right after this body, so the root must not be left pointing
        // at it.
        setAssetRoot(previousAssetRoot);
    }

    // Creates the missing parent folders first, because QFile::open does not. WriteOnly truncates,
    // so writing a path a second time replaces its content. Returning the path lets calls sit
    // inside lists.
    QString writeFile(const QString& path, const QByteArray& content = "data") const
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return path;
    }

    // Writes a real 2x2 picture, so that decoding it succeeds. QImage::save picks the format from
    // the suffix of the path.
    QString writeImage(const QString& path) const
    {
        QDir().mkpath(QFileInfo(path).path());
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.save(path);
        return path;
    }

    // Reads through the scheduler: a path may be made slow or unreadable.
    AssetPreloader::FileReader recordingReader()
    {
        // The path is taken by value because the coroutine can outlive the call. After the sleep
        // only that parameter is used. Captured state should not be touched there, since the
        // preloader holding this reader may be gone by then.
        return [this](QString path) -> QCoro::Task<> {
            // Logged before the delay and the existence check, so reads that fail or are given up
            // are counted too.
            reads.append(path);
            if (const auto delay = readDelays.value(path); delay > 0ms)
                co_await scheduler.sleep(delay);
            if (!QFile::exists(path))
                throw VelmoriaException("No such file: " + path);
        };
    }

    std::unique_ptr<AssetPreloader> makePreloader(const char* language = "en")
    {
        return std::make_unique<AssetPreloader>(FileService(),
                                                lookupAppLocalizations(QLocale(language)), images,
                                                scheduler, recordingReader());
    }

    // Runs one full warming to its end and returns the reports in the order they arrived. The
    // callback can hold a reference to the local list because runTask finishes before the list is
    // returned.
    QList<Report> precacheAll(AssetPreloader& preloader, const QStringList& audio,
                              const QStringList& fonts, const QStringList& imagePaths)
    {
        QList<Report> reports;
        runTask(scheduler,
                preloader.precacheAllWithProgress(
                    audio, fonts, imagePaths, [&](double fraction, const QString& message) {
                        // Sampling the cache here shows how many images had been requested when
                        // this report was made.
                        reports.append({fraction, message, images.count()});
                    }));
        return reports;
    }

    static QStringList messages(const QList<Report>& reports)
    {
        QStringList result;
        for (const Report& report : reports)
            result.append(report.message);
        return result;
    }

    // Serves as the asset root: relative paths such as "assets/fonts/round.ttf" are looked up
    // under it.
    QTemporaryDir game;
    // Holds files outside the assets, addressed by absolute path.
    QTemporaryDir files;
    QString previousAssetRoot;
    test::FakeScheduler scheduler;
    ImageCache images;
    // Paths in the order the reader received them. Tests clear it between two runs to see what the
    // second run reads.
    QStringList reads;
    // A path that is not in the map gives a zero delay, so it is read without sleeping.
    QHash<QString, std::chrono::milliseconds> readDelays;
};

TEST_F(AssetPreloaderTest, NothingToWarmGivesOneCompleteReport)
{
    const auto preloader = makePreloader();
    // With no items there is no count to divide by, so the closing report is the only one and its
    // fraction is 1.0.
    EXPECT_EQ(precacheAll(*preloader, {}, {}, {}), QList<Report>({{1.0, "Complete", 0}}));
}

TEST_F(AssetPreloaderTest, TwentyFiveImagesAreWarmedInBatchesOfTenTenAndFive)
{
    QStringList paths;
    for (int i = 0; i < 25; ++i)
        paths.append(writeImage(files.path() + QStringLiteral("/image%1.png").arg(i)));
    const auto preloader = makePreloader();

    QList<Report> expected;
    // Integer division rounds i up to the end of its batch: 1 and 10 both give 10, 11 gives 20,
    // and 21 gives 30, which min cuts to 25.
    for (int i = 1; i <= 25; ++i) {
        // Every request of a batch goes out before the first of them is reported.
        const qsizetype batchEnd = std::min(25, (i + 9) / 10 * 10);
        expected.append({i / 25.0, QStringLiteral("Loading images... (%1/25)").arg(i), batchEnd});
    }
    // The closing report comes on top of the one per image, making 26 in all.
    expected.append({1.0, "Complete", 25});
    EXPECT_EQ(precacheAll(*preloader, {}, {}, paths), expected);
}

TEST_F(AssetPreloaderTest, KindsAreWarmedTogetherAndEachMessageCountsItsOwnKind)
{
    const QStringList imagePaths{writeImage(files.path() + "/a.png"),
                                 writeImage(files.path() + "/b.png"),
                                 writeImage(files.path() + "/c.png")};
    const QStringList audio{writeFile(files.path() + "/a.mp3"), writeFile(files.path() + "/b.ogg")};
    const auto preloader = makePreloader();

    const QList<Report> reports = precacheAll(*preloader, audio, {}, imagePaths);

    // Three images and two sounds give five reports, and "Complete" is the sixth.
    ASSERT_EQ(reports.size(), 6);
    // The fraction counts finished items over all kinds, in steps of 1/5. The fifth item already
    // reaches 1.0, and "Complete" repeats it.
    const double fractions[] = {0.2, 0.4, 0.6, 0.8, 1.0, 1.0};
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(reports[i].fraction, fractions[i]) << i;
    // How images and sounds interleave is left open. Splitting the messages checks the order
    // within each kind without fixing the order between them.
    QStringList imageMessages, otherMessages;
    for (const QString& message : messages(reports))
        (message.startsWith("Loading images") ? imageMessages : otherMessages).append(message);
    EXPECT_EQ(imageMessages, QStringList({"Loading images... (1/3)", "Loading images... (2/3)",
                                          "Loading images... (3/3)"}));
    // "Complete" lands in this list because it does not start with "Loading images", which also
    // shows that it follows both sounds.
    EXPECT_EQ(otherMessages,
              QStringList({"Loading audio... (1/2)", "Loading audio... (2/2)", "Complete"}));
}

TEST_F(AssetPreloaderTest, WarmedPathsAreReadOnceButReportedEveryTime)
{
    const QString sound = writeFile(files.path() + "/theme.mp3");
    // With the appended entry there are 22 sounds, at indexes 0 to 21. The theme sits at index 0
    // and index 21, so its second turn comes after the first batch has warmed it.
    QStringList audio(21, writeFile(files.path() + "/filler.wav"));
    audio[0] = sound;
    audio.append(sound); // in the second batch of twenty
    const auto preloader = makePreloader();

    const QList<Report> first = precacheAll(*preloader, audio, {}, {});
    // The repeated theme is reported like any other entry: 22 reports and "Complete".
    EXPECT_EQ(first.size(), 23);
    // Only the theme is counted. How often the repeated filler is read within one batch is not
    // checked here.
    EXPECT_EQ(reads.count(sound), 1);

    reads.clear();
    const QList<Report> second = precacheAll(*preloader, audio, {}, {});
    EXPECT_TRUE(reads.isEmpty());
    EXPECT_EQ(second.first().message, "Loading audio... (1/22)");
    EXPECT_DOUBLE_EQ(second.first().fraction, 1.0 / 22);
    EXPECT_EQ(second.last().message, "Complete");
}

TEST_F(AssetPreloaderTest, SoundsThatFailOrTakeLongerThanThreeSecondsAreTriedAgainNextTime)
{
    const QString slow = writeFile(files.path() + "/slow.mp3");
    const QString patient = writeFile(files.path() + "/patient.mp3");
    const QString missingFile = files.path() + "/missing.mp3";
    const QString missingAsset = "assets/se/missing.mp3";
    // The two delays lie on either side of the three second limit: 4s is given up, 2900ms still
    // succeeds.
    readDelays[slow] = 4s;
    readDelays[patient] = 2900ms;
    const QStringList audio{slow, patient, missingFile, missingAsset};
    const auto preloader = makePreloader();

    const auto startedAt = scheduler.elapsed();
    // Sounds that fail or time out are still reported, so four entries give five reports.
    EXPECT_EQ(precacheAll(*preloader, audio, {}, {}).size(), 5);
    // The sounds of a batch are waited for together: the total is the 3s limit, not 2.9s plus 3s.
    EXPECT_EQ(scheduler.elapsed() - startedAt, 3s) << "the slow read is given up at its limit";
    // An absent file is not read at all.
    EXPECT_EQ(reads, QStringList({slow, patient, game.path() + "/" + missingAsset}));

    // Moves the clock to 5s after the start, past the 4s at which the abandoned read would end.
    // Its late finish must not count as warming.
    scheduler.advance(2s);
    reads.clear();
    EXPECT_EQ(messages(precacheAll(*preloader, audio, {}, {})),
              QStringList({"Loading audio... (1/4)", "Loading audio... (2/4)",
                           "Loading audio... (3/4)", "Loading audio... (4/4)", "Complete"}));
    // The patient sound was warmed the first time and is skipped. The slow one and the missing
    // asset are tried again, while the missing outside file still never reaches the reader.
    EXPECT_EQ(reads, QStringList({slow, game.path() + "/" + missingAsset}));
}

TEST_F(AssetPreloaderTest, FontsAreReadFromTheAssetsOnly)
{
    writeFile(game.path() + "/assets/fonts/round.ttf");
    const QString modFont = writeFile(files.path() + "/mod/font.otf");
    const QStringList fonts{"assets/fonts/round.ttf", modFont};
    const auto preloader = makePreloader();

    EXPECT_EQ(messages(precacheAll(*preloader, {}, fonts, {})),
              QStringList({"Loading fonts... (1/2)", "Loading fonts... (2/2)", "Complete"}));
    // The mod font exists on disk and is counted in the reports, yet only the bundled font reaches
    // the reader, with its path joined to the asset root.
    EXPECT_EQ(reads, QStringList{game.path() + "/assets/fonts/round.ttf"});

    // The font outside the assets was never loaded, so it is looked at again; it is still not
    // read.
    reads.clear();
    EXPECT_EQ(precacheAll(*preloader, {}, fonts, {}).size(), 3);
    EXPECT_TRUE(reads.isEmpty());
}

TEST_F(AssetPreloaderTest, FileImagesAreSharedUntilTheCacheIsCleared)
{
    const QString present = writeImage(files.path() + "/portrait.png");
    const QString absent = files.path() + "/absent.png";
    const auto preloader = makePreloader();

    const FileImagePtr first = preloader->getFileImage(absent);
    // An absent file gets a shared handle as well. Its absence shows only when the picture is
    // asked for, as a null image.
    EXPECT_EQ(preloader->getFileImage(absent), first);
    EXPECT_EQ(first->path(), absent);
    EXPECT_TRUE(first->image(images).isNull());

    // Fetched before warming, so that the later inequality proves a replacement and not just a
    // first creation.
    const FileImagePtr beforeWarming = preloader->getFileImage(present);
    precacheAll(*preloader, {}, {}, {present, absent});
    // Warming makes a fresh file image for a present file; an absent one gets none.
    const FileImagePtr warmed = preloader->getFileImage(present);
    EXPECT_NE(warmed, beforeWarming);
    EXPECT_EQ(preloader->getFileImage(absent), first);
    EXPECT_TRUE(images.contains(present));
    EXPECT_FALSE(warmed->image(images).isNull());

    // Clearing drops the handles of present and absent files alike, so both lookups below give new
    // objects.
    preloader->clearCache();
    EXPECT_NE(preloader->getFileImage(present), warmed);
    EXPECT_NE(preloader->getFileImage(absent), first);
}

TEST_F(AssetPreloaderTest, DisposeForgetsEverythingAndEmptiesTheImageCache)
{
    const QString image = writeImage(files.path() + "/bg.png");
    const QString sound = writeFile(files.path() + "/bgm.mp3");
    const auto preloader = makePreloader();
    precacheAll(*preloader, {sound}, {}, {image});
    ASSERT_EQ(images.count(), 1);

    runTask(scheduler, preloader->dispose());
    EXPECT_EQ(images.count(), 0);

    reads.clear();
    precacheAll(*preloader, {sound}, {}, {image});
    // Images do not pass through the reader, so only the sound appears. Its second read shows that
    // the record of warmed sounds was dropped, and that the preloader still works after dispose.
    EXPECT_EQ(reads, QStringList{sound});
    EXPECT_EQ(images.count(), 1);
}

TEST_F(AssetPreloaderTest, JapaneseLocalisationGivesJapaneseMessages)
{
    writeFile(game.path() + "/assets/fonts/round.ttf");
    const auto preloader = makePreloader("ja");
    const QStringList all =
        messages(precacheAll(*preloader, {writeFile(files.path() + "/a.mp3")},
                             {"assets/fonts/round.ttf"}, {writeImage(files.path() + "/a.png")}));
    // Each kind has one item and the order between kinds is not fixed, so these check presence
    // only. Just the closing message has a fixed place.
    EXPECT_TRUE(all.contains("画像を読み込んでいます... (1/1)"));
    EXPECT_TRUE(all.contains("音声を読み込んでいます... (1/1)"));
    EXPECT_TRUE(all.contains("フォントを読み込んでいます... (1/1)"));
    EXPECT_EQ(all.last(), "完了");
}

TEST_F(AssetPreloaderTest, FilesAreReadThroughInChunksWithoutAReader)
{
    // Nine mebibytes, large enough to need more than a single small read by the built-in reader,
    // which is used because no reader is passed below.
    const QString large = writeFile(files.path() + "/long.wav", QByteArray(9 * 1024 * 1024, 'x'));
    AssetPreloader preloader(FileService(), lookupAppLocalizations(QLocale("en")), images,
                             scheduler);
    QStringList reported;
    // Called directly, a single kind ends without a "Complete" report. The missing asset is still
    // counted as the second item.
    runTask(scheduler, preloader.precacheAudio(
                           {large, "assets/se/none.mp3"},
                           [&](double, const QString& message) { reported.append(message); }));
    EXPECT_EQ(reported, QStringList({"Loading audio... (1/2)", "Loading audio... (2/2)"}));
}

TEST(AssetKinds, ExtensionsAreTheLastComponentsTextFromItsLastDotInAnyCase)
{
    // The less obvious rows: a name that starts with its only dot has no extension, a dot in a
    // folder name does not count, and "theme.tar.OGG" is judged by "OGG" alone.
    const std::pair<const char*, std::optional<AssetKind>> cases[] = {
        {"a/b.png", AssetKind::image},   {"B.JPEG", AssetKind::image},
        {"x.webp", AssetKind::image},    {"theme.tar.OGG", AssetKind::audio},
        {"voice.m4a", AssetKind::audio}, {"font.OTF", AssetKind::font},
        {"a/.png", std::nullopt},        {"dir.png/readme", std::nullopt},
        {"notes.txt", std::nullopt},     {"png", std::nullopt},
    };
    for (const auto& [path, kind] : cases)
        EXPECT_EQ(AssetPreloader::assetKind(path), kind) << path;
}

TEST_F(AssetPreloaderTest, DirectoryWalkSortsEveryFileAtAnyDepth)
{
    const QString mod = files.path() + "/mod";
    writeFile(mod + "/portraits/happy.PNG");
    writeFile(mod + "/portraits/deep/sad.jpg");
    writeFile(mod + "/bgm/theme.mp3");
    writeFile(mod + "/fonts/hand.ttf");
    // This file and the next have no asset kind, so they must appear in none of the three lists.
    writeFile(mod + "/mod.json");
    writeFile(mod + "/.png");
    // A link back up the tree must not make the walk endless.
    QFile::link(mod, mod + "/portraits/loop");
    const auto preloader = makePreloader();

    AssetCollection found = runTask(scheduler, preloader->collectDirectoryAssets(mod));
    // The order in which the walk meets the images is not part of the contract checked here, so
    // they are sorted before comparing.
    found.images.sort();
    EXPECT_EQ(found.images,
              QStringList({mod + "/portraits/deep/sad.jpg", mod + "/portraits/happy.PNG"}));
    EXPECT_EQ(found.audio, QStringList{mod + "/bgm/theme.mp3"});
    EXPECT_EQ(found.fonts, QStringList{mod + "/fonts/hand.ttf"});

    // An absent folder gives an empty collection, not an exception.
    const AssetCollection none =
        runTask(scheduler, preloader->collectDirectoryAssets(files.path() + "/absent"));
    EXPECT_TRUE(none.images.isEmpty() && none.audio.isEmpty() && none.fonts.isEmpty());
}

TEST_F(AssetPreloaderTest, DirectoryWalkFollowsNoLinkAndListsNoSpecialFile)
{
    const QString mod = files.path() + "/mod";
    const QString outside = files.path() + "/outside";
    writeFile(mod + "/portraits/own.png");
    // Also creates the bgm folder, which must exist before a link can be placed in it.
    writeFile(mod + "/bgm/notes.txt");
    writeFile(outside + "/stolen.png");
    writeFile(outside + "/deep/stolen.ogg");
    const QList<std::pair<QString, QString>> links{
        {mod + "/portraits/linked.png", outside + "/stolen.png"},
        {mod + "/linked_folder", outside},
        {mod + "/bgm/slash", "/"},
        // Links that stay inside are not walked either: the file is found by its own path.
        {mod + "/portraits/alias.png", mod + "/portraits/own.png"},
        {mod + "/alias_folder", mod + "/portraits"},
    };
    // The pairs are written link first, while QFile::link takes the target first.
    for (const auto& [link, target] : links)
        ASSERT_TRUE(QFile::link(target, link)) << link.toStdString();
    // The name has a sound's extension, so only the file's type can keep it off the audio list.
    ASSERT_TRUE(test::makeNamedPipe(mod + "/bgm/pipe.ogg"));
    const auto preloader = makePreloader();

    const AssetCollection found = runTask(scheduler, preloader->collectDirectoryAssets(mod));

    EXPECT_EQ(found.images, QStringList{mod + "/portraits/own.png"});
    EXPECT_EQ(found.audio, QStringList());
    EXPECT_EQ(found.fonts, QStringList());
}

TEST_F(AssetPreloaderTest, ANamedPipeIsNeverWaitedOn)
{
    const QString sound = files.path() + "/theme.ogg";
    const QString image = files.path() + "/portrait.png";
    ASSERT_TRUE(test::makeNamedPipe(sound) && test::makeNamedPipe(image));
    // Set up before the first warming, because opening a pipe that has no writer blocks the thread
    // and nothing after it would run.
    const test::PipeWatchdog watchdog({sound, image});
    // The preloader's own reader, which opens files.
    AssetPreloader preloader(FileService(), lookupAppLocalizations(QLocale("en")), images,
                             scheduler);

    int reports = 0;
    const auto count = [&reports](double, const QString&) { ++reports; };
    runTask(scheduler, preloader.precacheAudio({sound}, count));
    runTask(scheduler, preloader.precacheImages({image}, count));

    // A pipe still produces its progress report, so a caller's count can reach the end.
    EXPECT_EQ(reports, 2);
    EXPECT_FALSE(watchdog.fired());
}

TEST_F(AssetPreloaderTest, SystemAssetsAreTheScreensFollowedByTheManifest)
{
    // Only keys under "assets/" that have a known kind count. This leaves out "other/b.png" and
    // the JSON file.
    writeFile(game.path() + "/assets/AssetManifest.json",
              R"({"assets/images/a.png": ["assets/images/a.png"],
                  "assets/bgm/title.mp3": [],
                  "other/b.png": [],
                  "assets/fonts/round.ttf": [],
                  "assets/configs/ui_config.json": []})");
    UiBackgroundConfig title;
    title.background.image = "assets/backgrounds/title.png";
    // Winter is inserted before spring, and the result keeps that order.
    title.background.seasonVariants =
        OrderedMap<Season, QString>{{Season::winter, "w.png"}, {Season::spring, "s.png"}};
    title.logo = LogoSettings();
    title.logo->image = "assets/images/logo.png";
    title.audio = AudioSettings{"assets/bgm/title.mp3"};
    // The logo and audio settings are present but name no file, so this screen adds its background
    // and nothing else.
    UiBackgroundConfig plain;
    plain.background.image = "/mods/x/plain.png";
    plain.logo = LogoSettings{};
    plain.audio = AudioSettings{};
    BackgroundConfigs backgrounds;
    // Screens come out in insertion order, not alphabetically: title before settings.
    backgrounds.uiBackgrounds.insert("title", title);
    backgrounds.uiBackgrounds.insert("settings", plain);
    const auto preloader = makePreloader();

    const AssetCollection found = runTask(scheduler, preloader->collectSystemAssets(backgrounds));
    EXPECT_EQ(found.images,
              QStringList({"assets/backgrounds/title.png", "w.png", "s.png",
                           "assets/images/logo.png", "/mods/x/plain.png", "assets/images/a.png"}));
    // The title track is named by the screen and by the manifest, and the combined list keeps
    // both.
    EXPECT_EQ(found.audio, QStringList({"assets/bgm/title.mp3", "assets/bgm/title.mp3"}));
    EXPECT_EQ(found.fonts, QStringList{"assets/fonts/round.ttf"});

    // One text is valid JSON but not an object, the other breaks off after a key. Neither may cost
    // the five images that come from the screens.
    for (const QByteArray& unusable : {QByteArray("[1, 2]"), QByteArray("{\"assets/a.png\": ")}) {
        writeFile(game.path() + "/assets/AssetManifest.json", unusable);
        const AssetCollection fromScreensOnly =
            runTask(scheduler, preloader->collectSystemAssets(backgrounds));
        EXPECT_EQ(fromScreensOnly.images.size(), 5);
        EXPECT_EQ(fromScreensOnly.fonts, QStringList());
    }
}

} // namespace
} // namespace velmoria
