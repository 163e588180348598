// Closing the window wherever a player can: each case runs in a process of its own that ends as
// the program does (the close through the window manager, the window's content gone, then the
// root destroyed and the process left), so that its exit code and what the sanitizers report at
// exit can be read.
#include "playthrough/play_through_fixture.h"

#include "helpers/child_process.h"
#include "helpers/fake_file_selector.h"

#include "platform/platform_channels.h"
#include "screens/mods/mod_management_screen.h"
#include "screens/new_game/character_selection_screen.h"
#include "screens/new_game/new_game_screen.h"
#include "screens/settings/settings_screen.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <cstdlib>

namespace velmoria::test {
namespace {

// Set in the process a case starts: there the case plays and closes instead of starting one.
constexpr const char* childVariable = "VELMORIA_CLOSE_CASE_CHILD";

enum class Where {
    startingUp,
    splash,
    title,
    newGame,
    modSelection,
    hubMenu,
    calendar,
    saveNameDialog,
    locationSelection,
    settingsOverLocationSelection,
    eventChoice,
    ending,
    staffRoll,
    settings,
    modManagement,
    modFileDialog,
};

struct CloseCase {
    const char* name;
    Where where;
};

void PrintTo(const CloseCase& closeCase, std::ostream* out)
{
    *out << closeCase.name;
}

const CloseCase closeCases[] = {
    {"TitleWhileTheGameStarts", Where::startingUp},
    {"Splash", Where::splash},
    {"Title", Where::title},
    {"NewGame", Where::newGame},
    {"ModSelection", Where::modSelection},
    {"HubWithTheMenuOpen", Where::hubMenu},
    {"Calendar", Where::calendar},
    {"SaveScreenWithTheNameDialog", Where::saveNameDialog},
    {"LocationSelection", Where::locationSelection},
    {"SettingsOverLocationSelection", Where::settingsOverLocationSelection},
    {"EventSceneWithAChoiceOpen", Where::eventChoice},
    {"Ending", Where::ending},
    {"StaffRoll", Where::staffRoll},
    {"Settings", Where::settings},
    {"ModManagement", Where::modManagement},
    {"ModManagementWithTheFileDialogOpen", Where::modFileDialog},
};

// What a process that ended tells: its code, and everything it wrote.
struct Ended {
    bool finished = false;
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
    QString output;
};

class CloseAnywhereTest : public PlayThroughTest, public testing::WithParamInterface<CloseCase> {
protected:
    static bool isChild() { return std::getenv(childVariable) != nullptr; }

    // This very case, in a process of its own.
    static Ended runInChild()
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(childVariable), QStringLiteral("1"));
        startThisTestInChild(child, environment);
        Ended ended;
        // The longest cases play a whole game, in virtual time.
        ended.finished = child.waitForFinished(240'000);
        if (!ended.finished)
            child.kill();
        ended.status = child.exitStatus();
        ended.code = child.exitCode();
        ended.output = QString::fromUtf8(child.readAll());
        return ended;
    }

    void startGame(const QStringList& modIds)
    {
        reachTitle();
        Player player;
        player.familyName = QStringLiteral("春野");
        player.givenName = QStringLiteral("陽菜");
        player.gender = Gender::female;
        decisions = festivalWithBothGirls();
        ASSERT_NO_FATAL_FAILURE(newGameThroughTheScreens(player, "summer", modIds));
    }

    void reachTitle()
    {
        ASSERT_TRUE(runUntil([&] { return top<ManufacturerScreenState>() != nullptr; }));
        ASSERT_TRUE(tapItem(QStringLiteral("makerLogo")));
        ASSERT_TRUE(runUntil([&] {
            const auto* title = top<HomeScreenState>();
            return title && title->titleViewShown() && !stackBusy();
        }));
    }

    template<typename Screen>
    void reachFromTitle(const QString& button)
    {
        reachTitle();
        ASSERT_TRUE(tapItem(button));
        ASSERT_TRUE(runUntil([&] { return top<Screen>() != nullptr && !stackBusy(); }));
    }

    void reachCalendar()
    {
        ASSERT_NO_FATAL_FAILURE(startGame({"heroine_kotori"}));
        ASSERT_TRUE(
            runUntil([&] { return top<CalendarScreenState>() != nullptr && !stackBusy(); }));
    }

    // Out of the first calendar, playing on as the decisions say until the condition holds.
    void playFromCalendar(const std::function<bool()>& done, const char* goal)
    {
        ASSERT_NO_FATAL_FAILURE(reachCalendar());
        ASSERT_TRUE(tapItem(QStringLiteral("calendarCloseButton")));
        ASSERT_TRUE(playUntil(done, goal));
    }

    void playToTheEnd(const std::function<bool()>& done, const char* goal)
    {
        ASSERT_NO_FATAL_FAILURE(startGame({"heroine_kotori", "heroine_shiori"}));
        ASSERT_TRUE(playUntil(done, goal));
    }

    void reachLocationSelection()
    {
        playFromCalendar(
            [&] {
                const auto* selection = top<LocationSelectionScreenState>();
                return selection && selection->listShown() && !stackBusy();
            },
            "location selection");
    }

