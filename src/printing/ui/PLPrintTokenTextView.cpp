/*
 * Edits rich text that contains print fields, at a zoom that changes the display but not the
 * stored sizes. Painting multiplies by the zoom and mouse positions are divided by it, so that the
 * text edit underneath works in unscaled coordinates throughout. Copying writes runs that pasting
 * can turn back into fields. When the focus leaves, a delayed check decides whether the edit is
 * over and tells the owner through a callback.
 */
#include "printing/ui/PLPrintTokenTextView.h"

#include "foundation/PLRTFReader.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"
#include "printing/PLAttributedText.h"
#include "printing/PLPrintTokenAttachmentCell.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTimer>

#include <cmath>

PLPrintTokenTextView::PLPrintTokenTextView(QWidget* parent)
    : QTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The wrap width comes from setZoom, not from the widget's size; this mode is what makes
    // setLineWrapColumnOrWidth count in pixels.
    setLineWrapMode(QTextEdit::FixedPixelWidth);
    setAcceptRichText(true);
    setUndoRedoEnabled(true);
    document()->setDocumentMargin(0);
    viewport()->setAutoFillBackground(false);
    // Has to happen before any token is inserted, so that the document's layout knows how to draw
    // one.
    PLPrintTokenAttachmentCell::registerWithDocument(document());
    // Text typed after a token is plain text: the format of the character before the cursor would make
    // every typed character a field of the same name.
    QObject::connect(this, &QTextEdit::currentCharFormatChanged, this, [this](const QTextCharFormat& format) {
        // Also ends the repetition: setting the plain format below can raise this signal again,
        // and the second round returns here.
        if (printFieldIdentifier(format).isEmpty() && !format.hasProperty(PLTextAttachmentProperty))
            return;
        QTextCursor cursor = textCursor();
        // With a selection, setCharFormat would change the selected text itself and strip its
        // tokens of their field names.
        if (cursor.hasSelection())
            return;
        QTextCharFormat plain = format;
        plain.clearProperty(PLPrintFieldIdentifierProperty);
        plain.clearProperty(PLTextAttachmentProperty);
        plain.clearProperty(QTextFormat::ObjectType);
        cursor.setCharFormat(plain);
        // textCursor() hands out a copy, so the new typing format counts only once the cursor is
        // given back.
        setTextCursor(cursor);
    });
    // The text edit asks for repaints in unscaled coordinates, which miss the right area once the
    // drawing is scaled; the whole viewport is updated instead.
    const auto repaint = [this] {
        if (scaled())
            viewport()->update();
    };
    QObject::connect(this, &QTextEdit::cursorPositionChanged, this, repaint);
    QObject::connect(this, &QTextEdit::selectionChanged, this, repaint);
    QObject::connect(this, &QTextEdit::textChanged, this, repaint);
}

void PLPrintTokenTextView::insertToken(const QString& identifier)
{
    QTextCursor cursor = textCursor();
    QTextCharFormat format;
    if (cursor.hasSelection()) {
        // A cursor at the start of the selection would report the character before it. Moving one
        // character on makes charFormat read the first selected one.
        QTextCursor first(document());
        first.setPosition(cursor.selectionStart());
        first.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        format = first.charFormat();
    } else {
        format = currentCharFormat();
    }
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    // Set after the removal and before the insertion, so that the token gets the format saved
    // above and not that of its new neighbour.
    cursor.setCharFormat(format);
    insertPrintField(cursor, identifier);
    cursor.endEditBlock();
    setTextCursor(cursor);
}

void PLPrintTokenTextView::setZoom(double zoom, double width)
{
    // Zero and negative zooms count as 1. Rounding turns 1.254 into 1.25 and 1.001 into exactly 1,
    // so that scaled() can compare without a tolerance.
    m_zoom = zoom > 0 ? std::round(zoom * 100) / 100 : 1.0;
    // A width of 500 at zoom 1.5 gives 333.33, laid out at 333; rounding down keeps the scaled
    // text inside the cell.
    setLineWrapColumnOrWidth(int(std::floor(width / m_zoom)));
    viewport()->update();
}

