#pragma once

#include <QString>

class PLTemplateChooserSheetController;

/// Hears the template picked in the chooser sheet's picking mode.
class PLTemplateChooserDelegate
{
public:
    virtual ~PLTemplateChooserDelegate() = default;
    virtual void templateChooserDidChooseTemplate(PLTemplateChooserSheetController* chooser, const QString& name) = 0;
};
