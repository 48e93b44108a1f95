#include "document/PLArchiveClasses.h"

#include "foundation/PLArchivedShadow.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLImage.h"
#include "grid/columns/PLColumnDescription.h"
#include "model/PLBaseline.h"
#include "model/PLEntryStateInfoData.h"
#include "model/PLFileLink.h"
#include "model/PLRecurringTaskData.h"
#include "model/PLTaskSection.h"
#include "model/PLTimephasedData.h"
#include "styles/PLColor.h"
#include "styles/PLFont.h"
#include "viewconfig/PLFormatProps.h"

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
        PLArchivedShadow::registerArchiveClass();
        PLColor::registerArchiveClass();
        PLColumnDescription::registerArchiveClass();
        PLFont::registerArchiveClass();
        PLFormatProps::registerArchiveClass();
    });
}
