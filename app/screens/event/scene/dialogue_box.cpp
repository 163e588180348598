/*
 * Types a message out with a chain of single-shot timers. A new text resets the progress and arms
 * the first tick; each tick that reveals something arms the next, and the last one ends the
 * typing. Skipping cancels the chain and shows the whole text. What QML sees passes through two
 * setters that notify just on a real change.
 */
#include "dialogue_box.h"

#include "models/unicode.h"
#include "screens/event/scene/event_scene_rules.h"

namespace velmoria {

DialogueBoxState::DialogueBoxState(Scheduler& scheduler, std::function<void()> onTap,
                                   QObject* parent)
    : QObject(parent), scheduler_(scheduler), onTap_(std::move(onTap))
{
}

DialogueBoxState::~DialogueBoxState()
{
    // The pending call holds a bare pointer to this object, so it must not outlive it.
    stopTypewriter();
}

void DialogueBoxState::show(const QString& text, std::chrono::milliseconds delay)
{
    // The flag lets a first, empty text through: text_ starts empty too, and comparison alone
    // would take it for a repeat.
    if (hasText_ && text == text_)
        return;
    hasText_ = true;
    text_ = text;
    emit textChanged();
    startTypewriter(delay);
}

void DialogueBoxState::startTypewriter(std::chrono::milliseconds delay)
{
    stopTypewriter();
    charIndex_ = 0;
    setDisplayed(QString());
    setTyping(true);
    if (delay <= std::chrono::milliseconds::zero()) {
        setDisplayed(text_);
        setTyping(false);
        return;
    }
    codePoints_ = codePoints(text_);
    delay_ = delay;
    scheduleTick();
}

void DialogueBoxState::stopTypewriter()
{
    typewriterTimer_.cancel();
    typewriterTimer_ = {};
}

void DialogueBoxState::skipTypewriter()
{
    stopTypewriter();
    setDisplayed(text_);
    setTyping(false);
}

void DialogueBoxState::handleTap()
{
    if (isTyping_) {
        skipTypewriter();
        return;
    }
    if (onTap_)
        onTap_();
}

double DialogueBoxState::nameTagWidth(double needed, double windowWidth)
{
    return velmoria::nameTagWidth(needed, windowWidth);
}

// A periodic timer: one single shot after another, each cancelled with the box.
void DialogueBoxState::scheduleTick()
{
    typewriterTimer_ = scheduler_.singleShot(delay_, [this] { tick(); });
}

void DialogueBoxState::tick()
{
    // The end is noticed one tick after the last code point: "Hi" shows H, then Hi, and the third
    // tick turns typing off. A tap in that last period still counts as a skip.
    if (charIndex_ < qsizetype(codePoints_.size())) {
        ++charIndex_;
        setDisplayed(leftCodePoints(text_, charIndex_));
        scheduleTick();
        return;
    }
    typewriterTimer_ = {};
    setTyping(false);
}

void DialogueBoxState::setDisplayed(const QString& text)
{
    if (text == displayedText_)
        return;
    displayedText_ = text;
    emit displayedTextChanged();
}

void DialogueBoxState::setTyping(bool typing)
{
    if (typing == isTyping_)
        return;
    isTyping_ = typing;
    emit isTypingChanged();
}

} // namespace velmoria
