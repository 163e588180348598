#include "app_localizations.h"

#include "models/errors.h"

namespace velmoria {

bool AppLocalizations::isJapanese(const AppLocalizations* table)
{
    return dynamic_cast<const AppLocalizationsJa*>(table) != nullptr;
}

namespace {

QString languageCode(const QLocale& locale)
{
    return QLocale::languageToCode(locale.language());
}

} // namespace

std::shared_ptr<const AppLocalizations> lookupAppLocalizations(const QLocale& locale)
{
    const QString language = languageCode(locale);
    if (language == u"en")
        return std::make_shared<const AppLocalizationsEn>();
    if (language == u"ja")
        return std::make_shared<const AppLocalizationsJa>();
    throw VelmoriaException(
        QStringLiteral("Unsupported locale \"%1\": the interface is in en and ja only")
            .arg(locale.name()));
}

bool AppLocalizationsDelegate::isSupported(const QLocale& locale) const
{
    const QString language = languageCode(locale);
    return language == u"en" || language == u"ja";
}

} // namespace velmoria
