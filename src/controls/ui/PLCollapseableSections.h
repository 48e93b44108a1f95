#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

class QAbstractButton;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QWidget;
class PLCollapseablePanelController;

class PLCollapseablePanelControllerDelegate
{
public:
    virtual ~PLCollapseablePanelControllerDelegate() = default;
    virtual void panelControllerDidExpand(PLCollapseablePanelController*) { }
    virtual void panelControllerDidCollapse(PLCollapseablePanelController*) { }
};

/// The texts of the show/hide buttons.
QString plCollapseableShowTitle();
QString plCollapseableHideTitle();

/// A titled section that folds away: a header (disclosure triangle, bold title, a "Show"/"Hide" button
/// shown only while the pointer is over the header, an optional bottom line) above a content area whose
/// height (the closing height) is animated. The delegate hears of each finished animated toggle.
class PLCollapseablePanelController : public QObject
{
public:
    explicit PLCollapseablePanelController(QObject* parent = nullptr);
    ~PLCollapseablePanelController() override;

    QWidget* view() const { return m_containerView; }
    QWidget* headerView() const { return m_headerView; }
    QAbstractButton* showHideButton() const;
    QAbstractButton* disclosureButton() const;
    QAbstractButton* titleTextButton() const;
    /// Puts `content` into the content area, opened to `contentHeight`.
    void setContent(QWidget* content, double contentHeight);
    void setTitle(const QString& title);

    QString identifier() const { return m_identifier; }
    void setIdentifier(const QString& identifier) { m_identifier = identifier; }
    int disclosureType() const { return m_disclosureType; }
    void setDisclosureType(int type) { m_disclosureType = type; }
    double contentHeight() const { return m_contentHeight; }
    void setContentHeight(double height);
    double titleInset() const { return m_titleInset; }
    void setTitleInset(double inset);
    PLCollapseablePanelControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(PLCollapseablePanelControllerDelegate* delegate) { m_delegate = delegate; }

    /// The content area's present height (0 collapsed).
    double closingHeight() const { return m_closingHeight; }
    bool isPanelExpanded() const { return !m_disclosureIsClosed; }
    void setIsPanelExpanded(bool expanded);
    bool inAnimation() const { return m_inAnimation; }
    /// Opens or closes without animation; the delegate is not told.
    void showPanel();
    void hidePanel();
    /// The animated change; ignored while one runs.
    void toggleDisclosure();
    virtual void setHidden(bool hidden);
    bool isHidden() const;
    void setBottomLineVisible(bool visible);
    bool isBottomLineVisible() const;

    QVariantMap viewState() const;
    void setViewState(const QVariantMap& state);
    /// Animation length in seconds (0.25).
    double animationDuration = 0.25;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setClosingHeight(double height);
    QString viewStateKey() const { return m_identifier + QStringLiteral("Contentheight"); }

    bool m_disclosureIsClosed = false;
    bool m_inAnimation = false;
    QString m_identifier;
    int m_disclosureType = 2;
    double m_contentHeight = 0;
    double m_titleInset = 12;
    double m_closingHeight = 0;
    double m_titleHeight = 22;
    PLCollapseablePanelControllerDelegate* m_delegate = nullptr;
    QPointer<QWidget> m_containerView;
    QWidget* m_headerView;
    QWidget* m_contentArea;
    QToolButton* m_disclosureButton;
    QPushButton* m_titleButton;
    QPushButton* m_showHideButton;
    QFrame* m_bottomLine;
    QVBoxLayout* m_contentLayout;
};

/// A section header above a content area that opens and closes with an animation from a "Show"/"Hide"
/// button shown on hover, and remembers its open state in the user defaults under the caller's key.
class PLCollapseableHeaderViewController : public QObject
{
public:
    /// `topControl`, the lowest control of the content, fixes the open height (its bottom plus 8).
    explicit PLCollapseableHeaderViewController(
        QWidget* content, QWidget* topControl = nullptr, QObject* parent = nullptr);
    ~PLCollapseableHeaderViewController() override;

    QWidget* view() const { return m_view; }
    QWidget* contentView() const { return m_contentView; }
    QAbstractButton* hideShowButton() const;
    void setTitle(const QString& title);

    double containerHeight() const { return m_containerHeight; }
    void setContainerHeight(double height);
    QString userDefaultsKey() const { return m_userDefaultsKey; }
    void setUserDefaultsKey(const QString& key) { m_userDefaultsKey = key; }
    /// The content's present height; above 0 means shown.
    double contentHeight() const { return m_contentHeight; }
    bool bottomMarginActive() const { return m_bottomMarginActive; }
    bool isVisible() const { return m_contentHeight > 0; }
    void setIsVisible(bool visible);
    void toggleContainerVisibility();
    void showContainer();
    void hideContainer();
    void restoreFromUserDefaults();
    bool inAnimation() const { return m_inAnimation; }
    double animationDuration = 0.25;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setContentHeight(double height);

    QPointer<QWidget> m_view;
    QWidget* m_contentView;
    QLabel* m_title;
    QPushButton* m_hideShowButton;
    QWidget* m_bottomMargin;
    bool m_inAnimation = false;
    double m_containerHeight = 8;
    double m_contentHeight = 0;
    bool m_bottomMarginActive = true;
    QString m_userDefaultsKey;
};
