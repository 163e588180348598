/*
 * Checks how a text table is chosen and that the English and Japanese tables agree in what they
 * cover. One lookup takes a QLocale and throws when its language has no table, while the other
 * takes a language code from the settings and falls back to a table the caller may choose. The
 * last test runs one list of text calls against both tables, first comparing the two results and
 * then checking where parameters end up.
 */
#include "helpers/qt_printing.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_en.h"
#include "l10n/app_localizations_ja.h"
#include "models/errors.h"
#include "models/game_config.h"
#include "models/mod_metadata.h"

#include <gtest/gtest.h>

#include <functional>

namespace velmoria {
namespace {

// Only the language part decides, so en_GB and en_US share the table named "en". A language
// without a table is an error here and does not fall back to English.
TEST(AppLocalizations, GivesTheTableOfTheLocalesLanguageWhateverTheTerritory)
{
    for (const char* name : {"ja", "ja_JP", "en", "en_GB", "en_US"}) {
        SCOPED_TRACE(name);
        const QLocale locale(QString::fromLatin1(name));
        // The first two letters of each name in this list are its language code, which is also the
        // name of the table expected.
        EXPECT_EQ(lookupAppLocalizations(locale)->localeName(), QString::fromLatin1(name).left(2));
    }
    for (const char* name : {"fr", "de_DE", "zh_CN", "C"}) {
        SCOPED_TRACE(name);
        const QLocale locale(QString::fromLatin1(name));
        try {
            lookupAppLocalizations(locale);
            // Reached only if the lookup returned, which means that the expected exception was not
            // thrown.
            ADD_FAILURE() << "loaded a table";
        } catch (const VelmoriaException& error) {
            // The text is compared with the name QLocale settles on, which can differ from the
            // input: a bare "fr" becomes a name with a territory.
            EXPECT_TRUE(error.message().contains(locale.name())) << error.message().toStdString();
        }
    }
}

// Codes are compared exactly, so "EN" and "ja_JP" count as unknown even though a locale lookup
// would accept the latter. Each code is tried with the fallback left out, with a null one and with
// the Japanese table.
TEST(AppLocalizations, OnlyTheBareSettingsCodesNameATableAnyOtherStartsInEnglish)
{
    const struct {
        QString code;
        // The table's language; empty for the caller's own choice.
        QString table;
    } cases[] = {
        {"en", "en"}, {"ja", "ja"}, {"EN", ""}, {"ja_JP", ""}, {"fr", ""}, {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        // Leaving the fallback out means English for a code that names no table.
        const QString byDefault = c.table.isEmpty() ? QStringLiteral("en") : c.table;
        EXPECT_EQ(localizationsFor(c.code)->localeName(), byDefault);

        // A null fallback is handed back as null, so the caller can tell that the code was not
        // recognised. It is turned into an empty string here to match the empty table entry.
        const auto withoutFallback = localizationsFor(c.code, nullptr);
        EXPECT_EQ(withoutFallback ? withoutFallback->localeName() : QString(), c.table);

        // The fallback must not override a known code: "en" still gives English although Japanese
        // is offered.
        const QString japaneseFallback = c.table.isEmpty() ? QStringLiteral("ja") : c.table;
        EXPECT_EQ(
            localizationsFor(c.code, std::make_shared<const AppLocalizationsJa>())->localeName(),
            japaneseFallback);
    }
}

// One text of the tables, called through the common base class so that the same row serves both
// languages.
struct TextCase {
    const char* name;
    // Some of these functions capture locals of the test by reference, so a row must not outlive
    // the test that builds it.
    std::function<QString(const AppLocalizations&)> text;
    // Shown as it is in every language.
    bool sameInEveryLanguage = false;
};

// A table entry copied into the wrong language, or a parameter left out, shows here.
TEST(AppLocalizations, EveryTextIsTranslatedUnlessShownAsItIsAndKeepsItsParameter)
{
    // The two languages get different titles and names, so a table that reads the other language's
    // field gives equal texts or the wrong title below.
    GameConfig config;
    config.gameTitle = QStringLiteral("<ja title>");
    config.gameTitleEn = QStringLiteral("<en title>");
    ModMetadata mod;
    mod.modName = QStringLiteral("<ja name>");
    mod.modNameEn = QStringLiteral("<en name>");
    // A marker that can be counted in the result. None of the sample titles and names contains it,
    // so a hit can only come from the parameter.
    const QString p = QStringLiteral("<p>");
    using T = const AppLocalizations&;
    // A row without the final true must differ between the languages. The list is kept by hand, so
    // a new text is checked only once it has a row here, and one that takes the marker must also
    // be named in withParameter further down.
    const TextCase cases[] = {
        {"applicationTitle", [](T t) { return t.applicationTitle(); }},
        {"windowTitle", [&](T t) { return t.windowTitle(config); }},
        {"modName", [&](T t) { return t.modName(mod); }},
        {"modVersionUntested", [](T t) { return t.modVersionUntested(); }},
        {"modTypeOfficialDlc", [](T t) { return t.modTypeOfficialDlc(); }},
        {"modTypeOfficial", [](T t) { return t.modTypeOfficial(); }},
        {"modTypeUser", [](T t) { return t.modTypeUser(); }},
        {"startUpFailedHeadline", [](T t) { return t.startUpFailedHeadline(); }},
        {"startUpFailedFolder", [&](T t) { return t.startUpFailedFolder(p); }},
        {"quit", [](T t) { return t.quit(); }},
        {"cannotCreateFolder", [&](T t) { return t.cannotCreateFolder(p); }},
        {"gameConfigUnreadable", [&](T t) { return t.gameConfigUnreadable(p); }},
        {"initializingGame", [](T t) { return t.initializingGame(); }},
        {"checkingMods", [](T t) { return t.checkingMods(); }},
        {"loading", [](T t) { return t.loading(); }},
        {"progressCount", [&](T t) { return t.progressCount(p, 3, 7); }, true},
        {"startUpFailed", [&](T t) { return t.startUpFailed(p); }},
        {"retry", [](T t) { return t.retry(); }},
        {"newGame", [](T t) { return t.newGame(); }},
        {"load", [](T t) { return t.load(); }},
        {"settings", [](T t) { return t.settings(); }},
        {"modManagement", [](T t) { return t.modManagement(); }},
        {"version", [&](T t) { return t.version(p); }, true},
        {"makerNotice", [](T t) { return t.makerNotice(); }, true},
        {"logoPlaceholder", [](T t) { return t.logoPlaceholder(); }, true},
        {"loadingImages", [](T t) { return t.loadingImages(3, 7); }},
        {"loadingAudio", [](T t) { return t.loadingAudio(3, 7); }},
        {"loadingFonts", [](T t) { return t.loadingFonts(3, 7); }},
        {"preloadComplete", [](T t) { return t.preloadComplete(); }},
        {"installingDlc", [](T t) { return t.installingDlc(); }},
        {"validatingDlc", [](T t) { return t.validatingDlc(); }},
        {"loadingDlc", [](T t) { return t.loadingDlc(); }},
        {"installationComplete", [](T t) { return t.installationComplete(); }},
        {"invalidPackageName", [](T t) { return t.invalidPackageName(); }},
        {"dlcExtractFailed", [](T t) { return t.dlcExtractFailed(); }},
        {"dlcTooLarge", [](T t) { return t.dlcTooLarge(); }},
        {"installFailed", [&](T t) { return t.installFailed(p); }},
        {"innerZipFailed", [&](T t) { return t.innerZipFailed(p); }},
        {"dlcReloadFailed", [&](T t) { return t.dlcReloadFailed(p); }},
        {"installWarning", [&](T t) { return t.installWarning(p); }},
        {"modJsonNotFound", [](T t) { return t.modJsonNotFound(); }},
        {"modIdMissing", [](T t) { return t.modIdMissing(); }},
        {"modNameMissing", [](T t) { return t.modNameMissing(); }},
        {"validationFailed", [&](T t) { return t.validationFailed(p); }},
        {"modLoadErrorDescription", [](T t) { return t.modLoadErrorDescription(); }, true},
        {"unknownAuthor", [](T t) { return t.unknownAuthor(); }, true},
        {"unknownMod", [](T t) { return t.unknownMod(); }, true},
        {"modLoadFailed", [&](T t) { return t.modLoadFailed(p); }, true},
        {"sceneFailed", [&](T t) { return t.sceneFailed(4, p); }, true},
        {"eventErrorHeading", [](T t) { return t.eventErrorHeading(); }, true},
        {"unknownError", [](T t) { return t.unknownError(); }, true},
        {"back", [](T t) { return t.back(); }},
        {"eventStartFailed", [&](T t) { return t.eventStartFailed(p); }, true},
        {"eventTapFailed", [&](T t) { return t.eventTapFailed(p); }, true},
        {"eventChoiceFailed", [&](T t) { return t.eventChoiceFailed(p); }, true},
        {"eventCompletionFailed", [&](T t) { return t.eventCompletionFailed(p); }, true},
        {"pleaseSelect", [](T t) { return t.pleaseSelect(); }},
        {"eventHintBadge", [](T t) { return t.eventHintBadge(); }, true},
        {"ok", [](T t) { return t.ok(); }, true},
        {"dismiss", [](T t) { return t.dismiss(); }, true},
        {"invalidDesignResolution", [](T t) { return t.invalidDesignResolution(); }, true},
        {"invalidScreenSize", [](T t) { return t.invalidScreenSize(); }, true},
    };
    const AppLocalizationsEn english;
    const AppLocalizationsJa japanese;
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString en = c.text(english);
        const QString ja = c.text(japanese);
        EXPECT_FALSE(en.isEmpty());
        // This works in both directions: an untranslated text fails, and so does a row marked as
        // the same everywhere whose texts have drifted apart.
        EXPECT_EQ(en == ja, c.sameInEveryLanguage) << en.toStdString() << " / " << ja.toStdString();
    }

    // The parameters land in the text once, where each language puts them.
    const QStringList withParameter = {
        "startUpFailedFolder", "cannotCreateFolder",    "gameConfigUnreadable",
        "progressCount",       "startUpFailed",         "version",
        "installFailed",       "innerZipFailed",        "dlcReloadFailed",
        "installWarning",      "validationFailed",      "modLoadFailed",
        "sceneFailed",         "eventStartFailed",      "eventTapFailed",
        "eventChoiceFailed",   "eventCompletionFailed",
    };
    // The casts give both pointers one type, without which the braced list could not be deduced
    // for the loop.
    for (const AppLocalizations* table : {static_cast<const AppLocalizations*>(&english),
                                          static_cast<const AppLocalizations*>(&japanese)}) {
        SCOPED_TRACE(table->localeName().toStdString());
        for (const TextCase& c : cases) {
            const QString text = c.text(*table);
            // A text not named in the list must hold the marker zero times, so forgetting to add a
            // new parameterised text there fails just as a dropped parameter does.
            EXPECT_EQ(text.count(p), withParameter.contains(c.name) ? 1 : 0) << c.name;
        }
        // The full ending is compared because 3 and 7 are both plain numbers: swapped arguments
        // would give (7/3) and be caught.
        for (const QString& counted :
             {table->loadingImages(3, 7), table->loadingAudio(3, 7), table->loadingFonts(3, 7)})
            EXPECT_TRUE(counted.endsWith(QStringLiteral("... (3/7)"))) << counted.toStdString();
        // The scene number comes before the error, which starts a new line. Both tables must end
        // this way, full-width bracket included, since the text is the same in both.
        EXPECT_TRUE(table->sceneFailed(4, p).endsWith(QStringLiteral("4）\n<p>")));
        // The table's address tells which language is being checked, and so which of the two
        // titles from the configuration must be chosen.
        EXPECT_EQ(table->windowTitle(config), table == &english ? "<en title>" : "<ja title>");
    }
}

} // namespace
} // namespace velmoria
