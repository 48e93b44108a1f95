/*
 * Picks the sections of the document page from the runtime class of the view configuration,
 * starting with every flag off and switching on what applies.
 */
#include "format/PLFormatPageLayout.h"

#include "viewconfig/PLGanttViewDisplayConfig.h"
#include "viewconfig/PLGridViewDisplayConfig.h"
#include "viewconfig/PLNetworkViewDisplayConfig.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"
#include "viewconfig/PLUsageViewDisplayConfig.h"

PLFormatDocumentSections plFormatDocumentSections(const PLContentViewDisplayConfig& config)
{
    PLFormatDocumentSections sections;
    // Set before the early return, so a custom network view keeps its name section.
    sections.name = config.isCustomView();
    if (dynamic_cast<const PLNetworkViewDisplayConfig*>(&config))
        return sections;
    sections.colors2 = true;
    sections.options2 = true;
    // The class tests from here on are independent, so a configuration that derives from several
    // of these classes gets several flags.
    sections.options3 = dynamic_cast<const PLGanttViewDisplayConfig*>(&config) != nullptr;
    sections.options4 = dynamic_cast<const PLUsageViewDisplayConfig*>(&config) != nullptr;
    sections.advanced = true;
    sections.headerFormats = dynamic_cast<const PLGridViewDisplayConfig*>(&config) != nullptr;
    sections.graphAreaFormats = dynamic_cast<const PLTimelineClientDisplayConfig*>(&config) != nullptr;
    return sections;
}
