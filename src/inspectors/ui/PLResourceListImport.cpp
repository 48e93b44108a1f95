// How resources come into the project through the resource library: the contacts picker, the file import
// with its import popover, drops of resources from other documents and of people's cards, and the drags of
// resource rows onto tasks.

#include "document/PLDocumentTypes.h"
#include "document/ui/PLDocumentController.h"
#include "exchange/PLProjectImport.h"
#include "exchange/ui/PLABPeoplePickerController.h"
#include "exchange/ui/PLTextImportSheetController.h"
#include "inspectors/ui/PLResourceDrag.h"
#include "inspectors/ui/PLResourceListController.h"
#include "inspectors/ui/PLResourceListModel.h"
#include "inspectors/ui/PLResourceListTableView.h"
#include "inspectors/ui/PLResourcePickerController.h"
#include "model/exchange/PLPasteboardTypes.h"
#include "model/project/PLProject.h"
#include "model/resources/PLExternalResources.h"
#include "model/resources/PLResource.h"
#include "platform/PLError.h"
#include "platform/PLIndexSet.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>

#include <algorithm>

namespace {

// Tried in this order: validateDrop accepts a drop that offers either type, while acceptDrop reads
// just the first one present, so cards offered under both types are not imported twice.
const QStringList vCardTypes { QStringLiteral("text/vcard"), QStringLiteral("text/x-vcard") };
// Serves twice in acceptDrop: as the separator between cards and as the ending put back on each
// piece, because splitting removes it.
const QString vCardEnd = QStringLiteral("END:VCARD");

} // namespace

// The picker is built on the first call and kept in m_peoplePicker, so later calls show the same
// one again. It is placed against the whole visible area of the list, not against a row.
void PLResourceListController::showImportResourcesFromAdressBookPopover()
{
    PLProject* project = this->project();
    if (!project)
        return;
    hideResourcePropsFocus(false);
    if (!m_peoplePicker) {
        m_peoplePicker = new PLABPeoplePickerController(project, nullptr, this);
        m_peoplePicker->popover()->setDelegate(this);
    }
    m_peoplePicker->showRelativeToRect(QRectF(m_tableView->viewport()->rect()), m_tableView->viewport());
}

void PLResourceListController::importResourcesFromFile()
{
    if (!project())
        return;
    hideResourcePropsFocus(false);
    auto* dialog = new QFileDialog(window());
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setNameFilters(fileTypeFilters(importableTypesForResources()));
    // The dialog, not the controller, is the context of the connection below, so the connection
    // alone does not tell whether the controller still exists. The weak pointer does: it expires
    // once m_alive is released.
    std::weak_ptr<bool> alive = m_alive;
    connect(dialog, &QFileDialog::fileSelected, dialog, [this, alive](const QString& path) {
        if (!alive.expired() && !path.isEmpty())
            importResourcesFromPath(path);
    });
    // Returns at once. The chosen path arrives later through fileSelected, and the dialog deletes
    // itself on closing, so nothing may keep a pointer to it.
    dialog->open();
}

// Both kinds of file end in the same offer step. Text files go through a sheet that gets offer as
// its callback, and other files are read right here. The suffix is lowered first, so "People.CSV"
// gives "csv" and takes the sheet.
void PLResourceListController::importResourcesFromPath(const QString& path)
{
    PLProject* project = this->project();
    if (!project)
        return;
    std::weak_ptr<bool> alive = m_alive;
    const auto offer = [this, alive](PLImportedResources imported) {
        if (alive.expired())
            return;
        // The popover's resources point to the project they were read into: it lives as long as they do.
        auto holder = std::make_shared<PLImportedResources>(std::move(imported));
        // The conversion to shared_ptr<void> keeps the deleter of the imported struct, so the
        // picker can own the import without knowing its type.
        showImportResourcesPopover(holder->resources, holder);
    };
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == QLatin1String("csv") || extension == QLatin1String("txt")) {
        PLTextImportSheetController::runResourceImportSheetForURL(path, project, PLNotFound, window(), offer);
        return;
    }
    // A reader's refusal is not shown here: the file simply yields no resources.
    PLError error;
    PLImportedResources imported = loadResourcesFromUrl(*project, path, {}, PLNotFound, &error);
    // A failed read and a readable file without resources look alike here: both give an empty list
    // and a beep, and no popover opens.
    if (imported.resources.isEmpty()) {
        QApplication::beep();
        return;
    }
    offer(std::move(imported));
}

