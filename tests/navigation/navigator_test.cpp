/*
 * Drives a Navigator with screens that log their insertion, removal and route notices, then
 * compares the log, the stack and the awaited answers after each change. The fixture hands the
 * screens one shared context that leads them to the navigator, the fake schedulers and the
 * observer. Nothing here runs by itself: a test flushes the scheduler before it reads an awaited
 * answer, presents a frame to run work put off until after it, and sends the posted deferred
 * deletes before it expects a released screen to be destroyed.
 */
#include "helpers/fake_frame_scheduler.h"
#include "helpers/fake_scheduler.h"
#include "helpers/qt_printing.h"
#include "helpers/task_outcome.h"
#include "helpers/warning_log.h"
#include "models/errors.h"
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
    // The log is held by reference and written to even during removal, so it must outlive the
    // screen. Only a screen made with subscribes set registers with the route observer and so can
    // log "pushed" or "uncovered".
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
        // Logged before subscribing, because the first subscription calls didPush at once; the
        // expected order is "title inserted", then "title pushed". The route must already be set
        // at this point, since it is dereferenced below.
        log_.append(name_ + " inserted");
        if (subscribes_)
            context().routeObserver->subscribe(*this, *route());
    }
    // Undoes the subscription made on insertion, under the same flag, so the observer does not
    // keep a screen that has left the stack.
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
        // Screens reach the navigator through this context, so these pointers must be set before
        // the first screen is pushed.
        context.navigator = &navigator;
        context.scheduler = &scheduler;
        context.frames = &frames;
        context.routeObserver = &observer;
    }

    std::unique_ptr<LoggingScreen> screen(const QString& name, bool subscribes = false)
    {
        return std::make_unique<LoggingScreen>(context, name, log, subscribes);
    }

    // Lists the names from the bottom of the stack to the top. The cast is unchecked: it holds
    // only while this fixture's navigator is given LoggingScreens alone, which is why the test
    // with failing screens uses a navigator of its own.
    QStringList stack() const
    {
        QStringList names;
        for (PageRoute* route : navigator.routes())
            names.append(static_cast<LoggingScreen*>(route->screen())->name());
        return names;
    }

    // Hands over the log and leaves it empty, so each check sees only what happened since the one
    // before.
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
    // One step of a single running history: each change starts from the stack the previous step
    // left, so steps cannot be reordered or dropped without changing the expected stacks after
    // them.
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
    // A QPointer turns null when its object is destroyed, so it shows the deletion without keeping
    // the screen alive.
    const QPointer<ScreenState> slotsScreen = navigator.topScreen();
    const QPointer<ScreenState> menu = navigator.routes().at(1)->screen();
    // Plays the part of a view that still draws the screen. It has to be taken before the pops,
    // while the route is still held by the stack.
    menu->route()->retain();
    ASSERT_TRUE(menu->isShown());

    navigator.pop();
    navigator.pop();
    EXPECT_FALSE(menu->isShown());
    // Removal is reported at the pop itself, for the retained menu too; only the destruction of
    // the object waits for the release.
    EXPECT_EQ(takeLog(), QStringList({"title inserted", "menu inserted", "slots inserted",
                                      "slots removed", "menu removed"}));
    // No event loop runs in the test, so deferred deletions happen only when they are sent by
    // hand.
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
    // The lambda takes the navigator and the fixture as parameters instead of capturing them: the
    // closure is a temporary that dies while the coroutine is still suspended, whereas parameters
    // live in the coroutine's frame.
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

    // The stack is now title, settings, new game, load. The pop answers "load" with 42, the
    // replacement answers "new game" with "started", and "settings" stays underneath, still
    // waiting.
    navigator.pop(42);
    navigator.pushReplacement(screen("game"), QStringLiteral("started"));
    scheduler.flush();
    ASSERT_TRUE(popped->done);
    ASSERT_TRUE(replaced->done);
    EXPECT_EQ(popped->take(), QVariant(42));
    EXPECT_EQ(replaced->take(), QVariant(QStringLiteral("started")));
    EXPECT_FALSE(removed->done);

    // Removes "settings" without a value, so its waiter is resumed with an invalid QVariant
    // instead of being left suspended.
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
    // "settings" does not subscribe, so it logs only its insertion and removal, while the title
    // hears once on subscribing and once when it is uncovered.
    EXPECT_EQ(takeLog(), QStringList({"title inserted", "title pushed", "settings inserted",
                                      "settings removed", "title uncovered"}));

    // A second subscription of the same screen to its route says nothing.
    auto& title = static_cast<LoggingScreen&>(*navigator.topScreen());
    observer.subscribe(title, *title.route());
    EXPECT_TRUE(takeLog().isEmpty());

    // Only the route directly above counts: a replacement above, or a pop two routes up, does not.
    navigator.push(screen("menu", true));
    navigator.push(screen("slots"));
    // The new screen is inserted before the old one is removed, and "menu" stays covered
    // throughout. The single "menu uncovered" therefore comes from the pop that follows, not from
    // the replacement.
    navigator.pushReplacement(screen("game"));
    navigator.pop();
    EXPECT_EQ(takeLog(),
              QStringList({"menu inserted", "menu pushed", "slots inserted", "game inserted",
                           "slots removed", "game removed", "menu uncovered"}));

    // Going back to the title past every screen above tells the title alone, once.
    navigator.push(screen("a"));
    // Drops "a inserted", which is not part of what is checked next.
    takeLog();
    // "menu" is subscribed and lies directly under "a", yet it must not hear that it is uncovered,
    // since it leaves in the same step.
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

    // Both callbacks are registered while their screens are on the stack. The menu is popped
    // before the frame comes, so only the title's may run.
    title.afterFrame([this] { log.append("title after frame"); });
    menu.afterFrame([this] { log.append("menu after frame"); });
    EXPECT_TRUE(log.isEmpty());
    navigator.pop();
    frames.presentFrame();
    // Uses the popped screen through its reference, so deferred deletes must not be sent before
    // this line. The action is dropped for the removed menu, but runs for the title.
    menu.playClickSeAndExecute([this] { log.append("menu click"); });
    title.playClickSeAndExecute([this] { log.append("title click"); });
    EXPECT_EQ(takeLog(), QStringList({"menu removed", "title after frame", "title click"}));
}

