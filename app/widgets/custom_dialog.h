#pragma once

#include "async/completion.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace velmoria {

class DialogRoute;

// One button of a dialog. Its action runs directly on a click, without the click sound; it closes
// the dialog itself (DialogRoute::close) when it should.
struct DialogAction {
    QString label;
    std::function<void(DialogRoute&)> onPressed;
    bool isPrimary = false;
    bool isDestructive = false;
    // A name of the standard icon set shown before the label; empty for none.
    QString icon;
    // Instead of onPressed, an action that waits before it acts (for the click sound, say): until
    // it has finished the dialog stays open and takes no other press, nor a tap outside. The
    // route may have gone by the time it resumes.
    std::function<QCoro::Task<>(QPointer<DialogRoute>)> onPressedAwaited = {};
};

// The colours of a dialog button by its role; destructive wins over primary.
struct DialogActionColors {
    QColor background;
    QColor hoveredBackground;
    QColor border;
};
DialogActionColors dialogActionColors(const DialogAction& action);

// One button of a dialog as its view draws it: the label, the glyph before it (empty for none)
// and the colours of its role.
struct DialogActionData {
    Q_GADGET
    QML_VALUE_TYPE(dialogActionData)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(QColor background MEMBER background)
    Q_PROPERTY(QColor hoveredBackground MEMBER hoveredBackground)
    Q_PROPERTY(QColor border MEMBER border)

public:
    QString label;
    QString icon;
    QColor background;
    QColor hoveredBackground;
    QColor border;

    friend bool operator==(const DialogActionData&, const DialogActionData&) = default;
};

// What a dialog shows: the header (icon in its circle, title), the body (content when given,
// else the message) and the row of buttons, left to right. A choice dialog shows its title and
// the choices instead, and only a pick closes it. A sheet rises from the bottom edge with one row
// per action (icon and label), top to bottom; a tap outside and Escape close it.
struct DialogRequest {
    // A plain alert is a light panel with the title, the text and a row of text buttons: no
    // icon, no blur, no button faces.
    enum class Kind { standard, choices, sheet, alert };

    Kind kind = Kind::standard;
    QString title;
    QString icon;
    QColor iconColor;
    QList<DialogAction> actions;
    QString message;
    QPointer<QQmlComponent> content;
    // The texts of a choice dialog's items, top to bottom.
    QStringList choices;
};

// One open dialog, as its view sees it. It closes exactly once: with a value through an action,
// or without one through dismiss() (a tap on the barrier, Escape). A choice dialog closes with the
// index of the choice taken; a tap outside and Escape leave it open.
class DialogRoute : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Dialogs are opened through the dialog service")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)
    Q_PROPERTY(QString icon READ icon CONSTANT)
    Q_PROPERTY(QColor iconColor READ iconColor CONSTANT)
    // The circle around the icon, in the icon's colour.
    Q_PROPERTY(QColor iconCircleStart READ iconCircleStart CONSTANT)
    Q_PROPERTY(QColor iconCircleEnd READ iconCircleEnd CONSTANT)
    Q_PROPERTY(QColor iconRing READ iconRing CONSTANT)
    Q_PROPERTY(QQmlComponent* content READ content CONSTANT)
    // One DialogActionData per button, left to right.
    Q_PROPERTY(QVariantList actions READ actionItems CONSTANT)
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY closed)
    // The barrier's accessible name; the service has no language of its own, and the name is the
    // same in every table.
    Q_PROPERTY(QString dismissLabel READ dismissLabel CONSTANT)
    // Which view shows the route: the choice dialog, the sheet, the plain alert, or the standard
    // one.
    Q_PROPERTY(bool isChoice READ isChoice CONSTANT)
    Q_PROPERTY(bool isSheet READ isSheet CONSTANT)
    Q_PROPERTY(bool isAlert READ isAlert CONSTANT)
    Q_PROPERTY(QStringList choices READ choices CONSTANT)

