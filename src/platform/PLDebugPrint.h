#pragma once

#include <QDebug>
#include <QString>

#include <ostream>

/// Writes what QDebug shows of a value into a standard stream. The GoogleTest printers (PrintTo) of the
/// value types use it, so that a failing test shows the same text as a log.
template <class T> void printWithQDebug(const T& value, std::ostream* out)
{
    QString text;
    QDebug(&text).nospace().noquote() << value;
    *out << text.toStdString();
}
