#include "helpers/fake_frame_scheduler.h"
#include "helpers/fake_scheduler.h"
#include "helpers/qt_printing.h"
#include "helpers/task_outcome.h"
#include "navigation/navigator.h"
#include "navigation/route_observer.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace velmoria {
namespace {

using namespace std::chrono_literals;

// A screen that writes what happens to it into a shared log.
class LoggingScreen : public ScreenState, public RouteAware {
public:
    LoggingScreen(const ScreenContext& context, QString name, QStringList& log,
                  bool subscribes = false)
        : ScreenState(context), name_(std::move(name)), log_(log), subscribes_(subscribes)
    {
    }

    QUrl view() const override { return {}; }
    QString name() const { return name_; }

    void didPush() override { log_.append(name_ + " pushed"); }
    void didPopNext() override { log_.append(name_ + " uncovered"); }

    using ScreenState::afterFrame;
    using ScreenState::playClickSeAndExecute;

protected:
    void inserted() override
    {
        log_.append(name_ + " inserted");
        if (subscribes_)
            context().routeObserver->subscribe(*this, *route());
    }
    void removed() override
    {
        log_.append(name_ + " removed");
        if (subscribes_)
            context().routeObserver->unsubscribe(*this);
    }

private:
    QString name_;
    QStringList& log_;
    bool subscribes_;
};

class NavigatorTest : public ::testing::Test {
public:
    NavigatorTest()
    {
        context.navigator = &navigator;
        context.scheduler = &scheduler;
        context.frames = &frames;
        context.routeObserver = &observer;
    }

    std::unique_ptr<LoggingScreen> screen(const QString& name, bool subscribes = false)
    {
        return std::make_unique<LoggingScreen>(context, name, log, subscribes);
    }

    QStringList stack() const
    {
        QStringList names;
        for (PageRoute* route : navigator.routes())
            names.append(static_cast<LoggingScreen*>(route->screen())->name());
        return names;
    }

    QStringList takeLog() { return std::exchange(log, {}); }

