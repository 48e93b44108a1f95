/*
 * Offers resources in a popover with a search field and copies the chosen ones into the project.
 * The resources are sorted when they are set, and each search rebuilds m_searchResults and the
 * list widget together, so one row number is valid in both. Selection, drags and imports depend on
 * that match and pass over group rows. Double click, the Import button and Return meet in
 * importRows, which leaves the popover open. The kept pointer must hold what the resources belong
 * to for as long as they are offered.
 */
#include "inspectors/ui/PLResourcePickerController.h"

#include "controls/ui/PLPopover.h"
#include "controls/ui/PLSimpleTableGroupView.h"
#include "foundation/PLImage.h"
#include "inspectors/ui/PLResourceDrag.h"
#include "model/project/PLProject.h"
#include "model/resources/PLExternalResources.h"
#include "model/resources/PLResource.h"
#include "platform/PLLocalizedString.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString pickerText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLResourcePickerStrings"), QLatin1String(key));
}

/// The role under which a row keeps its place in the search results.
constexpr int entryRole = Qt::UserRole + 1;

/// The list: resource rows are dragged as resources with their names; Return and Enter import.
class ResourcePickerList : public QListWidget
{
public:
    ResourcePickerList(QWidget* parent, PLResourcePickerController* picker)
        : QListWidget(parent)
        , m_picker(picker)
    { }

protected:
    // Replaces the drag of the list widget, which would carry item data instead of resources. Row
    // numbers are looked up in the current search results; captions are passed over, and with
    // nothing left no drag begins.
    void startDrag(Qt::DropActions) override
    {
        QList<int> rows;
        for (const QModelIndex& index : selectionModel()->selectedRows())
            rows.append(index.row());
        std::sort(rows.begin(), rows.end());
        QList<std::shared_ptr<PLResource>> resources;
        for (const int row : rows) {
            const auto& entries = m_picker->searchResults();
            if (row < entries.size() && !entries.at(row).isGroup && entries.at(row).resource)
                resources.append(entries.at(row).resource);
        }
        if (resources.isEmpty() || !m_picker->project())
            return;
        PLResourceDrag::exec(this, resources, m_picker->project()->guid(), true);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            // Handled before the base class sees the key, so Return imports the whole selection
            // and is not also taken as activating an item.
            m_picker->performEnter();
            return;
        }
        QListWidget::keyPressEvent(event);
    }

private:
    PLResourcePickerController* m_picker;
};

} // namespace

PLResourcePickerController::PLResourcePickerController(PLProject* project,
    const QList<std::shared_ptr<PLResource>>& resources, std::shared_ptr<void> keepAlive, QObject* parent)
    : QObject(parent)
    , m_project(project)
    , m_resources(PLResourceTableEntry::sortedByName(resources))
    , m_keepAlive(std::move(keepAlive))
{
    auto* content = new QWidget;
    m_view = content;
    m_lblPopoverTitle = new QLabel(pickerText("PopoverTitle"), content);
    QFont titleFont = m_lblPopoverTitle->font();
    titleFont.setBold(true);
    m_lblPopoverTitle->setFont(titleFont);
    m_edtSearch = new QLineEdit(content);
    m_edtSearch->setClearButtonEnabled(true);
    m_edtSearch->setAutoFillBackground(true);
    m_resourceList = new ResourcePickerList(content, this);
    m_resourceList->setToolTip(pickerText("ListTooltip"));
    m_resourceList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_resourceList->setDragEnabled(true);
    m_resourceList->setDragDropMode(QAbstractItemView::DragOnly);
    // A view does not own its delegate; the list as its parent deletes it.
    m_resourceList->setItemDelegate(new PLSimpleTableGroupView(m_resourceList));
    m_resourceList->setMinimumSize(260, 300);
    m_btnImport = new QPushButton(pickerText("Import"), content);
    m_btnDone = new QPushButton(pickerText("Done"), content);
    // Nothing is selected yet. tableViewSelectionDidChange enables the button later.
    m_btnImport->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnImport);
    buttons->addWidget(m_btnDone);
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(m_lblPopoverTitle);
    layout->addWidget(m_edtSearch);
    layout->addWidget(m_resourceList, 1);
    layout->addLayout(buttons);

    connect(m_edtSearch, &QLineEdit::textChanged, this, [this](const QString& text) { onEditSearch(text); });
    connect(m_resourceList, &QListWidget::itemDoubleClicked, this, [this] { onListDblClicked(); });
    connect(m_resourceList, &QListWidget::itemSelectionChanged, this, [this] { tableViewSelectionDidChange(); });
    connect(m_btnImport, &QPushButton::clicked, this, [this] { onButtonImportClicked(); });
    connect(m_btnDone, &QPushButton::clicked, this, [this] { onButtonDoneClicked(); });

    m_popover = new PLNonVibrantPopover(content, this);
    m_popover->setBehavior(PLPopover::ApplicationDefined);
    content->adjustSize();
    // Taken after the layout is filled, so the hint covers every control.
    m_popover->setContentSize(content->sizeHint());
    // Fills the list for the first time. It has to follow the creation of the list and the Import
    // button, because processSearch uses both.
    processSearch(QString());
}

