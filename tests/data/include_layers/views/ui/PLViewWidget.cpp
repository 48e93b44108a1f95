#include "views/PLView.h"
#include "views/ui/PLViewWidget.h"

#include <QWidget>
