// The contrast of the controls that stand on the menu screens' pastel pictures, measured from the
// colours the loaded views use, in both languages, enabled and disabled, in the smallest window,
// and their size there; and the small print of cards and badges, which must stand as tall as
// any other text and read on its card.
#include "helpers/mod_folder_writer.h"
#include "helpers/qml_harness.h"
#include "helpers/qt_printing.h"
#include "helpers/test_paths.h"
#include "platform/asset_root.h"
#include "screens/locations/location_selection_screen.h"
#include "screens/mods/mod_management_fixture.h"
#include "screens/new_game/character_selection_screen.h"
#include "screens/new_game/new_game_screen.h"
#include "screens/save_load/save_game_screen.h"
#include "screens/title/home_screen.h"
#include "services/asset_preloader.h"
#include "style/theme.h"
#include "widgets/contrast.h"
#include "widgets/file_image_provider.h"
#include "widgets/view_helpers.h"

#include <gtest/gtest.h>

#include <QQmlContext>

#include <optional>

namespace velmoria::test {
namespace {

// Measures the text of the menu screens as drawn: each test makes a real screen state, loads its
// QML view into a harness window and checks size and contrast of items found by objectName. A pass
// over one language runs in a fixed order: useLanguage(), push the screen, settle, show(), the
// expectations, then pop and settle. show() builds a new harness each time, and at(), redraw(),
// scrollTo() and hover() all work on that current one, so none of them may run before it. After a
// state change, redraw() must come before the next measurement.
class LegibilityViewTest : public ModManagementScreenTest {
protected:
    // The letters are measured in the game's own font, as the player sees them.
    void SetUp() override
    {
        // The asset root is pointed at the game directory only while the theme loads its font,
        // then put back before the base fixture sets itself up. Restoring comes before the
        // assertion because a failed ASSERT returns at once and would leave the changed root to
        // later tests.
        const QString root = assetRoot();
        setAssetRoot(gameDir());
        const QString font = Theme::initialize();
        setAssetRoot(root);
        ASSERT_FALSE(font.isEmpty());
        ModManagementScreenTest::SetUp();
    }

    void TearDown() override
    {
        // The view is bound to a screen state and draws through the game's preloader, so it has to
        // go before the base fixture takes those down.
        harness.reset();
        ModManagementScreenTest::TearDown();
    }

    void useLanguage(bool japanese)
    {
        // Replaces the localizations in the context that screens are constructed with. Call it
        // before pushing a screen, so that whatever text the screen builds early is already in
        // this language.
        if (japanese)
            context.localizations = std::make_shared<AppLocalizationsJa>();
        else
            context.localizations = std::make_shared<AppLocalizationsEn>();
    }

    // The screen's view with the overlay layer above it, in a 1280 x 720 window.
    void show(ScreenState& screen, const char* view)
    {
        // Starts from a fresh window and engine, so no item or binding of the previously shown
        // screen can be found by at().
        harness.reset();
        harness.emplace(QSize(1280, 720));
        // Has to be installed before the snippet loads, since the view may ask for its pictures
        // while it is being created.
        FileImageProvider::installInto(harness->engine(), images, [this](const QString& path) {
            return game->assetPreloader().getFileImage(path);
        });
        // The snippet binds `state: screenState` during creation, so the name must exist in the
        // root context first.
        harness->engine().rootContext()->setContextProperty("screenState", &screen);
        // For "HomeScreen" this loads an Item holding `HomeScreen { anchors.fill: parent; state:
        // screenState }` and then an OverlayHost. As the later sibling the host is stacked on top,
        // and being under the same root its cards can be found by at() too.
        const QQuickItem* root = harness->loadSnippet(
            QByteArray("import QtQuick\nimport Velmoria\nItem {\n    ") + view +
            " { anchors.fill: parent; state: screenState }\n"
            "    OverlayHost { anchors.fill: parent }\n}\n");
        ASSERT_NE(root, nullptr) << harness->warningText().toStdString();
        redraw();
    }

    void redraw()
    {
        // Alternates between the fixture's work and the view's, because a settled state can change
        // the view and the view can post new work back. Three rounds is a fixed number, not a wait
        // until idle.
        for (int i = 0; i < 3; ++i) {
            settle();
            harness->settle();
        }
    }

    // The item at the path of objectNames, each found under the one before.
    QQuickItem* at(const QString& path) const
    {
        // "slotCard1/slotTitle" first finds slotCard1 below the root and then slotTitle below that
        // card, so cards may reuse the same inner names. Once a name is not found the null is
        // carried through to the end, and callers must check for it.
        QQuickItem* item = harness->root();
        for (const QString& name : path.split(u'/')) {
            item = item ? findItem(item, name) : nullptr;
        }
        return item;
    }

