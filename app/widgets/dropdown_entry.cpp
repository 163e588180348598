/*
 * Wraps each entry in a QVariant, keeping the order, so that QML can read the list.
 */
#include "dropdown_entry.h"

namespace velmoria {

QVariantList dropdownItems(const QList<DropdownEntry>& entries)
{
    QVariantList items;
    for (const DropdownEntry& entry : entries)
        items.append(QVariant::fromValue(entry));
    return items;
}

} // namespace velmoria
