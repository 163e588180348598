#pragma once

#include <QList>
#include <QSet>

#include <initializer_list>

namespace velmoria {

// A set that keeps its members in insertion order and holds each once, as the flag and MOD id
// lists of a save do. Implicitly shared like the Qt containers it is built on.
template<typename T>
class OrderedSet {
public:
    using const_iterator = typename QList<T>::const_iterator;

    OrderedSet() = default;
    OrderedSet(std::initializer_list<T> members)
    {
        for (const T& member : members)
            insert(member);
    }
    // A repeated member is held once, at its first place.
    static OrderedSet fromList(const QList<T>& members)
    {
        OrderedSet set;
        for (const T& member : members)
            set.insert(member);
        return set;
    }

    qsizetype size() const { return members_.size(); }
    bool isEmpty() const { return members_.isEmpty(); }
    bool contains(const T& member) const { return lookup_.contains(member); }
    const QList<T>& values() const { return members_; }

    // A member already present keeps its place.
    void insert(const T& member)
    {
        if (lookup_.contains(member))
            return;
        lookup_.insert(member);
        members_.append(member);
    }

    void remove(const T& member)
    {
        if (lookup_.remove(member))
            members_.removeOne(member);
    }

    const_iterator begin() const { return members_.cbegin(); }
    const_iterator end() const { return members_.cend(); }

    // The same members in the same order.
    bool operator==(const OrderedSet& other) const { return members_ == other.members_; }

private:
    QList<T> members_;
    QSet<T> lookup_;
};

} // namespace velmoria
