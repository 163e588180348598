/*
 * Turns the interpreter's display values and the game state into plain data to draw, keeping no
 * state between calls. sceneBackground sorts a background value into a CG, a MOD path or a
 * location. portraitSlot finds who stands in a slot, picks the image, works out placement, colour
 * factors and key, and adds geometry once the image size is known. textBox resolves the speaker,
 * the colours and the placeholders of a dialogue line. Colour and filter parsing may throw, so
 * callers must be ready for exceptions.
 */
#include "event_scene_rules.h"

#include "core/background_manager.h"
#include "core/character_manager.h"
#include "core/location_manager.h"
#include "core/mod_manager.h"
#include "core/player_text_replacer.h"
#include "models/color_text.h"
#include "models/location_id.h"
#include "models/time_filter.h"
#include "services/mod_loader.h"
#include "style/ui_colors.h"
#include "widgets/portrait_tint.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace velmoria {

namespace {

const QString classroomImage = QStringLiteral("assets/backgrounds/school_classroom.png");

// An image of the event's MOD over the location background; the location background alone when
// the path does not stay inside the MOD.
SceneBackgroundData modImage(const CharacterMod& mod, const QString& path,
                             const SceneBackgroundInputs& in)
{
    SceneBackgroundData data;
    // An unresolved path leaves the image empty, and the fallback is filled either way, so the
    // location shows in its place.
    data.image = ModLoader::resolveAssetPath(mod, path).value_or(QString());
    data.fallback =
        locationBackground(in.state.currentLocation, in.locations, in.backgrounds, in.state);
    return data;
}

} // namespace

// The player's MOD is chosen by gender, so the same id can give different MODs in different games.
std::optional<CharacterMod> eventModFor(const ModManager& mods, const QString& characterId,
                                        Gender playerGender)
{
    if (characterId == u"player")
        return mods.getPlayerMod(playerGender);
    return mods.getModForCharacter(characterId);
}

BackgroundViewData locationBackground(const QString& locationId, const LocationManager& locations,
                                      const BackgroundManager& backgrounds, const GameState& state)
{
    const std::optional<Location> location = locations.getLocation(locationId);
    // An unknown location gives a default view and no error.
    if (!location)
        return BackgroundViewData(BackgroundView{});
    return buildBackgroundWidgetSync(backgrounds, location->getBackgroundImage(state.currentTime),
                                     state.currentTime, location->timeFilters);
}

BackgroundViewData solidBlackBackground()
{
    BackgroundView view;
    view.placeholder.color = Qt::black;
    return BackgroundViewData(view);
}

QString backgroundKey(const std::optional<QString>& background)
{
    return background.value_or(QStringLiteral("default"));
}

// The checks run in order: no value, the "cg:" prefix, a path with a slash or backslash, then a
// location id. The prefix has to come before the slash test, or a CG id containing a slash would
// be taken for a file path.
SceneBackgroundData sceneBackground(const std::optional<QString>& background,
                                    const SceneBackgroundInputs& in)
{
    const auto currentLocation = [&] {
        SceneBackgroundData data;
        data.fallback =
            locationBackground(in.state.currentLocation, in.locations, in.backgrounds, in.state);
        return data;
    };

    SceneBackgroundData data;
    if (!background) {
        if (in.isEndingEvent)
            data.fallback = solidBlackBackground();
        else
            data = currentLocation();
    } else if (background->startsWith(u"cg:")) {
        // Drops the three characters of the prefix: "cg:beach" looks up "beach". If the character,
        // its gallery, the entry or the MOD is missing, the current location shows.
        const QString cgId = background->mid(3);
        const CgMetadata* cg = in.eventCharacter && in.eventCharacter->cgGallery
                                   ? in.eventCharacter->cgGallery->find(cgId)
                                   : nullptr;
        if (cg && in.eventMod)
            data = modImage(*in.eventMod, cg->getPath(in.state.season), in);
        else
            data = currentLocation();
    } else if ((background->contains(u'/') || background->contains(u'\\')) && in.eventMod) {
        data = modImage(*in.eventMod, *background, in);
    } else {
        // A path also ends up here when the event has no MOD. It is then treated as a location id
        // and, if no location matches, gives the classroom.
        const QString id = resolveLocationId(*background, in.state.player.gender);
        if (in.locations.getLocation(id))
            data.fallback = locationBackground(id, in.locations, in.backgrounds, in.state);
        else
            data.fallback = buildBackgroundWidgetSync(in.backgrounds, classroomImage);
    }
    // The key is built from the requested value and not from what was found, so it stays the same
    // when the time of day changes the picture.
    data.key = backgroundKey(background);
    return data;
}

