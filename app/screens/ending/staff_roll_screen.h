#pragma once

#include "models/staff_roll.h"
#include "navigation/screen_state.h"
#include "style/ui_colors.h"
#include "style/ui_constants.h"
#include "widgets/splash_animation.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>

namespace velmoria {

// One section of the credits: its title in the UI's language and its names, top to bottom.
struct StaffRollSection {
    Q_GADGET
    QML_VALUE_TYPE(staffRollSection)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QStringList names MEMBER names)

public:
    QString title;
    QStringList names;

    friend bool operator==(const StaffRollSection&, const StaffRollSection&) = default;
};

// The credits page after the endings: it fades in from black, shows the logo, the sections and
// the thank-you texts of the staff-roll configuration in the UI's language, and its one button
// clears every screen for a fresh title. Back requests do nothing here.
class StaffRollScreenState : public ScreenState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are pushed by the navigator")
    // The credits' opacity, 0 until the fade starts.
    Q_PROPERTY(double opacity READ opacity NOTIFY opacityChanged)
    Q_PROPERTY(bool logoShown READ logoShown CONSTANT)
    // A game path: "assets/..." names an application asset, any other path a file on disk.
    Q_PROPERTY(QString logoImage READ logoImage CONSTANT)
    Q_PROPERTY(double logoScale READ logoScale CONSTANT)
    Q_PROPERTY(QPointF logoOffset READ logoOffset CONSTANT)
    // One StaffRollSection per section, in order.
    Q_PROPERTY(QVariantList sections READ sectionItems CONSTANT)
    Q_PROPERTY(QString thankYouTitle READ thankYouTitle CONSTANT)
    Q_PROPERTY(QString thankYouMessage READ thankYouMessage CONSTANT)
    Q_PROPERTY(QString returnLabel READ returnLabel CONSTANT)
    Q_PROPERTY(velmoria::TextStyle sectionTitleStyle READ sectionTitleStyle CONSTANT)
    Q_PROPERTY(velmoria::TextStyle nameStyle READ nameStyle CONSTANT)
    Q_PROPERTY(velmoria::TextStyle thankYouTitleStyle READ thankYouTitleStyle CONSTANT)
    Q_PROPERTY(velmoria::TextStyle thankYouMessageStyle READ thankYouMessageStyle CONSTANT)
    Q_PROPERTY(velmoria::ButtonStyle returnButtonStyle READ returnButtonStyle CONSTANT)

public:
    static constexpr std::chrono::milliseconds fadeDelay{300};
    static constexpr std::chrono::milliseconds fadeDuration{800};

    StaffRollScreenState(const ScreenContext& context, StaffRollConfig config,
                         QObject* parent = nullptr);
    ~StaffRollScreenState() override;

    QUrl view() const override
    {
        return QUrl(QStringLiteral("qrc:/Velmoria/screens/ending/StaffRollScreen.qml"));
    }

    const StaffRollConfig& config() const { return config_; }
    double opacity() const { return fade_->value(); }
    bool isFading() const { return fade_->isAnimating(); }
    // A named asset, or a named file that exists now; a missing file leaves the logo out.
    bool logoShown() const { return logoShown_; }
    QString logoImage() const { return logoShown_ ? *config_.image : QString(); }
    double logoScale() const { return config_.scale; }
    QPointF logoOffset() const;
    QList<StaffRollSection> sections() const;
    QVariantList sectionItems() const;
    QString thankYouTitle() const;
    QString thankYouMessage() const;
    QString returnLabel() const;
    static TextStyle sectionTitleStyle();
    static TextStyle nameStyle();
    static TextStyle thankYouTitleStyle();
    static TextStyle thankYouMessageStyle();
    static ButtonStyle returnButtonStyle();

    // The button: the click, then a fresh title in place of every screen. Only the first press
    // counts.
    Q_INVOKABLE void returnToTitle();
    // The button is the only way out.
    void handleBackRequest() override {}

signals:
    void opacityChanged();

protected:
    void inserted() override;
    void removed() override;

private:
    bool japanese() const;
    void navigateToTitle();

    StaffRollConfig config_;
    bool logoShown_ = false;
    std::unique_ptr<SplashAnimation> fade_;
    ScheduledCall fadeStart_;
    bool leaving_ = false;
};

} // namespace velmoria
