#include "document/PLArchiveClasses.h"

#include "foundation/PLCalendar.h"
#include "foundation/PLImage.h"
#include "model/PLTimephasedData.h"

#include <mutex>

void registerArchiveClasses()
{
    static std::once_flag once;
    std::call_once(once, [] {
        PLImage::registerArchiveClass();
        PLCalendar::registerArchiveClasses();
        PLTimephasedData::registerArchiveClasses();
    });
}
