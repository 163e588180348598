#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QtQml/qqmlregistration.h>

namespace velmoria {

// The line height of an editable text's document, as a multiple of the font's own: a text edit
// has no line height of its own, so every block of its document takes it, again after each
// change of the text.
class TextLineHeight : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickTextDocument* document READ document WRITE setDocument NOTIFY changed)
    Q_PROPERTY(double lineHeight READ lineHeight WRITE setLineHeight NOTIFY changed)

public:
    using QObject::QObject;

    QQuickTextDocument* document() const { return document_; }
    void setDocument(QQuickTextDocument* document);
    double lineHeight() const { return lineHeight_; }
    void setLineHeight(double lineHeight);

signals:
    void changed();

private:
    void apply();

    QPointer<QQuickTextDocument> document_;
    double lineHeight_ = 1.0;
    bool applying_ = false;
};

} // namespace velmoria
