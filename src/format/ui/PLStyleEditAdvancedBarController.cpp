#include "format/ui/PLStyleEditAdvancedBarController.h"

#include "controls/ui/PLColorPicker.h"
#include "controls/ui/PLFontPicker.h"
#include "controls/ui/PLShadowPicker.h"
#include "format/PLFormatUndoGroup.h"
#include "format/ui/PLBarPartsOutlineView.h"
#include "format/ui/PLStyleEditPickers.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "platform/PLCoding.h"
#include "platform/PLFontManager.h"
#include "platform/PLScopedSwitches.h"
#include "styles/PLStylePreviewDrawing.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int barPartRole = Qt::UserRole + 1;
constexpr int barShapeCount = 8;
constexpr int lineEndingCount = 21;

QPixmap barPartIcon(const QString& name)
{
    return QIcon(QStringLiteral(":/images/%1.svg").arg(name)).pixmap(QSize(16, 16));
}

QFormLayout* barTabForm(QWidget* tab)
{
    auto* form = new QFormLayout(tab);
    form->setContentsMargins(8, 0, 0, 0);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    return form;
}

/// A check box and a colour picker on one row, as the bar and ending tabs show them.
QWidget* switchedPicker(QCheckBox* check, PLColorPicker* picker)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(check);
    layout->addWidget(picker);
    layout->addStretch(1);
    return row;
}

PLTextAttributes textAttributesOf(const PLBarStyle& style, PLBarTextPosition position)
{
    return style.textStyle(position);
}

std::optional<QFont> attributesFont(const PLTextAttributes& attributes)
{
    return attributes.hasFont() ? std::optional<QFont>(attributes.font()) : std::nullopt;
}

PLColorPtr attributesColor(const PLTextAttributes& attributes)
{
    return attributes.hasForegroundColor() ? PLColor::colorWithColor(attributes.foregroundColor()) : nullptr;
}

constexpr PLBarTextPosition allTexts[] = { PLBarTextPosition::Left, PLBarTextPosition::Right, PLBarTextPosition::Top,
    PLBarTextPosition::Bottom, PLBarTextPosition::Inside };

} // namespace

PLStyleEditAdvancedBarController::PLStyleEditAdvancedBarController(QObject* parent)
    : PLStyleEditAdvancedBaseController(parent)
    , m_rootNode(PLBarPartItem::makePartTree())
{
    buildView();
    clearInputs();
}

PLStyleEditAdvancedBarController::~PLStyleEditAdvancedBarController()
{
    // The picker lives in the view, which its window may have taken along already.
    if (view())
        m_barTextFontPicker->setDelegate(nullptr);
}

QPixmap PLStyleEditAdvancedBarController::barShapeImage(int shape)
{
    QPixmap image(32, 12);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QRectF bar(1.5, 1.5, 29, 9);
    painter.setPen(QPen(QColor(0, 0, 0, 90), 1));
    painter.drawRect(bar);
    painter.fillRect(previewBarRectForShape(shape, bar, 1), Qt::black);
    return image;
}

QPixmap PLStyleEditAdvancedBarController::lineEndingImage(int shape)
{
    QPixmap image(32, 16);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A stub of the bar to show which way the ending faces, then the ending as the chart draws it.
    painter.fillRect(QRectF(14, 5, 16, 6), QColor(0, 0, 0, 90));
    const QPainterPath path = previewLineEndingPath(shape, QRectF(8, 2, 12, 12), 0, 1);
    painter.fillPath(path, Qt::black);
    return image;
}

void PLStyleEditAdvancedBarController::buildView()
{
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(12, 6, 12, 8);
    QLabel* title = plFormatLabel("PLBarStyleTitle");
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    stack->addWidget(title);

    auto* body = new QHBoxLayout;
    m_outlineView = new PLBarPartsOutlineView;
    m_partModel = new QStandardItemModel(this);
    buildPartModel();
    m_outlineView->setFixedWidth(150);
    m_outlineView->setFixedHeight(PLBarPartsOutlineView::rowHeight * 10 + 4);
    body->addWidget(m_outlineView);
    m_tabView = new QStackedWidget;
    // In the order of the tab numbers: bar, line ending, text, general.
    m_tabView->addWidget(buildBarTab());
    m_tabView->addWidget(buildEndingTab());
    m_tabView->addWidget(buildTextTab());
    m_tabView->addWidget(buildGeneralTab());
    m_tabView->setCurrentIndex(int(PLBarPartTab::General));
    body->addWidget(m_tabView, 1);
    stack->addLayout(body);

    // One label column for every tab: as wide as the widest label.
    int labelWidth = 0;
    for (QLabel* label : std::as_const(m_labels))
        labelWidth = std::max(labelWidth, label->sizeHint().width());
    for (QLabel* label : std::as_const(m_labels))
        label->setMinimumWidth(std::max(labelWidth, 0));

    m_btnReset = new QPushButton(plFormatText("PLButtonTitleReset"));
    connect(m_btnReset, &QPushButton::clicked, this, [this] { onResetClicked(); });
    auto* foot = new QHBoxLayout;
    foot->addStretch(1);
    foot->addWidget(m_btnReset);
    stack->addLayout(foot);
    setContent(content);
}

