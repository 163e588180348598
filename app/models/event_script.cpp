/*
 * Reads an event script's JSON into a list of shared scenes and writes it back, leaving the format
 * of a single scene to Scene.
 */
#include "event_script.h"

#include <exception>

namespace velmoria {

EventScript EventScript::fromJson(const Json& object, const QLocale& locale)
{
    EventScript script;
    if (const Json* scenes = json::optionalArray(object, "scenes")) {
        for (const Json& element : *scenes) {
            if (!element.is_object())
                continue;
            // One broken scene must not cost the whole event, so any failure only drops it.
            try {
                script.scenes.append(Scene::fromJson(element, locale));
            } catch (const std::exception&) {
                continue;
            }
        }
    }
    // Read outside the try block, so a bad id fails the whole script, while a bad scene only costs
    // itself.
    script.eventId = json::optionalString(object, "event_id");
    return script;
}

Json EventScript::toJson() const
{
    Json scenesJson = Json::array();
    for (const std::shared_ptr<const Scene>& scene : scenes)
        scenesJson.push_back(scene->toJson());

    Json object = Json::object();
    object["event_id"] = eventId ? Json(*eventId) : Json();
    object["scenes"] = std::move(scenesJson);
    return object;
}

} // namespace velmoria
