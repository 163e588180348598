/*
 * Pins down how placeholders in texts turn into the player's names and the game's variables. Most
 * tests run a table of cases through replacePlayerPlaceholders, which knows only the player forms,
 * or replaceAllPlaceholders, which handles variables as well. The last test applies both kinds to
 * a whole character. The loops name the current row with SCOPED_TRACE, since a failure would
 * otherwise not tell which case it came from.
 */
#include "core/player_text_replacer.h"
#include "helpers/qt_printing.h"

#include <gtest/gtest.h>

#include <optional>

namespace velmoria {
namespace {

// The nickname has three meaningful states: nullopt falls back to the given name, an empty string
// counts as a nickname, and other text is used as it is.
Player protagonist(Gender gender, std::optional<QString> nickname)
{
    Player player;
    player.familyName = QStringLiteral("山田");
    player.givenName = QStringLiteral("花子");
    player.nickname = std::move(nickname);
    player.gender = gender;
    return player;
}

// Replaces only the two names, so nickname and gender pass through. Without a nickname, its forms
// give "Anna".
Player english(Gender gender, std::optional<QString> nickname = std::nullopt)
{
    Player player = protagonist(gender, std::move(nickname));
    player.familyName = QStringLiteral("Smith");
    player.givenName = QStringLiteral("Anna");
    return player;
}

// Each placeholder runs three times: in Japanese, then in English for a male and a female player.
// Japanese appends the honorific to the name, while English drops kun and chan and turns san into
// "Mr." or "Ms.", the only form here that depends on gender.
TEST(PlayerTextReplacer, TheNinePlayerFormsInBothLanguages)
{
    struct Case {
        const char* placeholder;
        const char* japanese;
        const char* englishMale;
        const char* englishFemale;
    };
    // Japanese with the nickname "はな"; English without a nickname.
    const Case cases[] = {
        {"{{player.full_name}}", "山田 花子", "Anna Smith", "Anna Smith"},
        {"{{player.family_name}}", "山田", "Smith", "Smith"},
        {"{{player.given_name}}", "花子", "Anna", "Anna"},
        {"{{player.nickname}}", "はな", "Anna", "Anna"},
        {"{{player.family_name_san}}", "山田さん", "Mr. Smith", "Ms. Smith"},
        {"{{player.given_name_kun}}", "花子くん", "Anna", "Anna"},
        {"{{player.given_name_chan}}", "花子ちゃん", "Anna", "Anna"},
        {"{{player.nickname_kun}}", "はなくん", "Anna", "Anna"},
        {"{{player.nickname_chan}}", "はなちゃん", "Anna", "Anna"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placeholder);
        // The brackets around the placeholder show that neighbouring text survives the
        // replacement.
        const QString text = QStringLiteral("「") + c.placeholder + QStringLiteral("」");
        EXPECT_EQ(PlayerTextReplacer::replacePlayerPlaceholders(
                      text, protagonist(Gender::female, QStringLiteral("はな")), "ja"),
                  QStringLiteral("「") + c.japanese + QStringLiteral("」"));
        EXPECT_EQ(PlayerTextReplacer::replacePlayerPlaceholders(text, english(Gender::male), "en"),
                  QStringLiteral("「") + c.englishMale + QStringLiteral("」"));
        EXPECT_EQ(
            PlayerTextReplacer::replacePlayerPlaceholders(text, english(Gender::female), "en"),
            QStringLiteral("「") + c.englishFemale + QStringLiteral("」"));
    }
}

TEST(PlayerTextReplacer, NicknamesHonorificsAndGenders)
{
    struct Case {
        const char* name;
        Player player;
        const char* language;
        const char* text;
        const char* expected;
    };
    // An empty nickname does not fall back, so its kun form is the bare "くん". A placeholder must
    // match exactly: "{{player.given_name}" lacks a brace and stays. In "{{{player.given_name}}}"
    // the inner pair of braces on each side is used up and the outer ones remain, giving "{Anna}".
    const Case cases[] = {
        {"no nickname: the given name", protagonist(Gender::male, std::nullopt), "ja",
         "{{player.nickname_kun}}", "花子くん"},
        {"an empty nickname stays empty", protagonist(Gender::female, ""), "ja",
         "[{{player.nickname}}|{{player.nickname_kun}}|{{player.nickname_chan}}]",
         "[|くん|ちゃん]"},
        {"other gender is addressed as Ms.", english(Gender::other), "en",
         "{{player.family_name_san}}", "Ms. Smith"},
        {"unspecified gender is addressed as Ms.", english(Gender::unspecified), "en",
         "{{player.family_name_san}}", "Ms. Smith"},
        {"any language but ja is English", english(Gender::male), "fr",
         "{{player.given_name_kun}} {{player.full_name}}", "Anna Anna Smith"},
        {"every occurrence", english(Gender::male, "Ace"), "en",
         "{{player.nickname}}, {{player.nickname}}!", "Ace, Ace!"},
        {"a misspelt form stays", english(Gender::male), "en",
         "{{player.givenname}} {{player.given_name}", "{{player.givenname}} {{player.given_name}"},
        {"a brace before a placeholder", english(Gender::male), "en", "{{{player.given_name}}}",
         "{Anna}"},
        {"no placeholder", english(Gender::male), "en", "Plain {text} {{here}}",
         "Plain {text} {{here}}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlayerTextReplacer::replacePlayerPlaceholders(c.text, c.player, c.language),
                  c.expected);
    }
}

TEST(PlayerTextReplacer, VariablesByTheirTextForm)
{
    // One variable for each kind of JSON value, plus a name with underscores and a digit.
    const OrderedMap<QString, Json> variables{{"gift", "a ribbon"},
                                              {"count", 3},
                                              {"met", true},
                                              {"ratio", 2.5},
                                              {"list", Json::array({1, "a"})},
                                              {"gone", nullptr},
                                              {"under_score_9", "ok"}};
    struct Case {
        const char* text;
        const char* expected;
    };
    // Strings appear without quotes and a list as compact JSON. A null variable and one that was
    // never set both become empty text. A name that is empty or contains a hyphen or space is no
    // placeholder at all, so "{{var.a-b}}" stays as typed while "{{var.unset}}" vanishes.
    const Case cases[] = {
        {"{{var.gift}}", "a ribbon"},
        {"{{var.count}} times", "3 times"},
        {"{{var.met}}", "true"},
        {"{{var.ratio}}", "2.5"},
        {"{{var.list}}", R"([1,"a"])"},
        {"[{{var.gone}}]", "[]"},
        {"[{{var.unset}}]", "[]"},
        {"{{var.under_score_9}}", "ok"},
        {"{{var.}}", "{{var.}}"},
        {"{{var.a-b}}", "{{var.a-b}}"},
        {"{{var.gift }}", "{{var.gift }}"},
        {"{{player.given_name}} got {{var.gift}}", "Anna got a ribbon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PlayerTextReplacer::replaceAllPlaceholders(c.text, english(Gender::female),
                                                             variables, "en"),
                  c.expected);
    }
    // Only the player placeholders without variables.
    EXPECT_EQ(
        PlayerTextReplacer::replacePlayerPlaceholders("{{var.gift}}", english(Gender::male), "en"),
        "{{var.gift}}");
}

TEST(PlayerTextReplacer, TextThatAReplacementBringsInStaysAsTyped)
{
    Player typed = english(Gender::male);
    // The given name looks like a variable and the family name like the given-name placeholder, so
    // a second look at inserted text would show.
    typed.givenName = QStringLiteral("{{var.secret}}");
    typed.familyName = QStringLiteral("{{player.given_name}}");
    const OrderedMap<QString, Json> variables{{"secret", "leaked"},
                                              {"quote", "{{player.family_name}}"}};

    // Replaced text is not scanned again. The given name puts in "{{var.secret}}" and the family
    // name "{{player.given_name}}", and both stay; replacing the player forms first and the
    // variables in a later pass would print "leaked".
    EXPECT_EQ(PlayerTextReplacer::replaceAllPlaceholders(
                  "Hi {{player.given_name}} {{player.family_name}}", typed, variables, "en"),
              "Hi {{var.secret}} {{player.given_name}}");
    // The same holds for a placeholder that a variable's value brings in.
    EXPECT_EQ(PlayerTextReplacer::replaceAllPlaceholders("{{var.quote}}", typed, variables, "en"),
              "{{player.family_name}}");
}

TEST(PlayerTextReplacer, APersonalisedCharacterChangesOnlyItsNamesAndDescriptions)
{
    Character kotori;
    kotori.id = QStringLiteral("kotori");
    kotori.familyNameJa = QStringLiteral("{{player.family_name}}の妹");
    kotori.givenNameJa = QStringLiteral("ことり");
    kotori.familyNameEn = QStringLiteral("{{player.family_name_san}}'s sister");
    kotori.givenNameEn = QStringLiteral("Kotori");
    kotori.descriptionJa = QStringLiteral("{{player.nickname_chan}}の幼なじみ。{{var.town}}育ち。");
    kotori.descriptionEn = QStringLiteral("Friend of {{player.nickname}} from {{var.town}}.");
    // This hobby and the event title below contain placeholders that must come through unchanged.
    kotori.hobbyEn = QStringList{"Calling {{player.given_name}}"};
    kotori.initialStats.insert("male", Json{{"affection", 10}, {"relationship", "friend"}});
    kotori.initialRelationship = Relationship::friend_;
    EventDefinition visit;
    visit.id = QStringLiteral("visit");
    visit.titleEn = QStringLiteral("{{player.given_name}} visits");
    kotori.events = {visit};

    // This player has Japanese names only, and they are used for the English fields too. The field
    // decides the rules: familyNameEn gets the English honorific and becomes "Ms. 山田's sister",
    // while descriptionJa gets "はなちゃん".
    const Player player = protagonist(Gender::female, QStringLiteral("はな"));
    const Character copy =
        PlayerTextReplacer::replaceCharacterPlaceholders(kotori, player, {{"town", "港町"}});
    EXPECT_EQ(copy.familyNameJa, "山田の妹");
    EXPECT_EQ(copy.givenNameJa, "ことり");
    EXPECT_EQ(copy.familyNameEn, "Ms. 山田's sister");
    EXPECT_EQ(copy.descriptionJa, "はなちゃんの幼なじみ。港町育ち。");
    EXPECT_EQ(copy.descriptionEn, "Friend of はな from 港町.");
    // Other texts are not personalised, and everything else is shared.
    EXPECT_EQ(copy.hobbyEn, kotori.hobbyEn);
    EXPECT_EQ(copy.events[0].titleEn, "{{player.given_name}} visits");
    EXPECT_EQ(copy.id, "kotori");
    // Only "male" has an entry in initialStats, so the loop compares one gender with an entry and
    // one without.
    for (const Gender gender : {Gender::male, Gender::female}) {
        EXPECT_EQ(copy.getInitialRelationshipForPlayer(gender),
                  kotori.getInitialRelationshipForPlayer(gender));
        EXPECT_EQ(copy.getInitialStatsForPlayer(gender), kotori.getInitialStatsForPlayer(gender));
    }
}

} // namespace
} // namespace velmoria
