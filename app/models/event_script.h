#pragma once

#include "models/json_reader.h"
#include "models/scene.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <memory>
#include <optional>

namespace velmoria {

// One event script file, read for one language: the texts of its dialogue lines and choices are
// resolved when it is read, so another language needs another reading. Immutable and shared by
// everyone who plays it.
struct EventScript {
    // Kept and written back; nothing else reads it.
    std::optional<QString> eventId;
    // In file order, without the scenes that failed to read: a scene's index is its position
    // among those that were read.
    QList<std::shared_ptr<const Scene>> scenes;

    // A scene element that is not an object, or that fails to read for any reason, is left out
    // without a word. Fails only when "scenes" is present and not a list or "event_id" is
    // present and not a text.
    static EventScript fromJson(const Json& object, const QLocale& locale);
    // "event_id" (null when absent), then "scenes".
    Json toJson() const;
};

} // namespace velmoria
