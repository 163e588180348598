#include "navigation/screen_state.h"

#include "async/run_detached.h"
#include "l10n/app_localizations.h"
#include "navigation/click_sound.h"
#include "navigation/frame_scheduler.h"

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
    shown_ = true;
    emit isShownChanged();
    inserted();
}

void ScreenState::remove()
{
    if (!shown_)
        return;
    shown_ = false;
    emit isShownChanged();
    removed();
}

void ScreenState::playClickSeAndExecute(std::function<void()> action)
{
    auto guarded = [self = QPointer<ScreenState>(this), action = std::move(action)] {
        if (self && self->isShown())
            action();
    };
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

} // namespace velmoria
