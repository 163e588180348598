#pragma once

#include <QHash>
#include <QList>

#include <cstddef>
#include <initializer_list>
#include <type_traits>
#include <utility>

namespace velmoria {

// Lets the enumerations of the data model key a QHash (Qt 6.4 has no qHash for enums).
template<typename E>
requires std::is_enum_v<E>
constexpr std::size_t qHash(E value, std::size_t seed = 0) noexcept
{
    return ::qHash(std::underlying_type_t<E>(value), seed);
}

// A map that keeps its keys in insertion order, as the JSON objects of saves and content do.
// Implicitly shared like the Qt containers it is built on, so copying it is cheap and a record
// that holds one shares it with its copies. Lookups go through a hash index.
template<typename K, typename V>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;
    using const_iterator = typename QList<Entry>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<Entry> entries)
    {
        for (const Entry& entry : entries)
            insert(entry.first, entry.second);
    }

    qsizetype size() const { return entries_.size(); }
    bool isEmpty() const { return entries_.isEmpty(); }
    bool contains(const K& key) const { return index_.contains(key); }

    // The value under key, or nullptr; the pointer is valid until the map changes.
    const V* find(const K& key) const
    {
        const auto found = index_.constFind(key);
        return found == index_.cend() ? nullptr : &entries_[*found].second;
    }

    V value(const K& key, const V& fallback = V()) const
    {
        const V* found = find(key);
        return found ? *found : fallback;
    }

    QList<K> keys() const
    {
        QList<K> result;
        result.reserve(entries_.size());
        for (const Entry& entry : entries_)
            result.append(entry.first);
        return result;
    }

    // A new key goes last; a key already present keeps its place and takes the new value.
    void insert(const K& key, V value)
    {
        if (const auto found = index_.constFind(key); found != index_.cend()) {
            entries_[*found].second = std::move(value);
            return;
        }
        index_.insert(key, entries_.size());
        entries_.append(Entry(key, std::move(value)));
    }

    void remove(const K& key)
    {
        const auto found = index_.constFind(key);
        if (found == index_.cend())
            return;
        const qsizetype position = *found;
        entries_.removeAt(position);
        index_.remove(key);
        for (qsizetype i = position; i < entries_.size(); ++i)
            index_[entries_[i].first] = i;
    }

    const_iterator begin() const { return entries_.cbegin(); }
    const_iterator end() const { return entries_.cend(); }

    // Equal keys in the same order with equal values.
    bool operator==(const OrderedMap& other) const { return entries_ == other.entries_; }

private:
    QList<Entry> entries_;
    QHash<K, qsizetype> index_;
};

} // namespace velmoria
