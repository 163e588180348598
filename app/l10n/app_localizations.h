#pragma once

#include <QLocale>
#include <QString>

#include <memory>

namespace velmoria {

// The interface texts of one language. Holders keep the object they were given (never a copy),
// so a service keeps its language for its whole life even when the settings change.
class AppLocalizations {
public:
    virtual ~AppLocalizations() = default;
    AppLocalizations(const AppLocalizations&) = delete;
    AppLocalizations& operator=(const AppLocalizations&) = delete;

    // The table of the screen's current language; null when that language has none.
    // A template over the screen's context, which lives on a floor above the texts.
    template<typename ScreenContext>
    requires requires(const ScreenContext& context) { context.localizations.get(); }
    static const AppLocalizations* of(const ScreenContext& context)
    {
        return context.localizations.get();
    }
    // Whether the table is the Japanese one: screens show their Japanese texts exactly then.
    static bool isJapanese(const AppLocalizations* table);

    // "en" or "ja": the language the object was made for.
    virtual QString localeName() const = 0;

    // The subtitles of a MOD in the lists that offer MODs.
    virtual QString modVersionUntested() const = 0;
    virtual QString modTypeOfficialDlc() const = 0;
    virtual QString modTypeOfficial() const = 0;
    virtual QString modTypeUser() const = 0;

    // The window that start-up shows when it fails: the headline, the line naming the folder the
    // failure is about, and the button that ends the program.
    virtual QString startUpFailedHeadline() const = 0;
    virtual QString startUpFailedFolder(const QString& folder) const = 0;
    virtual QString quit() const = 0;

protected:
    AppLocalizations() = default;
};

class AppLocalizationsEn : public AppLocalizations {
public:
    QString localeName() const override { return QStringLiteral("en"); }

    QString modVersionUntested() const override { return QStringLiteral("Untested Version"); }
    QString modTypeOfficialDlc() const override { return QStringLiteral("Official MOD DLC"); }
    QString modTypeOfficial() const override { return QStringLiteral("Official MOD"); }
    QString modTypeUser() const override { return QStringLiteral("User MOD"); }

    QString startUpFailedHeadline() const override
    {
        return QStringLiteral("The game could not start");
    }
    QString startUpFailedFolder(const QString& folder) const override
    {
        return QStringLiteral("Folder: %1").arg(folder);
    }
    QString quit() const override { return QStringLiteral("Quit"); }
};

class AppLocalizationsJa : public AppLocalizations {
public:
    QString localeName() const override { return QStringLiteral("ja"); }

    QString modVersionUntested() const override { return QStringLiteral("動作未確認のバージョン"); }
    QString modTypeOfficialDlc() const override { return QStringLiteral("公式MOD DLC"); }
    QString modTypeOfficial() const override { return QStringLiteral("公式MOD"); }
    QString modTypeUser() const override { return QStringLiteral("ユーザーMOD"); }

    QString startUpFailedHeadline() const override
    {
        return QStringLiteral("ゲームを起動できませんでした");
    }
    QString startUpFailedFolder(const QString& folder) const override
    {
        return QStringLiteral("フォルダ: %1").arg(folder);
    }
    QString quit() const override { return QStringLiteral("終了"); }
};

// The texts of the locale's language: English for "en", Japanese for "ja". Any other language
// throws VelmoriaException.
std::shared_ptr<const AppLocalizations> lookupAppLocalizations(const QLocale& locale);

// Hands the text tables to the screens. A table is made at once, without waiting, and a new
// delegate never asks for the tables to be made again.
class AppLocalizationsDelegate {
public:
    // Exactly the language codes "en" and "ja".
    bool isSupported(const QLocale& locale) const;
    std::shared_ptr<const AppLocalizations> load(const QLocale& locale) const
    {
        return lookupAppLocalizations(locale);
    }
    bool shouldReload(const AppLocalizationsDelegate&) const { return false; }
};

} // namespace velmoria
