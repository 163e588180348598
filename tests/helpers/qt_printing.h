/*
 * Overloads PrintTo() in the global namespace, beside the Qt types, where GoogleTest finds it by
 * argument-dependent lookup when it prints a value.
 */
#pragma once

// Readable GoogleTest output for Qt values.
#include <QString>
#include <QStringList>
#include <QVariant>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << '[' << list.join(", ").toStdString() << ']';
}

inline void PrintTo(const QVariant& value, std::ostream* out)
{
    *out << "QVariant(" << value.typeName() << ": " << value.toString().toStdString() << ')';
}
