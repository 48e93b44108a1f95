#include "model/PLKnown.h"

#include "editing/PLKnownUp.h"
