/*
 * Turns class names into new grid cells through one process-wide table of maker functions. The
 * table is filled with the built-in cells at the first call, and registration, query and creation
 * share it under its mutex. Creation copies the maker out under the lock and runs it afterwards. A
 * name without a maker gives a plain text cell, and a set beside the table keeps the warning to
 * one per name.
 */
#include "grid/cells/PLGridCellFactory.h"

#include "grid/cells/PLCalendarGridCell.h"
#include "grid/cells/PLCheckBoxGridCell.h"
#include "grid/cells/PLComboBoxGridCell.h"
#include "grid/cells/PLConstraintTypeGridCell.h"
#include "grid/cells/PLCostAccrualGridCell.h"
#include "grid/cells/PLCostRateTableGridCell.h"
#include "grid/cells/PLCurrencyTextGridCell.h"
#include "grid/cells/PLDatePickerGridCell.h"
#include "grid/cells/PLDecimalTextGridCell.h"
#include "grid/cells/PLDisclosureTextGridCell.h"
#include "grid/cells/PLDurationTextGridCell.h"
#include "grid/cells/PLFixedVerticalCell.h"
#include "grid/cells/PLHeaderGridCell.h"
#include "grid/cells/PLImageGridCell.h"
#include "grid/cells/PLMultiComboBoxCellTextGridCell.h"
#include "grid/cells/PLOutlineCodeGridCell.h"
#include "grid/cells/PLPercentTextGridCell.h"
#include "grid/cells/PLPredecessorsTextGridCell.h"
#include "grid/cells/PLRateTextGridCell.h"
#include "grid/cells/PLResourceNameGridCell.h"
#include "grid/cells/PLResourceTypeGridCell.h"
#include "grid/cells/PLResourcesTextGridCell.h"
#include "grid/cells/PLTagsGridCell.h"
#include "grid/cells/PLTaskCalendarGridCell.h"
#include "grid/cells/PLTaskInfoGridCell.h"
#include "grid/cells/PLTaskStatusGridCell.h"
#include "grid/cells/PLTaskTypeGridCell.h"
#include "grid/cells/PLTextGridCell.h"
#include "grid/cells/PLWorkContourGridCell.h"
#include "grid/cells/PLWrappingTextGridCell.h"

#include <QHash>
#include <QLoggingCategory>
#include <QMutex>
#include <QSet>

namespace {

Q_LOGGING_CATEGORY(lcGridCells, "plenko.grid.cells")

struct CellRegistry
{
    // Guards both containers below. The constructor fills the table without it, because no other
    // thread gets the registry before it is built.
    QMutex mutex;
    QHash<QString, PLGridCellFactory::Maker> makers;
    // Registering a maker later does not take its name out of this set.
    QSet<QString> reportedUnknown;

