/*
 * Reads the entries of a character's CG and music galleries from JSON, writes them back and picks
 * the path to use. Each path stays raw JSON from reading to writing, so its form is judged only
 * when getPath hands it to galleryPath, which both types share.
 */
#include "character_gallery.h"

#include "models/errors.h"

namespace velmoria {

namespace {

// The entry of a per-season path object, or the path itself when it is not an object.
QString galleryPath(const Json& path, Season season, const QString& kind)
{
    // Points at the entry instead of copying it. A path that is no object skips the lookup and
    // meets the same text check at the end.
    const Json* value = &path;
    if (path.is_object()) {
        const std::string seasonName(enumNameView(season));
        // A key present with null is taken, and fails below as not a text.
        if (path.contains(seasonName))
            value = &path.at(seasonName);
        else if (path.contains("default"))
            value = &path.at("default");
        else
            throw VelmoriaException(
                QStringLiteral("No %1 path found for season %2").arg(kind, enumText(season)));
    }
    return json::toString(*value, "path");
}

// A missing "path" passes here as a null value, unlike a missing id or title; the failure comes
// later, when getPath finds no text.
Json pathOf(const Json& object)
{
    const auto found = object.find("path");
    return found == object.end() ? Json() : *found;
}

// A null path is still written, as an explicit null, which pathOf reads back as the same value. An
// absent description leaves its key out.
void writeCommon(Json& object, const QString& id, const Json& path, const QString& titleJa,
                 const QString& titleEn, const std::optional<QString>& descriptionJa,
                 const std::optional<QString>& descriptionEn)
{
    object["id"] = id;
    object["path"] = path;
    object["title_ja"] = titleJa;
    object["title_en"] = titleEn;
    if (descriptionJa)
        object["description_ja"] = *descriptionJa;
    if (descriptionEn)
        object["description_en"] = *descriptionEn;
}

} // namespace

CgMetadata CgMetadata::fromJson(const Json& object)
{
    CgMetadata cg;
    cg.id = json::requireString(object, "id");
    cg.path = pathOf(object);
    cg.titleJa = json::requireString(object, "title_ja");
    cg.titleEn = json::requireString(object, "title_en");
    cg.descriptionJa = json::optionalString(object, "description_ja");
    cg.descriptionEn = json::optionalString(object, "description_en");
    return cg;
}

Json CgMetadata::toJson() const
{
    Json object = Json::object();
    writeCommon(object, id, path, titleJa, titleEn, descriptionJa, descriptionEn);
    return object;
}

QString CgMetadata::getPath(Season season) const
{
    return galleryPath(path, season, QStringLiteral("CG"));
}

BgmMetadata BgmMetadata::fromJson(const Json& object)
{
    BgmMetadata bgm;
    bgm.id = json::requireString(object, "id");
    bgm.path = pathOf(object);
    bgm.titleJa = json::requireString(object, "title_ja");
    bgm.titleEn = json::requireString(object, "title_en");
    bgm.descriptionJa = json::optionalString(object, "description_ja");
    bgm.descriptionEn = json::optionalString(object, "description_en");
    // A track without these keys loops at volume 0.7; toJson writes both, so a default taken here
    // becomes explicit in the output.
    bgm.loop = json::boolOr(object, "loop", true);
    bgm.volume = json::realOr(object, "volume", 0.7);
    return bgm;
}

Json BgmMetadata::toJson() const
{
    Json object = Json::object();
    writeCommon(object, id, path, titleJa, titleEn, descriptionJa, descriptionEn);
    object["loop"] = loop;
    object["volume"] = volume;
    return object;
}

QString BgmMetadata::getPath() const
{
    // An object holding only "winter" therefore fails, with "No BGM path found for season
    // Season.spring".
    return galleryPath(path, Season::spring, QStringLiteral("BGM"));
}

} // namespace velmoria
