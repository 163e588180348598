#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace velmoria {

// The one-line field of a save-name dialog: the text as typed, the label, the hint shown while it
// is empty and an optional note beneath (empty for none). The dialog that shows it reads the name
// through `name`.
class SaveNameField : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen that asks for a save name")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString label READ label CONSTANT)
    Q_PROPERTY(QString hint READ hint CONSTANT)
    Q_PROPERTY(QString note READ note CONSTANT)

public:
    SaveNameField(QString text, QString label, QString hint, QString note = {},
                  QObject* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    QString label() const { return label_; }
    QString hint() const { return hint_; }
    QString note() const { return note_; }

    // The text without its leading and trailing spaces, ideographic ones included; none when
    // nothing else is left, since a record with a blank name could never be told apart.
    std::optional<QString> name() const;

signals:
    void textChanged();

private:
    QString text_;
    QString label_;
    QString hint_;
    QString note_;
};

} // namespace velmoria
