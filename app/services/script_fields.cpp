/*
 * Reads values out of an event script's JSON without copying them, and builds the paths by which
 * findings point at a field. The readers return pointers and references into the caller's Json, so
 * that value must outlive them and stay unchanged while they are in use. A value of the wrong kind
 * either throws FormatException or comes back as nullptr, depending on the reader chosen.
 */
#include "script_fields.h"

#include "models/enums.h"
#include "models/errors.h"
#include "services/mod_validator.h"

namespace velmoria::script_fields {

const Json* scenesOf(const Json& script)
{
    return json::optionalArray(script, "scenes");
}

const Json& objectAt(const Json& list, std::size_t index)
{
    const Json& element = list[index];
    if (!element.is_object())
        throw FormatException(QStringLiteral("Element %1 is not an object").arg(index));
    return element;
}

const std::string* textAt(const Json& object, std::string_view key)
{
    const Json* value = json::find(object, key);
    return value && value->is_string() ? &value->get_ref<const std::string&>() : nullptr;
}

const std::string* requiredTextAt(const Json& object, std::string_view key)
{
    const Json* value = json::find(object, key);
    if (value && !value->is_string())
        throw FormatException(QStringLiteral("\"%1\" must be a text")
                                  .arg(QString::fromUtf8(key.data(), qsizetype(key.size()))));
    return value ? &value->get_ref<const std::string&>() : nullptr;
}

QString qText(const std::string& text)
{
    return QString::fromStdString(text);
}

// The scene-type test without leaving UTF-8 where the conversion stays in ASCII, which is
// every type a script is likely to hold.
bool isSceneTypeName(const std::string& type)
{
    // Without an underscore there is nothing to convert, so the text is looked up as it stands.
    if (type.find('_') == std::string::npos)
        return isName<SceneType>(type);
    std::string camel;
    camel.reserve(type.size());
    bool partStart = false;
    for (const char c : type) {
        if (c == '_') {
            partStart = true;
            continue;
        }
        // Raising a letter outside ASCII needs Unicode rules, so the whole text takes the QString
        // route instead.
        if (partStart && (static_cast<unsigned char>(c) & 0x80))
            return ModValidator::isValidSceneType(ModValidator::snakeCaseToCamelCase(qText(type)));
        // "ab_cd" gives "abCd"; in "a__b" the flag stays set over both underscores, which gives
        // "aB". A digit after an underscore is kept unchanged.
        camel += partStart && c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
        partStart = false;
    }
    return isName<SceneType>(camel);
}

QString indexText(std::size_t index)
{
    return QString::number(index);
}

QString sceneField(std::size_t scene, const char* key)
{
    return QStringLiteral("scenes[%1].%2").arg(scene).arg(QLatin1String(key));
}

QString elementField(std::size_t scene, const char* list, std::size_t element, const char* key)
{
    QString field =
        QStringLiteral("scenes[%1].%2[%3]").arg(scene).arg(QLatin1String(list)).arg(element);
    if (key)
        field += u'.' + QLatin1String(key);
    return field;
}

} // namespace velmoria::script_fields
