#include "grid/columns/PLColumns.h"

#include "model/PLUp.h"
#include "grid/PLGridView.h"
