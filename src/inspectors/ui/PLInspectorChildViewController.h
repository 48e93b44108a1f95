#pragma once

#include "platform/PLCommandId.h"
#include "platform/PLIndexSet.h"
#include "platform/PLNotificationCenter.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class PLDocumentInterface;
class PLEntry;
class PLInspectorWindowInterface;
class PLProject;
class QComboBox;
class QLabel;
class QPushButton;

/// The base of every inspector page: it holds the document, the window and the selected row indexes of
/// the current view, drives the prior and next buttons and the entry-style popup, and defines the
/// show/hide, refresh and validation protocol that the container and the entry page call. A page is
/// shown between viewWillShow and viewWillHide and observes the model only then.
class PLInspectorChildViewController : public QWidget
{
public:
    static constexpr uint64_t noIndex = UINT64_MAX;

    explicit PLInspectorChildViewController(QWidget* parent = nullptr);
    ~PLInspectorChildViewController() override;

    /// Once, after the page's controls exist: tooltips and texts of the base controls.
    virtual void initView();

    QString title() const { return m_title; }
    QString tooltip() const { return m_tooltip; }
    QString imageName() const { return m_imageName; }

    PLDocumentInterface* document() const { return m_document; }
    PLProject* project() const;
    PLInspectorWindowInterface* windowInterface() const { return m_window; }
    /// Replaces the document (and the window that shows it); observes the style notifications of the new one.
    virtual void setDocument(PLDocumentInterface* document, PLInspectorWindowInterface* window);

    const PLIndexSet& selectedEntries() const { return m_selectedEntries; }
    virtual void setSelectedEntries(const PLIndexSet& entries) { m_selectedEntries = entries; }
    /// The entries of the selected rows, in row order (rows without an entry left out).
    QList<std::shared_ptr<PLEntry>> entriesOfSelection() const;

    virtual void viewWillShow() { }
    virtual void viewDidShow() { }
    virtual void viewWillHide() { }
    virtual void viewDidHide() { }
    /// Pages fill their controls, then call the base last.
    virtual void updateData();
    virtual void clearData();
    void validateNavigationButtons();
    /// Whether a control's text (or value) may be applied; shows the refusal.
    virtual bool isValidValue(const QVariant& value, QWidget* control);
    virtual bool areEntriesValid() { return true; }
    /// Whether the page may be left; the base refuses, every page answers for itself.
    virtual bool viewShouldHide() { return false; }
    virtual QWidget* initialFirstResponder() const { return m_initialFirstResponder; }
    /// A command the container routes to the page shown (the resource library's commands, the reload of
    /// the project's states); pages act on those they know.
    virtual void performPageCommand(PLCommandId command, const QVariant& argument)
    {
        (void)command;
        (void)argument;
    }

    void onPriorBtnClicked();
    void onNextBtnClicked();
    void onGearBtnClicked() { }
    /// Refills the entry-style popup from the current view's styles.
    void onStylesDidChange();
    void onEntryStyleChanged();

    QPushButton* priorButton() const { return m_priorBtn; }
    QPushButton* nextButton() const { return m_nextBtn; }
    QPushButton* gearButton() const { return m_gearBtn; }
    QComboBox* entryStylePopup() const { return m_pbEntryStyle; }
    uint64_t lastSelectedStyleIndex() const { return m_lastSelectedStyleIndex; }

    /// Runs `work` once in the next event-loop turn however often it is asked for in this one.
    void scheduleOnce(int slot, std::function<void()> work);
    /// Drops the work scheduled so far (a hidden page refreshes nothing).
    void cancelScheduled();

protected:
    void setTitle(const QString& title) { m_title = title; }
    void setTooltip(const QString& tooltip) { m_tooltip = tooltip; }
    void setImageName(const QString& name) { m_imageName = name; }
    /// The navigation row (prior, next, gear) that pages place at their top.
    QWidget* createNavigationBar();
    /// The entry-style caption and popup, made by the page that shows them.
    void createEntryStyleControls(QWidget* parent);
    QLabel* entryStyleLabel() const { return m_entryStyleLabel; }
    void setInitialFirstResponder(QWidget* widget) { m_initialFirstResponder = widget; }
    /// The document's object for observing its notifications.
    const void* documentObject() const;
    /// Fills the entry-style popup: automatic, the view's styles, "Edit" (tag −2).
    void fillEntryStylePopup();
    std::vector<PLObserverToken>& observers() { return m_observers; }

    PLIndexSet m_selectedEntries;
    uint64_t m_lastSelectedStyleIndex = noIndex;

private:
    QString m_title;
    QString m_tooltip;
    QString m_imageName;
    PLDocumentInterface* m_document = nullptr;
    PLInspectorWindowInterface* m_window = nullptr;
    // Children of the page: they live as long as it does.
    QPushButton* m_priorBtn = nullptr;
    QPushButton* m_nextBtn = nullptr;
    QPushButton* m_gearBtn = nullptr;
    QLabel* m_entryStyleLabel = nullptr;
    QComboBox* m_pbEntryStyle = nullptr;
    QPointer<QWidget> m_initialFirstResponder;
    std::vector<PLObserverToken> m_styleObservers;
    std::vector<PLObserverToken> m_observers;
    uint32_t m_scheduled = 0;
    uint64_t m_scheduleGeneration = 0;
};