    void reach(Where where)
    {
        switch (where) {
        case Where::startingUp:
            ASSERT_TRUE(runUntil([&] {
                const auto* title = top<HomeScreenState>();
                return title && title->mode() == HomeScreenState::Mode::loading;
            }));
            break;
        case Where::splash:
            ASSERT_TRUE(runUntil([&] { return top<ManufacturerScreenState>() != nullptr; }));
            break;
        case Where::title:
            reachTitle();
            break;
        case Where::newGame:
            reachFromTitle<NewGameScreenState>(QStringLiteral("menuButton0"));
            break;
        case Where::modSelection:
            reachFromTitle<NewGameScreenState>(QStringLiteral("menuButton0"));
            ASSERT_TRUE(tapItem(QStringLiteral("newGameStartButton")));
            ASSERT_TRUE(runUntil(
                [&] { return top<CharacterSelectionScreenState>() != nullptr && !stackBusy(); }));
            break;
        case Where::hubMenu:
            ASSERT_NO_FATAL_FAILURE(reachCalendar());
            hub()->pressMenu();
            ASSERT_NE(waitForDialog(), nullptr);
            break;
        case Where::calendar:
            reachCalendar();
            break;
        case Where::saveNameDialog:
            ASSERT_NO_FATAL_FAILURE(reachCalendar());
            ASSERT_TRUE(tapItem(QStringLiteral("calendarSaveButton")));
            ASSERT_TRUE(
                runUntil([&] { return top<SaveGameScreenState>() != nullptr && !stackBusy(); }));
            ASSERT_TRUE(tapItem(QStringLiteral("slotCard%1").arg(savedSlot)));
            ASSERT_NE(waitForItem(QStringLiteral("saveNameText")), nullptr);
            break;
        case Where::locationSelection:
            reachLocationSelection();
            break;
        case Where::settingsOverLocationSelection:
            ASSERT_NO_FATAL_FAILURE(reachLocationSelection());
            // From a list with nothing over it: the No Event dialog that the last pick left is
            // closed, and the next free time's list waited for.
            if (dialogs().openCount() > 0) {
                dialogs().openDialogs().last()->dismiss();
                ASSERT_TRUE(runUntil([&] {
                    const auto* selection = top<LocationSelectionScreenState>();
                    return selection && selection->listShown() && !stackBusy() &&
                           dialogs().openCount() == 0;
                }));
            }
            ASSERT_TRUE(tapItem(QStringLiteral("settingsButton")));
            ASSERT_TRUE(
                runUntil([&] { return top<SettingsScreenState>() != nullptr && !stackBusy(); }));
            break;
        case Where::eventChoice:
            playFromCalendar(
                [&] {
                    const auto* event = top<EventScreenState>();
                    return event && event->eventProvider() &&
                           event->eventProvider()->pendingChoices() && dialogs().openCount() > 0;
                },
                "a choice");
            break;
        case Where::ending:
            // An ending plays as an event over the ending screen.
            playToTheEnd(
                [&] {
                    const auto* event = top<EventScreenState>();
                    return event && event->eventDefinition().isEndingEvent && event->sceneShown() &&
                           !stackBusy();
                },
                "an ending");
            break;
        case Where::staffRoll:
            playToTheEnd([&] { return top<StaffRollScreenState>() != nullptr && !stackBusy(); },
                         "the staff roll");
            break;
        case Where::settings:
            reachFromTitle<SettingsScreenState>(QStringLiteral("menuButton2"));
            break;
        case Where::modManagement:
            reachFromTitle<ModManagementScreenState>(QStringLiteral("menuButton3"));
            break;
        case Where::modFileDialog:
            // The player leaves the dialog open: the call is never answered.
            fileSelector.keepOpen();
            ASSERT_NO_FATAL_FAILURE(
                reachFromTitle<ModManagementScreenState>(QStringLiteral("menuButton3")));
            ASSERT_TRUE(tapItem(QStringLiteral("selectFileButton")));
            ASSERT_TRUE(runUntil([&] { return fileSelector.calls().size() == 1; }));
            break;
        }
    }

    // The close button, then the program's end: once the window is destroyed no event runs any
    // more; the window's content goes, the native services with it, then the root.
    void closeAndEnd()
    {
        const qsizetype warningsBefore = harness.warnings().size();
        ASSERT_TRUE(window.requestClose());
        ASSERT_TRUE(runUntil([&] { return window.isDestroyed(); }, 1min))
            << where() << ": the window is never destroyed";
        harness.unload();
        setPlatformMessenger(nullptr);
        app.reset();
        // Nothing failed on the way, a screen's removal among it.
        EXPECT_EQ(harness.warnings().mid(warningsBefore), QStringList());
    }

    FakeFileSelectorPlugin fileSelector{platform.messenger()};
};

TEST_P(CloseAnywhereTest, EndsWithCodeZeroAndNothingLeftBehind)
{
    if (isChild()) {
        ASSERT_NO_FATAL_FAILURE(launch(AppSettings{}.copyWith({.textSpeed = 1.0})));
        ASSERT_NO_FATAL_FAILURE(reach(GetParam().where));
        closeAndEnd();
        return;
    }
    Ended ended = runInChild();
    // The leak check's own tracer crashes now and then on a busy machine ("LeakSanitizer has
    // encountered a fatal error"), a fault of the tool that says nothing of the game: such a run
    // is played once more. A leak or any other report fails at once.
    if (ended.output.contains(QStringLiteral("LeakSanitizer has encountered a fatal error")))
        ended = runInChild();
    ASSERT_TRUE(ended.finished) << ended.output.toStdString();
    EXPECT_EQ(ended.status, QProcess::NormalExit) << ended.output.toStdString();
    EXPECT_EQ(ended.code, 0) << ended.output.toStdString();
    EXPECT_TRUE(ended.output.contains(QStringLiteral("[  PASSED  ] 1 test")))
        << ended.output.toStdString();
    for (const char* report : {"Sanitizer", "runtime error", "terminate called"})
        EXPECT_FALSE(ended.output.contains(QString::fromLatin1(report)))
            << report << "\n"
            << ended.output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, CloseAnywhereTest, testing::ValuesIn(closeCases),
                         [](const testing::TestParamInfo<CloseCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace velmoria::test