    // Scrolls the lists the item stands in until it is in view.
    void scrollTo(const QQuickItem& item)
    {
        // Goes through all ancestors, innermost first, so an item in a list within a list is
        // brought into view in both.
        for (QQuickItem* list = item.parentItem(); list != nullptr; list = list->parentItem()) {
            // Matching by class name also covers types derived from Flickable, such as ListView.
            if (!list->inherits("QQuickFlickable"))
                continue;
            // Measured against the content item, the position does not depend on how far the list
            // is scrolled now, so it can serve directly as contentY.
            const auto* content = list->property("contentItem").value<QQuickItem*>();
            const double top = item.mapToItem(content, QPointF()).y();
            // The furthest the list can scroll. With content 1000 high in a list of 600 this is
            // 400: an item at 300 scrolls to 300, one at 900 stops at 400. Content shorter than
            // the list gives a negative value, which the next line raises to 0 so that std::clamp
            // gets bounds in order.
            const double end = list->property("contentHeight").toDouble() - list->height();
            list->setProperty("contentY", std::clamp(top, 0.0, std::max(end, 0.0)));
        }
        harness->settle();
    }

    // Each item shown and at the contrast its size asks for.
    void expectLegible(const QStringList& paths)
    {
        // A missing item ends the list here, while the checks on an item that exists do not stop
        // the ones after it.
        for (const QString& path : paths) {
            const QQuickItem* item = at(path);
            ASSERT_NE(item, nullptr) << path.toStdString();
            expectLegible(*item, path);
        }
    }

    // Also used directly for items without a path, such as the texts collected from a card; `name`
    // only labels failures. An empty text fails, since its colours would prove nothing about
    // legibility.
    void expectLegible(const QQuickItem& item, const QString& name)
    {
        scrollTo(item);
        const std::string trace =
            name.toStdString() + " (" + item.property("text").toString().toStdString() + ")";
        EXPECT_TRUE(item.isVisible()) << trace;
        EXPECT_FALSE(item.property("text").toString().isEmpty()) << trace;
        // No text smaller than 12 pixels in the smallest window.
        if (!isGlyph(item)) {
            EXPECT_GE(shownPixelSize(item), 12.0) << trace;
        }
        // Glyphs are excused from the pixel size above but not from contrast. The ratio is worked
        // out for each item, so it is printed with a failure.
        const double needed = neededContrast(item);
        EXPECT_GE(shownContrast(item), needed) << trace << ", needs " << needed;
    }

    // Each text's capitals stand at least 12 pixels tall in the smallest window: letters, not a
    // glyph that draws some inside it.
    void expectTallLetters(const QStringList& paths)
    {
        for (const QString& path : paths) {
            const QQuickItem* item = at(path);
            ASSERT_NE(item, nullptr) << path.toStdString();
            expectTallLetters(*item, path);
        }
    }

    // Stricter than the 12 pixels in expectLegible(), which is a font size: in a font whose
    // capitals are 0.7 of the size, 12 pixel capitals need a size of just over 17. A glyph fails
    // outright, so callers must leave icons out.
    static void expectTallLetters(const QQuickItem& item, const QString& name)
    {
        const std::string trace =
            name.toStdString() + " (" + item.property("text").toString().toStdString() + ")";
        EXPECT_FALSE(isGlyph(item)) << trace;
        EXPECT_GE(shownCapitalHeight(item), 12.0) << trace;
    }

    // Each item stands within the first item of its path, the card it is written on.
    void expectWithinTheirCards(const QStringList& paths)
    {
        for (const QString& path : paths) {
            // For "slotCard1/slotTitle" the card is "slotCard1". Both rectangles are in scene
            // coordinates and move together when scrolled, so no scrolling is needed; touching the
            // card's edge still counts as inside.
            const QQuickItem* card = at(path.section(u'/', 0, 0));
            const QQuickItem* item = at(path);
            ASSERT_TRUE(card && item) << path.toStdString();
            EXPECT_TRUE(sceneRect(*card).contains(sceneRect(*item))) << path.toStdString();
        }
    }

