#pragma once

#include <QString>

/// The properties of an event that the calendar readers act on; every other name is `Other`.
enum class PLICalPropertyKind {
    Other,
    Begin,
    End,
    DateTimeStart,
    DateTimeEnd,
    Summary,
    Rule,
    Duration,
    ExceptionDates,
    Uid
};

/// The kind of a content line by its property name, compared without regard to case.
PLICalPropertyKind iCalPropertyKind(const QString& name);
