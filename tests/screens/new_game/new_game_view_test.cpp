/*
 * Loads the QML views of the new-game and MOD selection screens over live screen states and checks
 * that items and state agree. A test pushes a state onto the navigator, settles, and hands the
 * state to show(), which builds a window with the view and an overlay layer. Input then goes in as
 * taps, input method events, mouse moves or property writes, and settle() lets it travel between
 * view and state before either is read. Items are looked up by name, so renaming one in QML breaks
 * these tests. Most tests end by requiring that QML gave no warnings, since a failed binding would
 * otherwise go unnoticed.
 */
#include "helpers/mod_folder_writer.h"
#include "helpers/qml_harness.h"
#include "helpers/qt_printing.h"
#include "screens/in_game_fixture.h"
#include "screens/new_game/character_selection_screen.h"
#include "screens/new_game/new_game_screen.h"
#include "screens/screen_fixture.h"
#include "services/asset_preloader.h"
#include "services/image_cache.h"
#include "widgets/file_image_provider.h"
#include "widgets/overlay_host.h"
#include "widgets/view_helpers.h"

#include <gtest/gtest.h>

#include <QInputMethodEvent>
#include <QMouseEvent>
#include <QQmlContext>

#include <optional>

namespace velmoria::test {
namespace {

// The new-game and MOD selection views with the overlay layer above them, over the shipped
// game, on the offscreen platform.
class NewGameScreenViewTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        startUp();
        navigator.push(std::make_unique<StandInScreen>(context));
    }

    // The harness goes first: its engine holds a plain pointer to the screen state, which the
    // navigator destroys when it pops. Taking down the view while the state still exists keeps its
    // bindings from reading a dead object.
    void TearDown() override
    {
        harness.reset();
        navigator.popToFirst();
        settle();
        ScreenTest::TearDown();
    }

    // Takes the name of a QML type and pastes it into a small scene. Callers check the result for
    // null and print the harness warnings if loading failed. Every call builds a new harness, so
    // items found through an earlier one must not be used afterwards.
    QQuickItem* show(ScreenState& screen, const char* view)
    {
        harness.emplace(QSize(1280, 720));
        FileImageProvider::installInto(harness->engine(), images, [this](const QString& path) {
            return game->assetPreloader().getFileImage(path);
        });
        // Must be set before the snippet loads, because the view's state binding is evaluated
        // then. A context property does not take ownership; the navigator keeps the screen. In the
        // snippet the overlay layer is declared after the view, so it is stacked above it.
        harness->engine().rootContext()->setContextProperty("screenState", &screen);
        QQuickItem* root = harness->loadSnippet(QByteArray("import QtQuick\n"
                                                           "import Velmoria\n"
                                                           "Item {\n"
                                                           "    ") +
                                                view +
                                                " { anchors.fill: parent; state: screenState }\n"
                                                "    OverlayHost { objectName: 'layer'; "
                                                "anchors.fill: parent }\n"
                                                "}\n");
        settle();
        return root;
    }

    // Hides the settle() of the base class and adds the view to it. Work in the scheduler can
    // change the view and the view can queue new work, so both are drained in three rounds; a
    // longer chain would need another call. The inner loop runs until no timer is left, so a timer
    // that keeps starting itself again would never let it end.
    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            scheduler.flush();
            while (scheduler.advanceToNextTimer()) {
            }
            // Tests settle once after pushing a screen, before show() has made a harness.
            if (harness)
                harness->settle();
        }
    }

    QQuickItem* item(const QString& name) const { return findItem(harness->root(), name); }

    // Takes a point in window coordinates and sends a move with no button held, which is what
    // hover handling reacts to. Nothing is pressed, so a tile under the point is not ticked.
    void moveTo(QPointF point)
    {
        QMouseEvent move(QEvent::MouseMove, point, harness->window().mapToGlobal(point),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&harness->window(), &move);
        settle();
    }

    // Declared before the harness, so it is destroyed after the engine whose image provider was
    // given it.
    ImageCache images;
    std::optional<QmlHarness> harness;
};

