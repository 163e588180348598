/*
 * Holds portrait paths in three nested levels, season, then clothing, then emotion, and finds the
 * best one for a request. Reading and writing walk the same levels, and the maps keep the order of
 * insertion. getPortrait answers for one exact combination; getPortraitWithFallback builds a list
 * of combinations from closest to most general and asks getPortrait for each until one is found.
 */
#include "portrait_variations.h"

#include <vector>

namespace velmoria {

namespace {

// One combination to try; its place in the list is its priority.
struct Lookup {
    QString clothing;
    QString emotion;
    Season season;
};

PortraitEmotions emotionsFromJson(const Json& value, const std::string& key)
{
    PortraitEmotions emotions;
    // The key grows by one level at each step, as in "portraits.spring.casual.smile", so an error
    // names the exact entry.
    for (const auto& [emotion, path] : json::toObject(value, key).items())
        emotions.insert(QString::fromStdString(emotion), json::toString(path, key + '.' + emotion));
    return emotions;
}

} // namespace

// Takes the object whose keys are the seasons, not one that encloses it: "portraits" serves only
// as the name in errors. toJson returns the same shape. An unknown season fails the whole read
// instead of being skipped.
PortraitVariations PortraitVariations::fromJson(const Json& object)
{
    PortraitVariations portraits;
    for (const auto& [seasonName, clothingValue] : json::toObject(object, "portraits").items()) {
        const std::optional<Season> season = enumFromName<Season>(std::string_view(seasonName));
        if (!season)
            throw FormatException(QStringLiteral("\"%1\" in \"portraits\" is not a Season")
                                      .arg(QString::fromStdString(seasonName)));
        const std::string seasonKey = "portraits." + seasonName;
        PortraitClothing clothing;
        for (const auto& [clothingName, emotions] :
             json::toObject(clothingValue, seasonKey).items())
            clothing.insert(QString::fromStdString(clothingName),
                            emotionsFromJson(emotions, seasonKey + '.' + clothingName));
        portraits.variations.insert(*season, clothing);
    }
    return portraits;
}

Json PortraitVariations::toJson() const
{
    Json object = Json::object();
    for (const auto& [season, clothing] : variations) {
        Json clothingObject = Json::object();
        for (const auto& [clothingName, emotions] : clothing) {
            Json emotionObject = Json::object();
            for (const auto& [emotion, path] : emotions)
                emotionObject[emotion.toStdString()] = path;
            clothingObject[clothingName.toStdString()] = std::move(emotionObject);
        }
        // The season is written by its enum name, the form fromJson looks up again.
        object[std::string(enumNameView(season))] = std::move(clothingObject);
    }
    return object;
}

// Each level is found only if the one above it was, and any miss ends the search. An empty path
// that is stored counts as found.
std::optional<QString> PortraitVariations::getPortrait(const QString& clothing,
                                                       const QString& emotion, Season season) const
{
    const PortraitClothing* seasonPortraits = variations.find(season);
    if (!seasonPortraits)
        return std::nullopt;
    const PortraitEmotions* emotions = seasonPortraits->find(clothing);
    if (!emotions)
        return std::nullopt;
    if (const QString* path = emotions->find(emotion))
        return *path;
    return std::nullopt;
}

// Asked for "swim" and "smile" in summer, it tries swim with smile, swim with normal, casual with
// smile and casual with normal, first in summer and then the same four in spring. Season thus
// outranks clothing, and clothing outranks emotion.
std::optional<QString>
PortraitVariations::getPortraitWithFallback(const std::optional<QString>& clothing,
                                            const QString& emotion, Season season) const
{
    const QString uniform = QStringLiteral("uniform");
    const QString casual = QStringLiteral("casual");
    const QString normal = QStringLiteral("normal");

    std::vector<Lookup> lookups;
    const auto withEmotion = [&](const QString& clothingName, Season lookupSeason) {
        lookups.push_back({clothingName, emotion, lookupSeason});
    };
    // When "normal" was asked for, the "normal" lookup would only repeat the one before it.
    const auto withNormal = [&](const QString& clothingName, Season lookupSeason) {
        if (emotion != normal)
            lookups.push_back({clothingName, normal, lookupSeason});
    };

    // With no clothing asked for, the emotion matters more than the outfit: both outfits are tried
    // with it before either is tried with "normal".
    if (!clothing) {
        withEmotion(uniform, season);
        withEmotion(casual, season);
        withNormal(uniform, season);
        withNormal(casual, season);
    } else {
        withEmotion(*clothing, season);
        withNormal(*clothing, season);
        // A request for casual has already had these two lookups.
        if (*clothing != casual) {
            withEmotion(casual, season);
            withNormal(casual, season);
        }
    }
    // Spring is the season every character is expected to have; uniform is not assumed there.
    if (season != Season::spring) {
        // The requested clothing comes before casual in spring too; without a request, only casual
        // is tried there.
        if (clothing) {
            withEmotion(*clothing, Season::spring);
            withNormal(*clothing, Season::spring);
        }
        withEmotion(casual, Season::spring);
        withNormal(casual, Season::spring);
    }
    lookups.push_back({casual, normal, Season::spring});

    // The first hit wins, so reordering the pushes above changes which portrait is shown. When all
    // miss, the caller gets nullopt.
    for (const Lookup& lookup : lookups)
        if (auto path = getPortrait(lookup.clothing, lookup.emotion, lookup.season))
            return path;
    return std::nullopt;
}

} // namespace velmoria
