/*
 * An exact comparison swaps one id for its per-gender form, so resolving a result again changes
 * nothing.
 */
#include "location_id.h"

namespace velmoria {

QString resolveLocationId(const QString& locationId, Gender gender)
{
    if (locationId != u"my_room")
        return locationId;
    return gender == Gender::male ? QStringLiteral("my_room_male")
                                  : QStringLiteral("my_room_female");
}

} // namespace velmoria
