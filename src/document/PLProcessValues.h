#pragma once

#include <QCalendar>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <memory>

/// A Gregorian calendar with a locale and the UTC time zone: all date arithmetic on system dates.
struct PLGregorianCalendar
{
    QCalendar calendar { QCalendar::System::Gregorian };
    QLocale locale;
    QTimeZone timeZone = QTimeZone::utc();
};

/// The values the application makes once at start-up and that drawing, styles and date code read from
/// anywhere. Replaced as a whole (a locale change makes a new calendar), never changed in place, so that
/// threads reading documents see one consistent set.
struct PLProcessValues
{
    QFont dragLabelFont;
    QColor dragLabelColor = Qt::white;
    QColor separatorLineColor;
    QColor toolbarIndicatorColor = QColor::fromRgbF(36.0f / 255.0f, 108.0f / 255.0f, 245.0f / 255.0f, 1.0f);
    QColor lightGridColor = QColor::fromRgbF(0.4f, 0.4f, 0.4f, 0.15f);
    QColor toolbarBackgroundColor;
    QImage disclosureRightImage;
    QImage disclosureRightWhiteImage;
    QImage disclosureDownImage;
    QImage disclosureDownWhiteImage;
    PLGregorianCalendar sharedGregorianCalendar;
    /// The localized "New Tasks" label, a colon, a blank and a "%1" placeholder.
    QString newTasksLabelFormat;
};

/// The present values; defaults until start-up installs its own.
std::shared_ptr<const PLProcessValues> processValues();
/// Replaces the values as a whole.
void setProcessValues(std::shared_ptr<const PLProcessValues> values);
