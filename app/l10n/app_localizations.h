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

    // "en" or "ja": the language the object was made for.
    virtual QString localeName() const = 0;

    // The texts of the tables are virtual getters beside it, one per text.

protected:
    AppLocalizations() = default;
};

class AppLocalizationsEn : public AppLocalizations {
public:
    QString localeName() const override { return QStringLiteral("en"); }
};

class AppLocalizationsJa : public AppLocalizations {
public:
    QString localeName() const override { return QStringLiteral("ja"); }
};

// The texts of the locale's language: English for "en", Japanese for "ja". Any other language
// throws VelmoriaException.
std::shared_ptr<const AppLocalizations> lookupAppLocalizations(const QLocale& locale);

} // namespace velmoria
