#pragma once

#include "model/entries/PLEntry.h"

/// The base of a task among the entries. It keeps no drawing state: where a task is drawn, and how, belongs
/// to the views' layouts and renderers.
class PLDrawableElement : public PLEntry
{
public:
    ~PLDrawableElement() override;

protected:
    PLDrawableElement();
};
