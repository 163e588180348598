/*
 * Checks the functions that turn a scene value and a game state into what the event screen draws:
 * the background, the three portrait slots, their placement and tint, the text box and the width
 * of the name tag. No interpreter runs and no layer object is made; newGame builds a state,
 * background and slotInputs join it with the managers of the started game, and the result is
 * compared field by field. Most tests walk a table of named cases and then check what the table
 * cannot express. The states are separate values, so one test can hold several players, places and
 * times side by side over a single running game.
 */
#include "screens/event/scene/event_scene_rules.h"

#include "core/background_manager.h"
#include "core/character_manager.h"
#include "core/location_manager.h"
#include "core/mod_manager.h"
#include "core/shipped_game_fixture.h"
#include "helpers/qt_printing.h"
#include "models/errors.h"
#include "models/scene_kinds.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <functional>

namespace velmoria::test {
namespace {

// The rules of the event screen's layers over the shipped game: its locations, backgrounds,
// characters and MODs.
class EventSceneRules : public ShippedGameTest {
protected:
    // The base set-up goes first and startUp second. The helpers below reach the managers through
    // game, so they may be called only once both have run.
    void SetUp() override
    {
        ShippedGameTest::SetUp();
        startUp();
    }

    // Runs the start of the game to its end on the scheduler, then replaces only the time and the
    // place in a copy. The place is not checked on the way, which is how a test gets a state
    // standing at "nowhere". The season is spring in each state made here, and the portrait paths
    // and the CG test depend on that.
    GameState newGame(Gender gender, const QString& location = QStringLiteral("rooftop"),
                      TimeOfDay time = TimeOfDay::morning)
    {
        const GameState start = runTask(
            scheduler, game->operations().startNewGame({}, protagonist(gender), Season::spring,
                                                       {"kotori", "shiori", "sota"}));
        return start.copyWith({.currentTime = time, .currentLocation = location});
    }

    // Looks up the character and the MOD by the same id, but the MOD also by the player's gender:
    // "player" with a female state leads to the player_female folder. Both lookups may come back
    // empty, as for "ghost", and are passed on as they are, so that the rule itself has to cope
    // with a missing character or MOD.
    SceneBackgroundData background(const std::optional<QString>& value, const GameState& state,
                                   const QString& characterId = QStringLiteral("shiori"),
                                   bool isEndingEvent = false)
    {
        const std::optional<Character> character =
            game->operations().characterManager()->getCharacter(characterId);
        const std::optional<CharacterMod> mod =
            eventModFor(game->operations().modManager(), characterId, state.player.gender);
        return sceneBackground(value, {.backgrounds = game->backgroundManager(),
                                       .locations = *game->operations().locationManager(),
                                       .state = state,
                                       .eventCharacter = character,
                                       .eventMod = mod,
                                       .isEndingEvent = isEndingEvent});
    }

    // The design height stays 1080 whatever canvas is given. With the default canvas the two are
    // equal, so one design unit is one canvas unit and the expected rectangles can be read
    // directly.
    PortraitSlotInputs slotInputs(const GameState& state, QSizeF canvas = {1920, 1080})
    {
        return {.characters = *game->operations().characterManager(),
                .mods = game->operations().modManager(),
                .locations = *game->operations().locationManager(),
                .state = state,
                .config = builtInPortraits,
                .canvas = canvas,
                .designHeight = 1080};
    }

    // The built-in defaults, not the shipped file's.
    const PortraitConfig builtInPortraits{};

