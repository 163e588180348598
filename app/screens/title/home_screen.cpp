/*
 * Runs the start-up with its progress view and then serves as the title screen with its music and
 * menu. After the first frame `decideMode()` looks at the services: if they are ready the title
 * appears at once, otherwise `initializeGame()` runs and, on success, replaces this screen with
 * the manufacturer screen. A failure leaves the error view, from which `retry()` runs the same
 * start-up again. The flags for loading, leaving and error decide the view through `mode()`, so
 * they are changed together before `changed` is emitted. Work that resumes after a wait first
 * checks that the screen still exists and is shown.
 */
#include "home_screen.h"

#include "async/run_detached.h"
#include "core/background_manager.h"
#include "core/game_initializer.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ja.h"
#include "models/errors.h"
#include "navigation/navigator.h"
#include "providers/settings_provider.h"
#include "services/audio_service.h"
#include "services/system_loader.h"
#include "widgets/asset_loading_screen.h"
#include "widgets/qml_list.h"

#include <QPointer>

namespace velmoria {

namespace {

// The one key under which the title's music and its background are looked up.
const QString titleScreenKey = QStringLiteral("title_screen");

// The title music; a failure is silent, the title simply has no music.
QCoro::Task<> playQuietly(AudioService& audio, double fadeIn, QString music)
{
    // `music` is taken by value because the caller does not wait, and its own string is gone
    // before playback is done. `audio` is a reference and must outlive the call.
    try {
        // A named local: g++ 12 destroys a temporary of a co_await expression twice.
        const BgmPlayOptions options{.fadeIn = fadeIn};
        co_await audio.playBgm(std::move(music), options);
    } catch (const std::exception&) {
    }
}

} // namespace

HomeScreenState::HomeScreenState(const ScreenContext& context, QObject* parent)
    // The first frame of every instance shows the start-up view of the initial state, in the
    // built-in settings' language.
    : ScreenState(context, parent), headline_(AppLocalizationsJa().initializingGame()),
      progressReports_(*context.frames,
                       [this](const ProgressReport& report) { applyProgress(report); })
{
}

void HomeScreenState::inserted()
{
    if (context().routeObserver && route())
        context().routeObserver->subscribe(*this, *route());
    // Waits for a frame, so that the start-up view is drawn before any loading begins.
    afterFrame([this] { decideMode(); });
}

void HomeScreenState::removed()
{
    if (context().routeObserver)
        context().routeObserver->unsubscribe(*this);
}

// With the services ready, as when the title is opened again later, there is nothing to load and
// the manufacturer screen is skipped.
void HomeScreenState::decideMode()
{
    if (servicesReady()) {
        loading_ = false;
        initialized_ = true;
        emit changed();
        playTitleBgm();
        return;
    }
    runDetached(initializeGame(), QStringLiteral("Starting the game"));
}

// The order of the tests matters: loading hides all else, and leaving comes before the title, so
// the title does not flash up between the end of start-up and the next screen.
HomeScreenState::Mode HomeScreenState::mode() const
{
    if (loading_)
        return Mode::loading;
    if (leaving_)
        return Mode::leaving;
    return errorMessage_ ? Mode::error : Mode::title;
}

bool HomeScreenState::showsTitle() const
{
    return initialized_ && !loading_ && !errorMessage_;
}

// --- Start-up -----------------------------------------------------------------------------------

QCoro::Task<> HomeScreenState::initializeGame()
{
    // Start-up can outlast this screen; both the progress function and the code after the wait go
    // through this pointer.
    const QPointer<HomeScreenState> self(this);
    // The headlines of this run keep the language it started in.
    const std::shared_ptr<const AppLocalizations> runTexts = texts();
    try {
        // On a retry these two lines take `mode()` from the error back to loading.
        loading_ = true;
        errorMessage_.reset();
        // A retry starts with the spinner again, not with the counts of the failed run.
        progressReports_.take();
        // A total of 0 means that no step has been counted yet.
        setProgress({runTexts->initializingGame(), {}, 0, 0});
        emit changed();

        // A named local: a temporary inside the co_await would be destroyed twice.
        GameInitializer::StartupProgress progress =
            [self, runTexts](const QString& step, const QString& message, int current, int total) {
                // The function holds `runTexts` by shared pointer, so the table it passes on stays
                // valid for as long as the start-up keeps the function.
                if (self)
                    self->reportProgress(*runTexts, step, message, current, total);
            };
        co_await context().startUp->initializeWithProgress(std::move(progress));
        // If the screen has gone meanwhile, neither the flags nor the navigation are touched.
        if (!self || !isShown())
            co_return;

        if (context().settings)
            context().settings->pushVolumes();

        // The last report goes in with the change of view rather than a frame later.
        if (const std::optional<ProgressReport> last = progressReports_.take())
            setProgress(*last);
        // All three are set before the one signal, so the view goes from loading straight to
        // leaving.
        loading_ = false;
        initialized_ = true;
        leaving_ = true;
        emit changed();
        // The leaving view gets its frame first; `navigateToManufacturer()` then checks again that
        // the screen is still shown.
        afterFrame([this] { navigateToManufacturer(); });
    } catch (const std::exception& error) {
        if (!self || !isShown())
            co_return;
        // Drops a report still waiting from the failed run.
        progressReports_.take();
        loading_ = false;
        // Qualified because the member `errorText()` hides the free function of the same name.
        errorMessage_ = velmoria::errorText(error);
        emit changed();
    }
}

void HomeScreenState::retry()
{
    runDetached(initializeGame(), QStringLiteral("Starting the game"));
}

// Called during start-up for each step. It only hands the report to `progressReports_`; the view
// changes when `applyProgress()` receives it. The step "mod_loading" gets its own headline, all
// others share the general one.
void HomeScreenState::reportProgress(const AppLocalizations& runTexts, const QString& step,
                                     const QString& message, int current, int total)
{
    if (!isShown())
        return;
    progressReports_.report(
        {step == u"mod_loading" ? runTexts.checkingMods() : runTexts.initializingGame(), message,
         current, total});
}

void HomeScreenState::applyProgress(const ProgressReport& report)
{
    // A report delivered after loading has ended must not change the progress any more.
    if (!isShown() || !loading_)
        return;
    setProgress(report);
    emit changed();
}

// Emits nothing itself, so that callers can combine it with other changes under one signal.
void HomeScreenState::setProgress(const ProgressReport& report)
{
    headline_ = report.headline;
    stepMessage_ = report.message;
    current_ = report.current;
    total_ = report.total;
    // A total below 1 gives 0 instead of a division by zero. The cast keeps the fraction: 3 of 4
    // gives 0.75, where integers would give 0.
    progress_ = report.total < 1 ? 0.0 : static_cast<double>(report.current) / report.total;
}

void HomeScreenState::navigateToManufacturer()
{
    if (!isShown())
        return;
    context().navigator->pushReplacement(makeScreen(routes::manufacturer));
}

QString HomeScreenState::progressLabel() const
{
    // Uses the current texts, whereas the headline was fixed in the language the run began with.
    return texts()->progressCount(stepMessage_, current_, total_);
}

QString HomeScreenState::loadingText() const
{
    return texts()->loading();
}

double HomeScreenState::progressBarWidth(double windowWidth)
{
    // The same rule as the asset loading screen, so both bars have equal width in a window of
    // equal size.
    return AssetLoadingScreenState::barWidthFor(windowWidth);
}

TextStyle HomeScreenState::headlineStyle()
{
    TextStyle style;
    style.size = 32.0;
    style.weight = 700;
    style.color = UiColors::brightText();
    style.shadowColor = UiColors::headlineShadow();
    style.shadowOffset = QPointF(2.0, 2.0);
    style.shadowBlur = 4.0;
    return style;
}

TextStyle HomeScreenState::progressLabelStyle()
{
    TextStyle style;
    style.size = 20.0;
    style.color = UiColors::dimmedText();
    style.shadowColor = UiColors::headlineShadow();
    style.shadowOffset = QPointF(1.0, 1.0);
    style.shadowBlur = 2.0;
    return style;
}

// --- Error ------------------------------------------------------------------------------------

QString HomeScreenState::errorText() const
{
    // Without an error the message is filled with an empty detail, so the getter can be read in
    // any mode.
    return texts()->startUpFailed(errorMessage_.value_or(QString()));
}

QString HomeScreenState::retryLabel() const
{
    return texts()->retry();
}

// --- Title ------------------------------------------------------------------------------------

void HomeScreenState::playTitleBgm()
{
    // Several paths ask for the music, namely `decideMode()`, `didPush()` and `didPopNext()`; the
    // flag lets only the first one start it.
    if (titleMusicPlayed_ || !servicesReady())
        return;
    const std::optional<QString> music = context().backgrounds->getBgmForUiScreen(titleScreenKey);
    // With no music configured the flag stays unset, and a later request looks again.
    if (!music)
        return;
    // Set before the music starts, so that a second request meanwhile plays nothing.
    titleMusicPlayed_ = true;
    runDetached(playQuietly(*context().audio,
                            context().systemData->uiConfig.audioFadeConfig.defaultBgmFadeIn,
                            *music),
                QStringLiteral("Playing the title music"));
}

void HomeScreenState::didPush()
{
    // If the title is not up yet, the music is left to `decideMode()`.
    if (showsTitle())
        playTitleBgm();
}

void HomeScreenState::didPopNext()
{
    // The screen that closed may have changed the language.
    emit changed();
    // A screen closing above the loading or error view starts no music.
    if (!showsTitle())
        return;
    // The flag is still set from the first playing; without this reset the next call would return
    // at once.
    titleMusicPlayed_ = false;
    playTitleBgm();
}

std::optional<UiBackgroundConfig> HomeScreenState::getTitleScreenConfig() const
{
    if (!servicesReady())
        return std::nullopt;
    return context().systemData->backgroundConfigs.getUiBackground(titleScreenKey);
}

BackgroundViewData HomeScreenState::background() const
{
    // Views can read this during start-up, when there is no background to look up; they then get
    // the default data.
    if (!servicesReady())
        return {};
    const BackgroundManager& manager = *context().backgrounds;
    return buildBackgroundWidgetSync(manager, manager.getUiBackground(titleScreenKey));
}

TitleLogo HomeScreenState::titleLogo() const
{
    return TitleLogo(getTitleScreenConfig(), texts()->logoPlaceholder());
}

QString HomeScreenState::titleText() const
{
    // Without localizations the title comes from the game's configuration, or is empty until that
    // is loaded; otherwise the translated name wins.
    if (!context().localizations)
        return servicesReady() ? context().systemData->gameConfig.gameTitle : QString();
    return texts()->applicationTitle();
}

QString HomeScreenState::versionText() const
{
    if (!servicesReady())
        return {};
    return texts()->version(context().systemData->gameConfig.gameVersion);
}

QString HomeScreenState::makerNotice() const
{
    return texts()->makerNotice();
}

TextStyle HomeScreenState::versionStyle()
{
    TextStyle style;
    style.size = 20.0;
    style.color = UiColors::brightText();
    style.shadowColor = UiColors::versionTextShadow();
    style.shadowOffset = QPointF(1.0, 1.0);
    style.shadowBlur = 5.0;
    return style;
}

ButtonStyle HomeScreenState::menuButtonStyle()
{
    return UiConstants::primaryButtonStyleWithPadding(QMarginsF(0.0, 20.0, 0.0, 20.0));
}

HomeScreenState::MenuButton HomeScreenState::buildMenuButton(const QString& icon,
                                                             const QString& label,
                                                             std::function<void()> action) const
{
    return {icon, label, std::move(action)};
}

QList<HomeScreenState::MenuButton> HomeScreenState::menuButtons() const
{
    // Each entry pushes its screen above the title, only while the title is on top.
    return {
        buildMenuButton(QStringLiteral("play_arrow"), texts()->newGame(),
                        [this] { pushWhileOnTop(routes::newGame); }),
        buildMenuButton(QStringLiteral("folder_open"), texts()->load(),
                        [this] { pushWhileOnTop(routes::load); }),
        buildMenuButton(QStringLiteral("settings"), texts()->settings(),
                        [this] { pushWhileOnTop(routes::settings); }),
        buildMenuButton(QStringLiteral("folder_special"), texts()->modManagement(),
                        [this] { pushWhileOnTop(routes::modManagement); }),
    };
}

// The entries as the view needs them, without their actions. An entry is known by its position,
// which `activateMenuButton()` gets back.
QList<TitleMenuEntry> HomeScreenState::menu() const
{
    QList<TitleMenuEntry> entries;
    for (const MenuButton& button : menuButtons())
        entries.append({button.icon, button.label, button.enabled()});
    return entries;
}

QVariantList HomeScreenState::menuItems() const
{
    return toQmlList(menu());
}

void HomeScreenState::activateMenuButton(int index)
{
    // Built by the same function as `menu()`, so the index means the same button. Its enabled
    // state is asked again, since it may have changed after the view last read the menu.
    const QList<MenuButton> buttons = menuButtons();
    if (index < 0 || index >= buttons.size() || !buttons[index].enabled())
        return;
    playClickSeAndExecute(buttons[index].action);
}

} // namespace velmoria
