#pragma once

#include "model/PLUp.h"
