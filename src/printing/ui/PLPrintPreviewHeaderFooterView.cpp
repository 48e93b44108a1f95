/*
 * Shows and edits the text cells and the image of a page's header, footer or legend. The print
 * settings hold the data; printInfoDidChange() reads image, cell count, zoom and borders from them
 * and then rebuilds the display texts and the layout that painting and hit testing share. A click
 * on a cell lays a token editor over it, and endEditing() writes the result back as an undoable
 * step when the text differs. Image changes also go to the settings and are read back from there.
 * Two animations fade the dividers between cells while the mouse is over the page.
 */
#include "printing/ui/PLPrintPreviewHeaderFooterView.h"

#include "foundation/PLImage.h"
#include "model/project/PLApplicationValues.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "printing/PLAttributedText.h"
#include "printing/PLPrintInfo.h"
#include "printing/PLPrintTokenAttachmentCell.h"
#include "printing/ui/PLPrintImageDrop.h"
#include "printing/ui/PLPrintPreviewPageController.h"
#include "printing/ui/PLPrintTextFormatBar.h"
#include "printing/ui/PLPrintTokenTextView.h"
#include "printing/views/PLPrintView.h"
#include "styles/PLCellStyle.h"
#include "styles/PLStyleTypes.h"
#include "styles/PLTextAttributes.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVariantAnimation>

#include <cmath>

namespace {

QCursor disappearingItemCursor()
{
    return QCursor(QIcon(QStringLiteral(":/images/PLDisappearingItemCursor.svg")).pixmap(QSize(24, 24)), 12, 12);
}

/// Writes a text of the settings and registers the inverse with the text it replaced, so that undo and
/// redo of an edit alternate; the area redraws its display texts when it is still there.
void applyTextStep(const std::weak_ptr<PLPrintInfo>& weak, PLPrintInfo::Text which, const QList<PLTextRun>& runs,
    const QPointer<PLPrintPreviewHeaderFooterView>& area, const QString& actionName)
{
    // The undo step holds the settings weakly, so it does not keep them alive and does nothing
    // once they are gone.
    const std::shared_ptr<PLPrintInfo> info = weak.lock();
    if (!info)
        return;
    QTextDocument* text = info->text(which);
    // Read before setTextRuns() overwrites it, because the inverse needs the old text. After an
    // edit from A to B the registered step writes A, and running that step registers one that
    // writes B.
    const QList<PLTextRun> current = textRuns(*text);
    if (info->registerUndo()) {
        info->undoManager()->registerUndo(info.get(),
            [weak, which, current, area, actionName] { applyTextStep(weak, which, current, area, actionName); });
        info->undoManager()->setActionName(actionName);
    }
    setTextRuns(*text, runs);
    if (area)
        area->reloadTexts();
}

QTextCharFormat standardTextFormat(const PLPrintView* view)
{
    const PLProject* project = view ? view->project() : nullptr;
    const QString family = project ? project->fontFamily() : interfaceFontFamily();
    // The format comes from the default header style in the project's font, or in the interface
    // font without a project. If there is no such style, an empty format is returned.
    if (const PLCellStylePtr style
        = PLCellStyle::defaultStyleForEntryType(PLHeaderStyleType, QStringLiteral("PLThemeLight"), family))
        return style->textAttributes().character;
    return {};
}

} // namespace

