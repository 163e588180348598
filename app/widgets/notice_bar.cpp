/*
 * Holds one notice at a time and pairs it with one scheduled call to hide().
 */
#include "notice_bar.h"

#include "style/ui_colors.h"

namespace velmoria {

NoticeBar::NoticeBar(Scheduler& scheduler, QObject* parent) : QObject(parent), scheduler_(scheduler)
{
}

NoticeBar::~NoticeBar()
{
    // The scheduled call captures this object, so it must not outlive it.
    hideCall_.cancel();
}

void NoticeBar::show(const QString& text, NoticeTone tone, std::chrono::milliseconds duration)
{
    // The replaced notice's timer must not cut the new one short.
    hideCall_.cancel();
    text_ = text;
    tone_ = tone;
    shown_ = true;
    hideCall_ = scheduler_.singleShot(duration, [this] { hide(); });
    emit noticeChanged();
}

void NoticeBar::hide()
{
    // A notice hidden by hand leaves its timer pending; cancelling is also done when nothing is
    // shown, where no signal follows.
    hideCall_.cancel();
    if (!shown_)
        return;
    shown_ = false;
    emit noticeChanged();
}

QColor NoticeBar::background() const
{
    return tone_ == NoticeTone::red ? UiColors::noticeErrorBackground()
                                    : UiColors::noticeBackground();
}

} // namespace velmoria