public:
    // The outcome completes with the value the route closes with.
    DialogRoute(DialogRequest request, Completion<QVariant> outcome, QObject* parent);
    ~DialogRoute() override;

    QString title() const { return request_.title; }
    static QString dismissLabel();
    QString message() const { return request_.message; }
    QString icon() const { return request_.icon; }
    QColor iconColor() const { return request_.iconColor; }
    QColor iconCircleStart() const;
    QColor iconCircleEnd() const;
    QColor iconRing() const;
    QQmlComponent* content() const { return request_.content; }
    const QList<DialogAction>& actions() const { return request_.actions; }
    QList<DialogActionData> actionViews() const;
    QVariantList actionItems() const;
    bool isOpen() const { return open_; }
    bool isChoice() const { return request_.kind == DialogRequest::Kind::choices; }
    bool isSheet() const { return request_.kind == DialogRequest::Kind::sheet; }
    bool isAlert() const { return request_.kind == DialogRequest::Kind::alert; }
    QStringList choices() const { return request_.choices; }

    // A click on the button at that index; nothing while an awaited action runs.
    Q_INVOKABLE void press(int index);
    // A tap on the choice at that index: closes a choice dialog with the index.
    Q_INVOKABLE void choose(int index);
    // A tap outside the panel: closes the dialog without a value; nothing for a choice dialog or
    // while an awaited action runs.
    Q_INVOKABLE void dismiss();
    // Closes the dialog with the value (an invalid one for none); nothing once closed.
    void close(const QVariant& value = {});

    // The view that shows the route keeps it alive through its closing transition.
    Q_INVOKABLE void retain();
    Q_INVOKABLE void release();

signals:
    void closed();

private:
    QCoro::Task<> runAwaited(std::function<QCoro::Task<>(QPointer<DialogRoute>)> action);

    DialogRequest request_;
    Completion<QVariant> outcome_;
    bool open_ = true;
    bool retained_ = false;
    // An awaited action is under way.
    bool acting_ = false;
};

// The application's one modal dialog service. Screens' state classes receive it and await the
// answer; the overlay layer shows every route it opens (see `opened`).
class CustomDialog : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int openCount READ openCount NOTIFY openCountChanged)

public:
    explicit CustomDialog(QObject* parent = nullptr);
    // Dialogs still open close without a value, so that nobody waits for them forever.
    ~CustomDialog() override;

    // Shows the dialog and completes with the value it was closed with: an invalid QVariant when
    // it was closed without one. Given a scope, the dialog closes without a value when the scope
    // object is destroyed while it is open.
    QCoro::Task<QVariant> show(DialogRequest request, QObject* scope = nullptr);
    // Cancel (plain) and confirm (primary, destructive on request), in this order. True for
    // confirm, false for cancel, none for a tap outside: anything but true is a refusal.
    QCoro::Task<std::optional<bool>> showConfirm(QString title, QString message, QString icon,
                                                 QColor iconColor, QString cancelText,
                                                 QString confirmText, bool isDestructive);
    // One primary button that closes the dialog; its text comes from the caller's table, as the
    // confirm's do.
    QCoro::Task<> showInfo(QString title, QString message, QString icon, QColor iconColor,
                           QString okText);
    // The choice dialog: the title over one item per text. Completes with the 0-based index of
    // the choice taken; none when it closed without one, which only the end of the scope (the
    // screen that asked has gone, so nobody may act on the pick) or of the service brings about.
    QCoro::Task<std::optional<qsizetype>> showChoices(QString title, QStringList texts,
                                                      QObject* scope);

    int openCount() const { return static_cast<int>(routes_.size()); }
    // The open dialogs, the top one last.
    QList<DialogRoute*> openDialogs() const;
    // Closes every open dialog without a value and opens none from then on: each later show()
    // answers at once without a value. For the end of the run.
    void closeAll();

signals:
    void opened(velmoria::DialogRoute* route);
    void openCountChanged();

private:
    QList<QPointer<DialogRoute>> routes_;
    bool closed_ = false;
};

} // namespace velmoria
