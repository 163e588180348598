/*
 * Tests a scene's position text against just two words, without trimming, so "center", a
 * misspelling and " left" all reach the last return.
 */
#include "enums.h"

namespace velmoria {

CharacterPosition characterPositionFromText(const std::optional<QString>& text)
{
    if (!text)
        return CharacterPosition::center;
    if (text->compare(QLatin1String("left"), Qt::CaseInsensitive) == 0)
        return CharacterPosition::left;
    if (text->compare(QLatin1String("right"), Qt::CaseInsensitive) == 0)
        return CharacterPosition::right;
    return CharacterPosition::center;
}

} // namespace velmoria
