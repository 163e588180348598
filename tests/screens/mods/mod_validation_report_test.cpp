/*
 * Pins down the text of the validation report character by character, in Japanese and in English.
 * Small builders make the metadata and the findings, header() and the two rules supply the fixed
 * frame, and each case adds the body that belongs between them. Findings outside the message
 * catalogue are used for the layout, while a separate test takes catalogue codes and compares
 * against the catalogue's own function. The last test covers the shorter report for a check that
 * could not be completed.
 */
#include "screens/mods/mod_validation_report.h"

#include "helpers/qt_printing.h"
#include "l10n/app_localizations.h"
#include "l10n/validation_messages.h"

#include <gtest/gtest.h>

namespace velmoria {
namespace {

// Both rules carry their own line break, so they can be joined to other parts without adding one.
// The double rule frames the title and closes the report; the single one stands under the heading
// of each block of findings.
const QString doubleRule = QString(40, u'=') + u'\n';
const QString singleRule = QString(37, QChar(0x2500)) + u'\n';

// Without an English name both languages have to fall back on "桜"; with one, only the Japanese
// report shows "桜".
ModMetadata metadata(std::optional<QString> englishName)
{
    ModMetadata mod;
    mod.modId = QStringLiteral("sakura");
    mod.modName = QStringLiteral("桜");
    mod.modNameEn = std::move(englishName);
    mod.author = QStringLiteral("Hana");
    mod.modVersion = QStringLiteral("1.2.0");
    return mod;
}

// Codes outside the catalogue read as their message, so the expected texts below do not depend
// on the catalogue's wording.
ValidationError error(QString code, QString message, std::optional<QString> field = {},
                      std::optional<QString> file = {})
{
    // The members are filled by position: code, message, details, field, file. Details are left
    // empty here, and the tests that need them write the braces out in full.
    return {std::move(code), std::move(message), std::nullopt, std::move(field), std::move(file)};
}

ValidationWarning warning(QString code, QString message, std::optional<QString> field = {},
                          std::optional<QString> file = {})
{
    return {std::move(code), std::move(message), std::nullopt, std::move(field), std::move(file)};
}

// Spells out the expected head of the report by hand instead of asking the code under test. The
// caller passes the name already chosen for the language, and a language other than "ja" gives the
// English labels. It ends with a blank line, so a body can follow directly.
QString header(const QString& language, const QString& name)
{
    if (language == u"ja")
        return doubleRule + "MODバリデーション結果\n" + doubleRule +
               "\nMOD ID: sakura\nMOD名: " + name +
               "\n作者: Hana\nバージョン: 1.2.0\nパス: /mods/sakura\n\n";
    return doubleRule + "MOD Validation Results\n" + doubleRule +
           "\nMOD ID: sakura\nMOD Name: " + name +
           "\nAuthor: Hana\nVersion: 1.2.0\nPath: /mods/sakura\n\n";
}

// The cases cover no findings, warnings only, errors only and both, each in the two languages.
// Warnings alone still count as passed; a single error makes the result a failure.
TEST(ModManagementReport, EveryShapeOfResultInBothLanguages)
{
    const ValidationError fullError = error("BROKEN_SCENE", "Scene 3 is broken",
                                            QString("scenes[2].type"), QString("events/a.json"));
    const ValidationError bareError = error("NO_AUTHOR", "No author");
    const ValidationWarning fieldWarning =
        warning("ODD_PORTRAIT", "Odd portrait", QString("portraits.spring"));
    // The empty message makes the code stand in for it, which is why the expected line reads
    // "[EMPTY_SCRIPT] EMPTY_SCRIPT". It has a file but no field, the reverse of the warning above,
    // so each of the two optional lines is seen alone.
    const ValidationWarning fileWarning =
        warning("EMPTY_SCRIPT", "", std::nullopt, QString("events/b.json"));

    // The body is what stands between header() and the closing double rule, from the verdict line
    // on. It brings its own line breaks: a finding ends with a blank line, the "no issues"
    // sentence with a single break.
    struct Case {
        const char* name;
        const char* language;
        ValidationResult result;
        QString body;
    };
    const QList<Case> cases{
        {"nothing found", "en", {true, {}, {}}, "✅ Validation Passed\n\nNo issues found.\n"},
        {"nothing found",
         "ja",
         {true, {}, {}},
         "✅ バリデーション成功\n\n問題は見つかりませんでした。\n"},
        // Warnings only: passed, the block, and no "nothing found" line. A finding without a
        // message reads as its code.
        {"warnings only",
         "en",
         {true, {}, {fieldWarning, fileWarning}},
         "✅ Validation Passed\n\n【Warnings】 (2 found)\n" + singleRule +
             "1. [ODD_PORTRAIT] Odd portrait\n   Field: portraits.spring\n\n"
             "2. [EMPTY_SCRIPT] EMPTY_SCRIPT\n   File: events/b.json\n\n"},
        {"warnings only",
         "ja",
         {true, {}, {fieldWarning, fileWarning}},
         "✅ バリデーション成功\n\n【警告】 (2件)\n" + singleRule +
             "1. [ODD_PORTRAIT] Odd portrait\n   フィールド: portraits.spring\n\n"
             "2. [EMPTY_SCRIPT] EMPTY_SCRIPT\n   ファイル: events/b.json\n\n"},
        // An error without field and file takes two lines.
        {"errors only",
         "en",
         {false, {fullError, bareError}, {}},
         "❌ Validation Failed\n\n【Errors】 (2 found)\n" + singleRule +
             "1. [BROKEN_SCENE] Scene 3 is broken\n   Field: scenes[2].type\n"
             "   File: events/a.json\n\n"
             "2. [NO_AUTHOR] No author\n\n"},
        {"errors only",
         "ja",
         {false, {fullError, bareError}, {}},
         "❌ バリデーション失敗\n\n【エラー】 (2件)\n" + singleRule +
             "1. [BROKEN_SCENE] Scene 3 is broken\n   フィールド: scenes[2].type\n"
             "   ファイル: events/a.json\n\n"
             "2. [NO_AUTHOR] No author\n\n"},
        // Both: the numbering starts again for the warnings.
        {"both",
         "en",
         {false, {bareError}, {fieldWarning}},
         "❌ Validation Failed\n\n【Errors】 (1 found)\n" + singleRule +
             "1. [NO_AUTHOR] No author\n\n"
             "【Warnings】 (1 found)\n" +
             singleRule + "1. [ODD_PORTRAIT] Odd portrait\n   Field: portraits.spring\n\n"},
        {"both",
         "ja",
         {false, {bareError}, {fieldWarning}},
         "❌ バリデーション失敗\n\n【エラー】 (1件)\n" + singleRule +
             "1. [NO_AUTHOR] No author\n\n"
             "【警告】 (1件)\n" +
             singleRule + "1. [ODD_PORTRAIT] Odd portrait\n   フィールド: portraits.spring\n\n"},
    };
    // The name goes into the trace with the language, because each name occurs twice in the list.
    // Whole reports are compared, so an extra or lost blank line fails as surely as a wrong word.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.language);
        const QString expected = header(c.language, "桜") + c.body + doubleRule;
        // The MOD has no English name, so both languages show its one name.
        EXPECT_EQ(
            buildValidationReport(c.result, metadata(std::nullopt), "/mods/sakura", c.language),
            expected);
    }
}

// The language decides the labels and the name together: "ja" takes "桜", and "en", "fr" and the
// empty string all give the English labels with "Sakura".
TEST(ModManagementReport, TheNameFollowsTheLanguageAndAnyOtherLanguageReadsAsEnglish)
{
    const ValidationResult clean{true, {}, {}};
    const ModMetadata named = metadata(QString("Sakura"));
    EXPECT_EQ(buildValidationReport(clean, named, "/mods/sakura", "ja"),
              header("ja", "桜") + "✅ バリデーション成功\n\n問題は見つかりませんでした。\n" +
                  doubleRule);
    for (const char* language : {"en", "fr", ""}) {
        SCOPED_TRACE(language);
        EXPECT_EQ(buildValidationReport(clean, named, "/mods/sakura", language),
                  header("en", "Sakura") + "✅ Validation Passed\n\nNo issues found.\n" +
                      doubleRule);
    }
}

TEST(ModManagementReport, FindingsOfTheCatalogueReadInTheReportsLanguageWithTheirDetails)
{
    // One details object serves both findings. Their messages are empty, so the text has to be
    // made from the code and these details.
    const Json details{{"type", "dance"}, {"currentVersion", "1.0.0"}, {"minVersion", "2.0.0"}};
    const ValidationResult result{false,
                                  {{"INVALID_SCENE_TYPE", "", details, std::nullopt, std::nullopt}},
                                  {{"VERSION_UNTESTED", "", details, std::nullopt, std::nullopt}}};
    for (const char* language : {"en", "ja"}) {
        SCOPED_TRACE(language);
        // The expected message comes from validationMessageText() with the same arguments, so
        // rewording the catalogue does not break the test. The two line breaks right after it show
        // that no field or file line was added, and the warning is again number 1 although an
        // error stands before it.
        const QString report =
            buildValidationReport(result, metadata(std::nullopt), "/mods/sakura", language);
        EXPECT_TRUE(report.contains(
            "1. [INVALID_SCENE_TYPE] " +
            validationMessageText("INVALID_SCENE_TYPE", details, "", language) + "\n\n"))
            << report.toStdString();
        EXPECT_TRUE(report.contains(
            "1. [VERSION_UNTESTED] " +
            validationMessageText("VERSION_UNTESTED", details, "", language) + "\n\n"))
            << report.toStdString();
    }
    // The functions for a single finding have to give the same text as the report, without number
    // or code in front.
    const auto ja = localizationsFor("ja");
    EXPECT_EQ(buildErrorMessage(*ja, result.errors.first()),
              validationMessageText("INVALID_SCENE_TYPE", details, "", "ja"));
    EXPECT_EQ(buildWarningMessage(*ja, result.warnings.first()),
              validationMessageText("VERSION_UNTESTED", details, "", "ja"));
}

TEST(ModManagementReport, AFailedCheckShowsTheHeadingTheErrorAndTheTrace)
{
    // An empty trace leaves the report ending in the blank line that follows the error. With a
    // trace, the text is added after that blank line and no line break is put behind it.
    EXPECT_EQ(buildValidationFailureReport(*localizationsFor("en"), "Exception: disk gone", ""),
              "Error: An issue occurred during validation\n\nException: disk gone\n\n");
    EXPECT_EQ(
        buildValidationFailureReport(*localizationsFor("ja"), "Exception: disk gone", "#0 check()"),
        "エラー: バリデーション中に問題が発生しました\n\nException: disk gone\n\n#0 check()");
}

} // namespace
} // namespace velmoria
