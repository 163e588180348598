// The path rules of AudioService: where a sound id, a gallery key or a MOD-relative path leads,
// and what a player is given to play it.
#include "audio_service.h"

#include "models/errors.h"
#include "services/audio_content.h"
#include "services/file_service.h"
#include "services/mod_path.h"

#include <QDebug>
#include <QDir>

namespace velmoria {

namespace {

// The path of a gallery entry asked for by key for the current character: a text, or from a map
// its "default" entry, else its first value.
QString galleryPathDefaultFirst(const Json& path)
{
    if (path.is_string())
        return json::toString(path, "path");
    if (path.is_object()) {
        if (const Json* fallback = json::find(path, "default"))
            return json::toString(*fallback, "path.default");
        if (!path.empty())
            return json::toString(path.begin().value(), "path");
    }
    throw VelmoriaException(QStringLiteral("Invalid path type in bgmMetadata"));
}

} // namespace

// ---- Paths ----

bool AudioService::isAbsoluteOrAssetPath(const QString& path)
{
    if (path.startsWith(QStringLiteral("assets/")) || path.startsWith(u'/'))
        return true;
    if (path.size() > 2 && path[1] == u':' && (path[2] == u'\\' || path[2] == u'/'))
        return true;
    return path.startsWith(QStringLiteral("\\\\"));
}

AudioSource AudioService::pathToSource(const QString& path)
{
    static const QString assetPrefix = QStringLiteral("assets/");
    if (path.startsWith(assetPrefix))
        return {AudioSource::Kind::asset, path.mid(assetPrefix.size())};
    return {AudioSource::Kind::file, path};
}

AudioSource AudioService::sourceToPlay(const QString& path) const
{
    AudioSource source = pathToSource(path);
    if (source.kind != AudioSource::Kind::file)
        return source;
    // Judged and played in its cleaned form: the platform would take ".." after a link.
    const QString cleaned = QDir::cleanPath(path);
    // The innermost folder of a loaded MOD that holds the path by its text.
    QString holder;
    bool known = true;
    try {
        for (const QString& folder : content_.allModFolders()) {
            const QString base = QDir::cleanPath(folder);
            if (base.size() > holder.size() && base != u"/" && cleaned.startsWith(base + u'/'))
                holder = base;
        }
    } catch (...) {
        // Without the MODs nothing tells whether the file is one of theirs.
        known = false;
    }
    if (known && holder.isEmpty())
        return source;
    source.path = cleaned;
    if (known && fileStandingInside(confinedFolder(holder), cleaned.mid(holder.size() + 1)) !=
                     FileStanding::refused)
        return source;
    qWarning().noquote()
        << QStringLiteral("Not played: %1 is no regular file inside its MOD").arg(path);
    throw VelmoriaException(QStringLiteral("Not a sound file of its MOD: %1").arg(path));
}

std::optional<QString> AudioService::resolveModPath(const QString& characterId,
                                                    const QString& relativePath) const
{
    try {
        const std::optional<QString> folder = content_.modFolderForCharacter(characterId);
        if (!folder || folder->isEmpty() || !staysInsideFolder(relativePath))
            return std::nullopt;
        return FileService::joinPath(*folder, relativePath);
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<QString> AudioService::resolveBgmPath(const QString& bgmId,
                                                    const std::optional<QString>& characterId) const
{
    if (isAbsoluteOrAssetPath(bgmId))
        return bgmId;
    if (const auto reference = galleryReference(bgmId)) {
        const auto& [owner, key] = *reference;
        if (owner != u"character")
            return resolveCharacterBgm(owner, key);
        if (characterId)
            return resolveCharacterBgm(*characterId, key);
    }
    if (!characterId)
        return bgmId;
    try {
        if (const auto entry = content_.characterBgm(*characterId, bgmId))
            return resolveModPath(*characterId, galleryPathDefaultFirst(entry->path));
    } catch (...) {
        // Not a usable gallery key: the id may still name a file of the character's MOD.
    }
    return resolveModPath(*characterId, bgmId);
}

std::optional<QString> AudioService::resolveCharacterBgm(const QString& characterId,
                                                         const QString& key) const
{
    try {
        const auto entry = content_.characterBgm(characterId, key);
        if (!entry)
            return std::nullopt;
        return resolveModPath(characterId, entry->getPath());
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace velmoria