    // Beside the user's MODs, made like `like`: one for another game version (a warning with a
    // version range) and one without an author (an error).
    void writeUntestedAndBrokenMods(const ModFiles& like)
    {
        // Call this between restartEngine() and startUp(), as the tests do, so the folders are
        // there when the game starts. Both copies replace the MOD json and the character, so
        // `like` may leave these empty; its events and portraits are what they share.
        const QString mods = platform.documentsDirectory() + "/Velmoria/mods/";
        ModFiles untested = like;
        untested.modJson = sampleModJson("untested");
        untested.modJson["min_game_version"] = "0.1.0";
        untested.modJson["max_game_version"] = "0.9.0";
        untested.character = sampleCharacterJson("untested");
        ModFolderWriter(mods + "untested").write(untested);
        ModFiles broken = like;
        broken.modJson = sampleModJson("broken");
        broken.modJson["author"] = "";
        broken.character = sampleCharacterJson("broken");
        ModFolderWriter(mods + "broken").write(broken);
    }

    // Rests the pointer on the middle of the item.
    void hover(const QQuickItem& item)
    {
        // The point must lie inside the window to reach the item, so scroll to the item first.
        const QPointF middle = sceneRect(item).center();
        // A move with no button held, sent straight to the window, so the result does not depend
        // on where the real pointer is.
        QMouseEvent move(QEvent::MouseMove, middle, harness->window().mapToGlobal(middle),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&harness->window(), &move);
        harness->settle();
    }

