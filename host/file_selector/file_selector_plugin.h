#pragma once

#include "engine/method_channel.h"

#include <QPointer>

#include <functional>

class QFileDialog;
class QWindow;

namespace velmoria {

class PluginRegistrar;

// Makes the dialog that one openFile call shows. The plug-in configures, opens and deletes it;
// tests hand in a factory whose dialogs they answer themselves.
using FileDialogFactory = std::function<QFileDialog*()>;

// The open-file dialog on channels::fileSelector: one existing file, filtered by extension,
// answered with its absolute path or with null when the user cancels. The dialog is opened
// window-modal over the main window and answered from its signals, without a nested event loop.
class FileSelectorPlugin : public QObject {
    Q_OBJECT

public:
    FileSelectorPlugin(Messenger& messenger, QWindow* mainWindow,
                       FileDialogFactory makeDialog = defaultDialogFactory());
    ~FileSelectorPlugin() override;

    static void registerWith(const PluginRegistrar& registrar);
    static FileDialogFactory defaultDialogFactory();

private:
    void handle(const MethodCall& call, const MethodResult& result);
    void openFile(const QStringList& extensions, const QString& label, const MethodResult& result);

    MethodChannel channel_;
    QPointer<QWindow> mainWindow_;
    FileDialogFactory makeDialog_;
    QPointer<QFileDialog> dialog_;
};

} // namespace velmoria
