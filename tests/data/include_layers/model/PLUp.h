#pragma once

#include "grid/columns/PLColumns.h"
