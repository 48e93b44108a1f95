#pragma once

#include <QImage>
#include <QString>

#include <functional>

class QWidget;

/// The file dialog of the picture cells: every image type the image reader reads, window-modal on the given
/// window, never blocking; and the reading of the chosen file under an allocation limit.
namespace PLImageFilePicker {

/// Pictures are decoded within this many megabytes.
constexpr int AllocationLimitMB = 256;

/// Opens the dialog; `done` runs with the chosen path, not at all when the user cancels.
void open(QWidget* window, std::function<void(const QString& path)> done);
/// The picture of a file; a null image, with the message in `error`, for a file that is no readable image.
QImage readImage(const QString& path, QString* error);

} // namespace PLImageFilePicker
