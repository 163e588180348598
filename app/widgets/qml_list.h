#pragma once

#include <QVariant>
#include <QVariantList>

#include <iterator>

namespace velmoria {

// A list of typed values as a QML list property hands it over: each element holds the value
// itself, which QML reads by its properties.
template<typename Values>
QVariantList toQmlList(const Values& values)
{
    QVariantList list;
    list.reserve(qsizetype(std::size(values)));
    for (const auto& value : values)
        list.append(QVariant::fromValue(value));
    return list;
}

} // namespace velmoria