double PLPrintTokenTextView::layoutWidth() const
{
    return document()->textWidth();
}

// Offers two forms: plain text with each field written as its caption, for other programs, and the
// archived runs that insertRuns reads back. The caller owns the result.
QMimeData* PLPrintTokenTextView::createMimeDataFromSelection() const
{
    auto* data = new QMimeData;
    QTextDocument selection;
    // The selection goes through a temporary document because textRuns works on a document, not on
    // a cursor.
    QTextCursor(&selection).insertFragment(textCursor().selection());
    const QList<PLTextRun> runs = textRuns(selection);
    QString plain;
    for (const PLTextRun& run : runs) {
        const QString identifier = printFieldIdentifier(run.format);
        plain += identifier.isEmpty() ? run.text : PLPrintTokenAttachmentCell::caption(identifier);
    }
    // Attachments that are not fields leave a placeholder character that means nothing in plain
    // text.
    plain.remove(QChar::ObjectReplacementCharacter);
    data->setText(plain);
    data->setData(RunsMimeType, PLArchiveWriter::archivedData(archivedAttributedString(runs)));
    return data;
}

bool PLPrintTokenTextView::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasFormat(RunsMimeType) || source->hasFormat(QStringLiteral("text/rtf")) || source->hasColor()
        || QTextEdit::canInsertFromMimeData(source);
}

// Decodes everything before it touches the text, so unreadable data leaves the document and its
// selection as they were. The whole insertion is one undo step.
bool PLPrintTokenTextView::insertRuns(const QByteArray& data)
{
    const std::optional<QList<PLTextRun>> runs
        = runsOfArchivedAttributedString(PLArchiveReader::unarchivedObject(data));
    if (!runs)
        return false;
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    for (const PLTextRun& run : *runs) {
        QTextCharFormat format = run.format;
        // A field is made again from its name in the format of its own character; another attachment
        // keeps its stored form.
        if (!printFieldIdentifier(format).isEmpty())
            format.clearProperty(PLTextAttachmentProperty);
        const QStringList paragraphs = run.text.split(QLatin1Char('\n'));
        // A block is inserted before every part but the first: "ab\ncd" gives two paragraphs, and
        // "ab\n" gives "ab" and an empty part, which keeps the final break.
        for (qsizetype i = 0; i < paragraphs.size(); ++i) {
            if (i > 0)
                cursor.insertBlock();
            cursor.insertText(paragraphs.at(i), format);
        }
    }
    cursor.endEditBlock();
    setTextCursor(cursor);
    return true;
}

void PLPrintTokenTextView::insertFromMimeData(const QMimeData* source)
{
    // The private runs come first, because the other forms would lose the fields. If they cannot
    // be read, nothing is inserted and no other form is tried.
    if (source->hasFormat(RunsMimeType)) {
        if (!insertRuns(source->data(RunsMimeType)))
            QApplication::beep();
        return;
    }
    if (source->hasFormat(QStringLiteral("text/rtf"))) {
        // RTF that yields no document falls through to the colour and standard handling below.
        if (const std::unique_ptr<QTextDocument> rtf
            = PLRTFReader::documentWithRTFData(source->data(QStringLiteral("text/rtf")))) {
            textCursor().insertFragment(QTextDocumentFragment(rtf.get()));
            return;
        }
    }
    // A source that offers text as well is pasted as text; only a bare colour recolours.
    if (source->hasColor() && !source->hasText()) {
        QTextCharFormat colour;
        colour.setForeground(qvariant_cast<QColor>(source->colorData()));
        QTextCursor cursor = textCursor();
        cursor.mergeCharFormat(colour);
        // Reaches the typing format too, so that without a selection the colour applies to what is
        // typed next.
        mergeCurrentCharFormat(colour);
        return;
    }
    QTextEdit::insertFromMimeData(source);
}

