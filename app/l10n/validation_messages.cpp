#include "validation_messages.h"

namespace velmoria {

QString validationMessageText(const QString& code, const std::optional<Json>& /*details*/,
                              const QString& message, const QString& /*language*/)
{
    return message.isEmpty() ? code : message;
}

} // namespace velmoria