    // Declared before the harness and therefore destroyed after it, because the engine's image
    // provider uses this cache.
    ImageCache images;
    // Empty until the first show(), which replaces it on every call.
    std::optional<QmlHarness> harness;
};

// The values useLanguage() takes: English first, then Japanese.
constexpr bool languages[] = {false, true};

TEST_F(LegibilityViewTest, TheTitlesVersionNoticeAndMenu)
{
    for (const bool japanese : languages) {
        SCOPED_TRACE(japanese ? "ja" : "en");
        useLanguage(japanese);
        navigator.push(std::make_unique<HomeScreenState>(context));
        frames.presentFrame();
        show(*navigator.topScreen(), "HomeScreen");
        expectLegible(
            {"versionText", "makerNotice", "menuButton0/buttonLabel", "menuButton0/buttonIcon"});
        // Popped at the end of each pass, so the next language gets a newly built screen instead
        // of one made with the old localizations.
        navigator.pop();
        settle();
    }
}

TEST_F(LegibilityViewTest, TheBackArrowsOfTheMenuScreens)
{
    for (const bool japanese : languages) {
        SCOPED_TRACE(japanese ? "ja" : "en");
        useLanguage(japanese);
        navigator.push(std::make_unique<NewGameScreenState>(context));
        settle();
        show(*navigator.topScreen(), "NewGameScreen");
        expectLegible({"backButton/iconGlyph"});
        navigator.pop();

        navigator.push(screens.make(routes::settings, context));
        settle();
        show(*navigator.topScreen(), "SettingsScreen");
        expectLegible({"backButton/iconGlyph"});
        navigator.pop();
        settle();
    }
}

TEST_F(LegibilityViewTest, ModSelectionTilesCountAndStartButtonEnabledOrNot)
{
    // The MOD folders are written between the restart and startUp(), so that the started game
    // finds them and gives them tiles.
    restartEngine();
    const QString mods = platform.documentsDirectory() + "/Velmoria/mods/";
    // A user MOD, one for another game version and one with an error (no author).
    ModFiles user{sampleModJson("user"),
                  sampleCharacterJson("user"),
                  eventsFileJson({}),
                  {},
                  {"portraits/spring/casual/normal.png"}};
    ModFolderWriter(mods + "user").write(user);
    writeUntestedAndBrokenMods(user);
    startUp();

    for (const bool japanese : languages) {
        SCOPED_TRACE(japanese ? "ja" : "en");
        useLanguage(japanese);
        navigator.push(std::make_unique<CharacterSelectionScreenState>(
            context, protagonist(Gender::male), Season::spring));
        settle();
        auto& screen = *top<CharacterSelectionScreenState>();
        show(screen, "CharacterSelectionScreen");
        // One tile each for a shipped MOD, a sound user MOD, one with a warning and one with an
        // error, as their subtitles may be coloured differently.
        const QStringList tiles = {
            "modTile_heroine_kotori/tileName", "modTile_heroine_kotori/tileSubtitle",
            "modTile_user/tileSubtitle",       "modTile_untested/tileSubtitle",
            "modTile_broken/tileName",         "modTile_broken/tileSubtitle"};
        // The disabled half of the test rests on this: with no MOD selected the start button has
        // to be disabled while its label is measured.
        ASSERT_TRUE(screen.selectedModIds().isEmpty());
        expectLegible(QStringList{"backButton/iconGlyph", "instruction", "selectedCount",
                                  "characterSelectionStartButton/buttonLabel"} +
                      tiles);
        EXPECT_FALSE(at("characterSelectionStartButton")->isEnabled());

        screen.toggleMod("heroine_kotori");
        redraw();
        EXPECT_TRUE(at("characterSelectionStartButton")->isEnabled());
        // The tiles are measured again because heroine_kotori is now selected, and a selected tile
        // may be drawn on another background.
        expectLegible(QStringList{"characterSelectionStartButton/buttonLabel"} + tiles);
        navigator.pop();
        settle();
    }
}

TEST_F(LegibilityViewTest, ModManagementTabsFileDropdownAndButtonsEnabledOrNot)
{
    for (const bool japanese : languages) {
        SCOPED_TRACE(japanese ? "ja" : "en");
        useLanguage(japanese);
        ModManagementScreenState& screen = *open();
        show(screen, "ModManagementScreen");
        // Install before a package is chosen: the red box.
        runTask(scheduler, screen.installMod());
        redraw();
        expectLegible({"backButton/iconGlyph", "modTab0/tabLabel", "modTab1/tabLabel",
                       "selectFileButton/buttonLabel", "installButton/buttonLabel",
                       "errorBox/resultMessage"});

        // The file is set before the task runs, so the selector has its answer ready when the
        // screen asks. In the second language the same package is installed again and must succeed
        // again.
        fileSelector.choose(modPackage("ame"));
        runTask(scheduler, screen.selectModFile());
        redraw();
        expectLegible({"selectedFileName"});
        // While installing the buttons and the arrow are disabled.
        holdingPaths = true;
        // watchTask() starts the installation without running it to its end. With the paths held
        // it stays under way, which keeps the disabled look on screen long enough to measure.
        const auto installing = watchTask(screen.installMod());
        redraw();
        EXPECT_FALSE(at("installButton")->isEnabled());
        expectLegible({"backButton/iconGlyph", "selectFileButton/buttonLabel",
                       "installButton/buttonLabel", "installStatus"});
        releasePaths();
        settle();
        // Without a finished installation there is no success box, so the test stops here instead
        // of failing on a missing item.
        ASSERT_TRUE(installing->done);
        redraw();
        expectLegible({"successBox/resultMessage"});

        screen.selectTab(1);
        redraw();
        // No MOD has been chosen on this tab yet, so the button's label is measured disabled first
        // and enabled after chooseMod().
        EXPECT_FALSE(at("runCheckButton")->isEnabled());
        expectLegible({"modTab0/tabLabel", "modTab1/tabLabel", "modDropdown/dropdownShown",
                       "runCheckButton/buttonLabel"});
        screen.chooseMod(screen.modEntries().first().value);
        redraw();
        EXPECT_TRUE(at("runCheckButton")->isEnabled());
        expectLegible({"modDropdown/dropdownShown", "runCheckButton/buttonLabel"});
        navigator.pop();
        settle();
    }
}

TEST_F(LegibilityViewTest, SaveAndLoadCardsUsedAndFree)
{
    const GameState state =
        runTask(scheduler, game->operations().startNewGame({}, protagonist(Gender::female),
                                                           Season::summer, {"kotori"}));
    // Slot 1 gets a named save and the automatic slot another, while slot 2 is left free, so one
    // list shows used and free cards together.
    runTask(scheduler, game->operations().saveManager()->save(
                           1, state, QStringLiteral("Before the festival")));
    runTask(scheduler, game->operations().saveManager()->autoSave(state));
    // Lives outside the loop because the save screen only gets a QPointer to it; both passes have
    // popped their screens before it is destroyed.
    const std::unique_ptr<GameProvider> running = runningGame(state);
    const QStringList used = {"slotBadgeText", "slotTitle", "slotPlayer",
                              "slotDay",       "slotDate",  "slotVersion"};
    // Slot 2 is free, so only its badge, title and chevron are looked for, not the player, day,
    // date and version lines.
    QStringList cards = {"backButton/iconGlyph", "slotCard2/slotBadgeText", "slotCard2/slotTitle",
                         "slotCard2/slotChevron"};
    // "slotDay" becomes "slotCard1/slotDay" and "slotCardAuto/slotDay".
    for (const QString& line : used)
        cards << "slotCard1/" + line << "slotCardAuto/" + line;
    cards << "slotCard1/slotChevron"
          << "slotCardAuto/slotChevron";
    // The card lines that must also have tall capitals and stay within their card. Badges are left
    // out and chevrons too, since glyphs would fail expectTallLetters().
    QStringList lines;
    for (const char* line : {"slotTitle", "slotPlayer", "slotDay", "slotDate", "slotVersion"})
        lines << QStringLiteral("slotCard1/%1").arg(line)
              << QStringLiteral("slotCardAuto/%1").arg(line);

    for (const bool japanese : languages) {
        SCOPED_TRACE(japanese ? "ja" : "en");
        useLanguage(japanese);
        navigator.push(screens.make(routes::load, context));
        settle();
        show(*navigator.topScreen(), "LoadGameScreen");
        expectLegible(cards);
        expectTallLetters(lines);
        expectWithinTheirCards(lines);
        navigator.pop();
        settle();

        // The save screen is held to the same lists, so its cards have to use the same objectNames
        // as those of the load screen.
        navigator.push(
            std::make_unique<SaveGameScreenState>(context, QPointer<GameProvider>(running.get())));
        settle();
        show(*navigator.topScreen(), "SaveGameScreen");
        expectLegible(cards);
        expectTallLetters(lines);
        expectWithinTheirCards(lines);
        navigator.pop();
        settle();
    }
}

TEST_F(LegibilityViewTest, TheFindingsCardOfAModTileErrorsAndWarnings)
{
    restartEngine();
    // The empty json and character are never written: both MODs made from this replace them with
    // their own.
    writeUntestedAndBrokenMods(
        {{}, {}, eventsFileJson({}), {}, {"portraits/spring/casual/normal.png"}});
    startUp();

    for (const bool japanese : languages) {
        SCOPED_TRACE(japanese ? "ja" : "en");
        useLanguage(japanese);
        navigator.push(std::make_unique<CharacterSelectionScreenState>(
            context, protagonist(Gender::male), Season::spring));
        settle();
        show(*top<CharacterSelectionScreenState>(), "CharacterSelectionScreen");
        for (const char* mod : {"untested", "broken"}) {
            SCOPED_TRACE(mod);
            QQuickItem* icon = at(QStringLiteral("modTile_%1/tileAlert").arg(mod));
            ASSERT_NE(icon, nullptr);
            // hover() aims at the icon's place in the window, so a tile further down the list has
            // to be scrolled up first.
            scrollTo(*icon);
            hover(*icon);
            QQuickItem* card = at("validationAlertCard");
            ASSERT_NE(card, nullptr) << "no card over the tile";
            QList<QQuickItem*> texts;
            collectTexts(card, texts);
            // Icons in the card are dropped before the loop, where expectTallLetters() would
            // reject them.
            texts.removeIf([](const QQuickItem* text) { return isGlyph(*text); });
            // The title, a heading and at least one finding.
            EXPECT_GE(texts.size(), 3);
            for (const QQuickItem* text : std::as_const(texts)) {
                expectLegible(*text, text->objectName());
                expectTallLetters(*text, text->objectName());
            }
            // Takes the pointer off the icon, so the next MOD's card comes from hovering over its
            // own tile.
            hover(*at("instruction"));
        }
        navigator.pop();
        settle();
    }
}

TEST_F(LegibilityViewTest, TheNewBadgeOfALocationWithAnEvent)
{
    // The badge is a hint the player can switch off, so the setting is turned on before the screen
    // is made.
    runTask(scheduler, settings.setShowEventLocationHint(true));
    // Kotori waits in the classroom on the first morning.
    GameState state =
        runTask(scheduler, game->operations().startNewGame({}, protagonist(Gender::male),
                                                           Season::spring, {"kotori"}));
    state = state.copyWith({.currentTime = TimeOfDay::morning});
    const std::unique_ptr<GameProvider> running = runningGame(state);

    for (const bool japanese : languages) {
        SCOPED_TRACE(japanese ? "ja" : "en");
        useLanguage(japanese);
        navigator.push(std::make_unique<LocationSelectionScreenState>(
            context, QPointer<GameProvider>(running.get())));
        frames.presentFrame();
        settle();
        auto& screen = *top<LocationSelectionScreenState>();
        show(screen, "LocationSelectionScreen");
        const QList<LocationCard> cards = screen.locations();
        // The view numbers its cards by their place in locations(), so a classroom at index 2 is
        // looked for as "locationCard2/hintBadge". The -1 stays if it is not listed, and the
        // assertion then stops the test before the index is used.
        int hinted = -1;
        for (int i = 0; i < cards.size(); ++i) {
            if (cards[i].id == u"school_classroom")
                hinted = i;
        }
        ASSERT_GE(hinted, 0);
        const QString badge = QStringLiteral("locationCard%1/hintBadge").arg(hinted);
        expectLegible({badge});
        expectTallLetters({badge});
        // Also on a picked card's tint.
        screen.selectLocation(cards[hinted].id);
        redraw();
        expectLegible({badge});
        navigator.pop();
        settle();
    }
}

} // namespace
} // namespace velmoria::test
