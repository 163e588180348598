#include "screens/event/scene/dialogue_box.h"

#include "helpers/fake_scheduler.h"
#include "helpers/qt_printing.h"
#include "models/ui_config.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace velmoria::test {
namespace {

using namespace std::chrono_literals;

TEST(DialogueBoxDelay, FollowsTheTextSpeedWithTheBuiltInSettings)
{
    const TextSpeedConfig config;
    const struct {
        double speed;
        std::int64_t delay;
    } cases[] = {{0, 100},   {0.25, 75}, {0.5, 50}, {0.995, 1},
                 {0.996, 0}, {1, 0},     {2, 0},    {-1, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(config.calculateDelayMs(c.speed), c.delay) << c.speed;
}

// A box on virtual time, recording what it shows after each change and counting handed-on taps.
class DialogueBoxTest : public testing::Test {
protected:
    DialogueBoxTest()
    {
        QObject::connect(&box, &DialogueBoxState::displayedTextChanged, [this] {
            shown << QStringLiteral("%1:%2")
                         .arg(scheduler.elapsed().count())
                         .arg(box.displayedText());
        });
    }

    FakeScheduler scheduler;
    int taps = 0;
    DialogueBoxState box{scheduler, [this] { ++taps; }};
    QStringList shown;
};

TEST_F(DialogueBoxTest, TypesOneCodePointPerPeriodAndStopsOnePeriodAfterTheLast)
{
    box.show(QStringLiteral("a😀b"), 50ms);
    EXPECT_TRUE(box.isTyping());
    EXPECT_EQ(box.displayedText(), "");

    std::vector<bool> typing;
    for (int tick = 0; tick < 5; ++tick) {
        scheduler.advance(50ms);
        typing.push_back(box.isTyping());
    }
    // The emoji appears in one step; typing ends one period after the last character.
    EXPECT_EQ(shown, (QStringList{"50:a", "100:a😀", "150:a😀b"}));
    EXPECT_EQ(typing, (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(box.charIndex(), 3);
    EXPECT_EQ(scheduler.pendingTimers(), 0u);
}

TEST_F(DialogueBoxTest, ACombiningSequenceTypesPerCodePoint)
{
    box.show(QStringLiteral("e\u0301!"), 10ms);
    scheduler.advance(40ms);
    EXPECT_EQ(shown, (QStringList{"10:e", "20:e\u0301", "30:e\u0301!"}));
}

TEST_F(DialogueBoxTest, ATapWhileTypingCompletesTheTextAndTheNextMovesOn)
{
    box.show(QStringLiteral("Hello"), 100ms);
    scheduler.advance(250ms);
    EXPECT_EQ(box.displayedText(), "He");

    box.handleTap();
    EXPECT_EQ(box.displayedText(), "Hello");
    EXPECT_FALSE(box.isTyping());
    EXPECT_EQ(taps, 0);
    // The typewriter is stopped: nothing more is typed.
    scheduler.advance(1s);
    EXPECT_EQ(shown.last(), "250:Hello");

    box.handleTap();
    EXPECT_EQ(taps, 1);
}

TEST_F(DialogueBoxTest, ATapAfterTheLastCharacterButBeforeTheEndingTickOnlyCompletes)
{
    box.show(QStringLiteral("ab"), 100ms);
    scheduler.advance(200ms);
    EXPECT_EQ(box.displayedText(), "ab");
    EXPECT_TRUE(box.isTyping());
    box.handleTap();
    EXPECT_EQ(taps, 0);
    box.handleTap();
    EXPECT_EQ(taps, 1);
}

TEST_F(DialogueBoxTest, AnEmptyMessageEndsAtTheFirstTick)
{
    box.show(QString(), 50ms);
    EXPECT_TRUE(box.isTyping());
    scheduler.advance(50ms);
    EXPECT_FALSE(box.isTyping());

    // A tap before that tick only completes the empty text.
    box.show(QStringLiteral("x"), 50ms);
    box.show(QString(), 50ms);
    box.handleTap();
    EXPECT_EQ(taps, 0);
}

TEST_F(DialogueBoxTest, NoDelayShowsEverythingAtOnceAndTheFirstTapMovesOn)
{
    box.show(QStringLiteral("All at once"), 0ms);
    EXPECT_EQ(box.displayedText(), "All at once");
    EXPECT_FALSE(box.isTyping());
    EXPECT_EQ(scheduler.pendingTimers(), 0u);
    box.handleTap();
    EXPECT_EQ(taps, 1);
}

TEST_F(DialogueBoxTest, TheSameTextDoesNotRestartAndANewOneDoes)
{
    box.show(QStringLiteral("abcd"), 100ms);
    scheduler.advance(200ms);
    // Same text (another speaker, the same line again): it goes on where it stood.
    box.show(QStringLiteral("abcd"), 100ms);
    EXPECT_EQ(box.displayedText(), "ab");
    scheduler.advance(100ms);
    EXPECT_EQ(box.displayedText(), "abc");

    // Complete, then the same text again: stays complete.
    box.skipTypewriter();
    box.show(QStringLiteral("abcd"), 100ms);
    EXPECT_EQ(box.displayedText(), "abcd");
    EXPECT_FALSE(box.isTyping());

    // A new text starts from the beginning, the old timer gone.
    box.show(QStringLiteral("xy"), 100ms);
    EXPECT_EQ(box.displayedText(), "");
    scheduler.advance(100ms);
    EXPECT_EQ(box.displayedText(), "x");
    EXPECT_EQ(scheduler.pendingTimers(), 1u);
}

TEST(DialogueBoxLifetime, ARemovedBoxLeavesNoTickBehind)
{
    FakeScheduler scheduler;
    auto box = std::make_unique<DialogueBoxState>(scheduler, [] {});
    box->show(QStringLiteral("long text"), 10ms);
    scheduler.advance(20ms);
    box.reset();
    // A tick reaching the removed box would touch freed memory (ASan).
    scheduler.advance(1s);
    SUCCEED();
}

} // namespace
} // namespace velmoria::test
