/*
 * Checks how Character, CgMetadata and BgmMetadata are read from JSON, answer lookups and are
 * written back. Most tests start from a minimal valid object, set or remove keys on it, pass the
 * result to fromJson and compare fields, getters or toJson output; the failure tests catch the
 * exception and match its type or message. Larger tests loop over a table of cases, with
 * SCOPED_TRACE naming the row when an expectation fails. The tests share only constant tables and
 * helper functions, so they can run in any order, and only the first one reads a fixture from
 * disk.
 */
#include "helpers/qt_printing.h"
#include "helpers/test_paths.h"
#include "models/character.h"
#include "models/errors.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <variant>

namespace velmoria {
namespace {

Json fixture(const char* name)
{
    QFile file(test::sourceDir() + QStringLiteral("/tests/fixtures/models/") + QLatin1String(name));
    // Throwing fails the calling test at once, with the fixture's name in the report, so no test
    // goes on with an empty document.
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing fixture " + std::string(name));
    return json::parseObject(file.readAll());
}

// The keys every character file must hold, and nothing else.
Json minimalCharacter()
{
    // The required keys get values as empty as reading accepts, so a test that changes one key
    // sees the effect of that key alone. Both genders need a relationship_type here, because
    // reading fails when either is missing.
    return json::parseObject(R"({"id": "c", "age": 16, "portraits": {}, "gender": "male",
        "relationship_type": {"male": "romance", "female": "romance"},
        "initial_stats": {}, "stat_ranges": {}})");
}

// The minimal character with the keys of `extra` set over it; a key whose value is the text
// "<absent>" is removed.
Json characterWith(const char* extra)
{
    Json object = minimalCharacter();
    // Held in a named variable so that the object outlives the loop, since items() walks the
    // object it is called on.
    const Json keys = json::parseObject(extra);
    for (const auto& [key, value] : keys.items()) {
        // Only top-level values are compared with the marker, and a set key replaces the whole old
        // value without merging. Setting relationship_type to {"male": "romance"} therefore leaves
        // no female entry, which the relationship test relies on. A JSON null is stored as null,
        // so a case can tell a null key from an absent one.
        if (value == "<absent>")
            object.erase(key);
        else
            object[key] = value;
    }
    return object;
}

// Collects the keys in the order the object holds them, so comparing the result with a list checks
// the order of the keys as well as their presence.
QStringList keysOf(const Json& object)
{
    QStringList keys;
    for (const auto& [key, value] : object.items())
        keys.append(QString::fromStdString(key));
    return keys;
}

TEST(Character, ReadsEveryFieldOfAFullFileAndWritesItBackUnchanged)
{
    const Json file = fixture("character_full.json");
    const Character character = Character::fromJson(file);

    EXPECT_EQ(character.getFullName("ja"), "桜井 花実");
    EXPECT_EQ(character.getFullName("en"), "Hanami Sakurai");
    // Comparing key lists checks order too: the nicknames must come out in this sequence, not
    // merely be present.
    EXPECT_EQ(character.nicknames.keys(), (QList<QString>{"chan", "san"}));
    EXPECT_EQ(character.age, 17);
    EXPECT_EQ(character.height, 158);
    EXPECT_EQ(character.bloodType, "A");
    EXPECT_EQ(character.personalityTagsEn, (QStringList{"quiet", "tidy"}));
    // The fixture must keep event_portraits, both galleries and the "theme" track, because these
    // lines dereference them without testing for presence first.
    EXPECT_EQ(character.eventPortraits->value("festival").value("yukata"),
              "portraits/festival_yukata.png");
    EXPECT_EQ(character.cgGallery->keys(), (QList<QString>{"cg_library", "cg_roof"}));
    // Exact comparison works for 0.5 here and 1.25 below because both have an exact binary form.
    EXPECT_EQ(character.bgmGallery->find("theme")->volume, 0.5);
    EXPECT_EQ(character.defaultScale, 1.25);
    EXPECT_EQ(character.gender, Gender::female);
    EXPECT_EQ(character.getRelationshipTypeForPlayer(Gender::female), RelationshipType::friendship);
    EXPECT_EQ(character.targetPlayerGender, (QList<Gender>{Gender::male, Gender::female}));
    EXPECT_EQ(character.initialRelationship, Relationship::acquaintance);
    // The female entry's own relationship wins over initialRelationship, which is acquaintance in
    // the same file. The enumerator has a trailing underscore because friend is a C++ keyword; the
    // JSON text is "friend".
    EXPECT_EQ(character.getInitialRelationshipForPlayer(Gender::female), Relationship::friend_);
    EXPECT_EQ(character.getInitialStatsForPlayer(Gender::male),
              (OrderedMap<QString, std::int64_t>{{"affection", 10}, {"intimacy", 5}}));
    EXPECT_EQ(character.statRanges.find("affection")->min, -50);
    // Unlock conditions have three answers: true, false and no value. The next line expects no
    // value for the female protagonist, which is not the same as false.
    EXPECT_EQ(character.getUnlockConditionsForPlayer(Gender::male), true);
    EXPECT_EQ(character.getUnlockConditionsForPlayer(Gender::female), std::nullopt);
    // ASSERT rather than EXPECT, so that the test stops here instead of indexing an empty list on
    // the next line.
    ASSERT_EQ(character.events.size(), 1);
    EXPECT_EQ(character.events[0].priority, 10);
    EXPECT_TRUE(character.endings.isEmpty());

    // The fixture is written in the writer's key order with every field set.
    EXPECT_EQ(json::write(character.toJson()), json::write(file));
}

TEST(Character, LegacyFileDerivesNamesAndDescriptionsAndWritesTheDerivedKeys)
{
    const Character character = Character::fromJson(characterWith(R"({
        "name_ja": "山田 太郎", "name_en": "Taro Yamada", "description": "転校生。",
        "endings": [{"id": "e", "script_file": "e.json"}]})"));

    // Word order depends on the language: Japanese puts the family name first, English puts it
    // last. "山田 太郎" gives family 山田 and given 太郎, while "Taro Yamada" gives given Taro and family
    // Yamada.
    EXPECT_EQ(character.familyNameJa, "山田");
    EXPECT_EQ(character.givenNameJa, "太郎");
    EXPECT_EQ(character.familyNameEn, "Yamada");
    EXPECT_EQ(character.givenNameEn, "Taro");
    EXPECT_EQ(character.getFullName("ja"), "山田 太郎");
    EXPECT_EQ(character.getFullName("en"), "Taro Yamada");
    EXPECT_EQ(character.getFriendlyName("ja"), "太郎");
    EXPECT_EQ(character.getFriendlyName("en"), "Taro");
    // The single description key has no language, so its text fills both language fields.
    EXPECT_EQ(character.descriptionJa, "転校生。");
    EXPECT_EQ(character.descriptionEn, "転校生。");
    // The file lists an ending in the old form, with id and script_file, yet reading succeeds and
    // the list stays empty.
    EXPECT_TRUE(character.endings.isEmpty());

    // Writing uses the split keys only, so one read and write turns a legacy file into the current
    // form. The old keys must be gone, and the empty endings list must not be written either.
    const Json written = character.toJson();
    EXPECT_EQ(json::requireString(written, "family_name_ja"), "山田");
    EXPECT_EQ(json::requireString(written, "given_name_en"), "Taro");
    for (const char* key : {"name", "name_ja", "name_en", "description", "endings"})
        EXPECT_FALSE(written.contains(key)) << key;
    // Read back, the written keys give the same names.
    EXPECT_EQ(Character::fromJson(written).getFullName("en"), "Taro Yamada");
}

// A field takes its own key if that is present and not null, otherwise a part of name_ja or
// name_en, otherwise a part of the shared name. Presence decides, not content: an empty own key or
// an empty per-language name stops the search, while a null own key lets it go on.
TEST(Character, DerivesEachNameFromItsOwnKeyOrTheFullNameOfItsLanguage)
{
    // The split takes the first and last parts. "  A  B  " is trimmed to "A  B", which splits into
    // "A", "" and "B", so Japanese gets family A and given B and English the reverse. A single
    // word is both first and last, so it fills both fields. The ideographic space is not a
    // separator, so that name counts as one word.
    const struct {
        const char* name;
        const char* keys;
        const char* familyJa;
        const char* givenJa;
        const char* familyEn;
        const char* givenEn;
    } cases[] = {
        {"one shared name, two words", R"({"name": "Taro Yamada"})", "Taro", "Yamada", "Yamada",
         "Taro"},
        {"per-language name wins over the shared one", R"({"name_ja": "山田 太郎", "name": "A B"})",
         "山田", "太郎", "B", "A"},
        {"one word fills both fields", R"({"name": "Hikari"})", "Hikari", "Hikari", "Hikari",
         "Hikari"},
        {"ideographic space does not split", R"({"name_ja": "山田　太郎"})", "山田　太郎",
         "山田　太郎", "", ""},
        {"middle words are dropped", R"({"name_en": "Mary Ann Smith"})", "", "", "Smith", "Mary"},
        {"blanks around are trimmed, a double space splits twice", R"({"name": "  A  B  "})", "A",
         "B", "B", "A"},
        {"empty name", R"({"name": ""})", "", "", "", ""},
        {"no names at all", R"({})", "", "", "", ""},
        {"own key wins, the other field still derives",
         R"({"family_name_ja": "佐藤", "name_ja": "山田 太郎"})", "佐藤", "太郎", "", ""},
        {"own key present as empty text is kept", R"({"family_name_ja": "", "name": "A B"})", "",
         "B", "B", "A"},
        {"own key null derives", R"({"family_name_en": null, "name_en": "Taro Yamada"})", "", "",
         "Yamada", "Taro"},
        {"empty per-language name does not fall back", R"({"name_ja": "", "name": "A B"})", "", "",
         "B", "A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Character character = Character::fromJson(characterWith(c.keys));
        EXPECT_EQ(character.familyNameJa, c.familyJa);
        EXPECT_EQ(character.givenNameJa, c.givenJa);
        EXPECT_EQ(character.familyNameEn, c.familyEn);
        EXPECT_EQ(character.givenNameEn, c.givenEn);
    }
}

TEST(Character, FullAndFriendlyNamesKeepTheBlankAndTakeJapaneseOnlyForJa)
{
    // Only given names are set, so both family names are empty. The full name is still joined with
    // a space: Japanese puts the empty family first, giving " 花", and English puts it last, giving
    // "Hana ". The language code must match "ja" exactly; "JA", "fr" and an empty code get
    // English.
    const Character character =
        Character::fromJson(characterWith(R"({"given_name_ja": "花", "given_name_en": "Hana"})"));
    EXPECT_EQ(character.getFullName("ja"), " 花");
    EXPECT_EQ(character.getFullName("en"), "Hana ");
    EXPECT_EQ(character.getFullName("JA"), "Hana ");
    EXPECT_EQ(character.getFriendlyName("fr"), "Hana");
    EXPECT_EQ(character.getFriendlyName(""), "Hana");
}

// Spring has uniform, casual and gym clothes; summer uniform smiles and a swimsuit; winter a
// sad casual portrait; autumn nothing.
constexpr const char* mixedPortraits = R"({
    "spring": {"uniform": {"normal": "sp/uniform/normal", "smile": "sp/uniform/smile"},
               "casual": {"normal": "sp/casual/normal", "angry": "sp/casual/angry"},
               "gym": {"smile": "sp/gym/smile", "sad": "sp/gym/sad"}},
    "summer": {"uniform": {"smile": "su/uniform/smile"},
               "swimsuit": {"normal": "su/swimsuit/normal"}},
    "winter": {"casual": {"sad": "wi/casual/sad"}}})";
