/*
 * Copies plain pointers out of the started services into the context, which owns none of them, so
 * they are valid only while those services live.
 */
#include "navigation/screen_context.h"

#include "core/game_operations.h"
#include "core/game_services.h"
#include "core/save_manager.h"

namespace velmoria {

void ScreenContext::useServices(GameServices& services)
{
    systemData = &services.systemData();
    audio = &services.audioService();
    backgrounds = &services.backgroundManager();
    storage = &services.storageService();
    saves = services.operations().saveManager().get();
    operations = &services.operations();
}

} // namespace velmoria
