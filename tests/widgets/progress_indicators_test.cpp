/*
 * Progress indicators are checked on two levels: the linear bar's state object by itself, for its
 * texts, flags and gaps, and then both indicators loaded from QML, for the positions that come of
 * them. The state tests need no window and set properties directly. The view tests find the parts
 * by object name and add up heights and gaps, so a changed default or a part that still takes room
 * while hidden shows as a wrong position.
 */
#include "widgets/app_linear_progress_indicator.h"

#include "helpers/qml_harness.h"
#include "helpers/qt_printing.h"

#include <gtest/gtest.h>

#include <limits>

namespace velmoria {
namespace {

TEST(AppLinearProgressIndicator, PercentageIsTheValueInPercentToTheNearestWholeNumber)
{
    // Halves round up: 0.005 is 0.5 percent and gives 1%, 0.125 is 12.5 and gives 13%. The small
    // negative value must read 0% with no minus sign.
    const std::pair<double, const char*> cases[] = {
        {0.456, "46%"}, {0.0, "0%"},    {1.0, "100%"},   {0.005, "1%"},
        {0.004, "0%"},  {-0.001, "0%"}, {0.999, "100%"}, {0.125, "13%"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(AppLinearProgressIndicatorState::percentageTextFor(value), text) << value;
}

struct LineCase {
    // An empty QVariant means that there is no value, which makes it a running bar.
    QVariant value;
    bool showPercentage;
    QString label;
    bool percentageShown;
    bool labelShown;
    double labelGap;
};

// The gap above the label depends on whether the percentage is shown, not on whether there is a
// label: the second row has no label and still expects 12 / 2 = 6.
TEST(AppLinearProgressIndicator, ShowsThePercentageOnlyWithAValueAndHalvesTheLabelGapUnderIt)
{
    const LineCase cases[] = {
        {0.5, false, QString(), false, false, 12.0},
        {0.5, true, QString(), true, false, 6.0},
        {0.5, true, "Images", true, true, 6.0},
        {0.5, false, "Images", false, true, 12.0},
        // A running bar has no percentage to show: only the label, a whole gap below the bar.
        {QVariant(), true, "Images", false, true, 12.0},
        {QVariant(), true, QString(), false, false, 12.0},
    };
    for (const LineCase& c : cases) {
        AppLinearProgressIndicatorState bar;
        bar.setSpacing(12.0);
        bar.setValue(c.value);
        bar.setShowPercentage(c.showPercentage);
        bar.setLabel(c.label);
        SCOPED_TRACE(testing::Message() << c.value.toString().toStdString() << " "
                                        << c.showPercentage << " " << c.label.toStdString());
        EXPECT_EQ(bar.percentageShown(), c.percentageShown);
        EXPECT_EQ(bar.labelShown(), c.labelShown);
        EXPECT_EQ(bar.labelGap(), c.labelGap);
        // The gap between bar and percentage stays the whole spacing in every row, even where the
        // percentage is hidden.
        EXPECT_EQ(bar.percentageGap(), 12.0);
    }
}

// NaN and infinity count as no value, even with the percentage asked for, so no text is made from
// them. A finite value past the end is different: 1.5 is kept as a value and its fraction is held
// at 1.0.
TEST(AppLinearProgressIndicator, AValueThatIsNoFiniteNumberRunsTheBarWithoutAPercentage)
{
    for (const double value :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        AppLinearProgressIndicatorState bar;
        bar.setShowPercentage(true);
        bar.setValue(value);
        EXPECT_FALSE(bar.hasValue());
        EXPECT_FALSE(bar.percentageShown());
        EXPECT_EQ(bar.percentageText(), QString());
    }
    AppLinearProgressIndicatorState bar;
    bar.setValue(1.5);
    EXPECT_EQ(bar.fraction(), 1.0);
}

TEST(AppLinearProgressIndicatorView, LaysOutTheBarThePercentageAndTheLabelWithTheirGaps)
{
    test::QmlHarness harness;
    ASSERT_NE(harness.loadSnippet(R"(
import QtQuick
import Velmoria

Item {
    AppLinearProgressIndicator {
        objectName: "bar"
        width: 400
        value: 0.456
        minHeight: 6
        showPercentage: true
        label: "Images"
        spacing: 12
    }
}
)"),
              nullptr)
        << harness.warningText().toStdString();
    QQuickItem* track = harness.find("track");
    QQuickItem* fill = harness.find("fill");
    QQuickItem* percentage = harness.find("percentage");
    QQuickItem* label = harness.find("label");
    EXPECT_EQ(track->size(), QSizeF(400, 6));
    // 0.456 of the 400 wide track is 182.4. The fill uses the exact value, not the rounded 46%.
    EXPECT_NEAR(fill->width(), 182.4, 1e-9);
    EXPECT_EQ(percentage->property("text").toString(), "46%");
    EXPECT_TRUE(percentage->isVisible());
    EXPECT_DOUBLE_EQ(percentage->y(), 6.0 + 12.0);
    // Half of the spacing of 12 lies between the percentage and the label, while the whole of it
    // lies between the bar and the percentage.
    EXPECT_DOUBLE_EQ(label->y(), percentage->y() + percentage->height() + 6.0);
    EXPECT_EQ(label->width(), 400.0);
    EXPECT_EQ(label->property("horizontalAlignment").toInt(), Qt::AlignHCenter);
    // The implicit height ends at the label's lower edge, with no gap after it.
    EXPECT_EQ(harness.find("bar")->implicitHeight(), label->y() + label->height());

    // Without a value: the running bar and the label a whole gap below it.
    harness.find("bar")->setProperty("value", QVariant());
    harness.settle();
    EXPECT_FALSE(fill->isVisible());
    EXPECT_FALSE(percentage->isVisible());
    // The hidden percentage gives up both its height and its gap, so the label moves up to 6 + 12
    // = 18.
    EXPECT_DOUBLE_EQ(label->y(), 6.0 + 12.0);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText().toStdString();
}

TEST(AppCircularProgressIndicatorView, ShowsTheMessageUnderTheSpinnerOnlyWhenGiven)
{
    test::QmlHarness harness;
    ASSERT_NE(harness.loadSnippet(R"(
import QtQuick
import Velmoria

Item {
    AppCircularProgressIndicator { objectName: "plain" }
    AppCircularProgressIndicator { objectName: "withMessage"; message: "Please wait" }
}
)"),
              nullptr)
        << harness.warningText().toStdString();
    QQuickItem* plain = harness.find("plain");
    QQuickItem* withMessage = harness.find("withMessage");
    // The height is the spinner's alone: without a message neither a line of text nor a gap is
    // added.
    EXPECT_EQ(plain->height(), 36.0);
    EXPECT_EQ(plain->property("strokeWidth").toDouble(), 4.0);
    // Searched for under its own indicator, since the other one is of the same type and could hold
    // an item of that name too.
    QQuickItem* message = withMessage->findChild<QQuickItem*>("message");
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->isVisible());
    EXPECT_EQ(message->property("text").toString(), "Please wait");
    EXPECT_DOUBLE_EQ(message->y(), 36.0 + 12.0);
    // The spinner's 36, the gap of 12 and the message's own height, which depends on the font and
    // is therefore read from the item.
    EXPECT_DOUBLE_EQ(withMessage->height(), 36.0 + 12.0 + message->height());
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText().toStdString();
}

} // namespace
} // namespace velmoria