void PLStyleEditAdvancedBarController::buildPartModel()
{
    const std::function<void(QStandardItem*, const PLBarPartItem&)> add
        = [&add](QStandardItem* parent, const PLBarPartItem& node) {
              for (const PLBarPartItemPtr& child : node.childs()) {
                  auto* item = new QStandardItem(QIcon(barPartIcon(child->iconName())), child->title());
                  item->setData(QVariant::fromValue<qulonglong>(child->barPart()), barPartRole);
                  item->setData(QSize(-1, PLBarPartsOutlineView::rowHeight), Qt::SizeHintRole);
                  item->setEditable(false);
                  item->setSelectable(plBarPartIsSelectable(child->barPart()));
                  parent->appendRow(item);
                  add(item, *child);
              }
          };
    add(m_partModel->invisibleRootItem(), *m_rootNode);
}

QWidget* PLStyleEditAdvancedBarController::buildGeneralTab()
{
    auto* tab = new QWidget;
    QFormLayout* form = barTabForm(tab);
    m_backgroundColorPicker = new PLColorPicker;
    m_backgroundColorPicker->setAction([this](int) { onBackgroundColorChanged(); });
    m_shadowPicker = new PLShadowPicker;
    m_shadowPicker->setAction([this](int) { onShadowChanged(); });
    m_barFontPicker = new PLFontPicker;
    m_barFontPicker->setAction([this](int) { onBarFontChanged(); });
    const std::pair<const char*, QWidget*> rows[] = {
        { "PLBarStyleBarBackgroundLabel", m_backgroundColorPicker },
        { "PLBarStyleBarShadowLabel", m_shadowPicker },
        { "PLBarStyleBarFont", m_barFontPicker },
    };
    for (const auto& [key, control] : rows) {
        m_labels.append(plFormatLabel(key));
        form->addRow(m_labels.last(), control);
    }
    return tab;
}

QWidget* PLStyleEditAdvancedBarController::buildBarTab()
{
    auto* tab = new QWidget;
    QFormLayout* form = barTabForm(tab);
    m_barShape = new QComboBox;
    for (int shape = 0; shape < barShapeCount; ++shape)
        m_barShape->addItem(QIcon(barShapeImage(shape)), QString());
    m_barShape->setIconSize(barShapeImage(0).size());
    connect(m_barShape, &QComboBox::activated, this, [this] { onBarShapeChanged(); });
    m_drawFill = new QCheckBox;
    connect(m_drawFill, &QCheckBox::clicked, this, [this] { onDrawFillChanged(); });
    m_fillColor = new PLColorPicker;
    m_fillColor->setAction([this](int) { onFillColorChanged(); });
    m_drawStroke = new QCheckBox;
    connect(m_drawStroke, &QCheckBox::clicked, this, [this] { onDrawStrokeChanegd(); });
    m_strokeColor = new PLColorPicker;
    m_strokeColor->setAction([this](int) { onStrokeColorChanged(); });
    const std::pair<const char*, QWidget*> rows[] = {
        { "PLBarStyleBarShapeLabel", m_barShape },
        { "PLBarStyleBarFillLabel", switchedPicker(m_drawFill, m_fillColor) },
        { "PLBarStyleBarStrokeLabel", switchedPicker(m_drawStroke, m_strokeColor) },
    };
    for (const auto& [key, control] : rows) {
        m_labels.append(plFormatLabel(key));
        form->addRow(m_labels.last(), control);
    }
    return tab;
}

