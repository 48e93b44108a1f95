#pragma once

#include <QString>

#include <functional>

class QWidget;

/// What an open or save panel of a sheet asks for.
enum class PLSheetFileQuestion {
    AttachmentToOpen,
    ImageToOpen,
    AttachmentSaveFile,
    AttachmentSaveFolder,
    ImageSaveFile
};

/// Asks for a file or folder with a window-modal panel, without blocking, and calls back with the path (not at
/// all when cancelled).
void askSheetFileQuestion(QWidget* window, PLSheetFileQuestion question, std::function<void(const QString& path)> done);

/// Shows the message of a failed file operation in a window-modal alert, without blocking.
void showSheetAlert(QWidget* window, const QString& message);
