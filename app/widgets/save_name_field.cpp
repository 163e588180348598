/*
 * Keeps the text typed for a save name and works out the trimmed name from it afresh on each call.
 */
#include "save_name_field.h"

#include "models/unicode.h"

#include <utility>

namespace velmoria {

SaveNameField::SaveNameField(QString text, QString label, QString hint, QString note,
                             QObject* parent)
    : QObject(parent), text_(std::move(text)), label_(std::move(label)), hint_(std::move(hint)),
      note_(std::move(note))
{
}

void SaveNameField::setText(const QString& text)
{
    // Setting an equal text emits nothing, which also ends the echo of a two-way binding.
    if (text == text_)
        return;
    text_ = text;
    emit textChanged();
}

std::optional<QString> SaveNameField::name() const
{
    QString trimmed = trimUnicode(text_);
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

} // namespace velmoria
