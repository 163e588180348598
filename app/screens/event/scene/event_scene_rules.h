#pragma once

#include "models/character.h"
#include "models/enums.h"
#include "models/game_state.h"
#include "models/mod_metadata.h"
#include "models/scene.h"
#include "models/scene_kinds.h"
#include "models/ui_config.h"
#include "providers/event_provider.h"
#include "widgets/background_view_data.h"

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector3D>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <optional>

namespace velmoria {

class BackgroundManager;
class CharacterManager;
class LocationManager;
class ModManager;

// ---- What the event screen's scene view draws, as values ----

// The background layer: an image of the event's own (a CG or a MOD picture) drawn over the
// window and cut to it, and beneath it the location background that shows when there is no such
// image or it fails to load. The view cross-fades when the key changes.
struct SceneBackgroundData {
    Q_GADGET
    QML_VALUE_TYPE(sceneBackgroundData)
    // A game path; empty when the location background alone shows.
    Q_PROPERTY(QString image MEMBER image)
    Q_PROPERTY(velmoria::BackgroundViewData fallback MEMBER fallback)
    Q_PROPERTY(QString key MEMBER key)

public:
    QString image;
    BackgroundViewData fallback;
    QString key;

    friend bool operator==(const SceneBackgroundData&, const SceneBackgroundData&) = default;
};

// One of the three portrait slots. An empty slot draws nothing; its key still takes part in the
// cross-fade, so that a character leaving fades out.
struct PortraitSlotData {
    Q_GADGET
    QML_VALUE_TYPE(portraitSlotData)
    Q_PROPERTY(bool shown MEMBER shown)
    Q_PROPERTY(QString image MEMBER image)
    // Where the portrait stands on the design canvas once scaled and moved; empty until the
    // view has told the image's size.
    Q_PROPERTY(QRectF geometry MEMBER geometry)
    Q_PROPERTY(double opacity MEMBER opacity)
    // Brightness times tint, for PortraitTint.
    Q_PROPERTY(QVector3D factors MEMBER factors)
    Q_PROPERTY(QString key MEMBER key)

public:
    bool shown = false;
    QString image;
    QRectF geometry;
    double opacity = 1.0;
    QVector3D factors{1.0f, 1.0f, 1.0f};
    QString key;

    friend bool operator==(const PortraitSlotData&, const PortraitSlotData&) = default;
};

// The text box of the current dialogue line; the typewriter lives in DialogueBoxState.
struct TextBoxData {
    Q_GADGET
    QML_VALUE_TYPE(textBoxData)
    Q_PROPERTY(bool shown MEMBER shown)
    // Empty: no name tag.
    Q_PROPERTY(QString speakerName MEMBER speakerName)
    Q_PROPERTY(QColor nameBorderColor MEMBER nameBorderColor)
    Q_PROPERTY(QColor textColor MEMBER textColor)
    Q_PROPERTY(QString message MEMBER message)

public:
    bool shown = false;
    QString speakerName;
    QColor nameBorderColor = Qt::white;
    QColor textColor = Qt::white;
    QString message;