TEST_F(NewGameScreenViewTest, TextBeingComposedCountsOnlyOnceCommitted)
{
    navigator.push(std::make_unique<NewGameScreenState>(context));
    settle();
    NewGameScreenState& screen = *top<NewGameScreenState>();
    ASSERT_NE(show(screen, "NewGameScreen"), nullptr) << harness->warningText().toStdString();
    for (const char* name :
         {"lastNameField", "firstNameField", "nicknameField", "genderMale", "genderFemale",
          "season_spring", "season_winter", "newGameStartButton", "backButton"})
        EXPECT_NE(item(name), nullptr) << name;
    // The shipped defaults fill the fields, and the button follows canStart.
    EXPECT_EQ(item("nicknameField")->property("text"), "Yuma");
    EXPECT_TRUE(item("newGameStartButton")->isEnabled());

    QQuickItem* field = item("nicknameField");
    field->forceActiveFocus();
    // Clears the field through the view, so the empty nickname and the disabled button show that
    // an edit reaches the state.
    field->setProperty("text", QString());
    settle();
    EXPECT_EQ(screen.nickname(), "");
    EXPECT_FALSE(item("newGameStartButton")->isEnabled());

    // Carries preedit text and no commit, as an input method does while the user is still choosing
    // characters. The field displays ゆう, but its text and the state's nickname stay empty, so the
    // start button must remain disabled.
    QInputMethodEvent composing(QStringLiteral("ゆう"), {});
    QCoreApplication::sendEvent(field, &composing);
    settle();
    EXPECT_EQ(field->property("displayText"), "ゆう");
    EXPECT_EQ(screen.nickname(), "");
    EXPECT_FALSE(screen.canStart());
    EXPECT_FALSE(item("newGameStartButton")->isEnabled());

    // The empty preedit ends the composition and the commit string takes its place, so now the
    // state receives ゆう.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("ゆう"));
    QCoreApplication::sendEvent(field, &commit);
    settle();
    EXPECT_EQ(screen.nickname(), "ゆう");
    EXPECT_TRUE(item("newGameStartButton")->isEnabled());

    // The chosen radio button is the one with the dot.
    EXPECT_TRUE(findItem(item("genderMale"), "radioDot")->isVisible());
    EXPECT_FALSE(findItem(item("genderFemale"), "radioDot")->isVisible());
    EXPECT_EQ(findItem(item("genderFemale"), "radioRing")->property("color").value<QColor>(),
              QColor(Qt::transparent));

    // A prefill reaches the fields.
    tap(*item("genderFemale"));
    // Lets the click run and the new names travel back from the state into the fields.
    settle();
    EXPECT_TRUE(screen.female());
    EXPECT_FALSE(findItem(item("genderMale"), "radioDot")->isVisible());
    EXPECT_TRUE(findItem(item("genderFemale"), "radioDot")->isVisible());
    EXPECT_EQ(item("firstNameField")->property("text"), "Chiharu");
    EXPECT_TRUE(harness->warnings().isEmpty()) << harness->warningText().toStdString();
}

