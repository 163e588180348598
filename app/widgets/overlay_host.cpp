/*
 * Keeps a stack of items built from QML components and routes input by it. open() adds an entry;
 * close(), or the entry's own destruction through forget(), removes it together with its gate, and
 * countChanged tells the attached objects to announce a new occupied state. The host filters the
 * events of whichever window it is in, so a back key reaches dismissTop() first, while mouse
 * events bound for an entry's items pass through that entry's gate.
 */
#include "overlay_host.h"

#include <QDebug>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>

namespace velmoria {

namespace {

// Depth first in paint order of creation: the last host found is drawn above the others.
void collectHosts(QQuickItem* item, OverlayHost*& topmost)
{
    if (auto* host = qobject_cast<OverlayHost*>(item))
        topmost = host;
    const QList<QQuickItem*> children = item->childItems();
    for (QQuickItem* child : children)
        collectHosts(child, topmost);
}

} // namespace

OverlayHost::OverlayHost(QQuickItem* parent) : QQuickItem(parent)
{
    // Without this flag Qt never calls childMouseEventFilter(), and the gates would see no event.
    setFiltersChildMouseEvents(true);
}

OverlayHostAttached* OverlayHost::qmlAttachedProperties(QObject* object)
{
    return new OverlayHostAttached(object);
}

OverlayHost::~OverlayHost()
{
    if (window_ != nullptr)
        window_->removeEventFilter(this);
}

OverlayHost* OverlayHost::of(const QQuickItem* item)
{
    if (item == nullptr || item->window() == nullptr)
        return nullptr;
    OverlayHost* topmost = nullptr;
    collectHosts(item->window()->contentItem(), topmost);
    return topmost;
}

QList<QQuickItem*> OverlayHost::entries() const
{
    QList<QQuickItem*> items;
    // A pointer turns null as soon as its entry is destroyed, so callers get live items only.
    for (const QPointer<QQuickItem>& entry : entries_)
        if (entry != nullptr)
            items.append(entry.data());
    return items;
}

QQuickItem* OverlayHost::open(QQmlComponent* component, const QVariantMap& properties)
{
    if (component == nullptr || !component->isReady()) {
        qWarning().noquote() << "Overlay entry not opened:"
                             << (component == nullptr ? QStringLiteral("no component")
                                                      : component->errorString());
        return nullptr;
    }
    // The entry sees the names of the place where its component was written.
    QQmlContext* context = component->creationContext();
    // A component may have no creation context; the host's own then serves.
    if (context == nullptr)
        context = qmlContext(this);
    QObject* object = component->beginCreate(context);
    auto* entry = qobject_cast<QQuickItem*>(object);
    if (entry == nullptr) {
        // An object that is not an item cannot be shown. Its creation must still be completed
        // before it is deleted.
        if (object != nullptr) {
            component->completeCreate();
            delete object;
        }
        qWarning().noquote() << "Overlay entry not opened:" << component->errorString();
        return nullptr;
    }
    // Properties, parent and size are set between beginCreate() and completeCreate(), so the
    // entry's completion handlers already find them in place.
    component->setInitialProperties(entry, properties);
    // Keeps the QML garbage collector from deleting an open entry; close() releases it, or the
    // host does as its parent.
    QQmlEngine::setObjectOwnership(entry, QQmlEngine::CppOwnership);
    entry->setParent(this);
    entry->setParentItem(this);
    entry->setSize(size());
    component->completeCreate();

    entries_.append(entry);
    // Covers an entry deleted by other means than close().
    connect(entry, &QObject::destroyed, this, &OverlayHost::forget);
    emit countChanged();
    return entry;
}

void OverlayHost::close(QQuickItem* entry)
{
    // A second close of the same entry ends here, so the count is announced once.
    if (entry == nullptr || !entries_.contains(entry))
        return;
    entries_.removeAll(entry);
    gates_.remove(entry);
    // The bookkeeping is already done above, so the deferred deletion need not reach forget().
    disconnect(entry, &QObject::destroyed, this, &OverlayHost::forget);
    // Entries close themselves from their own handlers: hide now, release once those returned.
    entry->setVisible(false);
    entry->setEnabled(false);
    entry->deleteLater();
    emit countChanged();
}

bool OverlayHost::dismissTop()
{
    const QList<QQuickItem*> open = entries();
    if (open.isEmpty())
        return false;
    QQuickItem* top = open.last();
    // The entry may answer dismiss() by staying open; the key still counts as taken, since true is
    // returned either way.
    if (top->metaObject()->indexOfMethod("dismiss()") >= 0)
        QMetaObject::invokeMethod(top, "dismiss");
    else
        close(top);
    return true;
}

void OverlayHost::itemChange(ItemChange change, const ItemChangeData& value)
{
    // Also runs with a null window when the host leaves its scene, which takes the filter off the
    // old window.
    if (change == ItemSceneChange)
        watchWindow(value.window);
    QQuickItem::itemChange(change, value);
}

void OverlayHost::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    for (QQuickItem* entry : entries())
        entry->setSize(newGeometry.size());
}