    friend bool operator==(const TextBoxData&, const TextBoxData&) = default;
};

// ---- The rules that make them ----

// What the background rules read besides the scene's own value.
struct SceneBackgroundInputs {
    const BackgroundManager& backgrounds;
    const LocationManager& locations;
    const GameState& state;
    // The event's character when it is registered.
    const std::optional<Character>& eventCharacter;
    // The MOD the event's script came from.
    const std::optional<CharacterMod>& eventMod;
    bool isEndingEvent = false;
};

// The event's MOD: the protagonist MOD of the player's gender for "player", else the MOD of the
// character.
std::optional<CharacterMod> eventModFor(const ModManager& mods, const QString& characterId,
                                        Gender playerGender);

// The background of a location for the current time of day, tinted by its filter; grey for an
// unknown id. Fails as an unreadable filter entry does.
BackgroundViewData locationBackground(const QString& locationId, const LocationManager& locations,
                                      const BackgroundManager& backgrounds, const GameState& state);

// Black over the whole window, for an ending without a background of its own.
BackgroundViewData solidBlackBackground();

// The cross-fade key of a background value: the value itself, "default" when there is none.
QString backgroundKey(const std::optional<QString>& background);

// None: black for an ending, else the current location; "cg:<id>": the event character's CG for
// the season inside its MOD; a path with a slash: that file of the event's MOD; anything else a
// location id ("my_room" by gender), and the classroom picture when no location has it. A
// missing character, CG or MOD falls back to the current location. Fails on a CG whose paths
// hold neither the season nor "default", or an unreadable filter.
SceneBackgroundData sceneBackground(const std::optional<QString>& background,
                                    const SceneBackgroundInputs& in);

// The three slots, in drawing order, with their horizontal alignment.
inline constexpr std::array<CharacterPosition, 3> portraitSlots = {
    CharacterPosition::left, CharacterPosition::center, CharacterPosition::right};
double slotAlignmentX(CharacterPosition slot);

// The character of the first entry on stage, in the order they came on, standing at the slot;
// later entries for the same slot are not shown. Null when nobody stands there.
const QString* slotCharacter(const CharacterDisplays& displays, CharacterPosition slot);

// A number as portrait keys write it: at least one decimal digit (1.7, 0.0, 450.0).
QString keyNumber(double value);

// "<id>-<emotion>-<clothing or default>-<scale>-<offset x>-<offset y>-<opacity>".
QString portraitKey(const QString& characterId, const QString& emotion,
                    const std::optional<QString>& clothing, double scale, double offsetX,
                    double offsetY, double opacity);

// "empty-left", "empty-center" or "empty-right".
QString emptySlotKey(CharacterPosition slot);

// The effects' values with the character's and the configuration's defaults filled in.
struct PortraitPlacement {
    double scale = 1.0;
    double offsetX = 0.0;
    double offsetY = 0.0;
    double opacity = 1.0;
};
PortraitPlacement portraitPlacement(const std::optional<PortraitEffects>& effects,
                                    const std::optional<double>& characterScale,
                                    const PortraitConfig& config);

// The portrait's box before its effects: the image's pixel size in canvas units, shrunk (never
// enlarged) into a band of 1.4 design heights (at most the canvas height) and the canvas width,
// centred in the band, placed by the relative alignments.
QRectF portraitBox(QSizeF imageSize, QSizeF canvas, double designHeight, double alignmentX,
                   double alignmentY);

// The box scaled about its centre, then moved by the offsets.
QRectF portraitRect(const QRectF& box, double scale, double offsetX, double offsetY);

// The channel factors of a portrait: the effects' brightness (clamped to 0..2, when not 1) times
// the scene's colour tint when it gives colour and intensity, else the location's filter for the
// time of day, else none. Fails on a colour text that is not hexadecimal or an unreadable filter.
QVector3D portraitFactors(const std::optional<PortraitEffects>& effects,
                          const std::optional<OrderedMap<TimeOfDay, Json>>& locationFilters,
                          TimeOfDay time);

// One slot: empty without an entry, for an unregistered character, without a portrait path or
// at opacity 0 or less; else the portrait (resolved inside the character's MOD when it has one),
// its placement on the canvas once its image size is known, its factors and its key.
struct PortraitSlotInputs {
    const CharacterManager& characters;
    const ModManager& mods;
    const LocationManager& locations;
    const GameState& state;
    const PortraitConfig& config;
    QSizeF canvas;
    double designHeight = 1080.0;
};
PortraitSlotData portraitSlot(const CharacterDisplays& displays, CharacterPosition slot,
                              const std::optional<QSizeF>& imageSize, const PortraitSlotInputs& in);

// The three colour sets of the text box.
enum class SpeakerColorSet { blue, pink, narration };

struct SpeakerColors {
    QColor nameBorder;
    QColor text;
};
SpeakerColors speakerColors(SpeakerColorSet set);

// Narration has its own set; the protagonist and registered characters are pink when female;
// an unregistered id is pink only as "npc_female".
SpeakerColorSet speakerColorSet(const std::optional<QString>& speaker,
                                const std::optional<Character>& registered, Gender playerGender);

// None for narration; the protagonist's full name as it is; else the scene's name_display, the
// registered character's full name or the id, with its placeholders filled.
std::optional<QString> speakerName(const DialogueScene& scene,
                                   const std::optional<Character>& registered,
                                   const GameState& state, const QString& languageCode);

// The text box of a scene: none unless it is a dialogue line; else
// the speaker's name and colours and the line with its placeholders filled.
TextBoxData textBox(const Scene* scene, const CharacterManager& characters, const GameState& state,
                    const QString& languageCode);

// The name tag's width: what the name needs, at least 80 and at most the window's width less 80
// (never less than 80).
double nameTagWidth(double needed, double windowWidth);

} // namespace velmoria
