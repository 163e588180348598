#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace velmoria {

// The font sizes of the views, named by what the text does, in design units (the pixels of the
// 1920 x 1080 canvas, which the screens scale as a whole). A view that scales a part of its own
// (a dialog, the alert card) multiplies the size by its factor where it uses it. QML reads them
// as TextSizes.<name> and spells no size of its own.
class TextSizes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double title READ title CONSTANT)
    Q_PROPERTY(double barTitle READ barTitle CONSTANT)
    Q_PROPERTY(double dialogue READ dialogue CONSTANT)
    Q_PROPERTY(double itemTitle READ itemTitle CONSTANT)
    Q_PROPERTY(double lead READ lead CONSTANT)
    Q_PROPERTY(double heading READ heading CONSTANT)
    Q_PROPERTY(double leadNote READ leadNote CONSTANT)
    Q_PROPERTY(double field READ field CONSTANT)
    Q_PROPERTY(double cardText READ cardText CONSTANT)
    Q_PROPERTY(double calendarLabel READ calendarLabel CONSTANT)
    Q_PROPERTY(double label READ label CONSTANT)
    Q_PROPERTY(double hintBadge READ hintBadge CONSTANT)
    Q_PROPERTY(double itemNote READ itemNote CONSTANT)
    Q_PROPERTY(double message READ message CONSTANT)
    Q_PROPERTY(double body READ body CONSTANT)
    Q_PROPERTY(double caption READ caption CONSTANT)
    Q_PROPERTY(double buttonLabel READ buttonLabel CONSTANT)
    Q_PROPERTY(double dialogTitle READ dialogTitle CONSTANT)
    Q_PROPERTY(double popupTitle READ popupTitle CONSTANT)
    Q_PROPERTY(double choiceText READ choiceText CONSTANT)
    Q_PROPERTY(double dialogText READ dialogText CONSTANT)
    Q_PROPERTY(double alertCardTitle READ alertCardTitle CONSTANT)
    Q_PROPERTY(double alertCardHeading READ alertCardHeading CONSTANT)
    Q_PROPERTY(double alertCardLine READ alertCardLine CONSTANT)
    Q_PROPERTY(double emptyIcon READ emptyIcon CONSTANT)
    Q_PROPERTY(double largeButtonIcon READ largeButtonIcon CONSTANT)
    Q_PROPERTY(double markIcon READ markIcon CONSTANT)
    Q_PROPERTY(double errorIcon READ errorIcon CONSTANT)
    Q_PROPERTY(double dialogIcon READ dialogIcon CONSTANT)
    Q_PROPERTY(double badgeIcon READ badgeIcon CONSTANT)
    Q_PROPERTY(double barIcon READ barIcon CONSTANT)
    Q_PROPERTY(double menuIcon READ menuIcon CONSTANT)
    Q_PROPERTY(double titleIcon READ titleIcon CONSTANT)
    Q_PROPERTY(double controlIcon READ controlIcon CONSTANT)
    Q_PROPERTY(double trailingIcon READ trailingIcon CONSTANT)
    Q_PROPERTY(double actionIcon READ actionIcon CONSTANT)
    Q_PROPERTY(double icon READ icon CONSTANT)
    Q_PROPERTY(double smallIcon READ smallIcon CONSTANT)
    Q_PROPERTY(double alertCardIcon READ alertCardIcon CONSTANT)
    Q_PROPERTY(double buttonIcon READ buttonIcon CONSTANT)

