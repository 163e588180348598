#pragma once

#include "models/enums.h"
#include "models/game_state.h"
#include "navigation/screen_state.h"
#include "providers/game_provider.h"
#include "widgets/save_name_field.h"

#include <QPointer>
#include <QQmlComponent>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>

namespace velmoria {

class CalendarScreenState;
class DialogRoute;

// The root screen of one running game: it owns the game's one `GameProvider`, shows the status
// bar and the menu, and after every change of the game decides, after the frame, what comes
// next: the calendar once a day, location selection, or the jump to the day's end.
class GameScreenState : public ScreenState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are pushed by the navigator")
    Q_PROPERTY(QString dayLine READ dayLine NOTIFY changed)
    Q_PROPERTY(QString timeName READ timeName NOTIFY changed)
    Q_PROPERTY(QString actionsText READ actionsText NOTIFY changed)
    Q_PROPERTY(QString menuTooltip READ menuTooltip NOTIFY changed)
    // The field of the open save dialog; null while none is open.
    Q_PROPERTY(velmoria::SaveNameField* saveName READ saveName NOTIFY saveNameChanged)
    // The view's component that shows `saveName` inside the save dialog.
    Q_PROPERTY(QQmlComponent* saveNameComponent READ saveNameComponent WRITE setSaveNameComponent
                   NOTIFY saveNameComponentChanged)

public:
    enum class MenuEntry { save, load, settings, returnToTitle };

    // Slot the quick save writes, without asking.
    static constexpr std::int64_t quickSaveSlot = 1;

    GameScreenState(const ScreenContext& context, const GameState& gameState,
                    QObject* parent = nullptr);
    ~GameScreenState() override;

    QUrl view() const override
    {
        return QUrl(QStringLiteral("qrc:/Velmoria/screens/day/GameScreen.qml"));
    }

    // Null once the hub has been removed.
    GameProvider* game() const { return game_; }

    bool calendarShown() const { return calendarShown_; }
    bool navigating() const { return navigating_; }
    bool navigationScheduled() const { return navigationScheduled_; }
    bool calendarPending() const { return calendarPending_; }
    std::optional<std::int64_t> lastDay() const { return lastDay_; }

    // "3日目 (Wednesday)" in both languages; the weekday follows the language.
    QString dayLine() const;
    QString timeName() const;
    QString actionsText() const;
    QString menuTooltip() const;
    SaveNameField* saveName() const { return saveName_; }
    QQmlComponent* saveNameComponent() const { return saveNameComponent_; }
    void setSaveNameComponent(QQmlComponent* component);

    // The menu button: the click, then the menu.
    Q_INVOKABLE void pressMenu();

    // The sheet of entries; each acts at once.
    QCoro::Task<> showMenu();
    // The save name over slot 1, stored as typed, also when empty: a failure is reported, and the
    // dialog stays open with its text until a save succeeds or Cancel closes it.
    QCoro::Task<> showSaveDialog();
    // Asks, then the click and back to the first screen of the stack.
    QCoro::Task<> confirmReturnToTitle();

    // The click, then the hub closes and the game with it.
    void handleBackRequest() override;

signals:
    void changed();
    void saveNameChanged();
    void saveNameComponentChanged();

protected:
    void inserted() override;
    void removed() override;

private:
    // On every notification of the game, also while covered: the day-change step, then
    // `buildMainContent`.
    void rebuild();
    // Schedules the decision unless the calendar is due or one is under way.
    void buildMainContent();
    void decide();
    // Completes when location selection has returned and its follow-up step has run.
    QCoro::Task<> navigateToLocationSelection();
    // Completes when the calendar has closed, or at once when today's has been opened.
    QCoro::Task<> showCalendarIfNeeded();
    void showCalendarAfterFrame();
    QCoro::Task<> quickSave(QPointer<DialogRoute> dialog);
    bool calendarDue() const;
    bool selectionOpen() const;
    const GameConfig& config() const;

    QPointer<GameProvider> game_;
    // The scope of the menu and the save dialog: they close when the hub is removed.
    QPointer<QObject> dialogScope_;
    std::optional<std::int64_t> lastDay_;
    bool calendarShown_ = false;
    bool navigating_ = false;
    bool navigationScheduled_ = false;
    // Set while the calendar is about to open or is open: no decision meanwhile.
    bool calendarPending_ = false;
    QPointer<ScreenState> selection_;
    QPointer<CalendarScreenState> calendar_;
    bool menuOpen_ = false;
    bool saveDialogOpen_ = false;
    // One save at a time: Save pressed again meanwhile does nothing.
    bool saving_ = false;
    QPointer<SaveNameField> saveName_;
    QPointer<QQmlComponent> saveNameComponent_;
    QMetaObject::Connection gameConnection_;
};

} // namespace velmoria
