/*
 * Brings checked views and styles from one project into another. plApplyStyleImport walks the two
 * levels of the outline, merging a view into a namesake of the same kind, adding a custom view as
 * a copy, or handing a style to the style manager. Copies come from
 * plCopyDisplayConfigIntoProject, which archives the view, decodes it in the target project's
 * context and then relinks its calendar and graph resources. The changes happen inside one undo
 * group, and the document is notified only after that group has closed.
 */
#include "format/PLStyleImport.h"

#include "document/PLKeyedUnarchiver.h"
#include "format/PLFormatUndoGroup.h"
#include "format/PLImportStylesTreeItem.h"
#include "foundation/PLCalendar.h"
#include "inspectors/PLInspectorWindowInterface.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "platform/PLArchiveWriter.h"
#include "platform/PLScopedSwitches.h"
#include "styles/PLStyleManager.h"
#include "viewconfig/PLContentViewDisplayConfig.h"
#include "viewconfig/PLSummaryGraph.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"

#include <typeinfo>

namespace {

using ImportItemType = PLImportStylesItemType;

// Compares the exact dynamic types, so a class and one derived from it count as different kinds.
bool sameConfigKind(const PLContentViewDisplayConfig& a, const PLContentViewDisplayConfig& b)
{
    return typeid(a) == typeid(b);
}

/// Points the copy's work-free calendar and graph resources at the project's own, by identifier.
void relinkImportedReferences(
    const PLContentViewDisplayConfig& original, PLContentViewDisplayConfig& copy, const PLProject& project)
{
    const auto* from = dynamic_cast<const PLTimelineClientDisplayConfig*>(&original);
    auto* to = dynamic_cast<PLTimelineClientDisplayConfig*>(&copy);
    // Only timeline configurations carry these references; a copy of another kind is left as
    // decoded.
    if (!from || !to)
        return;
    // Stays null unless a calendar with the same UID turns up, so the setter below also clears a
    // calendar that the project does not have.
    std::shared_ptr<PLCalendar> calendar;
    if (const auto theirs = from->workfreeCalendar()) {
        for (const auto& ours : project.calendars()) {
            if (ours && ours->UID() == theirs->UID()) {
                calendar = ours;
                break;
            }
        }
    }
    to->setWorkfreeCalendar(calendar);
    const auto& theirGraphs = from->summaryGraphs();
    const auto& ourGraphs = to->summaryGraphs();
    // Graphs are paired by position, which relies on the copy keeping the original's order; the
    // double bound covers lists of unequal length.
    for (qsizetype i = 0; i < ourGraphs.size() && i < theirGraphs.size(); ++i) {
        const auto resource = theirGraphs[i]->resource();
        ourGraphs[i]->setResource(resource ? project.resourceWithGuid(resource->guid()) : nullptr);
    }
}

} // namespace

std::shared_ptr<PLContentViewDisplayConfig> plCopyDisplayConfigIntoProject(
    const PLContentViewDisplayConfig& config, PLProject& project)
{
    // shared_from_this requires the view to be owned by a shared_ptr already; it throws
    // std::bad_weak_ptr otherwise.
    const QByteArray data = PLArchiveWriter::archivedData(
        codingVariant(std::const_pointer_cast<PLContentViewDisplayConfig>(config.shared_from_this())));
    PLKeyedUnarchiver unarchiver(data);
    // The decoder needs its project, document and calendar services before decodeRootObject runs,
    // since the objects are built during that call.
    unarchiver.setProject(&project);
    unarchiver.setDocument(project.document());
    unarchiver.setCalendarProjectServices(&project);
    const QVariant root = unarchiver.decodeRootObject();
    unarchiver.finishDecoding();
    auto copy = std::dynamic_pointer_cast<PLContentViewDisplayConfig>(codingObject(root));
    if (!unarchiver.isValid() || !copy)
        return nullptr;
    // Nothing of the copy is the user's yet: relinking records no undo and tells no one.
    copy->setRegisterUndo(false);
    copy->setNotify(false);
    // Each graph has undo and notify switches of its own, so silencing the view alone would not
    // cover the setResource calls made while relinking.
    if (auto* timeline = dynamic_cast<PLTimelineClientDisplayConfig*>(copy.get())) {
        for (const auto& graph : timeline->summaryGraphs()) {
            graph->setRegisterUndo(false);
            graph->setNotify(false);
        }
    }
    relinkImportedReferences(config, *copy, project);
    // Switches everything back on only after relinking. The values are set to true outright, not
    // restored from an earlier state.
    if (auto* timeline = dynamic_cast<PLTimelineClientDisplayConfig*>(copy.get())) {
        for (const auto& graph : timeline->summaryGraphs()) {
            graph->setRegisterUndo(true);
            graph->setNotify(true);
        }
    }
    copy->setRegisterUndo(true);
    copy->setNotify(true);
    return copy;
}

