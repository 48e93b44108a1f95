#pragma once

#include "foundation/PLUndoSupport.h"

/// One undo group of a format action, closed and named when it goes.
using PLFormatUndoGroup = PLNamedUndoGroup;
