#include "location_cards.h"

#include "models/content_language.h"

#include <utility>

namespace velmoria {

QList<LocationCard> buildLocationCards(const QList<Location>& open,
                                       const std::optional<QString>& picked,
                                       QStringView languageCode, bool showHint,
                                       const std::function<bool(const QString&)>& hasEvents)
{
    QList<LocationCard> cards;
    cards.reserve(open.size());
    for (const Location& place : open) {
        cards.append({
            .id = place.id,
            .name = byContentLanguage(languageCode, place.nameJa, place.nameEn),
            .description =
                byContentLanguage(languageCode, place.descriptionJa, place.descriptionEn),
            .selected = picked == place.id,
            // Nothing is asked of the events with the switch off.
            .hinted = showHint && hasEvents(place.id),
        });
    }
    return cards;
}

void LocationCardModel::setCards(QList<LocationCard> cards)
{
    if (cards == cards_)
        return;
    if (cards.size() != cards_.size()) {
        beginResetModel();
        cards_ = std::move(cards);
        endResetModel();
        return;
    }
    cards_ = std::move(cards);
    emit dataChanged(index(0), index(int(cards_.size()) - 1));
}

int LocationCardModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(cards_.size());
}

QVariant LocationCardModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= cards_.size())
        return {};
    const LocationCard& card = cards_[index.row()];
    switch (role) {
    case locationIdRole:
        return card.id;
    case nameRole:
        return card.name;
    case descriptionRole:
        return card.description;
    case selectedRole:
        return card.selected;
    case hintedRole:
        return card.hinted;
    default:
        return {};
    }
}

QHash<int, QByteArray> LocationCardModel::roleNames() const
{
    return {{locationIdRole, "locationId"},
            {nameRole, "name"},
            {descriptionRole, "description"},
            {selectedRole, "selected"},
            {hintedRole, "hinted"}};
}

} // namespace velmoria
