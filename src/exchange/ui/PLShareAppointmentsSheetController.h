#pragma once

#include "controls/ui/PLTokenFieldDelegate.h"
#include "exchange/PLShareEventsGeneration.h"
#include "platform/PLCalendarStore.h"
#include "platform/PLIndexSet.h"

#include <QDialog>
#include <QFutureWatcher>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class PLDocument;
class PLDocumentWindowController;
class PLProject;
class PLShareAppointmentsToken;
class PLTokenField;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class QWidget;

/// The sheet that shares the project's tasks, or its resources' assignments, as events of the user's
/// calendar store: the kind of events, the resources and the calendar, the title layout as tokens, notes and
/// clearing. OK writes the events on a worker thread from a job read on the main thread; the outcome comes
/// back to the main thread, which applies the entries' identifiers and ends the sheet. Opened window-modal
/// with `open()`; at most one exists in the application.
class PLShareAppointmentsSheetController : public QDialog, public PLTokenFieldDelegate
{
public:
    static constexpr int CollapsedHeight = 208;
    static constexpr int ExpandedHeight = 379;
    static constexpr int LargestWidth = 10000;

    /// Makes the calendar store of a share: the folder store in the program; tests put the in-memory one.
    static inline std::function<std::unique_ptr<PLCalendarStore>()> storeFactory;

    /// Opens the sheet on the window with the project indexes of the chosen resources once the store grants
    /// access; beeps while another share sheet exists; nothing without a window or when access is refused.
    static void runModalSheetWithController(PLDocumentWindowController* window, const PLIndexSet& selectedEntries);
    /// The share sheet that exists, if any.
    static PLShareAppointmentsSheetController* currentSheet();

    PLShareAppointmentsSheetController(PLProject* project, PLDocument* document, const PLIndexSet& selectedResources,
        std::shared_ptr<PLCalendarStore> store, const QList<PLCalendarStoreCalendar>& calendars,
        QWidget* parent = nullptr);
    ~PLShareAppointmentsSheetController() override;

    /// OK: checks the layout, stores the choices, asks before clearing a calendar, then writes the events.
    void ok();
    /// Cancel: ends the sheet, or while events are written asks the run to stop.
    void cancel();
    /// The options disclosure: grows the sheet to show the title layout and the options, or shrinks it.
    void toggleOptions();
    bool isWriting() const { return m_writing; }
    /// Called on the main thread when a run has been applied (for the window's tests).
    std::function<void(const PLShareEventsOutcome&)> onRunFinished;

    // The title layout.
    const QList<std::shared_ptr<PLShareAppointmentsToken>>& titleTokens() const { return m_titleTokens; }
    void setTitleTokens(const QList<std::shared_ptr<PLShareAppointmentsToken>>& tokens);
    /// Adds the tokens at the end of the layout (a drop or a double click on a palette's token).
    void appendTitleTokens(const QList<std::shared_ptr<PLShareAppointmentsToken>>& tokens);
    /// Typed text becomes a plain-text token when it is added.
    void addTypedText();
    /// The columns menu of a field token: choosing a column gives the token that column.
    void setColumnOfToken(const std::shared_ptr<PLShareAppointmentsToken>& token, const QString& columnIdentifier);

    // The controls, for the window's tests.
    QComboBox* eventKindList() const { return m_eventKinds; }
    QComboBox* resourceList() const { return m_resources; }
    QComboBox* calendarList() const { return m_calendarList; }
    QCheckBox* includeNotesBox() const { return m_includeNotes; }
    QCheckBox* clearCalendarBox() const { return m_clearCalendar; }
    QToolButton* optionsButton() const { return m_optionsButton; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QPushButton* helpButton() const { return m_helpButton; }
    PLTokenField* titleField() const { return m_titleField; }
    PLTokenField* taskPalette() const { return m_taskPalette; }
    PLTokenField* summaryPalette() const { return m_summaryPalette; }
    QLineEdit* typedTextField() const { return m_typedText; }
    QWidget* contentBox() const { return m_contentBox; }
    QWidget* progressBox() const { return m_progressBox; }
    /// The job OK would start now (for the tests).
    PLGenerateEventsOption generateEventsOption() const;

    // Token field delegate.
    bool tokenFieldHasMenuForRepresentedObject(PLTokenField* field, PLTokenItemRepresentedObject* object) override;
    QMenu* tokenFieldMenuForRepresentedObject(PLTokenField* field, PLTokenItemRepresentedObject* object) override;
    void tokenFieldDeleteRepresentedObjects(
        PLTokenField* field, const QList<PLTokenItemRepresentedObject*>& objects) override;
    bool tokenFieldDidDblClickItem(PLTokenField* field, PLTokenItemRepresentedObject* object) override;
    bool tokenFieldBeginDragWithEvent(PLTokenField* field, QMouseEvent* event, QPointF point) override;
    bool tokenFieldAcceptDragOperation(PLTokenField* field, const QMimeData* data) override;
    void tokenFieldDidPerformDragOperation(PLTokenField* field, const QMimeData* data) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    class TokenObject;

    void buildControls();
    void fillEventKinds();
    void fillResources();
    void fillCalendars();
    void fillPalettes();
    void titleTokensDidChange();
    std::shared_ptr<PLShareAppointmentsToken> tokenOfObject(
        PLTokenField* field, PLTokenItemRepresentedObject* object) const;
    bool storeChoices();
    QString calendarNamesToClear() const;
    void startRun();
    void runFinished();
    void showWriting(bool writing);
    void setSheetHeight(int height);

    PLProject* m_project;
    PLDocument* m_document;
    PLIndexSet m_selectedResources;
    std::shared_ptr<PLCalendarStore> m_store;
    QList<PLCalendarStoreCalendar> m_calendars;
    QList<std::shared_ptr<PLShareAppointmentsToken>> m_titleTokens;
    std::vector<std::unique_ptr<TokenObject>> m_titleObjects;
    std::unique_ptr<TokenObject> m_taskToken;
    std::unique_ptr<TokenObject> m_summaryToken;
    std::atomic<bool> m_cancelExport { false };
    bool m_writing = false;
    QFutureWatcher<PLShareEventsOutcome>* m_watcher = nullptr;

    QWidget* m_contentBox = nullptr;
    QWidget* m_progressBox = nullptr;
    QWidget* m_optionsBox = nullptr;
    QComboBox* m_eventKinds = nullptr;
    QComboBox* m_resources = nullptr;
    QComboBox* m_calendarList = nullptr;
    PLTokenField* m_titleField = nullptr;
    PLTokenField* m_taskPalette = nullptr;
    PLTokenField* m_summaryPalette = nullptr;
    QLineEdit* m_typedText = nullptr;
    QCheckBox* m_includeNotes = nullptr;
    QCheckBox* m_clearCalendar = nullptr;
    QToolButton* m_optionsButton = nullptr;
    QFrame* m_separator = nullptr;
    QProgressBar* m_spinner = nullptr;
    QLabel* m_progressText = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_helpButton = nullptr;
};
