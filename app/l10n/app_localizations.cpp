#include "app_localizations.h"

#include "utils/velmoria_exception.h"

namespace velmoria {

std::shared_ptr<const AppLocalizations> lookupAppLocalizations(const QLocale& locale)
{
    const QString language = QLocale::languageToCode(locale.language());
    if (language == u"en")
        return std::make_shared<const AppLocalizationsEn>();
    if (language == u"ja")
        return std::make_shared<const AppLocalizationsJa>();
    throw VelmoriaException(
        QStringLiteral("Unsupported locale \"%1\": the interface is in en and ja only")
            .arg(locale.name()));
}

} // namespace velmoria