// These two tables hold one portrait each, to show where the search ends. With no clothing in
// winter, the first finds nothing, because spring is then searched for casual only. In the second,
// uniform "normal" answers for summer "smile", but asking for casual finds nothing, since uniform
// is not tried and there is no spring entry.
constexpr const char* springUniformOnly =
    R"({"spring": {"uniform": {"normal": "sp/uniform/normal"}}})";
constexpr const char* summerUniformOnly =
    R"({"summer": {"uniform": {"normal": "su/uniform/normal"}}})";

// The asked season is searched before spring. For gym, "sad" in winter, winter has no gym but its
// casual has "sad", so that wins over spring's gym "sad". For gym, "smile" in winter, winter's
// casual has only "sad", so spring's gym "smile" is taken. Clothing names are case-sensitive:
// "Uniform" matches nothing and ends at spring's casual "normal".
TEST(Character, PortraitFallsBackThroughClothingEmotionAndSeason)
{
    const struct {
        const char* table;
        // No value is not the same as asking for uniform. For "smile" in autumn, no value ends at
        // spring's casual "normal", while an explicit "uniform" finds spring's uniform "smile".
        std::optional<QString> clothing;
        const char* emotion;
        Season season;
        // The paths in the tables spell out season, clothing and emotion, so a wrong result shows
        // which step supplied it. An empty text means that no portrait is found.
        const char* expected;
    } cases[] = {
        {mixedPortraits, std::nullopt, "smile", Season::spring, "sp/uniform/smile"},
        {mixedPortraits, std::nullopt, "smile", Season::summer, "su/uniform/smile"},
        {mixedPortraits, std::nullopt, "sad", Season::winter, "wi/casual/sad"},
        // No clothing: uniform of the season before its "normal" portraits.
        {mixedPortraits, std::nullopt, "sleepy", Season::spring, "sp/uniform/normal"},
        // No clothing in another season: spring is tried with casual only.
        {mixedPortraits, std::nullopt, "smile", Season::autumn, "sp/casual/normal"},
        {mixedPortraits, std::nullopt, "angry", Season::summer, "sp/casual/angry"},
        {mixedPortraits, std::nullopt, "normal", Season::summer, "sp/casual/normal"},
        {mixedPortraits, QString("swimsuit"), "smile", Season::summer, "su/swimsuit/normal"},
        // A given clothing never falls back to uniform.
        {mixedPortraits, QString("casual"), "smile", Season::summer, "sp/casual/normal"},
        {mixedPortraits, QString("uniform"), "smile", Season::autumn, "sp/uniform/smile"},
        {mixedPortraits, QString("gym"), "smile", Season::winter, "sp/gym/smile"},
        // Casual of the season comes before the clothing in spring.
        {mixedPortraits, QString("gym"), "sad", Season::winter, "wi/casual/sad"},
        {mixedPortraits, QString("Uniform"), "smile", Season::spring, "sp/casual/normal"},
        {springUniformOnly, std::nullopt, "normal", Season::spring, "sp/uniform/normal"},
        {springUniformOnly, std::nullopt, "normal", Season::winter, ""},
        {summerUniformOnly, std::nullopt, "smile", Season::summer, "su/uniform/normal"},
        {summerUniformOnly, QString("casual"), "normal", Season::summer, ""},
        {"{}", std::nullopt, "normal", Season::spring, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 / %2 / %3")
                         .arg(c.clothing.value_or("(none)"), QString::fromUtf8(c.emotion),
                              enumName(c.season))
                         .toStdString());
        Json object = minimalCharacter();
        object["portraits"] = json::parseObject(c.table);
        const Character character = Character::fromJson(object);
        EXPECT_EQ(character.getPortrait(c.clothing, c.emotion, c.season),
                  QString::fromUtf8(c.expected));
        // The two lookups report a miss differently: getPortrait gives an empty text,
        // getPortraitWithFallback an empty optional. Both must agree for each row.
        EXPECT_EQ(character.portraits.getPortraitWithFallback(c.clothing, c.emotion, c.season)
                      .has_value(),
                  *c.expected != '\0');
    }
}

