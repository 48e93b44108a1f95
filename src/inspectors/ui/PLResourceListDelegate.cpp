/*
 * Draws the rows of the resource list and runs the in-place editing of their units. Painting and
 * editing share the same static geometry and text helpers, so the field opens exactly where the
 * units were drawn and with the same text. An edit starts in createEditor, which remembers the
 * field and its row; eventFilter then decides from keys and focus changes when it is over, and
 * endEditing closes it. The result leaves through the callbacks (shouldEndEditing, moveCommand,
 * cancelled, unitsChanged) rather than through the item model, and each callback may be unset.
 */
#include "inspectors/ui/PLResourceListDelegate.h"

#include "foundation/PLImageExtensions.h"
#include "inspectors/ui/PLResourceListModel.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "platform/PLLocalizedString.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace {

constexpr double unitsWidth = 72;
constexpr double imageSize = 16;

} // namespace

// The pointer is used without a null check by painting, sizing and editing, so the model must be
// set and must outlive those calls.
PLResourceListDelegate::PLResourceListDelegate(PLResourceListModel* model, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
{ }

// Heights are fixed per row type and don't depend on the font; the default covers assigned
// resources and resources.
int PLResourceListDelegate::heightForItemType(uint64_t itemType)
{
    switch (itemType) {
    case PLResourceListItem::Header:
        return 28;
    case PLResourceListItem::Group:
        return 24;
    case PLResourceListItem::Separator:
        return 9;
    case PLResourceListItem::Status:
        return 56;
    default:
        return 24;
    }
}

QRectF PLResourceListDelegate::imageRectForRow(const QRectF& row)
{
    return { row.left() + 10, row.top() + (row.height() - imageSize) / 2, imageSize, imageSize };
}

// Anchored to the right edge: a row at 0,0 of 300 by 24 gives left 300 - 8 - 72 = 220, top 2 and
// height 20. The height is clamped so that a row lower than 4 never yields a negative one.
QRectF PLResourceListDelegate::unitsRectForRow(const QRectF& row)
{
    return { row.right() - 8 - unitsWidth, row.top() + 2, unitsWidth, std::max(0.0, row.height() - 4) };
}

// Takes what the image and the units leave over. In a row 300 wide starting at 0 that is 32 (10 +
// 16 + 6) to 216 (220 - 4), so 184; in a very narrow row the width stops at 0.
QRectF PLResourceListDelegate::captionRectForRow(const QRectF& row)
{
    const double left = imageRectForRow(row).right() + 6;
    const double right = unitsRectForRow(row).left() - 4;
    return { left, row.top(), std::max(0.0, right - left), row.height() };
}

QString PLResourceListDelegate::unitsText(const PLResourceListItem& item)
{
    const QVariant& units = item.units();
    // An invalid variant means there is no text, which makes paint fall back to the placeholder. A
    // double of 0 is valid and is still formatted.
    if (!units.isValid())
        return {};
    // Doubles are amounts and go through the currency formatter of the resource's project; without
    // a resource or project the plain number is shown. Other types, such as strings, are shown as
    // they are.
    if (units.typeId() == QMetaType::Double) {
        const PLProject* project = item.resource() ? item.resource()->project() : nullptr;
        return project ? project->sharedCurrencyFormatter().stringFromNumber(units.toDouble())
                       : QString::number(units.toDouble());
    }
    return units.toString();
}

QString PLResourceListDelegate::unitsPlaceholder(const PLResourceListItem& item)
{
    if (item.itemType() == PLResourceListItem::AssignedResource && item.unitsMultiple())
        return PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Multiple"));
    return item.unitsPlaceholderString();
}

QPixmap PLResourceListDelegate::tintedImage(const PLResourceListItem& item, const QColor& fallback) const
{
    if (item.image().isNull())
        return {};
    // The item's own tint wins over the fallback. As paint passes the text colour as fallback, an
    // image without a tint follows the selection, while a tinted one keeps its colour.
    const QColor color = item.imageTintColor().isValid() ? item.imageTintColor() : fallback;
    // One tinted copy per image and colour: a thousand rows share a handful of pixmaps.
    const QString key = QString::number(item.image().cacheKey()) + QLatin1Char('/') + color.name(QColor::HexArgb);
    auto found = m_imageCache.constFind(key);
    if (found != m_imageCache.constEnd())
        return *found;
    // The work is done on a local copy, so the item's image and the cache key taken from it stay
    // unchanged.
    QImage image = item.image();
    setTemplateImage(image, true);
    const QPixmap pixmap = QPixmap::fromImage(tintedImageWithColor(image, color));
    m_imageCache.insert(key, pixmap);
    return pixmap;
}

void PLResourceListDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Returns before save(), so the save and restore calls stay paired.
    const PLResourceListItem* item = m_model->itemAt(index.row());
    if (!item)
        return;
    const QRectF row = option.rect;
    const QPalette& palette = option.palette;
    painter->save();
    switch (item->itemType()) {
    case PLResourceListItem::Group: {
        QFont font = option.font;
        font.setBold(true);
        painter->setFont(font);
        painter->setPen(palette.color(QPalette::PlaceholderText));
        painter->drawText(row.adjusted(8, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter, item->caption());
        break;
    }
    case PLResourceListItem::Separator: {
        painter->setPen(QPen(palette.color(QPalette::Mid), 1));
        // Puts the line on the middle of a pixel row: top 100 and height 9 give a centre of 104.5,
        // floored to 104, plus 0.5.
        const double y = std::floor(row.center().y()) + 0.5;
        painter->drawLine(QPointF(row.left() + 8, y), QPointF(row.right() - 8, y));
        break;
    }
    case PLResourceListItem::AssignedResource:
    case PLResourceListItem::Resource: {
        QStyleOptionViewItem panel = option;
        initStyleOption(&panel, index);
        // The style only paints the background and selection here; caption and units are drawn
        // separately below.
        panel.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &panel, painter, widget);
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        const QColor text = palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        const QPixmap image = tintedImage(*item, text);
        if (!image.isNull())
            painter->drawPixmap(imageRectForRow(row), image, QRectF(image.rect()));
        painter->setPen(text);
        painter->setFont(option.font);
        const QRectF caption = captionRectForRow(row);
        painter->drawText(caption, Qt::AlignLeft | Qt::AlignVCenter,
            option.fontMetrics.elidedText(item->caption(), Qt::ElideRight, int(caption.width())));
        QString units = unitsText(*item);
        if (units.isEmpty()) {
            units = unitsPlaceholder(*item);
            // The placeholder colour is for unselected rows only; on a selected row the
            // placeholder keeps the highlighted text colour set above.
            painter->setPen(selected ? text : palette.color(QPalette::PlaceholderText));
        }
        painter->drawText(unitsRectForRow(row).adjusted(0, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, units);
        break;
    }
    default:
        // Header and status rows draw through their widgets.
        break;
    }
    painter->restore();
}

QSize PLResourceListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const PLResourceListItem* item = m_model->itemAt(index.row());
    // A row without an item gets the height of a resource row.
    return { option.rect.width(), heightForItemType(item ? item->itemType() : PLResourceListItem::Resource) };
}

