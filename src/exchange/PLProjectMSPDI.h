#pragma once

#include <QByteArray>
#include <QVariantMap>

class PLError;
class QIODevice;
class PLProject;

// Whole projects as Microsoft Project XML documents.

/// The project as a Microsoft Project XML document in UTF-8: header, custom field definitions, WBS mask,
/// calendars, tasks, resources and assignments. The export options are not read; the whole project is
/// written. Writing numbers the calendars for the document and normalizes duration formats.
QByteArray exportXMLFileWithOptions(PLProject& project, const QVariantMap& options = {});

/// The same document written to the device element by element, so that no more than one task, resource or
/// assignment is held in memory at a time. False when the device refuses a write.
bool exportXMLFileToDevice(PLProject& project, QIODevice& device, const QVariantMap& options = {});

/// Reads a Microsoft Project XML document into the project (a new one, or the temporary project of an
/// import), then links, checks and recalculates it. False with the reason (code 2) for data that is not
/// such a document, a malformed document or one with external tasks.
bool loadXMLFile(PLProject& project, const QByteArray& data, PLError* error);
