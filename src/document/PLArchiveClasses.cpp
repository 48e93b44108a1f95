/*
 * Runs the static registration function of one model, style, view configuration or printing class
 * after another, then hands PLProject two functions: a loader for native data and a PLKeyChain
 * function as its title step. The classes register themselves; this is only the list that sets
 * them off. The whole list sits in one lambda behind a once flag, so it has to run before the
 * first archive is read, and a caller returns only when the list is complete, whichever thread ran
 * it.
 */
#include "document/PLArchiveClasses.h"

#include "document/PLKeyChain.h"
#include "filters/PLFilterDescription.h"
#include "foundation/PLArchivedShadow.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLImage.h"
#include "grid/columns/PLColumnDescription.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLBaseline.h"
#include "model/entries/PLEntryStateInfoData.h"
#include "model/entries/PLFileLink.h"
#include "model/entries/PLWBSMask.h"
#include "model/project/PLKanbanColumn.h"
#include "model/project/PLProject.h"
#include "model/project/PLShareAppointmentsOptions.h"
#include "model/project/PLShareAppointmentsToken.h"
#include "model/resources/PLResource.h"
#include "model/resources/PLResourceAvailabilityItem.h"
#include "model/resources/PLResourceCostRateTableItem.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLRecurringTaskData.h"
#include "model/tasks/PLTask.h"
#include "model/tasks/PLTaskSection.h"
#include "model/timephased/PLTimephasedData.h"
#include "printing/PLPrintInfo.h"
#include "styles/PLBarStyle.h"
#include "styles/PLBoxStyle.h"
#include "styles/PLCellStyle.h"
#include "styles/PLColor.h"
#include "styles/PLFont.h"
#include "styles/PLStyle.h"
#include "viewconfig/PLFormatProps.h"
#include "viewconfig/PLGanttViewDisplayConfig.h"
#include "viewconfig/PLKanbanViewDisplayConfig.h"
#include "viewconfig/PLNetworkViewDisplayConfig.h"
#include "viewconfig/PLReportViewDisplayConfig.h"
#include "viewconfig/PLResourceAssignmentsDisplayConfig.h"
#include "viewconfig/PLResourceSheetDisplayConfig.h"
#include "viewconfig/PLTaskSheetDisplayConfig.h"
#include "viewconfig/PLTrackingViewDisplayConfig.h"
#include "viewconfig/PLUsageViewDisplayConfig.h"

#include <mutex>

// Nothing here finds classes by itself: a new archived class needs its header above and its call
// in this list.
void registerArchiveClasses()
{
    // If a step of the list throws, the flag stays unset and the exception reaches the caller. The
    // next call then starts again at the first registration and repeats the steps that had already
    // run.
    static std::once_flag once;
    // None of the functions called inside may call registerArchiveClasses again, because it would
    // wait on the flag its own thread is holding.
    std::call_once(once, [] {
        PLImage::registerArchiveClass();
        PLCalendar::registerArchiveClasses();
        PLTimephasedData::registerArchiveClasses();
        PLBaseline::registerArchiveClasses();
        PLTaskSection::registerArchiveClass();
        PLFileLink::registerArchiveClass();
        PLEntryStateInfoData::registerArchiveClass();
        PLRecurringTaskData::registerArchiveClass();
        PLLink::registerArchiveClass();
        PLTask::registerArchiveClass();
        PLResource::registerArchiveClass();
        PLAssignment::registerArchiveClass();
        PLWBSMask::registerArchiveClasses();
        PLKanbanColumn::registerArchiveClass();
        PLShareAppointmentsOptions::registerArchiveClass();
        PLShareAppointmentsToken::registerArchiveClass();
        PLResourceCostRateTableItem::registerArchiveClass();
        PLResourceAvailabilityItem::registerArchiveClass();
        PLArchivedShadow::registerArchiveClass();
        PLColor::registerArchiveClass();
        PLColumnDescription::registerArchiveClass();
        PLFilterDescription::registerArchiveClass();
        PLFont::registerArchiveClass();
        PLCellStyle::registerArchiveClass();
        PLBarStyle::registerArchiveClass();
        PLBoxStyle::registerArchiveClass();
        PLStyle::registerArchiveClass();
        PLFormatProps::registerArchiveClass();
        PLTaskSheetDisplayConfig::registerArchiveClass();
        PLResourceSheetDisplayConfig::registerArchiveClass();
        PLNetworkViewDisplayConfig::registerArchiveClass();
        PLResourceAssignmentsDisplayConfig::registerArchiveClass();
        PLKanbanViewDisplayConfig::registerArchiveClass();
        PLReportViewDisplayConfig::registerArchiveClass();
        PLTaskUsageViewDisplayConfig::registerArchiveClass();
        PLResourceUsageDisplayConfig::registerArchiveClass();
        PLTimelineClientDisplayConfig::registerArchiveClass();
        PLGanttViewDisplayConfig::registerArchiveClass();
        PLTrackingViewDisplayConfig::registerArchiveClass();
        PLPrintInfo::registerArchiveClass();
        // The lambda captures nothing and works on the project passed in, so the result and the
        // error of loadPLPFile reach whoever asked for the load unchanged.
        PLProject::setNativeLoader([](PLProject& project, const QByteArray& data, bool isTemplate, PLError* error) {
            return project.loadPLPFile(data, isTemplate, error);
        });
        // Only the address is handed over here; the function is not called during registration.
        PLProject::setTitleKeychainStep(&PLKeyChain::projectTitleDidChange);
    });
}
