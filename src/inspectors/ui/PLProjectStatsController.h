#pragma once

#include <QRectF>
#include <QWidget>

class PLNonVibrantPopover;
class PLProject;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

/// The project statistics popover: the project's dates, duration, work and cost as scheduled, in the
/// baseline, as done and what remains or how far the dates moved, with the percent complete. One shared
/// instance; it edits nothing and closes on any click outside.
class PLProjectStatsController : public QWidget
{
public:
    static PLProjectStatsController* sharedController();

    /// Shows the popover next to the rectangle of the view for the project (another project replaces the
    /// one shown) and fills it.
    void showRelativeToRect(const QRectF& rect, QWidget* view, PLProject* project);
    /// Fills both tables and the two percentages from the project summary task.
    void initControls();
    void hidePopover();
    bool popoverVisible() const;
    PLNonVibrantPopover* popover() const { return m_popover; }
    PLProject* project() const { return m_project; }
    void setProject(PLProject* project) { m_project = project; }
    void onBtnDoneClicked();

    QTableWidget* appointmentsTable() const { return m_tvAppointments; }
    QTableWidget* statsTable() const { return m_tvStats; }
    QLineEdit* percentCompleteField() const { return m_edtPercentComplete; }
    QLineEdit* percentWorkCompleteField() const { return m_edtPercentWorkComplete; }
    /// The fractions the percentage fields show (0.45 for 45 %).
    double percentComplete() const { return m_percentComplete; }
    double percentWorkComplete() const { return m_percentWorkComplete; }

private:
    PLProjectStatsController();
    void fillTable(QTableWidget* table, const QStringList& columns, bool appointments);

    PLNonVibrantPopover* m_popover = nullptr;
    PLProject* m_project = nullptr;
    QLabel* m_lblTitle = nullptr;
    QLabel* m_lblPercentComplete = nullptr;
    QLabel* m_lblDuration = nullptr;
    QLabel* m_lblWork = nullptr;
    QLineEdit* m_edtPercentComplete = nullptr;
    QLineEdit* m_edtPercentWorkComplete = nullptr;
    QTableWidget* m_tvAppointments = nullptr;
    QTableWidget* m_tvStats = nullptr;
    QPushButton* m_btnDone = nullptr;
    double m_percentComplete = 0;
    double m_percentWorkComplete = 0;
};
