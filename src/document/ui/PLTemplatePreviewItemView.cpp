/*
 * Shows one template card and turns clicks, its menu and the keys of its rename editor into calls
 * on the controller it owns. A rename runs from editCaption() through commitCaption() to
 * captionDidChange(), or ends in cancelOperation(). The line edit is made on first use and
 * afterwards just shown and hidden, so its visibility tells these methods whether a rename is
 * running. Setters store the new state and call update(); paintEvent() reads it back when Qt
 * repaints.
 */
#include "document/ui/PLTemplatePreviewItemView.h"

#include "controls/ui/PLSheet.h"
#include "document/PLTemplateCardRenderer.h"
#include "document/ui/PLCollectionViewItemViewLabel.h"
#include "document/ui/PLTemplateChooserViewController.h"
#include "document/ui/PLTemplatePreviewItemController.h"
#include "platform/PLLocalizedString.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace {

QString cardMenuText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLTemplateChooserStrings"), QLatin1String(key));
}

} // namespace

PLTemplatePreviewItemView::PLTemplatePreviewItemView(QWidget* parent)
    : QWidget(parent)
    , m_label(new PLCollectionViewItemViewLabel(this))
{
    // The frames in the header are constants, so the size must not vary: the label ends at 145 +
    // 36 = 181 of 187 pixels, and picture and label leave 10 pixels on either side of 190.
    setFixedSize(itemSize);
    m_label->setGeometry(labelFrame.toRect());
    // A click on the caption is a click on the card.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Defaulted here because the unique_ptr needs the complete controller type, which the header only
// forward declares.
PLTemplatePreviewItemView::~PLTemplatePreviewItemView() = default;

void PLTemplatePreviewItemView::setController(std::unique_ptr<PLTemplatePreviewItemController> controller)
{
    // Destroys the controller held before, so a pointer obtained from controller() must not be
    // kept across this call.
    m_controller = std::move(controller);
}

void PLTemplatePreviewItemView::setIsSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    m_label->setIsSelected(selected);
    update();
}

void PLTemplatePreviewItemView::setImage(const QImage& image)
{
    m_image = image;
    update();
}

QString PLTemplatePreviewItemView::caption() const
{
    return m_label->stringValue();
}

void PLTemplatePreviewItemView::setCaption(const QString& caption)
{
    m_label->setObjectValue(caption);
}

void PLTemplatePreviewItemView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PLTemplateCardRenderer::paint(painter, imageFrame, m_image, m_selected, palette().color(QPalette::Highlight));
}

void PLTemplatePreviewItemView::mousePressEvent(QMouseEvent* event)
{
    // QWidget's own handler ignores the press, which lets Qt offer it to the parent widget.
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    selectThisCard();
}

void PLTemplatePreviewItemView::selectThisCard()
{
    // The cast gives null when the represented object's controller is unset or of another type;
    // the card then selects itself alone through its own controller, and without a controller
    // nothing happens.
    if (auto* chooser = m_controller && m_controller->representedObject()
            ? dynamic_cast<PLTemplateChooserViewController*>(m_controller->representedObject()->controller.data())
            : nullptr)
        chooser->selectCard(this);
    else if (m_controller)
        m_controller->setSelected(true);
}

void PLTemplatePreviewItemView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_controller)
        m_controller->doubleClickedItem();
}

QMenu* PLTemplatePreviewItemView::menuForEvent()
{
    // A null menu makes contextMenuEvent() ignore the event, so a parent may still answer it.
    if (!m_editable)
        return nullptr;
    if (!m_selected)
        selectThisCard();
    auto* menu = new QMenu(this);
    // popup() returns at once, so no caller is left to free the menu; it deletes itself on
    // closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* rename = menu->addAction(cardMenuText("Rename"), this, [this] { editCaption(); });
    rename->setData(0);
    QAction* remove = menu->addAction(cardMenuText("Delete"), this, [this] { removeItem(); });
    remove->setData(1);
    return menu;
}

void PLTemplatePreviewItemView::contextMenuEvent(QContextMenuEvent* event)
{
    if (QMenu* menu = menuForEvent())
        menu->popup(event->globalPos());
    else
        event->ignore();
}

void PLTemplatePreviewItemView::editCaption()
{
    if (!m_editable)
        return;
    if (!m_selected)
        selectThisCard();
    if (!m_captionEdit) {
        m_captionEdit = new QLineEdit(this);
        m_captionEdit->setObjectName(QStringLiteral("captionEdit"));
        m_captionEdit->setAlignment(Qt::AlignCenter);
        // Trims a third off the bottom: the label is 36 pixels high, -36 / 3 is -12, and the
        // editor gets 24.
        m_captionEdit->setGeometry(labelFrame.toRect().adjusted(0, 0, 0, -int(labelFrame.height()) / 3));
        m_captionEdit->installEventFilter(this);
        // Escape ends the rename and keeps the chooser.
        PLSheet::setKeepsEscape(m_captionEdit);
    }
    m_label->hide();
    m_captionEdit->setText(m_label->stringValue());
    m_captionEdit->show();
    m_captionEdit->selectAll();
    m_captionEdit->setFocus();
    update();
}

bool PLTemplatePreviewItemView::commitCaption()
{
    // Having nothing to commit counts as success. The flag stops a second commit when hiding the
    // editor in captionDidChange() takes its focus away.
    if (!m_captionEdit || !m_captionEdit->isVisible() || m_committing)
        return true;
    const QString text = m_captionEdit->text();
    if (text.isEmpty() || !m_controller || !m_controller->changeCaption(text))
        return false;
    m_committing = true;
    // Shows the caption the represented object now holds, which need not equal the typed text.
    captionDidChange(m_controller->representedObject() ? m_controller->representedObject()->caption : text);
    m_committing = false;
    return true;
}

// Uses m_captionEdit unchecked, so call it only once the editor exists, as commitCaption() makes
// sure.
void PLTemplatePreviewItemView::captionDidChange(const QString& caption)
{
    m_captionEdit->hide();
    m_label->setObjectValue(caption);
    m_label->show();
    m_captionEdit->clear();
    update();
}

void PLTemplatePreviewItemView::cancelOperation()
{
    if (!m_captionEdit || !m_captionEdit->isVisible())
        return;
    m_captionEdit->hide();
    m_captionEdit->clear();
    // The label kept its text during the rename, so showing it again is enough to bring the old
    // caption back.
    m_label->show();
    update();
}

void PLTemplatePreviewItemView::removeItem()
{
    if (m_controller)
        m_controller->deleteItem();
}

bool PLTemplatePreviewItemView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_captionEdit) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            // Escape belongs to the editor, not to the chooser's window.
            cancelOperation();
            return true;
        }
        if (event->type() == QEvent::KeyPress
            && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return
                || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter)) {
            // Return ends the rename only: it must not reach the chooser's default button as well.
            commitCaption();
            return true;
        }
        // Qt asks with ShortcutOverride before it tries shortcuts; accepting makes Escape arrive
        // as the key press handled above.
        if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            event->accept();
            return true;
        }
        // The event still goes on to the line edit, which has its own focus handling. A refused
        // commit leaves the editor open without focus.
        if (event->type() == QEvent::FocusOut && m_captionEdit->isVisible())
            commitCaption();
    }
    return QWidget::eventFilter(watched, event);
}
