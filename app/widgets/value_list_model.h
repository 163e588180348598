#pragma once

#include <QAbstractListModel>
#include <QList>

#include <utility>

namespace velmoria {

// A list model over a list of values that a view shows row by row. A new list of another length
// resets the view; one of the same length changes the rows in place, so the view keeps its place
// and its delegates; an equal one changes nothing. A model adds its roles: data() and roleNames().
template<typename Value>
class ValueListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    const QList<Value>& values() const { return values_; }

    void setValues(QList<Value> values)
    {
        if (values.size() != values_.size()) {
            beginResetModel();
            values_ = std::move(values);
            endResetModel();
            return;
        }
        if (values == values_)
            return;
        values_ = std::move(values);
        emit dataChanged(index(0), index(int(values_.size()) - 1));
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(values_.size());
    }

protected:
    // The value of the row the index names; null for an index outside the list.
    const Value* valueAt(const QModelIndex& index) const
    {
        if (!index.isValid() || index.row() >= values_.size())
            return nullptr;
        return &values_[index.row()];
    }

private:
    QList<Value> values_;
};

} // namespace velmoria
