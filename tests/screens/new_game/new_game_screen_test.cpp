#include "screens/new_game/new_game_screen.h"

#include "helpers/qt_printing.h"
#include "helpers/test_paths.h"
#include "screens/in_game_fixture.h"
#include "screens/new_game/character_selection_screen.h"
#include "screens/screen_fixture.h"
#include "screens/title/home_screen.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace velmoria::test {
namespace {

// The new-game screen over the shipped game, pushed above a stand-in for the title.
class NewGameScreenTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        startUp();
        navigator.push(std::make_unique<StandInScreen>(context));
        QObject::connect(&navigator, &Navigator::replaced, &navigator, [this] { ++replacements; });
    }

    // Pops down to the bottom screen and lets that finish before the base class takes down what
    // the screens were built on.
    void TearDown() override
    {
        navigator.popToFirst();
        settle();
        ScreenTest::TearDown();
    }

    // Replacements of the top screen so far.
    int replacements = 0;

    // The navigator owns the screen, so the returned reference holds until the screen is popped or
    // replaced; a successful start ends it.
    NewGameScreenState& open()
    {
        navigator.push(std::make_unique<NewGameScreenState>(context));
        settle();
        return *top<NewGameScreenState>();
    }

    QString settingsPath() const
    {
        return platform.documentsDirectory() + QStringLiteral("/Velmoria/settings.json");
    }

    // The directory is made first because QFile does not create missing parents. The file is
    // closed when it goes out of scope, so the text is on disk before a screen opens. A failed
    // ASSERT_TRUE leaves this helper but not the calling test.
    void writeSettings(const Json& settings) const
    {
        QDir().mkpath(platform.documentsDirectory() + QStringLiteral("/Velmoria"));
        QFile file(settingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(json::write(settings));
    }

    // A file that cannot be opened reads as an empty object, so contains() can be asked even when
    // nothing was ever stored.
    Json storedSettings() const
    {
        QFile file(settingsPath());
        if (!file.open(QIODevice::ReadOnly))
            return Json::object();
        return json::parseObject(file.readAll());
    }

    static Json lastUsed(const char* family, const char* given, const char* nick)
    {
        return Json{{"family_name", family}, {"given_name", given}, {"nickname", nick}};
    }

    // The order is family name, given name, nickname; the expected lists in the tests rely on it.
    static QStringList fields(const NewGameScreenState& screen)
    {
        return {screen.familyName(), screen.givenName(), screen.nickname()};
    }

    // Types the names and presses the button, then lets the click and the start run.
    void start(NewGameScreenState& screen, const QString& family, const QString& given,
               const QString& nick)
    {
        screen.setFamilyName(family);
        screen.setGivenName(given);
        screen.setNickname(nick);
        screen.pressStart();
        settle();
    }
};

