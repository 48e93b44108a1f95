#pragma once

#include "grid/columns/PLColumns.h"
#include "viewconfig/PLConfig.h"
