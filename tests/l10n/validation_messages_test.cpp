/*
 * Checks the wording of validation messages, which is found by code and language and filled in
 * with details from a JSON object. The first tests go through expectRows, which compares the
 * English and the Japanese text of each row and passes no free message. The later ones call the
 * function directly for codes outside the catalogue and for other language values. Texts are
 * compared in full, so changing a space or a bracket in the catalogue means changing it here too.
 */
#include "l10n/validation_messages.h"

#include "helpers/qt_printing.h"
#include "models/json_reader.h"

#include <gtest/gtest.h>

#include <optional>

namespace velmoria {
namespace {

struct Row {
    const char* code;
    // An empty optional stands for a message without details, which is distinct from a JSON value
    // that holds nothing usable.
    std::optional<Json> details;
    const char* english;
    const char* japanese;
};

// The empty third argument is the free message. With none to fall back on, the expected sentences
// can only come from the catalogue.
void expectRows(const std::vector<Row>& rows)
{
    for (const Row& row : rows) {
        // Names the code in a failure, since all rows are compared by the same two lines.
        SCOPED_TRACE(row.code);
        EXPECT_EQ(validationMessageText(row.code, row.details, {}, "en"),
                  QString::fromUtf8(row.english));
        EXPECT_EQ(validationMessageText(row.code, row.details, {}, "ja"),
                  QString::fromUtf8(row.japanese));
    }
}

TEST(ValidationMessageCatalogue, RowsJoinTheirTextsWithTheNamedDetails)
{
    // One row of each shape: no detail, one detail at the end, details inside the sentence,
    // three details, a quote inside the text, and a text with nothing to fill in.
    expectRows({
        {"INVALID_MOD_ID", std::nullopt, "MOD ID is empty", "MOD IDが空です"},
        {"MISSING_PORTRAIT", Json{{"path", "portraits/a.png"}},
         "Portrait not found: portraits/a.png", "立ち絵が見つかりません: portraits/a.png"},
        {"VERSION_TOO_LOW", Json{{"currentVersion", "1.0.0"}, {"minVersion", "1.2.0"}},
         "This MOD does not work with the current game version (1.0.0). Minimum version: 1.2.0",
         "このMODは現在のゲームバージョン(1.0.0)では動作しません。最低バージョン: 1.2.0"},
        {"VERSION_UNTESTED",
         Json{{"currentVersion", "2.0.0"}, {"minVersion", "1.0.0"}, {"maxVersion", "1.5.0"}},
         "This MOD has not been tested with the current system version (2.0.0). Supported "
         "versions: 1.0.0\u00A0- 1.5.0",
         "このMODは現在のシステムバージョン(2.0.0)での動作が未確認です。対応バージョン: "
         "1.0.0\u00A0〜 1.5.0"},
        {"VERSION_RANGE_INVERTED", Json{{"minVersion", "1.0.0"}, {"maxVersion", "0.9.0"}},
         "Minimum game version (1.0.0) is above the maximum game version (0.9.0)",
         "最低ゲームバージョン(1.0.0)が最高ゲームバージョン(0.9.0)を上回っています"},
        {"EVENT_ID_MISMATCH", Json{{"expected", "e1"}, {"actual", "e2"}},
         "Event ID mismatch. events.json: e1, script: e2",
         "イベントIDが一致しません。events.json: e1, スクリプト: e2"},
        {"INVALID_PORTRAIT_PATH", Json{{"path", "happy"}},
         "Invalid portrait path format (use \"clothing.emotion\" format): happy",
         "立ち絵パスの形式が不正です（\"clothing.emotion\" の形式で指定してください）: happy"},
        {"NO_ENDINGS_DEFINED", std::nullopt,
         "No endings are defined for this character. It will not appear on the ending screen on "
         "day 31.",
         "このキャラクターにはエンディングが定義されていません。31日目のエンディング画面に表示され"
         "ま"
         "せん。"},
        {"VALIDATION_EXCEPTION", Json{{"error", "Exception: boom"}},
         "Unexpected error occurred during validation: Exception: boom",
         "バリデーション処理中に予期しないエラーが発生しました: Exception: boom"},
        {"SCENE_IDS_CHECK_FAILED", Json{{"error", "x"}},
         "Error occurred during scene IDs validation: x",
         "シーンID・参照の検証中にエラーが発生しました: x"},
    });
}

// A detail that is absent or null leaves its place empty, and details that are not an object count
// as absent altogether. Only the size has a number as its default: without details the message
// reads 0MB > MB, because the limit has none. The default for the gender is covered by the next
// test.
TEST(ValidationMessageCatalogue, AMissingDetailIsEmptyButForTheSizeAndTheGender)
{
    expectRows({
        {"INVALID_SCENE_TYPE", std::nullopt, "Invalid scene type: ", "無効なシーンタイプです: "},
        {"INVALID_SCENE_TYPE", Json{{"type", nullptr}},
         "Invalid scene type: ", "無効なシーンタイプです: "},
        // Not an object at all: read as no details.
        {"INVALID_SCENE_TYPE", Json::array({"x"}),
         "Invalid scene type: ", "無効なシーンタイプです: "},
        {"MOD_SIZE_EXCEEDED", Json{{"size", "12.50"}, {"max_size", "10"}},
         "MOD size exceeds limit: 12.50MB > 10MB",
         "MODのサイズが制限を超えています: 12.50MB > 10MB"},
        {"MOD_SIZE_EXCEEDED", Json{{"max_size", "10"}}, "MOD size exceeds limit: 0MB > 10MB",
         "MODのサイズが制限を超えています: 0MB > 10MB"},
        {"MOD_SIZE_EXCEEDED", std::nullopt, "MOD size exceeds limit: 0MB > MB",
         "MODのサイズが制限を超えています: 0MB > MB"},
        // A value that is not a text still shows.
        {"INVALID_LOCATION_ID", Json{{"id", 7}}, "Invalid location ID: 7", "無効な場所IDです: 7"},
    });
}

// The comparison is exact, so "Male" with a capital gets the female wording, as does "other". A
// missing gender counts as male.
TEST(ValidationMessageCatalogue, TheAffectionWarningNamesMaleOnlyForMaleOrNoGender)
{
    const char* male = "Affection stat is not defined for male protagonist";
    const char* maleJa = "好感度（affection）が男性主人公向けに定義されていません";
    const char* female = "Affection stat is not defined for female protagonist";
    const char* femaleJa = "好感度（affection）が女性主人公向けに定義されていません";
    expectRows({
        {"MISSING_AFFECTION_STAT", Json{{"gender", "male"}}, male, maleJa},
        {"MISSING_AFFECTION_STAT", std::nullopt, male, maleJa},
        {"MISSING_AFFECTION_STAT", Json{{"gender", "female"}}, female, femaleJa},
        {"MISSING_AFFECTION_STAT", Json{{"gender", "other"}}, female, femaleJa},
        {"MISSING_AFFECTION_STAT", Json{{"gender", "Male"}}, female, femaleJa},
    });
}

// An unknown code shows the free message if there is one, and otherwise the code itself, so the
// reader is never left with an empty line.
TEST(ValidationMessageCatalogue, OtherCodesShowTheirMessageElseTheCode)
{
    // The loader's own failure code is outside the catalogue and keeps its message.
    EXPECT_EQ(
        validationMessageText("MOD_LOAD_FAILED", std::nullopt, "Exception: no mod.json", "ja"),
        "Exception: no mod.json");
    // The details are not shown for an unknown code: the "x" given here does not appear in the
    // result.
    EXPECT_EQ(validationMessageText("SOMETHING_NEW", Json{{"error", "x"}}, {}, "en"),
              "SOMETHING_NEW");
    // Codes compare exactly.
    EXPECT_EQ(validationMessageText("invalid_mod_id", std::nullopt, {}, "en"), "invalid_mod_id");
    // A catalogue code ignores the message.
    EXPECT_EQ(validationMessageText("INVALID_AUTHOR", std::nullopt, "free text", "en"),
              "Author name is empty");
}

// The language is compared exactly with "ja". Other values, including "JA", "ja_JP" and an empty
// one, get the English text and not an error.
TEST(ValidationMessageCatalogue, OnlyJapaneseReadsJapanese)
{
    for (const char* language : {"en", "", "fr", "JA", "ja_JP"})
        EXPECT_EQ(validationMessageText("INVALID_MOD_NAME", std::nullopt, {}, language),
                  "MOD name is empty")
            << language;
}

} // namespace
} // namespace velmoria
