#pragma once

#include "widgets/entrance_gate.h"

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace velmoria {

// The input rule of every screen (EntranceGate), kept in the one layer that holds each screen
// (BlackBackgroundPage): its entrance is the page transition. A screen's double click on a
// button that changes the screen would otherwise land its second press on the new screen
// whenever the press is handled after the change's transition, as on a slow machine.
class PageInputGuard : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // Set once the entrance transition has ended; cleared while the screen is covered or leaves.
    Q_PROPERTY(bool entered READ entered WRITE setEntered NOTIFY enteredChanged)

public:
    explicit PageInputGuard(QQuickItem* parent = nullptr);

    bool entered() const { return gate_.entered(); }
    void setEntered(bool entered);

signals:
    void enteredChanged();

protected:
    bool childMouseEventFilter(QQuickItem* item, QEvent* event) override;

private:
    EntranceGate gate_;
};

} // namespace velmoria
