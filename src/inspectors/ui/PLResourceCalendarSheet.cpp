/*
 * Keeps one process-wide callback, empty until setRunner stores one; run ignores a null resource,
 * and setting an empty function uninstalls the sheet.
 */
#include "inspectors/ui/PLResourceCalendarSheet.h"

namespace PLResourceCalendarSheet {

namespace {

Runner& installedRunner()
{
    static Runner runner;
    return runner;
}

} // namespace

void setRunner(Runner runner)
{
    installedRunner() = std::move(runner);
}

bool isAvailable()
{
    return bool(installedRunner());
}

void run(PLResource* resource, QWidget* onWindow)
{
    if (resource && installedRunner())
        installedRunner()(resource, onWindow);
}

} // namespace PLResourceCalendarSheet
