/*
 * Asks the plug-in for display data over its message channel and compares each reply with what Qt
 * reports for the same screens. The expected maps are computed at run time by visibleArea, so the
 * checks do not depend on one display layout.
 */
#include "helpers/channel_calls.h"
#include "host/screen/screen_plugin.h"

#include "helpers/qt_printing.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

namespace velmoria {
namespace {

// The available geometry leaves out space reserved by the desktop, such as a taskbar, so its
// origin need not be 0, 0.
QVariantMap visibleArea(const QScreen* screen)
{
    const QRect area = screen->availableGeometry();
    return {{"visibleX", double(area.x())},
            {"visibleY", double(area.y())},
            {"visibleWidth", double(area.width())},
            {"visibleHeight", double(area.height())}};
}

TEST(ScreenPlugin, DescribesThePrimaryAndEveryDisplayByItsAvailableArea)
{
    Messenger messenger;
    ScreenPlugin plugin(messenger);
    const QString channel = QStringLiteral("velmoria/screen");

    EXPECT_EQ(test::call(messenger, channel, "getPrimaryDisplay"),
              visibleArea(QGuiApplication::primaryScreen()));

    QVariantList all;
    for (const QScreen* screen : QGuiApplication::screens())
        all << visibleArea(screen);
    // With no screens, an empty reply would match and the comparison would prove nothing.
    ASSERT_FALSE(all.isEmpty());
    EXPECT_EQ(test::call(messenger, channel, "getAllDisplays"), all);

    // An unhandled method must answer with an error and its code, not with an empty result.
    const auto error = test::callError(messenger, channel, "getCursorScreenPoint");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), "unimplemented");
}

} // namespace
} // namespace velmoria
