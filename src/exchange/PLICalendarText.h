#pragma once

#include "foundation/PLDateTime.h"

#include <QByteArray>
#include <QString>

class QTimeZone;

// Text and time values of iCalendar content lines, shared by the readers and the writer.

/// A TEXT value with its escapes undone: \\ \; \, \n and \N.
QString unescapedICalText(const QString& text);
/// A TEXT value escaped for writing: backslash, semicolon, comma and line breaks (CR LF, CR or LF).
QString escapedICalText(const QString& text);
/// A content line in UTF-8, folded after 75 octets (never inside a character) and ended by CR LF.
QByteArray foldedICalLine(const QString& line);
/// The wall-clock reading t of one zone as a wall-clock reading of another.
PLDateTime convertedWallClock(PLDateTime t, const QTimeZone& from, const QTimeZone& to);
/// The zone a TZID names: an IANA name, or a Windows name as Outlook writes them; invalid when unknown.
QTimeZone iCalTimeZone(const QString& identifier);
/// A DATE-TIME value in UTC ("20240105T080000Z") of a wall-clock reading of the user's time zone.
QString iCalUtcDateTime(PLDateTime wallClock);
/// The DTSTAMP value of an event written now.
QString iCalTimeStampNow();