// Alignment runs from -1 at the left edge over 0 in the middle to 1 at the right edge, as
// portraitBox uses it.
double slotAlignmentX(CharacterPosition slot)
{
    switch (slot) {
    case CharacterPosition::left:
        return -0.7;
    case CharacterPosition::center:
        return 0.0;
    case CharacterPosition::right:
        return 0.7;
    }
    return 0.0;
}

// If several characters claim the slot, the first in the map's order wins. The pointer leads into
// displays and is valid only as long as that map is unchanged.
const QString* slotCharacter(const CharacterDisplays& displays, CharacterPosition slot)
{
    for (const auto& [id, display] : displays) {
        if (display.position == slot)
            return &id;
    }
    return nullptr;
}

// Whole numbers keep one decimal, so 1 gives "1.0", while 0.85 takes its shortest exact form,
// "0.85". Infinity and NaN fail the first test and go to the general format.
QString keyNumber(double value)
{
    if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 1e21)
        return QString::number(value, 'f', 1);
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Joins everything that identifies a portrait's look, for example
// "anna-smile-default-1.0-0.0-20.0-1.0". A changed part gives a different key; the season and the
// colour factors are not among the parts.
QString portraitKey(const QString& characterId, const QString& emotion,
                    const std::optional<QString>& clothing, double scale, double offsetX,
                    double offsetY, double opacity)
{
    return QStringList{characterId,
                       emotion,
                       clothing.value_or(QStringLiteral("default")),
                       keyNumber(scale),
                       keyNumber(offsetX),
                       keyNumber(offsetY),
                       keyNumber(opacity)}
        .join(u'-');
}

QString emptySlotKey(CharacterPosition slot)
{
    return QStringLiteral("empty-") + enumName(slot);
}

PortraitPlacement portraitPlacement(const std::optional<PortraitEffects>& effects,
                                    const std::optional<double>& characterScale,
                                    const PortraitConfig& config)
{
    // The scene's effects win over the character's own scale, which wins over the configuration.
    // With no effect scale, a character scale of 0.9 and a default of 1.2, the result is 0.9.
    const PortraitEffects given = effects.value_or(PortraitEffects{});
    return {
        .scale = given.scale.value_or(characterScale.value_or(config.defaultScale)),
        .offsetX = given.offsetX.value_or(config.defaultOffsetX),
        .offsetY = given.offsetY.value_or(config.defaultOffsetY),
        .opacity = given.opacity.value_or(1.0),
    };
}

// Fits the image into a horizontal band of the canvas, shrinking it if needed but not enlarging
// it. On a 1920 by 1080 canvas with design height 1080, the band is min(1512, 1080) = 1080. A 1000
// by 2160 image gets the factor 0.5 and becomes 500 by 1080.
QRectF portraitBox(QSizeF imageSize, QSizeF canvas, double designHeight, double alignmentX,
                   double alignmentY)
{
    const double band = std::min(1.4 * designHeight, canvas.height());
    double factor = 1.0;
    // Testing for a positive side avoids a division by zero; such a side sets no limit.
    if (imageSize.height() > 0)
        factor = std::min(factor, band / imageSize.height());
    if (imageSize.width() > 0)
        factor = std::min(factor, canvas.width() / imageSize.width());
    const QSizeF size = imageSize * std::max(factor, 0.0);
    // The free width is shared out by alignment. With 1420 free, the center slot starts at 710 and
    // the left one at 710 * 0.3 = 213.
    const double left = (canvas.width() - size.width()) / 2.0 * (1.0 + alignmentX);
    // Alignment moves the band, and the image is then centered inside it. On a canvas 2000 high
    // with a band of 1512 and alignment 1, the band starts at 488, and an image 1000 high at 488 +
    // 256 = 744.
    const double bandTop = (canvas.height() - band) / 2.0 * (1.0 + alignmentY);
    return {QPointF(left, bandTop + (band - size.height()) / 2.0), size};
}