// A second import reuses the picker and only exchanges its resources. The keepAlive pointer has to
// travel with the list it belongs to, so both branches pass it on.
void PLResourceListController::showImportResourcesPopover(
    const QList<std::shared_ptr<PLResource>>& resources, std::shared_ptr<void> keepAlive)
{
    PLProject* project = this->project();
    if (!project)
        return;
    hideResourcePropsFocus(false);
    if (m_resourcePicker) {
        m_resourcePicker->setResources(resources, std::move(keepAlive));
    } else {
        m_resourcePicker = new PLResourcePickerController(project, resources, std::move(keepAlive), this);
        m_resourcePicker->popover()->setDelegate(this);
    }
    m_resourcePicker->showRelativeToRect(QRectF(m_tableView->viewport()->rect()), m_tableView->viewport());
}

// Keeps the order of the given rows. Rows outside the list, captions and assigned rows give
// nothing, so the result can be shorter than the input or empty.
QList<std::shared_ptr<PLResource>> PLResourceListController::draggedResourcesForRows(const QList<int>& rows) const
{
    QList<std::shared_ptr<PLResource>> resources;
    for (int row : rows) {
        const PLResourceListItem* item = itemAt(row);
        if (item && item->itemType() == PLResourceListItem::Resource && item->resource())
            resources.append(item->resource());
    }
    return resources;
}

void PLResourceListController::startDragForRows(const QModelIndexList& rows)
{
    QList<int> numbers;
    for (const QModelIndex& index : rows)
        numbers.append(index.row());
    // The selection may list its rows in the order they were picked. Sorting makes rows 5 and 2
    // travel as 2 and 5, the order seen in the list.
    std::sort(numbers.begin(), numbers.end());
    const QList<std::shared_ptr<PLResource>> resources = draggedResourcesForRows(numbers);
    if (resources.isEmpty() || !project())
        return;
    PLResourceDrag::exec(m_tableView, resources, project()->guid(), false);
}

// Looks at the offered formats only and reads no data, so a drop allowed here can still be refused
// by acceptDrop. The list asks on drag enter and again on each move.
Qt::DropAction PLResourceListController::validateDrop(const QMimeData* data, QObject* source) const
{
    // Resources dragged within the list itself are not dropped on it.
    if (!data || source == m_tableView || source == m_tableView->viewport())
        return Qt::IgnoreAction;
    bool known = data->hasFormat(PLResourcePBoardType);
    for (const QString& type : vCardTypes)
        known = known || data->hasFormat(type);
    if (!known)
        return Qt::IgnoreAction;
    // Brings the target window forward while the drag hovers over it. Once it is active the
    // condition fails, so further moves do not raise it again.
    if (QWidget* window = m_tableView->window(); window && !window->isActiveWindow()) {
        window->raise();
        window->activateWindow();
    }
    return Qt::CopyAction;
}

// Resources dragged from a document take precedence over cards when the data offers both. True
// means the drop was taken; for dragged resources it is returned whatever the callback reports
// about the copying.
bool PLResourceListController::acceptDrop(const QMimeData* data)
{
    PLProject* project = this->project();
    if (!data || !project)
        return false;
    if (data->hasFormat(PLResourcePBoardType)) {
        QList<std::shared_ptr<PLResource>> dragged;
        // The format is only a marker: the resource objects themselves come from the shared
        // document controller of this process. If it holds no dragged resources, the drop is
        // refused.
        if (PLDocumentController* controller = PLDocumentController::sharedDocumentController()) {
            for (const auto& entry : controller->currentDraggedItems()) {
                if (auto resource = std::dynamic_pointer_cast<PLResource>(entry))
                    dragged.append(resource);
            }
        }
        if (dragged.isEmpty())
            return false;
        std::weak_ptr<bool> alive = m_alive;
        project->validateCopiedOrDraggedResources(dragged, [this, alive](bool copied, const auto&) {
            if (copied && !alive.expired()) {
                // The sorted resources are marked stale before the list is set up again. This
                // happens only if something was copied and the controller still exists.
                m_sortedResourcesValid = false;
                initResources();
            }
        });
        return true;
    }
    QString text;
    for (const QString& type : vCardTypes) {
        if (data->hasFormat(type)) {
            text = QString::fromUtf8(data->data(type));
            break;
        }
    }
    QList<std::shared_ptr<PLResource>> resources;
    // Two cards, each followed by a line break, give three pieces: the first card, the second with
    // a leading line break, and a lone line break. The last is not empty, so SkipEmptyParts keeps
    // it. A lower-case ending is matched too and comes back in upper case.
    for (const QString& piece : text.split(vCardEnd, Qt::SkipEmptyParts, Qt::CaseInsensitive)) {
        // A piece without a card's beginning (the text after the last card) makes no resource.
        if (auto resource = PLResource::resourceWithProjectVCardData(project, piece + vCardEnd))
            resources.append(resource);
    }
    if (resources.isEmpty())
        return false;
    std::weak_ptr<bool> alive = m_alive;
    return PLExternalResources::copyIntoProject(*project, resources, m_alive, [this, alive] {
        if (alive.expired())
            return;
        m_sortedResourcesValid = false;
        initResources();
    });
}
