/*
 * Turns a hexadecimal colour text into a QColor by building a 32-bit value, alpha first, digit by
 * digit.
 */
#include "color_text.h"

#include "models/json_reader.h"

namespace velmoria {

namespace {

int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

QColor parseColorText(const QString& text)
{
    QString digits = text;
    digits.remove(QLatin1Char('#'));
    // Opaque alpha goes in front: "#00FF00" becomes "FF00FF00".
    if (digits.size() == 6)
        digits.prepend(QLatin1String("FF"));
    else if (digits.size() != 8)
        return QColor::fromRgba(fallbackGrey);

    QRgb value = 0;
    for (const QChar c : std::as_const(digits)) {
        const int digit = hexDigitValue(c);
        if (digit < 0)
            throw FormatException(QStringLiteral("\"%1\" is not a hexadecimal colour").arg(text));
        // Each digit shifts the value by four bits, so eight digits fill the 32 bits exactly.
        value = value * 16 + QRgb(digit);
    }
    return QColor::fromRgba(value);
}

} // namespace velmoria
