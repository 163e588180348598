#pragma once

#include "engine/event_channel.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <functional>

namespace velmoria {

class AppLocalizations;

// What the window shows when start-up fails, in place of the game: the headline, the error (the
// game's own failures in the texts' language), the folder the failure is about, and "Quit".
// Quitting, or closing the window while the window manager intercepts the close, ends the program
// with code 1.
class StartUpFailureState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Start-up makes it when it fails")
    Q_PROPERTY(QString headline READ headline CONSTANT)
    Q_PROPERTY(QString errorText READ errorText CONSTANT)
    // Empty when the failure is not about a folder.
    Q_PROPERTY(QString folderText READ folderText CONSTANT)
    Q_PROPERTY(QString quitLabel READ quitLabel CONSTANT)

public:
    static constexpr int exitCode = 1;

    // exit: ends the program with the code it is given.
    StartUpFailureState(const std::exception_ptr& error, const AppLocalizations& texts,
                        std::function<void(int)> exit, QObject* parent = nullptr);

    QString headline() const { return headline_; }
    QString errorText() const { return errorText_; }
    QString folderText() const { return folderText_; }
    QString quitLabel() const { return quitLabel_; }

    // Ends the program with exitCode.
    Q_INVOKABLE void quit();

private:
    QString headline_;
    QString errorText_;
    QString folderText_;
    QString quitLabel_;
    std::function<void(int)> exit_;
    EventSubscription windowEvents_;
};

} // namespace velmoria
