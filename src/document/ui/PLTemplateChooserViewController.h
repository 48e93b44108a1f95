#pragma once

#include "document/PLLeftAlignFlowLayout.h"
#include "document/PLTemplateChooserItems.h"

#include <QFutureWatcher>
#include <QImage>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class PLTemplateChooserBaseController;
class PLTemplateHeaderView;
class PLTemplatePreviewItemController;
class PLTemplatePreviewItemView;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QScrollArea;
class QStandardItemModel;

/// The template chooser: the category list (templates, recent files) beside the cards of the chosen
/// category, the header, the name bar of save mode and the Open, Choose (or Save) and Cancel buttons. It
/// builds its lists from the standard templates, the user templates folder and the recent documents, and
/// reports OK and Cancel to its host. The pictures of user templates and recent files are read on a worker
/// thread; a card shows the generic picture until its own arrives.
class PLTemplateChooserViewController : public QWidget
{
public:
    PLTemplateChooserViewController(PLTemplateChooserBaseController* windowController, QWidget* parent = nullptr);
    ~PLTemplateChooserViewController() override;

    PLTemplateChooserBaseController* windowController() const { return m_windowController; }

    // Building
    void initData();
    void initCategories();
    void initStandardTemplates(QList<PLCollectionItemPtr>& items);
    void initCustomTemplates(QList<PLCollectionItemPtr>& items);
    void initRecentFiles(QList<PLCollectionItemPtr>& items);
    void initSections();
    void categoryChanged();

    /// Save mode with the name proposed.
    void addTemplate(const QString& proposedName);
    bool saveTemplate() const { return m_saveTemplate; }

    // Selection
    /// The name field's text in save mode; otherwise the identifier of the selected card, or empty.
    QString selectedTemplate() const;
    PLCollectionItemPtr selectedItem() const;
    /// Selects the first card of that identifier and scrolls it into view (save mode: its caption goes into
    /// the name field); nothing without such a card.
    void setSelectedTemplate(const QString& name);
    /// Selects a card (null: none), as a click does.
    void selectCard(PLTemplatePreviewItemView* card);
    /// A double click on a card: OK.
    void selectItem(const PLCollectionItemPtr& item);
    /// Asks (as a sheet on the chooser) whether to delete the user template, then deletes it.
    void deleteItem(const PLCollectionItemPtr& item);
    /// The delete question now open, or null.
    QMessageBox* deleteQuestion() const { return m_deleteQuestion; }
    /// A card's controller reports its new selection state.
    void cardSelectionDidChange(PLTemplatePreviewItemController* card);

    bool isHeaderVisible() const;
    void setIsHeaderVisible(bool visible);
    bool showRecentsFiles() const { return m_showRecentsFiles; }
    void setShowRecentsFiles(bool show) { m_showRecentsFiles = show; }

    /// The card picture with the source-over drawing of the chooser.
    static QImage makeThumbnail(const QImage& image);
    /// The folder of the user templates this chooser lists.
    static QString templatesFolder();

    // Buttons
    void onBtnOKClicked();
    void onBtnCancelClicked();
    void onBtnOpenClicked();

    // The parts, for the hosts and tests
    const QList<PLTemplateCategoryEntry>& categories() const { return m_categories; }
    const QList<PLTemplateSectionItem>& sections() const { return m_sections; }
    const QList<PLCollectionItemPtr>& standardTemplates() const { return m_standardTemplates; }
    const QList<PLCollectionItemPtr>& customTemplates() const { return m_customTemplates; }
    const QList<PLCollectionItemPtr>& recentFiles() const { return m_recentFiles; }
    QListView* categoryTable() const { return m_categoryTable; }
    QScrollArea* collectionView() const { return m_collection; }
    QWidget* collectionContent() const { return m_content; }
    const std::vector<PLTemplatePreviewItemView*>& cards() const { return m_cards; }
    PLTemplatePreviewItemView* cardForItem(const PLCollectionItemPtr& item) const;
    PLTemplateHeaderView* headerView() const { return m_header; }
    QWidget* nameBar() const { return m_nameBar; }
    QLineEdit* nameField() const { return m_nameField; }
    QPushButton* openButton() const { return m_openButton; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    /// Whether pictures are still being read.
    bool picturesPending() const;
    /// Lays the cards out for the collection's width now.
    void layoutCards();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct PictureJob
    {
        PLCollectionItemPtr item;
        bool userTemplate = false;
        QString path;
        QString name;
    };
    struct PictureResult
    {
        int index = 0;
        QImage image;
    };

    /// A key pressed while the cards have the keyboard; whether it was theirs.
    bool cardKeyPressed(const QKeyEvent& event);
    void reloadCategoryTable();
    void rebuildCards();
    void loadPictures();
    void pictureArrived(int resultIndex);
    void updateOkButton();
    void setWindowTitleText(const QString& title);

    PLTemplateChooserBaseController* m_windowController;
    QList<PLTemplateCategoryEntry> m_categories;
    QList<PLTemplateSectionItem> m_sections;
    QList<PLCollectionItemPtr> m_standardTemplates;
    QList<PLCollectionItemPtr> m_customTemplates;
    QList<PLCollectionItemPtr> m_recentFiles;
    bool m_showRecentsFiles = true;
    bool m_saveTemplate = false;

    QListView* m_categoryTable = nullptr;
    QStandardItemModel* m_categoryModel = nullptr;
    QScrollArea* m_collection = nullptr;
    QWidget* m_content = nullptr;
    std::vector<PLTemplatePreviewItemView*> m_cards;
    PLLeftAlignFlowLayout m_flowLayout;
    PLLeftAlignFlowLayout::Result m_layoutResult;
    PLTemplateHeaderView* m_header = nullptr;
    QWidget* m_nameBar = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLineEdit* m_nameField = nullptr;
    QPushButton* m_openButton = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPointer<QMessageBox> m_deleteQuestion;
    bool m_reloadingCategories = false;

    std::vector<PictureJob> m_pictureJobs;
    std::unique_ptr<QFutureWatcher<PictureResult>> m_pictures;
    bool m_picturesDone = true;
};
