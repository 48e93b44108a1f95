#pragma once

#include "exchange/PLTextLineImport.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <cstdint>
#include <memory>

class PLError;
class PLProject;
class PLResource;
class PLTask;

// The import dispatch: tasks, resources or a whole project from a file into the open project, the
// reader chosen by the lower-cased extension of the file name alone. Native, exchange and MPP files are
// read into a temporary project without document; OPML and iCalendar files become tasks of the target
// project directly. A reader's error leaves the project untouched: the whole file is read before anything
// is inserted.

/// Reads the tasks of the file and inserts copies of them before the visible row (one undo step). False
/// with the reader's error when the file was refused; true, inserting nothing, for an extension no reader
/// takes. `problems` receives the delimited-text fields that did not read as their columns (left empty);
/// `notImported` the parts of the file that made no task (calendar events without a summary or a start).
bool loadTasksFromUrl(PLProject& project, const QString& path, const QVariantMap& options, uint64_t rowIndex,
    PLError* error, QList<PLTextFieldProblem>* problems = nullptr, QStringList* notImported = nullptr);
/// Resources read from a file, with the project they were read into (which they point to, so it lives as
/// long as they are offered).
struct PLImportedResources
{
    std::unique_ptr<PLProject> project;
    QList<std::shared_ptr<PLResource>> resources;
    /// Delimited-text fields that did not read as their columns (left empty).
    QList<PLTextFieldProblem> problems;
};

/// Reads the resources of the file for the caller to offer (the import-resources popover; an empty list
/// is the beep). Nothing is inserted. The error is set when the reader refused the file.
PLImportedResources loadResourcesFromUrl(
    PLProject& project, const QString& path, const QVariantMap& options, uint64_t rowIndex, PLError* error);
/// Reads a whole project file (native, exchange or MPP) into a new project without document and inserts
/// copies of its tasks before the row; answers the project read, empty for another extension or a refused
/// file (the error set).
std::unique_ptr<PLProject> loadProjectFromUrl(
    PLProject& project, const QString& path, uint64_t rowIndex, PLError* error);
