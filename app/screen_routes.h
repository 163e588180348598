#pragma once

namespace velmoria {

class ScreenFactory;

// Registers the maker of every route of the game (see `routes`). A maker reads the services from
// the context it is given; every screen but the title is made after start-up.
void registerScreens(ScreenFactory& screens);

} // namespace velmoria