void PLPrintTokenTextView::paintEvent(QPaintEvent* event)
{
    if (!scaled()) {
        QTextEdit::paintEvent(event);
        return;
    }
    // The layout is in paper points; the screen shows it at the zoom.
    QPainter painter(viewport());
    painter.scale(m_zoom, m_zoom);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    // Position -1 draws no text cursor while the editor lacks the focus.
    context.cursorPosition = hasFocus() ? textCursor().position() : -1;
    if (textCursor().hasSelection()) {
        QAbstractTextDocumentLayout::Selection selection;
        selection.cursor = textCursor();
        selection.format.setBackground(palette().brush(QPalette::Highlight));
        selection.format.setForeground(palette().brush(QPalette::HighlightedText));
        context.selections.append(selection);
    }
    document()->documentLayout()->draw(&painter, context);
}

// Only the local position is converted: at zoom 1.5, a click at 150 lands at 100 in the layout.
// Scene and global positions still describe the screen.
QMouseEvent PLPrintTokenTextView::unscaledEvent(const QMouseEvent* event) const
{
    const QPointF local = event->position() / m_zoom;
    return QMouseEvent(event->type(), local, event->scenePosition(), event->globalPosition(), event->button(),
        event->buttons(), event->modifiers(), event->pointingDevice());
}

// All four mouse handlers work alike: at zoom 1 the event passes through unchanged, otherwise the
// base class gets a converted copy.
void PLPrintTokenTextView::mousePressEvent(QMouseEvent* event)
{
    if (!scaled()) {
        QTextEdit::mousePressEvent(event);
        return;
    }
    QMouseEvent unscaled = unscaledEvent(event);
    QTextEdit::mousePressEvent(&unscaled);
}

void PLPrintTokenTextView::mouseMoveEvent(QMouseEvent* event)
{
    if (!scaled()) {
        QTextEdit::mouseMoveEvent(event);
        return;
    }
    QMouseEvent unscaled = unscaledEvent(event);
    QTextEdit::mouseMoveEvent(&unscaled);
}

void PLPrintTokenTextView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!scaled()) {
        QTextEdit::mouseReleaseEvent(event);
        return;
    }
    QMouseEvent unscaled = unscaledEvent(event);
    QTextEdit::mouseReleaseEvent(&unscaled);
}

void PLPrintTokenTextView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!scaled()) {
        QTextEdit::mouseDoubleClickEvent(event);
        return;
    }
    QMouseEvent unscaled = unscaledEvent(event);
    QTextEdit::mouseDoubleClickEvent(&unscaled);
}

void PLPrintTokenTextView::focusOutEvent(QFocusEvent* event)
{
    QTextEdit::focusOutEvent(event);
    // A menu of the editor or of the format bar takes the focus only for a moment.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    // Where the focus went is known once it arrived.
    QPointer<PLPrintTokenTextView> self(this);
    // Each test in the timer looks for a reason to keep the edit open, and focusLost runs only if
    // none is found. The weak pointer covers an editor destroyed in the meantime.
    QTimer::singleShot(0, this, [self] {
        if (!self || self->hasFocus())
            return;
        QWidget* focus = QApplication::focusWidget();
        if (focus && (focus == self || self->isAncestorOf(focus)))
            return;
        // The focus widget can be null here, for instance when another program is active, so the
        // callback must accept null, as PLPrintTextFormatBar::ownsWidget does.
        if (self->isHelperWidget
            && (self->isHelperWidget(focus) || self->isHelperWidget(QApplication::activeModalWidget())))
            return;
        if (QApplication::activePopupWidget())
            return;
        if (self->focusLost)
            self->focusLost();
    });
}

void PLPrintTokenTextView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu(event->pos());
    if (extendContextMenu)
        extendContextMenu(menu);
    // popup() returns at once while the menu is still open, so the menu has to delete itself on
    // closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
