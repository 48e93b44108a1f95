#include "styles/PLStyles.h"

#include "model/PLUp.h"
#include "document/PLDown.h"
