#pragma once

#include "navigation/screen_state.h"
#include "providers/game_provider.h"
#include "screens/save_load/save_slots.h"
#include "widgets/background_view_data.h"
#include "widgets/save_name_field.h"

#include <QPointer>
#include <QQmlComponent>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>

namespace velmoria {

class DialogRoute;

// Writes the running game into one of the ten manual slots under a typed name; the autosave card
// only tells that the autosave is not the user's. Opened from the calendar above the running
// game, whose provider it holds weakly; each opening reads the lists anew.
class SaveGameScreenState : public ScreenState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are pushed by the navigator")
    Q_PROPERTY(velmoria::BackgroundViewData background READ background NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(velmoria::SaveSlotList* slotList READ slotList CONSTANT)
    // The field of the open name dialog; null while none is open.
    Q_PROPERTY(velmoria::SaveNameField* saveName READ saveName NOTIFY saveNameChanged)
    // The view's component that shows `saveName` inside the name dialog.
    Q_PROPERTY(QQmlComponent* saveNameComponent READ saveNameComponent WRITE setSaveNameComponent
                   NOTIFY saveNameComponentChanged)

public:
    SaveGameScreenState(const ScreenContext& context, QPointer<GameProvider> game,
                        QObject* parent = nullptr);
    ~SaveGameScreenState() override;

    QUrl view() const override
    {
        return QUrl(QStringLiteral("qrc:/Velmoria/screens/save_load/SaveGameScreen.qml"));
    }

    BackgroundViewData background() const;
    QString title() const;
    SaveSlotList* slotList() { return &slots_; }
    SaveNameField* saveName() const { return saveName_; }
    QQmlComponent* saveNameComponent() const { return saveNameComponent_; }
    void setSaveNameComponent(QQmlComponent* component);
    bool saving() const { return saving_; }

    // A card, used or empty: the name dialog at once, without the click.
    Q_INVOKABLE void tapSlot(int slotNumber);
    // The autosave card: the notice at once, without the click.
    Q_INVOKABLE void tapAutoSave();
    // The click, then the screen closes.
    Q_INVOKABLE void pressBack();
    // The click, then the grid scrolls half a view.
    Q_INVOKABLE void scrollUp();
    Q_INVOKABLE void scrollDown();
    void handleBackRequest() override { pressBack(); }
    bool takesBackKey() const override { return true; }

    // Reads both lists; a failure is shown in a dialog and the cards keep what they showed.
    QCoro::Task<> loadSaveList();
    // The name dialog over the slot: a blank name is refused, a failure reported, and the dialog
    // stays open with its text until a save succeeds or Cancel closes it.
    QCoro::Task<> showSaveDialog(std::int64_t slotNumber, std::optional<SaveData> record);
    QCoro::Task<> showAutoSaveDialog();

signals:
    void changed();
    void saveNameChanged();
    void saveNameComponentChanged();

protected:
    void inserted() override;
    void removed() override;

private:
    QCoro::Task<> save(std::int64_t slotNumber, QPointer<DialogRoute> dialog);

    QPointer<GameProvider> game_;
    SaveSlotList slots_;
    // The scope of the dialogs this screen opens: they close when it is removed.
    QPointer<QObject> dialogScope_;
    bool saveDialogOpen_ = false;
    // One save at a time: Save pressed again meanwhile does nothing.
    bool saving_ = false;
    QPointer<SaveNameField> saveName_;
    QPointer<QQmlComponent> saveNameComponent_;
};

} // namespace velmoria
