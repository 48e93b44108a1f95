#pragma once

#include <QImage>

class PLTask;

/// The image dragged with a task's row: a white silhouette of the icon and the task's name (or the text
/// for an empty task) in small white type on a rounded badge of the selection colour.
QImage taskDragImage(const PLTask& task, const QImage& icon);
