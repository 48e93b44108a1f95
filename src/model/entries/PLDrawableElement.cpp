/*
 * Defines the tasks' base constructor and destructor out of line.
 */
#include "model/entries/PLDrawableElement.h"

PLDrawableElement::PLDrawableElement() = default;

PLDrawableElement::~PLDrawableElement() = default;
