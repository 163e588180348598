/*
 * Turns the open locations into card values and hands those values to a view by role. Marking and
 * hinting are settled while the list is built, so the model only reads what is stored and a
 * changed pick needs a rebuilt list.
 */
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
        // An empty `picked` equals no id, so no card is marked; a pick that is missing from `open`
        // marks none either.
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

QVariant LocationCardModel::data(const QModelIndex& index, int role) const
{
    const LocationCard* card = valueAt(index);
    if (!card)
        return {};
    switch (role) {
    case locationIdRole:
        return card->id;
    case nameRole:
        return card->name;
    case descriptionRole:
        return card->description;
    case selectedRole:
        return card->selected;
    case hintedRole:
        return card->hinted;
    default:
        return {};
    }
}

QHash<int, QByteArray> LocationCardModel::roleNames() const
{
    // View delegates bind to these names as text, so renaming one here has to be matched there.
    return {{locationIdRole, "locationId"},
            {nameRole, "name"},
            {descriptionRole, "description"},
            {selectedRole, "selected"},
            {hintedRole, "hinted"}};
}

} // namespace velmoria
