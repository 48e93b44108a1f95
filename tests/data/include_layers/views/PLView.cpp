#include "views/PLView.h"

#include <QString>
#include <QWidget>
