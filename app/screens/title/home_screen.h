#pragma once

#include "models/ui_background.h"
#include "navigation/latest_per_frame.h"
#include "navigation/route_observer.h"
#include "navigation/screen_state.h"
#include "style/ui_colors.h"
#include "style/ui_constants.h"
#include "widgets/background_view_data.h"
#include "widgets/title_logo.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace velmoria {

// One entry of the title menu as the view draws it; a disabled one takes no press.
struct TitleMenuEntry {
    Q_GADGET
    QML_VALUE_TYPE(titleMenuEntry)
    // A name of the standard icon set.
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(bool enabled MEMBER enabled)

public:
    QString icon;
    QString label;
    bool enabled = false;

    friend bool operator==(const TitleMenuEntry&, const TitleMenuEntry&) = default;
};

// The first screen of the application and the title screen. The first instance starts the
// engine with a progress view, pushes the saved volumes into the audio service and hands over to
// the maker splash; every later one finds the engine started and shows the title with its music.
// When start-up fails the screen shows the error with a button that tries again. Only this screen
// exists before the engine has started, so only its getters ask whether it has.
class HomeScreenState : public ScreenState, public RouteAware {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are pushed by the navigator")
    // Which view shows; none of them while leaving (an empty black screen).
    Q_PROPERTY(bool loadingViewShown READ loadingViewShown NOTIFY changed)
    Q_PROPERTY(bool titleViewShown READ titleViewShown NOTIFY changed)
    Q_PROPERTY(bool errorViewShown READ errorViewShown NOTIFY changed)

    // The start-up view.
    Q_PROPERTY(QString headline READ headline NOTIFY changed)
    Q_PROPERTY(QString stepMessage READ stepMessage NOTIFY changed)
    Q_PROPERTY(int current READ current NOTIFY changed)
    Q_PROPERTY(int total READ total NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    // A bar with the counts once a total is known, else a spinner over loadingText.
    Q_PROPERTY(bool progressKnown READ progressKnown NOTIFY changed)
    Q_PROPERTY(QString progressLabel READ progressLabel NOTIFY changed)
    Q_PROPERTY(QString loadingText READ loadingText NOTIFY changed)
    Q_PROPERTY(velmoria::TextStyle headlineStyle READ headlineStyle CONSTANT)
    Q_PROPERTY(velmoria::TextStyle progressLabelStyle READ progressLabelStyle CONSTANT)

    // The error view.
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString retryLabel READ retryLabel NOTIFY changed)

    // The title view.
    Q_PROPERTY(velmoria::BackgroundViewData background READ background NOTIFY changed)
    Q_PROPERTY(velmoria::TitleLogo titleLogo READ titleLogo NOTIFY changed)
    Q_PROPERTY(bool titleTextShown READ titleTextShown NOTIFY changed)
    Q_PROPERTY(QString titleText READ titleText NOTIFY changed)
    Q_PROPERTY(QString versionText READ versionText NOTIFY changed)
    Q_PROPERTY(QString makerNotice READ makerNotice CONSTANT)
    // One TitleMenuEntry per menu entry, top to bottom.
    Q_PROPERTY(QVariantList menu READ menuItems NOTIFY changed)
    Q_PROPERTY(velmoria::TextStyle versionStyle READ versionStyle CONSTANT)
    Q_PROPERTY(velmoria::ButtonStyle menuButtonStyle READ menuButtonStyle CONSTANT)

public:
    // One entry of the title menu. Without an action (its screen does not exist yet) it is shown
    // disabled.
    struct MenuButton {
        // A name of the standard icon set.
        QString icon;
        QString label;
        std::function<void()> action;

        bool enabled() const { return static_cast<bool>(action); }
    };

    // The views, in their order of precedence.
    enum class Mode { loading, leaving, title, error };

    explicit HomeScreenState(const ScreenContext& context, QObject* parent = nullptr);

