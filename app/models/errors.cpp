/*
 * Turns a failure into display text: the known exception types supply their own form, and a stored
 * exception is rethrown so that its type can be found.
 */
#include "errors.h"

#include "engine/platform_exception.h"

namespace velmoria {

QString errorText(const std::exception& error)
{
    // Subclasses such as FolderException match here too and read "Exception: " plus their message.
    if (const auto* own = dynamic_cast<const VelmoriaException*>(&error))
        return own->toString();
    if (const auto* format = dynamic_cast<const FormatException*>(&error))
        return format->toString();
    if (const auto* platform = dynamic_cast<const PlatformException*>(&error))
        return QStringLiteral("PlatformException(%1, %2)")
            .arg(platform->code(), platform->message());
    return QString::fromUtf8(error.what());
}

QString errorText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return errorText(e);
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

} // namespace velmoria
