#pragma once

#include <QString>

#include <memory>

class PLCalendarException;

/// One row of the advanced calendar pane's exception list.
class PLExceptionTableEntry
{
public:
    QString caption;
    std::shared_ptr<PLCalendarException> exception;
};
