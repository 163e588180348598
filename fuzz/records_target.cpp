// Bytes as strict JSON, read as one record type picked by the first byte. A record that reads
// must write a text that reads back to the same record.
#include "fuzz_target.h"

#include "models/app_settings.h"
#include "models/character.h"
#include "models/game_config.h"
#include "models/game_state.h"
#include "models/json_reader.h"
#include "models/location.h"
#include "models/save_data.h"
#include "models/staff_roll.h"
#include "models/ui_config.h"

#include <concepts>
#include <cstdio>

namespace velmoria::fuzz {
namespace {

// Reads the record, writes it, reads the text back and compares: by value where the record has
// an equality, else by its written text.
template<typename Record>
void roundTrip(const Json& object, const QByteArray& input)
{
    const Record record = Record::fromJson(object);
    const QByteArray written = json::write(record.toJson());
    Record again = Record::fromJson(json::parseObject(written));
    if constexpr (std::equality_comparable<Record>)
        check(again == record, "a record read back from its own text is equal", input);
    const QByteArray rewritten = json::write(again.toJson());
    if (rewritten != written)
        std::fprintf(stderr, "written:   %s\nrewritten: %s\n", written.constData(),
                     rewritten.constData());
    check(rewritten == written, "a record writes the text it was read from", input);
}

// The locations file holds its records in a list, each read on its own.
struct LocationList {
    QList<Location> locations;

    static LocationList fromJson(const Json& object)
    {
        LocationList list;
        std::size_t index = 0;
        for (const Json& element : json::requireArray(object, "locations"))
            list.locations.append(Location::fromJson(
                json::toObject(element, json::elementKey("locations", index++))));
        return list;
    }

    Json toJson() const
    {
        Json elements = Json::array();
        for (const Location& location : locations)
            elements.push_back(location.toJson());
        return Json::object({{"locations", elements}});
    }
};

class RecordsTarget final : public FuzzTarget {
public:
    void run(const QByteArray& input) override
    {
        if (input.isEmpty())
            return;
        using Reader = void (*)(const Json&, const QByteArray&);
        static constexpr Reader readers[] = {
            roundTrip<GameState>,       roundTrip<SaveData>,     roundTrip<AppSettings>,
            roundTrip<Character>,       roundTrip<GameConfig>,   roundTrip<UiConfig>,
            roundTrip<StaffRollConfig>, roundTrip<LocationList>,
        };
        const Reader read = readers[quint8(input[0]) % std::size(readers)];
        readOrRefuse([&] { read(json::parseObject(input.mid(1)), input); });
    }
};

} // namespace

std::unique_ptr<FuzzTarget> makeRecordsTarget()
{
    return std::make_unique<RecordsTarget>();
}

} // namespace velmoria::fuzz
