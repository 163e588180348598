#pragma once

class QEvent;

namespace velmoria {

// The input rule of whatever comes in with a transition, a screen (PageInputGuard) as a dialog
// (OverlayHost): it takes no press before its entrance has ended, and no press of a double click
// whose first press it never saw. A double click on a button that brings something in would
// otherwise land its second press on what came in: a button of the next screen, or the barrier
// that dismisses the dialog at once. Releases and moves always pass, so that a press begun before
// keeps its grab to the end.
class EntranceGate {
public:
    bool entered() const { return entered_; }
    // Entering again (a screen uncovered) starts afresh: a press must be seen anew.
    void setEntered(bool entered);
    // Whether the event goes on to what the gate guards.
    bool admits(const QEvent& event);

private:
    bool entered_ = false;
    // A press came through since the entrance: a double click may follow it.
    bool pressSeen_ = false;
};

} // namespace velmoria
