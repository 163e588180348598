#pragma once

#include <QString>

#include <optional>

namespace velmoria {

// A path that a MOD names stays inside the MOD's folder: not absolute in any platform's form, and
// not climbing above the folder with "..". Anything else could reach any file of the user's.
bool staysInsideFolder(const QString& relativePath);

// The path joined to the MOD's folder, or none when it would leave the folder.
std::optional<QString> pathInsideFolder(const QString& folder, const QString& relativePath);

} // namespace velmoria