QWidget* PLStyleEditAdvancedBarController::buildEndingTab()
{
    auto* tab = new QWidget;
    QFormLayout* form = barTabForm(tab);
    m_barEndingShape = new QComboBox;
    for (int shape = 0; shape < lineEndingCount; ++shape)
        m_barEndingShape->addItem(QIcon(lineEndingImage(shape)), QString());
    m_barEndingShape->setIconSize(lineEndingImage(0).size());
    connect(m_barEndingShape, &QComboBox::activated, this, [this] { onBarEndingShapeChanged(); });
    m_drawBarEndingFill = new QCheckBox;
    connect(m_drawBarEndingFill, &QCheckBox::clicked, this, [this] { onBarEndingDrawFillChanged(); });
    m_barEndingFillColor = new PLColorPicker;
    m_barEndingFillColor->setAction([this](int) { onBarEndingFillColorChanged(); });
    m_drawBarEndingStroke = new QCheckBox;
    connect(m_drawBarEndingStroke, &QCheckBox::clicked, this, [this] { onBarEndingDrawStrokeChanegd(); });
    m_barEndingStrokeColor = new PLColorPicker;
    m_barEndingStrokeColor->setAction([this](int) { onBarEndingStrokeColorChanged(); });
    const std::pair<const char*, QWidget*> rows[] = {
        { "PLBarStyleBarEndingShapeLabel", m_barEndingShape },
        { "PLBarStyleBarEndingFillLabel", switchedPicker(m_drawBarEndingFill, m_barEndingFillColor) },
        { "PLBarStyleBarEndingStroke", switchedPicker(m_drawBarEndingStroke, m_barEndingStrokeColor) },
    };
    for (const auto& [key, control] : rows) {
        m_labels.append(plFormatLabel(key));
        form->addRow(m_labels.last(), control);
    }
    return tab;
}

QWidget* PLStyleEditAdvancedBarController::buildTextTab()
{
    auto* tab = new QWidget;
    QFormLayout* form = barTabForm(tab);
    m_barTextFormat = new QComboBox;
    m_barTextFormat->setEditable(true);
    m_barTextFormat->setInsertPolicy(QComboBox::NoInsert);
    m_barTextFormat->setMaxVisibleItems(15);
    // The field completes from its own sorted list, first caption first, in any case.
    m_barTextFormat->setCompleter(nullptr);
    connect(m_barTextFormat->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& typed) {
        if (!m_inInit)
            completeFormat(typed);
    });
    connect(m_barTextFormat->lineEdit(), &QLineEdit::editingFinished, this, [this] { onBarTextFormatChanged(); });
    connect(m_barTextFormat, &QComboBox::activated, this, [this] { onBarTextFormatChanged(); });
    m_barTextColorPicker = new PLColorPicker;
    m_barTextColorPicker->setAction([this](int) { onBarTextColorChanged(); });
    m_barTextFontPicker = new PLFontPicker;
    m_barTextFontPicker->setAction([this](int) { onBarTextFontChanged(); });
    m_barTextFontPicker->setDelegate(this);
    m_barTextShadowPicker = new PLShadowPicker;
    m_barTextShadowPicker->setAction([this](int) { onBarTextShadowChanged(); });
    const std::pair<const char*, QWidget*> rows[] = {
        { "PLBarStyleBarTextFormatLabel", m_barTextFormat },
        { "PLBarStyleBarTextColor", m_barTextColorPicker },
        { "PLBarStyleBarTextFont", m_barTextFontPicker },
        { "PLBarStyleBarTextShadow", m_barTextShadowPicker },
    };
    for (const auto& [key, control] : rows) {
        m_labels.append(plFormatLabel(key));
        form->addRow(m_labels.last(), control);
    }
    return tab;
}

void PLStyleEditAdvancedBarController::attachOutline(bool attach)
{
    if (attach == m_outlineAttached)
        return;
    m_outlineAttached = attach;
    QItemSelectionModel* old = m_outlineView->selectionModel();
    m_outlineView->setModel(attach ? m_partModel : nullptr);
    delete old;
    if (!attach)
        return;
    m_outlineView->expandAll();
    connect(m_outlineView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this] { outlineSelectionDidChange(); });
}

uint64_t PLStyleEditAdvancedBarController::selectedPart() const
{
    if (!m_outlineAttached)
        return 0;
    const QModelIndexList rows = m_outlineView->selectionModel()->selectedRows();
    return rows.isEmpty() ? 0 : rows.first().data(barPartRole).toULongLong();
}

