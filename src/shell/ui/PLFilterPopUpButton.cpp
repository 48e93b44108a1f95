/*
 * Keeps a combo box in step with the filters of a document's current view. A rebuild fills the
 * rows together with a parallel list holding one entry per row, the filter or null, so a row
 * number finds both its tag and its filter. User choices go through the shared filter menu code
 * and notifications of the document trigger another rebuild, so the selected row is derived from
 * the project and not from the last click.
 */
#include "shell/ui/PLFilterPopUpButton.h"

#include "filters/PLFilterDescription.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QPointer>
#include <QStandardItemModel>

#include <algorithm>

namespace {

QString filterPopUpText(const char* key)
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), QLatin1String(key));
}

} // namespace

PLFilterPopUpButton::PLFilterPopUpButton(QWidget* parent)
    : QComboBox(parent)
{
    setFixedSize(150, 27);
    setFocusPolicy(Qt::NoFocus);
    // Qt emits activated only for a user's choice, so the setCurrentIndex call of a rebuild does
    // not act on an item.
    connect(this, &QComboBox::activated, this, [this](int) { onFilterClicked(); });
}

PLProject* PLFilterPopUpButton::project() const
{
    return m_document ? m_document->project() : nullptr;
}

void PLFilterPopUpButton::setDocument(PLDocumentInterface* document)
{
    m_observers.clear();
    m_document = document;
    if (document) {
        // Casting to void through dynamic_cast gives the address of the whole object, which is the
        // same whichever base class the pointer came through. A plain conversion could give
        // another address under multiple inheritance.
        const void* sender = dynamic_cast<const void*>(document);
        for (const QString& name : { PLCurrentFilterDidChange, PLNumberOfFiltersDidChange, CurrentViewDidChange }) {
            m_observers.push_back(PLNotificationCenter::defaultCenter().observe(
                name, sender, [this](const PLNotification&) { updateFilterMenues(); }));
        }
    }
    // Runs for a null document too, so the previous document's filters leave the list.
    updateFilterMenues();
}

void PLFilterPopUpButton::setItemEnabled(int index, bool enabled)
{
    // The default model of a combo box is a QStandardItemModel; with another kind of model the
    // cast gives null and nothing changes.
    if (auto* items = qobject_cast<QStandardItemModel*>(model())) {
        if (QStandardItem* item = items->item(index))
            item->setEnabled(enabled);
    }
}

bool PLFilterPopUpButton::isItemEnabled(int index) const
{
    return model()->flags(model()->index(index, 0)).testFlag(Qt::ItemIsEnabled);
}

qint64 PLFilterPopUpButton::tagAt(int index) const
{
    return itemData(index, tagRole).toLongLong();
}

std::shared_ptr<PLFilterDescription> PLFilterPopUpButton::filterAt(int index) const
{
    return index >= 0 && index < m_itemFilters.size() ? m_itemFilters.at(index) : nullptr;
}

void PLFilterPopUpButton::addFilterItem(const std::shared_ptr<PLFilterDescription>& filter)
{
    addItem(filter->title());
    setItemData(count() - 1, qint64(FilterTag), tagRole);
    m_itemFilters.append(filter);
}

void PLFilterPopUpButton::updateFilterMenues()
{
    // Each helper appends one entry to m_itemFilters for the row it adds. Leaving that out would
    // shift the filters of all later rows.
    const auto addSeparator = [this] {
        insertSeparator(count());
        setItemData(count() - 1, qint64(-1), tagRole);
        m_itemFilters.append(nullptr);
    };
    const auto addTagged = [this](const QString& title, Tag tag) {
        addItem(title);
        setItemData(count() - 1, qint64(tag), tagRole);
        m_itemFilters.append(nullptr);
    };

    clear();
    m_itemFilters.clear();
    PLProject* project = this->project();
    QList<std::shared_ptr<PLFilterDescription>> standard;
    QList<std::shared_ptr<PLFilterDescription>> custom;
    PLFilterMenuSupport::filtersOfCurrentView(project, &standard, &custom);

    addTagged(filterPopUpText("NoneFilter"), NoneTag);
    addSeparator();
    for (const auto& filter : std::as_const(standard))
        addFilterItem(filter);
    if (!custom.isEmpty()) {
        addSeparator();
        for (const auto& filter : std::as_const(custom))
            addFilterItem(filter);
    }
    addSeparator();
    addTagged(filterPopUpText("ReapplyFilter"), ReapplyTag);
    addTagged(filterPopUpText("ManageCustomFilters"), ManageTag);

    const auto current = project ? project->currentFilter() : nullptr;
    // Row 0 is "no filter" and row 1 a separator, so standard filters start at row 2. Custom
    // filters follow one more separator: with 4 standard filters in rows 2 to 5 and the separator
    // in row 6, the first custom one is in row 3 + 4 + 0 = 7. The lookup compares pointers, and a
    // filter found in neither list selects row 0.
    int selected = 0;
    if (current) {
        const qsizetype s = standard.indexOf(current);
        const qsizetype c = custom.indexOf(current);
        if (s >= 0)
            selected = int(2 + s);
        else if (c >= 0)
            selected = int(3 + standard.size() + c);
    }
    setCurrentIndex(selected);
}

void PLFilterPopUpButton::performItemAtIndex(int index)
{
    // Separators are disabled items, so this test refuses them as well.
    if (index < 0 || index >= count() || !isItemEnabled(index))
        return;
    PLProject* project = this->project();
    if (!project || !project->currentConfig())
        return;
    const auto filter = filterAt(index);
    // The pop-up shows the filter in force, whatever the item chosen, and again when a sheet ends.
    QPointer<PLFilterPopUpButton> self(this);
    // The callback may run when the pop-up is already destroyed; the QPointer is null by then and
    // the rebuild is skipped.
    PLFilterMenuSupport::performTag(project, tagAt(index), filter ? filter->name() : QString(), window(), [self] {
        if (self)
            self->updateFilterMenues();
    });
    // The combo box already displays the chosen row, so without this rebuild an entry such as
    // "manage" would stay displayed.
    updateFilterMenues();
}

void PLFilterPopUpButton::onFilterClicked()
{
    performItemAtIndex(currentIndex());
}

void PLFilterPopUpButton::removeFilter()
{
    PLProject* project = this->project();
    // A view without a current filter gets no write.
    if (project && project->currentFilter() && project->currentConfig())
        project->currentConfig()->setCurrentFilterName(QString());
}
