// Reading an event script's JSON as it stands, for the steps of the MOD check that look inside the
// scripts, and naming the field at fault in their findings.
#pragma once

#include "models/enum_info.h"
#include "models/json_reader.h"

#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

namespace velmoria::script_fields {

// The scenes of a script; nullptr when it has none. "scenes" of another kind than a list
// fails, which ends the script's checks.
const Json* scenesOf(const Json& script);

// A scene or an option whose keys a check reads; another kind than an object fails.
const Json& objectAt(const Json& list, std::size_t index);

// The text under key as the script holds it; nullptr when absent, null or of another kind
// (such values are passed over).
const std::string* textAt(const Json& object, std::string_view key);

// The text under key; nullptr when absent or null. Another kind ends the script's checks.
const std::string* requiredTextAt(const Json& object, std::string_view key);

QString qText(const std::string& text);

template<NamedEnum E>
bool isName(std::string_view text)
{
    return enumFromName<E>(text).has_value();
}

// Whether the text names a scene type, in camel case or in snake case.
bool isSceneTypeName(const std::string& type);

// Findings name a field as "scenes[2].type" or "scenes[2].choices[0].relationship".
QString indexText(std::size_t index);
QString sceneField(std::size_t scene, const char* key);
// Without a key, the element itself.
QString elementField(std::size_t scene, const char* list, std::size_t element, const char* key);

} // namespace velmoria::script_fields