// --- A screen closing itself ---------------------------------------------------------------------

TEST_F(NavigatorTest, OnlyTheShownTopScreenIsTop)
{
    navigator.push(screen("title"));
    ScreenState* title = navigator.topScreen();
    EXPECT_TRUE(title->isTop());
    navigator.push(screen("menu"));
    ScreenState* menu = navigator.topScreen();
    EXPECT_FALSE(title->isTop());
    EXPECT_TRUE(menu->isTop());
    // Retained by a view, the popped screen lives on but is no longer on top.
    navigator.top()->retain();
    // The route is fetched before the pop because it can no longer be reached through the
    // navigator afterwards, and the retain above still has to be released.
    PageRoute* menuRoute = navigator.top();
    navigator.pop();
    EXPECT_FALSE(menu->isTop());
    EXPECT_TRUE(title->isTop());
    // Comes after the last use of the menu pointer, as the screen may be destroyed once nothing
    // retains its route.
    menuRoute->release();
    // Before it is pushed a screen is not on top either.
    EXPECT_FALSE(screen("unpushed")->isTop());
}

TEST_F(NavigatorTest, AScreenClosesItselfAtOnceOnTopOrOnceTheScreensAboveItHaveGone)
{
    struct Case {
        const char* name;
        // Runs after the middle screen has asked to close itself under "above".
        std::function<void(NavigatorTest&)> afterwards;
        // The stack right after the request: "middle" is still there, because it does not close
        // while another screen covers it.
        QStringList stackBefore;
        QStringList stackAfter;
    };
    const Case cases[] = {
        {"the screen above closes",
         [](NavigatorTest& t) { t.navigator.pop(); },
         {"title", "middle", "above"},
         {"title"}},
        {"the screen above is replaced and then closes",
         [](NavigatorTest& t) {
             t.navigator.pushReplacement(t.screen("replacement"));
             EXPECT_EQ(t.stack(), (QStringList{"title", "middle", "replacement"}));
             t.navigator.pop();
         },
         {"title", "middle", "above"},
         {"title"}},
        {"a screen pushed above waits too",
         [](NavigatorTest& t) {
             // With "higher" gone, "above" still covers "middle", so the request goes on waiting.
             // Only the second pop uncovers "middle" and lets it close, which leaves the title
             // alone.
             t.navigator.push(t.screen("higher"));
             t.navigator.pop();
             EXPECT_EQ(t.stack(), (QStringList{"title", "middle", "above"}));
             t.navigator.pop();
         },
         {"title", "middle", "above"},
         {"title"}},
        {"the screen is removed first: nothing else is ever popped",
         [](NavigatorTest& t) {
             // "middle" leaves along with the rest, and its waiting request must go with it. If
             // the request survived, the pop of "over fresh" could take "fresh" down as well.
             t.navigator.pushAndRemoveAll(t.screen("fresh"));
             t.navigator.push(t.screen("over fresh"));
             t.navigator.pop();
         },
         {"title", "middle", "above"},
         {"fresh"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears whatever the previous case left, so each case starts with the title alone.
        navigator.pushAndRemoveAll(screen("title"));
        const auto answer =
            test::watchTask([](Navigator& n, NavigatorTest& t) -> QCoro::Task<QVariant> {
                co_return co_await n.push(t.screen("middle"));
            }(navigator, *this));
        ScreenState* middle = navigator.topScreen();
        navigator.push(screen("above"));

        middle->closeSelf(QStringLiteral("closed"));
        // A second request while the first waits changes nothing.
        middle->closeSelf(QStringLiteral("again"));
        EXPECT_EQ(stack(), c.stackBefore);
        c.afterwards(*this);
        EXPECT_EQ(stack(), c.stackAfter);
        scheduler.flush();
        ASSERT_TRUE(answer->done);
        // When "middle" closed itself, its waiter gets the value of the first request, "closed",
        // not "again". In the case where it was removed from outside there is no value, so the
        // answer is invalid.
        if (c.stackAfter == QStringList{"title"})
            EXPECT_EQ(answer->take(), QVariant(QStringLiteral("closed")));
        else
            EXPECT_FALSE(answer->take().isValid());
    }
}

TEST_F(NavigatorTest, ABackRequestClosesTheScreenByDefaultAndTheOnlyScreenStays)
{
    navigator.push(screen("title"));
    ScreenState* title = navigator.topScreen();
    navigator.push(screen("menu"));
    navigator.topScreen()->handleBackRequest();
    EXPECT_EQ(stack(), QStringList{"title"});

    // Both ways of closing are refused for the only screen on the stack. The request is dropped,
    // not kept, otherwise the pop further down would carry it out and empty the stack.
    title->handleBackRequest();
    title->closeSelf();
    EXPECT_EQ(stack(), QStringList{"title"});
    // Nor does it wait to close once something is pushed above it.
    navigator.push(screen("menu again"));
    navigator.pop();
    EXPECT_EQ(stack(), QStringList{"title"});
}

TEST_F(NavigatorTest, ClosingAllRemovesEveryScreenTopFirstAndShowsNoneAfter)
{
    navigator.push(screen("title"));
    const auto waiting =
        test::watchTask([](Navigator& n, NavigatorTest& t) -> QCoro::Task<QVariant> {
            co_return co_await n.push(t.screen("calendar"));
        }(navigator, *this));
    takeLog();
    int closedAll = 0;
    // Counts the signal, to show that closing everything announces itself once and not once per
    // screen.
    QObject::connect(&navigator, &Navigator::closedAll, [&] { ++closedAll; });

    navigator.closeAll();
    EXPECT_EQ(takeLog(), (QStringList{"calendar removed", "title removed"}));
    EXPECT_EQ(navigator.depth(), 0);
    EXPECT_EQ(closedAll, 1);
    scheduler.flush();
    ASSERT_TRUE(waiting->done) << "whoever awaits a screen hears that it has gone";
    EXPECT_FALSE(waiting->take().isValid());

    // What finishes late opens nothing; whoever awaits its screen hears at once.
    const auto late = test::watchTask([](Navigator& n, NavigatorTest& t) -> QCoro::Task<QVariant> {
        co_return co_await n.push(t.screen("new game"));
    }(navigator, *this));
    // After closeAll, push, pushReplacement and pushAndRemoveAll are all refused. The empty log
    // shows that the refused screens are not even inserted, and the awaited push is answered with
    // an invalid value rather than left hanging.
    navigator.pushReplacement(screen("game"));
    navigator.pushAndRemoveAll(screen("title again"));
    scheduler.flush();
    ASSERT_TRUE(late->done);
    EXPECT_FALSE(late->take().isValid());
    EXPECT_EQ(navigator.depth(), 0);
    EXPECT_EQ(takeLog(), QStringList());
}

// A screen whose removal fails.
class FailingRemovalScreen : public ScreenState {
public:
    // The counter belongs to the test and is held by reference, since it is read after the screens
    // are gone and must outlive them.
    FailingRemovalScreen(const ScreenContext& context, int& removals)
        : ScreenState(context), removals_(removals)
    {
    }
    QUrl view() const override { return {}; }

protected:
    void removed() override
    {
        // Counted before the throw, so a removal that fails is still seen to have been attempted.
        ++removals_;
        throw VelmoriaException(QStringLiteral("GameInitializer not initialized"));
    }

private:
    int& removals_;
};

TEST_F(NavigatorTest, ARemovalThatFailsIsLoggedAndTheNavigatorsEndGoesOn)
{
    int removals = 0;
    test::WarningLog warnings;
    {
        Navigator ending(&observer);
        // Screens find their navigator through the context, so it must point at the one they are
        // pushed onto.
        context.navigator = &ending;
        ending.push(std::make_unique<FailingRemovalScreen>(context, removals));
        ending.push(std::make_unique<FailingRemovalScreen>(context, removals));
        // Popped while it runs, and destroyed with both still on the stack.
        EXPECT_TRUE(ending.pop());
        // Makes three removals in all: one by the pop above, and two when the navigator is
        // destroyed at the end of the block. The first failure there must not keep the second
        // screen from being removed.
        ending.push(std::make_unique<FailingRemovalScreen>(context, removals));
    }
    // Set back because the local navigator no longer exists and the context would otherwise keep a
    // dangling pointer to it.
    context.navigator = &navigator;
    EXPECT_EQ(removals, 3);
    // Stops the test on a mismatch, so that first() below is not called on an empty list.
    ASSERT_EQ(warnings.lines().size(), 3);
    EXPECT_EQ(warnings.lines().first(),
              "Removing a screen failed: Exception: GameInitializer not initialized");
}

TEST(ScreenFactory, MakesTheRegisteredScreenOfARouteAndRefusesAnUnknownOne)
{
    QStringList log;
    const ScreenContext context;
    ScreenFactory screens;
    screens.add(routes::title, [&log](const ScreenContext& given) {
        return std::make_unique<LoggingScreen>(given, QStringLiteral("first title"), log);
    });
    // Registers the same route again under another name; the name checked below shows that the
    // later maker replaces the earlier one.
    screens.add(routes::title, [&log](const ScreenContext& given) {
        return std::make_unique<LoggingScreen>(given, QStringLiteral("title"), log);
    });
    const std::unique_ptr<ScreenState> made = screens.make(routes::title, context);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(static_cast<LoggingScreen*>(made.get())->name(), "title");
    // The screen refers to the caller's context itself, not to a copy, so a context must outlive
    // the screens made with it.
    EXPECT_EQ(&made->context(), &context);
    EXPECT_THROW(screens.make(routes::manufacturer, context), VelmoriaException);
}

} // namespace
} // namespace velmoria
