/*
 * Sets up a grid configuration that holds its column catalogue itself. Whether it starts from a
 * name or from an archive, the catalogue is made before the base class runs, and the horizontal
 * table lines are switched off after it, so nothing the base sets can bring them back.
 */
#include "viewconfig/PLResourceAssignmentsDisplayConfig.h"

#include "grid/columns/PLResourceAssignmentColumns.h"
#include "platform/PLArchiveClassRegistry.h"
#include "styles/PLCellStyle.h"
#include "styles/PLStyleTypes.h"

PLResourceAssignmentsDisplayConfig::PLResourceAssignmentsDisplayConfig() = default;

PLResourceAssignmentsDisplayConfig::~PLResourceAssignmentsDisplayConfig() = default;

void PLResourceAssignmentsDisplayConfig::initWithName(const QString& name, PLProject* project)
{
    // The own catalogue first: the grid builds the standard tables from it.
    m_columns = PLGridColumn::create<PLResourceAssignmentColumns>(nullptr);
    PLGridViewDisplayConfig::initWithName(name, project);
    Silently silently(*this);
    setDrawsHorizontalTableGridLines(false);
}

bool PLResourceAssignmentsDisplayConfig::initWithCoder(PLArchiveReader& coder)
{
    m_columns = PLGridColumn::create<PLResourceAssignmentColumns>(nullptr);
    // The result is kept while the line setting is forced, so an archive cannot turn the lines on,
    // even after a failed read.
    const bool read = PLGridViewDisplayConfig::initWithCoder(coder);
    Silently silently(*this);
    setDrawsHorizontalTableGridLines(false);
    return read;
}

QStringList PLResourceAssignmentsDisplayConfig::displayTypes() const
{
    return { PLResourceAssignmentsStyleType };
}

const PLGridColumnClass& PLResourceAssignmentsDisplayConfig::gridColumnsClass() const
{
    return PLResourceAssignmentColumns::gridClass();
}

PLGridColumn* PLResourceAssignmentsDisplayConfig::gridColumns() const
{
    // Borrowed from m_columns, and null until one of the two init methods has run.
    return m_columns.get();
}

void PLResourceAssignmentsDisplayConfig::resetOptions()
{
    PLGridViewDisplayConfig::resetOptions();
    Silently silently(*this);
    setDrawsHorizontalTableGridLines(false);
}

void PLResourceAssignmentsDisplayConfig::setCurrentTheme(const QString& theme)
{
    // The base goes first, because the background colour handed to the header styles is asked for
    // under the new theme.
    PLGridViewDisplayConfig::setCurrentTheme(theme);
    for (const auto& style : headerStyles())
        style->setEffectiveBackgroundColor(effectiveBackgroundColor());
}

void PLResourceAssignmentsDisplayConfig::registerArchiveClass()
{
    PLArchiveClassRegistry::registerClass<PLResourceAssignmentsDisplayConfig>(className());
}
