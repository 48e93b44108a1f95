#pragma once

class PLContentViewDisplayConfig;

/// Which sections the document format page shows for a kind of view, and which of its controls act.
struct PLFormatDocumentSections
{
    bool name = false;
    /// The grid, today and work-free colours.
    bool colors2 = false;
    /// Table options.
    bool options2 = false;
    /// Chart options (Gantt charts).
    bool options3 = false;
    /// Usage options.
    bool options4 = false;
    /// The header and graph-area formats.
    bool advanced = false;
    /// The header pickers act (a view with a table).
    bool headerFormats = false;
    /// The graph-area pickers act (a view with a timeline); without one they are disabled rather than
    /// shown without effect.
    bool graphAreaFormats = false;

    bool operator==(const PLFormatDocumentSections&) const = default;
};

/// The arrangement of the document page for the configuration: a network diagram shows the first colour
/// and option sections only; other views add the second colour section, the table options and the
/// advanced panel, Gantt charts the chart options and usage views the usage options.
PLFormatDocumentSections plFormatDocumentSections(const PLContentViewDisplayConfig& config);
