/*
 * Shows the credits in the UI's language and leads from them to a fresh title screen. The
 * constructor settles whether there is a logo, insertion starts a delayed fade, and removal or
 * destruction calls the pending start off. Texts are chosen from the configuration each time they
 * are read. Leaving runs through `returnToTitle`, which lets one press through, and
 * `navigateToTitle`, which swaps the whole stack.
 */
#include "screens/ending/staff_roll_screen.h"

#include "l10n/app_localizations.h"
#include "models/content_language.h"
#include "navigation/navigator.h"
#include "widgets/qml_list.h"

#include <QDebug>
#include <QFileInfo>
#include <QMetaObject>
#include <QStringList>

namespace velmoria {

namespace {

// The name a removed screen is reported by: its class, without the namespace.
QString routeName(const PageRoute* route)
{
    if (!route || !route->screen())
        return QStringLiteral("null");
    const QString name = QString::fromLatin1(route->screen()->metaObject()->className());
    // "velmoria::StaffRollScreenState" becomes "StaffRollScreenState"; a class name without "::"
    // comes back whole.
    return name.section(QStringLiteral("::"), -1);
}

TextStyle textStyle(double size, int weight, QColor color)
{
    TextStyle style;
    style.size = size;
    style.weight = weight;
    style.color = color;
    return style;
}

} // namespace

StaffRollScreenState::StaffRollScreenState(const ScreenContext& context, StaffRollConfig config,
                                           QObject* parent)
    : ScreenState(context, parent), config_(std::move(config)),
      fade_(std::make_unique<SplashAnimation>(
          *context.scheduler, [this] { emit opacityChanged(); }, [] {}))
{
    // An application asset is always looked up; a file only when it is there now.
    if (config_.image && !config_.image->isEmpty()) {
        // "assets/logo.png" passes without touching the disk, while any other path is tested once,
        // here, and the answer is kept. `logoImage` reads the optional path only when this flag is
        // true, which holds only for a path that is present and not empty.
        logoShown_ = config_.image->startsWith(QLatin1String("assets/")) ||
                     QFileInfo::exists(*config_.image);
    }
}

StaffRollScreenState::~StaffRollScreenState()
{
    // The scheduled call captures `this`, so it must not outlive the screen, even if `removed` has
    // not run.
    fadeStart_.cancel();
}

void StaffRollScreenState::inserted()
{
    // The 300 ms delay counts from the frame after insertion, not from insertion itself. With the
    // 800 ms fade, full opacity comes about 1100 ms after that frame.
    afterFrame([this] {
        fadeStart_ = context().scheduler->singleShot(fadeDelay, [this] {
            if (isShown())
                fade_->animateToEnd(fadeDuration, QEasingCurve(QEasingCurve::InCubic));
        });
    });
}

void StaffRollScreenState::removed()
{
    // Removal can fall in the delay or in the fade, so both the pending start and the running
    // animation are stopped.
    fadeStart_.cancel();
    fade_->stop();
}

bool StaffRollScreenState::japanese() const
{
    return readsJapaneseContent(texts()->localeName());
}

QPointF StaffRollScreenState::logoOffset() const
{
    return config_.offset ? QPointF(config_.offset->x, config_.offset->y) : QPointF();
}

QList<StaffRollSection> StaffRollScreenState::sections() const
{
    QList<StaffRollSection> sections;
    for (const StaffSection& section : config_.sections)
        sections.append(
            {japanese() ? section.titleJa : section.titleEn, section.namesIn(japanese())});
    return sections;
}

QVariantList StaffRollScreenState::sectionItems() const
{
    return toQmlList(sections());
}

QString StaffRollScreenState::thankYouTitle() const
{
    return japanese() ? config_.thankYouTitleJa : config_.thankYouTitleEn;
}

QString StaffRollScreenState::thankYouMessage() const
{
    return japanese() ? config_.thankYouMessageJa : config_.thankYouMessageEn;
}

QString StaffRollScreenState::returnLabel() const
{
    return texts()->staffRollReturnToTitle();
}

TextStyle StaffRollScreenState::sectionTitleStyle()
{
    return textStyle(24.0, 700, UiColors::staffRollSectionTitle());
}

TextStyle StaffRollScreenState::nameStyle()
{
    return textStyle(20.0, 400, UiColors::staffRollText());
}

TextStyle StaffRollScreenState::thankYouTitleStyle()
{
    return textStyle(42.0, 700, UiColors::staffRollText());
}

TextStyle StaffRollScreenState::thankYouMessageStyle()
{
    return textStyle(26.0, 400, UiColors::staffRollMessage());
}

ButtonStyle StaffRollScreenState::returnButtonStyle()
{
    return UiConstants::primaryButtonStyleWithPadding(QMarginsF(48.0, 16.0, 48.0, 16.0));
}

void StaffRollScreenState::returnToTitle()
{
    if (leaving_)
        return;
    // Set before the click is played and not cleared again, so a second press while the navigation
    // is still to come is ignored.
    leaving_ = true;
    playClickSeAndExecute([this] { navigateToTitle(); });
}

void StaffRollScreenState::navigateToTitle()
{
    qDebug().noquote() << "[StaffRollScreen] タイトルに戻るボタンが押されました";
    Navigator& navigator = *context().navigator;
    // Named before they go: a removed route may be released as soon as control returns.
    QStringList removed;
    for (const PageRoute* route : navigator.routes())
        removed << routeName(route);
    navigator.pushAndRemoveAll(makeScreen(routes::title));
    for (const QString& name : std::as_const(removed))
        qDebug().noquote() << "[StaffRollScreen] ルート削除判定: " + name;
    qDebug().noquote() << "[StaffRollScreen] タイトル画面への遷移を実行しました";
}

} // namespace velmoria
