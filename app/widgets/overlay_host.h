#pragma once

#include "widgets/entrance_gate.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlComponent;

namespace velmoria {

class OverlayHostAttached;

// The layer above the screens in which dialogs, dropdown lists and sheets float. Entries stack
// in the order they open and each covers the whole layer, drawing its own barrier or tap-catcher
// around what it shows. The back key (Escape, or the mouse's back button) dismisses the top entry
// as a tap outside it would: it calls the entry's `dismiss()` function, or closes the entry when
// it has none. With nothing open the layer announces the key as `backRequested` instead.
// Each entry takes presses as a screen does (EntranceGate): none until it has entered, which an
// entry with an opening transition tells by a bool property `entered` (the others have entered
// at once), and none of a double click begun before it opened. So the second press of a double
// click that opened a dialog neither dismisses it nor presses one of its buttons.
class OverlayHost : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(velmoria::OverlayHostAttached)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit OverlayHost(QQuickItem* parent = nullptr);
    ~OverlayHost() override;

    static OverlayHostAttached* qmlAttachedProperties(QObject* object);

    // The layer of the window that shows the item (the topmost when there are several), or null.
    static OverlayHost* of(const QQuickItem* item);

    int count() const { return static_cast<int>(entries_.size()); }
    // The open entries, the top one last.
    QList<QQuickItem*> entries() const;

    // Creates an entry of the component above every open one, with the given initial properties.
    // Null, with a warning, when the component cannot be created.
    Q_INVOKABLE QQuickItem* open(QQmlComponent* component, const QVariantMap& properties = {});
    // Removes and releases the entry; nothing when it is not open here.
    Q_INVOKABLE void close(QQuickItem* entry);
    // What Escape does; false when nothing is open.
    Q_INVOKABLE bool dismissTop();

signals:
    void countChanged();
    // The back key was pressed while no entry was open.
    void backRequested();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool childMouseEventFilter(QQuickItem* item, QEvent* event) override;

private:
    void watchWindow(QQuickWindow* window);
    void forget(QObject* entry);

    QList<QPointer<QQuickItem>> entries_;
    // The input rule of each open entry.
    QHash<const QObject*, EntranceGate> gates_;
    QPointer<QQuickWindow> window_;
};

// What any item may ask of the overlay layer of its window, as `OverlayHost.occupied`: whether
// something floats there now (a dialog, a list, a sheet) above every screen, the item's too.
// Whatever the item itself floats over its screen (a tooltip) gives way to it.
class OverlayHostAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool occupied READ occupied NOTIFY occupiedChanged)

public:
    explicit OverlayHostAttached(QObject* attachee);

    // Looks for the layer first when none was found yet: the item may have come into its window
    // before the layer did.
    bool occupied() const;

signals:
    void occupiedChanged();

private:
    void follow() const;

    QPointer<QQuickItem> item_;
    mutable QPointer<OverlayHost> host_;
    mutable QMetaObject::Connection countChanges_;
};

} // namespace velmoria
