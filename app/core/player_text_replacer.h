#pragma once

#include "models/character.h"
#include "models/game_state.h"
#include "models/json_reader.h"
#include "models/ordered_map.h"

#include <QString>

namespace velmoria {

// Fills the placeholders that MOD texts use for the protagonist and the game's variables:
// "{{player.<form>}}" with one of nine name forms, "{{var.<name>}}" with a variable's value.
//
// Every placeholder is replaced in one left-to-right pass over the original text, so text that a
// replacement brings in (a name typed as "{{var.x}}") stays exactly as typed. Anything between
// "{{" and "}}" that is not a placeholder stays unchanged.
class PlayerTextReplacer {
public:
    PlayerTextReplacer() = delete;

    // Only the player placeholders. `language` "ja" gives the Japanese forms, any other text the
    // English ones.
    static QString replacePlayerPlaceholders(const QString& text, const Player& player,
                                             const QString& language);

    // The player placeholders and the variable placeholders; a variable that is not set (or is
    // null) gives an empty text.
    static QString replaceAllPlaceholders(const QString& text, const Player& player,
                                          const OrderedMap<QString, Json>& variables,
                                          const QString& language);

    // A copy of the character with its names and descriptions personalised, the Japanese ones in
    // Japanese and the English ones in English; every other field is shared with the original.
    static Character replaceCharacterPlaceholders(const Character& character, const Player& player,
                                                  const OrderedMap<QString, Json>& variables);
};

} // namespace velmoria
