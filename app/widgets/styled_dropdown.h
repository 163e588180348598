#pragma once

#include "widgets/dropdown_entry.h"

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace velmoria {

// Where the open list of a dropdown stands, in the overlay layer's coordinates: under the
// button, as wide as it, as tall as its entries. A list that does not fit below opens upwards
// when there is more room above; either way it is cut to the room it has and scrolls.
QRectF placeDropdownList(const QRectF& button, qreal layerHeight, qreal contentHeight);

// The logic of the dark drop-down chooser: which entry its button shows, the open list floating
// in the overlay layer under the button, and a pick that closes the list before it reports. The
// dropdown never changes its own value: the caller passes the picked value back.
class StyledDropdownState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // None is an undefined or null value.
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY valueChanged)
    // One DropdownEntry per entry, top to bottom.
    Q_PROPERTY(QVariantList items READ items WRITE setItems NOTIFY itemsChanged)
    Q_PROPERTY(QString hint READ hint WRITE setHint NOTIFY hintChanged)
    // The entry the button shows, -1 for the hint or nothing.
    Q_PROPERTY(int shownIndex READ shownIndex NOTIFY shownChanged)
    Q_PROPERTY(bool showsHint READ showsHint NOTIFY shownChanged)
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY isOpenChanged)
    // The button under which the list hangs, and the list's component (an overlay entry).
    Q_PROPERTY(QQuickItem* button READ button WRITE setButton NOTIFY buttonChanged)
    Q_PROPERTY(QQmlComponent* list READ list WRITE setList NOTIFY listChanged)

public:
    explicit StyledDropdownState(QObject* parent = nullptr);
    // A dropdown that leaves the screen takes its open list with it.
    ~StyledDropdownState() override;

    QVariant value() const { return value_; }
    void setValue(const QVariant& value);
    QVariantList items() const { return items_; }
    void setItems(const QVariantList& items);
    QString hint() const { return hint_; }
    void setHint(const QString& hint);
    QQuickItem* button() const { return button_; }
    void setButton(QQuickItem* button);
    QQmlComponent* list() const { return list_; }
    void setList(QQmlComponent* list);

    int shownIndex() const;
    bool showsHint() const;
    bool isOpen() const { return open_; }

    Q_INVOKABLE void toggleDropdown();
    // Opens the list in the button's overlay layer; nothing when already open or when the
    // button is in no window with a layer.
    Q_INVOKABLE void openDropdown();
    // Removes the list; nothing when it is not open.
    Q_INVOKABLE void closeDropdown();
    // A tap on the entry at that index: closes the list, then reports the entry's value.
    Q_INVOKABLE void pick(int index);

    // The factor from the button's units to the layer's: the button's laid-out size on screen
    // over its own size, else the canvas scale of the window.
    Q_INVOKABLE qreal listScale(QQuickItem* layer) const;
    // The list's rectangle in the layer for entries of that total height.
    Q_INVOKABLE QRectF listGeometry(QQuickItem* layer, qreal contentHeight) const;

signals:
    // The picked value, reported after the list has closed.
    void changed(const QVariant& value);
    void valueChanged();
    void itemsChanged();
    void hintChanged();
    void shownChanged();
    void isOpenChanged();
    void buttonChanged();
    void listChanged();

private:
    void setOpen(bool open);

    QVariant value_;
    QVariantList items_;
    QString hint_;
    QPointer<QQuickItem> button_;
    QPointer<QQmlComponent> list_;
    QPointer<QQuickItem> entry_;
    bool open_ = false;
};

} // namespace velmoria