// importRows hands m_alive to the copying. Clearing the value, not just releasing the pointer,
// tells even a holder of its own copy that the picker is gone.
PLResourcePickerController::~PLResourcePickerController()
{
    *m_alive = false;
}

void PLResourcePickerController::setResources(
    const QList<std::shared_ptr<PLResource>>& resources, std::shared_ptr<void> keepAlive)
{
    m_resources = PLResourceTableEntry::sortedByName(resources);
    // Without a new pointer the earlier one stays held, so resources that still belong to the same
    // owner can be offered again without passing it.
    if (keepAlive)
        m_keepAlive = std::move(keepAlive);
    processSearch(m_edtSearch->text());
}

void PLResourcePickerController::showRelativeToRect(const QRectF& rect, QWidget* view)
{
    m_popover->showRelativeToRect(rect, view, 0);
}

bool PLResourcePickerController::popoverVisible() const
{
    return m_popover->isShown();
}

void PLResourcePickerController::hidePopover()
{
    if (m_popover->isShown())
        m_popover->close();
}

// Entries and rows are built one to one. With Crane and Drill under their letters the rows are C,
// Crane, D, Drill, so row 3 leads to the entry for Drill, while rows 0 and 2 are captions.
void PLResourcePickerController::processSearch(const QString& text)
{
    // Clearing the list drops the selection, but the blocker below silences the signal that would
    // update the button, so it is disabled by hand.
    m_btnImport->setEnabled(false);
    m_searchResults = PLResourceTableEntry::entriesForResources(m_resources, text);
    const QSignalBlocker blocker(m_resourceList);
    m_resourceList->clear();
    for (qsizetype i = 0; i < m_searchResults.size(); ++i) {
        const PLResourceTableEntry& entry = m_searchResults.at(i);
        // Giving the list as parent appends the row and makes the list its owner; the next clear
        // deletes it.
        auto* item = new QListWidgetItem(entry.caption, m_resourceList);
        item->setData(entryRole, int(i));
        if (entry.isGroup) {
            item->setData(PLSimpleTableGroupView::groupRole, true);
            // Group rows cannot be selected.
            item->setFlags(Qt::ItemIsEnabled);
        } else {
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
            // A resource without a library image keeps a row with text alone.
            if (const auto image = entry.resource->libraryImage())
                item->setIcon(QIcon(QPixmap::fromImage(image->image())));
        }
    }
}

void PLResourcePickerController::tableViewSelectionDidChange()
{
    QList<int> rows;
    for (const QModelIndex& index : m_resourceList->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    // Looking at the lowest selected row is enough, because captions cannot be selected. The
    // bounds test covers a selection that no longer fits the results.
    m_btnImport->setEnabled(!rows.isEmpty() && rows.constFirst() < m_searchResults.size()
        && !m_searchResults.at(rows.constFirst()).isGroup);
}

// Works on the whole selection, not on the row that was clicked, which is why the button and
// Return can share it. With nothing selected, importRows gets an empty list and does nothing.
void PLResourcePickerController::onListDblClicked()
{
    QList<int> rows;
    for (const QModelIndex& index : m_resourceList->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    importRows(rows);
}

// Callers may pass any numbers: rows outside the results, captions and entries without a resource
// are passed over. A null project, which setProject allows, makes the call do nothing. The
// resources are copied in the order of the rows given, hence the sorting in onListDblClicked.
void PLResourcePickerController::importRows(const QList<int>& rows)
{
    if (!m_project)
        return;
    QList<std::shared_ptr<PLResource>> resources;
    for (const int row : rows) {
        if (row >= 0 && row < m_searchResults.size() && !m_searchResults.at(row).isGroup
            && m_searchResults.at(row).resource)
            resources.append(m_searchResults.at(row).resource);
    }
    if (resources.isEmpty())
        return;
    // The popover stays open: the library rebuilds itself on the project's count change.
    PLExternalResources::copyIntoProject(*m_project, resources, m_alive);
}
