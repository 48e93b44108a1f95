// The picture and tag cells of the grid: their file dialog, preview and menu, and the Delete key on a
// picture cell.

#include "foundation/PLImage.h"
#include "grid/cells/PLImageGridCell.h"
#include "grid/cells/PLTagsGridCell.h"
#include "grid/cells/ui/PLImageFilePicker.h"
#include "grid/cells/ui/PLTagsMenu.h"
#include "grid/ui/PLGridView.h"
#include "model/entries/PLEntry.h"
#include "model/project/PLDocumentInterface.h"
#include "shell/ui/PLDocumentWindowController.h"

#include <QMessageBox>
#include <QPointer>

// Returns true when the cell was a picture or tag cell and got its handlers, false for other
// cells. The handlers act on whichever cell is focused when they fire, not on one fixed here.
bool PLGridView::connectImageOrTagsCell(PLTextGridCell* cell)
{
    if (auto* image = dynamic_cast<PLImageGridCell*>(cell)) {
        image->setPickFileHandler([this](const QRectF&) { pickImageForFocusedCell(); });
        image->setShowImageHandler([this](const QImage& picture, const QRectF& from) { showImage(picture, from); });
        return true;
    }
    if (auto* tags = dynamic_cast<PLTagsGridCell*>(cell)) {
        tags->setValueHandler([this](const QVariant& value, const QRectF& frame) {
            setValueForFocusedCell(value);
            // The frame is in document coordinates; toAlignedRect rounds outwards, so partly
            // covered pixels are repainted too.
            update(QRectF(widgetPointFromDocument(frame.topLeft()), frame.size()).toAlignedRect());
        });
        tags->setMenuHandler([this](const QRectF& frame, const QVariant& value) { popUpTagsMenu(frame, value); });
        return true;
    }
    return false;
}

void PLGridView::pickImageForFocusedCell()
{
    // The answer can come after the grid is destroyed; the QPointer is null by then and the
    // callback stops.
    const QPointer<PLGridView> self(this);
    const PLGridCoord cell = m_focusedCell;
    auto chosen = [self, cell](const QString& path) {
        // The focused cell is the one the dialog was opened for: the dialog is window-modal.
        if (!self || self->m_focusedCell != cell)
            return;
        QString error;
        const QImage image = PLImageFilePicker::readImage(path, &error);
        if (image.isNull()) {
            self->beep();
            // A set showImageError takes the place of the message box.
            if (self->showImageError) {
                self->showImageError(error);
            } else {
                // open() returns at once, so the box lives on the heap and deletes itself when
                // closed.
                auto* alert = new QMessageBox(self->window());
                alert->setAttribute(Qt::WA_DeleteOnClose);
                alert->setWindowModality(Qt::WindowModal);
                alert->setIcon(QMessageBox::Warning);
                alert->setText(error);
                alert->open();
            }
            return;
        }
        self->setValueForFocusedCell(QVariant::fromValue(std::make_shared<PLImage>(image)));
        self->update();
    };
    // A set askForImageFile replaces the file dialog; the callback is moved into just one of the
    // two.
    if (askForImageFile)
        askForImageFile(std::move(chosen));
    else
        PLImageFilePicker::open(window(), std::move(chosen));
}

void PLGridView::showImage(const QImage& image, const QRectF& fromRect)
{
    // Without a document, or with a controller of another type, no preview is shown.
    PLDocumentInterface* owner = document();
    auto* window = owner ? dynamic_cast<PLDocumentWindowController*>(owner->controller()) : nullptr;
    if (!window || image.isNull())
        return;
    window->showImagePreview(image, QRectF(widgetPointFromDocument(fromRect.topLeft()), fromRect.size()));
}

void PLGridView::popUpTagsMenu(const QRectF& cellRect, const QVariant& tags)
{
    // Created once and reused, so the checks and the click handler are set anew at each opening.
    if (!m_tagsMenu)
        m_tagsMenu = new PLTagsMenu(this);
    m_tagsMenu->setCheckedItems(PLTagsGridCell::checkedItemsForValue(tags));
    const PLGridCoord cell = m_focusedCell;
    m_tagsMenu->onItemClicked = [this, tags, cell, cellRect](int index) {
        // popup() does not wait for a choice, so the focus may have moved meanwhile; the value
        // must not land in another cell.
        if (m_focusedCell != cell)
            return;
        // Toggles against the tags as they were when the menu opened.
        setValueForFocusedCell(QVariant::fromValue(PLTagsGridCell::toggledTags(tags, index)));
        update(QRectF(widgetPointFromDocument(cellRect.topLeft()), cellRect.size()).toAlignedRect());
    };
    // Below the cell's left edge, no item placed under the pointer.
    m_tagsMenu->popup(mapToGlobal(widgetPointFromDocument(QPointF(cellRect.x(), cellRect.bottom())).toPoint()));
}

// True means the key is dealt with, even if only by a beep because there is no picture. False, for
// no focused cell or another kind of cell, lets keyDown's handling go on.
bool PLGridView::clearImageOfFocusedCell()
{
    if (m_focusedCell.x < 0 || m_focusedCell.y < 0)
        return false;
    // The cell object belongs to the column (x), the picture to the row's entry (y).
    if (!dynamic_cast<PLImageGridCell*>(dataCellAtIndex(uint64_t(m_focusedCell.x))))
        return false;
    PLEntry* entry = entryAtIndex(uint64_t(m_focusedCell.y));
    if (!entry || !entry->image()) {
        beep();
        return true;
    }
    // An empty QVariant takes the picture's place in the entry.
    entry->setValue(QVariant(), QStringLiteral("EntryImage"), true, true, {});
    update();
    return true;
}