    // The navigator last: its screens use everything above until they have gone.
    QStringList log;
    test::FakeScheduler scheduler;
    test::FakeFrameScheduler frames;
    RouteObserver observer;
    ScreenContext context;
    Navigator navigator{&observer};
};

TEST_F(NavigatorTest, EachChangeLeavesTheStackInItsOrder)
{
    struct Step {
        const char* name;
        std::function<void(NavigatorTest&)> change;
        QStringList stack;
    };
    const std::vector<Step> steps = {
        {"push onto nothing",
         [](NavigatorTest& t) { t.navigator.push(t.screen("title")); },
         {"title"}},
        {"push", [](NavigatorTest& t) { t.navigator.push(t.screen("menu")); }, {"title", "menu"}},
        {"push again",
         [](NavigatorTest& t) { t.navigator.push(t.screen("slots")); },
         {"title", "menu", "slots"}},
        {"replace the top",
         [](NavigatorTest& t) { t.navigator.pushReplacement(t.screen("game")); },
         {"title", "menu", "game"}},
        {"pop", [](NavigatorTest& t) { EXPECT_TRUE(t.navigator.pop()); }, {"title", "menu"}},
        {"push two",
         [](NavigatorTest& t) {
             t.navigator.push(t.screen("a"));
             t.navigator.push(t.screen("b"));
         },
         {"title", "menu", "a", "b"}},
        {"pop to the first", [](NavigatorTest& t) { t.navigator.popToFirst(); }, {"title"}},
        {"the last screen is never popped",
         [](NavigatorTest& t) { EXPECT_FALSE(t.navigator.pop()); },
         {"title"}},
        {"push with all others removed",
         [](NavigatorTest& t) {
             t.navigator.push(t.screen("menu"));
             t.navigator.pushAndRemoveAll(t.screen("splash"));
         },
         {"splash"}},
    };
    for (const Step& step : steps) {
        step.change(*this);
        EXPECT_EQ(stack(), step.stack) << step.name;
        EXPECT_EQ(navigator.topScreen(), navigator.routes().last()->screen()) << step.name;
    }
}

TEST_F(NavigatorTest, ARemovedScreenIsNoLongerShownAndLivesWhileTheViewRetainsIt)
{
    navigator.push(screen("title"));
    navigator.push(screen("menu"));
    navigator.push(screen("slots"));
    const QPointer<ScreenState> slotsScreen = navigator.topScreen();
    const QPointer<ScreenState> menu = navigator.routes().at(1)->screen();
    menu->route()->retain();
    ASSERT_TRUE(menu->isShown());

    navigator.pop();
    navigator.pop();
    EXPECT_FALSE(menu->isShown());
    EXPECT_EQ(takeLog(), QStringList({"title inserted", "menu inserted", "slots inserted",
                                      "slots removed", "menu removed"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(slotsScreen.isNull()) << "nobody shows it any more";
    ASSERT_FALSE(menu.isNull()) << "its view still fades it out";

    menu->route()->release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(menu.isNull());
}

TEST_F(NavigatorTest, APushedScreenAnswersWithThePopValueOrWithNoneWhenItIsRemoved)
{
    navigator.push(screen("title"));
    const auto removed =
        test::watchTask([](Navigator& n, NavigatorTest& t) -> QCoro::Task<QVariant> {
            co_return co_await n.push(t.screen("settings"));
        }(navigator, *this));
    const auto replaced =
        test::watchTask([](Navigator& n, NavigatorTest& t) -> QCoro::Task<QVariant> {
            co_return co_await n.push(t.screen("new game"));
        }(navigator, *this));
    const auto popped =
        test::watchTask([](Navigator& n, NavigatorTest& t) -> QCoro::Task<QVariant> {
            co_return co_await n.push(t.screen("load"));
        }(navigator, *this));

    navigator.pop(42);
    navigator.pushReplacement(screen("game"), QStringLiteral("started"));
    scheduler.flush();
    ASSERT_TRUE(popped->done);
    ASSERT_TRUE(replaced->done);
    EXPECT_EQ(popped->take(), QVariant(42));
    EXPECT_EQ(replaced->take(), QVariant(QStringLiteral("started")));
    EXPECT_FALSE(removed->done);

    navigator.pushAndRemoveAll(screen("title again"));
    scheduler.flush();
    ASSERT_TRUE(removed->done);
    EXPECT_FALSE(removed->take().isValid());
}

TEST_F(NavigatorTest, TheObserverTellsOfTheFirstSubscriptionAndOfTheScreenAboveClosing)
{
    navigator.push(screen("title", true));
    navigator.push(screen("settings"));
    navigator.pop();
    EXPECT_EQ(takeLog(), QStringList({"title inserted", "title pushed", "settings inserted",
                                      "settings removed", "title uncovered"}));

    // A second subscription of the same screen to its route says nothing.
    auto& title = static_cast<LoggingScreen&>(*navigator.topScreen());
    observer.subscribe(title, *title.route());
    EXPECT_TRUE(takeLog().isEmpty());

    // Only the route directly above counts: a replacement above, or a pop two routes up, does not.
    navigator.push(screen("menu", true));
    navigator.push(screen("slots"));
    navigator.pushReplacement(screen("game"));
    navigator.pop();
    EXPECT_EQ(takeLog(),
              QStringList({"menu inserted", "menu pushed", "slots inserted", "game inserted",
                           "slots removed", "game removed", "menu uncovered"}));

    // Going back to the title past every screen above tells the title alone, once.
    navigator.push(screen("a"));
    takeLog();
    navigator.popToFirst();
    EXPECT_EQ(takeLog(), QStringList({"a removed", "menu removed", "title uncovered"}));

    // A screen that left stops hearing.
    observer.unsubscribe(title);
    navigator.push(screen("b"));
    navigator.pop();
    EXPECT_EQ(takeLog(), QStringList({"b inserted", "b removed"}));
}

TEST_F(NavigatorTest, WorkAfterTheFrameOrTheClickSkipsAScreenThatHasGone)
{
    navigator.push(screen("title"));
    navigator.push(screen("menu"));
    auto& title = static_cast<LoggingScreen&>(*navigator.routes().first()->screen());
    auto& menu = static_cast<LoggingScreen&>(*navigator.topScreen());
    takeLog();

    title.afterFrame([this] { log.append("title after frame"); });
    menu.afterFrame([this] { log.append("menu after frame"); });
    EXPECT_TRUE(log.isEmpty());
    navigator.pop();
    frames.presentFrame();
    menu.playClickSeAndExecute([this] { log.append("menu click"); });
    title.playClickSeAndExecute([this] { log.append("title click"); });
    EXPECT_EQ(takeLog(), QStringList({"menu removed", "title after frame", "title click"}));
}

} // namespace
} // namespace velmoria
