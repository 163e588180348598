#include "qml_harness.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QQmlComponent>
#include <QQmlError>
#include <QSGRendererInterface>

#include <cstdio>
#include <stdexcept>

namespace velmoria::test {

namespace {

// The harness whose log receives the process's messages.
QmlHarness* activeHarness = nullptr;
QMutex activeHarnessMutex;

} // namespace

QmlHarness::QmlHarness(QSize windowSize)
{
    {
        QMutexLocker lock(&activeHarnessMutex);
        if (activeHarness != nullptr)
            throw std::logic_error("only one QmlHarness at a time");
        activeHarness = this;
    }
    previousHandler_ = qInstallMessageHandler(&QmlHarness::handleMessage);

    // The offscreen platform has no GPU; the software renderer draws everything but shader
    // effects. It must be chosen before the first window exists.
    static const bool softwareChosen = [] {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        return true;
    }();
    Q_UNUSED(softwareChosen);
    // The module's QML lives in the application library's resources under qrc:/Velmoria.
    engine_.addImportPath(QStringLiteral("qrc:/"));
    engine_.setOutputWarningsToStandardError(false);
    QObject::connect(&engine_, &QQmlEngine::warnings, [this](const QList<QQmlError>& errors) {
        QMutexLocker lock(&activeHarnessMutex);
        for (const QQmlError& error : errors) {
            record(error.messageType(), QStringLiteral("qml"), error.toString());
            std::fprintf(stderr, "%s\n", qPrintable(error.toString()));
        }
    });

    window_ = std::make_unique<QQuickWindow>();
    window_->resize(windowSize);
    window_->setColor(Qt::black);
    window_->show();
    // The platform applies the geometry with the first events; the content takes it at once.
    window_->contentItem()->setSize(windowSize);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    animations_ = std::make_unique<SteppedAnimationDriver>();
    QObject::connect(window_->contentItem(), &QQuickItem::widthChanged, [this] {
        if (root_ != nullptr)
            root_->setWidth(window_->contentItem()->width());
    });
    QObject::connect(window_->contentItem(), &QQuickItem::heightChanged, [this] {
        if (root_ != nullptr)
            root_->setHeight(window_->contentItem()->height());
    });
}

QmlHarness::~QmlHarness()
{
    delete root_;
    root_ = nullptr;
    // The software renderer releases the textures of items that went away only when it renders
    // the next frame; without it every image a test showed would leak.
    if (window_)
        window_->grabWindow();
    component_.reset();
    window_.reset();
    animations_.reset();
    qInstallMessageHandler(previousHandler_);
    QMutexLocker lock(&activeHarnessMutex);
    activeHarness = nullptr;
}

QQuickItem* QmlHarness::loadSnippet(const QByteArray& source)
{
    auto component = std::make_unique<QQmlComponent>(&engine_);
    // A URL of its own, so that messages name the snippet and no folder is imported implicitly.
    component->setData(source, QUrl(QStringLiteral("qrc:/velmoria_test/Snippet.qml")));
    component_ = std::move(component);
    return install(*component_);
}

QQuickItem* QmlHarness::loadModuleFile(const QString& path, const QVariantMap& properties)
{
    component_ = std::make_unique<QQmlComponent>(
        &engine_, QUrl(QStringLiteral("qrc:/Velmoria/") + path), QQmlComponent::PreferSynchronous);
    return install(*component_, properties);
}

QQuickItem* QmlHarness::install(QQmlComponent& component, const QVariantMap& properties)
{
    delete root_;
    root_ = nullptr;
    if (component.isError()) {
        recordErrors(component);
        return nullptr;
    }
    QObject* object = component.beginCreate(engine_.rootContext());
    if (object == nullptr) {
        recordErrors(component);
        return nullptr;
    }
    auto* item = qobject_cast<QQuickItem*>(object);
    if (item == nullptr) {
        component.completeCreate();
        delete object;
        QMutexLocker lock(&activeHarnessMutex);
        record(QtWarningMsg, QStringLiteral("qml"), QStringLiteral("the root is not an Item"));
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    // Required properties must be set before completion, or the creation fails.
    if (!properties.isEmpty())
        component.setInitialProperties(item, properties);
    // Parent and size it before completion, as a view does, so that the first bindings already
    // see the window's size.
    item->setParentItem(window_->contentItem());
    item->setSize(window_->size());
    component.completeCreate();
    // A required property left unset fails the creation only here.
    if (component.isError()) {
        recordErrors(component);
        delete item;
        return nullptr;
    }
    root_ = item;
    settle();
    return item;
}

void QmlHarness::unload()
{
    delete root_;
    root_ = nullptr;
}

void QmlHarness::resize(QSize size)
{
    window_->resize(size);
    // The offscreen platform applies a resize at once; the content item follows the window.
    window_->contentItem()->setSize(size);
    settle();
}

void QmlHarness::settle()
{
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Grabbing renders a frame synchronously: polish (layouts), sync and render all run.
    window_->grabWindow();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QmlHarness::stepAnimations(std::chrono::milliseconds by)
{
    animations_->step(by);
    settle();
}

QStringList QmlHarness::warnings() const
{
    QStringList texts;
    for (const LoggedMessage& message : messages_)
        if (message.type != QtDebugMsg && message.type != QtInfoMsg)
            texts.append(message.text);
    return texts;
}

QStringList QmlHarness::debugLines() const
{
    QStringList texts;
    for (const LoggedMessage& message : messages_)
        if (message.type == QtDebugMsg)
            texts.append(message.text);
    return texts;
}

void QmlHarness::recordErrors(const QQmlComponent& component)
{
    QMutexLocker lock(&activeHarnessMutex);
    for (const QQmlError& error : component.errors()) {
        record(QtWarningMsg, QStringLiteral("qml"), error.toString());
        std::fprintf(stderr, "%s\n", qPrintable(error.toString()));
    }
}

// Called with activeHarnessMutex held: messages may come from the render thread.
void QmlHarness::record(QtMsgType type, const QString& category, const QString& text)
{
    messages_.append({type, category, text});
}

void QmlHarness::handleMessage(QtMsgType type, const QMessageLogContext& context,
                               const QString& text)
{
    QtMessageHandler previous = nullptr;
    {
        QMutexLocker lock(&activeHarnessMutex);
        if (activeHarness != nullptr) {
            activeHarness->record(type, QString::fromLatin1(context.category), text);
            previous = activeHarness->previousHandler_;
        }
    }
    if (previous != nullptr)
        previous(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

} // namespace velmoria::test
