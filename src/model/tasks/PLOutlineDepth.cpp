/*
 * Builds the damaged-file error for outlines nested too deep, putting the limit of 256 into its
 * text.
 */
#include "model/tasks/PLOutlineDepth.h"

#include "platform/PLError.h"
#include "platform/PLLocalizedString.h"

PLError outlineTooDeepError()
{
    return PLError::damagedFile(PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("PLOutlineTooDeep"))
                                    .arg(PLMaximumOutlineLevel));
}
