/*
 * Holds what the format pages share: the current document, config and style, the menus for theme
 * and font family, and the creation of controls. Values flow from the project into the controls
 * through fillThemeAndFamily, and back through the apply methods when the user picks an entry.
 * InitScope marks the time in which a page fills its controls, and the apply methods and colour
 * actions do nothing while it lasts. Without a document, project() is null and both directions are
 * skipped.
 */
#include "format/ui/PLFormatViewBaseController.h"

#include "controls/ui/PLColorPicker.h"
#include "document/PLDocument.h"
#include "format/ui/PLFontFamilyMenuModel.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace {

const QString DarkTheme = QStringLiteral("PLThemeDark");
const QString LightTheme = QStringLiteral("PLThemeLight");

} // namespace

PLFormatViewBaseController::PLFormatViewBaseController(QWidget* parent)
    : QWidget(parent)
{ }

PLFormatViewBaseController::~PLFormatViewBaseController() = default;

PLProject* PLFormatViewBaseController::project() const
{
    return m_currentDocument ? m_currentDocument->project() : nullptr;
}

// The references are dropped before refreshData, so the page refreshes against the empty state.
void PLFormatViewBaseController::clearData()
{
    m_currentConfig.reset();
    m_currentStyle.reset();
    m_currentDocument = nullptr;
    refreshData();
}

PLFormatViewBaseController::InitScope::InitScope(PLFormatViewBaseController& page)
    : m_page(page)
    , m_wasInInit(page.m_inInit)
{
    page.m_inInit = true;
    const QList<QWidget*> controls = page.findChildren<QWidget*>();
    for (QWidget* control : controls) {
        // Controls that are already blocked are left out, so an inner scope does not unblock what
        // an outer scope or other code has blocked.
        if ((qobject_cast<QComboBox*>(control) || qobject_cast<QAbstractButton*>(control)
                || qobject_cast<QLineEdit*>(control))
            && !control->signalsBlocked()) {
            control->blockSignals(true);
            m_blocked.append(control);
        }
    }
}

PLFormatViewBaseController::InitScope::~InitScope()
{
    for (QObject* control : std::as_const(m_blocked))
        control->blockSignals(false);
    // Restores the former value instead of false, which keeps the flag set until the outermost
    // scope ends.
    m_page.m_inInit = m_wasInInit;
}

void PLFormatViewBaseController::initFontMenu(QComboBox* popUp)
{
    if (!popUp)
        return;
    popUp->clear();
    // Each menu gets its own model because the placeholder differs per menu. The combo box is the
    // parent and so deletes it.
    popUp->setModel(new PLFontFamilyMenuModel(popUp));
}

void PLFormatViewBaseController::selectFontFamily(const QString& family, QComboBox* popUp)
{
    // The model class has no Q_OBJECT macro, so qobject_cast is not available for it.
    auto* model = popUp ? dynamic_cast<PLFontFamilyMenuModel*>(popUp->model()) : nullptr;
    if (!model)
        return;
    const bool hadPlaceholder = model->hasPlaceholder();
    int row = model->rowOfFamily(family);
    if (row >= 0) {
        if (hadPlaceholder) {
            model->removePlaceholder();
            // The row was counted with the placeholder in front, so row 5 becomes 4 once that is
            // removed.
            --row;
        }
        popUp->setCurrentIndex(row);
        return;
    }
    const QString title
        = PLLocalizedString(QStringLiteral("PLInspectorsStrings"), QStringLiteral("UnknownFontFamily")).arg(family);
    model->setPlaceholder(title, family);
    // The current index follows its old entry when a row is inserted above it, so the placeholder
    // has to be selected explicitly.
    popUp->setCurrentIndex(0);
}

// For the placeholder this gives the plain family name and not its displayed title.
QString PLFormatViewBaseController::selectedFontFamily(const QComboBox* popUp)
{
    return popUp ? popUp->currentData(PLFontFamilyMenuModel::FamilyRole).toString() : QString();
}

