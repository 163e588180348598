#include "helpers/qt_printing.h"
#include "l10n/app_localizations.h"
#include "models/errors.h"

#include <gtest/gtest.h>

namespace velmoria {
namespace {

TEST(AppLocalizations, GivesTheTableOfTheLanguageCodeOnly)
{
    const AppLocalizationsDelegate delegate;
    for (const char* name : {"ja", "ja_JP", "en", "en_GB", "en_US"}) {
        SCOPED_TRACE(name);
        const QLocale locale(QString::fromLatin1(name));
        EXPECT_TRUE(delegate.isSupported(locale));
        EXPECT_EQ(delegate.load(locale)->localeName(), QString::fromLatin1(name).left(2));
    }
    for (const char* name : {"fr", "de_DE", "zh_CN", "C"}) {
        SCOPED_TRACE(name);
        const QLocale locale(QString::fromLatin1(name));
        EXPECT_FALSE(delegate.isSupported(locale));
        try {
            delegate.load(locale);
            ADD_FAILURE() << "loaded a table";
        } catch (const VelmoriaException& error) {
            EXPECT_TRUE(error.message().contains(locale.name())) << error.message().toStdString();
        }
    }
    EXPECT_FALSE(delegate.shouldReload(AppLocalizationsDelegate()));
}

} // namespace
} // namespace velmoria
