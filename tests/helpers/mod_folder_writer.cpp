/*
 * Builds sample MOD JSON and writes it, with raw bytes and sized files, below one folder. write()
 * puts mod.json down first, then files the character and events JSON under the names found in it.
 * All writing passes through openForWriting(), which replaces an existing file, and failures are
 * thrown as std::runtime_error.
 */
#include "helpers/mod_folder_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace velmoria::test {

// Works on its own copy, so the caller's object stays as it was. The merge is shallow: a nested
// object in `extra` replaces the old one whole, and a null is stored as a value rather than
// removing the key.
Json with(Json object, const Json& extra)
{
    for (const auto& [key, value] : extra.items())
        object[key] = value;
    return object;
}

namespace {

void openForWriting(QFile& file)
{
    // open() creates no folders, so the parents must exist first.
    QDir().mkpath(QFileInfo(file.fileName()).path());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + file.fileName().toStdString());
}

} // namespace

ModFolderWriter::ModFolderWriter(QString folder) : folder_(std::move(folder))
{
    // Reads folder_ because the parameter has been moved from. mkpath() also succeeds when the
    // folder is already there.
    if (!QDir().mkpath(folder_))
        throw std::runtime_error("cannot create " + folder_.toStdString());
}

QString ModFolderWriter::filePath(const QString& relativePath) const
{
    return folder_ + u'/' + relativePath;
}

void ModFolderWriter::writeJson(const QString& relativePath, const Json& content) const
{
    writeBytes(relativePath, json::write(content));
}

void ModFolderWriter::writeBytes(const QString& relativePath, const QByteArray& content) const
{
    QFile file(filePath(relativePath));
    openForWriting(file);
    // write() returns -1 on error, so this comparison catches that as well as a short count.
    if (file.write(content) != content.size())
        throw std::runtime_error("cannot write " + relativePath.toStdString());
}

void ModFolderWriter::writeFile(const QString& relativePath, qint64 size) const
{
    QFile file(filePath(relativePath));
    openForWriting(file);
    if (!file.resize(size))
        throw std::runtime_error("cannot size " + relativePath.toStdString());
}

void ModFolderWriter::write(const ModFiles& files) const
{
    writeJson(QStringLiteral("mod.json"), files.modJson);
    // Called only for a part that is present. The null "character_file" of samplePlayerModJson()
    // is therefore fine while files.character is empty, but throws once it is set.
    const auto nameIn = [&files](const char* key) {
        const Json* name = json::find(files.modJson, key);
        if (!name || !name->is_string())
            throw std::runtime_error(std::string("mod.json names no ") + key);
        return json::toString(*name, key);
    };
    if (files.character)
        writeJson(nameIn("character_file"), *files.character);
    if (files.events)
        writeJson(nameIn("events_metadata_file"), *files.events);
    // These come after the named files, so an entry with the same path replaces what was written
    // above.
    for (const auto& [relativePath, content] : files.jsonFiles)
        writeJson(relativePath, content);
    for (const QString& asset : files.assets)
        writeFile(asset);
}

Json sampleModJson(const QString& modId)
{
    return Json{
        {"mod_version", "1.0.0"},
        {"mod_id", modId},
        {"mod_name", modId},
        {"author", "Test"},
        {"min_game_version", "1.0.0"},
        {"max_game_version", "1.0.0"},
        {"character_file", "character.json"},
        {"events_metadata_file", "events.json"},
        {"is_player_mod", false},
    };
}

Json samplePlayerModJson(const QString& modId)
{
    Json mod = sampleModJson(modId);
    // The key stays in the object with a null value; it is not erased.
    mod["character_file"] = nullptr;
    mod["is_player_mod"] = true;
    return mod;
}

Json sampleCharacterJson(const QString& id)
{
    // A braced list made up of pairs that start with a string becomes an object, so the portraits
    // read {"spring": {"casual": {"normal": "..."}}}.
    return Json{
        {"id", id},
        {"family_name_ja", "試"},
        {"given_name_ja", "験"},
        {"family_name_en", "Test"},
        {"given_name_en", "Character"},
        {"age", 17},
        {"portraits",
         {{"spring", {{"casual", {{"normal", "portraits/spring/casual/normal.png"}}}}}}},
        {"gender", "female"},
        {"relationship_type", {{"male", "romance"}, {"female", "friendship"}}},
        {"initial_stats", {{"male", {{"affection", 0}}}, {"female", {{"affection", 0}}}}},
        {"stat_ranges", Json::object()},
    };
}

Json sampleEventJson(const QString& id, const QString& scriptFile)
{
    return Json{{"id", id}, {"type", "story"}, {"script_file", scriptFile}};
}

Json sampleEndingJson(const QString& id, const QString& scriptFile)
{
    return Json{{"id", id}, {"type", "good"}, {"script_file", scriptFile}};
}

Json eventsFileJson(const QList<Json>& events, const QList<Json>& endings)
{
    // Starting from arrays makes an empty list come out as [] instead of null: one event and no
    // endings give {"events": [...], "endings": []}.
    Json file{{"events", Json::array()}, {"endings", Json::array()}};
    for (const Json& event : events)
        file["events"].push_back(event);
    for (const Json& ending : endings)
        file["endings"].push_back(ending);
    return file;
}

Json scriptJson(const QString& eventId, const Json& scenes)
{
    return Json{{"event_id", eventId}, {"scenes", scenes}};
}

} // namespace velmoria::test
