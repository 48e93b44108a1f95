#pragma once

#include "inspectors/ui/PLInspectorChildViewController.h"
#include "model/entries/PLModelTypes.h"

#include <optional>

class QLabel;
class QScrollArea;

/// The entry page: hosts the page for the entries selected in the current view, chosen by the type of the
/// first selected entry. Until the assignment page exists, such a selection shows the status label as for no
/// selection.
class PLEntryInspectorController : public PLInspectorChildViewController
{
public:
    explicit PLEntryInspectorController(QWidget* parent = nullptr);
    ~PLEntryInspectorController() override;

    void initView() override;
    /// A new document or window (none when the window detaches) first hides the page of the old one.
    void setDocument(PLDocumentInterface* document, PLInspectorWindowInterface* window) override;
    void viewWillShow() override;
    void viewWillHide() override;
    void updateData() override;
    void clearData() override;
    bool viewShouldHide() override;
    bool isValidValue(const QVariant& value, QWidget* control) override;
    bool areEntriesValid() override;
    QWidget* initialFirstResponder() const override { return nullptr; }

    /// Follows the current view's selection: hosts, keeps, refreshes or drops the page.
    void initCurrentInspector();
    void hideCurrentInspector();

    PLInspectorChildViewController* currentInspectorController() const { return m_current; }
    /// The width at which the page of every kind of entry shows its controls whole (measured once in a
    /// process: it follows from the font).
    static int widthForControls();
    QScrollArea* scrollView() const { return m_scrollView; }
    QLabel* statusLabel() const { return m_statusLabel; }

private:
    static PLInspectorChildViewController* createPage(PLEntryType type);

    PLInspectorChildViewController* m_current = nullptr;
    std::optional<PLEntryType> m_currentType;
    QScrollArea* m_scrollView;
    QLabel* m_statusLabel;
};
