#pragma once

#include "models/enums.h"
#include "models/game_state.h"
#include "models/mod_metadata.h"
#include "models/ordered_set.h"
#include "navigation/screen_state.h"
#include "widgets/asset_loading_screen.h"
#include "widgets/background_view_data.h"
#include "widgets/validation_alert_icon.h"
#include "widgets/value_list_model.h"

#include <QAbstractListModel>
#include <QColor>
#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velmoria {

class AppLocalizations;

// The line under a MOD's name and its colour.
struct ModSubtitle {
    QString text;
    QColor color;

    bool operator==(const ModSubtitle&) const = default;
};

// The first that holds: a "VERSION_UNTESTED" warning, an official DLC, a MOD that is not
// official (a DLC too), an official MOD.
std::optional<ModSubtitle> buildModSubtitle(const CharacterMod& mod, const AppLocalizations& texts);

// The listed MODs whose character has the same id as this MOD's, in list order.
QList<CharacterMod> modsSharingCharacter(const QList<CharacterMod>& mods, const QString& modId);

// The ticked MODs after a tick or untick of the MOD, in tick order: an unticked MOD goes, a
// ticked one is appended and unticks every MOD that brings the same character, so that a game
// never holds two MODs for one character. MODs not listed or not valid are left as they are.
OrderedSet<QString> toggleModSelection(const OrderedSet<QString>& selected,
                                       const QList<CharacterMod>& mods, const QString& modId);

// The MODs ticked at the start: the stored ids in their order, as far as they are listed and
// valid, each once, as ticks of toggleModSelection.
OrderedSet<QString> preselectMods(const QList<CharacterMod>& mods, const QStringList& lastSelected);

// One tile of the MOD list.
struct ModTile {
    QString modId;
    // In the table's language, shown as plain text.
    QString name;
    bool valid = false;
    bool hasErrors = false;
    bool hasFindings = false;
    QString subtitle;
    QColor subtitleColor;
    bool ticked = false;
    // Names the MODs that bring the same character; empty when none does.
    QString sharedCharacterNote;
    ValidationAlertSummary alert;

    bool operator==(const ModTile&) const = default;
};

QList<ModTile> buildModTiles(const QList<CharacterMod>& mods, const OrderedSet<QString>& selected,
                             const AppLocalizations& texts);

// The tiles as a list model for the view.
class ModTileModel : public ValueListModel<ModTile> {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role {
        modIdRole = Qt::UserRole + 1,
        nameRole,
        validRole,
        hasErrorsRole,
        hasFindingsRole,
        subtitleRole,
        subtitleColorRole,
        tickedRole,
        sharedCharacterNoteRole,
        alertRole,
    };

    using ValueListModel::ValueListModel;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

// The second and last step of a new game: the MODs that bring a character, valid or not, to
// tick; Start remembers the ticks in the settings, starts the game under the loading view and
// replaces this screen by the game hub.
class CharacterSelectionScreenState : public ScreenState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are pushed by the navigator")
    Q_PROPERTY(velmoria::BackgroundViewData background READ background NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool isStarting READ isStarting NOTIFY changed)
    // What the loading view shows, changed at most once a frame.
    Q_PROPERTY(velmoria::AssetLoadingProgress* loading READ loading CONSTANT)
    Q_PROPERTY(QString localeName READ localeName NOTIFY changed)
    Q_PROPERTY(QString heading READ heading NOTIFY changed)
    Q_PROPERTY(QString instruction READ instruction NOTIFY changed)
    Q_PROPERTY(QString countLine READ countLine NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
    Q_PROPERTY(QString emptyHint READ emptyHint NOTIFY changed)
    Q_PROPERTY(QString startLabel READ startLabel NOTIFY changed)
    Q_PROPERTY(bool startEnabled READ startEnabled NOTIFY changed)
    Q_PROPERTY(QAbstractListModel* tiles READ tiles CONSTANT)

public:
    CharacterSelectionScreenState(const ScreenContext& context, Player player, Season season,
                                  QObject* parent = nullptr);

    QUrl view() const override
    {
        return QUrl(QStringLiteral("qrc:/Velmoria/screens/new_game/CharacterSelectionScreen.qml"));
    }

    const Player& player() const { return player_; }
    Season season() const { return season_; }
    const QList<CharacterMod>& mods() const { return mods_; }
    // The ticked MOD ids in tick order.
    QStringList selectedModIds() const { return selectedModIds_.values(); }

    BackgroundViewData background() const;
    bool isLoading() const { return isLoading_; }
    bool isStarting() const { return isStarting_; }
    AssetLoadingProgress* loading() { return &loading_; }
    QString localeName() const;
    QString heading() const;
    QString instruction() const;
    QString countLine() const;
    QString emptyTitle() const;
    QString emptyHint() const;
    QString startLabel() const;
    // Something is ticked and no start is under way.
    bool startEnabled() const { return !selectedModIds_.isEmpty() && !starting_; }
    ModTileModel* tiles() { return &tiles_; }

    // The list, with the stored ticks that still apply; empty when it cannot be gathered.
    void loadMods();
    // A click on a tile, without the click sound; nothing for a MOD that is not valid.
    Q_INVOKABLE void toggleMod(const QString& modId);
    Q_INVOKABLE void pressStart();
    Q_INVOKABLE void pressBack();
    // Stores the ticks, starts the game with the ticked MODs' characters in tick order and
    // replaces this screen by the hub. A failure shows a red notice and leaves the ticks. Once
    // per screen: a start under way makes any further one do nothing.
    QCoro::Task<> startGame();
    // The click, then back to the title.
    void handleBackRequest() override;
    bool takesBackKey() const override { return true; }

signals:
    void changed();

protected:
    void inserted() override;

private:
    void rebuildTiles();
    // Back to the list with the ticks, and the failure in a red notice.
    void failStart(const QString& error);

    Player player_;
    Season season_;
    QList<CharacterMod> mods_;
    OrderedSet<QString> selectedModIds_;
    ModTileModel tiles_;
    bool isLoading_ = true;
    bool isStarting_ = false;
    // From the first press of Start until it fails.
    bool starting_ = false;
    AssetLoadingProgress loading_;
};

} // namespace velmoria
