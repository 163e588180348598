#pragma once

#include "models/enums.h"

#include <QString>

namespace velmoria {

// "my_room" stands for the protagonist's own room, which exists once per gender: a male
// protagonist's is "my_room_male", every other protagonist's "my_room_female". Any other id is
// returned unchanged.
QString resolveLocationId(const QString& locationId, Gender gender);

} // namespace velmoria
