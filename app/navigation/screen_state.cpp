/*
 * Ties a screen's work to its time on the stack. The navigator calls insert and remove, which
 * switch the shown flag, and the delayed paths (click, frame callback, waiting close) consult that
 * flag or are cancelled before they act. Deferred callbacks also hold a QPointer, since the screen
 * may be destroyed before they run.
 */
#include "navigation/screen_state.h"

#include "async/run_detached.h"
#include "l10n/app_localizations.h"
#include "models/errors.h"
#include "navigation/click_sound.h"
#include "navigation/frame_scheduler.h"
#include "navigation/navigator.h"

#include <QDebug>
#include <QPointer>

namespace velmoria {

ScreenState::ScreenState(const ScreenContext& context, QObject* parent)
    : QObject(parent), context_(context)
{
}

std::shared_ptr<const AppLocalizations> ScreenState::texts() const
{
    return context_.localizations ? context_.localizations : englishLocalizations();
}

void ScreenState::insert(PageRoute& route)
{
    route_ = &route;
    // Set before the signal and the hook, so both already see a shown screen.
    shown_ = true;
    emit isShownChanged();
    inserted();
}

void ScreenState::remove()
{
    if (!shown_)
        return;
    // Cleared first, so a repeated remove returns early and closeSelf does nothing from within
    // removed().
    shown_ = false;
    // A close still waiting for the screens above must not fire once this one has left.
    disconnect(pendingClose_);
    pendingClose_ = {};
    emit isShownChanged();
    // A removal runs in destructors too: its failure ends here, with the rest of the teardown
    // still to come.
    try {
        removed();
    } catch (const std::exception& error) {
        qWarning().noquote() << "Removing a screen failed:" << errorText(error);
    }
}

void ScreenState::playClickSeAndExecute(std::function<void()> action)
{
    auto guarded = [self = QPointer<ScreenState>(this), action = std::move(action)] {
        if (self && self->isShown())
            action();
    };
    // Without a click sound the action runs synchronously, before this call returns.
    if (!context_.clickSound) {
        guarded();
        return;
    }
    runDetached(context_.clickSound->playClickSeAndExecute(std::move(guarded)),
                QStringLiteral("Playing the click of a button"));
}

void ScreenState::afterFrame(std::function<void()> callback)
{
    context_.frames->addPostFrameCallback(
        [self = QPointer<ScreenState>(this), callback = std::move(callback)] {
            if (self && self->isShown())
                callback();
        });
}

bool ScreenState::isTop() const
{
    return shown_ && context_.navigator && context_.navigator->top() == route_;
}

void ScreenState::closeSelf(QVariant result)
{
    // While a close is waiting, further calls are ignored and the first result is kept.
    if (!shown_ || pendingClose_)
        return;
    if (isTop()) {
        context_.navigator->pop(std::move(result));
        return;
    }
    // With A, B and C stacked, closing B leaves the stack alone until C pops; the change signal
    // then finds B on top and pops it. If C is replaced by D instead, B goes on waiting.
    pendingClose_ =
        connect(context_.navigator, &Navigator::changed, this, [this, result = std::move(result)] {
            if (!isTop())
                return;
            // Copied out first, because the captured result belongs to the connection that is
            // about to be cut.
            const QVariant closing = result;
            disconnect(pendingClose_);
            pendingClose_ = {};
            context_.navigator->pop(closing);
        });
}

std::unique_ptr<ScreenState> ScreenState::makeScreen(const QString& route) const
{
    return context_.screens->make(route, context_);
}

void ScreenState::pushWhileOnTop(const QString& route) const
{
    // Tested before the factory is called, so no screen is built in vain; the overload tests again
    // after it is made.
    if (isTop())
        pushWhileOnTop(makeScreen(route));
}

void ScreenState::pushWhileOnTop(std::unique_ptr<ScreenState> screen) const
{
    // Otherwise the screen is destroyed with its unique_ptr, never having been inserted.
    if (isTop())
        context_.navigator->push(std::move(screen));
}

std::unique_ptr<ScreenState> ScreenFactory::make(const QString& route,
                                                 const ScreenContext& context) const
{
    const auto maker = makers_.find(route);
    if (maker == makers_.end())
        throw VelmoriaException(QStringLiteral("No screen for the route \"%1\"").arg(route));
    return maker->second(context);
}

} // namespace velmoria
