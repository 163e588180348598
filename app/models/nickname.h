#pragma once

#include "models/enums.h"
#include "models/json_reader.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace velmoria {

// One unlock condition of a nickname. Content the system carries and writes back; nothing
// evaluates it, so the operand is kept exactly as read.
struct Condition {
    QString type;
    // `operator` is a keyword.
    std::optional<QString> operator_;
    // Any JSON value; a null read is the same as none.
    std::optional<Json> value;

    static Condition fromJson(const Json& object);
    // "operator" and "value" only when set.
    Json toJson() const;
};

// A name by which a character may be called.
struct Nickname {
    QString id;
    QString textJa;
    QString textEn;
    NicknameType type = NicknameType::suffix;
    std::int64_t priority = 0;
    QList<Condition> unlockConditions;

    static Nickname fromJson(const Json& object);
    // Every key, always.
    Json toJson() const;
};

} // namespace velmoria
