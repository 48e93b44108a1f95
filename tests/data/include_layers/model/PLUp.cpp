#include "model/PLUp.h"

#include "document/PLDown.h"
#include "foundation/PLDateTime.h"
