/*
 * Holds the state behind a drop-down button and the list that floats over the screen. Opening asks
 * the button's overlay host to create the list and keeps a QPointer to it; the list's rectangle
 * comes from mapping the button into the layer and choosing the side with room. Closing, picking
 * and the list's own destruction all end in setOpen, which announces real changes only. Picking
 * emits the chosen value but leaves value_ alone, so the owner has to set it.
 */
#include "styled_dropdown.h"

#include "style/responsive_helper.h"
#include "widgets/overlay_host.h"

#include <algorithm>

namespace velmoria {

namespace {

// The size a button counts as while it has not been laid out yet, in its own units.
constexpr QSizeF unlaidButtonSize(400, 50);

bool isNone(const QVariant& value)
{
    // A valid variant can still hold a null, so both are tested.
    return !value.isValid() || value.isNull();
}

QVariant itemValue(const QVariant& item)
{
    // An item holding no DropdownEntry converts to a default-constructed one, whose value is then
    // used.
    return item.value<DropdownEntry>().value;
}

} // namespace

QRectF placeDropdownList(const QRectF& button, qreal layerHeight, qreal contentHeight)
{
    // A button reaching past the layer's edge leaves no room on that side rather than a negative
    // amount.
    const qreal below = std::max<qreal>(0, layerHeight - button.bottom());
    const qreal above = std::max<qreal>(0, button.top());
    // In a layer 1000 high with the button from 750 to 800, a list of 400 finds 200 below and 750
    // above, so it opens upwards from 350. With the button from 300 to 350, a list of 900 stays
    // below and is cut to 650.
    if (contentHeight <= below || below >= above)
        return {button.left(), button.bottom(), button.width(), std::min(contentHeight, below)};
    const qreal height = std::min(contentHeight, above);
    return {button.left(), button.top() - height, button.width(), height};
}

StyledDropdownState::StyledDropdownState(QObject* parent) : QObject(parent) {}

StyledDropdownState::~StyledDropdownState()
{
    // At once rather than later: the list's bindings read the view that is going away.
    if (entry_ != nullptr) {
        // Disconnected first, so that deleting the list does not call setOpen on an object being
        // destroyed.
        disconnect(entry_.data(), &QObject::destroyed, this, nullptr);
        delete entry_.data();
    }
}

void StyledDropdownState::setValue(const QVariant& value)
{
    // Undefined and null count as the same absent value; two present values are compared directly.
    if (isNone(value) == isNone(value_) && (isNone(value) || value == value_))
        return;
    value_ = value;
    emit valueChanged();
    emit shownChanged();
}

void StyledDropdownState::setItems(const QVariantList& items)
{
    if (items == items_)
        return;
    items_ = items;
    emit itemsChanged();
    // shownIndex() searches the items, so a new list can change what the button shows even with
    // the same value.
    emit shownChanged();
}

void StyledDropdownState::setHint(const QString& hint)
{
    if (hint == hint_)
        return;
    hint_ = hint;
    emit hintChanged();
    emit shownChanged();
}

void StyledDropdownState::setButton(QQuickItem* button)
{
    if (button == button_)
        return;
    button_ = button;
    emit buttonChanged();
}

void StyledDropdownState::setList(QQmlComponent* list)
{
    if (list == list_)
        return;
    // An open list is left as it is; the new component serves the next opening.
    list_ = list;
    emit listChanged();
}

// The first entry whose value equals the current one, else the first entry; a dropdown without
// a value shows its hint, or nothing.
int StyledDropdownState::shownIndex() const
{
    if (isNone(value_))
        return -1;
    for (int index = 0; index < items_.size(); ++index)
        if (itemValue(items_.at(index)) == value_)
            return index;
    return items_.isEmpty() ? -1 : 0;
}

bool StyledDropdownState::showsHint() const
{
    return isNone(value_) && !hint_.isEmpty();
}

void StyledDropdownState::toggleDropdown()
{
    if (open_)
        closeDropdown();
    else
        openDropdown();
}

void StyledDropdownState::openDropdown()
{
    if (open_)
        return;
    OverlayHost* host = OverlayHost::of(button_);
    if (host == nullptr || list_ == nullptr)
        return;
    // Without a host, a component or a created entry the dropdown stays closed, as open_ is set
    // only at the end.
    entry_ = host->open(list_);
    if (entry_ == nullptr)
        return;
    // Whatever removes the list (its layer going away) leaves the dropdown closed.
    connect(entry_.data(), &QObject::destroyed, this, [this] { setOpen(false); });
    setOpen(true);
}

void StyledDropdownState::closeDropdown()
{
    if (!open_)
        return;
    QQuickItem* entry = entry_.data();
    entry_ = nullptr;
    if (entry != nullptr) {
        // The destroyed connection is cut because setOpen(false) follows below. An entry no longer
        // parented to an overlay host is deleted here instead.
        disconnect(entry, &QObject::destroyed, this, nullptr);
        if (auto* host = qobject_cast<OverlayHost*>(entry->parentItem()))
            host->close(entry);
        else
            entry->deleteLater();
    }
    setOpen(false);
}

void StyledDropdownState::pick(int index)
{
    if (index < 0 || index >= items_.size())
        return;
    // Read before closing, since a handler of isOpenChanged could replace the items.
    const QVariant picked = itemValue(items_.at(index));
    closeDropdown();
    emit changed(picked);
}

qreal StyledDropdownState::listScale(QQuickItem* layer) const
{
    if (button_ != nullptr && layer != nullptr && button_->width() > 0) {
        // Mapping a strip as wide as the button gives its width on the layer: 400 units that map
        // to 600 make a factor of 1.5.
        const QRectF onLayer = button_->mapRectToItem(layer, QRectF(0, 0, button_->width(), 1));
        return onLayer.width() / button_->width();
    }
    return ResponsiveHelper::getScale(button_ != nullptr ? button_.data() : layer);
}

QRectF StyledDropdownState::listGeometry(QQuickItem* layer, qreal contentHeight) const
{
    if (layer == nullptr)
        return {};
    QRectF buttonRect;
    if (button_ != nullptr && button_->width() > 0 && button_->height() > 0) {
        buttonRect = button_->mapRectToItem(layer, QRectF(QPointF(), button_->size()));
    } else {
        const qreal k = listScale(layer);
        const QPointF origin =
            button_ != nullptr ? button_->mapToItem(layer, QPointF()) : QPointF();
        // At a scale of 1.5 the assumed button of 400 by 50 takes 600 by 75 on the layer.
        buttonRect = QRectF(origin, unlaidButtonSize * k);
    }
    return placeDropdownList(buttonRect, layer->height(), contentHeight);
}

void StyledDropdownState::setOpen(bool open)
{
    if (open == open_)
        return;
    open_ = open;
    emit isOpenChanged();
}

} // namespace velmoria