TEST(Character, CgPathsBySeasonWithTheirFailures)
{
    using Outcome = std::variant<const char*, std::function<void(const std::exception&)>>;
    // Builds a check for the error raised when neither the season nor "default" has a path: a
    // VelmoriaException with exactly this message. ASSERT_NE returns from the inner lambda only,
    // which is enough to keep the next line from using a null pointer, and the case loop carries
    // on.
    const auto plainError = [](const char* message) {
        return [message](const std::exception& error) {
            const auto* plain = dynamic_cast<const VelmoriaException*>(&error);
            ASSERT_NE(plain, nullptr) << error.what();
            EXPECT_EQ(plain->message(), message);
        };
    };
    // A path of the wrong JSON kind must raise a FormatException; its wording is not compared.
    const auto typeError = [](const std::exception& error) {
        EXPECT_NE(dynamic_cast<const FormatException*>(&error), nullptr) << error.what();
    };
    // A plain text serves the asked season whatever it is, while an object is searched for the
    // season's name and then for "default". The object {"summer": "s.png", "default": "d.png"}
    // gives s.png in summer and d.png in winter.
    const struct {
        const char* path;
        Season season;
        Outcome outcome;
    } cases[] = {
        {R"("cg/a.png")", Season::winter, "cg/a.png"},
        {R"({"summer": "s.png", "default": "d.png"})", Season::summer, "s.png"},
        {R"({"summer": "s.png", "default": "d.png"})", Season::winter, "d.png"},
        {R"({"summer": "s.png"})", Season::winter,
         plainError("No CG path found for season Season.winter")},
        // Present as null is not a fallback to "default".
        {R"({"winter": null, "default": "d.png"})", Season::winter, typeError},
        {R"({"default": 3})", Season::autumn, typeError},
        {"5", Season::spring, typeError},
        {"null", Season::spring, typeError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Json entry = json::parseObject(R"({"id": "cg", "title_ja": "t", "title_en": "t"})");
        entry["path"] = json::parse(c.path);
        // This stands outside the try block, so reading must accept each path value in the table,
        // even 5 and null. The kind is checked only when getPath is called.
        const CgMetadata cg = CgMetadata::fromJson(entry);
        if (const auto* expected = std::get_if<const char*>(&c.outcome)) {
            EXPECT_EQ(cg.getPath(c.season), *expected);
            continue;
        }
        try {
            cg.getPath(c.season);
            // Reached only when getPath returns normally. ADD_FAILURE records the failure without
            // throwing, so the catch below does not take it for the expected error.
            ADD_FAILURE() << "found a path";
        } catch (const std::exception& error) {
            // Rows holding a plain path have already left through continue, so the variant must
            // hold the check function here.
            std::get<1>(c.outcome)(error);
        }
    }
}

TEST(Character, BgmPathIsAlwaysTheSpringOne)
{
    const auto bgm = [](const char* path) {
        Json entry = json::parseObject(R"({"id": "b", "title_ja": "t", "title_en": "t"})");
        entry["path"] = json::parse(path);
        return BgmMetadata::fromJson(entry);
    };
    // getPath takes no season and looks for spring, then "default". With only a winter entry it
    // fails, and the message names spring, the season searched for.
    EXPECT_EQ(bgm(R"("bgm/a.ogg")").getPath(), "bgm/a.ogg");
    EXPECT_EQ(bgm(R"({"winter": "w.ogg", "spring": "s.ogg"})").getPath(), "s.ogg");
    EXPECT_EQ(bgm(R"({"winter": "w.ogg", "default": "d.ogg"})").getPath(), "d.ogg");
    try {
        bgm(R"({"winter": "w.ogg"})").getPath();
        ADD_FAILURE() << "found a path";
    } catch (const VelmoriaException& error) {
        EXPECT_EQ(error.message(), "No BGM path found for season Season.spring");
    }
}

TEST(Character, GalleryEntriesTakeTheirKeyAsIdAndWriteOptionalKeysOnlyWhenSet)
{
    const Character character = Character::fromJson(characterWith(R"({
        "cg_gallery": {"cg_a": {"id": "other", "path": "a.png",
                                "title_ja": "あ", "title_en": "A"}},
        "bgm_gallery": {"bgm_a": {"path": {"default": "a.ogg"}, "title_ja": "あ", "title_en": "A",
                                  "description_en": "Calm"}}})"));
    // The pointer refers to an entry inside character's gallery, so character must stay alive
    // while cg is used.
    const CgMetadata* cg = character.cgGallery->find("cg_a");
    ASSERT_NE(cg, nullptr);
    // The gallery key replaces the id inside the entry: "other" is ignored in favour of "cg_a".
    // The music entry has no id at all and is still accepted, because the key supplies it.
    EXPECT_EQ(cg->id, "cg_a");
    const BgmMetadata* bgm = character.bgmGallery->find("bgm_a");
    ASSERT_NE(bgm, nullptr);
    // The file sets neither loop nor volume, so these are the values used when the keys are
    // missing.
    EXPECT_TRUE(bgm->loop);
    EXPECT_EQ(bgm->volume, 0.7);

    // Comparing bytes fixes the key order and shows that Japanese text is written as plain UTF-8,
    // not as escapes. Unset descriptions are left out, but the music entry below writes loop and
    // volume even though they came from defaults.
    EXPECT_EQ(json::write(cg->toJson()),
              QByteArray(R"({"id":"cg_a","path":"a.png","title_ja":"あ","title_en":"A"})"));
    EXPECT_EQ(
        json::write(bgm->toJson()),
        QByteArray(R"({"id":"bgm_a","path":{"default":"a.ogg"},"title_ja":"あ","title_en":"A",)"
                   R"("description_en":"Calm","loop":true,"volume":0.7})"));
}

TEST(Character, RelationshipTypeIsRequiredForBothGenders)
{
    // Absent and null give the same message. Male is checked before female, so an empty object
    // reports male. A value that is not a text, such as 1, counts as missing, whereas a text that
    // is not an exact enum name gets the enum's own message.
    const struct {
        const char* value;
        const char* expectedMessagePart;
    } cases[] = {
        {R"("<absent>")", "relationship_type is required"},
        {"null", "relationship_type is required"},
        {R"("romance")", "relationship_type must be an object with male and female keys"},
        {"[]", "relationship_type must be an object with male and female keys"},
        {"{}", "relationship_type.male is required"},
        {R"({"male": "romance"})", "relationship_type.female is required"},
        {R"({"male": 1, "female": "romance"})", "relationship_type.male is required"},
        {R"({"male": "romance", "female": null})", "relationship_type.female is required"},
        {R"({"male": "Romance", "female": "romance"})", "\"Romance\" is not a RelationshipType"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The "<absent>" row carries its own quotes, so it becomes the marker that removes the
        // key. The temporary string lives until characterWith returns, so passing its c_str() is
        // valid.
        const Json object =
            characterWith((std::string(R"({"relationship_type": )") + c.value + "}").c_str());
        try {
            Character::fromJson(object);
            ADD_FAILURE() << "read without failing";
        } catch (const FormatException& e) {
            EXPECT_TRUE(e.message().contains(c.expectedMessagePart)) << e.message().toStdString();
        }
    }

    const Character character = Character::fromJson(
        characterWith(R"({"relationship_type": {"female": "friendship", "male": "romance",
                                                  "other": "friendship"}})"));
    // The entries are held as male then female although the file lists female first, and the
    // "other" entry is dropped. Asking for a gender without an entry still gives an answer:
    // romance here, not the female entry's friendship.
    EXPECT_EQ(character.relationshipType.keys(), (QList<QString>{"male", "female"}));
    EXPECT_EQ(character.getRelationshipTypeForPlayer(Gender::female), RelationshipType::friendship);
    EXPECT_EQ(character.getRelationshipTypeForPlayer(Gender::other), RelationshipType::romance);
    EXPECT_EQ(character.getRelationshipTypeForPlayer(Gender::unspecified),
              RelationshipType::romance);
}

TEST(Character, InitialStatsAndRelationshipPerProtagonistGender)
{
    using Stats = OrderedMap<QString, std::int64_t>;
    // Only integers count as stats: the first row keeps 5 and -3 and drops 1.5, "x" and the
    // relationship text. The fallback comes from the first entry, male before female, whose
    // relationship is a text. In the second row that text is "enemy", an unknown name, so the
    // fallback is empty and female's "dating" serves female alone.
    const struct {
        const char* name;
        const char* initialStats;
        std::optional<Relationship> initialRelationship;
        Stats male;
        std::optional<Relationship> maleRelationship;
        std::optional<Relationship> femaleRelationship;
        std::optional<Relationship> otherRelationship;
    } cases[] = {
        {"integers only; a gender without an entry takes the first named relationship",
         R"({"male": {"affection": 5, "trust": 1.5, "mood": "x", "intimacy": -3,
                      "relationship": "friend"}, "female": [1]})",
         Relationship::friend_, Stats{{"affection", 5}, {"intimacy", -3}}, Relationship::friend_,
         Relationship::friend_, Relationship::friend_},
        {"an unknown name decides for the fallback and gives none",
         R"({"male": {"relationship": "enemy"}, "female": {"relationship": "dating"}})",
         std::nullopt, Stats{}, std::nullopt, Relationship::dating, std::nullopt},
        {"an entry naming none takes the fallback",
         R"({"male": {"affection": 1}, "female": {"relationship": "bestFriend"}})",
         Relationship::bestFriend, Stats{{"affection", 1}}, Relationship::bestFriend,
         Relationship::bestFriend, Relationship::bestFriend},
        {"a relationship that is not a text counts as none",
         R"({"male": {"relationship": 3}, "female": {"relationship": "dislike"}})",
         Relationship::dislike, Stats{}, Relationship::dislike, Relationship::dislike,
         Relationship::dislike},
        {"other genders' entries are dropped", R"({"other": {"relationship": "friend"}})",
         std::nullopt, Stats{}, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json object = minimalCharacter();
        object["initial_stats"] = json::parseObject(c.initialStats);
        const Character character = Character::fromJson(object);
        EXPECT_EQ(character.initialRelationship, c.initialRelationship);
        EXPECT_EQ(character.getInitialStatsForPlayer(Gender::male), c.male);
        EXPECT_TRUE(character.getInitialStatsForPlayer(Gender::other).isEmpty());
        EXPECT_EQ(character.getInitialRelationshipForPlayer(Gender::male), c.maleRelationship);
        EXPECT_EQ(character.getInitialRelationshipForPlayer(Gender::female), c.femaleRelationship);
        EXPECT_EQ(character.getInitialRelationshipForPlayer(Gender::other), c.otherRelationship);

        // Each written entry names the relationship it stands for, so reading it back gives the
        // same answers without the fallback.
        const Character reread = Character::fromJson(character.toJson());
        // The second row is the strictest here: male must still have no relationship after the
        // round trip. If its written entry merely left the relationship out, female's "dating"
        // would become the fallback and male would wrongly receive it.
        EXPECT_EQ(reread.getInitialRelationshipForPlayer(Gender::male), c.maleRelationship);
        EXPECT_EQ(reread.getInitialRelationshipForPlayer(Gender::female), c.femaleRelationship);
        EXPECT_EQ(reread.getInitialStatsForPlayer(Gender::male), c.male);
    }
}

