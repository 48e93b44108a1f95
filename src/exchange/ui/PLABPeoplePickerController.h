#pragma once

#include "exchange/ui/PLPeopleTableEntry.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>

#include <memory>

class PLContactsStore;
class PLNonVibrantPopover;
class PLProject;
class PLResource;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

/// The popover that lists the people of the user's contacts, grouped by initial letter and searchable, and
/// turns the chosen ones into resources of the project through their cards. People who already are
/// resources of the same type are reported through the scheduling-messages sheet before they are added a
/// second time. People can also be dragged out of the list as cards.
class PLABPeoplePickerController : public QObject
{
public:
    /// The clipboard type of a dragged person's card.
    static inline const QString VCardPBoardType = QStringLiteral("text/vcard");

    /// The picker with its list filled from the store (the shared contacts store when none is given).
    explicit PLABPeoplePickerController(
        PLProject* project, PLContactsStore* store = nullptr, QObject* parent = nullptr);
    ~PLABPeoplePickerController() override;

    /// The name a person is listed by: a company by its organization, anybody else by last and first name;
    /// every part is followed by one blank, so a person without names has an empty display name.
    static QString peopleDisplayName(const PLContactsPerson& person);
    /// The image of a dragged person: a white person on a pill of the selection colour, then the name.
    static QImage dragImageWithName(const QString& name);

    void showRelativeToRect(const QRectF& rect, QWidget* view);
    PLNonVibrantPopover* popover() const { return m_popover; }
    bool popoverVisible() const;
    /// Detaches the list and closes the popover.
    void hidePopover();

    /// Rebuilds the rows from these people: sorted by display name ignoring case, a letter row before each
    /// new initial, people without display name left out.
    void processSearchResults(const QList<PLContactsPerson>& people);
    const QList<PLPeopleTableEntry>& peoples() const { return m_peoples; }

    // Actions.
    void onEditSearch(const QString& text);
    /// Imports the selected people (double click, Enter and Import do the same).
    void onListDblClicked();
    void performEnter() { onListDblClicked(); }
    void onButtonImportClicked() { onListDblClicked(); }
    void onButtonDoneClicked() { hidePopover(); }
    /// Turns the people of the rows into resources of the project (ascending rows; letter rows yield none).
    void importRows(const QList<int>& rows);

    QWidget* view() const { return m_view; }
    QLineEdit* edtSearch() const { return m_edtSearch; }
    QListWidget* peopleList() const { return m_peopleList; }
    QPushButton* btnImport() const { return m_btnImport; }
    QPushButton* btnDone() const { return m_btnDone; }

private:
    void selectionChanged();

    PLProject* m_project;
    PLContactsStore* m_store;
    QList<PLPeopleTableEntry> m_peoples;
    QPointer<QWidget> m_view;
    QLabel* m_lblPopoverTitle = nullptr;
    QLineEdit* m_edtSearch = nullptr;
    QListWidget* m_peopleList = nullptr;
    QPushButton* m_btnImport = nullptr;
    QPushButton* m_btnDone = nullptr;
    PLNonVibrantPopover* m_popover = nullptr;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
