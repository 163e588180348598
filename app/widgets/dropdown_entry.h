#pragma once

#include "style/ui_colors.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>

#include <QtQml/qqmlregistration.h>

namespace velmoria {

// One entry of a dropdown: the value a pick reports, the text shown, and optionally a glyph of the
// standard icon set before the text and one after it, each in its colour (the text's unless
// given).
struct DropdownEntry {
    Q_GADGET
    QML_VALUE_TYPE(dropdownEntry)
    Q_PROPERTY(QVariant value MEMBER value)
    Q_PROPERTY(QString text MEMBER text)
    // Empty for none.
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(QColor iconColor MEMBER iconColor)
    Q_PROPERTY(QString trailingIcon MEMBER trailingIcon)
    Q_PROPERTY(QColor trailingIconColor MEMBER trailingIconColor)

public:
    QVariant value;
    QString text;
    QString icon;
    QColor iconColor = UiColors::dropdownText();
    QString trailingIcon;
    QColor trailingIconColor = UiColors::dropdownText();

    friend bool operator==(const DropdownEntry&, const DropdownEntry&) = default;
};

} // namespace velmoria