TEST(Character, UnlockConditionsPerProtagonistGender)
{
    // Booleans are kept. An object of type "always" gives no value, and the other objects here,
    // even an empty one, give false. Values of other kinds, such as "yes" or 1, give no value as
    // well. An entry without a value is written as null, while an absent entry is not written, so
    // the whole maps are compared after rereading: the getters answer both the same way.
    const struct {
        const char* value;
        std::optional<bool> male;
        std::optional<bool> female;
        const char* written;
    } cases[] = {
        {R"("<absent>")", std::nullopt, std::nullopt, "{}"},
        {"null", std::nullopt, std::nullopt, "{}"},
        {"{}", std::nullopt, std::nullopt, "{}"},
        {R"({"female": true})", std::nullopt, true, R"({"female":true})"},
        {R"({"female": false, "male": true})", true, false, R"({"male":true,"female":false})"},
        {R"({"male": {"type": "always"}, "female": {"type": "stat", "value": 3}})", std::nullopt,
         false, R"({"male":null,"female":false})"},
        {R"({"male": {}, "female": {"type": 1}})", false, false,
         R"({"male":false,"female":false})"},
        {R"({"male": "yes", "female": 1, "other": true})", std::nullopt, std::nullopt,
         R"({"male":null,"female":null})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const Character character = Character::fromJson(
            characterWith((std::string(R"({"unlock_conditions": )") + c.value + "}").c_str()));
        EXPECT_EQ(character.getUnlockConditionsForPlayer(Gender::male), c.male);
        EXPECT_EQ(character.getUnlockConditionsForPlayer(Gender::female), c.female);
        EXPECT_EQ(character.getUnlockConditionsForPlayer(Gender::other), std::nullopt);
        EXPECT_EQ(json::write(character.toJson()["unlock_conditions"]), QByteArray(c.written));
        // What is written reads back to the same conditions, absent ones staying absent.
        EXPECT_EQ(Character::fromJson(character.toJson()).unlockConditions,
                  character.unlockConditions);
    }
    // Null is read as no conditions, but a bare boolean in place of the object is rejected.
    EXPECT_THROW(Character::fromJson(characterWith(R"({"unlock_conditions": true})")),
                 FormatException);
}

