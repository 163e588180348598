/*
 * Turns a finding's code and its JSON details into a sentence in Japanese or English. The code
 * selects a row of a constant table, the language selects one of the row's two texts, and the text
 * is then copied piece by piece with each name in braces replaced by the detail of that name.
 * Details pass through two steps, one that reads the JSON value as text and one that adjusts a few
 * values for particular codes. A code that is not in the table falls back to the message that came
 * with the finding.
 */
#include "validation_messages.h"

#include <QStringView>

#include <array>

namespace velmoria {

namespace {

// A row's texts name the finding's details in braces ("{path}").
struct CatalogueRow {
    // The key for the lookup, compared exactly, so it must be spelled as the validator or the
    // loader reports it. The three pointers refer to string literals, which last as long as the
    // program.
    const char16_t* code;
    // Used for every language other than Japanese. Details are found by name and not by position,
    // so the two texts of a row may place them in different orders.
    const char16_t* english;
    // A name in braces is a key into the details and must not be translated, even though the words
    // around it are.
    const char16_t* japanese;
};

// The codes the validator and the loader report: the errors, then the warnings.
constexpr std::array<CatalogueRow, 51> catalogue{{
    {u"INVALID_MOD_ID", u"MOD ID is empty", u"MOD IDが空です"},
    {u"INVALID_MOD_NAME", u"MOD name is empty", u"MOD名が空です"},
    {u"INVALID_AUTHOR", u"Author name is empty", u"作者名が空です"},
    {u"INVALID_MIN_VERSION", u"Invalid minimum game version format: {version}",
     u"最低ゲームバージョンの形式が不正です: {version}"},
    {u"MISSING_MAX_VERSION", u"Maximum game version is not specified",
     u"最高ゲームバージョンが指定されていません"},
    {u"INVALID_MAX_VERSION", u"Invalid maximum game version format: {version}",
     u"最高ゲームバージョンの形式が不正です: {version}"},
    {u"VERSION_TOO_LOW",
     u"This MOD does not work with the current game version ({currentVersion}). Minimum version: "
     u"{minVersion}",
     u"このMODは現在のゲームバージョン({currentVersion})では動作しません。最低バージョン: "
     u"{minVersion}"},
    {u"VERSION_RANGE_INVERTED",
     u"Minimum game version ({minVersion}) is above the maximum game version ({maxVersion})",
     u"最低ゲームバージョン({minVersion})が最高ゲームバージョン({maxVersion})を上回っています"},
    {u"INVALID_CHARACTER_ID", u"Character ID is empty", u"キャラクターIDが空です"},
    {u"MISSING_NORMAL_PORTRAIT", u"Required portrait (spring.casual.normal) is not defined",
     u"必須立ち絵（spring.casual.normal）が定義されていません"},
    {u"MISSING_PORTRAIT", u"Portrait not found: {path}", u"立ち絵が見つかりません: {path}"},
    {u"MISSING_EVENT_SCRIPT", u"Event script not found: {file}",
     u"イベントスクリプトが見つかりません: {file}"},
    {u"MISSING_ENDING_SCRIPT", u"Ending script not found: {file}",
     u"エンディングスクリプトが見つかりません: {file}"},
    {u"MOD_SIZE_EXCEEDED", u"MOD size exceeds limit: {size}MB > {max_size}MB",
     u"MODのサイズが制限を超えています: {size}MB > {max_size}MB"},
    {u"EVENT_ID_NOT_DEFINED", u"event_id is not defined", u"event_idが定義されていません"},
    {u"SCENES_NOT_DEFINED", u"scenes is not defined", u"scenesが定義されていません"},
    {u"SCENES_NOT_ARRAY", u"scenes is not an array", u"scenesが配列ではありません"},
    {u"INVALID_JSON", u"Failed to parse JSON: {error}", u"JSONの解析に失敗しました: {error}"},
    {u"INVALID_SCENE_TYPE", u"Invalid scene type: {type}", u"無効なシーンタイプです: {type}"},
    {u"INVALID_RELATIONSHIP", u"Invalid relationship: {relationship}",
     u"無効な関係性です: {relationship}"},
    {u"INVALID_BGM_ACTION", u"Invalid BGM action: {action}", u"無効なBGMアクションです: {action}"},
    {u"INVALID_SE_ACTION", u"Invalid SE action: {action}", u"無効なSEアクションです: {action}"},
    {u"INVALID_VOICE_ACTION", u"Invalid Voice action: {action}",
     u"無効なVoiceアクションです: {action}"},
    {u"INVALID_TIME_OF_DAY", u"Invalid time of day: {time}", u"無効な時間帯です: {time}"},
    {u"INVALID_ENDING_TYPE", u"Invalid ending type: {type}",
     u"無効なエンディングタイプです: {type}"},
    {u"INVALID_LOCATION_ID", u"Invalid location ID: {id}", u"無効な場所IDです: {id}"},
    {u"MISSING_CG_FILE", u"CG file not found: {path}", u"一枚絵ファイルが見つかりません: {path}"},
    {u"DUPLICATE_SCENE_ID", u"Duplicate scene ID: {id}", u"シーンIDが重複しています: {id}"},
    {u"MISSING_SCENE_REFERENCE", u"Referenced scene does not exist: {id}",
     u"参照先シーンが存在しません: {id}"},
    {u"EVENT_ID_MISMATCH", u"Event ID mismatch. events.json: {expected}, script: {actual}",
     u"イベントIDが一致しません。events.json: {expected}, スクリプト: {actual}"},
    {u"ENDING_ID_MISMATCH", u"Ending ID mismatch. endings: {expected}, script: {actual}",
     u"エンディングIDが一致しません。endings: {expected}, スクリプト: {actual}"},
    {u"METADATA_VALIDATION_FAILED", u"Error occurred during metadata validation: {error}",
     u"メタデータの検証中にエラーが発生しました: {error}"},
    {u"REQUIRED_FILES_CHECK_FAILED", u"Error occurred during required files check: {error}",
     u"必須ファイルのチェック中にエラーが発生しました: {error}"},
    {u"ASSETS_CHECK_FAILED", u"Error occurred during asset files check: {error}",
     u"アセットファイルのチェック中にエラーが発生しました: {error}"},
    {u"EVENT_SCRIPTS_CHECK_FAILED", u"Error occurred during event scripts validation: {error}",
     u"イベントスクリプトの検証中にエラーが発生しました: {error}"},
    {u"VALIDATION_EXCEPTION", u"Unexpected error occurred during validation: {error}",
     u"バリデーション処理中に予期しないエラーが発生しました: {error}"},
    // A no-break space ties the range's dash to its first version, so that a line that breaks
    // inside the range ends with the dash and never leaves it to begin the next. The Japanese
    // dash is the wave dash of the game's font, which has no fullwidth tilde.
    {u"VERSION_UNTESTED",
     u"This MOD has not been tested with the current system version ({currentVersion}). Supported "
     u"versions: {minVersion}\u00A0- {maxVersion}",
     u"このMODは現在のシステムバージョン({currentVersion})での動作が未確認です。対応バージョン: "
     u"{minVersion}\u00A0〜 {maxVersion}"},
    {u"MISSING_AFFECTION_STAT", u"Affection stat is not defined for {gender} protagonist",
     u"好感度（affection）が{gender}主人公向けに定義されていません"},
    {u"INVALID_INITIAL_RELATIONSHIP", u"Invalid initial relationship value: {relationship}",
     u"初期関係性（initial_stats.relationship）が無効な値です: {relationship}"},
    {u"NO_ENDINGS_DEFINED",
     u"No endings are defined for this character. It will not appear on the ending screen on day "
     u"31.",
     u"このキャラクターにはエンディングが定義されていません。31日目のエンディング画面に表示されませ"
     u"ん。"},
    {u"EMPTY_EVENT_SCRIPT", u"Event script has no scenes",
     u"イベントスクリプトにシーンがありません"},
    {u"INVALID_PORTRAIT_PATH",
     u"Invalid portrait path format (use \"clothing.emotion\" format): {path}",
     u"立ち絵パスの形式が不正です（\"clothing.emotion\" の形式で指定してください）: {path}"},
    {u"INVALID_BACKGROUND_ID", u"Background ID not found in location definitions: {id}",
     u"背景IDが場所定義に存在しません: {id}"},
    {u"MISSING_CG_DEFINITION", u"CG not defined in CG gallery: {id}",
     u"一枚絵がCGギャラリーに定義されていません: {id}"},
    {u"SYSTEM_CONFIG_LOAD_FAILED", u"Failed to load system configuration: {error}",
     u"システム設定の読み込みに失敗しました: {error}"},
    {u"FILE_SIZE_CHECK_FAILED", u"Error occurred during file size check: {error}",
     u"ファイルサイズのチェック中にエラーが発生しました: {error}"},
    {u"ENUM_VALUES_CHECK_FAILED", u"Error occurred during enum values validation: {error}",
     u"Enum値の検証中にエラーが発生しました: {error}"},
    {u"EVENT_ID_CHECK_FAILED", u"Error occurred during event ID consistency validation: {error}",
     u"イベントID整合性の検証中にエラーが発生しました: {error}"},
    {u"PORTRAIT_PATHS_CHECK_FAILED", u"Error occurred during portrait paths validation: {error}",
     u"立ち絵パスの検証中にエラーが発生しました: {error}"},
    {u"ASSET_REFERENCES_CHECK_FAILED",
     u"Error occurred during asset references validation: {error}",
     u"アセット参照の検証中にエラーが発生しました: {error}"},
    {u"SCENE_IDS_CHECK_FAILED", u"Error occurred during scene IDs validation: {error}",
     u"シーンID・参照の検証中にエラーが発生しました: {error}"},
}};

// Returns a pointer into the constant table, so it stays valid and the caller does not own it. An
// unknown code gives null, which the caller must check.
const CatalogueRow* findRow(const QString& code)
{
    // Rows are tried in order and the first match wins, so a second row with the same code would
    // never be used. The array's declared size has to equal the number of rows: a larger one would
    // add blank rows, and an empty code would match them.
    for (const CatalogueRow& row : catalogue)
        if (code == QStringView(row.code))
            return &row;
    return nullptr;
}

// The detail as text: a text as it is, another value in its JSON form, absent or null empty.
QString detailText(const Json& details, const QString& name)
{
    // Details that are an array or a plain value have no names to look up, so they count as having
    // none.
    if (!details.is_object())
        return {};
    // The table's names are UTF-16 while the JSON keys are looked up as UTF-8, hence the
    // conversion.
    const Json* value = json::find(details, name.toStdString());
    if (!value)
        return {};
    // Text is taken out of the JSON first because its written form would carry quotation marks: a
    // path would appear as "a.png" with the quotes. A number has no such problem, and 12 is
    // written as 12.
    if (value->is_string())
        return json::toString(*value, "details");
    return QString::fromUtf8(json::write(*value));
}

// Applies the exceptions that depend on both the code and the name, and otherwise returns the
// detail unchanged. The same name under another code is not affected.
QString detailValue(const QString& code, const Json& details, const QString& name, bool japanese)
{
    const QString value = detailText(details, name);
    // A size that was not supplied reads as 0, so the sentence still has a number before MB. The
    // limit, max_size, has no such default.
    if (code == u"MOD_SIZE_EXCEEDED" && name == u"size" && value.isEmpty())
        return QStringLiteral("0");
    if (code == u"MISSING_AFFECTION_STAT" && name == u"gender") {
        // Male is also what a finding without the detail is about.
        const bool male = value.isEmpty() || value == u"male";
        // The stored value is an English keyword, so it is replaced by a word that fits the
        // sentence. Anything other than "male" or an empty value is worded as female.
        if (japanese)
            return male ? QStringLiteral("男性") : QStringLiteral("女性");
        return male ? QStringLiteral("male") : QStringLiteral("female");
    }
    return value;
}

} // namespace

// Builds the text to display. For INVALID_LOCATION_ID with the detail id set to "park" and the
// language "en", the result is "Invalid location ID: park".
QString validationMessageText(const QString& code, const std::optional<Json>& details,
                              const QString& message, const QString& language)
{
    const CatalogueRow* row = findRow(code);
    // A code without a row is still shown: by its message if there is one, otherwise by the bare
    // code, so a finding is not blank unless both are empty.
    if (!row)
        return message.isEmpty() ? code : message;
    // Only the exact code "ja" selects Japanese.
    const bool japanese = language == u"ja";
    const QStringView pattern(japanese ? row->japanese : row->english);
    // Stands in when the finding has no details, so each placeholder goes through the same lookup
    // and comes out empty or as its default. It must be a named object, because the reference
    // below points at it for the rest of the function.
    const Json noDetails = Json::object();
    const Json& values = details ? *details : noDetails;
    QString text;
    qsizetype at = 0;
    // Everything before at has already been handled. Only the pattern is searched, never the text
    // built so far, so braces inside a detail are kept as ordinary characters.
    while (at < pattern.size()) {
        const qsizetype open = pattern.indexOf(u'{', at);
        // No placeholder is left, so the rest is copied as it stands. A text without any
        // placeholder is copied whole on the first pass.
        if (open < 0) {
            text += pattern.mid(at);
            break;
        }
        // Each opening brace in the table needs a closing one after it. Without it close would be
        // -1, at would go back to 0 and the loop would not end.
        const qsizetype close = pattern.indexOf(u'}', open);
        text += pattern.mid(at, open - at);
        // The name lies strictly between the braces. In "Invalid location ID: {id}" open is 21 and
        // close is 24, so two characters are taken from position 22, giving "id".
        text +=
            detailValue(code, values, pattern.mid(open + 1, close - open - 1).toString(), japanese);
        // Steps past the closing brace. In the same example at becomes 25, the length of the
        // pattern, and the loop ends.
        at = close + 1;
    }
    return text;
}

} // namespace velmoria
