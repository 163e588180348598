#pragma once

#include <QList>

#include <algorithm>
#include <numeric>
#include <vector>

namespace velmoria {

// Highest priority first, equal priorities in the order given. Events and characters are large
// records, so the sort moves indices and each item moves once.
template<typename T, typename PriorityOf>
void sortByPriorityDescending(QList<T>& items, PriorityOf priorityOf)
{
    std::vector<qsizetype> order(std::size_t(items.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return priorityOf(std::as_const(items)[a]) > priorityOf(std::as_const(items)[b]);
    });
    QList<T> sorted;
    sorted.reserve(items.size());
    for (const qsizetype index : order)
        sorted.append(std::move(items[index]));
    items = std::move(sorted);
}

} // namespace velmoria
