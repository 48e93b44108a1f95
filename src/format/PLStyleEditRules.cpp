#include "format/PLStyleEditRules.h"

#include "format/PLStylePreviewLayout.h"
#include "grid/columns/PLColumnDescription.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/PLProject.h"
#include "styles/PLStyle.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

uint64_t plPreviewVisibleParts(const PLStyle* style, const PLContentViewDisplayConfig* config)
{
    if (!style)
        return 0;
    if (!config || style->isCustomStyle())
        return PLStylePreviewAllParts;
    if (config->hasBoxes())
        return PLStylePreviewBox;
    if (config->hasBars())
        return PLStylePreviewCell | PLStylePreviewBar;
    return PLStylePreviewCell;
}

PLEntryPageArrangement plEntryPageArrangement(
    const PLStyle* style, const PLContentViewDisplayConfig* config, PLStyleEditorKind editor)
{
    PLEntryPageArrangement arrangement;
    if (!style) {
        // A view without a style leaves the page alone; neither hides everything.
        arrangement.unchanged = config != nullptr;
        return arrangement;
    }
    const bool advanced = editor == PLStyleEditorKind::Advanced;
    arrangement.previewShown = true;
    arrangement.globalShown = true;
    arrangement.simpleShown = !advanced;
    arrangement.advancedShown = advanced;
    arrangement.simpleHiddenNotice = advanced && config;
    arrangement.simpleResetFirst = !advanced && !config;
    arrangement.visibleParts = plPreviewVisibleParts(style, config);
    return arrangement;
}

PLSimpleEditorSections plSimpleEditorSections(const PLStyle& style, const PLContentViewDisplayConfig* config)
{
    PLSimpleEditorSections sections;
    if (style.isCustomStyle()) {
        sections.name = sections.bar = sections.box = true;
        sections.barSeparator = sections.boxSeparator = true;
        return sections;
    }
    const bool bars = config && config->hasBars();
    const bool boxes = config && config->hasBoxes();
    sections.text = !bars && !boxes;
    sections.bar = bars;
    sections.box = boxes;
    sections.barSeparator = sections.text;
    return sections;
}

int plBarTypeEntryForLineEndings(int64_t startShape, int64_t endShape)
{
    if (startShape == 0 && endShape == 0)
        return 0;
    if (startShape == 2 && endShape == 2)
        return 1;
    if (startShape == 0 && endShape == 3)
        return 2;
    return -1;
}

QStringList plTaskColumnCaptions(const PLProject* project)
{
    QStringList captions;
    if (!project || !project->taskColumns())
        return captions;
    for (const PLColumnDescriptionPtr& column : project->taskColumns()->sortedColumns())
        captions.append(column->caption());
    return captions;
}

int plIndexOfCaption(const QStringList& captions, const QString& text)
{
    if (text.isEmpty())
        return -1;
    for (int i = 0; i < captions.size(); ++i) {
        if (captions[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString plCompletedCaption(const QStringList& captions, const QString& typed)
{
    if (typed.isEmpty())
        return typed;
    for (const QString& caption : captions) {
        if (caption.startsWith(typed, Qt::CaseInsensitive))
            return caption;
    }
    return typed;
}
