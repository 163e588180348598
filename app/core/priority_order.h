#pragma once

#include <QList>

#include <algorithm>
#include <utility>

namespace velmoria {

// Highest priority first, equal priorities in the order given. Meant for lists of handles
// (pointers, or small records of shared pointers): the large records they point at never move.
template<typename T, typename PriorityOf>
void sortByPriorityDescending(QList<T>& items, PriorityOf priorityOf)
{
    std::stable_sort(items.begin(), items.end(),
                     [&](const T& a, const T& b) { return priorityOf(a) > priorityOf(b); });
}

// Adds `run` to `items`, both already highest priority first, keeping that order with the items
// ahead of the run among equal priorities: the result of appending and sorting again, without
// sorting again what is already in order.
template<typename T, typename PriorityOf>
void mergeByPriorityDescending(QList<T>& items, QList<T> run, PriorityOf priorityOf)
{
    if (items.isEmpty()) {
        items = std::move(run);
        return;
    }
    const qsizetype middle = items.size();
    items.append(std::move(run));
    std::inplace_merge(items.begin(), items.begin() + middle, items.end(),
                       [&](const T& a, const T& b) { return priorityOf(a) > priorityOf(b); });
}

} // namespace velmoria
