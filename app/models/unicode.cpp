/*
 * Recognises and trims Unicode spaces, and counts, splits or cuts text by code point where QString
 * counts UTF-16 units. Counting and cutting use the same surrogate-pair rule, so they agree, and
 * an unpaired surrogate counts as one.
 */
#include "unicode.h"

#include <QList>
#include <QStringView>

namespace velmoria {

bool isUnicodeSpace(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

QString trimUnicode(const QString& text)
{
    // Every space listed is in the Basic Multilingual Plane, so UTF-16 units serve.
    qsizetype begin = 0;
    qsizetype end = text.size();
    // The bound on end stops text of spaces only with begin equal to end, which gives an empty
    // result.
    while (begin < end && isUnicodeSpace(text.at(begin).unicode()))
        ++begin;
    while (end > begin && isUnicodeSpace(text.at(end - 1).unicode()))
        --end;
    return text.mid(begin, end - begin);
}

std::u32string codePoints(const QString& text)
{
    std::u32string result;
    // An upper bound, since a surrogate pair yields one element.
    result.reserve(std::size_t(text.size()));
    for (const char32_t c : QStringView(text).toUcs4())
        result.push_back(c);
    return result;
}

qsizetype codePointCount(const QString& text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++count)
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
    return count;
}

QString leftCodePoints(const QString& text, qsizetype count)
{
    qsizetype i = 0;
    // For "a" and an emoji, a count of 2 ends with i at 3, so the pair stays whole.
    for (qsizetype taken = 0; i < text.size() && taken < count; ++i, ++taken)
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
    return text.left(i);
}

} // namespace velmoria