TEST_F(NewGameScreenTest, NamesPrefillFromTheStoredEntryOfTheGenderElseFromTheDefaults)
{
    const struct {
        const char* name;
        // Null means that no settings file is written at all.
        Json settings;
        std::shared_ptr<const AppLocalizations> table;
        bool female;
        QStringList expected;
    } cases[] = {
        {"no settings file",
         Json(),
         std::make_shared<AppLocalizationsJa>(),
         false,
         {"朝倉", "悠真", "ゆうま"}},
        {"defaults in English",
         Json(),
         std::make_shared<AppLocalizationsEn>(),
         true,
         {"Asakura", "Chiharu", "Chiharu"}},
        {"a complete entry",
         Json{{"last_used_player_names", {{"male", lastUsed("山田", "太郎", "タロ")}}}},
         std::make_shared<AppLocalizationsEn>(),
         false,
         {"山田", "太郎", "タロ"}},
        {"an entry of the other gender",
         Json{{"last_used_player_names", {{"female", lastUsed("山田", "花子", "ハナ")}}}},
         std::make_shared<AppLocalizationsEn>(),
         false,
         {"Asakura", "Yuma", "Yuma"}},
        {"an entry without a nickname",
         Json{{"last_used_player_names", {{"male", lastUsed("山田", "太郎", "")}}}},
         std::make_shared<AppLocalizationsEn>(),
         false,
         {"Asakura", "Yuma", "Yuma"}},
        {"an entry without a family name",
         Json{{"last_used_player_names", {{"female", lastUsed("", "花子", "ハナ")}}}},
         std::make_shared<AppLocalizationsJa>(),
         true,
         {"朝倉", "千晴", "ちはる"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the entry written for the row before would prefill the rows that expect no
        // file.
        QFile::remove(settingsPath());
        if (!c.settings.is_null())
            writeSettings(c.settings);
        // Set before open(), so that the screen is built with the language of this row.
        context.localizations = c.table;
        NewGameScreenState& screen = open();
        // A new screen starts on male, so just the rows for female need a click.
        if (c.female) {
            screen.chooseGender(true);
            settle();
        }
        // An entry counts as a whole or not at all: with 山田 and 太郎 stored but an empty nickname,
        // all three fields come from the defaults (Asakura, Yuma, Yuma) instead of mixing the two
        // sources.
        EXPECT_EQ(fields(screen), c.expected);
        // The hints follow the configured defaults in the language.
        EXPECT_EQ(screen.familyNameHint(), c.table->localeName() == "ja" ? "朝倉" : "Asakura");
        navigator.pop();
        settle();
    }
}

TEST_F(NewGameScreenTest, WithoutConfiguredNamesTheFieldsKeepTheirTextAndTheHintsAreExamples)
{
    // The configuration is read during start-up, so the engine is restarted and the root exchanged
    // before startUp() runs again.
    restartEngine();
    AssetOverlay overlay({{"player_config.json", R"({"player_config": {}})"}});
    setAssetRoot(overlay.root());
    startUp();
    NewGameScreenState& screen = open();
    EXPECT_EQ(fields(screen), QStringList({"", "", ""}));
    EXPECT_EQ(QStringList({screen.familyNameHint(), screen.givenNameHint(), screen.nicknameHint()}),
              QStringList({"Yamada", "Taro", "e.g. Taro-chan"}));
    screen.setFamilyName("typed");
    // There is neither a stored entry nor a default to load for the other gender, so the switch
    // changes the gender and leaves the text alone.
    screen.chooseGender(true);
    settle();
    EXPECT_EQ(screen.familyName(), "typed");
    EXPECT_TRUE(screen.female());
    navigator.pop();
    settle();
    // The root goes back to the source tree while the overlay is still in scope, after the screen
    // has been popped.
    setAssetRoot(test::sourceDir());
}

TEST_F(NewGameScreenTest, ASwitchOfGenderReplacesWhatWasTyped)
{
    // With an entry for female alone, the first switch loads stored names and the switch back
    // falls to the defaults. The text typed under male does not return.
    writeSettings(Json{{"last_used_player_names", {{"female", lastUsed("星野", "美月", "みづ")}}}});
    NewGameScreenState& screen = open();
    screen.setFamilyName("typed");
    screen.chooseGender(true);
    settle();
    EXPECT_EQ(fields(screen), QStringList({"星野", "美月", "みづ"}));
    screen.setNickname("typed");
    screen.chooseGender(false);
    settle();
    EXPECT_EQ(fields(screen), QStringList({"Asakura", "Yuma", "Yuma"}));
}

TEST_F(NewGameScreenTest, ChoosingTheGenderAlreadySelectedKeepsWhatWasTyped)
{
    writeSettings(Json{{"last_used_player_names", {{"female", lastUsed("星野", "美月", "みづ")}}}});
    NewGameScreenState& screen = open();
    // Male comes first because the screen opens on it. The pass for female has to switch first,
    // and typing comes after that click has settled, or the prefill would overwrite it.
    for (const bool female : {false, true}) {
        SCOPED_TRACE(female ? "female" : "male");
        if (screen.female() != female) {
            screen.chooseGender(female);
            settle();
        }
        screen.setFamilyName("typed");
        screen.setGivenName("by");
        screen.setNickname("hand");
        screen.chooseGender(female);
        // Twice before the first click has played: the second finds the gender unchanged too.
        screen.chooseGender(female);
        settle();
        EXPECT_EQ(screen.female(), female);
        EXPECT_EQ(fields(screen), QStringList({"typed", "by", "hand"}));
    }
}

TEST_F(NewGameScreenTest, ANameIsBlankWhenOnlyUnicodeSpacesAreLeft)
{
    // The ideographic space U+3000 and the no-break space U+00A0 count as blank. The zero-width
    // space U+200B does not, since Unicode does not class it as white space, although it is just
    // as invisible.
    const struct {
        const char* text;
        bool blank;
    } cases[] = {
        {"", true},        {" ", true},  {"\u3000\u3000", true}, {"\t\n", true},
        {"\u00A0", true},  {"a", false}, {" a ", false},         {"\u3000花\u3000", false},
        {"\u200B", false},
    };
    NewGameScreenState& screen = open();
    // The other two names are filled, so the nickname alone decides each row.
    screen.setFamilyName("a");
    screen.setGivenName("b");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        screen.setNickname(QString::fromUtf8(c.text));
        EXPECT_EQ(screen.canStart(), !c.blank);
        EXPECT_EQ(screen.startEnabled(), !c.blank);
    }
}

TEST_F(NewGameScreenTest, WithoutSeasonsNothingIsChosenAndStartStaysDisabled)
{
    restartEngine();
    QFile shipped(test::sourceDir() + QStringLiteral("/assets/configs/game_config.json"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    Json config = json::parseObject(shipped.readAll());
    // Starts from the shipped configuration and empties this one list, so the missing seasons are
    // the sole difference.
    config["available_seasons"] = Json::array();
    AssetOverlay overlay({{"game_config.json", json::write(config)}});
    setAssetRoot(overlay.root());
    startUp();
    NewGameScreenState& screen = open();
    EXPECT_TRUE(screen.seasons().isEmpty());
    EXPECT_EQ(screen.selectedSeason(), std::nullopt);
    EXPECT_EQ(screen.selectedSeasonId(), "");
    EXPECT_FALSE(screen.canStart());
    // All three names are given, which leaves the missing season as the reason for the start to be
    // refused.
    start(screen, "a", "b", "c");
    EXPECT_EQ(top<NewGameScreenState>(), &screen);
    navigator.pop();
    settle();
    setAssetRoot(test::sourceDir());
}

TEST_F(NewGameScreenTest, TheSeasonsAreOfferedInTheirOrderAndTheFirstIsChosen)
{
    NewGameScreenState& screen = open();
    ASSERT_EQ(screen.seasons().size(), 4);
    EXPECT_EQ(screen.seasons()[2].id, "autumn");
    EXPECT_EQ(screen.seasons()[2].label, "Autumn");
    EXPECT_EQ(screen.selectedSeason(), Season::spring);
    screen.chooseSeason("winter");
    settle();
    EXPECT_EQ(screen.selectedSeason(), Season::winter);
    // An unknown id keeps the current choice. Winter was chosen before it, so a fall back to the
    // first season, spring, would show here.
    screen.chooseSeason("monsoon");
    settle();
    EXPECT_EQ(screen.selectedSeason(), Season::winter);
}

TEST_F(NewGameScreenTest, StartStoresTheTrimmedNamesForTheGenderAndHandsThePlayerOn)
{
    // The language and the male entry are there to show that a start merges its names into the
    // file and does not write it anew.
    writeSettings(Json{{"language", "en"},
                       {"last_used_player_names", {{"male", lastUsed("朝倉", "悠真", "ゆう")}}}});
    NewGameScreenState& screen = open();
    screen.chooseGender(true);
    screen.chooseSeason("summer");
    // The switch of gender must finish before names are typed, because its prefill replaces the
    // fields.
    settle();
    const int replacedBefore = replacements;
    start(screen, "\u3000 星野 ", " 美月\t", " みづ ");

    ASSERT_EQ((replacements - replacedBefore), 1);
    auto* selection = top<CharacterSelectionScreenState>();
    ASSERT_NE(selection, nullptr);
    // The whole player is compared, so the grade, which the test never enters, has to be filled in
    // by the start as well.
    Player expected;
    expected.familyName = "星野";
    expected.givenName = "美月";
    expected.nickname = "みづ";
    expected.gender = Gender::female;
    expected.gradeEn = "2nd-year high school student";
    EXPECT_EQ(selection->player(), expected);
    EXPECT_EQ(selection->season(), Season::summer);

    // The other gender's entry and the other settings stay.
    const Json stored = storedSettings();
    EXPECT_EQ(stored["language"], "en");
    EXPECT_EQ(stored["last_used_player_names"]["female"], lastUsed("星野", "美月", "みづ"));
    EXPECT_EQ(stored["last_used_player_names"]["male"], lastUsed("朝倉", "悠真", "ゆう"));

    // Back at the title, the next new game prefills per gender.
    navigator.pop();
    settle();
    NewGameScreenState& next = open();
    EXPECT_EQ(fields(next), QStringList({"朝倉", "悠真", "ゆう"}));
    next.chooseGender(true);
    settle();
    EXPECT_EQ(fields(next), QStringList({"星野", "美月", "みづ"}));
}

TEST_F(NewGameScreenTest, ABlankFieldAtStartShowsItsMessageAndNothingIsStored)
{
    const struct {
        const char* name;
        std::shared_ptr<const AppLocalizations> table;
        QStringList messages;
    } cases[] = {
        {"en",
         std::make_shared<AppLocalizationsEn>(),
         {"Please enter family name", "", "ニックネームを入力してください"}},
        {"ja",
         std::make_shared<AppLocalizationsJa>(),
         {"姓を入力してください", "", "ニックネームを入力してください"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        context.localizations = c.table;
        NewGameScreenState& screen = open();
        EXPECT_EQ(screen.familyNameMessage(), "");
        const int replacedBefore = replacements;
        // The names are complete when the button is pressed; two are cleared while the click
        // sound starts, and the check reads them after it.
        screen.pressStart();
        screen.setFamilyName(" ");
        screen.setNickname("");
        settle();
        EXPECT_EQ((replacements - replacedBefore), 0);
        EXPECT_EQ(top<NewGameScreenState>(), &screen);
        // The given name kept its prefill, so its message stays empty while the two cleared fields
        // report theirs.
        EXPECT_EQ(QStringList({screen.familyNameMessage(), screen.givenNameMessage(),
                               screen.nicknameMessage()}),
                  c.messages);
        EXPECT_FALSE(storedSettings().contains("last_used_player_names"));
        // Typing does not take the messages back; the next attempt does.
        screen.setFamilyName("星野");
        EXPECT_EQ(screen.familyNameMessage(), c.messages[0]);
        navigator.pop();
        settle();
    }
}

TEST_F(NewGameScreenTest, ASecondPressWhileTheStartRunsReplacesNothingMore)
{
    NewGameScreenState& screen = open();
    const int replacedBefore = replacements;
    screen.pressStart();
    // Comes before settle(), while the first press is still waiting to be carried out.
    screen.pressStart();
    settle();
    EXPECT_EQ((replacements - replacedBefore), 1);
    EXPECT_NE(top<CharacterSelectionScreenState>(), nullptr);
    EXPECT_EQ(navigator.depth(), 2);
}

TEST_F(NewGameScreenTest, AStartGoesOnWhenTheNamesCannotBeStored)
{
    NewGameScreenState& screen = open();
    // Fails the paths after the screen has opened, so that storing the names is what meets the
    // failure.
    platform.setPathsFailing(true);
    start(screen, "a", "b", "c");
    // Restored before settingsPath() is used below, as that asks the platform for the documents
    // directory.
    platform.setPathsFailing(false);
    ASSERT_NE(top<CharacterSelectionScreenState>(), nullptr);
    EXPECT_EQ(top<CharacterSelectionScreenState>()->player().familyName, "a");
    EXPECT_FALSE(QFile::exists(settingsPath()));
}

TEST_F(NewGameScreenTest, TheTitlesNewGameEntryPushesTheScreenAndBackReturns)
{
    navigator.popToFirst();
    navigator.pushReplacement(std::make_unique<HomeScreenState>(context));
    settle();
    frames.presentFrame();
    settle();
    auto* home = top<HomeScreenState>();
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(home->titleViewShown());
    home->activateMenuButton(0);
    settle();
    NewGameScreenState* screen = top<NewGameScreenState>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(navigator.depth(), 2);
    screen->handleBackRequest();
    settle();
    // Comparing pointers shows that the same title stayed beneath the screen and was not built
    // again.
    EXPECT_EQ(top<HomeScreenState>(), home);
}

} // namespace
} // namespace velmoria::test