PLPrintPreviewHeaderFooterView::PLPrintPreviewHeaderFooterView(
    PLPrintPreviewPageController* controller, int viewType, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_viewType(viewType)
{
    setAcceptDrops(true);
    setFocusPolicy(Qt::ClickFocus);
    // The widget is not erased before painting, so paintArea() starts by filling all of it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The area is paper: it keeps the light palette in any appearance.
    QPalette light;
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::Window, Qt::white);
    light.setColor(QPalette::Text, Qt::black);
    light.setColor(QPalette::WindowText, Qt::black);
    setPalette(light);
    m_textFrameColor = borderColor;
    // The dividers start fully transparent; fadeProgress() raises the alpha from here.
    m_textFrameColor.setAlphaF(0);
    m_fadeIn = new QVariantAnimation(this);
    m_fadeIn->setDuration(FadeInMilliseconds);
    m_fadeIn->setEasingCurve(QEasingCurve::InOutQuad);
    m_fadeIn->setStartValue(0.0);
    m_fadeIn->setEndValue(1.0);
    QObject::connect(m_fadeIn, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { fadeProgress(value.toDouble(), true); });
    m_fadeOut = new QVariantAnimation(this);
    m_fadeOut->setDuration(FadeOutMilliseconds);
    m_fadeOut->setEasingCurve(QEasingCurve::InOutQuad);
    m_fadeOut->setStartValue(0.0);
    m_fadeOut->setEndValue(1.0);
    QObject::connect(m_fadeOut, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { fadeProgress(value.toDouble(), false); });
    // The flag stays set until the fade-out has run to its end, because paintArea() draws the
    // dividers only while it is set. Qt does not emit finished when an animation is stopped early,
    // so setMouseOverPage() clears the flag itself in that case.
    QObject::connect(m_fadeOut, &QVariantAnimation::finished, this, [this] { m_mouseOverPage = false; });
}

PLPrintPreviewHeaderFooterView::~PLPrintPreviewHeaderFooterView()
{
    m_fadeIn->stop();
    m_fadeOut->stop();
    // An open edit has nowhere to go any more.
    delete m_editor.data();
}

PLPrintView* PLPrintPreviewHeaderFooterView::printView() const
{
    return m_controller ? m_controller->printView() : nullptr;
}

std::shared_ptr<PLPrintInfo> PLPrintPreviewHeaderFooterView::settings() const
{
    PLPrintView* view = printView();
    return view ? view->config() : nullptr;
}

// Gives the settings' own document and not a copy, or null without settings or when the area has
// no text for that cell. Area and cell count together pick the text, so m_fieldCount has to be
// current.
QTextDocument* PLPrintPreviewHeaderFooterView::settingsTextForCell(int index) const
{
    const std::shared_ptr<PLPrintInfo> info = settings();
    if (!info)
        return nullptr;
    const std::optional<PLPrintInfo::Text> which = printTextForCell(area(), m_fieldCount, index);
    return which ? info->text(*which) : nullptr;
}

Qt::Alignment PLPrintPreviewHeaderFooterView::alignmentForCellAtIndex(int index) const
{
    return printAlignmentForCell(area(), m_fieldCount, index);
}

// Null for an index outside 0 to 2 and for a cell that has no text at present.
const QTextDocument* PLPrintPreviewHeaderFooterView::displayText(int index) const
{
    return index >= 0 && index < 3 ? m_displayTexts[size_t(index)].get() : nullptr;
}

void PLPrintPreviewHeaderFooterView::reloadTexts()
{
    PLPrintView* view = printView();
    for (int i = 0; i < 3; ++i) {
        const QTextDocument* text = i < m_fieldCount ? settingsTextForCell(i) : nullptr;
        // Each display text is made anew from the settings' text by the print view. Slots from
        // m_fieldCount on are emptied, so a smaller cell count leaves no old text behind.
        m_displayTexts[size_t(i)] = view && text ? view->textStorageForDisplayPrintFields(*text) : nullptr;
    }
    update();
}

// Takes the area's whole state over from the settings. Without settings the zoom falls back to 1,
// and cells and image are dropped.
void PLPrintPreviewHeaderFooterView::printInfoDidChange()
{
    const std::shared_ptr<PLPrintInfo> info = settings();
    m_scaleFactor = info ? info->uiScaleFactor() : 1.0;
    m_fieldCount = info ? printTextAreaCellCount(area(), *info) : 0;
    m_image = QImage();
    m_imageRight = false;
    if (info) {
        const PLImagePtr* image = nullptr;
        PLPrintImagePosition position = PLPrintImagePosition::None;
        switch (area()) {
        case PLPrintTextArea::Header:
            image = &info->headerImage();
            position = info->headerImageType();
            // The header leaves its bottom edge alone and the footer its top edge, the sides
            // facing the page content. The legend does not touch the border flags.
            drawLeftBorder = drawTopBorder = drawRightBorder = info->drawsHeaderBorder();
            break;
        case PLPrintTextArea::Footer:
            image = &info->footerImage();
            position = info->footerImageType();
            drawLeftBorder = drawBottomBorder = drawRightBorder = info->drawsFooterBorder();
            break;
        case PLPrintTextArea::Legend:
            image = &info->legendImage();
            position = info->legendImageType();
            break;
        }
        if (image && *image)
            m_image = (*image)->image();
        m_imageRight = position == PLPrintImagePosition::Right;
    }
    // Both steps use the cell count, zoom and image set above, so they come last.
    reloadTexts();
    tile();
}

