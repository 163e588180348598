/*
 * Turns version texts into three 64-bit numbers, then orders, prints and hashes them.
 * SemanticVersion::parse splits the text and hands each piece to parseInteger, which reads it
 * digit by digit through digitValue and throws a FormatException on a bad one. parse rethrows that
 * with the whole text in the message. VersionUtils builds on parse: compare lets the failure
 * through, while isValidVersion turns it into false.
 */
#include "semantic_version.h"

#include "models/json_reader.h"

#include <QHashFunctions>
#include <QStringList>

#include <limits>
#include <optional>

namespace velmoria {

namespace {

std::optional<int> digitValue(QChar c, int base)
{
    int value = -1;
    if (c >= u'0' && c <= u'9')
        value = c.unicode() - u'0';
    else if (c >= u'a' && c <= u'f')
        value = c.unicode() - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        value = c.unicode() - u'A' + 10;
    // The -1 left from above means no digit at all. In base 10 a letter is refused here too, as
    // "a" gives 10, which is not below the base.
    if (value < 0 || value >= base)
        return std::nullopt;
    return value;
}

// A whole number of 64 bits: optional sign, then decimal digits or "0x" and hexadecimal digits,
// blanks around it ignored.
std::int64_t parseInteger(const QString& piece)
{
    const auto fail = [&piece]() -> std::int64_t {
        throw FormatException(QStringLiteral("Invalid integer: \"%1\"").arg(piece));
    };

    const QString text = piece.trimmed();
    qsizetype position = 0;
    bool negative = false;
    if (position < text.size() && (text[position] == u'+' || text[position] == u'-')) {
        negative = text[position] == u'-';
        ++position;
    }
    int base = 10;
    // The sign is already consumed, so "-0x10" reads as -16. Only a lower-case x matches: in
    // "0X10" the base stays 10 and the X fails as a digit.
    if (text.mid(position, 2) == QLatin1String("0x")) {
        base = 16;
        position += 2;
    }
    // Catches a blank piece, a lone sign and a bare "0x".
    if (position == text.size())
        return fail();

    // Accumulated as a magnitude so that the lowest 64-bit value still fits.
    const std::uint64_t limit = negative
                                    ? std::uint64_t(std::numeric_limits<std::int64_t>::max()) + 1
                                    : std::uint64_t(std::numeric_limits<std::int64_t>::max());
    std::uint64_t magnitude = 0;
    for (; position < text.size(); ++position) {
        const std::optional<int> digit = digitValue(text[position], base);
        // Tests magnitude * base + digit against the limit without computing it, as it could wrap.
        // For a positive decimal, after 922337203685477580 a 7 still fits, because (limit - 7) /
        // 10 is that same number; an 8 makes the quotient one less and fails.
        if (!digit || magnitude > (limit - std::uint64_t(*digit)) / std::uint64_t(base))
            return fail();
        magnitude = magnitude * std::uint64_t(base) + std::uint64_t(*digit);
    }
    if (!negative)
        return std::int64_t(magnitude);
    // The lowest value has no positive counterpart in 64 bits, so it is returned directly instead
    // of being negated.
    return magnitude == limit ? std::numeric_limits<std::int64_t>::min() : -std::int64_t(magnitude);
}

} // namespace

SemanticVersion SemanticVersion::parse(const QString& text)
{
    // split keeps empty pieces: "1..2" has three and fails later on the blank one, while "1.2"
    // fails on the count, outside the try, so its message is not wrapped.
    const QStringList pieces = text.split(u'.');
    if (pieces.size() != 3)
        throw FormatException(
            QStringLiteral("バージョンは major.minor.patch 形式である必要があります: ") + text);
    try {
        const SemanticVersion version{parseInteger(pieces[0]), parseInteger(pieces[1]),
                                      parseInteger(pieces[2])};
        // Thrown inside the try, so this message also ends up in brackets within the parse-failure
        // text. "-0" passes as 0.
        if (version.major < 0 || version.minor < 0 || version.patch < 0)
            throw FormatException(QStringLiteral("バージョン番号は負の値にできません: ") + text);
        return version;
    } catch (const FormatException& error) {
        throw FormatException(QStringLiteral("バージョンのパースに失敗しました: ") + text +
                              QStringLiteral(" (") + error.message() + u')');
    }
}

int SemanticVersion::compareTo(const SemanticVersion& other) const
{
    const auto sign = [](std::int64_t a, std::int64_t b) { return a < b ? -1 : (a > b ? 1 : 0); };
    if (const int order = sign(major, other.major); order != 0)
        return order;
    if (const int order = sign(minor, other.minor); order != 0)
        return order;
    return sign(patch, other.patch);
}

QString SemanticVersion::toString() const
{
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(patch);
}

std::size_t qHash(const SemanticVersion& version, std::size_t seed) noexcept
{
    // Covers the same three fields as operator==, so equal versions hash equally.
    return qHashMulti(seed, version.major, version.minor, version.patch);
}

int VersionUtils::compare(const QString& a, const QString& b)
{
    const SemanticVersion first = SemanticVersion::parse(a);
    const SemanticVersion second = SemanticVersion::parse(b);
    return first.compareTo(second);
}

bool VersionUtils::isValidVersion(const QString& text)
{
    try {
        SemanticVersion::parse(text);
        return true;
    } catch (const FormatException&) {
        return false;
    }
}

} // namespace velmoria