void PLStyleEditAdvancedBarController::selectPart(uint64_t part)
{
    if (!m_outlineAttached)
        return;
    const QModelIndexList found = m_partModel->match(m_partModel->index(0, 0), barPartRole,
        QVariant::fromValue<qulonglong>(part), 1, Qt::MatchExactly | Qt::MatchRecursive);
    QItemSelectionModel* selection = m_outlineView->selectionModel();
    if (found.isEmpty())
        selection->clearSelection();
    else
        selection->setCurrentIndex(found.first(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

PLBarPartTab PLStyleEditAdvancedBarController::currentTab() const
{
    return PLBarPartTab(m_tabView->currentIndex());
}

void PLStyleEditAdvancedBarController::outlineSelectionDidChange()
{
    if (ignoresActions())
        return;
    if (m_outlineView->selectionModel()->selectedRows().isEmpty()) {
        m_tabView->setCurrentIndex(int(PLBarPartTab::General));
        return;
    }
    m_currentBarPart = selectedPart();
    m_tabView->setCurrentIndex(int(plBarPartTab(m_currentBarPart)));
    initInputs();
}

PLBarStylePtr PLStyleEditAdvancedBarController::freshDefaultStyle() const
{
    if (!m_barStyle)
        return nullptr;
    const PLProject* project = m_barStyle->project();
    const QString theme = project ? project->currentTheme() : m_barStyle->theme();
    const QString family = project ? project->fontFamily() : m_barStyle->fontFamily();
    return PLBarStyle::defaultStyleForEntryType(m_barStyle->defaultStyleName(), theme, family);
}

void PLStyleEditAdvancedBarController::setupView()
{
    PLInitFlagScope scope(m_inInit);
    const PLStylePtr& style = currentStyle();
    if (style && style->barStyle()) {
        m_barStyle = style->barStyle();
        m_defaultStyle = freshDefaultStyle();
        attachOutline(true);
        selectPart(uint64_t(PLBarPart::Start));
        m_tabView->setCurrentIndex(int(PLBarPartTab::Bar));
    } else {
        m_barStyle.reset();
        m_defaultStyle.reset();
        attachOutline(false);
        for (PLColorPicker* picker : { m_backgroundColorPicker, m_fillColor, m_strokeColor, m_barEndingFillColor,
                 m_barEndingStrokeColor, m_barTextColorPicker })
            picker->parentWindowWillClose();
    }
}

void PLStyleEditAdvancedBarController::initInputs()
{
    if (!m_barStyle) {
        clearInputs();
        return;
    }
    PLInitFlagScope scope(m_inInit);
    const QSignalBlocker blockShape(m_barShape);
    const QSignalBlocker blockEnding(m_barEndingShape);
    const QSignalBlocker blockFormat(m_barTextFormat);
    const PLBarStyle& bar = *m_barStyle;
    const PLBarStyle* defaults = m_defaultStyle.get();
    for (QWidget* control : content()->findChildren<QWidget*>())
        control->setEnabled(true);
    m_currentBarPart = selectedPart();
    m_tabView->setCurrentIndex(int(plBarPartTab(m_currentBarPart)));

    plShowColors(m_backgroundColorPicker, defaults ? defaults->backgroundColor() : nullptr, bar.backgroundColor());
    m_shadowPicker->setDefaultShadow(defaults && defaults->drawBarShadow() ? defaults->barShadow() : std::nullopt);
    m_shadowPicker->setCurrentShadow(bar.drawBarShadow() ? bar.barShadow() : std::nullopt);
    m_barFontPicker->setDefaultFont(defaults ? plFontOf(defaults->leftTextFont()) : std::nullopt);
    QList<QFont> fonts;
    for (const PLBarTextPosition position : allTexts)
        fonts.append(plFontOf(bar.textFont(position)).value_or(QFont()));
    const PLCommonTextFont common = plCommonTextFont(fonts);
    m_barFontPicker->setCurrentFamily(common.family);
    m_barFontPicker->setCurrentFace(common.face.isEmpty() ? QString() : fullFaceNameOfFont(fonts.first()));
    m_barFontPicker->setCurrentSize(common.size);

    m_currentTextAttributes.reset();
    switch (plBarPartTab(m_currentBarPart)) {
    case PLBarPartTab::Bar: {
        const int32_t type = curBarType();
        plShowColors(
            m_fillColor, defaults ? defaults->barFillColorForBarType(type) : nullptr, bar.barFillColorForBarType(type));
        plShowColors(m_strokeColor, defaults ? defaults->barStrokeColorForBarType(type) : nullptr,
            bar.barStrokeColorForBarType(type));
        const int64_t shape = bar.barShapeStyleForBarType(type);
        m_barShape->setCurrentIndex(shape >= 0 && shape < barShapeCount ? int(shape) : -1);
        m_drawFill->setChecked(bar.drawBarFillForBarType(type));
        m_drawStroke->setChecked(bar.drawBarStokeForBarType(type));
        break;
    }
    case PLBarPartTab::LineEnding: {
        const bool start = startEndingSelected();
        plShowColors(m_barEndingFillColor,
            defaults ? (start ? defaults->startLineEndingFillColor() : defaults->endLineEndingFillColor()) : nullptr,
            start ? bar.startLineEndingFillColor() : bar.endLineEndingFillColor());
        plShowColors(m_barEndingStrokeColor,
            defaults ? (start ? defaults->startLineEndingStrokeColor() : defaults->endLineEndingStrokeColor())
                     : nullptr,
            start ? bar.startLineEndingStrokeColor() : bar.endLineEndingStrokeColor());
        const int64_t shape = start ? bar.startLineEndingShapeStyle() : bar.endLineEndingShapeStyle();
        m_barEndingShape->setCurrentIndex(shape >= 0 && shape < lineEndingCount ? int(shape) : -1);
        m_drawBarEndingFill->setChecked(start ? bar.drawStartLineEndingFill() : bar.drawEndLineEndingFill());
        m_drawBarEndingStroke->setChecked(start ? bar.drawStartLineEndingStroke() : bar.drawEndLineEndingStroke());
        break;
    }
    case PLBarPartTab::Text: {
        const PLBarTextPosition position = *selectedText();
        m_currentTextAttributes = textAttributesOf(bar, position);
        m_barTextFormat->lineEdit()->setText(
            PLBarStyle::displayValueForFormat(bar.textFormat(position), currentProject()));
        const PLTextAttributes defaultAttributes
            = defaults ? textAttributesOf(*defaults, position) : PLTextAttributes {};
        m_barTextFontPicker->setDefaultFont(attributesFont(defaultAttributes));
        const PLColorPtr defaultColor = attributesColor(defaultAttributes);
        m_barTextColorPicker->setDefaultColor(defaultColor);
        m_barTextShadowPicker->setDefaultShadow(defaultAttributes.shadow());
        break;
    }
    case PLBarPartTab::General:
        break;
    }
    if (m_currentTextAttributes)
        fillTextPickers();
}

void PLStyleEditAdvancedBarController::fillTextPickers()
{
    PLInitFlagScope scope(m_inInit);
    m_barTextColorPicker->setCurrentColor(attributesColor(*m_currentTextAttributes));
    m_barTextFontPicker->setCurrentFont(attributesFont(*m_currentTextAttributes));
    m_barTextShadowPicker->setCurrentShadow(m_currentTextAttributes->shadow());
    const QSignalBlocker blocker(m_barTextFormat);
    const QString shown = m_barTextFormat->currentText();
    m_barTextFormat->clear();
    m_barTextFormat->addItems(formatCaptions());
    m_barTextFormat->setCurrentIndex(-1);
    m_barTextFormat->setEditText(shown);
}

void PLStyleEditAdvancedBarController::clearInputs()
{
    PLInitFlagScope scope(m_inInit);
    attachOutline(false);
    m_currentTextAttributes.reset();
}

std::optional<PLBarTextPosition> PLStyleEditAdvancedBarController::selectedText() const
{
    const std::optional<PLBarPartText> text = plBarPartText(m_currentBarPart);
    if (!text)
        return std::nullopt;
    return PLBarTextPosition(int(*text));
}

PLColorPtr PLStyleEditAdvancedBarController::requiredPickedColor(PLColorPicker* picker)
{
    PLColorPtr color = plPickedColor(picker);
    if (!color) {
        // Bars, endings and texts are always drawn in a colour: no colour is no choice.
        QApplication::beep();
        initInputs();
    }
    return color;
}

// General tab.

void PLStyleEditAdvancedBarController::onBackgroundColorChanged()
{
    if (ignoresActions())
        return;
    PLColorPtr color;
    if (plChoseDefaultEntry(m_backgroundColorPicker))
        color
            = m_defaultStyle && m_defaultStyle->backgroundColor() ? m_defaultStyle->backgroundColor()->copy() : nullptr;
    else
        color = plPickedColor(m_backgroundColorPicker);
    if (!plColorsEqual(color, m_barStyle->backgroundColor()))
        m_barStyle->setBackgroundColor(color);
}

void PLStyleEditAdvancedBarController::onShadowChanged()
{
    if (ignoresActions())
        return;
    if (plChoseDefaultEntry(m_shadowPicker)) {
        m_shadowPicker->selectItemAtIndex(PLShadowPicker::currentIndex);
        m_barStyle->setBarShadow(m_defaultStyle ? m_defaultStyle->barShadow() : std::nullopt);
        m_barStyle->setDrawBarShadow(m_defaultStyle && m_defaultStyle->drawBarShadow());
        PLInitFlagScope scope(m_inInit);
        m_shadowPicker->setCurrentShadow(m_barStyle->drawBarShadow() ? m_barStyle->barShadow() : std::nullopt);
        return;
    }
    const std::optional<PLShadow> shadow = m_shadowPicker->currentShadow();
    m_barStyle->setBarShadow(shadow);
    m_barStyle->setDrawBarShadow(shadow.has_value());
}

void PLStyleEditAdvancedBarController::onBarFontChanged()
{
    if (ignoresActions())
        return;
    const bool defaults = plChoseDefaultEntry(m_barFontPicker);
    if (defaults)
        m_barFontPicker->selectItemAtIndex(PLFontPicker::currentIndex);
    PLDocumentInterface* document = currentDocument();
    {
        // Five fonts, one step and one redraw: the bar style keeps quiet until all are written.
        const PLFormatUndoGroup group(document ? document->undoManager() : nullptr, "PLUndoActionSetBarStyle");
        {
            const PLQuietScope quiet(*m_barStyle, m_barStyle->registerUndo(), false);
            for (const PLBarTextPosition position : allTexts) {
                PLFontPtr font;
                if (defaults) {
                    font = m_defaultStyle ? m_defaultStyle->textFont(position) : nullptr;
                    font = font ? font->copy() : nullptr;
                } else {
                    font = PLFont::fontWithFont(m_barFontPicker->convertFont(plFontOf(m_barStyle->textFont(position))));
                }
                if (font)
                    m_barStyle->setTextFont(font, position);
            }
        }
    }
    if (document)
        document->postNotification(
            QStringLiteral("PLBarStyleDidChange"), { { PLBarStyle::className(), codingVariant(m_barStyle) } });
}

// Bar tab.

void PLStyleEditAdvancedBarController::onBarShapeChanged()
{
    if (ignoresActions())
        return;
    const int shape = m_barShape->currentIndex();
    if (shape >= 0 && shape != m_barStyle->barShapeStyleForBarType(curBarType()))
        m_barStyle->setBarShapeStyle(shape, curBarType());
}

void PLStyleEditAdvancedBarController::onDrawFillChanged()
{
    if (ignoresActions())
        return;
    if (m_drawFill->isChecked() != m_barStyle->drawBarFillForBarType(curBarType()))
        m_barStyle->setDrawBarFill(m_drawFill->isChecked(), curBarType());
}

void PLStyleEditAdvancedBarController::onDrawStrokeChanegd()
{
    if (ignoresActions())
        return;
    if (m_drawStroke->isChecked() != m_barStyle->drawBarStokeForBarType(curBarType()))
        m_barStyle->setDrawBarStroke(m_drawStroke->isChecked(), curBarType());
}

void PLStyleEditAdvancedBarController::onFillColorChanged()
{
    if (ignoresActions())
        return;
    const int32_t type = curBarType();
    if (plChoseDefaultEntry(m_fillColor)) {
        m_fillColor->selectItemAtIndex(2);
        const PLBarStylePtr fresh = freshDefaultStyle();
        const PLColorPtr fill = fresh ? fresh->barFillColorForBarType(type) : nullptr;
        if (fill && !plColorsEqual(fill, m_barStyle->barFillColorForBarType(type))) {
            m_barStyle->setBarFillColor(fill, type);
            m_fillColor->setCurrentColor(fill->copy());
        }
        return;
    }
    const PLColorPtr color = requiredPickedColor(m_fillColor);
    if (color && !plColorsEqual(color, m_barStyle->barFillColorForBarType(type)))
        m_barStyle->setBarFillColor(color, type);
}

void PLStyleEditAdvancedBarController::onStrokeColorChanged()
{
    if (ignoresActions())
        return;
    const int32_t type = curBarType();
    if (plChoseDefaultEntry(m_strokeColor)) {
        m_strokeColor->selectItemAtIndex(2);
        const PLBarStylePtr fresh = freshDefaultStyle();
        const PLColorPtr stroke = fresh ? fresh->barStrokeColorForBarType(type) : nullptr;
        if (stroke && !plColorsEqual(stroke, m_barStyle->barStrokeColorForBarType(type))) {
            const PLColorPtr fill = fresh->barFillColorForBarType(type);
            m_barStyle->setBarFillColor(fill, type);
            m_fillColor->setCurrentColor(fill ? fill->copy() : nullptr);
            m_barStyle->setBarStrokeColor(stroke, type);
            m_strokeColor->setCurrentColor(stroke->copy());
        }
        return;
    }
    const PLColorPtr color = requiredPickedColor(m_strokeColor);
    if (!color || plColorsEqual(color, m_barStyle->barStrokeColorForBarType(type)))
        return;
    m_barStyle->setBarFillColor(PLColor::colorWithColor(plFillForStrokeColor(type, color->color())), type);
    m_barStyle->setBarStrokeColor(color, type);
}

// Line ending tab: the start ending while the start row is selected, else the end ending.

void PLStyleEditAdvancedBarController::onBarEndingShapeChanged()
{
    if (ignoresActions())
        return;
    const int shape = m_barEndingShape->currentIndex();
    if (shape < 0)
        return;
    if (startEndingSelected()) {
        if (shape != m_barStyle->startLineEndingShapeStyle())
            m_barStyle->setStartLineEndingShapeStyle(shape);
    } else if (shape != m_barStyle->endLineEndingShapeStyle()) {
        m_barStyle->setEndLineEndingShapeStyle(shape);
    }
}

void PLStyleEditAdvancedBarController::onBarEndingDrawFillChanged()
{
    if (ignoresActions())
        return;
    const bool draw = m_drawBarEndingFill->isChecked();
    if (startEndingSelected()) {
        if (draw != m_barStyle->drawStartLineEndingFill())
            m_barStyle->setDrawStartLineEndingFill(draw);
    } else if (draw != m_barStyle->drawEndLineEndingFill()) {
        m_barStyle->setDrawEndLineEndingFill(draw);
    }
}

void PLStyleEditAdvancedBarController::onBarEndingDrawStrokeChanegd()
{
    if (ignoresActions())
        return;
    const bool draw = m_drawBarEndingStroke->isChecked();
    if (startEndingSelected()) {
        if (draw != m_barStyle->drawStartLineEndingStroke())
            m_barStyle->setDrawStartLineEndingStroke(draw);
    } else if (draw != m_barStyle->drawEndLineEndingStroke()) {
        m_barStyle->setDrawEndLineEndingStroke(draw);
    }
}

void PLStyleEditAdvancedBarController::onBarEndingFillColorChanged()
{
    if (ignoresActions())
        return;
    const bool start = startEndingSelected();
    PLBarStyle& bar = *m_barStyle;
    const PLColorPtr stored = start ? bar.startLineEndingFillColor() : bar.endLineEndingFillColor();
    const auto store = [&bar, start](const PLColorPtr& color) {
        if (start)
            bar.setStartLineEndingFillColor(color);
        else
            bar.setEndLineEndingFillColor(color);
    };
    if (plChoseDefaultEntry(m_barEndingFillColor)) {
        m_barEndingFillColor->selectItemAtIndex(2);
        const PLColorPtr fill = m_defaultStyle
            ? (start ? m_defaultStyle->startLineEndingFillColor() : m_defaultStyle->endLineEndingFillColor())
            : nullptr;
        if (fill && !plColorsEqual(fill, stored)) {
            store(fill->copy());
            m_barEndingFillColor->setCurrentColor(fill->copy());
        }
        return;
    }
    const PLColorPtr color = requiredPickedColor(m_barEndingFillColor);
    if (color && !plColorsEqual(color, stored))
        store(color);
}

void PLStyleEditAdvancedBarController::onBarEndingStrokeColorChanged()
{
    if (ignoresActions())
        return;
    const bool start = startEndingSelected();
    PLBarStyle& bar = *m_barStyle;
    const PLColorPtr stored = start ? bar.startLineEndingStrokeColor() : bar.endLineEndingStrokeColor();
    // The outline setter gives the fill a copy of the outline, so the fill is written after it; the step is
    // named for the outline the user chose, not for that fill.
    PLUndoManager* undo = m_barStyle->registerUndo() ? m_barStyle->undoManager() : nullptr;
    const auto store = [&bar, start, undo](const PLColorPtr& stroke, const PLColorPtr& fill) {
        const PLFormatUndoGroup group(undo,
            start ? QStringLiteral("PLUndoActionSetBarStyleBarStartStrokeColor")
                  : QStringLiteral("PLUndoActionSetBarStyleBarEndStrokeColor"));
        if (start) {
            bar.setStartLineEndingStrokeColor(stroke);
            bar.setStartLineEndingFillColor(fill);
        } else {
            bar.setEndLineEndingStrokeColor(stroke);
            bar.setEndLineEndingFillColor(fill);
        }
    };
    if (plChoseDefaultEntry(m_barEndingStrokeColor)) {
        m_barEndingStrokeColor->selectItemAtIndex(2);
        const PLBarStyle* defaults = m_defaultStyle.get();
        const PLColorPtr stroke = defaults
            ? (start ? defaults->startLineEndingStrokeColor() : defaults->endLineEndingStrokeColor())
            : nullptr;
        if (stroke && !plColorsEqual(stroke, stored)) {
            const PLColorPtr fill = start ? defaults->startLineEndingFillColor() : defaults->endLineEndingFillColor();
            store(stroke->copy(), fill ? fill->copy() : nullptr);
            m_barEndingFillColor->setCurrentColor(fill ? fill->copy() : nullptr);
            m_barEndingStrokeColor->setCurrentColor(stroke->copy());
        }
        return;
    }
    const PLColorPtr color = requiredPickedColor(m_barEndingStrokeColor);
    if (color && !plColorsEqual(color, stored))
        store(color, color->copy());
}

// Text tab.

QStringList PLStyleEditAdvancedBarController::formatCaptions() const
{
    return currentStyle() ? plTaskColumnCaptions(currentProject()) : QStringList();
}

void PLStyleEditAdvancedBarController::completeFormat(const QString& typed)
{
    QLineEdit* edit = m_barTextFormat->lineEdit();
    const QString completed = plCompletedCaption(formatCaptions(), typed);
    if (completed == typed)
        return;
    // The completed part stays selected, so typing on replaces it.
    const QSignalBlocker blocker(edit);
    edit->setText(completed);
    edit->setSelection(int(typed.size()), int(completed.size() - typed.size()));
}

void PLStyleEditAdvancedBarController::onBarTextFormatChanged()
{
    const std::optional<PLBarTextPosition> text = selectedText();
    if (ignoresActions() || !text)
        return;
    const QString format = PLBarStyle::formatForDisplayValue(m_barTextFormat->currentText(), currentProject());
    // An empty field and a missing format are the same: no text.
    if (format != m_barStyle->textFormat(*text) && !(format.isEmpty() && m_barStyle->textFormat(*text).isEmpty()))
        m_barStyle->setTextFormat(format, *text);
}

void PLStyleEditAdvancedBarController::onBarTextColorChanged()
{
    const std::optional<PLBarTextPosition> text = selectedText();
    if (ignoresActions() || !text || !m_currentTextAttributes)
        return;
    PLTextAttributes& attributes = *m_currentTextAttributes;
    const PLColorPtr shown = attributesColor(attributes);
    if (plChoseDefaultEntry(m_barTextColorPicker)) {
        m_barTextColorPicker->selectItemAtIndex(2);
        const PLColorPtr color = m_defaultStyle ? attributesColor(m_defaultStyle->textStyle(*text)) : nullptr;
        if (color && !plColorsEqual(color, shown)) {
            attributes.setForegroundColor(color->color());
            m_barStyle->setTextFontColor(color->copy(), *text);
            m_barTextColorPicker->setCurrentColor(color);
        }
        return;
    }
    const PLColorPtr color = plPickedColor(m_barTextColorPicker);
    if (!color) {
        QApplication::beep();
        PLInitFlagScope scope(m_inInit);
        m_barTextColorPicker->setCurrentColor(shown);
        return;
    }
    if (plColorsEqual(color, shown))
        return;
    attributes.setForegroundColor(color->color());
    m_barStyle->setTextFontColor(color, *text);
}

void PLStyleEditAdvancedBarController::onBarTextFontChanged()
{
    const std::optional<PLBarTextPosition> text = selectedText();
    if (ignoresActions() || !text || !m_currentTextAttributes)
        return;
    const bool defaults = plChoseDefaultEntry(m_barTextFontPicker);
    m_barTextFontPicker->selectItemAtIndex(PLFontPicker::currentIndex);
    PLTextAttributes& attributes = *m_currentTextAttributes;
    std::optional<QFont> font;
    if (defaults)
        font = m_defaultStyle ? attributesFont(m_defaultStyle->textStyle(*text)) : std::nullopt;
    else
        font = m_barTextFontPicker->currentFont();
    if (!font || (attributes.hasFont() && attributes.font() == *font))
        return;
    attributes.setFont(*font);
    m_barStyle->setTextFont(PLFont::fontWithFont(*font), *text);
    if (defaults) {
        PLInitFlagScope scope(m_inInit);
        m_barTextFontPicker->setCurrentFont(font);
    }
}

void PLStyleEditAdvancedBarController::onBarTextShadowChanged()
{
    const std::optional<PLBarTextPosition> text = selectedText();
    if (ignoresActions() || !text || !m_currentTextAttributes)
        return;
    PLTextAttributes& attributes = *m_currentTextAttributes;
    if (plChoseDefaultEntry(m_barTextShadowPicker)) {
        m_barTextShadowPicker->selectItemAtIndex(PLShadowPicker::currentIndex);
        const std::optional<PLShadow> shadow
            = m_defaultStyle ? m_defaultStyle->textStyle(*text).shadow() : std::nullopt;
        if (shadow != attributes.shadow()) {
            attributes.setShadow(shadow);
            m_barStyle->setTextShadow(shadow, *text);
            PLInitFlagScope scope(m_inInit);
            m_barTextShadowPicker->setCurrentShadow(attributes.shadow());
        }
        return;
    }
    // Always written: a shadow made in the picker's pane is new each time.
    const std::optional<PLShadow> shadow = m_barTextShadowPicker->currentShadow();
    attributes.setShadow(shadow);
    m_barStyle->setTextShadow(shadow, *text);
}

void PLStyleEditAdvancedBarController::changePanelAttributes()
{
    changePanelAttributes(
        [this](const PLTextAttributes& attributes) { return m_barTextFontPicker->convertAttributes(attributes); });
}

void PLStyleEditAdvancedBarController::changePanelAttributes(const AttributesConverter& convert)
{
    if (ignoresActions() || !m_currentTextAttributes || !convert)
        return;
    const PLTextAttributes converted = convert(*m_currentTextAttributes);
    if (converted == *m_currentTextAttributes)
        return;
    m_currentTextAttributes = converted;
    if (const std::optional<PLBarTextPosition> text = selectedText())
        m_barStyle->setTextStyle(converted, *text);
}

void PLStyleEditAdvancedBarController::onResetClicked()
{
    if (!ignoresActions())
        m_barStyle->resetStyles();
}