void PLPrintPreviewHeaderFooterView::tile()
{
    // The editor was placed by the old layout, so an open edit is ended, and a changed text
    // stored, before the cells move.
    abortEditing();
    PLPrintHeaderCellLayoutInput input;
    input.bounds = QRectF(rect());
    input.imageSize = m_image.isNull() ? QSizeF() : QSizeF(m_image.size());
    input.imageRight = m_imageRight;
    input.zoom = m_scaleFactor;
    // Without a print view there are no cells, and therefore nothing to click or paint.
    input.cellCount = printView() ? m_fieldCount : 0;
    m_layout = printHeaderCellLayout(input);
    update();
}

void PLPrintPreviewHeaderFooterView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    tile();
}

void PLPrintPreviewHeaderFooterView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintArea(painter);
}

// Paints from back to front: background, image, texts, border, dividers and last the grey veil of
// an empty page. The border and divider paths are collected first and stroked after the texts, so
// no text covers them.
void PLPrintPreviewHeaderFooterView::paintArea(QPainter& painter)
{
    const QRectF bounds(rect());
    painter.fillRect(bounds, backgroundColor);
    if (!m_image.isNull() && !m_layout.imageRect.isEmpty()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(m_layout.imageRect, m_image);
    }
    QPainterPath border;
    const double x = bounds.x();
    const double y = bounds.y();
    const double w = bounds.width();
    const double h = bounds.height();
    if (drawLeftBorder) {
        // Half a point inwards, so that the line stays inside the widget.
        border.moveTo(x + 0.5, y + 0.5);
        border.lineTo(x + 0.5, y + h - 0.5);
    }
    if (drawRightBorder) {
        border.moveTo(x + w - 0.5, y + 0.5);
        border.lineTo(x + w - 0.5, y + h - 0.5);
    }
    if (drawTopBorder) {
        border.moveTo(x + 0.5, y + 0.5);
        border.lineTo(x + w - 0.5, y + 0.5);
    }
    if (drawBottomBorder) {
        border.moveTo(x + 0.5, y + h - 0.5);
        border.lineTo(x + w - 0.5, y + h - 0.5);
    }
    QPainterPath dividers;
    if (printView() && m_layout.count > 0) {
        const QRectF& tcr = m_layout.textContainerRect;
        for (const double at : m_layout.dividers) {
            dividers.moveTo(at, tcr.top());
            dividers.lineTo(at, tcr.bottom());
        }
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Rounded to two decimals, as startEditing() does, so that a text keeps its size when its
    // editor opens: 1.3333 becomes 1.33 in both places.
    const double z = std::round(m_scaleFactor * 100) / 100;
    for (int i = 0; i < m_layout.count; ++i) {
        // The editor lies over this cell and shows its text, so painting it here would show it
        // twice.
        if (m_editor && i == m_currentCell)
            continue;
        QTextDocument* text = m_displayTexts[size_t(i)].get();
        if (!text || text->isEmpty())
            continue;
        QRectF frame = m_layout.cells[size_t(i)];
        painter.save();
        if (z != 1 && z > 0) {
            painter.scale(z, z);
            // The painter is scaled, so the frame is divided by the same factor. A cell 300 wide
            // at zoom 1.5 is laid out 200 wide and drawn 300 wide, and its lines break as they do
            // at zoom 1.
            frame = QRectF(frame.x() / z, frame.y() / z, frame.width() / z, frame.height() / z);
        }
        text->setDocumentMargin(0);
        text->setTextWidth(frame.width());
        painter.translate(frame.topLeft());
        // Text that does not fit is cut off at the cell instead of running into its neighbour.
        painter.setClipRect(QRectF(QPointF(0, 0), frame.size()));
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = palette();
        text->documentLayout()->draw(&painter, context);
        painter.restore();
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    const std::shared_ptr<PLPrintInfo> info = settings();
    if (info && info->printBorderType() != PLPrintBorderType::None && !border.isEmpty()) {
        // The background colour is stroked first, so that image or text underneath does not mix
        // into the thin line.
        painter.strokePath(border, QPen(backgroundColor, 0.5));
        painter.strokePath(border, QPen(borderColor, 0.5));
    }
    if (m_mouseOverPage && !dividers.isEmpty()) {
        painter.strokePath(dividers, QPen(backgroundColor, 0.25));
        // The colour carries the current alpha of the fade.
        painter.strokePath(dividers, QPen(m_textFrameColor, 0.25));
    }
    PLPrintView* view = printView();
    if (info && view && !info->printEmptyPages() && view->isCurrentPageEmpty()) {
        // Drawn last, so that it dims image, texts and lines alike on an empty page that will not
        // be printed.
        QColor grey = QColor::fromRgbF(0.7f, 0.7f, 0.7f, 0.3f);
        painter.fillRect(bounds, grey);
    }
}

// Images

void PLPrintPreviewHeaderFooterView::setImage(const QImage& image)
{
    m_image = image;
    const std::shared_ptr<PLPrintInfo> info = settings();
    // Without settings the image is kept in this area alone, until printInfoDidChange() next
    // resets it.
    if (!info)
        return;
    const PLImagePtr stored = image.isNull() ? nullptr : PLImage::imageWithImage(image);
    // A new image goes to the left, even if the one it replaces stood on the right. A null image
    // stores no image and the position None, which is how an image is removed.
    const PLPrintImagePosition position = image.isNull() ? PLPrintImagePosition::None : PLPrintImagePosition::Left;
    switch (area()) {
    case PLPrintTextArea::Header:
        info->setHeaderImage(stored, position);
        break;
    case PLPrintTextArea::Footer:
        info->setFooterImage(stored, position);
        break;
    case PLPrintTextArea::Legend:
        info->setLegendImage(stored, position);
        break;
    }
    // Reads the stored image back and lays the cells out again, since the image takes part in the
    // layout.
    printInfoDidChange();
}

bool PLPrintPreviewHeaderFooterView::dropImage(const QMimeData* data)
{
    QString error;
    const QImage image = printImageFromDrop(data, &error);
    if (image.isNull()) {
        QApplication::beep();
        return false;
    }
    setImage(image);
    return true;
}

void PLPrintPreviewHeaderFooterView::dragEnterEvent(QDragEnterEvent* event)
{
    // Looks at what is offered without decoding it, as this runs while the drag is still going on.
    if (printImageDropIsAcceptable(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void PLPrintPreviewHeaderFooterView::dragMoveEvent(QDragMoveEvent* event)
{
    if (printImageDropIsAcceptable(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void PLPrintPreviewHeaderFooterView::dropEvent(QDropEvent* event)
{
    // The image is decoded here for the first time; if that fails, the drop is refused and
    // dropImage() has beeped.
    if (dropImage(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
    update();
}

void PLPrintPreviewHeaderFooterView::showRemovalFade(const QPoint& at)
{
    // A short non-blocking fade of the removed image where it was let go.
    if (m_image.isNull() || !window())
        return;
    // A child of the window and not of this area, since the image is let go outside the image's
    // rectangle and often outside the area.
    auto* label = new QLabel(window());
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setPixmap(QPixmap::fromImage(m_image.scaled(QSize(48, 48), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    label->adjustSize();
    // The release point is mapped through global to window coordinates, and half the label's size
    // is taken off to centre it there.
    label->move(window()->mapFromGlobal(mapToGlobal(at)) - QPoint(label->width() / 2, label->height() / 2));
    label->show();
    auto* fade = new QVariantAnimation(label);
    fade->setDuration(250);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    QObject::connect(fade, &QVariantAnimation::valueChanged, label, [label](const QVariant& value) {
        label->setWindowOpacity(value.toDouble());
        label->setVisible(value.toDouble() > 0.05);
    });
    QObject::connect(fade, &QVariantAnimation::finished, label, &QObject::deleteLater);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

// Mouse and keys

void PLPrintPreviewHeaderFooterView::mousePressEvent(QMouseEvent* event)
{
    // The open edit is stored under m_currentCell, so it has to end before that index is reset
    // below.
    endEditing();
    setFocus(Qt::MouseFocusReason);
    m_currentCell = -1;
    m_imageSelected = false;
    const QPointF at = event->position();
    // The image is tested before the cells. A press on it both selects it for the delete keys and
    // starts a drag that can remove it.
    if (event->button() == Qt::LeftButton && m_layout.imageRect.contains(at)) {
        m_imageSelected = true;
        m_trackingImage = true;
        setCursor(Qt::ArrowCursor);
        update();
        return;
    }
    for (int i = 0; i < m_layout.count; ++i) {
        if (m_layout.cells[size_t(i)].contains(at)) {
            m_currentCell = i;
            startEditing(event);
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

void PLPrintPreviewHeaderFooterView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_trackingImage) {
        // The cursor announces what letting go would do: outside the image's rectangle the image
        // is removed, inside it stays.
        setCursor(m_layout.imageRect.contains(event->position()) ? QCursor(Qt::ArrowCursor) : disappearingItemCursor());
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void PLPrintPreviewHeaderFooterView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_trackingImage) {
        m_trackingImage = false;
        setCursor(Qt::ArrowCursor);
        // Letting go inside the rectangle is a plain click and leaves the image selected.
        if (!m_layout.imageRect.contains(event->position())) {
            showRemovalFade(event->position().toPoint());
            m_imageSelected = false;
            setImage(QImage());
        }
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void PLPrintPreviewHeaderFooterView::keyPressEvent(QKeyEvent* event)
{
    const bool deleting = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    // The keys act on the image only after a click has selected it; other keys go on to the base
    // class.
    if (deleting && m_imageSelected) {
        // The image goes from the settings, not only from the area, so that it does not come back later.
        m_imageSelected = false;
        setImage(QImage());
        return;
    }
    QWidget::keyPressEvent(event);
}

// Editing

void PLPrintPreviewHeaderFooterView::startEditing(QMouseEvent* event)
{
    // One editor at a time, and only for a cell of the current layout. Callers must check m_editor
    // afterwards, since this can return without opening one.
    if (m_editor || m_currentCell < 0 || m_currentCell >= m_layout.count)
        return;
    QTextDocument* text = settingsTextForCell(m_currentCell);
    if (!text)
        return;
    const QRectF frame = m_layout.cells[size_t(m_currentCell)];
    const double z = std::round(m_scaleFactor * 100) / 100;
    // The text as it was before the edit, which endEditing() compares with to tell whether
    // anything changed.
    m_oldValue = std::make_unique<QTextDocument>();
    copyText(*text, *m_oldValue);

    auto* editor = new PLPrintTokenTextView(this);
    m_editor = editor;
    editor->setPalette(palette());
    editor->setAutoFillBackground(true);
    QPalette editorPalette = palette();
    editorPalette.setColor(QPalette::Base, backgroundColor);
    editor->setPalette(editorPalette);
    editor->setGeometry(frame.toAlignedRect());
    editor->setZoom(z, frame.width());
    editor->setScaleFactor(1);
    copyText(*text, *editor->document());
    // Loading the text counts as a change to the editor's document. Without this, undo inside the
    // editor could take the loaded text away.
    editor->document()->clearUndoRedoStacks();
    const QTextCharFormat standard = standardTextFormat(printView());
    QTextCursor cursor(editor->document());
    if (text->isEmpty()) {
        QTextBlockFormat block;
        // An empty text has no characters to carry a format, so the cell's alignment and the
        // standard font are set on the block for what is typed next.
        block.setAlignment(alignmentForCellAtIndex(m_currentCell));
        cursor.setBlockFormat(block);
        cursor.setBlockCharFormat(standard);
        cursor.setCharFormat(standard);
    } else {
        cursor.movePosition(QTextCursor::End);
    }
    editor->setTextCursor(cursor);
    if (text->isEmpty())
        editor->setCurrentCharFormat(standard);
    editor->extendContextMenu = [this](QMenu* menu) { buildEditorMenu(menu); };
    // Names the format bar's widgets as part of the edit, so that the editor can tell a click
    // there from leaving the cell.
    editor->isHelperWidget = [this](QWidget* widget) {
        PLPrintTextFormatBar* bar = m_controller ? m_controller->textFormatContainer() : nullptr;
        return bar && bar->ownsWidget(widget);
    };
    editor->focusLost = [this] { endEditing(); };
    editor->show();
    editor->setFocus(Qt::MouseFocusReason);
    if (PLPrintTextFormatBar* bar = m_controller ? m_controller->textFormatContainer() : nullptr) {
        bar->setEditor(editor);
        bar->show();
    }
    // The press that opened the editor went to this widget, so it is repeated in the editor to put
    // the caret where the user clicked. It needs the geometry and zoom set above. A call without
    // an event, as from insertToken(), skips this.
    if (event && event->button() == Qt::LeftButton && event->type() == QEvent::MouseButtonPress) {
        const QPointF local = editor->viewport()->mapFrom(this, event->position());
        QMouseEvent press(QEvent::MouseButtonPress, local, event->scenePosition(), event->globalPosition(),
            event->button(), event->buttons(), event->modifiers(), event->pointingDevice());
        QApplication::sendEvent(editor->viewport(), &press);
        // The real release goes to this widget, which took the press, so the editor is sent one of
        // its own and does not stay in a drag selection.
        QMouseEvent release(QEvent::MouseButtonRelease, local, event->scenePosition(), event->globalPosition(),
            event->button(), Qt::NoButton, event->modifiers(), event->pointingDevice());
        QApplication::sendEvent(editor->viewport(), &release);
    }
    update();
}

void PLPrintPreviewHeaderFooterView::endEditing()
{
    // Hiding the editor moves the focus and can lead back here; the flag makes such an inner call
    // return at once.
    if (m_ending)
        return;
    m_ending = true;
    if (PLPrintTokenTextView* editor = m_editor) {
        // The editor is detached and its callbacks are cleared before it is hidden, so that the
        // loss of focus this causes starts nothing.
        m_editor = nullptr;
        editor->focusLost = nullptr;
        editor->isHelperWidget = nullptr;
        editor->hide();
        // Taken while the editor still exists, together with the comparison, because the step
        // below works on these runs and not on the editor's document.
        const QList<PLTextRun> edited = textRuns(*editor->document());
        const bool changed = m_oldValue && !sameText(*editor->document(), *m_oldValue);
        const std::shared_ptr<PLPrintInfo> info = settings();
        // Cell index and cell count decide which text of the settings is written, so both must
        // still be those the edit was opened with.
        const std::optional<PLPrintInfo::Text> which = printTextForCell(area(), m_fieldCount, m_currentCell);
        editor->document()->clearUndoRedoStacks();
        // Deleted later and not now, since this call can come from the editor's own focusLost.
        editor->deleteLater();
        // A click into a cell that changes nothing is no edit: no undo step, nothing for Done to store.
        if (changed && info && which) {
            applyTextStep(info, *which, edited, this,
                PLLocalizedString(QStringLiteral("PLUndoActionStrings"), printTextEditActionKey(area())));
        }
        m_oldValue.reset();
        // The cell is painted from its display text again now that the editor is gone, also when
        // nothing changed.
        reloadTexts();
        update();
    }
    if (PLPrintTextFormatBar* bar = m_controller ? m_controller->textFormatContainer() : nullptr) {
        // The bar must not keep pointing at an editor that is about to be deleted. This also runs
        // when no edit was open.
        bar->setEditor(nullptr);
        bar->hide();
    }
    m_ending = false;
}

// Ends the edit just as endEditing() does, so changed text is stored and not discarded. The result
// tells whether an edit was open.
bool PLPrintPreviewHeaderFooterView::abortEditing()
{
    const bool open = m_editor != nullptr;
    if (open)
        endEditing();
    return open;
}

void PLPrintPreviewHeaderFooterView::insertToken(const QString& identifier)
{
    PLPrintView* view = printView();
    // An identifier the print view does not know as a print field is ignored.
    if (!view || !view->isPrintFieldIdentifier(identifier))
        return;
    // With no cell chosen yet, the token goes into the first one.
    if (m_currentCell < 0)
        m_currentCell = 0;
    if (!m_editor) {
        startEditing(nullptr);
        if (m_editor) {
            // A newly opened editor gets the token before its existing text, while in an editor
            // already open it goes in at the caret.
            QTextCursor start(m_editor->document());
            start.movePosition(QTextCursor::Start);
            m_editor->setTextCursor(start);
        }
    }
    // Checked again because startEditing() opens nothing when the area has no cells or no text.
    if (m_editor)
        m_editor->insertToken(identifier);
}

void PLPrintPreviewHeaderFooterView::buildEditorMenu(QMenu* menu)
{
    const auto text = [](const char* key) {
        return PLLocalizedString(QStringLiteral("PLPrintPreviewViewStrings"), QLatin1String(key));
    };
    // The actions hold a guarded pointer, so one chosen after the editor is gone does nothing.
    QPointer<PLPrintTokenTextView> editor = m_editor;
    // Both submenus are children of the given menu and are deleted with it.
    auto* insert = new QMenu(text("InsertField"), menu);
    auto* tokens = insert->addMenu(text("Token"));
    for (const QString& name : PLPrintInfo::printFieldNames()) {
        tokens->addAction(PLPrintTokenAttachmentCell::caption(name), menu, [editor, name] {
            if (editor)
                editor->insertToken(name);
        });
    }
    auto* format = new QMenu(text("Text"), menu);
    auto* alignments = format->addMenu(text("Text"));
    const std::pair<const char*, Qt::Alignment> items[] = { { "AlignLeft", Qt::AlignLeft },
        { "Center", Qt::AlignHCenter }, { "Justify", Qt::AlignJustify }, { "AlignRight", Qt::AlignRight } };
    for (const auto& [key, alignment] : items) {
        alignments->addAction(text(key), menu, [editor, alignment] {
            if (editor)
                editor->setAlignment(alignment);
        });
    }
    // After the standard edit actions: Linux has no Font item to place them by.
    menu->addSeparator();
    menu->addMenu(insert);
    menu->addMenu(format);
}

// Dividers

void PLPrintPreviewHeaderFooterView::setMouseOverPage(bool over)
{
    const bool fadingOut = m_fadeOut->state() == QAbstractAnimation::Running;
    const bool fadingIn = m_fadeIn->state() == QAbstractAnimation::Running;
    // Nothing to do when the wanted fade already runs or the wanted state is already reached.
    // During a fade-out m_mouseOverPage is still true, so the flag counts as the state only when
    // no fade-out is running; otherwise the mouse coming back would be ignored.
    if ((!over && fadingOut) || (over && fadingIn) || (!fadingOut && over == m_mouseOverPage))
        return;
    if (fadingOut) {
        // Reached when the mouse returns during a fade-out. Stopping early emits no finished
        // signal, so the flag is cleared by hand before the fade-in below sets it again.
        m_fadeOut->stop();
        m_mouseOverPage = false;
    }
    if (fadingIn)
        m_fadeIn->stop();
    if (over) {
        // Set before the fade starts, so that the dividers are painted from its first step.
        m_mouseOverPage = true;
        m_fadeIn->start();
    } else {
        // The flag is left set here; the end of the fade-out clears it.
        m_fadeOut->start();
    }
    update();
}

void PLPrintPreviewHeaderFooterView::fadeProgress(double progress, bool in)
{
    // The dividers fade to the border colour's own alpha and back.
    const double original = borderColor.alphaF();
    m_textFrameColor = borderColor;
    // Progress runs from 0 to 1 in both directions. With a border alpha of 0.8 and a progress of
    // 0.25, fading in gives 0.2 and fading out gives 0.6.
    m_textFrameColor.setAlphaF(float(in ? progress * original : (1 - progress) * original));
    if (isVisible())
        update();
}