QWidget* PLResourceListDelegate::createEditor(
    QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const PLResourceListItem* item = m_model->itemAt(index.row());
    // Without a field no edit opens, so only entry rows can be edited.
    if (!item || !item->isEntry())
        return nullptr;
    auto* field = new QLineEdit(parent);
    field->setAlignment(Qt::AlignRight);
    field->setPlaceholderText(unitsPlaceholder(*item));
    field->installEventFilter(const_cast<PLResourceListDelegate*>(this));
    // Set before the callback and before the view places the field: updateEditorGeometry and
    // eventFilter recognise the units field by this pointer. Only one field is tracked at a time.
    m_editor = field;
    m_editorRow = index.row();
    if (editorCreated)
        editorCreated(field, index.row());
    return field;
}

void PLResourceListDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* field = qobject_cast<QLineEdit*>(editor);
    const PLResourceListItem* item = m_model->itemAt(index.row());
    if (!field || !item)
        return;
    // The text is set once: the typed character that opened the field replaces it.
    if (field->property("plFilled").toBool())
        return;
    // The view may ask for the data again while the field is open, for example when the row's data
    // changes; the mark keeps that from overwriting what the user has typed.
    field->setProperty("plFilled", true);
    field->setText(unitsText(*item));
    field->selectAll();
}

void PLResourceListDelegate::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const
{
    // The page applies the text through the model's operations (endEditing), never through the item model.
}

void PLResourceListDelegate::updateEditorGeometry(
    QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // The row widgets of the header and status rows take their whole row; the units field its place.
    if (editor != m_editor) {
        editor->setGeometry(option.rect);
        return;
    }
    editor->setGeometry(unitsRectForRow(option.rect).toAlignedRect());
}

// Ends the open edit, if there is one, and hands the field to unitsChanged only on commit;
// otherwise the text is dropped. A call with no open field does nothing, so repeated calls are
// harmless.
void PLResourceListDelegate::endEditing(bool commit)
{
    QLineEdit* field = m_editor;
    if (!field)
        return;
    const int row = m_editorRow;
    // Cleared before the signal, because closing the field can take its focus away: eventFilter
    // then no longer sees it as the current field and doesn't end the same edit twice.
    m_editor = nullptr;
    m_editorRow = -1;
    // Closed first: applying the text rebuilds the list, which must not find the field still open.
    Q_EMIT closeEditor(field, QAbstractItemDelegate::NoHint);
    // The field can still be read here, since the view deletes a closed editor later, from the
    // event loop.
    if (commit && unitsChanged)
        unitsChanged(field, row);
}

// Handles the units field itself instead of leaving it to the base class, whose own commit and
// close would bypass endEditing and leave the remembered field and row set.
bool PLResourceListDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* field = qobject_cast<QLineEdit*>(object);
    if (!field || field != m_editor)
        return QStyledItemDelegate::eventFilter(object, event);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // A refused text keeps the field open, and the key is consumed either way. When
            // moveCommand is set, closing the edit is left to it.
            if (!shouldEndEditing || shouldEndEditing(field, m_editorRow)) {
                if (moveCommand)
                    moveCommand(field, key);
                else
                    endEditing(true);
            }
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (!shouldEndEditing || shouldEndEditing(field, m_editorRow)) {
                if (moveCommand)
                    moveCommand(field, key);
                else
                    endEditing(true);
            }
            return true;
        case Qt::Key_Escape:
            if (cancelled)
                cancelled(field);
            else
                endEditing(false);
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // Swallowed, so that Tab neither leaves the field nor moves the edit to another row.
            return true;
        default:
            break;
        }
    } else if (event->type() == QEvent::FocusOut) {
        // The completion list and another window taking the keys leave the edit open.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            return false;
        // Leaving the field ends the edit: a valid text is applied, a refused one is dropped.
        const bool valid = !shouldEndEditing || shouldEndEditing(field, m_editorRow);
        endEditing(valid);
        // The event is passed on so that the line edit still does its own focus-out handling.
        return false;
    }
    return false;
}
