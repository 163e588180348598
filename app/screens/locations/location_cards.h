#pragma once

#include "models/location.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QStringView>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace velmoria {

// One location of the list as its card shows it.
struct LocationCard {
    QString id;
    QString name;
    QString description;
    bool selected = false;
    // Someone other than the protagonist has an event there now.
    bool hinted = false;

    bool operator==(const LocationCard&) const = default;
};

// The open locations, top to bottom, in the content language of `languageCode`; the picked one
// marked. `hasEvents` is asked only when `showHint` is on.
QList<LocationCard> buildLocationCards(const QList<Location>& open,
                                       const std::optional<QString>& picked,
                                       QStringView languageCode, bool showHint,
                                       const std::function<bool(const QString&)>& hasEvents);

// The cards as a list model for the view.
class LocationCardModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role {
        locationIdRole = Qt::UserRole + 1,
        nameRole,
        descriptionRole,
        selectedRole,
        hintedRole
    };

    using QAbstractListModel::QAbstractListModel;

    const QList<LocationCard>& cards() const { return cards_; }
    // Keeps the rows when only their values change, so the list keeps its place and its cards.
    void setCards(QList<LocationCard> cards);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<LocationCard> cards_;
};

} // namespace velmoria