TEST(Character, RepeatedNicknameIdKeepsTheFirstPlaceAndTheLaterValues)
{
    const Character character = Character::fromJson(characterWith(R"({"nicknames": [
        {"id": "a", "text_ja": "一", "text_en": "first", "type": "suffix"},
        {"id": "b", "text_ja": "二", "text_en": "second", "type": "casual"},
        {"id": "a", "text_ja": "三", "text_en": "third", "type": "romantic"}]})"));
    // The second "a" overwrites the stored entry without moving it, so the order is a, b and not
    // b, a. Text and type both come from the later entry.
    EXPECT_EQ(character.nicknames.keys(), (QList<QString>{"a", "b"}));
    EXPECT_EQ(character.nicknames.find("a")->textEn, "third");
    EXPECT_EQ(character.nicknames.find("a")->type, NicknameType::romantic);
}

TEST(Character, WritesEveryKeyOfAMinimalCharacterAndLeavesOutUnsetOnes)
{
    const Json written = Character::fromJson(minimalCharacter()).toJson();
    // The list checks order as well as presence. Names, descriptions and lists are written even
    // when empty, whereas unset optional values such as height, default_scale and the galleries
    // have no key.
    EXPECT_EQ(keysOf(written), (QStringList{"id",
                                            "family_name_ja",
                                            "given_name_ja",
                                            "family_name_en",
                                            "given_name_en",
                                            "nicknames",
                                            "age",
                                            "description_ja",
                                            "description_en",
                                            "personality_tags_ja",
                                            "personality_tags_en",
                                            "hobby_ja",
                                            "hobby_en",
                                            "favorite_things_ja",
                                            "favorite_things_en",
                                            "dislike_things_ja",
                                            "dislike_things_en",
                                            "portraits",
                                            "gender",
                                            "relationship_type",
                                            "initial_stats",
                                            "stat_ranges",
                                            "unlock_conditions",
                                            "events"}));
    // Nicknames are looked up by id in memory but written as an array, so an empty set gives []
    // and not {}.
    EXPECT_EQ(json::write(written["nicknames"]), "[]");
    EXPECT_EQ(json::write(written["relationship_type"]),
              QByteArray(R"({"male":"romance","female":"romance"})"));

    // A whole-number scale is still a real.
    const Json scaled = Character::fromJson(characterWith(R"({"default_scale": 2})")).toJson();
    EXPECT_EQ(json::write(scaled["default_scale"]), "2.0");
}

