#pragma once

#include "models/enums.h"
#include "models/player_config.h"
#include "navigation/screen_state.h"
#include "widgets/background_view_data.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velmoria {

// A season the new game may start in: its name (the id a choice passes back) and its label.
struct SeasonEntry {
    Q_GADGET
    QML_VALUE_TYPE(seasonEntry)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString label MEMBER label)

public:
    QString id;
    QString label;

    friend bool operator==(const SeasonEntry&, const SeasonEntry&) = default;
};

// The first step of a new game: the protagonist's three names, gender and starting season. The
// names prefill from the settings file's last complete entry for the gender, else from the
// configured defaults, at the first show and after every change of gender. Start builds the
// protagonist, remembers the names for the gender and replaces this screen by MOD selection.
class NewGameScreenState : public ScreenState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are pushed by the navigator")
    Q_PROPERTY(velmoria::BackgroundViewData background READ background NOTIFY changed)
    Q_PROPERTY(QString heading READ heading NOTIFY changed)
    Q_PROPERTY(QString familyNameLabel READ familyNameLabel NOTIFY changed)
    Q_PROPERTY(QString givenNameLabel READ givenNameLabel NOTIFY changed)
    Q_PROPERTY(QString nicknameLabel READ nicknameLabel NOTIFY changed)
    Q_PROPERTY(QString genderLabel READ genderLabel NOTIFY changed)
    Q_PROPERTY(QString maleLabel READ maleLabel NOTIFY changed)
    Q_PROPERTY(QString femaleLabel READ femaleLabel NOTIFY changed)
    Q_PROPERTY(QString seasonLabel READ seasonLabel NOTIFY changed)
    Q_PROPERTY(QString startLabel READ startLabel NOTIFY changed)
    // The fields' committed texts: what is still being composed is not part of them.
    Q_PROPERTY(QString familyName READ familyName WRITE setFamilyName NOTIFY changed)
    Q_PROPERTY(QString givenName READ givenName WRITE setGivenName NOTIFY changed)
    Q_PROPERTY(QString nickname READ nickname WRITE setNickname NOTIFY changed)
    // The most a name field takes, in UTF-16 units as the text field counts: what the dialogue
    // box and the save cards hold.
    Q_PROPERTY(int nameLengthLimit READ nameLengthLimit CONSTANT)
    Q_PROPERTY(QString familyNameHint READ familyNameHint NOTIFY changed)
    Q_PROPERTY(QString givenNameHint READ givenNameHint NOTIFY changed)
    Q_PROPERTY(QString nicknameHint READ nicknameHint NOTIFY changed)
    // Empty until a start attempt has found the field blank.
    Q_PROPERTY(QString familyNameMessage READ familyNameMessage NOTIFY changed)
    Q_PROPERTY(QString givenNameMessage READ givenNameMessage NOTIFY changed)
    Q_PROPERTY(QString nicknameMessage READ nicknameMessage NOTIFY changed)
    Q_PROPERTY(bool female READ female NOTIFY changed)
    // One SeasonEntry per available season, in the configuration's order.
    Q_PROPERTY(QVariantList seasons READ seasonItems NOTIFY changed)
    // Empty while no season is chosen.
    Q_PROPERTY(QString selectedSeason READ selectedSeasonId NOTIFY changed)
    Q_PROPERTY(bool canStart READ canStart NOTIFY changed)
    Q_PROPERTY(bool startEnabled READ startEnabled NOTIFY changed)

public:
    static inline const QString screenKey = QStringLiteral("new_game_screen");

    explicit NewGameScreenState(const ScreenContext& context, QObject* parent = nullptr);

    QUrl view() const override
    {
        return QUrl(QStringLiteral("qrc:/Velmoria/screens/new_game/NewGameScreen.qml"));
    }

    BackgroundViewData background() const;
    QString heading() const;
    QString familyNameLabel() const;
    QString givenNameLabel() const;
    QString nicknameLabel() const;
    QString genderLabel() const;
    QString maleLabel() const;
    QString femaleLabel() const;
    QString seasonLabel() const;
    QString startLabel() const;

    QString familyName() const { return familyName_; }
    static int nameLengthLimit() { return 16; }
    void setFamilyName(const QString& text);
    QString givenName() const { return givenName_; }
    void setGivenName(const QString& text);
    QString nickname() const { return nickname_; }
    void setNickname(const QString& text);
    // The placeholder from the configured names when there is one, else a built-in example.
    QString familyNameHint() const;
    QString givenNameHint() const;
    QString nicknameHint() const;
    QString familyNameMessage() const { return familyNameMessage_; }
    QString givenNameMessage() const { return givenNameMessage_; }
    QString nicknameMessage() const { return nicknameMessage_; }

    Gender selectedGender() const { return selectedGender_; }
    bool female() const { return selectedGender_ == Gender::female; }
    QList<SeasonEntry> seasons() const;
    QVariantList seasonItems() const;
    std::optional<Season> selectedSeason() const { return selectedSeason_; }
    QString selectedSeasonId() const;

    // A season is chosen and no name is blank once trimmed of Unicode spaces.
    bool canStart() const;
    // canStart, and no start is under way.
    bool startEnabled() const { return canStart() && !starting_; }

    // The radios and the button: each after the click sound. Another gender refills the names
    // for it; the one already chosen changes nothing.
    Q_INVOKABLE void chooseGender(bool female);
    Q_INVOKABLE void chooseSeason(const QString& seasonId);
    Q_INVOKABLE void pressStart();
    Q_INVOKABLE void pressBack();

    // Validates (the messages appear), builds the protagonist, stores the names for the gender
    // (a failure ignored) and replaces this screen by MOD selection. Once per screen: a start
    // under way makes any further one do nothing.
    QCoro::Task<> startGame();
    // The settings file's entry for the gender selected when the read completes, when all three
    // names are in it; else the configured defaults.
    QCoro::Task<> loadAndSetDefaultNames();
    // The fields from the configured defaults of the gender in the UI language; unchanged when
    // the configuration has none.
    void setDefaultNamesFromConfig();
    // The same for the hints.
    void updatePlaceholderNames();
    // The click, then back to the title.
    void handleBackRequest() override;
    bool takesBackKey() const override { return true; }

signals:
    void changed();

protected:
    void inserted() override;

private:
    // The configured names of the selected gender; none also while the engine is not ready.
    std::optional<DefaultNames> configuredNames() const;
    bool japanese() const;
    void setFields(const QString& family, const QString& given, const QString& nick);

    QString familyName_;
    QString givenName_;
    QString nickname_;
    QString placeholderFamilyName_;
    QString placeholderGivenName_;
    QString placeholderNickname_;
    QString familyNameMessage_;
    QString givenNameMessage_;
    QString nicknameMessage_;
    Gender selectedGender_ = Gender::male;
    std::optional<Season> selectedSeason_;
    QList<Season> availableSeasons_;
    bool defaultsApplied_ = false;
    bool starting_ = false;
};

} // namespace velmoria
