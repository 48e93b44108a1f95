/*
 * Builds a widget with two tables of four rows and two percentage fields, and shows it in a
 * transient popover. The widgets are created once in the constructor; each show stores the
 * project, opens the popover and then refills every cell through initControls. All figures come
 * from PLProjectStatsValues, and only the two percentage fractions are kept here. The project is
 * held as a plain pointer that closing does not clear, so it must still be alive, or have been
 * replaced, whenever initControls runs.
 */
#include "inspectors/ui/PLProjectStatsController.h"

#include "controls/ui/PLPopover.h"
#include "inspectors/PLProjectStatsValues.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLNumberFormatter.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString statsText(const QString& key)
{
    return PLLocalizedString(QStringLiteral("PLProjectStatsViewStrings"), key);
}

// Makes one column more than there are identifiers, because column 0 holds the row names and has
// an empty title; fillTable relies on this shift.
QTableWidget* statsTableWidget(QWidget* parent, const QStringList& columns)
{
    auto* table = new QTableWidget(4, int(columns.size()) + 1, parent);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QStringList titles { QString() };
    // Every column but the row names is titled with the text of its identifier.
    for (const QString& column : columns)
        titles.append(statsText(column));
    table->setHorizontalHeaderLabels(titles);
    // Both scroll bars are off, so the fixed height has to hold the header and all four rows. With
    // a 24-pixel header and 30-pixel rows it is 24 + 4 * 30 + 2 = 146.
    const int height
        = table->horizontalHeader()->sizeHint().height() + 4 * table->verticalHeader()->defaultSectionSize() + 2;
    table->setFixedHeight(height);
    return table;
}

} // namespace

// The instance is created on the first call, which must come after the application object exists,
// because it is a widget.
PLProjectStatsController* PLProjectStatsController::sharedController()
{
    static PLProjectStatsController* shared = new PLProjectStatsController;
    return shared;
}

PLProjectStatsController::PLProjectStatsController()
{
    auto* layout = new QVBoxLayout(this);
    m_lblTitle = new QLabel(statsText(QStringLiteral("PopOverTitle")), this);
    QFont bold = m_lblTitle->font();
    bold.setBold(true);
    m_lblTitle->setFont(bold);
    layout->addWidget(m_lblTitle);
    m_tvAppointments = statsTableWidget(this, PLProjectStatsValues::appointmentColumns());
    layout->addWidget(m_tvAppointments);
    m_tvStats = statsTableWidget(this, PLProjectStatsValues::statsColumns());
    layout->addWidget(m_tvStats);
    auto* percents = new QHBoxLayout;
    m_lblPercentComplete = new QLabel(statsText(QStringLiteral("PercentComplete")), this);
    m_lblDuration = new QLabel(statsText(QStringLiteral("Duration")), this);
    m_lblWork = new QLabel(statsText(QStringLiteral("Work")), this);
    m_edtPercentComplete = new QLineEdit(this);
    m_edtPercentWorkComplete = new QLineEdit(this);
    for (QLineEdit* field : { m_edtPercentComplete, m_edtPercentWorkComplete }) {
        field->setReadOnly(true);
        field->setFocusPolicy(Qt::NoFocus);
        field->setMaximumWidth(60);
    }
    percents->addWidget(m_lblPercentComplete);
    percents->addWidget(m_lblDuration);
    percents->addWidget(m_edtPercentComplete);
    percents->addWidget(m_lblWork);
    percents->addWidget(m_edtPercentWorkComplete);
    percents->addStretch(1);
    m_btnDone = new QPushButton(statsText(QStringLiteral("Done")), this);
    percents->addWidget(m_btnDone);
    layout->addLayout(percents);
    connect(m_btnDone, &QPushButton::clicked, this, [this] { onBtnDoneClicked(); });
    // The height comes from the layout, so this has to follow the last added widget; the popover
    // then takes its content size from the result.
    resize(460, sizeHint().height());
    // Kept for the life of the process, as the shared controller it shows.
    m_popover = new PLNonVibrantPopover(this);
    m_popover->setContentSize(QSizeF(size()));
    m_popover->setBehavior(PLPopover::Transient);
}

// The project is stored first because initControls reads it.
void PLProjectStatsController::showRelativeToRect(const QRectF& rect, QWidget* view, PLProject* project)
{
    m_project = project;
    m_popover->showRelativeToRect(rect, view, 0);
    initControls();
}

// Replaces all items of a table. The table owns its items and deletes the old one when setItem
// puts another in its place, so repeated fills do not pile up. The flag only chooses the row
// names; the cell text depends on the row and the column identifier.
void PLProjectStatsController::fillTable(QTableWidget* table, const QStringList& columns, bool appointments)
{
    for (int row = 0; row < 4; ++row) {
        table->setItem(row, 0, new QTableWidgetItem(statsText(PLProjectStatsValues::rowKey(row, appointments))));
        for (int column = 0; column < columns.size(); ++column) {
            // Without a project the cells are blank while the row names still appear.
            const QString text
                = m_project ? PLProjectStatsValues::cellText(*m_project, row, columns.at(column)) : QString();
            table->setItem(row, column + 1, new QTableWidgetItem(text));
        }
    }
}

void PLProjectStatsController::initControls()
{
    fillTable(m_tvAppointments, PLProjectStatsValues::appointmentColumns(), true);
    fillTable(m_tvStats, PLProjectStatsValues::statsColumns(), false);
    // With no project both fractions become 0, so the fields do not keep the figures of the
    // project shown before.
    m_percentComplete = m_project ? PLProjectStatsValues::percentComplete(*m_project) : 0;
    m_percentWorkComplete = m_project ? PLProjectStatsValues::percentWorkComplete(*m_project) : 0;
    const PLNumberFormatter percent = PLNumberFormatter::percentFormatter();
    m_edtPercentComplete->setText(percent.stringFromNumber(m_percentComplete));
    m_edtPercentWorkComplete->setText(percent.stringFromNumber(m_percentWorkComplete));
}

// Does nothing while the popover is closed, so callers need not ask popoverVisible first.
void PLProjectStatsController::hidePopover()
{
    if (m_popover->isShown())
        m_popover->close();
}

bool PLProjectStatsController::popoverVisible() const
{
    return m_popover->isShown();
}

void PLProjectStatsController::onBtnDoneClicked()
{
    m_popover->close();
}
