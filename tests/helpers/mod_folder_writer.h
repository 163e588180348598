#pragma once

#include "models/json_reader.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace velmoria::test {

// The object with the keys of `extra` set over it.
Json with(Json object, const Json& extra);

// The files of one MOD folder, as a test describes them. The character and events metadata
// files go under the names that mod.json's "character_file" and "events_metadata_file" give.
struct ModFiles {
    Json modJson;
    std::optional<Json> character;
    std::optional<Json> events;
    // Further JSON files (event scripts, a protagonist MOD's events.json) by relative path.
    QList<std::pair<QString, Json>> jsonFiles;
    // Empty files (portraits, CGs, music) by relative path.
    QStringList assets;
};

// Writes MOD folders for tests. Every path is relative to the folder; missing folders on the
// way are created. A file that cannot be written throws, which fails the test.
class ModFolderWriter {
public:
    // The folder is created with its parents.
    explicit ModFolderWriter(QString folder);

    const QString& path() const { return folder_; }
    QString filePath(const QString& relativePath) const;

    void writeJson(const QString& relativePath, const Json& content) const;
    void writeBytes(const QString& relativePath, const QByteArray& content) const;
    // A file of that many bytes, all zero, stored sparse where the file system allows.
    void writeFile(const QString& relativePath, qint64 size = 0) const;
    void write(const ModFiles& files) const;

private:
    QString folder_;
};

// Building blocks of a valid MOD, for a test to change the one thing it looks at.

// A character MOD's mod.json for game version 1.0.0, naming "character.json" and "events.json".
Json sampleModJson(const QString& modId);
// A protagonist MOD's mod.json: no character file, its events in "events.json".
Json samplePlayerModJson(const QString& modId);
// A character with the one portrait "portraits/spring/casual/normal.png", affection for either
// protagonist, and no events, endings or galleries.
Json sampleCharacterJson(const QString& id);
Json sampleEventJson(const QString& id, const QString& scriptFile);
Json sampleEndingJson(const QString& id, const QString& scriptFile);
// An events metadata file.
Json eventsFileJson(const QList<Json>& events, const QList<Json>& endings = {});
// An event script of the given scenes.
Json scriptJson(const QString& eventId, const Json& scenes);

} // namespace velmoria::test
