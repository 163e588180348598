#pragma once

#include "models/location.h"
#include "widgets/value_list_model.h"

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
class LocationCardModel : public ValueListModel<LocationCard> {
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

    using ValueListModel::ValueListModel;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

} // namespace velmoria