TEST(Character, RejectsMalformedFiles)
{
    // Each row breaks one key, so the error can come only from that key. Wrong kinds are reported
    // with the full path and a zero-based index: the 2 in ["a", 2] is hobby_en[1]. A missing key
    // is reported by its bare name even when nested, as with "max" in a stat range. The number's
    // form matters for age: 17.0 is refused although its value is whole.
    const struct {
        const char* name;
        const char* keys;
        const char* expectedMessagePart;
    } cases[] = {
        {"no id", R"({"id": "<absent>"})", "Missing required key \"id\""},
        {"real age", R"({"age": 17.0})", "\"age\" must be an integer"},
        {"name not a text", R"({"name": 3})", "\"name\" must be a text"},
        {"description not a text", R"({"description_ja": ["a"]})",
         "\"description_ja\" must be a text"},
        {"profile element not a text", R"({"hobby_en": ["a", 2]})",
         "\"hobby_en[1]\" must be a text"},
        {"no portraits", R"({"portraits": "<absent>"})", "Missing required key \"portraits\""},
        {"season-level default", R"({"portraits": {"default": {}}})",
         "\"default\" in \"portraits\" is not a Season"},
        {"portrait path not a text", R"({"portraits": {"spring": {"casual": {"normal": 1}}}})",
         "\"portraits.spring.casual.normal\" must be a text"},
        {"clothing not an object", R"({"portraits": {"spring": {"casual": "a.png"}}})",
         "\"portraits.spring.casual\" must be an object"},
        {"event portrait not a text", R"({"event_portraits": {"x": {"y": null}}})",
         "\"event_portraits.x.y\" must be a text"},
        {"gallery entry not an object", R"({"cg_gallery": {"cg_a": "a.png"}})",
         "\"cg_gallery.cg_a\" must be an object"},
        {"gallery entry without title",
         R"({"bgm_gallery": {"b": {"path": "b.ogg", "title_en": "B"}}})",
         "Missing required key \"title_ja\""},
        {"gender in another case", R"({"gender": "Female"})", "\"Female\" is not a Gender"},
        {"target gender unknown", R"({"target_player_gender": ["male", "robot"]})",
         "\"robot\" is not a Gender"},
        {"no initial stats", R"({"initial_stats": "<absent>"})",
         "Missing required key \"initial_stats\""},
        {"initial stats as a list", R"({"initial_stats": []})",
         "\"initial_stats\" must be an object"},
        {"stat range not an object", R"({"stat_ranges": {"affection": 5}})",
         "\"stat_ranges.affection\" must be an object"},
        {"stat range without max", R"({"stat_ranges": {"affection": {"min": 0}}})",
         "Missing required key \"max\""},
        {"nickname of unknown type",
         R"({"nicknames": [{"id": "a", "text_ja": "a", "text_en": "a", "type": "cute"}]})",
         "\"cute\" is not a NicknameType"},
        {"event without type", R"({"events": [{"id": "e", "script_file": "e.json"}]})",
         "Missing required key \"type\""},
        {"event not an object", R"({"events": ["e"]})", "\"events[0]\" must be an object"},
        {"scale as a text", R"({"default_scale": "1.5"})", "\"default_scale\" must be a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // The result is dropped because only the exception matters. An exception other than
            // FormatException leaves the loop and fails the test without trying the remaining
            // rows.
            Character::fromJson(characterWith(c.keys));
            ADD_FAILURE() << "read without failing";
        } catch (const FormatException& e) {
            EXPECT_TRUE(e.message().contains(c.expectedMessagePart)) << e.message().toStdString();
        }
    }
}

} // namespace
} // namespace velmoria
