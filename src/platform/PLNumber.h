#pragma once

class QVariant;

/// Whether the value holds a number as the system's number object does: a boolean, an integer of any width
/// (characters included) or a floating-point value.
bool isNumber(const QVariant& value);
