#pragma once

#include <QString>
#include <QStringView>

namespace velmoria {

// Content carries each text twice, in Japanese and in English. Japanese is read in Japanese; every
// other language, and a code the game has no texts for, reads the English field.
inline bool readsJapaneseContent(QStringView languageCode)
{
    return languageCode == u"ja";
}

// The field of the content language the code reads.
template<typename T>
const T& byContentLanguage(QStringView languageCode, const T& japanese, const T& english)
{
    return readsJapaneseContent(languageCode) ? japanese : english;
}

} // namespace velmoria