// The back key reaches the window before any item, so it dismisses the top entry wherever the
// focus is. An Escape that nothing here takes still goes on to the focused item.
bool OverlayHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Holding Escape down must not sweep away every entry of the stack, nor every screen.
        if (key->key() == Qt::Key_Escape && !key->isAutoRepeat()) {
            if (dismissTop())
                return true;
            emit backRequested();
        }
    } else if (watched == window_ && event->type() == QEvent::MouseButtonPress &&
               static_cast<QMouseEvent*>(event)->button() == Qt::BackButton) {
        // Unlike Escape, the mouse's back button is consumed even when no entry was open.
        if (!dismissTop())
            emit backRequested();
        return true;
    }
    return QQuickItem::eventFilter(watched, event);
}

bool OverlayHost::childMouseEventFilter(QQuickItem* item, QEvent* event)
{
    for (const QPointer<QQuickItem>& entry : std::as_const(entries_)) {
        // The item may lie deep inside an entry, hence the ancestor test. Items outside every
        // entry fall through to the end and are not filtered.
        if (entry == nullptr || (entry != item && !entry->isAncestorOf(item)))
            continue;
        // Read as each event comes: an entry enters only once.
        const QVariant entered = entry->property("entered");
        // The first event for an entry creates its gate, and later ones are judged by the same
        // gate.
        EntranceGate& gate = gates_[entry.data()];
        // An entry without the property yields an invalid value and counts as entered; one with
        // `entered: false` does not.
        gate.setEntered(!entered.isValid() || entered.toBool());
        // Returning true withholds the event from the item, so the gate's answer is inverted.
        return !gate.admits(*event);
    }
    return false;
}

void OverlayHost::watchWindow(QQuickWindow* window)
{
    if (window_ == window)
        return;
    if (window_ != nullptr)
        window_->removeEventFilter(this);
    window_ = window;
    if (window_ != nullptr)
        window_->installEventFilter(this);
}

void OverlayHost::forget(QObject* entry)
{
    gates_.remove(entry);
    // The pointer to a dying entry is already null when destroyed() is emitted, so comparing
    // addresses alone would miss it.
    const qsizetype removed = entries_.removeIf(
        [entry](const QPointer<QQuickItem>& open) { return open.isNull() || open == entry; });
    if (removed > 0)
        emit countChanged();
}

OverlayHostAttached::OverlayHostAttached(QObject* attachee)
    : QObject(attachee), item_(qobject_cast<QQuickItem*>(attachee))
{
    // Attached to something other than an item, the object follows no host and occupied stays
    // false.
    if (item_ == nullptr)
        return;
    connect(item_.data(), &QQuickItem::windowChanged, this, [this] {
        host_ = nullptr;
        follow();
        emit occupiedChanged();
    });
    follow();
}

bool OverlayHostAttached::occupied() const
{
    // The host pointer also turns null when the host is destroyed, so a later read searches again.
    if (host_ == nullptr)
        follow();
    return host_ != nullptr && host_->count() > 0;
}

void OverlayHostAttached::follow() const
{
    // Dropping the former connection keeps an earlier host from reporting here, and repeated calls
    // from doubling the signal.
    disconnect(countChanges_);
    host_ = OverlayHost::of(item_);
    if (host_ != nullptr) {
        countChanges_ = connect(host_.data(), &OverlayHost::countChanged, this,
                                &OverlayHostAttached::occupiedChanged);
    }
}

} // namespace velmoria
