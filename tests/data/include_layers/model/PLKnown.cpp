#include "model/PLKnown.h"

#include "document/PLKnownUp.h"