QRectF portraitRect(const QRectF& box, double scale, double offsetX, double offsetY)
{
    // Scaling keeps the center in place, so a larger portrait grows on all sides. A 500 by 1080
    // box at (710, 0) scaled by 1.2 becomes 600 by 1296 at (660, -108), before the offsets are
    // added.
    const QSizeF size = box.size() * scale;
    QRectF rect(QPointF(), size);
    rect.moveCenter(box.center() + QPointF(offsetX, offsetY));
    return rect;
}

// Combines a brightness and one tint into factors for red, green and blue. A scene colour replaces
// the location's time filter; the two are not mixed. Without either, the tint stays at 1.
QVector3D portraitFactors(const std::optional<PortraitEffects>& effects,
                          const std::optional<OrderedMap<TimeOfDay, Json>>& locationFilters,
                          TimeOfDay time)
{
    QVector3D brightness(1.0f, 1.0f, 1.0f);
    if (effects && effects->brightness && *effects->brightness != 1.0) {
        // Brightness is limited to 0 through 2, so a script's 3.5 counts as 2.
        const float b = float(std::clamp(*effects->brightness, 0.0, 2.0));
        brightness = {b, b, b};
    }
    QVector3D tint(1.0f, 1.0f, 1.0f);
    // A colour without an intensity does not count, and the location's filter for the time of day
    // applies.
    if (effects && effects->color && effects->colorIntensity) {
        // The configuration's colour reader draws a bad text in grey; a script's fails instead.
        parseColorText(*effects->color);
        tint = applyColorFilterForPortrait(effects->colorBrightness, *effects->color,
                                           *effects->colorIntensity);
    } else if (const Json* filter = locationFilters ? locationFilters->find(time) : nullptr) {
        tint = applyTimeFilterForPortrait(TimeFilterConfig::fromJson(enumName(time), *filter));
    }
    // The product is taken per channel: brightness 0.5 with a tint of (1, 0.8, 0.6) gives (0.5,
    // 0.4, 0.3).
    return brightness * tint;
}

// Returns the empty slot when nobody stands there, the character is unknown, it has no portrait
// path, or its opacity is zero or less.
PortraitSlotData portraitSlot(const CharacterDisplays& displays, CharacterPosition slot,
                              const std::optional<QSizeF>& imageSize, const PortraitSlotInputs& in)
{
    PortraitSlotData empty;
    empty.key = emptySlotKey(slot);
    const QString* id = slotCharacter(displays, slot);
    if (!id)
        return empty;
    const std::optional<Character> character = in.characters.getCharacter(*id);
    if (!character)
        return empty;
    // The id was just taken from displays, so the lookup finds its entry and can be dereferenced.
    const CharacterDisplay& display = *displays.find(*id);
    const QString emotion = display.emotion.isEmpty() ? QStringLiteral("normal") : display.emotion;
    QString path = character->getPortrait(display.clothing, emotion, in.state.season);
    if (path.isEmpty())
        return empty;
    // A character's MOD resolves the path to its own asset; without a MOD, the path is used as it
    // is.
    if (const std::optional<CharacterMod> mod = in.mods.getModForCharacter(*id))
        path = ModLoader::resolveAssetPath(*mod, path).value_or(QString());
    const PortraitPlacement placement =
        portraitPlacement(display.effects, character->defaultScale, in.config);
    if (placement.opacity <= 0.0)
        return empty;

    const std::optional<Location> location = in.locations.getLocation(in.state.currentLocation);
    PortraitSlotData data;
    data.shown = true;
    data.image = path;
    // Drawing opacity stops at 1, while the key below keeps the given number: 1.5 is drawn as 1.0
    // but appears as "1.5" in the key.
    data.opacity = std::min(placement.opacity, 1.0);
    data.factors = portraitFactors(display.effects, location ? location->timeFilters : std::nullopt,
                                   in.state.currentTime);
    data.key = portraitKey(*id, emotion, display.clothing, placement.scale, placement.offsetX,
                           placement.offsetY, placement.opacity);
    // Without a usable size the geometry stays at its default, though the slot is already shown
    // with its image. That lets the view load the image and report its size.
    if (imageSize && !imageSize->isEmpty()) {
        const QRectF box = portraitBox(*imageSize, in.canvas, in.designHeight, slotAlignmentX(slot),
                                       in.config.defaultAlignmentY);
        data.geometry = portraitRect(box, placement.scale, placement.offsetX, placement.offsetY);
    }
    return data;
}

