#pragma once

#include "screens/event/scene/dialogue_box.h"
#include "screens/event/scene/event_scene_rules.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace velmoria {

class AppLocalizations;
class BackgroundManager;
class EventProvider;
class GameOperations;
class GameProvider;
class Scheduler;
class SettingsProvider;
struct SystemData;

// What the event screen's scene view draws: the background, the three portrait slots and the
// text box with its typewriter, recomputed from the interpreter's display state and the running
// game whenever either notifies, and handed to EventSceneView.qml as values. A layer that cannot
// be built shows black, no portraits or no box, and ends the event with its error once the
// notification that caused it is over.
class EventSceneLayers : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The event screen makes its layers.")
    Q_PROPERTY(velmoria::SceneBackgroundData background READ background NOTIFY backgroundChanged)
    // Left, center, right, in drawing order.
    Q_PROPERTY(QVariantList portraits READ portraitList NOTIFY portraitsChanged)
    Q_PROPERTY(velmoria::TextBoxData textBox READ textBox NOTIFY textBoxChanged)
    // Null unless a dialogue line shows.
    Q_PROPERTY(velmoria::DialogueBoxState* dialogueBox READ dialogueBox NOTIFY dialogueBoxChanged)
    // Cross-fade lengths.
    Q_PROPERTY(int backgroundFadeMs READ backgroundFadeMs CONSTANT)
    Q_PROPERTY(int portraitFadeMs READ portraitFadeMs CONSTANT)

public:
    struct Sources {                          // what the layers read; all outlive the object
        EventProvider& interpreter;           // notifications in, setError out (posted)
        const GameProvider& game;             // state read on its changed() too
        const SystemData& systemData;         // configurations
        const GameOperations& content;        // characters, MODs, locations
        const BackgroundManager& backgrounds; // scene backgrounds
        const SettingsProvider& settings;     // text speed
        Scheduler& scheduler;                 // the typewriter's ticks, the posted errors
        QString characterId;
        bool isEndingEvent = false;
        std::shared_ptr<const AppLocalizations> texts; // error texts; its language reads content
    };

    EventSceneLayers(Sources sources, std::function<void()> onTap, QObject* parent = nullptr);
    ~EventSceneLayers() override;

    const SceneBackgroundData& background() const { return background_; }
    const std::array<PortraitSlotData, 3>& portraits() const { return portraits_; }
    QVariantList portraitList() const;
    const TextBoxData& textBox() const { return textBox_; }
    DialogueBoxState* dialogueBox() const { return dialogueBox_.data(); }
    int backgroundFadeMs() const;
    int portraitFadeMs() const;

    // The view tells the decoded pixel size of a slot's image (0 left, 1 center, 2 right).
    Q_INVOKABLE void setPortraitImageSize(int slot, QSizeF size);
    // The view tells the design canvas's size, on which the portraits stand.
    Q_INVOKABLE void setCanvasSize(QSizeF size);
    // A tap on a shown portrait or on the dialogue box's outer margin.
    Q_INVOKABLE void tap();

signals:
    void backgroundChanged();
    void portraitsChanged();
    void textBoxChanged();
    void dialogueBoxChanged();

private:
    void rebuildBackground();
    void rebuildPortraits();
    void rebuildTextBox();
    // Ends the event with the error once the current notification is over; the first one wins.
    void reportError(const QString& message);
    std::optional<Character> eventCharacter() const;

    Sources sources_;
    std::function<void()> onTap_;
    QPointer<EventProvider> interpreter_;
    SceneBackgroundData background_;
    std::array<PortraitSlotData, 3> portraits_;
    // The decoded size of each slot's image, for the image it was told for.
    std::array<std::optional<std::pair<QString, QSizeF>>, 3> imageSizes_;
    QSizeF canvas_;
    TextBoxData textBox_;
    // A child: one the view still held when it was removed goes with the layers at the latest.
    QPointer<DialogueBoxState> dialogueBox_;
    bool errorPending_ = false;
};

} // namespace velmoria