public:
    using QObject::QObject;

    // Text on the screens.
    // A screen's title, and the text that stands in for a logo image.
    static double title() { return 48.0; }
    // A title beside the back button of a screen's top bar.
    static double barTitle() { return 40.0; }
    // The lines the characters speak.
    static double dialogue() { return 36.0; }
    // The name on an entry of a list, and the label of a wide bar button.
    static double itemTitle() { return 32.0; }
    // A line that heads a screen's content: a section's heading, an instruction, the title of an
    // empty list, the day in the top bar.
    static double lead() { return 32.0; }
    // A card's heading and the speaker's name plate.
    static double heading() { return 30.0; }
    // The line under a lead: a count, a hint.
    static double leadNote() { return 26.0; }
    // A form's labels, its input and its choices.
    static double field() { return 28.0; }
    // The running text of a card, such as a place's description.
    static double cardText() { return 28.0; }
    // The calendar's button labels, its season and its day numbers.
    static double calendarLabel() { return 27.0; }
    // A short label: a tab, a column heading, a subtitle, a headline over a message, the label of
    // a large button (the title menu's, the MOD pages').
    static double label() { return 24.0; }
    // The word of the badge beside a place where an event waits: small, yet with capitals 12
    // pixels tall in the smallest window.
    static double hintBadge() { return 26.0; }
    // A note under an entry of a list.
    static double itemNote() { return 22.0; }
    // A short message at a control (a result, a field's counter and message, a picked file) or
    // over a text; a dropdown's entries, the maker's notice, the staff roll's return button.
    static double message() { return 20.0; }
    // Running text: an error, a report, a text input, a progress message; an alert's message and
    // actions, a menu entry; the day in the status bar.
    static double body() { return 16.0; }
    // Small text: notices, hints, the value of a slider, the time and actions in the status bar.
    static double caption() { return 14.0; }
    // A button's label where the button is given no other size.
    static double buttonLabel() { return 14.0; }

    // Text in dialogs, before the dialog's scale.
    static double dialogTitle() { return 26.0; }
    static double popupTitle() { return 24.0; }
    static double choiceText() { return 20.0; }
    // A dialog's message, its actions' labels and a choice's number.
    static double dialogText() { return 18.0; }
    // The alert card's title, section headings and lines, before its scale. The card stands
    // beside the canvas's own text, so its smallest line is as large as the smallest there that
    // must be read: capitals 12 pixels tall in the smallest window, once the scaled size is
    // cut to whole pixels.
    static double alertCardTitle() { return 30.0; }
    static double alertCardHeading() { return 28.0; }
    static double alertCardLine() { return 28.0; }

    // Icon glyphs.
    // The large icon of an empty list.
    static double emptyIcon() { return 96.0; }
    // The glyph of a large icon button: the back button beside a new game's heading, a scroll
    // arrow.
    static double largeButtonIcon() { return 48.0; }
    // The icon over an error page's text.
    static double errorIcon() { return 64.0; }
    // The mark that shows whether an entry of a list is picked.
    static double markIcon() { return 40.0; }
    // The emblem of a dialog's header, before the dialog's scale.
    static double dialogIcon() { return 42.0; }
    // The glyph of a badge that stands on its own (the season, the validation alert).
    static double badgeIcon() { return 36.0; }
    // The glyph of a button in a screen's top bar (back, home, load, settings).
    static double barIcon() { return 36.0; }
    // The glyph before a title menu entry's label.
    static double menuIcon() { return 32.0; }
    // The icon beside a dialog's title, before the dialog's scale.
    static double titleIcon() { return 32.0; }
    // The glyph on a button or in a check box.
    static double controlIcon() { return 30.0; }
    // A glyph at the end of a card's line: the arrow that opens something, the badge of news.
    static double trailingIcon() { return 28.0; }
    // The glyph before the label of a MOD page's action (pick a file, install, check).
    static double actionIcon() { return 28.0; }
    // An icon beside a line of text, and an icon button's glyph where it is given no other size.
    static double icon() { return 24.0; }
    // An icon beside small text.
    static double smallIcon() { return 20.0; }
    // The alert card's icon, before its scale.
    static double alertCardIcon() { return 36.0; }
    // The glyph before a button's label where the button is given no other size.
    static double buttonIcon() { return 18.0; }
};

} // namespace velmoria
