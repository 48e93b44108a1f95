#pragma once

#include <functional>

class PLResource;
class QWidget;

/// The way from the resource page and the resource popover to the sheet that edits a resource's working time.
/// The calendar editors install it; while none is installed the working-time buttons stay disabled.
namespace PLResourceCalendarSheet {

using Runner = std::function<void(PLResource* resource, QWidget* onWindow)>;

void setRunner(Runner runner);
bool isAvailable();
/// Opens the sheet for the resource over the window; nothing when no sheet is installed.
void run(PLResource* resource, QWidget* onWindow);

} // namespace PLResourceCalendarSheet
