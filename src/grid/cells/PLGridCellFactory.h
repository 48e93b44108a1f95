#pragma once

#include <QString>

#include <functional>
#include <memory>

class PLTextGridCell;

/// Makes the cells of the grids by the class names the column descriptions keep. The cell classes register
/// themselves; a name nobody registered gives a plain text cell, and is logged once.
class PLGridCellFactory
{
public:
    using Maker = std::function<std::unique_ptr<PLTextGridCell>()>;

    /// Registers (or replaces) the maker of a class name.
    static void registerCellClass(const QString& className, Maker maker);
    static bool isRegistered(const QString& className);
    /// A new cell of the class; a text cell for an unknown name.
    static std::unique_ptr<PLTextGridCell> cellWithClassName(const QString& className);
};
