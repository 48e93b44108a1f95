#pragma once

#include <QString>
#include <QStringList>

// The document types the application reads and writes, by type identifier, and the mapping from a file
// name's extension to them. The identifiers are the values the code compares.

inline const QString PLProject6Type = QStringLiteral("com.plenko.plenko6.project");
inline const QString PLTemplate6Type = QStringLiteral("com.plenko.plenko6.template");
inline const QString PLProject4Type = QStringLiteral("com.plenko.plenko4.project");
inline const QString PLTemplate4Type = QStringLiteral("com.plenko.plenko4.template");
inline const QString PLProject3Type = QStringLiteral("com.plenko.plenko3.project");
inline const QString PLTemplate3Type = QStringLiteral("com.plenko.plenko3.template");
inline const QString PLMPPType = QStringLiteral("com.microsoft.mpp");
inline const QString PLMSProjectDocumentType = QStringLiteral("com.microsoft.project.document");
inline const QString PLProjectLibreMPPType = QStringLiteral("com.projectlibre1.main.mpp");
inline const QString PLXMLType = QStringLiteral("public.xml");

/// The type identifier of a file by its name's extension, case-insensitively (plp6, plt6, plp4, plt4, plp3,
/// plt3, xml, mpp); empty for any other extension.
QString documentTypeForPath(const QString& path);
/// Every type a document reads, in the order of the open panel's list.
QStringList readableDocumentTypes();
/// The only type a document writes: the version-6 project.
QStringList writableDocumentTypes();
/// True only for the version-6 project type.
bool isNativeDocumentType(const QString& type);
/// True for the three Microsoft Project file types (read one at a time).
bool isMPPDocumentType(const QString& type);

/// File-name extensions for the open panels of the import commands.
QStringList importableTypesForProjects();
QStringList importableTypesForTasks();
QStringList importableTypesForResources();
QStringList importableTypesForStyles();

/// The name filters of an open or import panel for these extensions: "All readable files" first (the filter
/// a panel starts with) when they are of more than one kind, then each kind under its name (the program's
/// projects and templates, Microsoft Project files, text, calendar and OPML files), and with `allFiles`
/// every file last. Each extension stands in both cases: a desktop's panel may compare them case by case.
QStringList fileTypeFilters(const QStringList& extensions, bool allFiles = false);
