/*
 * Picks the text table for a language and composes the two weekday texts that need no override in
 * each language. Both routes to a table meet in localizationsFor(): a settings code goes straight
 * in, while a locale first has its language code checked by lookupAppLocalizations().
 */
#include "app_localizations.h"

#include "l10n/app_localizations_en.h"
#include "l10n/app_localizations_ja.h"
#include "models/errors.h"
#include "models/game_config.h"

namespace velmoria {

QString AppLocalizations::dayOfWeekName(const GameConfig& config, DayOfWeek day) const
{
    return config.getDayOfWeekName(day, localeName());
}

QString AppLocalizations::hubDayLine(std::int64_t day, const QString& weekday) const
{
    return QString::number(day) + QStringLiteral("日目 (") + weekday + u')';
}

std::shared_ptr<const AppLocalizations> englishLocalizations()
{
    return std::make_shared<const AppLocalizationsEn>();
}

std::shared_ptr<const AppLocalizations>
localizationsFor(const QString& language, std::shared_ptr<const AppLocalizations> otherwise)
{
    if (language == u"en")
        return std::make_shared<const AppLocalizationsEn>();
    if (language == u"ja")
        return std::make_shared<const AppLocalizationsJa>();
    return otherwise;
}

std::shared_ptr<const AppLocalizations> lookupAppLocalizations(const QLocale& locale)
{
    const QString language = QLocale::languageToCode(locale.language());
    // The territory plays no part, so ja_JP passes as "ja". After this check the null fallback can
    // never be the result.
    if (language == u"en" || language == u"ja")
        return localizationsFor(language, nullptr);
    throw VelmoriaException(
        QStringLiteral("Unsupported locale \"%1\": the interface is in en and ja only")
            .arg(locale.name()));
}

} // namespace velmoria
