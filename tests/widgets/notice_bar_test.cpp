/*
 * Time is driven by a fake scheduler in these tests of a notice bar, so a notice's seconds pass at
 * the test's command without waiting. Most of them work on the bar's state alone: show a notice,
 * advance the scheduler, read what is shown. The last one hands the same kind of object to an
 * overlay layer in a loaded scene and measures the bar drawn for it. In each test the scheduler is
 * declared before the bar that takes it, so it is destroyed after it.
 */
#include "widgets/notice_bar.h"

#include "helpers/fake_scheduler.h"
#include "helpers/qml_harness.h"
#include "helpers/qt_printing.h"
#include "widgets/overlay_host.h"
#include "widgets/view_helpers.h"

#include <gtest/gtest.h>

namespace velmoria::test {
namespace {

using std::chrono::milliseconds;

TEST(NoticeBar, ANoticeShowsForItsDurationTheDefaultFourSeconds)
{
    struct Case {
        std::optional<milliseconds> duration;
        milliseconds shownFor;
    };
    // An empty duration stands for a call to show() without one, which must last 4000 ms.
    const Case cases[] = {{std::nullopt, milliseconds(4000)},
                          {milliseconds(3000), milliseconds(3000)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shownFor.count());
        FakeScheduler scheduler;
        NoticeBar notices(scheduler);
        if (c.duration)
            notices.show(QStringLiteral("Saved"), NoticeTone::plain, *c.duration);
        else
            notices.show(QStringLiteral("Saved"));
        EXPECT_TRUE(notices.isShown());
        // Steps to one millisecond before the end and then onto it, so a notice that goes too
        // early or too late fails: 2999 ms and then 3000 ms for the second case.
        scheduler.advance(c.shownFor - milliseconds(1));
        EXPECT_TRUE(notices.isShown());
        scheduler.advance(milliseconds(1));
        EXPECT_FALSE(notices.isShown());
        // The text stays for the bar's fade-out.
        EXPECT_EQ(notices.text(), "Saved");
    }
}

TEST(NoticeBar, ANewNoticeReplacesTheShownOneAndKeepsItsOwnDuration)
{
    FakeScheduler scheduler;
    NoticeBar notices(scheduler);
    notices.show(QStringLiteral("The selected location is not available at this time."),
                 NoticeTone::red, milliseconds(3000));
    scheduler.advance(milliseconds(2000));
    notices.show(QStringLiteral("Saved"));
    EXPECT_EQ(notices.text(), "Saved");
    // The second call gives no tone, so the red of the first must not carry over.
    EXPECT_EQ(notices.tone(), NoticeTone::plain);
    // Past the end of the first notice's three seconds.
    scheduler.advance(milliseconds(2000));
    // 4000 ms have passed in all, but only 2000 ms of the second notice. A timeout left over from
    // the first would have hidden the bar at 3000 ms.
    EXPECT_TRUE(notices.isShown());
    scheduler.advance(milliseconds(2000));
    EXPECT_FALSE(notices.isShown());
}

TEST(NoticeBar, RedNoticesHaveTheRedBackground)
{
    FakeScheduler scheduler;
    NoticeBar notices(scheduler);
    notices.show(QStringLiteral("Failed to load: Save data not found"), NoticeTone::red);
    EXPECT_EQ(notices.background(), QColor(0xFFF44336));
    notices.show(QStringLiteral("Saved"));
    // The same bar is used again, so its colour has to follow the tone of the latest notice.
    EXPECT_NE(notices.background(), QColor(0xFFF44336));
}

TEST(NoticeBar, TheBarShowsAtTheBottomOfTheLayerAboveItsEntries)
{
    FakeScheduler scheduler;
    NoticeBar notices(scheduler);
    // Declared after the notices, so the scene that points to them is gone before they are.
    QmlHarness harness(QSize(800, 450));
    QQuickItem* root = harness.loadSnippet(
        "import QtQuick\n"
        "import Velmoria\n"
        "Item {\n"
        "    OverlayLayer { objectName: 'layer'; anchors.fill: parent }\n"
        "    Component { id: sheet; Rectangle { objectName: 'sheet'; color: 'grey' } }\n"
        "    function openSheet(layer) { layer.open(sheet) }\n"
        "}\n");
    ASSERT_NE(root, nullptr) << harness.warningText().toStdString();
    auto* layer = harness.find<OverlayHost>(QStringLiteral("layer"));
    layer->setProperty("notices", QVariant::fromValue<QObject*>(&notices));
    // An entry has to be open, or the comparison of z at the end would have nothing to compare
    // with.
    QMetaObject::invokeMethod(root, "openSheet", Q_ARG(QVariant, QVariant::fromValue(layer)));
    notices.show(QStringLiteral("Saved"));
    harness.settle();

    auto* text = findItem(root, QStringLiteral("noticeText"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->property("text"), "Saved");
    // The bar is reached through its text, as the text's direct parent. Moving the text into
    // another item inside the bar would break the measurements below.
    QQuickItem* bar = text->parentItem();
    EXPECT_EQ(sceneRect(*bar).bottom(), 450);
    EXPECT_EQ(sceneRect(*bar).width(), 800);
    EXPECT_GT(bar->z(), layer->entries().first()->z());
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText().toStdString();
}

} // namespace
} // namespace velmoria::test