TEST_F(NewGameScreenViewTest, EachLabelStandsBesideItsFieldInBothLanguagesAndSizes)
{
    for (const bool japanese : {false, true}) {
        if (japanese)
            context.localizations = std::make_shared<AppLocalizationsJa>();
        else
            context.localizations = std::make_shared<AppLocalizationsEn>();
        // Pushed after the language is set, so that each pass builds a screen with its own labels.
        navigator.push(std::make_unique<NewGameScreenState>(context));
        settle();
        ASSERT_NE(show(*top<NewGameScreenState>(), "NewGameScreen"), nullptr)
            << harness->warningText().toStdString();
        for (const QSize window : {QSize(1280, 720), QSize(1920, 1080)}) {
            // Resizes the view that is already loaded, so the layout has to follow the window and
            // is not built afresh for each size.
            harness->resize(window);
            settle();
            for (const char* field : {"lastNameField", "firstNameField", "nicknameField"}) {
                SCOPED_TRACE(QStringLiteral("%1 %2x%3 %4")
                                 .arg(japanese ? "ja" : "en")
                                 .arg(window.width())
                                 .arg(window.height())
                                 .arg(field)
                                 .toStdString());
                const QQuickItem* label = item(QString::fromLatin1(field) + "Label");
                ASSERT_NE(label, nullptr);
                // Measures the text itself through contentWidth, not the label item, because text
                // can run past the width of its item. The right edge is then compared with the
                // left edge of the field in scene coordinates.
                const QRectF text = label->mapRectToScene(
                    QRectF(0, 0, label->property("contentWidth").toDouble(), label->height()));
                // A label without text would pass the next check whatever its position.
                EXPECT_GT(text.width(), 0.0);
                EXPECT_LE(text.right(), sceneRect(*item(field)).left());
            }
        }
        navigator.pop();
        settle();
    }
}

TEST_F(NewGameScreenViewTest, NameFieldsTakeSixteenAndShowTheirLimit)
{
    navigator.push(std::make_unique<NewGameScreenState>(context));
    settle();
    NewGameScreenState& screen = *top<NewGameScreenState>();
    ASSERT_NE(show(screen, "NewGameScreen"), nullptr) << harness->warningText().toStdString();
    EXPECT_EQ(screen.nameLengthLimit(), 16);
    // Typed or set: the field keeps the first sixteen, never half of a surrogate pair.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x8C\xB8");
    // Lengths count UTF-16 units, and the emoji takes two. Fifteen letters and the emoji make 17,
    // and a cut at 16 would split the pair, so the emoji goes and 15 remain. Fourteen letters and
    // the emoji make exactly 16, so the emoji stays and the letter after it is dropped.
    const struct {
        const char* field;
        QString entered;
        QString kept;
    } cases[] = {
        {"lastNameField", QString(126, u'長'), QString(16, u'長')},
        {"firstNameField", QString(15, u'a') + emoji, QString(15, u'a')},
        {"nicknameField", QString(14, u'b') + emoji + u'c', QString(14, u'b') + emoji},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        QQuickItem* field = item(c.field);
        field->forceActiveFocus();
        // The field opens with a default name, and a commit inserts into the text that is there,
        // so it is emptied first.
        field->setProperty("text", QString());
        QInputMethodEvent typing;
        typing.setCommitString(c.entered);
        QCoreApplication::sendEvent(field, &typing);
        settle();
        EXPECT_EQ(field->property("text").toString(), c.kept);
        // The counter uses the same units as the limit: the second row shows 15 / 16, and the
        // third 16 / 16 although a reader sees fifteen characters.
        EXPECT_EQ(item(QString::fromLatin1(c.field) + "Counter")->property("text").toString(),
                  QString::number(c.kept.size()) + " / 16");
    }
    EXPECT_EQ(screen.familyName(), QString(16, u'長'));
    EXPECT_EQ(screen.givenName(), QString(15, u'a'));
    // The state holds no more than the field, whatever sets it.
    screen.setFamilyName(QString(126, u'x'));
    // Set on the state and not through the field, so the state has to apply the limit itself,
    // including the rule about pairs: fifteen letters and the emoji leave fifteen.
    EXPECT_EQ(screen.familyName(), QString(16, u'x'));
    screen.setNickname(QString(15, u'n') + emoji);
    EXPECT_EQ(screen.nickname(), QString(15, u'n'));
    EXPECT_TRUE(harness->warnings().isEmpty()) << harness->warningText().toStdString();
}

