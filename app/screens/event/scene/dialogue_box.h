#pragma once

#include "async/scheduler.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <string>

namespace velmoria {

// The typewriter of the dialogue box: reveals the message one code point per period on the
// scheduler, so that an emoji appears in one step. It lives as long as the box shows one dialogue
// line after another; a new text starts it again, the same text leaves it where it stands. A tap
// on the box completes the text while it types and is handed on once it is complete.
class DialogueBoxState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The event scene's layers make the dialogue box.")
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(QString displayedText READ displayedText NOTIFY displayedTextChanged)
    Q_PROPERTY(bool isTyping READ isTyping NOTIFY isTypingChanged)

public:
    // onTap is called for a tap on the complete text.
    DialogueBoxState(Scheduler& scheduler, std::function<void()> onTap, QObject* parent = nullptr);
    ~DialogueBoxState() override;

    const QString& text() const { return text_; }
    const QString& displayedText() const { return displayedText_; }
    bool isTyping() const { return isTyping_; }
    // How many code points show.
    qsizetype charIndex() const { return charIndex_; }

    // Shows the text, typing it at the delay per code point (0: all at once). The text already
    // shown or being typed is left as it is.
    void show(const QString& text, std::chrono::milliseconds delay);
    void startTypewriter(std::chrono::milliseconds delay);
    void stopTypewriter();
    void skipTypewriter();
    // A tap on the box: completes the text while typing, else hands the tap on.
    Q_INVOKABLE void handleTap();
    // The name tag's width for the width its name needs, in a window that wide.
    Q_INVOKABLE static double nameTagWidth(double needed, double windowWidth);

signals:
    void textChanged();
    void displayedTextChanged();
    void isTypingChanged();

private:
    void tick();
    void scheduleTick();
    void setDisplayed(const QString& text);
    void setTyping(bool typing);

    Scheduler& scheduler_;
    std::function<void()> onTap_;
    QString text_;
    bool hasText_ = false;
    QString displayedText_;
    bool isTyping_ = false;
    qsizetype charIndex_ = 0;
    std::u32string codePoints_;
    std::chrono::milliseconds delay_{0};
    ScheduledCall typewriterTimer_;
};

} // namespace velmoria