    QUrl view() const override
    {
        return QUrl(QStringLiteral("qrc:/Velmoria/screens/title/HomeScreen.qml"));
    }

    Mode mode() const;
    bool loadingViewShown() const { return mode() == Mode::loading; }
    bool titleViewShown() const { return mode() == Mode::title; }
    bool errorViewShown() const { return mode() == Mode::error; }
    bool loading() const { return loading_; }
    bool initialized() const { return initialized_; }
    bool leaving() const { return leaving_; }
    const std::optional<QString>& errorMessage() const { return errorMessage_; }
    bool titleMusicPlayed() const { return titleMusicPlayed_; }

    QString headline() const { return headline_; }
    QString stepMessage() const { return stepMessage_; }
    int current() const { return current_; }
    int total() const { return total_; }
    double progress() const { return progress_; }
    bool progressKnown() const { return total_ >= 1; }
    // "<message> (<current>/<total>)".
    QString progressLabel() const;
    QString loadingText() const;
    static TextStyle headlineStyle();
    static TextStyle progressLabelStyle();
    // The progress bar's width in a window of that width: the loading view's own rule.
    Q_INVOKABLE static double progressBarWidth(double windowWidth);

    // The prefix and the error's text form.
    QString errorText() const;
    QString retryLabel() const;

    // Each is empty, none or the default while the engine is not started.
    BackgroundViewData background() const;
    TitleLogo titleLogo() const;
    // The title text stands in for a logo only when no logo image is configured.
    bool titleTextShown() const { return !titleLogo().shown(); }
    QString titleText() const;
    QString versionText() const;
    QString makerNotice() const;
    QList<MenuButton> menuButtons() const;
    QList<TitleMenuEntry> menu() const;
    QVariantList menuItems() const;
    static TextStyle versionStyle();
    static ButtonStyle menuButtonStyle();

    // The start-up run; also the action of "Retry". Never fails: a failure is shown.
    QCoro::Task<> initializeGame();
    // "Retry": the start-up again, not awaited.
    Q_INVOKABLE void retry();
    // Starts the title music once; nothing when none is configured.
    void playTitleBgm();
    // The title screen's configuration; none before start-up and on any failure.
    std::optional<UiBackgroundConfig> getTitleScreenConfig() const;
    MenuButton buildMenuButton(const QString& icon, const QString& label,
                               std::function<void()> action) const;
    // Plays the click, then runs the entry's action; nothing for a disabled entry.
    Q_INVOKABLE void activateMenuButton(int index);
    // Replaces this screen by the maker splash.
    void navigateToManufacturer();

    void didPush() override;
    void didPopNext() override;

signals:
    void changed();

protected:
    void inserted() override;
    void removed() override;

private:
    // One step of the start-up as the loading view shows it.
    struct ProgressReport {
        QString headline;
        QString message;
        int current = 0;
        int total = 0;
    };

    // After the first frame: the title when the engine is up, else the start-up run.
    void decideMode();
    // Start-up reports many steps a frame; the view takes the latest once a frame.
    void reportProgress(const AppLocalizations& runTexts, const QString& step,
                        const QString& message, int current, int total);
    void applyProgress(const ProgressReport& report);
    // Puts the report into the fields without telling the view.
    void setProgress(const ProgressReport& report);
    // Initialised, not loading and without error: the title and its music may play.
    bool showsTitle() const;
    // Start-up has handed the services over, so the context has them.
    bool servicesReady() const { return context().systemData != nullptr; }

    bool loading_ = true;
    std::optional<QString> errorMessage_;
    bool initialized_ = false;
    bool leaving_ = false;
    bool titleMusicPlayed_ = false;
    QString headline_;
    QString stepMessage_;
    int current_ = 0;
    int total_ = 0;
    double progress_ = 0.0;
    LatestPerFrame<ProgressReport> progressReports_;
};

} // namespace velmoria
