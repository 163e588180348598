/*
 * Runs modal dialogs as awaitable calls. show() creates a route, lists it, announces it through
 * opened and then waits on a completion shared with that route; the view's presses, picks and
 * dismissals end in the route's close(), which completes the answer and emits closed, upon which
 * the service drops the route from its list. The confirm, info and choice helpers build a request
 * and translate the answer. An invalid QVariant means "closed without a value" throughout, and a
 * route is deleted later, once it is both closed and no longer retained.
 */
#include "custom_dialog.h"

#include "async/run_detached.h"
#include "l10n/app_localizations.h"
#include "style/ui_colors.h"
#include "widgets/qml_list.h"

#include <exception>
#include <utility>

namespace velmoria {

// The order of the tests matters: showConfirm() marks its confirm button primary in every case,
// and a destructive one must still get the destructive colours.
DialogActionColors dialogActionColors(const DialogAction& action)
{
    if (action.isDestructive)
        return {UiColors::destructiveActionBackground(),
                UiColors::destructiveActionHoveredBackground(),
                UiColors::destructiveActionBorder()};
    if (action.isPrimary)
        return {UiColors::primaryActionBackground(), UiColors::primaryActionHoveredBackground(),
                UiColors::primaryActionBorder()};
    return {UiColors::plainActionBackground(), UiColors::plainActionHoveredBackground(),
            UiColors::plainActionBorder()};
}

DialogRoute::DialogRoute(DialogRequest request, Completion<QVariant> outcome, QObject* parent)
    : QObject(parent), request_(std::move(request)), outcome_(std::move(outcome))
{
}

// Completes the outcome but does not emit closed, so a route deleted while open stays in the
// service's list as a null pointer, which openDialogs() skips.
DialogRoute::~DialogRoute()
{
    // Released while still open (its service went away): the one who waits hears "none".
    if (open_)
        outcome_.complete({});
}

QColor DialogRoute::iconCircleStart() const
{
    return UiColors::dialogIconCircleStart(request_.iconColor);
}

QColor DialogRoute::iconCircleEnd() const
{
    return UiColors::dialogIconCircleEnd(request_.iconColor);
}

QColor DialogRoute::iconRing() const
{
    return UiColors::dialogIconRing(request_.iconColor);
}

QList<DialogActionData> DialogRoute::actionViews() const
{
    QList<DialogActionData> views;
    for (const DialogAction& action : request_.actions) {
        const DialogActionColors colors = dialogActionColors(action);
        views.append({action.label, action.icon, colors.background, colors.hoveredBackground,
                      colors.border});
    }
    return views;
}

QVariantList DialogRoute::actionItems() const
{
    return toQmlList(actionViews());
}

void DialogRoute::press(int index)
{
    if (!open_ || acting_ || index < 0 || index >= request_.actions.size())
        return;
    const DialogAction& action = request_.actions.at(index);
    if (action.onPressedAwaited) {
        // Set before the action starts: an action that finishes without suspending clears the flag
        // inside runAwaited(), and setting it afterwards would block the dialog for good.
        acting_ = true;
        runDetached(runAwaited(action.onPressedAwaited), QStringLiteral("A dialog's action"));
        return;
    }
    // A copy: the action may close the route, which releases it on a later turn.
    const auto onPressed = action.onPressed;
    if (onPressed)
        onPressed(*this);
}

// The action is taken by value so that the coroutine keeps its own copy, which outlives the route
// and its request if they go during the wait.
QCoro::Task<> DialogRoute::runAwaited(std::function<QCoro::Task<>(QPointer<DialogRoute>)> action)
{
    // After the wait, members may be reached only through this guarded pointer, which turns null
    // when the route is destroyed.
    const QPointer<DialogRoute> self(this);
    // The exception is held back so that the flag is cleared on failure as well as on success,
    // then rethrown to whoever runs the task.
    std::exception_ptr failure;
    try {
        co_await action(self);
    } catch (...) {
        failure = std::current_exception();
    }
    // A failed action leaves the dialog usable again.
    if (self)
        self->acting_ = false;
    if (failure)
        std::rethrow_exception(failure);
}

void DialogRoute::choose(int index)
{
    if (isChoice() && index >= 0 && index < request_.choices.size())
        close(index);
}

void DialogRoute::dismiss()
{
    if (!isChoice() && !acting_)
        close();
}

void DialogRoute::close(const QVariant& value)
{
    if (!open_)
        return;
    // Cleared before anyone is told, so that a close() made in response returns at once and the
    // destructor does not complete the outcome a second time.
    open_ = false;
    outcome_.complete(value);
    emit closed();
    // A retained route is left for release() to delete, because its view still reads it during the
    // closing transition.
    if (!retained_)
        deleteLater();
}

void DialogRoute::retain()
{
    retained_ = true;
}

void DialogRoute::release()
{
    retained_ = false;
    // Releasing an open route only gives up the hold; the later close() then schedules the
    // deletion.
    if (!open_)
        deleteLater();
}

QString DialogRoute::dismissLabel()
{
    return englishLocalizations()->dismiss();
}

CustomDialog::CustomDialog(QObject* parent) : QObject(parent) {}

CustomDialog::~CustomDialog()
{
    // Must run here, while routes_ still exists: each close() triggers the slot that edits that
    // list.
    closeAll();
}

void CustomDialog::closeAll()
{
    // Set before the loop so that a caller that reacts to its closed dialog by calling show()
    // again gets no new one.
    closed_ = true;
    // The loop walks the copy from openDialogs(), since each close() removes an entry from
    // routes_.
    for (DialogRoute* route : openDialogs())
        route->close();
}

QList<DialogRoute*> CustomDialog::openDialogs() const
{
    QList<DialogRoute*> open;
    for (const QPointer<DialogRoute>& route : routes_)
        if (route != nullptr)
            open.append(route.data());
    return open;
}

QCoro::Task<QVariant> CustomDialog::show(DialogRequest request, QObject* scope)
{
    if (closed_)
        co_return QVariant();
    const Completion<QVariant> answer;
    auto* route = new DialogRoute(std::move(request), answer, this);
    // With the route as context the connection ends when the route is destroyed, so a scope that
    // outlives its dialog does not call into a deleted one.
    if (scope)
        connect(scope, &QObject::destroyed, route, [route] { route->close(); });
    routes_.append(route);
    // Connected before opened is emitted, so that a route closed by a handler of that signal is
    // still taken off the list.
    connect(route, &DialogRoute::closed, this, [this, route] {
        routes_.removeAll(route);
        emit openCountChanged();
    });
    emit openCountChanged();
    emit opened(route);
    // Nothing of this object is touched after the wait: the service may be gone by then.
    co_return co_await answer;
}

QCoro::Task<std::optional<bool>> CustomDialog::showConfirm(QString title, QString message,
                                                           QString icon, QColor iconColor,
                                                           QString cancelText, QString confirmText,
                                                           bool isDestructive)
{
    DialogRequest request;
    request.title = std::move(title);
    request.message = std::move(message);
    request.icon = std::move(icon);
    request.iconColor = iconColor;
    DialogAction cancel;
    cancel.label = std::move(cancelText);
    cancel.onPressed = [](DialogRoute& route) { route.close(false); };
    DialogAction confirm;
    confirm.label = std::move(confirmText);
    confirm.onPressed = [](DialogRoute& route) { route.close(true); };
    confirm.isPrimary = true;
    confirm.isDestructive = isDestructive;
    request.actions = {std::move(cancel), std::move(confirm)};
    const QVariant answer = co_await show(std::move(request));
    // Cancel answers with a valid false, so validity is what tells it from a dialog closed without
    // a value.
    if (!answer.isValid())
        co_return std::nullopt;
    co_return answer.toBool();
}

QCoro::Task<> CustomDialog::showInfo(QString title, QString message, QString icon, QColor iconColor,
                                     QString okText)
{
    DialogRequest request;
    request.title = std::move(title);
    request.message = std::move(message);
    request.icon = std::move(icon);
    request.iconColor = iconColor;
    DialogAction ok;
    ok.label = std::move(okText);
    // Closes without a value, just as dismissing does: the caller learns only that the dialog is
    // gone.
    ok.onPressed = [](DialogRoute& route) { route.close(); };
    ok.isPrimary = true;
    request.actions = {std::move(ok)};
    co_await show(std::move(request));
}

QCoro::Task<std::optional<qsizetype>> CustomDialog::showChoices(QString title, QStringList texts,
                                                                QObject* scope)
{
    DialogRequest request;
    request.kind = DialogRequest::Kind::choices;
    request.title = std::move(title);
    request.icon = QStringLiteral("help_outline");
    request.iconColor = UiColors::choiceDialogIcon();
    request.choices = std::move(texts);
    const QVariant answer = co_await show(std::move(request), scope);
    if (!answer.isValid())
        co_return std::nullopt;
    // choose() closes with an int, which value() converts to qsizetype; index 0 is a valid answer,
    // distinct from none.
    co_return answer.value<qsizetype>();
}

} // namespace velmoria
