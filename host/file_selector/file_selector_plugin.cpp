#include "file_selector_plugin.h"

#include "engine/channel_names.h"
#include "engine/plugin_registry.h"
#include "host/call_arguments.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QStandardPaths>
#include <QWindow>

namespace velmoria {

namespace {

// "qmx", ".qmx" and "*.qmx" all name the same extension.
QString patternOf(QString extension)
{
    if (extension.startsWith(QLatin1String("*.")))
        extension.remove(0, 2);
    else if (extension.startsWith(QLatin1Char('.')))
        extension.remove(0, 1);
    return QStringLiteral("*.") + extension;
}

// "Label (*.a *.b)", the form QFileDialog reads its filters in; no extension means any file.
QString nameFilter(const QStringList& extensions, const QString& label)
{
    QStringList patterns;
    for (const QString& extension : extensions) {
        if (!extension.trimmed().isEmpty())
            patterns << patternOf(extension.trimmed());
    }
    if (patterns.isEmpty())
        patterns << QStringLiteral("*");
    const QString joined = patterns.join(QLatin1Char(' '));
    return QStringLiteral("%1 (%2)").arg(label.isEmpty() ? joined : label, joined);
}

// Where a player keeps what they download: the Downloads folder, else their home. The working
// folder is the game's own, where no package is.
QString startFolder()
{
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (!downloads.isEmpty() && QDir(downloads).exists())
        return downloads;
    return QDir::homePath();
}

} // namespace

FileSelectorPlugin::FileSelectorPlugin(Messenger& messenger, QWindow* mainWindow,
                                       FileDialogFactory makeDialog)
    : channel_(messenger, channels::fileSelector), mainWindow_(mainWindow),
      makeDialog_(std::move(makeDialog))
{
    if (mainWindow_)
        mainWindow_->installEventFilter(this);
    channel_.setMethodCallHandler(
        [this](const MethodCall& call, const MethodResult& result) { handle(call, result); });
}

FileSelectorPlugin::~FileSelectorPlugin()
{
    channel_.setMethodCallHandler(nullptr);
    if (mainWindow_)
        mainWindow_->removeEventFilter(this);
    delete dialog_.data();
}

void FileSelectorPlugin::registerWith(const PluginRegistrar& registrar)
{
    registrar.addPlugin(
        std::make_unique<FileSelectorPlugin>(registrar.messenger(), registrar.window()));
}

FileDialogFactory FileSelectorPlugin::defaultDialogFactory()
{
    return [] { return new QFileDialog(); };
}

void FileSelectorPlugin::handle(const MethodCall& call, const MethodResult& result)
{
    if (call.method != QLatin1String("openFile")) {
        result.notImplemented();
        return;
    }
    answerArgumentErrors(result, [&] {
        const CallArguments arguments(call);
        openFile(arguments.optionalStringList(QStringLiteral("extensions")).value_or(QStringList()),
                 arguments.optionalString(QStringLiteral("label")).value_or(QString()), result);
    });
}

void FileSelectorPlugin::openFile(const QStringList& extensions, const QString& label,
                                  const MethodResult& result)
{
    if (dialog_) {
        result.error(QStringLiteral("busy"), QStringLiteral("An open-file dialog is already open"));
        return;
    }
    QFileDialog* dialog = makeDialog_();
    dialog_ = dialog;
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(nameFilter(extensions, label));
    dialog->setDirectory(startFolder());
    dialog->setWindowModality(Qt::NonModal);
    if (mainWindow_) {
        // The main window is not a widget, so the dialog is tied to it through its native window,
        // which winId() brings into being: the window manager keeps it above the main window.
        dialog->winId();
        if (QWindow* handle = dialog->windowHandle())
            handle->setTransientParent(mainWindow_);
        // The dialog does not outlive the window it belongs to.
        connect(mainWindow_, &QWindow::visibleChanged, dialog, [dialog](bool visible) {
            if (!visible)
                dialog->reject();
        });
    }

    auto chosen = std::make_shared<QString>();
    connect(dialog, &QFileDialog::fileSelected, dialog,
            [chosen](const QString& file) { *chosen = file; });
    connect(dialog, &QDialog::finished, dialog, [this, dialog, chosen, result](int outcome) {
        dialog_ = nullptr;
        if (outcome == QDialog::Accepted && !chosen->isEmpty())
            result.success(QDir(*chosen).absolutePath());
        else
            result.success();
        dialog->deleteLater();
    });
    // Not open(), which makes the dialog window-modal.
    dialog->show();
}

bool FileSelectorPlugin::eventFilter(QObject* watched, QEvent* event)
{
    // What window modality would do, without its blocking of the close request: while the dialog
    // is open the main window takes no input, and a press there brings the dialog forward.
    if (watched == mainWindow_ && dialog_ && event->isInputEvent()) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::TouchBegin) {
            dialog_->raise();
            dialog_->activateWindow();
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace velmoria
