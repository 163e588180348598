#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>

// Qt's own way in for synthetic platform input, which QtTest uses too: the event goes through
// QGuiApplication as a window system's would, which tells double clicks by their time stamps.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button,
                                      QEvent::Type type, Qt::KeyboardModifiers mods, int timestamp);

namespace velmoria::test {

// The item of that objectName among the visual descendants of the item (delegates included), or
// null.
inline QQuickItem* findItem(const QQuickItem* under, const QString& name)
{
    const QList<QQuickItem*> children = under->childItems();
    for (QQuickItem* child : children) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// The visible item of that objectName under the item: hidden subtrees (the screens beneath the
// top one, closed loaders) are not searched.
inline QQuickItem* findShown(const QQuickItem* under, const QString& name)
{
    const QList<QQuickItem*> children = under->childItems();
    for (QQuickItem* child : children) {
        if (!child->isVisible())
            continue;
        if (child->objectName() == name)
            return child;
        if (QQuickItem* found = findShown(child, name))
            return found;
    }
    return nullptr;
}

// The visible texts under the item, the glyphs among them.
inline void collectTexts(QQuickItem* under, QList<QQuickItem*>& found)
{
    for (QQuickItem* child : under->childItems()) {
        if (!child->isVisible())
            continue;
        if (child->inherits("QQuickText") && !child->property("text").toString().isEmpty())
            found << child;
        collectTexts(child, found);
    }
}

// A tap (press and release of the left button) at a point of the window.
inline void tapAt(QQuickWindow& window, QPointF point)
{
    const QPointF global = window.mapToGlobal(point);
    QMouseEvent press(QEvent::MouseButtonPress, point, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, point, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &release);
}

// A click of the left button at a point of the window as the platform reports it, pressed and
// released at the time stamps given (milliseconds of the platform's clock): a press soon after
// the last one, near it, is the second of a double click.
inline void platformClick(QQuickWindow& window, QPointF point, int pressedAt, int releasedAt)
{
    const QPointF global = window.mapToGlobal(point);
    qt_handleMouseEvent(&window, point, global, Qt::LeftButton, Qt::LeftButton,
                        QEvent::MouseButtonPress, Qt::NoModifier, pressedAt);
    qt_handleMouseEvent(&window, point, global, Qt::NoButton, Qt::LeftButton,
                        QEvent::MouseButtonRelease, Qt::NoModifier, releasedAt);
}

// A tap in the middle of the item.
inline void tap(QQuickItem& item)
{
    tapAt(*item.window(), item.mapToScene(QPointF(item.width() / 2, item.height() / 2)));
}

// A press and release of the key, delivered to the window as the platform would.
inline void pressKey(QQuickWindow& window, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &release);
}

// How much of the item the window shows: its opacity times that of every item above it.
inline double shownOpacity(const QQuickItem& item)
{
    double opacity = 1.0;
    for (const QQuickItem* level = &item; level != nullptr; level = level->parentItem())
        opacity *= level->opacity();
    return opacity;
}

// The item's rectangle in window coordinates.
inline QRectF sceneRect(const QQuickItem& item)
{
    return item.mapRectToScene(QRectF(0, 0, item.width(), item.height()));
}

} // namespace velmoria::test
