#pragma once

#include "navigation/screen_state.h"
#include "screens/save_load/save_slots.h"
#include "widgets/asset_loading_screen.h"
#include "widgets/background_view_data.h"

#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velmoria {

class GameOperations;

// Lists the autosave and the ten manual slots and starts a stored game: a tap on a used card
// preloads the game's assets behind the asset-loading view, and a new game hub holding the
// loaded state takes this screen's place. Needs no running game; loading asks no confirmation.
class LoadGameScreenState : public ScreenState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are pushed by the navigator")
    Q_PROPERTY(velmoria::BackgroundViewData background READ background NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(velmoria::SaveSlotList* slotList READ slotList CONSTANT)
    // While a game loads the asset-loading view covers the whole screen.
    Q_PROPERTY(bool isLoadingGame READ isLoadingGame NOTIFY changed)
    // What the loading view shows, changed at most once a frame.
    Q_PROPERTY(velmoria::AssetLoadingProgress* loading READ loading CONSTANT)
    Q_PROPERTY(QString localeName READ localeName NOTIFY changed)

public:
    explicit LoadGameScreenState(const ScreenContext& context, QObject* parent = nullptr);

    QUrl view() const override
    {
        return QUrl(QStringLiteral("qrc:/Velmoria/screens/save_load/LoadGameScreen.qml"));
    }

    BackgroundViewData background() const;
    QString title() const;
    SaveSlotList* slotList() { return &slots_; }
    bool isLoadingGame() const { return isLoadingGame_; }
    AssetLoadingProgress* loading() { return &loading_; }
    QString localeName() const;

    // A used card loads its save at once, without the click; an empty one does nothing, and so
    // does any card while a load runs.
    Q_INVOKABLE void tapSlot(int slotNumber);
    Q_INVOKABLE void tapAutoSave();
    // The click, then the screen closes.
    Q_INVOKABLE void pressBack();
    Q_INVOKABLE void scrollUp();
    Q_INVOKABLE void scrollDown();
    void handleBackRequest() override { pressBack(); }
    bool takesBackKey() const override { return true; }

    // Reads both lists; a failure is shown in the notice bar and the cards keep what they showed.
    QCoro::Task<> loadSaveList();
    // Each completes once the hub has taken this screen's place or a notice is shown.
    QCoro::Task<> loadGame(SaveData record);
    QCoro::Task<> loadAutoSave();

signals:
    void changed();

protected:
    void inserted() override;

private:
    using Loader = std::function<QCoro::Task<std::optional<GameState>>(
        GameOperations& operations, std::function<void(double, const QString&)> progress)>;
    QCoro::Task<> load(Loader loader);
    void resetLoading();

    SaveSlotList slots_;
    bool isLoadingGame_ = false;
    AssetLoadingProgress loading_;
};

} // namespace velmoria
