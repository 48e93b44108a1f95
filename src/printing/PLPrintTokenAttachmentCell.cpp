/*
 * Shows the print fields of a QTextDocument as small captioned boxes. Once registerWithDocument
 * has installed a handler on the document's layout, Qt calls intrinsicSize to reserve room for a
 * field and drawObject to paint it. Both read the identifier and font from the character format
 * and go through metrics(), so the reserved width and the painted box agree.
 */
#include "printing/PLPrintTokenAttachmentCell.h"

#include "platform/PLLocalizedString.h"
#include "printing/PLAttributedText.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>

#include <cmath>
#include <cstring>

PLPrintTokenAttachmentCell::PLPrintTokenAttachmentCell(QObject* parent)
    : QObject(parent)
{ }

// The lookup key is the identifier plus a suffix: "Title" is looked up as "TitleCaption".
QString PLPrintTokenAttachmentCell::caption(const QString& identifier)
{
    return PLLocalizedString(QStringLiteral("PLPrintPreviewViewStrings"), identifier + QStringLiteral("Caption"));
}

// With a font ascent of 12.5 and descent of 3.4, the box reaches 3 + 2 = 5 below the baseline and
// 15.9 - 5 = 10.9 above it. The part above is held at zero for very small fonts. An empty
// identifier gets a box as wide as the line is high.
PLPrintTokenAttachmentCell::Metrics PLPrintTokenAttachmentCell::metrics(const QString& identifier, const QFont& font)
{
    const QFontMetricsF fm(font);
    Metrics m;
    // The box is as high as a line of the caption and sits lower than the text by two points, so that the
    // caption's baseline lines up with the text around it.
    m.descent = std::floor(fm.descent()) + BaselineDrop;
    m.ascent = std::max(0.0, fm.ascent() + fm.descent() - m.descent);
    m.width = identifier.isEmpty() ? fm.height() : fm.horizontalAdvance(caption(identifier)) + HorizontalPadding;
    return m;
}

// Can be called repeatedly: a layout that already has a handler for this type keeps it. Handlers
// belong to the layout, so a document given a new layout must be registered again.
void PLPrintTokenAttachmentCell::registerWithDocument(QTextDocument* document)
{
    if (!document)
        return;
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    if (layout->handlerForObject(PLPrintFieldObjectType))
        return;
    // The layout does not own its handlers: the document does.
    layout->registerHandler(PLPrintFieldObjectType, new PLPrintTokenAttachmentCell(document));
}

QColor PLPrintTokenAttachmentCell::boxColor()
{
    return QColor(0xc8, 0xdc, 0xf8);
}

QSizeF PLPrintTokenAttachmentCell::intrinsicSize(QTextDocument*, int, const QTextFormat& format)
{
    // Inline objects stand on the baseline: the size is the part above it, the drawing reaches below.
    const QTextCharFormat character = format.toCharFormat();
    const Metrics m = metrics(printFieldIdentifier(character), character.font());
    return { m.width, m.ascent };
}

void PLPrintTokenAttachmentCell::drawObject(
    QPainter* painter, const QRectF& rect, QTextDocument*, int, const QTextFormat& format)
{
    const QTextCharFormat character = format.toCharFormat();
    const QString identifier = printFieldIdentifier(character);
    const QFont font = character.font();
    const Metrics m = metrics(identifier, font);
    // The rectangle has the height intrinsicSize returned, so its bottom is the baseline and the
    // box extends below it.
    const double baseline = rect.bottom();
    const QRectF box(rect.x(), baseline - m.ascent, m.width, m.ascent + m.descent);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    QPainterPath path;
    path.addRoundedRect(box, 2, 2);
    painter->fillPath(path, boxColor());
    if (!identifier.isEmpty()) {
        painter->setFont(font);
        painter->setPen(
            character.hasProperty(QTextFormat::ForegroundBrush) ? character.foreground().color() : QColor(Qt::black));
        const QFontMetricsF fm(font);
        // In the example at metrics(), a baseline at 100 puts the box top at 89.1 and the
        // caption's baseline at 89.1 - 1 + 12.5 = 100.6, within a point of the surrounding text.
        // Of the six points of padding, two fall on the left.
        painter->drawText(QPointF(box.x() + 2, box.y() - 1 + fm.ascent()), caption(identifier));
    }
    painter->restore();
}

// The interface is the second base class, so the cast has to adjust the pointer before it becomes
// void*; a bare this would give the QObject's address.
void* PLPrintTokenAttachmentCell::qt_metacast(const char* name)
{
    if (name && std::strcmp(name, qobject_interface_iid<QTextObjectInterface*>()) == 0)
        return static_cast<QTextObjectInterface*>(this);
    return QObject::qt_metacast(name);
}
