#pragma once

#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>

namespace velmoria {

class DialogRoute;
class GameProvider;
class SaveNameField;
class ScreenState;

// What a save-name dialog's Save button does, shared by the hub's quick save and the save screen:
// the game is saved into the slot under the name as given with `setSaving` on for the write, and
// a failure is logged after `failureLog` and shown as "Save Failed" over the still open name
// dialog. True once saved and the name dialog is closed; false, touching nothing, when the screen
// has gone or is covered meanwhile.
QCoro::Task<bool> saveUnderName(QPointer<ScreenState> screen, QPointer<GameProvider> game,
                                std::int64_t slotNumber, QString name, QPointer<DialogRoute> dialog,
                                std::function<void(bool)> setSaving, QString failureLog);

// The same under the field's name as the save screen takes it: a blank name gets the "Error"
// dialog, with `setSaving` on until it has closed; any other is saved trimmed.
QCoro::Task<bool> saveUnderName(QPointer<ScreenState> screen, QPointer<GameProvider> game,
                                std::int64_t slotNumber, const SaveNameField& field,
                                QPointer<DialogRoute> dialog, std::function<void(bool)> setSaving,
                                QString failureLog);

} // namespace velmoria