    // Names are matched exactly, case included, so a misspelt key compiles and shows only as a
    // logged text cell.
    CellRegistry()
    {
        makers.insert(QStringLiteral("PLTextGridCell"), [] { return std::make_unique<PLTextGridCell>(); });
        makers.insert(QStringLiteral("PLPredecessorsTextGridCell"),
            [] { return std::make_unique<PLPredecessorsTextGridCell>(); });
        makers.insert(QStringLiteral("PLCheckBoxGridCell"), [] { return std::make_unique<PLCheckBoxGridCell>(); });
        makers.insert(QStringLiteral("PLHeaderGridCell"), [] { return std::make_unique<PLHeaderGridCell>(); });
        makers.insert(QStringLiteral("PLFixedVerticalCell"), [] { return std::make_unique<PLFixedVerticalCell>(); });
        makers.insert(QStringLiteral("PLComboBoxGridCell"), [] { return std::make_unique<PLComboBoxGridCell>(); });
        makers.insert(QStringLiteral("PLDatePickerGridCell"), [] { return std::make_unique<PLDatePickerGridCell>(); });
        add<PLWrappingTextGridCell>(QStringLiteral("PLWrappingTextGridCell"));
        add<PLPercentTextGridCell>(QStringLiteral("PLPercentTextGridCell"));
        add<PLCurrencyTextGridCell>(QStringLiteral("PLCurrencyTextGridCell"));
        add<PLDecimalTextGridCell>(QStringLiteral("PLDecimalTextGridCell"));
        add<PLDurationTextGridCell>(QStringLiteral("PLDurationTextGridCell"));
        add<PLRateTextGridCell>(QStringLiteral("PLRateTextGridCell"));
        add<PLDisclosureTextGridCell>(QStringLiteral("PLDisclosureTextGridCell"));
        add<PLTaskInfoGridCell>(QStringLiteral("PLTaskInfoGridCell"));
        add<PLWorkContourGridCell>(QStringLiteral("PLWorkContourGridCell"));
        add<PLTaskStatusGridCell>(QStringLiteral("PLTaskStatusGridCell"));
        add<PLTaskTypeGridCell>(QStringLiteral("PLTaskTypeGridCell"));
        add<PLResourceTypeGridCell>(QStringLiteral("PLResourceTypeGridCell"));
        add<PLCostAccrualGridCell>(QStringLiteral("PLCostAccrualGridCell"));
        add<PLConstraintTypeGridCell>(QStringLiteral("PLConstraintTypeGridCell"));
        add<PLCostRateTableGridCell>(QStringLiteral("PLCostRateTableGridCell"));
        add<PLCalendarGridCell>(QStringLiteral("PLCalendarGridCell"));
        add<PLTaskCalendarGridCell>(QStringLiteral("PLTaskCalendarGridCell"));
        add<PLResourceNameGridCell>(QStringLiteral("PLResourceNameGridCell"));
        add<PLMultiComboBoxCellTextGridCell>(QStringLiteral("PLMultiComboBoxCellTextGridCell"));
        add<PLResourcesTextGridCell>(QStringLiteral("PLResourcesTextGridCell"));
        add<PLOutlineCodeGridCell>(QStringLiteral("PLOutlineCodeGridCell"));
        add<PLImageGridCell>(QStringLiteral("PLImageGridCell"));
        add<PLTagsGridCell>(QStringLiteral("PLTagsGridCell"));
    }

    // Cell must derive from PLTextGridCell and be complete and default-constructible here, hence
    // the includes of the cell headers above. The key is not checked against the cell's own
    // className().
    template <typename Cell> void add(const QString& className)
    {
        makers.insert(className, [] { return std::make_unique<Cell>(); });
    }
};

CellRegistry& cellRegistry()
{
    // Built on first use and, as C++ guarantees for local statics, by one thread only; a static
    // initialiser in another source file can therefore already register a class.
    static CellRegistry registry;
    return registry;
}

} // namespace

void PLGridCellFactory::registerCellClass(const QString& className, Maker maker)
{
    CellRegistry& registry = cellRegistry();
    QMutexLocker lock(&registry.mutex);
    // An insert under a known key replaces its maker, built-in ones included; cells already made
    // stay as they are.
    registry.makers.insert(className, std::move(maker));
}

bool PLGridCellFactory::isRegistered(const QString& className)
{
    CellRegistry& registry = cellRegistry();
    QMutexLocker lock(&registry.mutex);
    return registry.makers.contains(className);
}

std::unique_ptr<PLTextGridCell> PLGridCellFactory::cellWithClassName(const QString& className)
{
    CellRegistry& registry = cellRegistry();
    Maker maker;
    {
        QMutexLocker lock(&registry.mutex);
        // value() answers an empty function for a missing name and, unlike operator[], adds no
        // entry.
        maker = registry.makers.value(className);
        if (!maker && !registry.reportedUnknown.contains(className)) {
            registry.reportedUnknown.insert(className);
            qCWarning(lcGridCells) << "No grid cell class" << className << "- drawing its column as text";
        }
    }
    // Runs without the lock: QMutex is not recursive, so a maker that called the factory itself
    // would otherwise block for good.
    return maker ? maker() : std::make_unique<PLTextGridCell>();
}
