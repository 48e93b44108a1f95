#pragma once

#include "inspectors/ui/PLInspectorChildViewController.h"

#include <cstdint>

class PLCollapseableHeaderViewController;
class PLDatePicker;
class PLInspectorOutlineView;
class PLMessagesItemModel;
class PLMessagesOutlineView;
class PLProjectStateEntry;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

/// Page 0 of the inspector: the project's scheduling direction, dates, calendar, currency and budgets,
/// its document information, the statistics popover and the errors and warnings of the last calculation.
/// Every change is one project write with its undo step; the page refreshes from the project's
/// notifications. A text field writes only what the user typed since the last refresh.
class PLProjectInspectorController : public PLInspectorChildViewController
{
public:
    /// The typing marks of the text and date fields, in this bit order.
    enum ChangeFlag : uint32_t {
        ProjectStart = 1,
        ProjectFinish = 2,
        ProjectStatusDate = 4,
        ProjectCurrentDate = 8,
        ProjectCurrencySymbol = 16,
        ProjectCostBudget = 32,
        ProjectWorkBudget = 64,
        ProjectTitle = 128,
        ProjectSubject = 256,
        ProjectAuthor = 512,
        ProjectManager = 1024,
        ProjectCompany = 2048,
        ProjectKeywords = 4096,
        ProjectComments = 8192,
    };
    /// The item data of the calendar popup: the calendar's index in the project, −1 for "Edit".
    static constexpr int CalendarIndexRole = Qt::UserRole + 1;

    explicit PLProjectInspectorController(QWidget* parent = nullptr);
    ~PLProjectInspectorController() override;

    void initView() override;
    void setDocument(PLDocumentInterface* document, PLInspectorWindowInterface* window) override;
    void viewWillShow() override;
    void viewWillHide() override;
    /// Ends the editing of the page; false while a field refuses its text.
    bool viewShouldHide() override;
    QWidget* initialFirstResponder() const override;
    void updateData() override;
    void performPageCommand(PLCommandId command, const QVariant& argument) override;

    /// Lists the project's errors and warnings again, both groups open, and sizes the list to its rows.
    void reloadProjectStates();
    /// Sizes the list and its section to show every row.
    void resizeMessagesView();
    /// Rebuilds the calendar popup and selects the project calendar.
    void buildCalendarMenu();
    /// The check of a field's text as its edit ends; shows the refusal.
    bool textShouldEndEditing(QWidget* control, const QString& text);
    /// The label column of both information sections: the widest caption, at most 112, plus 13.
    void initLabelWidth();

    // Actions.
    void onCalculationFromChanged();
    void onCalendarChanged();
    /// The write of a text or date field: only while its typing mark is set.
    void onControlChanged(QWidget* control);
    void onShowStatsClicked();
    void onMessagesViewDblClick();

    uint32_t didChangeFlags() const { return m_didChangeFlags; }
    int64_t lastSelectedCalendarIndex() const { return m_lastSelectedCalendarIndex; }
    /// The mark of a control, or 0.
    uint32_t flagOfControl(const QObject* control) const;

    // Controls, for tests and the window's key loop.
    QComboBox* calculationFromPopup() const { return m_pupCalculationFrom; }
    PLDatePicker* startPicker() const { return m_dpStart; }
    PLDatePicker* finishPicker() const { return m_dpFinish; }
    PLDatePicker* currentDatePicker() const { return m_dpCurrentDate; }
    PLDatePicker* statusDatePicker() const { return m_dpStatusDate; }
    QComboBox* calendarPopup() const { return m_pupCalendar; }
    QLineEdit* currencySymbolField() const { return m_edtCurrencySymbol; }
    QLineEdit* costBudgetField() const { return m_edtBudgetCost; }
    QLineEdit* workBudgetField() const { return m_edtBudgetWork; }
    QLineEdit* titleField() const { return m_edtTitle; }
    QLineEdit* subjectField() const { return m_edtSubject; }
    QLineEdit* keywordsField() const { return m_edtKeywords; }
    QLineEdit* commentsField() const { return m_edtComments; }
    QLineEdit* authorField() const { return m_edtAuthor; }
    QLineEdit* managerField() const { return m_edtManager; }
    QLineEdit* companyField() const { return m_edtCompany; }
    QLabel* createdLabel() const { return m_lblCreatedValue; }
    QLabel* lastSavedLabel() const { return m_lblLastSavedValue; }
    QLabel* revisionLabel() const { return m_lblRevisionValue; }
    QPushButton* statisticsButton() const { return m_btnStatistics; }
    PLMessagesOutlineView* messagesView() const { return m_messagesView; }
    PLMessagesItemModel* messagesModel() const { return m_messagesModel; }
    PLCollapseableHeaderViewController* section(int index) const { return m_sections[index]; }
    /// The key loop: start, finish, current and status date, calendar, currency, budgets, statistics, the
    /// document information; the calculation popup is not in it.
    QList<QWidget*> keyLoop() const;

private:
    void buildControls();
    void connectControls();
    void setupKeyViewLoop();
    QVariant valueOfControl(QWidget* control) const;
    QString keyOfControl(const QWidget* control) const;
    void currentLocaleDidChange();

    uint32_t m_didChangeFlags = 0;
    int64_t m_lastSelectedCalendarIndex = -1;
    bool m_inReload = false;
    bool m_filling = false;

    QScrollArea* m_scrollView = nullptr;
    PLCollapseableHeaderViewController* m_sections[3] = {};
    PLInspectorOutlineView* m_projectRows = nullptr;
    PLInspectorOutlineView* m_documentRows = nullptr;
    QComboBox* m_pupCalculationFrom = nullptr;
    PLDatePicker* m_dpStart = nullptr;
    PLDatePicker* m_dpFinish = nullptr;
    PLDatePicker* m_dpCurrentDate = nullptr;
    PLDatePicker* m_dpStatusDate = nullptr;
    QComboBox* m_pupCalendar = nullptr;
    QLineEdit* m_edtCurrencySymbol = nullptr;
    QLineEdit* m_edtBudgetCost = nullptr;
    QLineEdit* m_edtBudgetWork = nullptr;
    QLineEdit* m_edtTitle = nullptr;
    QLineEdit* m_edtSubject = nullptr;
    QLineEdit* m_edtKeywords = nullptr;
    QLineEdit* m_edtComments = nullptr;
    QLineEdit* m_edtAuthor = nullptr;
    QLineEdit* m_edtManager = nullptr;
    QLineEdit* m_edtCompany = nullptr;
    QLabel* m_lblCreatedValue = nullptr;
    QLabel* m_lblLastSavedValue = nullptr;
    QLabel* m_lblRevisionValue = nullptr;
    QPushButton* m_btnStatistics = nullptr;
    PLMessagesOutlineView* m_messagesView = nullptr;
    PLMessagesItemModel* m_messagesModel = nullptr;
};