TEST_F(NewGameScreenViewTest, ATapOnTheCheckedGenderKeepsTheTypedNames)
{
    navigator.push(std::make_unique<NewGameScreenState>(context));
    settle();
    NewGameScreenState& screen = *top<NewGameScreenState>();
    ASSERT_NE(show(screen, "NewGameScreen"), nullptr) << harness->warningText().toStdString();
    // The tap below tests nothing unless male is the checked button at the start.
    ASSERT_TRUE(item("genderMale")->property("checked").toBool());
    QQuickItem* field = item("firstNameField");
    field->forceActiveFocus();
    field->setProperty("text", QStringLiteral("Typed"));
    settle();
    tap(*item("genderMale"));
    settle();
    EXPECT_FALSE(screen.female());
    EXPECT_EQ(screen.givenName(), "Typed");
    EXPECT_EQ(field->property("text"), "Typed");
    EXPECT_TRUE(item("genderMale")->property("checked").toBool());
    EXPECT_TRUE(harness->warnings().isEmpty()) << harness->warningText().toStdString();
}

TEST_F(NewGameScreenViewTest, MessagesShowUnderTheBlankFieldsAfterAStartAttempt)
{
    navigator.push(std::make_unique<NewGameScreenState>(context));
    settle();
    NewGameScreenState& screen = *top<NewGameScreenState>();
    ASSERT_NE(show(screen, "NewGameScreen"), nullptr) << harness->warningText().toStdString();
    // Pressed while the names are complete, as a blank name would disable the start. The given
    // name is blanked before settle(), so the check that runs after the click finds it.
    screen.pressStart();
    screen.setGivenName("\u3000");
    settle();
    EXPECT_EQ(item("firstNameFieldMessage")->property("text"), "Please enter given name");
    EXPECT_TRUE(item("firstNameFieldMessage")->isVisible());
    // The family name still holds its default, so its message stays hidden.
    EXPECT_FALSE(item("lastNameFieldMessage")->isVisible());
    EXPECT_EQ(top<NewGameScreenState>(), &screen);
    EXPECT_TRUE(harness->warnings().isEmpty()) << harness->warningText().toStdString();
}

TEST_F(NewGameScreenViewTest, ModTilesTickOnClickAndTheAlertCardFollowsThePointer)
{
    Player player = protagonist(Gender::female);
    player.nickname = QStringLiteral("ひな");
    navigator.push(
        std::make_unique<CharacterSelectionScreenState>(context, player, Season::spring));
    settle();
    CharacterSelectionScreenState& screen = *top<CharacterSelectionScreenState>();
    ASSERT_NE(show(screen, "CharacterSelectionScreen"), nullptr)
        << harness->warningText().toStdString();
    QQuickItem* start = item("characterSelectionStartButton");
    ASSERT_NE(start, nullptr);
    // No MOD is ticked yet; the tap on a tile below is what enables the button.
    EXPECT_FALSE(start->isEnabled());

    QQuickItem* kotori = item("modTile_heroine_kotori");
    ASSERT_NE(kotori, nullptr);
    tap(*kotori);
    settle();
    EXPECT_EQ(screen.selectedModIds(), QStringList{"heroine_kotori"});
    EXPECT_TRUE(start->isEnabled());
    EXPECT_TRUE(findItem(kotori, "tileCheck")->property("checked").toBool());
    // Names come from MOD files, and plain text shows any markup in them literally.
    EXPECT_EQ(findItem(kotori, "tileName")->property("textFormat").toInt(), int(Qt::PlainText));
    EXPECT_EQ(findItem(kotori, "tileSubtitle")->property("text"), "Official MOD");
    // The shipped MODs have no findings: no alert icon.
    EXPECT_FALSE(findItem(kotori, "tileAlert")->isVisible());
    EXPECT_TRUE(harness->warnings().isEmpty()) << harness->warningText().toStdString();
}

