/*
 * Measures the room a text needs by laying it out with Qt and adding up its lines. The font
 * overload wraps the font in a character format, the format overload builds a temporary document,
 * and both end in the document overload, which does the measuring. widthForHeight takes the same
 * path with an unlimited width.
 */
#include "foundation/PLTextGeometrics.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <memory>

namespace {

// Qt's layout works in fixed point; beyond this a dimension is as good as unlimited.
constexpr qreal unlimitedDimension = 1.0e7;

bool isUnlimited(qreal dimension)
{
    // The negated comparison also makes NaN count as unlimited.
    return !(dimension > 0) || dimension >= unlimitedDimension;
}

} // namespace

QSizeF sizeForWidth(const QTextDocument& document, qreal width, qreal height)
{
    if (document.isEmpty())
        return {};
    // Margin and text width are changed below, so a clone is measured and the caller's document
    // keeps its own.
    std::unique_ptr<QTextDocument> copy(document.clone());
    copy->setDocumentMargin(0);
    // A text width of -1 turns wrapping off, leaving only explicit breaks.
    copy->setTextWidth(isUnlimited(width) ? -1 : width);
    copy->documentLayout()->documentSize(); // lays the document out

    const bool limitHeight = !isUnlimited(height);
    // A block's length includes its separator, so an empty paragraph has length 1.
    const QTextBlock lastBlock = copy->lastBlock();
    // The empty paragraph after a final line break is not part of the used area.
    const bool skipLastBlock = lastBlock.length() <= 1 && lastBlock != copy->firstBlock();
    qreal usedWidth = 0;
    qreal usedHeight = 0;
    for (QTextBlock block = copy->firstBlock(); block.isValid(); block = block.next()) {
        if (skipLastBlock && block == lastBlock)
            break;
        const QTextLayout* layout = block.layout();
        const QRectF blockRect = copy->documentLayout()->blockBoundingRect(block);
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const qreal bottom = blockRect.top() + line.y() + line.height();
            if (limitHeight && bottom > height + 0.001)
                return QSizeF(usedWidth, usedHeight);
            usedWidth = std::max(usedWidth, line.x() + line.naturalTextWidth());
            usedHeight = bottom;
        }
    }
    return QSizeF(usedWidth, usedHeight);
}

QSizeF sizeForWidth(const QString& text, qreal width, qreal height, const QTextCharFormat& attributes)
{
    if (text.isEmpty())
        return {};
    QTextDocument document;
    // A format that sets neither family nor size leaves the document's own default font in place.
    if (attributes.hasProperty(QTextFormat::FontFamilies) || attributes.hasProperty(QTextFormat::FontPointSize)
        || attributes.hasProperty(QTextFormat::FontPixelSize))
        document.setDefaultFont(attributes.font());
    QTextCursor cursor(&document);
    cursor.insertText(text, attributes);
    return sizeForWidth(document, width, height);
}

QSizeF sizeForWidth(const QString& text, qreal width, qreal height, const QFont& font)
{
    QTextCharFormat attributes;
    attributes.setFont(font);
    return sizeForWidth(text, width, height, attributes);
}

qreal widthForHeight(const QString& text, const QFont& font, qreal height)
{
    return sizeForWidth(text, unlimitedDimension, height, font).width();
}
