/*
 * Defines the defaulted constructor and destructor out of line, in one translation unit.
 */
#include "model/PLDrawableElement.h"

PLDrawableElement::PLDrawableElement() = default;

PLDrawableElement::~PLDrawableElement() = default;
