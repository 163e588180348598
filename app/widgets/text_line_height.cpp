/*
 * Gives every block of a text document one proportional line height, and does so again when the
 * text, the document or the factor changes.
 */
#include "text_line_height.h"

#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace velmoria {

void TextLineHeight::setDocument(QQuickTextDocument* document)
{
    if (document == document_)
        return;
    // The old document must be cut off, or its later edits would still trigger apply().
    if (document_ && document_->textDocument())
        disconnect(document_->textDocument(), nullptr, this, nullptr);
    document_ = document;
    if (document_ && document_->textDocument()) {
        connect(document_->textDocument(), &QTextDocument::contentsChanged, this,
                &TextLineHeight::apply);
    }
    apply();
    emit changed();
}

void TextLineHeight::setLineHeight(double lineHeight)
{
    if (lineHeight == lineHeight_)
        return;
    lineHeight_ = lineHeight;
    apply();
    emit changed();
}

void TextLineHeight::apply()
{
    // Setting the format changes the document again.
    if (applying_ || !document_ || !document_->textDocument())
        return;
    applying_ = true;
    QTextCursor cursor(document_->textDocument());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    // Proportional heights are percentages, so a factor of 1.5 becomes 150. Merging a format with
    // this one property leaves the blocks' other settings alone.
    format.setLineHeight(lineHeight_ * 100.0, QTextBlockFormat::ProportionalHeight);
    cursor.mergeBlockFormat(format);
    applying_ = false;
}

} // namespace velmoria
