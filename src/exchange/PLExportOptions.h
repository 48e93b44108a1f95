#pragma once

#include "exchange/PLProjectICalendar.h"
#include "exchange/PLTextLineImport.h"

#include <QString>

// The keys of the export options: one dictionary made fresh for each export by the export options sheet and
// read by the dispatch and the writers. The text keys are those of the text import
// (exchange/PLTextLineImport.h); the iCalendar keys and the choice of entries come with the iCalendar export.

/// The format and the extension of the file: "xml", "mpp", "csv", "ics", "opml", "bmp", "gif", "jpg", "png",
/// "tiff" or "pdf". Compared exactly as written.
inline const QString PLExportOptionFileExtension = QStringLiteral("FileExtension");
/// The index of the chosen version of the MPP and XML format lists.
inline const QString PLExportOptionFileFormat = QStringLiteral("FileFormat");
/// The kind of entries of a text export: 0 tasks, 1 resources.
inline const QString PLExportOptionEntryType = QStringLiteral("EntryType");
/// The layout of a PDF: 1 the pages as printed (through the print preview), 2 the whole view on one page.
inline const QString PLExportOptionPdfPageLayout = QStringLiteral("PLMappingInfoPdfPageLayout");
/// The scale of an image export's picture (1: one pixel a point); 1 when absent.
inline const QString PLExportOptionImageScale = QStringLiteral("PLImageScale");
/// The location of the sibling application to hand the file to. Never set on Linux, where there is none.
inline const QString PLExportOptionShareWithCarrydoc = QStringLiteral("PLShareWithCarrydoc");

/// The values of `ExportType`: all entries of the kind, the visible entries, the selected entries.
enum class PLExportEntries : int32_t { All = 0, Visible = 1, Selected = 3 };

/// The values of `PLMappingInfoPdfPageLayout`.
enum class PLExportPdfLayout : int32_t { PrintSettings = 1, SinglePage = 2 };
