#include "document/PLArchiveClasses.h"

#include "foundation/PLCalendar.h"
#include "foundation/PLImage.h"
#include "model/PLBaseline.h"
#include "model/PLEntryStateInfoData.h"
#include "model/PLFileLink.h"
#include "model/PLRecurringTaskData.h"
#include "model/PLTaskSection.h"
#include "model/PLTimephasedData.h"

#include <mutex>

void registerArchiveClasses()
{
    static std::once_flag once;
    std::call_once(once, [] {
        PLImage::registerArchiveClass();
        PLCalendar::registerArchiveClasses();
        PLTimephasedData::registerArchiveClasses();
        PLBaseline::registerArchiveClasses();
        PLTaskSection::registerArchiveClass();
        PLFileLink::registerArchiveClass();
        PLEntryStateInfoData::registerArchiveClass();
        PLRecurringTaskData::registerArchiveClass();
    });
}