int plApplyStyleImport(PLProject& project, const PLImportStylesTree& tree, const PLProject& importProject)
{
    PLContentViewDisplayConfig* current = project.currentConfig();
    // Both flags are read before anything is imported, because importValues may alter the current
    // view itself; they are compared with the new state at the end.
    const bool showedProjectSummary = current && current->showsProjectSummary();
    const bool showedDatesWithTime = current && current->showsDatesWithTime();
    int imported = 0;
    {
        // The group is closed (and named) whatever happens inside it.
        const PLFormatUndoGroup undoGroup(project.undoManager(), "PLUndoActionFormatChange");
        PLStyleManager* manager = project.styleManager().get();
        const PLStyleManager* theirs = importProject.styleManager().get();
        for (const PLImportStylesTreeItemPtr& group : tree.root()->childs()) {
            for (const PLImportStylesTreeItemPtr& item : group->childs()) {
                if (!item->checked())
                    continue;
                switch (item->itemType()) {
                case ImportItemType::StandardView:
                case ImportItemType::CustomView: {
                    const auto& config = item->displayConfig();
                    if (!config)
                        break;
                    const auto namesake = project.displayConfigForViewWithName(config->name());
                    // Applies to standard and custom views alike. A standard view without a
                    // namesake of its kind falls through both branches and is neither added nor
                    // counted.
                    if (namesake && sameConfigKind(*namesake, *config)) {
                        namesake->importValues(*config);
                        ++imported;
                    } else if (item->itemType() == ImportItemType::CustomView) {
                        // A failed copy returns null, so the row is skipped and the count stays
                        // unchanged.
                        if (const auto copy = plCopyDisplayConfigIntoProject(*config, project)) {
                            project.addCustomView(copy, config->name());
                            ++imported;
                        }
                    }
                    break;
                }
                case ImportItemType::StandardStyle:
                case ImportItemType::CustomStyle:
                    if (manager && theirs && manager->importStyleWithName(item->identifier(), *theirs))
                        ++imported;
                    break;
                default:
                    break;
                }
            }
        }
        if (imported > 0) {
            {
                const PLQuietScope quiet(project, project.registerUndo(), false);
                // The flag must surround the setter call and be lifted again afterwards; it ends
                // as false whatever it was before.
                project.setDisableUpdateFontFamily(true);
                project.setFontFamily(importProject.fontFamily());
                project.setDisableUpdateFontFamily(false);
            }
        }
    }
    PLDocumentInterface* document = project.document();
    if (imported == 0 || !document)
        return imported;
    document->postNotification(NumberOfStylesDidChange);
    // Fetches the current view again, since the import may have changed which one it is. With no
    // view beforehand both old flags are false, so a view that now shows the summary counts as a
    // change.
    current = project.currentConfig();
    if (current && current->showsProjectSummary() != showedProjectSummary)
        document->postNotification(
            PLCurrentFilterDidChange, { { PLDisplayConfigKey, codingVariant(current->shared_from_this()) } });
    if (current && current->showsDatesWithTime() != showedDatesWithTime)
        document->postNotification(PLDisplayConfigDidChanged);
    return imported;
}