    // The text holds two placeholders, so each message shows at once how a known name and a
    // variable are filled in. For the male state, which sets no mood, the second becomes empty and
    // "陽太、" remains; for the female state it gives "陽菜、happy".
    static DialogueScene line(std::optional<QString> character,
                              std::optional<QString> nameDisplay = std::nullopt)
    {
        DialogueScene scene;
        scene.character = std::move(character);
        scene.nameDisplay = std::move(nameDisplay);
        scene.text = QStringLiteral("{{player.given_name}}、{{var.mood}}");
        return scene;
    }
};

// Portrait effects with only what the change sets.
PortraitEffects effects(const std::function<void(PortraitEffects&)>& change)
{
    // Starts from default effects, so a field the change leaves alone counts as not given. That
    // differs from giving 0: an offsetY of 0 replaces the default 450, while an untouched one
    // keeps it.
    PortraitEffects given;
    change(given);
    return given;
}

// The first image the view tries, or "" when it goes straight to the placeholder.
QString firstImage(const BackgroundViewData& view)
{
    // The list of images may be empty, and first() on an empty list is not allowed, hence the test
    // before it.
    return view.images().isEmpty() ? QString() : view.images().first();
}

TEST_F(EventSceneRules, TheBackgroundValueResolvesToTheEventsImageOrALocation)
{
    // These states must be named variables that live as long as the table, because its rows hold
    // references to them and not copies.
    const GameState male = newGame(Gender::male);
    const GameState other = newGame(Gender::other);
    const GameState female = newGame(Gender::female);
    const GameState nowhere = newGame(Gender::male, QStringLiteral("nowhere"));
    const GameState evening = newGame(Gender::male, QStringLiteral("rooftop"), TimeOfDay::evening);
    const struct {
        const char* name;
        // The value takes one of several forms. With "cg:" it names an entry in the character's
        // gallery, and a failed lookup keeps the current location. With a slash or a backslash it
        // is a path inside the event's MOD, and without a MOD the classroom is used. Otherwise it
        // is a location id, and an unknown one also gives the classroom. Without a value the
        // current location is used, or black in an ending.
        std::optional<QString> value;
        const GameState& state;
        QString characterId;
        bool ending;
        // The event's own image (its end), and the background beneath it.
        QString image;
        // Filled even when the event has its own image, so there is something to draw beneath it.
        // For "cg:shiori_rooftop" on the rooftop this is the rooftop picture.
        QString fallback;
        bool tinted;
    } cases[] = {
        {"none: the current location", std::nullopt, male, "shiori", false, "",
         "assets/backgrounds/rooftop.jpg", false},
        {"none at a tinted time", std::nullopt, evening, "shiori", false, "",
         "assets/backgrounds/rooftop_evening.jpg", true},
        {"none in an ending: black", std::nullopt, male, "shiori", true, "", "", false},
        {"none at an unknown place: grey", std::nullopt, nowhere, "shiori", false, "", "", false},
        {"the character's CG", "cg:shiori_rooftop", male, "shiori", false,
         "heroine_shiori/cg/rooftop.jpg", "assets/backgrounds/rooftop.jpg", false},
        {"a CG the character lacks", "cg:kotori_stall", male, "shiori", false, "",
         "assets/backgrounds/rooftop.jpg", false},
        {"another character's CG", "cg:shiori_rooftop", male, "kotori", false, "",
         "assets/backgrounds/rooftop.jpg", false},
        {"an unregistered character's CG", "cg:shiori_rooftop", male, "ghost", false, "",
         "assets/backgrounds/rooftop.jpg", false},
        {"a picture of the event's MOD", "cg/planetarium.jpg", male, "shiori", false,
         "heroine_shiori/cg/planetarium.jpg", "assets/backgrounds/rooftop.jpg", false},
        {"a backslash path", "cg\\planetarium.jpg", male, "shiori", false,
         "heroine_shiori/cg\\planetarium.jpg", "assets/backgrounds/rooftop.jpg", false},
        {"a path of the female player's MOD", "images/x.png", female, "player", false,
         "player_female/images/x.png", "assets/backgrounds/rooftop.jpg", false},
        {"a path without a MOD: the classroom", "images/x.png", male, "ghost", false, "",
         "assets/backgrounds/school_classroom.png", false},
        {"a location", "library", male, "shiori", false, "", "assets/backgrounds/library.jpg",
         false},
        {"a location at a tinted time", "library", evening, "shiori", false, "",
         "assets/backgrounds/library_evening.jpg", true},
        {"my room, male", "my_room", male, "shiori", false, "",
         "assets/backgrounds/my_room_male.png", false},
        {"my room, gender other", "my_room", other, "shiori", false, "",
         "assets/backgrounds/my_room_female.png", false},
        {"an unknown location: the classroom", "nowhere", male, "shiori", false, "",
         "assets/backgrounds/school_classroom.png", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SceneBackgroundData data = background(c.value, c.state, c.characterId, c.ending);
        // The key is the script's value untouched, whatever it resolved to: a CG that was not
        // found still has its "cg:" key, and the backslash path keeps its backslash. Only a
        // missing value becomes "default".
        EXPECT_EQ(data.key, c.value.value_or("default"));
        // The shipped MODs lie under a folder that depends on the machine, so only the end of the
        // path is compared. Every string ends with an empty one, so a row expecting no image needs
        // the exact comparison.
        if (c.image.isEmpty())
            EXPECT_EQ(data.image, "");
        else
            EXPECT_TRUE(data.image.endsWith(c.image)) << data.image.toStdString();
        EXPECT_EQ(firstImage(data.fallback), c.fallback);
        EXPECT_EQ(data.fallback.tinted(), c.tinted);
    }

    // The two placeholders: black for an ending, grey for an unknown current place.
    EXPECT_EQ(background(std::nullopt, male, "shiori", true).fallback.color(), QColor(Qt::black));
    // The table sees "" as the first image for both placeholders and cannot tell them apart; the
    // colour does.
    EXPECT_EQ(background(std::nullopt, nowhere).fallback.color(), QColor::fromRgba(0xFF9E9E9E));
    EXPECT_FALSE(background(std::nullopt, nowhere).fallback.gradient());
}

TEST_F(EventSceneRules, ACgWithoutAPathForTheSeasonFailsTheBackground)
{
    // This state is in spring, while the CG below has a path for summer only. Since the character,
    // the gallery entry and the MOD are all present, the path for the season is the one thing that
    // can be missing. Unlike an unknown CG, which falls back to the location, this one throws.
    const GameState state = newGame(Gender::male);
    Character character;
    character.id = QStringLiteral("mika");
    CgMetadata beach;
    beach.id = QStringLiteral("beach");
    beach.path = Json{{"summer", "cg/beach.png"}};
    character.cgGallery = OrderedMap<QString, CgMetadata>{{QStringLiteral("beach"), beach}};
    CharacterMod mod;
    mod.modPath = QStringLiteral("/mods/mika");
    const std::optional<Character> registered = character;
    const std::optional<CharacterMod> found = mod;
    const SceneBackgroundInputs inputs{.backgrounds = game->backgroundManager(),
                                       .locations = *game->operations().locationManager(),
                                       .state = state,
                                       .eventCharacter = registered,
                                       .eventMod = found};
    EXPECT_THROW(sceneBackground(QStringLiteral("cg:beach"), inputs), VelmoriaException);
}

TEST_F(EventSceneRules, EachSlotShowsTheFirstRegisteredCharacterStandingThere)
{
    const GameState state = newGame(Gender::male);
    // Uniform is the default clothing here because most rows are about something else. A row
    // passes nullopt to test the "default" part of the key.
    const auto display = [](QString emotion, CharacterPosition position,
                            std::optional<QString> clothing = QStringLiteral("uniform"),
                            std::optional<PortraitEffects> effects = std::nullopt) {
        return CharacterDisplay{.emotion = std::move(emotion),
                                .position = position,
                                .clothing = std::move(clothing),
                                .effects = std::move(effects)};
    };
    using P = CharacterPosition;
    const struct {
        const char* name;
        CharacterDisplays displays;
        CharacterPosition slot;
        // The parts are character, emotion, clothing, scale, x offset, y offset and opacity,
        // joined by hyphens. A negative offset brings its own sign, so a scale of 2 and an x
        // offset of -12.25 read "2.0--12.25".
        QString key;
        QString image;
    } cases[] = {
        {"nobody", {}, P::left, "empty-left", ""},
        {"someone elsewhere", {{"shiori", display("smile", P::right)}}, P::left, "empty-left", ""},
        {"an unregistered character",
         {{"ghost", display("smile", P::center)}},
         P::center,
         "empty-center",
         ""},
        {"the defaults and the character's scale",
         {{"shiori", display("smile", P::center)}},
         P::center,
         "shiori-smile-uniform-1.24-0.0-450.0-1.0",
         "heroine_shiori/portraits/spring/uniform/smile.png"},
        {"the configuration's scale",
         {{"kotori", display("smile", P::right)}},
         P::right,
         "kotori-smile-uniform-1.7-0.0-450.0-1.0",
         "heroine_kotori/portraits/spring/"},
        {"no emotion: normal, no clothing: default",
         {{"shiori", display("", P::left, std::nullopt)}},
         P::left,
         "shiori-normal-default-1.24-0.0-450.0-1.0",
         "heroine_shiori/portraits/"},
        {"two at the left: the first",
         {{"kotori", display("smile", P::left)}, {"shiori", display("sad", P::left)}},
         P::left,
         "kotori-smile-uniform-1.7-0.0-450.0-1.0",
         "heroine_kotori/portraits/spring/"},
        {"effects in the key",
         {{"shiori", display("sad", P::left, QStringLiteral("uniform"), effects([](auto& e) {
                                 e.scale = 2;
                                 e.opacity = 0.5;
                                 e.offsetX = -12.25;
                                 e.offsetY = 0;
                             }))}},
         P::left,
         "shiori-sad-uniform-2.0--12.25-0.0-0.5",
         "heroine_shiori/portraits/spring/uniform/sad.png"},
        {"opacity 0 empties the slot",
         {{"shiori", display("sad", P::left, QStringLiteral("uniform"),
                             effects([](auto& e) { e.opacity = 0; }))},
          {"kotori", display("smile", P::left)}},
         P::left,
         "empty-left",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The empty third argument means that the image's size is not known yet. The slot is
        // chosen before opacity is looked at: in the last row Shiori comes first with opacity 0,
        // and the slot stays empty although Kotori also stands at the left.
        const PortraitSlotData slot = portraitSlot(c.displays, c.slot, {}, slotInputs(state));
        EXPECT_EQ(slot.key, c.key);
        EXPECT_EQ(slot.shown, !c.image.isEmpty());
        // Part of the path is enough, as some rows leave the clothing folder or the file open. An
        // empty slot has no path to match, so its key and its shown flag decide.
        EXPECT_TRUE(slot.image.contains(c.image)) << slot.image.toStdString();
        // Placed only once the image's size is known.
        EXPECT_TRUE(slot.geometry.isEmpty());
    }

    // When the first at the left leaves, the second takes its place.
    CharacterDisplays both{{"kotori", display("smile", P::left)},
                           {"shiori", display("sad", P::left)}};
    // The displays keep the order in which they were added, and removing one leaves the order of
    // the rest, so Shiori is now the first at the left.
    both.remove(QStringLiteral("kotori"));
    EXPECT_EQ(portraitSlot(both, P::left, {}, slotInputs(state)).key,
              "shiori-sad-uniform-1.24-0.0-450.0-1.0");
}

TEST_F(EventSceneRules, KeyNumbersAlwaysHaveADecimalDigit)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {{1.7, "1.7"}, {0, "0.0"},       {450, "450.0"}, {1, "1.0"},
                 {-3, "-3.0"}, {0.125, "0.125"}, {1.24, "1.24"}};
    for (const auto& c : cases)
        EXPECT_EQ(keyNumber(c.value), c.text) << c.value;
    EXPECT_EQ(portraitKey("a", "b", std::nullopt, 1.7, 0, 450, 1), "a-b-default-1.7-0.0-450.0-1.0");
    EXPECT_EQ(emptySlotKey(CharacterPosition::right), "empty-right");
}

TEST_F(EventSceneRules, APortraitStandsInItsBandByItsSlotThenScalesAndMoves)
{
    // The band is 1.4 times the design height, 1512 for 1080, but no higher than the canvas. The
    // image is shrunk to fit the canvas width and the band, never enlarged, and centred in the
    // band's height. Across, the free width is shared by the slot: 1920 - 540 leaves 1380, half is
    // 690, and the left slot takes 0.3 of that, 207, the right one 1.7, 1173.
    const struct {
        const char* name;
        QSizeF image;
        QSizeF canvas;
        CharacterPosition slot;
        QRectF box;
    } cases[] = {
        {"left", {540, 1080}, {1920, 1080}, CharacterPosition::left, {207, 0, 540, 1080}},
        {"center", {540, 1080}, {1920, 1080}, CharacterPosition::center, {690, 0, 540, 1080}},
        {"right", {540, 1080}, {1920, 1080}, CharacterPosition::right, {1173, 0, 540, 1080}},
        {"shrunk to the band",
         {1200, 2400},
         {1920, 1080},
         CharacterPosition::center,
         {690, 0, 540, 1080}},
        {"shrunk to the width",
         {3840, 1080},
         {1920, 1080},
         CharacterPosition::center,
         {0, 270, 1920, 540}},
        {"never enlarged, centred in the band",
         {600, 900},
         {1920, 1080},
         CharacterPosition::center,
         {660, 90, 600, 900}},
        {"a wide canvas",
         {540, 1080},
         {2520, 1080},
         CharacterPosition::right,
         {(2520 - 540) / 2.0 * 1.7, 0, 540, 1080}},
        {"a canvas as high as the band",
         {540, 1080},
         {1920, 1512},
         CharacterPosition::center,
         {690, 216, 540, 1080}},
        {"a canvas higher than the band",
         {540, 1080},
         {1920, 1600},
         CharacterPosition::center,
         {690, 88 / 2.0 * 1.1 + 216, 540, 1080}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The last argument places the band on a canvas higher than itself. At 1600 there are 88
        // left over, and half of that times 1.1 is 48.4; the image then lies 216 lower, centred in
        // the band, at 264.4. On lower canvases nothing is left over and the argument has no
        // effect.
        const QRectF box = portraitBox(c.image, c.canvas, 1080, slotAlignmentX(c.slot), 0.1);
        EXPECT_NEAR(box.x(), c.box.x(), 1e-9);
        EXPECT_NEAR(box.y(), c.box.y(), 1e-9);
        EXPECT_NEAR(box.width(), c.box.width(), 1e-9);
        EXPECT_NEAR(box.height(), c.box.height(), 1e-9);
    }

    // The defaults: 1.7 about the centre reaches 378 above the canvas; 450 down it spans 72..1908.
    const QRectF box = portraitBox({540, 1080}, {1920, 1080}, 1080, 0.0, 0.1);
    // The centre of the box, (960, 540), stays fixed while 540 x 1080 grows to 918 x 1836, so the
    // left edge is 960 - 459 = 501 and the top 540 - 918 = -378. The offset is added after scaling
    // and is not scaled itself.
    EXPECT_EQ(portraitRect(box, 1.7, 0, 0), QRectF(501, -378, 918, 1836));
    const QRectF shown = portraitRect(box, 1.7, 0, 450);
    EXPECT_DOUBLE_EQ(shown.top(), 72);
    EXPECT_DOUBLE_EQ(shown.bottom(), 1908);
    EXPECT_EQ(portraitRect(box, 1, -100, 0), QRectF(590, 0, 540, 1080));
}

TEST_F(EventSceneRules, ASizedSlotIsPlacedOnTheCanvas)
{
    const GameState state = newGame(Gender::male);
    const CharacterDisplays displays{
        {"kotori", CharacterDisplay{.emotion = "smile",
                                    .position = CharacterPosition::left,
                                    .clothing = std::nullopt,
                                    .effects = std::nullopt}}};
    // The same call as for an unsized slot, now with the image's size. It joins the two steps
    // tested above: the box by slot, then the scale and the offsets of the configuration, as
    // Kotori has no scale of her own.
    const PortraitSlotData slot =
        portraitSlot(displays, CharacterPosition::left, QSizeF(540, 1080), slotInputs(state));
    // In numbers, the box's centre is (477, 540), so the portrait is 918 x 1836 with its corner at
    // (18, 72).
    EXPECT_EQ(slot.geometry, portraitRect(QRectF(207, 0, 540, 1080), 1.7, 0, 450));
}

TEST_F(EventSceneRules, PortraitFactorsAreBrightnessTimesTheSceneOrTimeTint)
{
    // Morning has no entry and so no tint. The night entry has text where a number belongs; the
    // morning and evening rows pass with it in the map, so an entry is read only when its own time
    // is asked for.
    const OrderedMap<TimeOfDay, Json> filters{
        {TimeOfDay::evening, Json{{"color", "#FF8040"}, {"intensity", 0.5}, {"brightness", 0.5}}},
        {TimeOfDay::night, Json{{"intensity", "strong"}}}};
    const float evening = 0.7f; // (0.5 - 1) x 0.6 + 1
    // Blends from white towards the colour: strength 0 gives 1 and strength 1 gives the colour's
    // channel. The strength is half the stated intensity, so the evening's 0.5 enters as 0.25. Its
    // green channel is then about 0.502 x 0.25 + 0.75 = 0.875, and times 0.7 about 0.613.
    const auto channel = [](double c, double s) { return float(c * s + (1 - s)); };
    const struct {
        const char* name;
        std::optional<PortraitEffects> effects;
        TimeOfDay time;
        QVector3D factors;
    } cases[] = {
        {"nothing", std::nullopt, TimeOfDay::morning, {1, 1, 1}},
        {"brightness",
         effects([](auto& e) { e.brightness = 0.5; }),
         TimeOfDay::morning,
         {0.5, 0.5, 0.5}},
        {"brightness clamped",
         effects([](auto& e) { e.brightness = 3; }),
         TimeOfDay::morning,
         {2, 2, 2}},
        {"brightness clamped below",
         effects([](auto& e) { e.brightness = -1; }),
         TimeOfDay::morning,
         {0, 0, 0}},
        {"the scene's colour",
         effects([](auto& e) {
             // At full intensity the strength is 0.5, so red stays 1 while green and blue fall
             // only to 0.5, not to 0.
             e.color = "#FF0000";
             e.colorIntensity = 1;
         }),
         TimeOfDay::morning,
         {1, 0.5, 0.5}},
        {"brightness times colour",
         effects([](auto& e) {
             e.brightness = 0.5;
             e.color = "FF0000";
             e.colorIntensity = 1;
         }),
         TimeOfDay::morning,
         {0.5, 0.25, 0.25}},
        {"the colour's own brightness",
         effects([](auto& e) {
             // Intensity 0 takes the colour out and leaves its brightness alone: (2 - 1) x 0.6 + 1
             // = 1.6. This brightness is softened, whereas the plain one above multiplies as it
             // stands, within 0 to 2.
             e.color = "#FFFFFF";
             e.colorIntensity = 0;
             e.colorBrightness = 2;
         }),
         TimeOfDay::morning,
         {1.6f, 1.6f, 1.6f}},
        {"the time of day's filter",
         std::nullopt,
         TimeOfDay::evening,
         {channel(1, 0.25) * evening, channel(0x80 / 255.0, 0.25) * evening,
          channel(0x40 / 255.0, 0.25) * evening}},
        {"a colour without intensity leaves the filter",
         effects([](auto& e) { e.color = "#FF0000"; }),
         TimeOfDay::evening,
         {channel(1, 0.25) * evening, channel(0x80 / 255.0, 0.25) * evening,
          channel(0x40 / 255.0, 0.25) * evening}},
        {"the scene's colour over the filter",
         effects([](auto& e) {
             // The scene's colour replaces the filter as a whole, its brightness too: red stays at
             // 1 and is not lowered to the evening's 0.7.
             e.color = "#FF0000";
             e.colorIntensity = 1;
         }),
         TimeOfDay::evening,
         {1, 0.5, 0.5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QVector3D factors = portraitFactors(c.effects, filters, c.time);
        EXPECT_NEAR(factors.x(), c.factors.x(), 1e-5);
        EXPECT_NEAR(factors.y(), c.factors.y(), 1e-5);
        EXPECT_NEAR(factors.z(), c.factors.z(), 1e-5);
    }

    // A script's colour that is not hexadecimal and a filter that cannot be read fail.
    EXPECT_THROW(portraitFactors(effects([](auto& e) {
                                     // The intensity has to be set here, because a colour without
                                     // one leaves the tint to the time of day.
                                     e.color = "#GG0000";
                                     e.colorIntensity = 1;
                                 }),
                                 std::nullopt, TimeOfDay::morning),
                 FormatException);
    EXPECT_THROW(portraitFactors(std::nullopt, filters, TimeOfDay::night), FormatException);
}

TEST_F(EventSceneRules, TheSpeakerGivesTheNameTagAndTheColours)
{
    const GameState male = newGame(Gender::male);
    // Only this state has variables. The male one leaves them unset, which shows that an unknown
    // variable turns into nothing and not into its placeholder.
    const GameState female =
        newGame(Gender::female)
            .copyWith(
                {.variables = OrderedMap<QString, Json>{{"mood", "happy"}, {"nick", "Shii"}}});
    // Blue and pink follow the speaker's gender. An unregistered id has none to look up, so
    // "npc_female" gets pink by its id and "clerk" blue. A name_display changes the name alone:
    // the "Mysterious girl" keeps Shiori's pink.
    const QColor blueBorder = QColor::fromRgba(0xFF64B5F6), blueText = QColor::fromRgba(0xFFB3E5FC);
    const QColor pinkBorder = QColor::fromRgba(0xFFF48FB1), pinkText = QColor::fromRgba(0xFFF8BBD0);
    const QColor white = Qt::white;
    const struct {
        const char* name;
        DialogueScene scene;
        const GameState& state;
        // The language decides the order of the protagonist's names: family name first in "ja",
        // given name first in "en".
        QString language;
        QString speaker;
        QColor border;
        QColor text;
        QString message;
    } cases[] = {
        {"narration", line(std::nullopt), male, "ja", "", white, white, "陽太、"},
        {"the male protagonist", line("player"), male, "ja", "春野 陽太", blueBorder, blueText,
         "陽太、"},
        {"the female protagonist in English", line("player"), female, "en", "陽菜 春野", pinkBorder,
         pinkText, "陽菜、happy"},
        {"the protagonist's own name is not replaced", line("player", "{{var.nick}}"), female, "ja",
         "春野 陽菜", pinkBorder, pinkText, "陽菜、happy"},
        {"a registered heroine", line("shiori"), male, "ja", "白瀬 しおり", pinkBorder, pinkText,
         "陽太、"},
        {"a registered hero", line("sota"), female, "ja", "鳴海 颯太", blueBorder, blueText,
         "陽菜、happy"},
        {"name_display first", line("shiori", "Mysterious girl"), male, "en", "Mysterious girl",
         pinkBorder, pinkText, "陽太、"},
        {"an unregistered npc_female", line("npc_female"), male, "ja", "npc_female", pinkBorder,
         pinkText, "陽太、"},
        {"another unregistered id", line("clerk"), male, "ja", "clerk", blueBorder, blueText,
         "陽太、"},
        {"a variable in the name", line("clerk", "{{var.nick}}"), female, "ja", "Shii", blueBorder,
         blueText, "陽菜、happy"},
        {"an unset variable in the name", line("clerk", "<{{var.nick}}>"), male, "ja", "<>",
         blueBorder, blueText, "陽太、"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The scene goes in as a pointer because there may be none, and it may be of another kind,
        // as the two checks after the loop show.
        const TextBoxData box =
            textBox(&c.scene, *game->operations().characterManager(), c.state, c.language);
        EXPECT_TRUE(box.shown);
        EXPECT_EQ(box.speakerName, c.speaker);
        EXPECT_EQ(box.nameBorderColor, c.border);
        EXPECT_EQ(box.textColor, c.text);
        EXPECT_EQ(box.message, c.message);
    }

    // Only a dialogue line has a box.
    EXPECT_FALSE(textBox(nullptr, *game->operations().characterManager(), male, "ja").shown);
    const EndScene end;
    EXPECT_FALSE(textBox(&end, *game->operations().characterManager(), male, "ja").shown);
}

TEST(EventSceneNameTag, IsAsWideAsTheNameWithinEightyAndTheWindowLessEighty)
{
    // The upper limit is the window less 80, 1800 for 1880. In a narrow window that limit drops
    // below the minimum, 150 - 80 = 70, and the minimum of 80 wins, so the limits must not be
    // handed to a plain clamp, which needs them in order.
    const struct {
        double needed;
        double window;
        double width;
    } cases[] = {{30, 1880, 80},     {80, 1880, 80},  {500, 1880, 500}, {1800, 1880, 1800},
                 {5000, 1880, 1800}, {5000, 150, 80}, {30, 100, 80}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(nameTagWidth(c.needed, c.window), c.width)
            << c.needed << " in " << c.window;
}

} // namespace
} // namespace velmoria::test
