/*
 * Replaces the placeholders in MOD texts with the protagonist's names and the game's variables.
 * The public methods first look for a known prefix and return the text as it is when there is
 * none; otherwise they share one scanner, which gets a null variable map when only player
 * placeholders count. The scanner asks for a replacement at each opening pair of braces, and no
 * replacement means the text there is kept. Character texts go through the same path, field by
 * field.
 */
#include "player_text_replacer.h"

#include "models/content_language.h"

#include <optional>

namespace velmoria {

namespace {

const QString opening = QStringLiteral("{{");
const QString closing = QStringLiteral("}}");
const QString playerPrefix = QStringLiteral("{{player.");
const QString variablePrefix = QStringLiteral("{{var.");

// Only an absent nickname falls back to the given name; one that is present but empty is used as
// it is.
QString nicknameOrGivenName(const Player& player)
{
    return player.nickname.value_or(player.givenName);
}

// The replacement for the form name between "{{player." and "}}", or none for a name that is no
// form.
std::optional<QString> playerForm(QStringView form, const Player& player, const QString& language)
{
    const bool japanese = readsJapaneseContent(language);
    if (form == u"full_name")
        return player.getFullName(language);
    if (form == u"family_name")
        return player.familyName;
    if (form == u"given_name")
        return player.givenName;
    if (form == u"nickname")
        return nicknameOrGivenName(player);
    // With the family name Mori this gives "Moriさん" in Japanese and "Mr. Mori" for a male player
    // in English; every other gender gets "Ms.".
    if (form == u"family_name_san") {
        if (japanese)
            return player.familyName + QStringLiteral("さん");
        const QString title =
            player.gender == Gender::male ? QStringLiteral("Mr.") : QStringLiteral("Ms.");
        return title + u' ' + player.familyName;
    }
    // The suffixes have no English counterpart here, so outside Japanese these forms give the bare
    // name.
    if (form == u"given_name_kun")
        return japanese ? player.givenName + QStringLiteral("くん") : player.givenName;
    if (form == u"given_name_chan")
        return japanese ? player.givenName + QStringLiteral("ちゃん") : player.givenName;
    if (form == u"nickname_kun")
        return japanese ? nicknameOrGivenName(player) + QStringLiteral("くん")
                        : nicknameOrGivenName(player);
    if (form == u"nickname_chan")
        return japanese ? nicknameOrGivenName(player) + QStringLiteral("ちゃん")
                        : nicknameOrGivenName(player);
    // No value is different from an empty text: the caller leaves an unknown form visible in the
    // text, while an empty name makes the placeholder disappear.
    return std::nullopt;
}

// Limits names to ASCII letters, digits and underscores. Since the name runs up to the next "}}",
// this also rejects stretches with spaces or further braces in them, which then stay in the text.
bool isVariableName(QStringView name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        const bool ascii = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
                           (u >= u'0' && u <= u'9') || u == u'_';
        if (!ascii)
            return false;
    }
    return true;
}

// Texts as they are, numbers and booleans as JSON writes them, lists and maps as compact JSON;
// null, like an absent variable, as nothing.
QString variableText(const Json& value)
{
    if (value.is_null())
        return {};
    if (value.is_string())
        return json::toString(value, "variable");
    return QString::fromUtf8(json::write(value));
}

// One pass over the text: each "{{" either starts a placeholder, which is replaced as a whole,
// or is copied and the scan moves on by one character. Replacements are never scanned again.
QString replacePlaceholders(const QString& text, const Player& player,
                            const OrderedMap<QString, Json>* variables, const QString& language)
{
    QString result;
    qsizetype position = 0;
    while (true) {
        const qsizetype start = text.indexOf(opening, position);
        if (start < 0)
            break;
        // Everything before position is already in the result, so this copies the plain text
        // between the last stop and the braces just found.
        result += QStringView(text).sliced(position, start - position);

        std::optional<QString> replacement;
        qsizetype end = -1;
        // Gives the name between the prefix and the next "}}", and leaves the place of that "}}"
        // in end for the step that moves on. For "{{var.hp}}" at 0 the prefix is 6 characters long
        // and end becomes 8, so the name is the 2 characters from 6, "hp", and the scan goes on at
        // 10.
        const auto nameAfter = [&](const QString& prefix) -> std::optional<QStringView> {
            if (!QStringView(text).sliced(start).startsWith(prefix))
                return std::nullopt;
            end = text.indexOf(closing, start + prefix.size());
            if (end < 0)
                return std::nullopt;
            return QStringView(text).sliced(start + prefix.size(), end - start - prefix.size());
        };
        if (const auto form = nameAfter(playerPrefix)) {
            replacement = playerForm(*form, player, language);
        } else if (variables) {
            if (const auto name = nameAfter(variablePrefix); name && isVariableName(*name)) {
                const Json* value = variables->find(name->toString());
                // A variable that is not set gives an empty text rather than no value, so its
                // placeholder is removed instead of being kept.
                replacement = value ? variableText(*value) : QString();
            }
        }

        if (replacement) {
            result += *replacement;
            position = end + closing.size();
        } else {
            // Moves on by one character and not by two, because a placeholder may start at the
            // second brace: in "{{{var.x}}" the first brace is copied and the placeholder is found
            // at 1.
            result += text[start];
            position = start + 1;
        }
    }
    // Each round of the loop moves position to at least 1, so 0 means that no "{{" was found and
    // the result is still empty.
    if (position == 0)
        return text;
    // The rest after the last stop, which is empty when the text ends with a placeholder.
    result += QStringView(text).sliced(position);
    return result;
}

} // namespace

QString PlayerTextReplacer::replacePlayerPlaceholders(const QString& text, const Player& player,
                                                      const QString& language)
{
    if (!text.contains(playerPrefix))
        return text;
    // The null map turns variable placeholders off, so they are copied through unchanged.
    return replacePlaceholders(text, player, nullptr, language);
}

QString PlayerTextReplacer::replaceAllPlaceholders(const QString& text, const Player& player,
                                                   const OrderedMap<QString, Json>& variables,
                                                   const QString& language)
{
    if (!text.contains(playerPrefix) && !text.contains(variablePrefix))
        return text;
    return replacePlaceholders(text, player, &variables, language);
}

Character
PlayerTextReplacer::replaceCharacterPlaceholders(const Character& character, const Player& player,
                                                 const OrderedMap<QString, Json>& variables)
{
    // The language is fixed by the field and not by the game's setting, so both sets of texts are
    // ready whichever is shown.
    const QString ja = QStringLiteral("ja");
    const QString en = QStringLiteral("en");
    Character copy = character;
    copy.familyNameJa = replaceAllPlaceholders(character.familyNameJa, player, variables, ja);
    copy.givenNameJa = replaceAllPlaceholders(character.givenNameJa, player, variables, ja);
    copy.descriptionJa = replaceAllPlaceholders(character.descriptionJa, player, variables, ja);
    copy.familyNameEn = replaceAllPlaceholders(character.familyNameEn, player, variables, en);
    copy.givenNameEn = replaceAllPlaceholders(character.givenNameEn, player, variables, en);
    copy.descriptionEn = replaceAllPlaceholders(character.descriptionEn, player, variables, en);
    return copy;
}

} // namespace velmoria
