/*
 * Exercises the MOD management screen's state without a view: choosing a package, installing it,
 * checking a MOD and leaving. Packages are written to a temporary folder and installed by the
 * running game, while the file dialog and the platform's folders are fakes that can answer, wait
 * or fail. runTask carries a call to its end, whereas watchTask starts one that may stay pending
 * while holdingPaths is set. Installed MODs stay on disk and in the game, so loops that need a
 * fresh start delete the folder and reload.
 */
#include "screens/mods/mod_management_screen.h"

#include "core/mod_manager.h"
#include "helpers/qt_printing.h"
#include "l10n/validation_messages.h"
#include "screens/mods/mod_management_fixture.h"
#include "screens/title/home_screen.h"
#include "style/ui_colors.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPointer>

namespace velmoria::test {
namespace {

// Enters by way of the title menu instead of open(), so the menu entry and its route are covered
// as well.
TEST_F(ModManagementScreenTest, TheTitleEntryOpensTheScreenWithTheLoadedModsAndTheConfiguration)
{
    // Takes away the screen that SetUp pushed, so the title stands where it would in the game.
    navigator.popToFirst();
    navigator.push(screens.make(routes::title, context));
    settle();
    auto* title = top<HomeScreenState>();
    ASSERT_NE(title, nullptr);
    // value() instead of an index, so a menu that is too short does not read past its end.
    ASSERT_TRUE(title->menuButtons().value(3).enabled());
    title->activateMenuButton(3);
    settle();

    auto* screen = top<ModManagementScreenState>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->currentTab(), 0);
    EXPECT_FALSE(screen->isLoadingMods());
    // Compares ids in order: the screen keeps the manager's own sequence.
    EXPECT_EQ(modIds(screen->installedMods()),
              modIds(game->operations().modManager().getAllMods()));
    // Two empty lists would also be equal, so the comparison above needs at least one MOD.
    EXPECT_FALSE(screen->installedMods().isEmpty());
    EXPECT_EQ(screen->gameConfig().maxModSizeMb, game->systemData().gameConfig.maxModSizeMb);
    EXPECT_EQ(screen->selectedMod(), std::nullopt);
}

// A path, or a list of exactly one, replaces the choice. A cancel keeps the old choice silently;
// an error or an answer of another shape keeps it and sets the message.
TEST_F(ModManagementScreenTest, WhatTheOpenFileDialogAnswersDecidesTheChoice)
{
    // Shared by the three answers that are not one file: two paths, an empty path and a number.
    const QString failed =
        "Installation failed: Exception: The open-file dialog did not answer with one file";
    // answer sets up the fake dialog's second reply; path and error are what the screen must hold
    // after it.
    struct Case {
        const char* name;
        std::function<void(FakeFileSelectorPlugin&)> answer;
        QString path;
        std::optional<QString> error;
    };
    const QList<Case> cases{
        {"a path", [](auto& dialog) { dialog.choose("/packages/new.qmx"); }, "/packages/new.qmx",
         std::nullopt},
        {"a list of one path",
         [](auto& dialog) { dialog.answerWith(QStringList{"/packages/new.qmx"}); },
         "/packages/new.qmx", std::nullopt},
        {"a cancel", [](auto& dialog) { dialog.cancel(); }, "/packages/old.qmx", std::nullopt},
        {"an error", [](auto& dialog) { dialog.fail("failed", "No dialog today"); },
         "/packages/old.qmx", "Installation failed: PlatformException(failed, No dialog today)"},
        {"two paths",
         [](auto& dialog) {
             dialog.answerWith(QStringList{"/a.qmx", "/b.qmx"});
         },
         "/packages/old.qmx", failed},
        {"an empty path", [](auto& dialog) { dialog.answerWith(QString()); }, "/packages/old.qmx",
         failed},
        {"a number", [](auto& dialog) { dialog.answerWith(7); }, "/packages/old.qmx", failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModManagementScreenState* screen = open();
        // A first choice is made on every pass, so that a kept choice can be told from a cleared
        // one. The paths name no real files: choosing does not open them.
        fileSelector.choose("/packages/old.qmx");
        runTask(scheduler, screen->selectModFile());
        ASSERT_EQ(screen->selectedFileName(), "old.qmx");

        c.answer(fileSelector);
        runTask(scheduler, screen->selectModFile());
        EXPECT_EQ(screen->selectedFilePath(), c.path);
        // The name is the last part of the path: /packages/new.qmx gives new.qmx.
        EXPECT_EQ(screen->selectedFileName(), QFileInfo(c.path).fileName());
        EXPECT_EQ(screen->errorMessage(), c.error);
        EXPECT_EQ(screen->successMessage(), std::nullopt);

        // One file of the package type.
        const PluginCall call = fileSelector.calls().last();
        EXPECT_EQ(call.method, "openFile");
        EXPECT_EQ(call.arguments.value("extensions").toStringList(), QStringList{"qmx"});
        // Closes this screen so that the next pass starts with one that has no choice and no
        // message.
        screen->handleBackRequest();
        settle();
    }
}

TEST_F(ModManagementScreenTest, AnInstalledPackageIsListedAndItsCharacterSelectableAtOnce)
{
    ModManagementScreenState* screen = open();
    const QString path = modPackage("sora");
    // Shows that sora is not there beforehand; otherwise finding it later would prove nothing.
    ASSERT_FALSE(
        modIds(game->operations().getAllSelectableModsIncludingInvalid()).contains("sora"));

    // Install before choosing: the red box, and nothing is installed.
    runTask(scheduler, screen->installMod());
    EXPECT_EQ(screen->errorMessage(), "Select DLC File");
    EXPECT_FALSE(QDir(dlcFolder("sora")).exists());

    QList<std::pair<QString, double>> progress;
    // Keeps only the changes made while installing with a status set, so the first and last
    // entries are the first and last steps reported.
    QObject::connect(screen, &ModManagementScreenState::changed, [&] {
        if (screen->isInstalling() && !screen->installStatus().isEmpty())
            progress.append({screen->installStatus(), screen->installProgress()});
    });
    install(*screen, path);
    const auto en = localizationsFor("en");
    EXPECT_EQ(screen->successMessage(), successText(*en));
    EXPECT_EQ(screen->errorMessage(), std::nullopt);
    EXPECT_FALSE(screen->isInstalling());
    // Success empties the choice, which is why installing again below asks for a file.
    EXPECT_EQ(screen->selectedFilePath(), std::nullopt);
    EXPECT_EQ(screen->selectedFileName(), std::nullopt);
    // Only the two ends are pinned, 0.4 at the start and 1.0 at completion. Steps may be added
    // between them without touching this.
    EXPECT_EQ(progress.first(), std::make_pair(en->installingDlc(), 0.4));
    EXPECT_EQ(progress.last(), std::make_pair(en->installationComplete(), 1.0));
    // Listed in the validator tab without reopening, and offered by the MOD selection's list.
    EXPECT_TRUE(modIds(screen->installedMods()).contains("sora"));
    EXPECT_TRUE(modIds(game->operations().getAllSelectableModsIncludingInvalid()).contains("sora"));

    // Install again without a new choice: the red box beside the standing green one.
    runTask(scheduler, screen->installMod());
    // A missing choice sets the error without taking away the earlier success, so both stand until
    // a new file is chosen.
    EXPECT_EQ(screen->errorMessage(), "Select DLC File");
    EXPECT_EQ(screen->successMessage(), successText(*en));
    // A new choice clears both.
    fileSelector.choose(path);
    runTask(scheduler, screen->selectModFile());
    EXPECT_EQ(screen->errorMessage(), std::nullopt);
    EXPECT_EQ(screen->successMessage(), std::nullopt);
}

TEST_F(ModManagementScreenTest, APackageWithoutAModNameInstallsWithTheWarningInBothLanguages)
{
    for (const char* language : {"en", "ja"}) {
        SCOPED_TRACE(language);
        const auto texts = localizationsFor(language);
        // Set before the screen opens, so that all its messages come in this language.
        context.localizations = texts;
        ModManagementScreenState* screen = open();
        // The key is removed altogether rather than left empty, and the package is put together by
        // hand for that.
        Json unnamed = sampleModJson("nanashi");
        unnamed.erase("mod_name");
        const QString path = writePackage(
            "nanashi.qmx",
            makePackage("nanashi", {{"mod.json", json::write(unnamed)},
                                    {"character.json", json::write(sampleCharacterJson("nanashi"))},
                                    {"events.json", json::write(eventsFileJson({}))}}));
        // The second language installs over the MOD left by the first, which must succeed as well.
        install(*screen, path);

        // Three lines: success with the warning mark, the warning itself, then the note. The mark
        // is the same Japanese text in both languages.
        EXPECT_EQ(screen->successMessage(), texts->dlcInstallSucceeded() + "（警告あり）\n" +
                                                texts->installWarning(texts->modNameMissing()) +
                                                "\n" + texts->dlcInstallNote());
        EXPECT_EQ(screen->errorMessage(), std::nullopt);
        EXPECT_EQ(screen->selectedFilePath(), std::nullopt);
        EXPECT_TRUE(modIds(screen->installedMods()).contains("nanashi"));
        screen->handleBackRequest();
        settle();
    }
}

// Fails once while the package is read and once at the platform's folders. Either way the choice
// stays, so that a retry needs no new dialog.
TEST_F(ModManagementScreenTest, AFailedInstallationKeepsThePackageChosen)
{
    // pathsFail makes the folder channel answer with an error; expected builds the message from
    // the current language's table.
    struct Case {
        const char* name;
        QByteArray package;
        bool pathsFail;
        std::function<QString(const AppLocalizations&)> expected;
    };
    const QList<Case> cases{
        {"not an archive", "not a zip", false,
         [](const AppLocalizations& texts) { return texts.dlcExtractFailed(); }},
        // The installer reports a failure of its own steps in its answer.
        {"no folders", makePackage("kaze", characterModFiles("kaze")), true,
         [](const AppLocalizations& texts) {
             return texts.installFailed("PlatformException(unavailable, No folders today)");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModManagementScreenState* screen = open();
        // Taken before the attempt, to show that a failed installation leaves the list as it was.
        const QStringList before = modIds(screen->installedMods());
        const QString path = writePackage("kaze.qmx", c.package);
        fileSelector.choose(path);
        runTask(scheduler, screen->selectModFile());
        // Raised for the installation alone, so that the retry below gets its folders.
        failingPaths = c.pathsFail;
        runTask(scheduler, screen->installMod());
        failingPaths = false;

        EXPECT_EQ(screen->errorMessage(), c.expected(*context.localizations));
        EXPECT_EQ(screen->successMessage(), std::nullopt);
        EXPECT_FALSE(screen->isInstalling());
        EXPECT_EQ(screen->selectedFilePath(), path);
        EXPECT_EQ(screen->selectedFileName(), "kaze.qmx");
        EXPECT_EQ(modIds(screen->installedMods()), before);

        // Install can be pressed again at once.
        QFile::remove(path);
        // The good package takes the same path, so the choice still held now points to it and
        // Install works without choosing again.
        writePackage("kaze.qmx", makePackage("kaze", characterModFiles("kaze")));
        runTask(scheduler, screen->installMod());
        EXPECT_EQ(screen->errorMessage(), std::nullopt);
        EXPECT_TRUE(modIds(screen->installedMods()).contains("kaze"));
        screen->handleBackRequest();
        settle();
        // Both steps are needed: the folder goes from disk, then the reload makes the game forget
        // kaze. Otherwise the next pass would start with it already listed.
        QDir(dlcFolder("kaze")).removeRecursively();
        runTask(scheduler, game->operations().reloadMods());
    }
}

TEST_F(ModManagementScreenTest, WhileInstallingNothingElseStartsAndTheScreenStaysOpen)
{
    ModManagementScreenState* screen = open();
    fileSelector.choose(modPackage("ame"));
    runTask(scheduler, screen->selectModFile());

    // Set before the start, because an installation asks for the folders first and so stops there
    // with the screen still installing.
    holdingPaths = true;
    const auto installing = watchTask(screen->installMod());
    settle();
    ASSERT_TRUE(screen->isInstalling());
    EXPECT_FALSE(screen->backEnabled());
    EXPECT_EQ(screen->installStatus(), "Installing DLC...");
    EXPECT_EQ(screen->installProgress(), 0.4);

    // Both ways back, another choice and a second installation are tried in turn, and each has to
    // return without effect. runTask can end these calls although the first installation is still
    // waiting.
    screen->handleBackRequest();
    screen->pressBack();
    fileSelector.choose("/packages/other.qmx");
    runTask(scheduler, screen->selectModFile());
    runTask(scheduler, screen->installMod());
    settle();
    EXPECT_TRUE(screen->isShown());
    EXPECT_EQ(top<ModManagementScreenState>(), screen);
    EXPECT_EQ(screen->selectedFileName(), "ame.qmx");
    // Still the one call from the first choice: the second was refused before any dialog opened.
    EXPECT_EQ(fileSelector.calls().size(), 1);
    // Each installation would ask for the folders, so a second one would have left another held
    // call.
    EXPECT_EQ(heldPaths.size(), 1) << "a second installation started";

    // Answers the held call, and the installation runs from where it stopped to its end.
    releasePaths();
    settle();
    ASSERT_TRUE(installing->done);
    EXPECT_EQ(top<ModManagementScreenState>(), screen);
    EXPECT_FALSE(screen->isInstalling());
    EXPECT_TRUE(screen->backEnabled());
    EXPECT_TRUE(modIds(screen->installedMods()).contains("ame"));

    // Afterwards the way back is open again.
    screen->handleBackRequest();
    settle();
    EXPECT_EQ(top<ModManagementScreenState>(), nullptr);
}

TEST_F(ModManagementScreenTest, ProgressAndAnswerAfterTheScreenClosedChangeNothing)
{
    // The screen may be deleted once it closes, and a QPointer then turns null instead of
    // dangling.
    QPointer<ModManagementScreenState> screen = open();
    fileSelector.choose(modPackage("yuki"));
    runTask(scheduler, screen->selectModFile());
    int changes = 0;
    QObject::connect(screen, &ModManagementScreenState::changed, [&] { ++changes; });

    holdingPaths = true;
    const auto installing = watchTask(screen->installMod());
    settle();
    ASSERT_TRUE(screen->isInstalling());
    ASSERT_EQ(screen->installStatus(), "Installing DLC...");
    // The screen leaves as it would were the arrow not disabled.
    screen->closeSelf();
    settle();
    // Counted after closing, since closing may itself report a change. Only what comes after this
    // point is forbidden.
    const int changesWhenClosed = changes;
    releasePaths();
    settle();

    // The task has to end even though its screen has gone; a coroutine left waiting would show
    // here.
    ASSERT_TRUE(installing->done);
    EXPECT_EQ(changes, changesWhenClosed);
    // Whether the closed object still exists is left open. If it does, it must keep the status it
    // had when it closed and show no success.
    if (screen) {
        EXPECT_EQ(screen->installStatus(), "Installing DLC...");
        EXPECT_EQ(screen->successMessage(), std::nullopt);
    }
    // The installation itself still ran to its end.
    EXPECT_TRUE(modIds(game->operations().getAllSelectableModsIncludingInvalid()).contains("yuki"));
}

// The arrow waits for its click and closes afterwards; a back request closes within the call and
// makes no sound.
TEST_F(ModManagementScreenTest, TheBackArrowPlaysTheClickFirstAndABackRequestClosesAtOnce)
{
    ModManagementScreenState* arrow = open();
    qsizetype calls = audioPlugin.calls().size();
    arrow->pressBack();
    // Looked at before settle(), while the click is still to be played.
    EXPECT_EQ(top<ModManagementScreenState>(), arrow) << "closed before the click";
    settle();
    EXPECT_EQ(top<ModManagementScreenState>(), nullptr);
    EXPECT_GT(audioPlugin.calls().size(), calls) << "no click sound";

    ModManagementScreenState* request = open();
    calls = audioPlugin.calls().size();
    request->handleBackRequest();
    // No settle() comes before this, which is what shows that the request closes at once.
    EXPECT_EQ(top<ModManagementScreenState>(), nullptr);
    settle();
    // Compared after settling, so that a click played late would be noticed too.
    EXPECT_EQ(audioPlugin.calls().size(), calls) << "a click on a back request";
}

TEST_F(ModManagementScreenTest, RunCheckAfterReinstallingTheChosenModReportsTheNewVersion)
{
    ModManagementScreenState* screen = open();
    install(*screen, modPackage("hoshi"));
    // Chosen before the second installation, to see whether the choice follows the MOD to its new
    // version.
    screen->chooseMod("hoshi");
    ASSERT_EQ(screen->selectedMod()->metadata.modVersion, "1.0.0");

    // The new version leaves out the portrait its character names.
    QFile::remove(packages.filePath("hoshi.qmx"));
    ZipEntries files = characterModFiles("hoshi", Json{{"mod_version", "2.0.0"}});
    // Drops the portrait, which characterModFiles puts last in its list. Keep it last there, or
    // another file goes missing here.
    files.removeLast();
    install(*screen, writePackage("hoshi.qmx", makePackage("hoshi", files)));
    // The package still installs without its portrait; it is the check below that reports the
    // failure.
    ASSERT_TRUE(screen->successMessage());
    ASSERT_TRUE(screen->selectedMod());
    // The choice is held by id and shows the MOD as now loaded, not the 1.0.0 copy from before.
    EXPECT_EQ(screen->selectedMod()->metadata.modVersion, "2.0.0");
    EXPECT_EQ(screen->selectedModId(), "hoshi");

    runTask(scheduler, screen->runValidation());
    const QString report = screen->validationReport();
    EXPECT_TRUE(report.contains("Version: 2.0.0\n")) << report.toStdString();
    EXPECT_TRUE(report.contains("❌ Validation Failed\n")) << report.toStdString();

    // A MOD that is gone when the list is read again is no longer chosen, nor its report shown.
    QDir(dlcFolder("hoshi")).removeRecursively();
    // The order matters: the game reads the folders again first, then the screen takes its list
    // from the game. The other way round it would still list hoshi.
    runTask(scheduler, game->operations().reloadMods());
    runTask(scheduler, screen->loadInstalledMods());
    EXPECT_EQ(screen->selectedMod(), std::nullopt);
    EXPECT_EQ(screen->validationReport(), "");
    EXPECT_FALSE(screen->checkEnabled());
}

// The sample MOD has no endings, which gives one warning and no error. The check therefore passes
// and the report carries a warnings section only.
TEST_F(ModManagementScreenTest, TheCheckOfAModWithWarningsOnlyReportsThemInBothLanguages)
{
    for (const char* language : {"en", "ja"}) {
        SCOPED_TRACE(language);
        context.localizations = localizationsFor(language);
        ModManagementScreenState* screen = open();
        install(*screen, modPackage("niji"));
        screen->chooseMod("niji");
        ASSERT_TRUE(screen->checkEnabled());

        // What the view is told while the check runs.
        QStringList seen;
        // Records each change as one line: validating and enabled as 1 or 0, the button's label,
        // and the first 20 characters of the report.
        const auto connection = QObject::connect(screen, &ModManagementScreenState::changed, [&] {
            seen << QString("%1 %2 %3 %4")
                        .arg(screen->isValidating())
                        .arg(screen->checkEnabled())
                        .arg(screen->checkLabel(), screen->validationReport().left(20));
        });
        runTask(scheduler, screen->runValidation());
        // Ends the recording before the changes that choosing and closing cause, and before seen
        // goes out of scope.
        QObject::disconnect(connection);
        // One change when the check starts and one when it ends.
        ASSERT_EQ(seen.size(), 2);
        // While running: validating, button disabled, and a placeholder as the report. The match
        // is exact, so the placeholder and its line break must fit in the 20 characters kept.
        EXPECT_EQ(seen.first(), QString("1 0 %1 %2\n")
                                    .arg(context.localizations->checkingMod(),
                                         context.localizations->validatingMod()));
        // Only the beginning is compared, as the finished report follows the label and is checked
        // in full below.
        EXPECT_TRUE(seen.last().startsWith(QString("0 1 ") + context.localizations->runCheck()));

        const QString rule = QString(40, u'=') + "\n";
        // Taken from the same table as the report, so this pins the layout around the message and
        // not its wording.
        const QString warning =
            validationMessageText("NO_ENDINGS_DEFINED", std::nullopt, "", language);
        // Spelled out whole, blank lines and rules included: 40 equals signs frame the report and
        // 37 box-drawing dashes underline the warnings.
        const QString expected =
            language == QString("ja")
                ? rule + "MODバリデーション結果\n" + rule +
                      "\nMOD ID: niji\nMOD名: niji\n作者: Test\nバージョン: 1.0.0\nパス: " +
                      dlcFolder("niji") + "\n\n✅ バリデーション成功\n\n【警告】 (1件)\n" +
                      QString(37, QChar(0x2500)) + "\n1. [NO_ENDINGS_DEFINED] " + warning +
                      "\n   フィールド: endings\n\n" + rule
                : rule + "MOD Validation Results\n" + rule +
                      "\nMOD ID: niji\nMOD Name: niji\nAuthor: Test\nVersion: 1.0.0\nPath: " +
                      dlcFolder("niji") + "\n\n✅ Validation Passed\n\n【Warnings】 (1 found)\n" +
                      QString(37, QChar(0x2500)) + "\n1. [NO_ENDINGS_DEFINED] " + warning +
                      "\n   Field: endings\n\n" + rule;
        EXPECT_EQ(screen->validationReport(), expected);

        // Choosing a MOD again empties the report.
        screen->chooseMod("niji");
        EXPECT_EQ(screen->validationReport(), "");
        screen->handleBackRequest();
        settle();
        // Takes niji away again, so that the second language installs it anew instead of over the
        // first.
        QDir(dlcFolder("niji")).removeRecursively();
        runTask(scheduler, game->operations().reloadMods());
    }
}

// modEntry is static and works from the MOD and the language table alone, so no game or screen is
// started.
TEST(ModManagementEntries, KindAndStatusIconsAndTheNameByLanguage)
{
    struct Case {
        const char* name;
        bool system;
        bool dlc;
        int errors;
        int warnings;
        const char* icon;
        QColor iconColor;
        const char* status;
        QColor statusColor;
    };
    // The kind icon depends on system first: without it the dlc flag is ignored, with it the flag
    // decides between extension and verified. The status icon takes the worst finding, so two
    // errors and one warning show as an error.
    const QList<Case> cases{
        {"user, clean", false, false, 0, 0, "folder", UiColors::modKindUser(), "check_circle",
         UiColors::modStatusValid()},
        // A user MOD that claims to be a DLC is still a user MOD.
        {"user, dlc flag, warning", false, true, 0, 1, "folder", UiColors::modKindUser(), "warning",
         UiColors::modStatusWarning()},
        {"dlc, errors and warnings", true, true, 2, 1, "extension", UiColors::modKindDlc(), "error",
         UiColors::modStatusError()},
        {"system, error", true, false, 1, 0, "verified", UiColors::modKindSystem(), "error",
         UiColors::modStatusError()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterMod mod;
        mod.metadata.modId = "tsuki";
        mod.metadata.modName = "月";
        mod.metadata.isDlc = c.dlc;
        mod.isSystemMod = c.system;
        // Only the number of findings matters, so their contents are placeholders.
        for (int i = 0; i < c.errors; ++i)
            mod.validationResult.errors.append({"E", "", {}, {}, {}});
        for (int i = 0; i < c.warnings; ++i)
            mod.validationResult.warnings.append({"W", "", {}, {}, {}});
        const DropdownEntry entry =
            ModManagementScreenState::modEntry(mod, *localizationsFor("en"));
        EXPECT_EQ(entry.value, "tsuki");
        EXPECT_EQ(entry.icon, c.icon);
        EXPECT_EQ(entry.iconColor, c.iconColor);
        EXPECT_EQ(entry.trailingIcon, c.status);
        EXPECT_EQ(entry.trailingIconColor, c.statusColor);
    }

    // Without an English name the plain name serves in English too. Once one is set, English takes
    // it and Japanese keeps the plain name.
    CharacterMod mod;
    mod.metadata.modName = "月";
    EXPECT_EQ(ModManagementScreenState::modEntry(mod, *localizationsFor("en")).text, "月");
    mod.metadata.modNameEn = "Moon";
    EXPECT_EQ(ModManagementScreenState::modEntry(mod, *localizationsFor("en")).text, "Moon");
    EXPECT_EQ(ModManagementScreenState::modEntry(mod, *localizationsFor("ja")).text, "月");
}

} // namespace
} // namespace velmoria::test
