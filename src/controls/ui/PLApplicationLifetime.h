#pragma once

class QObject;

/// Keeps a shared object of the user interface (a popover, its controller) for the rest of the run and deletes
/// it as the application object begins to go, before the windows and the connection to the window system do.
/// A child of the application object would be deleted only after them, and a widget that made windows of its
/// own (a combo box's opened list) then frees what the window system already freed.
void keepUntilApplicationEnds(QObject* object);
