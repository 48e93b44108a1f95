#pragma once

#include "inspectors/PLResourceTableEntry.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>

#include <memory>

class PLNonVibrantPopover;
class PLProject;
class PLResource;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

/// The import popover of the resource library: the resources read from a file, in name order under their
/// initial letters, with a search field. Double click, Import and Return copy the selected resources into
/// the project (duplicates by name and type reported, not copied twice); the rows can be dragged onto
/// tasks and onto the library. It closes only through Done or when the library hides it.
class PLResourcePickerController : public QObject
{
public:
    /// `keepAlive` holds what the offered resources belong to (the project they were read into).
    PLResourcePickerController(PLProject* project, const QList<std::shared_ptr<PLResource>>& resources,
        std::shared_ptr<void> keepAlive = {}, QObject* parent = nullptr);
    ~PLResourcePickerController() override;

    /// Offers other resources (a second import while the popover is open), keeping the search text.
    void setResources(const QList<std::shared_ptr<PLResource>>& resources, std::shared_ptr<void> keepAlive = {});
    const QList<std::shared_ptr<PLResource>>& resources() const { return m_resources; }
    PLProject* project() const { return m_project; }
    void setProject(PLProject* project) { m_project = project; }

    PLNonVibrantPopover* popover() const { return m_popover; }
    void showRelativeToRect(const QRectF& rect, QWidget* view);
    bool popoverVisible() const;
    /// Detaches the list and closes the popover.
    void hidePopover();

    /// Rebuilds the rows from the resources whose names contain the text.
    void processSearch(const QString& text);
    const QList<PLResourceTableEntry>& searchResults() const { return m_searchResults; }

    // Actions.
    void onEditSearch(const QString& text) { processSearch(text); }
    /// Imports the selected resources (double click, Import and Return do the same).
    void onListDblClicked();
    void onButtonImportClicked() { onListDblClicked(); }
    void performEnter() { onListDblClicked(); }
    void onButtonDoneClicked() { hidePopover(); }
    /// Imports the resources of the rows (ascending; group rows give none).
    void importRows(const QList<int>& rows);

    QWidget* view() const { return m_view; }
    QLabel* lblPopoverTitle() const { return m_lblPopoverTitle; }
    QLineEdit* edtSearch() const { return m_edtSearch; }
    QListWidget* resourceList() const { return m_resourceList; }
    QPushButton* btnImport() const { return m_btnImport; }
    QPushButton* btnDone() const { return m_btnDone; }

private:
    void tableViewSelectionDidChange();

    PLProject* m_project;
    QList<std::shared_ptr<PLResource>> m_resources;
    std::shared_ptr<void> m_keepAlive;
    QList<PLResourceTableEntry> m_searchResults;
    QPointer<QWidget> m_view;
    QLabel* m_lblPopoverTitle = nullptr;
    QLineEdit* m_edtSearch = nullptr;
    QListWidget* m_resourceList = nullptr;
    QPushButton* m_btnImport = nullptr;
    QPushButton* m_btnDone = nullptr;
    PLNonVibrantPopover* m_popover = nullptr;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
