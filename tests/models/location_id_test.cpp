/*
 * Runs pairs of id and gender through resolveLocationId and compares whole strings, so that only
 * the exact id my_room becomes a gendered room while other ids come back unchanged.
 */
#include "helpers/qt_printing.h"
#include "models/location_id.h"

#include <gtest/gtest.h>

namespace velmoria {
namespace {

TEST(LocationId, ResolvesOnlyMyRoomByGender)
{
    // Male alone selects the male room; the other genders share the female one. A capital letter
    // or a trailing space is enough to miss the match.
    const struct {
        const char* id;
        Gender gender;
        const char* expected;
    } cases[] = {
        {"my_room", Gender::male, "my_room_male"},
        {"my_room", Gender::female, "my_room_female"},
        {"my_room", Gender::other, "my_room_female"},
        {"my_room", Gender::unspecified, "my_room_female"},
        // Already gendered rooms are kept, even the other gender's.
        {"my_room_male", Gender::female, "my_room_male"},
        {"my_room_female", Gender::male, "my_room_female"},
        {"My_Room", Gender::male, "My_Room"},
        {"my_room ", Gender::male, "my_room "},
        {"school", Gender::female, "school"},
        {"", Gender::male, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " / " + enumText(c.gender).toStdString());
        EXPECT_EQ(resolveLocationId(QString::fromUtf8(c.id), c.gender),
                  QString::fromUtf8(c.expected));
    }
}

} // namespace
} // namespace velmoria
