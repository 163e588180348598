/*
 * Reads the credits page from JSON and writes it back. StaffRollConfig::fromJson fills gaps from a
 * default-constructed record, takes the logo's values from a nested object and passes each element
 * of "sections" to StaffSection, which reads its name lists through namesOf and nameText. A
 * language's absent list stays unset, and namesIn relies on that to choose between its own names
 * and the shared ones.
 */
#include "staff_roll.h"

namespace velmoria {

namespace {

// A text unchanged; any other value in its compact JSON form.
QString nameText(const Json& value)
{
    return value.is_string() ? json::toString(value, "names")
                             : QString::fromUtf8(json::write(value));
}

// Keeps an absent key (no value) apart from an empty array (an empty list).
std::optional<QStringList> namesOf(const Json& object, std::string_view key)
{
    const Json* names = json::optionalArray(object, key);
    if (!names)
        return std::nullopt;
    QStringList texts;
    for (const Json& name : *names)
        texts.append(nameText(name));
    return texts;
}

} // namespace

QStringList StaffSection::namesIn(bool japanese) const
{
    // Only an unset list falls back to the shared names: a language given an empty list shows no
    // names, even when "names" has some.
    return (japanese ? namesJa : namesEn).value_or(names);
}

StaffSection StaffSection::fromJson(const Json& object)
{
    StaffSection section;
    section.titleJa = json::stringOr(object, "title_ja", {});
    section.titleEn = json::stringOr(object, "title_en", {});
    // The shared list has no unset state: an absent key becomes an empty list, which toJson writes
    // as an empty array.
    section.names = namesOf(object, "names").value_or(QStringList());
    section.namesJa = namesOf(object, "names_ja");
    section.namesEn = namesOf(object, "names_en");
    return section;
}

Json StaffSection::toJson() const
{
    Json object = Json::object();
    object["title_ja"] = titleJa;
    object["title_en"] = titleEn;
    object["names"] = names;
    if (namesJa)
        object["names_ja"] = *namesJa;
    if (namesEn)
        object["names_en"] = *namesEn;
    return object;
}

StaffRollConfig StaffRollConfig::fromJson(const Json& object)
{
    const StaffRollConfig defaults;
    const Json* logo = json::optionalObject(object, "logo");

    StaffRollConfig config;
    // The pointer is null without a "logo" object, so each use is guarded; image and offset then
    // stay unset, and position and scale keep their defaults.
    if (logo) {
        if (const Json* offset = json::optionalObject(*logo, "offset"))
            config.offset = LogoOffset::fromJson(*offset);
    }
    config.gameTitleJa = json::stringOr(object, "game_title_ja", defaults.gameTitleJa);
    config.gameTitleEn = json::stringOr(object, "game_title_en", defaults.gameTitleEn);
    if (logo) {
        config.image = json::optionalString(*logo, "image");
        config.position = json::stringOr(*logo, "position", defaults.position);
        config.scale = json::realOr(*logo, "scale", defaults.scale);
    }
    if (const Json* sections = json::optionalArray(object, "sections")) {
        std::size_t index = 0;
        for (const Json& element : *sections) {
            // The index is passed before it is raised, so the first section's key is built from 0.
            const std::string key = json::elementKey("sections", index++);
            config.sections.append(StaffSection::fromJson(json::toObject(element, key)));
        }
    }
    config.thankYouTitleJa = json::stringOr(object, "thank_you_title_ja", defaults.thankYouTitleJa);
    config.thankYouTitleEn = json::stringOr(object, "thank_you_title_en", defaults.thankYouTitleEn);
    config.thankYouMessageJa =
        json::stringOr(object, "thank_you_message_ja", defaults.thankYouMessageJa);
    config.thankYouMessageEn =
        json::stringOr(object, "thank_you_message_en", defaults.thankYouMessageEn);
    return config;
}

Json StaffRollConfig::toJson() const
{
    Json sectionList = Json::array();
    for (const StaffSection& section : sections)
        sectionList.push_back(section.toJson());

    Json object = Json::object();
    object["game_title_ja"] = gameTitleJa;
    object["game_title_en"] = gameTitleEn;
    // Position, offset and scale depend on the image: when only those were read, a round trip
    // drops them and the next read gives their defaults.
    if (image) {
        Json logo = Json::object();
        logo["image"] = *image;
        logo["position"] = position;
        if (offset)
            logo["offset"] = offset->toJson();
        logo["scale"] = scale;
        object["logo"] = std::move(logo);
    }
    object["sections"] = std::move(sectionList);
    object["thank_you_title_ja"] = thankYouTitleJa;
    object["thank_you_title_en"] = thankYouTitleEn;
    object["thank_you_message_ja"] = thankYouMessageJa;
    object["thank_you_message_en"] = thankYouMessageEn;
    return object;
}

} // namespace velmoria