SpeakerColors speakerColors(SpeakerColorSet set)
{
    switch (set) {
    case SpeakerColorSet::blue:
        return {UiColors::speakerBlueBorder(), UiColors::speakerBlueText()};
    case SpeakerColorSet::pink:
        return {UiColors::speakerPinkBorder(), UiColors::speakerPinkText()};
    // Narration leaves the switch and shares the final return, which also covers a value outside
    // the enumeration.
    case SpeakerColorSet::narration:
        break;
    }
    return {UiColors::narrationBorder(), UiColors::narrationText()};
}

SpeakerColorSet speakerColorSet(const std::optional<QString>& speaker,
                                const std::optional<Character>& registered, Gender playerGender)
{
    if (!speaker)
        return SpeakerColorSet::narration;
    // Male is the starting value, so an unregistered speaker gets blue unless the id is
    // "npc_female". A registered character's gender is checked before that id.
    Gender gender = Gender::male;
    if (*speaker == u"player")
        gender = playerGender;
    else if (registered)
        gender = registered->gender;
    else if (*speaker == u"npc_female")
        gender = Gender::female;
    return gender == Gender::female ? SpeakerColorSet::pink : SpeakerColorSet::blue;
}

// Returns nothing for narration. A non-empty display name wins over the registered full name, and
// the bare id is the last resort.
std::optional<QString> speakerName(const DialogueScene& scene,
                                   const std::optional<Character>& registered,
                                   const GameState& state, const QString& languageCode)
{
    if (!scene.character)
        return std::nullopt;
    // The player's name returns before the placeholder replacement, which applies to the other
    // names.
    if (*scene.character == u"player")
        return state.player.getFullName(languageCode);
    QString name = *scene.character;
    if (scene.nameDisplay && !scene.nameDisplay->isEmpty())
        name = *scene.nameDisplay;
    else if (registered)
        name = registered->getFullName(languageCode);
    return PlayerTextReplacer::replaceAllPlaceholders(name, state.player, state.variables,
                                                      languageCode);
}

TextBoxData textBox(const Scene* scene, const CharacterManager& characters, const GameState& state,
                    const QString& languageCode)
{
    // The cast gives null both for a null scene and for another kind of scene, so the caller needs
    // no check of its own.
    const auto* line = dynamic_cast<const DialogueScene*>(scene);
    if (!line)
        return {};
    std::optional<Character> registered;
    // The player is not looked up among the characters, because name and gender come from the game
    // state.
    if (line->character && *line->character != u"player")
        registered = characters.getCharacter(*line->character);
    const SpeakerColors colors =
        speakerColors(speakerColorSet(line->character, registered, state.player.gender));
    TextBoxData box;
    box.shown = true;
    // Narration has no name and gives an empty string here.
    box.speakerName = speakerName(*line, registered, state, languageCode).value_or(QString());
    box.nameBorderColor = colors.nameBorder;
    box.textColor = colors.text;
    box.message = PlayerTextReplacer::replaceAllPlaceholders(line->text, state.player,
                                                             state.variables, languageCode);
    return box;
}

double nameTagWidth(double needed, double windowWidth)
{
    // The tag is at least 80 wide and otherwise leaves 80 of the window free: in a window of 1000
    // it stops at 920. In a window of 120 the upper limit would be 40; the inner max lifts it to
    // 80, since std::clamp needs a lower bound no greater than the upper one.
    return std::clamp(needed, 80.0, std::max(80.0, windowWidth - 80.0));
}

} // namespace velmoria