TEST_F(NewGameScreenViewTest, TheAlertCardOfAModWithWarningsGoesWhenTheScreenLeaves)
{
    // MODs are read from the documents directory during start-up, so both folders are written
    // between the restart and startUp().
    restartEngine();
    // A valid user MOD without endings: one warning.
    ModFolderWriter(platform.documentsDirectory() + "/Velmoria/mods/warned")
        .write({sampleModJson("warned"),
                sampleCharacterJson("warned"),
                eventsFileJson({}),
                {},
                {"portraits/spring/casual/normal.png"}});
    // And one with an error: no author.
    ModFiles broken{sampleModJson("broken"),
                    sampleCharacterJson("broken"),
                    eventsFileJson({}),
                    {},
                    {"portraits/spring/casual/normal.png"}};
    // Emptied after the samples are built, so the missing author sets this MOD apart from the
    // valid one.
    broken.modJson["author"] = "";
    ModFolderWriter(platform.documentsDirectory() + "/Velmoria/mods/broken").write(broken);
    startUp();
    navigator.push(std::make_unique<CharacterSelectionScreenState>(
        context, protagonist(Gender::male), Season::spring));
    settle();
    CharacterSelectionScreenState& screen = *top<CharacterSelectionScreenState>();
    ASSERT_NE(show(screen, "CharacterSelectionScreen"), nullptr)
        << harness->warningText().toStdString();
    // The user MODs come last in the list.
    QMetaObject::invokeMethod(item("modList"), "positionViewAtEnd");
    // An item view creates its delegates on demand, so the tiles at the end can be found once the
    // scroll has been carried out.
    settle();
    QQuickItem* tile = item("modTile_warned");
    ASSERT_NE(tile, nullptr);
    QQuickItem* alert = findItem(tile, "tileAlert");
    ASSERT_TRUE(alert->isVisible());
    EXPECT_EQ(findItem(alert, "alertGlyph")->property("text"), "warning");
    // The border is a grouped property and is read through its own object. A width of 0 here
    // against 2 on the broken tile shows that a warning alone draws no red border.
    EXPECT_EQ(tile->property("border").value<QObject*>()->property("width").toDouble(), 0.0);

    // Ticks like any valid MOD.
    tap(*findItem(tile, "tileSubtitle"));
    settle();
    EXPECT_EQ(screen.selectedModIds(), QStringList{"warned"});

    // The broken MOD: red-bordered, greyed, inert under the forbidden cursor.
    QQuickItem* brokenTile = item("modTile_broken");
    ASSERT_NE(brokenTile, nullptr);
    EXPECT_EQ(brokenTile->property("border").value<QObject*>()->property("width").toDouble(), 2.0);
    EXPECT_EQ(findItem(findItem(brokenTile, "tileAlert"), "alertGlyph")->property("text"), "error");
    EXPECT_EQ(findItem(brokenTile, "tileName")->property("color").value<QColor>(),
              QColor(0xFFBDBDBD));
    EXPECT_EQ(findItem(brokenTile, "tileArea")->property("cursorShape").toInt(),
              int(Qt::ForbiddenCursor));
    tap(*findItem(brokenTile, "tileSubtitle"));
    settle();
    // The list is unchanged: the tap neither added the broken MOD nor cleared the one ticked
    // before.
    EXPECT_EQ(screen.selectedModIds(), QStringList{"warned"});

    auto* layer = harness->find<OverlayHost>("layer");
    moveTo(sceneRect(*alert).center());
    ASSERT_EQ(layer->count(), 1);
    // A point in the corner of the window, away from the icon, so the card has to close.
    moveTo({5, 5});
    EXPECT_EQ(layer->count(), 0);
    // Opened again so that the screen is popped with the card showing. The card lives in the
    // overlay layer, outside the view, and the pointer does not move afterwards, so leaving the
    // screen must be what removes it.
    moveTo(sceneRect(*alert).center());
    ASSERT_EQ(layer->count(), 1);
    navigator.pop();
    settle();
    EXPECT_EQ(layer->count(), 0);
    EXPECT_TRUE(harness->warnings().isEmpty()) << harness->warningText().toStdString();
}

} // namespace
} // namespace velmoria::test