void PLFormatViewBaseController::initThemeMenu(QComboBox* popUp)
{
    popUp->clear();
    // The order matters: fillThemeAndFamily relies on light at 0 and dark at 1. The untranslated
    // name is stored as item data for applyTheme.
    for (const QString& theme : { LightTheme, DarkTheme })
        popUp->addItem(PLLocalizedString(QStringLiteral("PLViewsStrings"), theme), theme);
}

QString PLFormatViewBaseController::inspectorsText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLInspectorsStrings"), QString::fromLatin1(key));
}

// Item 0 stands for the default colour: the picker is moved on to item 2 and the caller gets a
// copy of the default. Otherwise the result is made from the picker's current colour. It is null
// when the colour in question is null.
PLColorPtr PLFormatViewBaseController::pickedColor(PLColorPicker* picker, const PLColorPtr& defaultColor)
{
    if (picker->indexOfSelectedItem() == 0) {
        picker->selectItemAtIndex(2);
        return defaultColor ? defaultColor->copy() : nullptr;
    }
    const PLColorPtr& current = picker->currentColor();
    return current ? PLColor::colorWithColor(current->color()) : nullptr;
}

// Gives the labels of all forms on the page one common width, so that separate forms line up.
// Label widths of 40, 65 and 52 give a minimum of 65 for all three, which is why the widths are
// gathered before any is set.
void PLFormatViewBaseController::alignFormColumns()
{
    QList<QWidget*> labels;
    int width = 0;
    for (QFormLayout* form : findChildren<QFormLayout*>()) {
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem* item = form->itemAt(row, QFormLayout::LabelRole);
            if (QWidget* label = item ? item->widget() : nullptr) {
                labels.append(label);
                width = std::max(width, label->sizeHint().width());
            }
        }
    }
    for (QWidget* label : std::as_const(labels))
        label->setMinimumWidth(width);
}

void PLFormatViewBaseController::fillThemeAndFamily(QComboBox* theme, QComboBox* family) const
{
    PLProject* project = this->project();
    if (!project)
        return;
    selectFontFamily(project->fontFamily(), family);
    // Any theme other than the dark one shows as light.
    theme->setCurrentIndex(project->currentTheme() == DarkTheme ? 1 : 0);
}

void PLFormatViewBaseController::applyTheme(QComboBox* theme)
{
    PLProject* project = this->project();
    if (m_inInit || !project || theme->currentIndex() < 0)
        return;
    project->setCurrentTheme(theme->currentData().toString());
}

void PLFormatViewBaseController::applyFontFamily(QComboBox* family)
{
    PLProject* project = this->project();
    if (m_inInit || !project)
        return;
    const QString chosen = selectedFontFamily(family);
    // An empty choice or the family already in use leaves the project untouched.
    if (!chosen.isEmpty() && chosen != project->fontFamily())
        project->setFontFamily(chosen);
}

PLColorPicker* PLFormatViewBaseController::makeColorPicker(std::function<void(PLColorPicker*)> action)
{
    auto* picker = new PLColorPicker(this);
    // The picker is a child of this page, so the captured pointers stay valid as long as the
    // picker can call the action.
    picker->setAction([this, picker, action = std::move(action)](int) {
        if (!m_inInit)
            action(picker);
    });
    return picker;
}

QComboBox* PLFormatViewBaseController::makeThemePopUp()
{
    auto* popUp = new QComboBox(this);
    initThemeMenu(popUp);
    // The activated signal comes from a user's choice and not from setCurrentIndex, so filling the
    // menu does not write back to the project.
    connect(popUp, &QComboBox::activated, this, [this, popUp] { applyTheme(popUp); });
    return popUp;
}

QComboBox* PLFormatViewBaseController::makeFontFamilyPopUp()
{
    auto* popUp = new QComboBox(this);
    initFontMenu(popUp);
    connect(popUp, &QComboBox::activated, this, [this, popUp] { applyFontFamily(popUp); });
    return popUp;
}

// The label has no parent yet; the caller must place it in a layout or widget that takes
// ownership.
QLabel* PLFormatViewBaseController::makeHeader(const QString& text)
{
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

void PLFormatViewBaseController::postToDocument(const QString& name) const
{
    if (m_currentDocument)
        m_currentDocument->postNotification(name);
}
