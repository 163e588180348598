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
// answered with its absolute path or with null when the user cancels. The dialog stands over the
// main window and is answered from its signals, without a nested event loop.
//
// It is not modal in Qt's sense: Qt drops the window system's close request for a window that a
// modal window blocks, so the player's close would never reach the application. The plug-in keeps
// the main window's input away itself while the dialog is open, and the dialog goes, answered as
// a cancel, when the main window closes.
class FileSelectorPlugin : public QObject {
    Q_OBJECT

public:
    FileSelectorPlugin(Messenger& messenger, QWindow* mainWindow,
                       FileDialogFactory makeDialog = defaultDialogFactory());
    ~FileSelectorPlugin() override;

    static void registerWith(const PluginRegistrar& registrar);
    static FileDialogFactory defaultDialogFactory();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void handle(const MethodCall& call, const MethodResult& result);
    void openFile(const QStringList& extensions, const QString& label, const MethodResult& result);

    MethodChannel channel_;
    QPointer<QWindow> mainWindow_;
    FileDialogFactory makeDialog_;
    QPointer<QFileDialog> dialog_;
};

} // namespace velmoria
