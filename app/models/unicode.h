#pragma once

#include <QString>

#include <string>

namespace velmoria {

// Unicode's white space (U+0009-U+000D, U+0020, U+0085, U+00A0, U+1680, U+2000-U+200A,
// U+2028, U+2029, U+202F, U+205F, U+3000) and the byte-order mark U+FEFF.
bool isUnicodeSpace(char32_t codePoint);

// Drops leading and trailing Unicode spaces, so that a name of only ideographic spaces is blank.
QString trimUnicode(const QString& text);

// Code points rather than UTF-16 units: an emoji counts once.
std::u32string codePoints(const QString& text);
qsizetype codePointCount(const QString& text);
// The first count code points of the text; the whole text when it has fewer.
QString leftCodePoints(const QString& text, qsizetype count);

} // namespace velmoria
