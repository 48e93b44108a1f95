#include "document/PLArchiveClasses.h"

#include "foundation/PLArchivedShadow.h"
#include "grid/columns/PLColumnDescription.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLImage.h"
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
        PLArchivedShadow::registerArchiveClass();
        PLColor::registerArchiveClass();
        PLColumnDescription::registerArchiveClass();
        PLFont::registerArchiveClass();
        PLFormatProps::registerArchiveClass();
    });
}
