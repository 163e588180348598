#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

namespace velmoria {

// A game or MOD version "major.minor.patch", ordered number by number (1.10.0 is above 1.9.9).
struct SemanticVersion {
    std::int64_t major = 0;
    std::int64_t minor = 0;
    std::int64_t patch = 0;

    // Exactly three pieces separated by "."; each a whole number (decimal, or hexadecimal after
    // "0x", with an optional sign, blanks around it ignored) that is not negative. Anything else
    // fails with a FormatException whose message is in Japanese.
    static SemanticVersion parse(const QString& text);

    // -1, 0 or 1.
    int compareTo(const SemanticVersion& other) const;

    // "1.10.0".
    QString toString() const;

    bool operator==(const SemanticVersion&) const = default;
};

std::size_t qHash(const SemanticVersion& version, std::size_t seed = 0) noexcept;

// Version checks on texts, as MOD metadata holds them.
class VersionUtils {
public:
    VersionUtils() = delete;

    // a and b parsed in that order, then compared; the first parse failure passes unchanged.
    static int compare(const QString& a, const QString& b);

    // Whether parse accepts the text; only its FormatException counts as "no".
    static bool isValidVersion(const QString& text);
};

} // namespace velmoria
