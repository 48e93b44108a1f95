// The options panel of the print preview's inspector: its controls, how they are filled from the edited
// settings, and the action of each control.

#include "controls/ui/PLButton.h"
#include "controls/ui/PLCollapseableSections.h"
#include "controls/ui/PLColumnsTableView.h"
#include "controls/ui/PLDeletingTableViewDelegate.h"
#include "controls/ui/PLErrorPopover.h"
#include "controls/ui/PLWheelGuard.h"
#include "foundation/PLImage.h"
#include "platform/PLIndexSet.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLNotificationCenter.h"
#include "printing/PLPrintInfo.h"
#include "printing/PLPrintUnits.h"
#include "printing/ui/PLPrintColumnsMenu.h"
#include "printing/ui/PLPrintImageDrop.h"
#include "printing/ui/PLPrintPreviewViewController.h"
#include "printing/ui/PLPrintRangeSheetController.h"
#include "printing/ui/PLPrinterList.h"
#include "printing/views/PLPrintTableView.h"
#include "printing/views/PLPrintView.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Looks the key up in the string table the whole panel shares, so the keys here are lookup names
// and not shown text. QLatin1String means a key has to stay within Latin-1.
QString panelText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLPrintPreviewViewStrings"), QLatin1String(key));
}

// Each paper entry carries its size under PaperSizeRole. The custom entry also carries
// CustomPaperTag under PaperTagRole. The other entries have no tag, and their missing value reads
// as 0, so the tag must not be 0 or every paper would pass for the custom one.
constexpr int PaperSizeRole = Qt::UserRole;
constexpr int PaperTagRole = Qt::UserRole + 1;
constexpr int CustomPaperTag = -1;

// Inches are rounded to two decimals, so 8.2677 becomes 826.77, then 827, and shows as 8.27. Other
// units are not rounded here. The 'g' format with eight digits drops trailing zeros, and the text
// follows the user's locale, which paperSideValue tries first when reading it back.
QString paperSideText(double value, double unit)
{
    const double shown = printUnitIsInch(unit) ? std::round(value * 100.0) / 100.0 : value;
    return QLocale().toString(shown, 'g', 8);
}

// Reads the text in the user's locale first, then with the point as decimal sign, so 21.5 still
// counts where the locale writes 21,5 and rejects the point. When both fail, ok is false and the
// value is not to be used.
double paperSideValue(const QString& text, bool* ok)
{
    double value = QLocale().toDouble(text, ok);
    if (!*ok)
        value = text.toDouble(ok);
    return value;
}

} // namespace

/// The repeating columns of the print view as rows: captions shown, names dragged under the private type.
class PLRepeatingColumnsModel : public QAbstractListModel
{
public:
    explicit PLRepeatingColumnsModel(PLPrintPreviewViewController* controller)
        : m_controller(controller)
    { }
    // The model keeps no copy of the columns and so cannot tell which row changed. A full reset
    // makes the table read everything again. It also drops the table's selection.
    void reload()
    {
        beginResetModel();
        endResetModel();
    }
    // Read from the print view on every call, so the rows follow its current list. After the view
    // was let go the list is empty and the table has no rows.
    QStringList columns() const
    {
        return m_controller->printView() ? m_controller->printView()->repeatingColumns() : QStringList();
    }
    // Only the invisible root has children; a row answers 0, which keeps the list flat.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(columns().size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const QStringList names = columns();
        // The names are fetched live and may be fewer than when the index was made, so the row is
        // checked against the list at hand before it is used.
        if (!index.isValid() || index.row() >= names.size() || !m_controller->printView())
            return {};
        if (role == Qt::DisplayRole)
            return m_controller->printView()->captionForColumnWithName(names.at(index.row()));
        return {};
    }
    // The invalid index stands for the root, and only the root accepts drops. Rows can be dragged
    // but not dropped on, so a drop always lands between rows and never replaces a column.
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::ItemIsDropEnabled;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override { return { PLPrintPreviewViewController::RepeatingColumnsMimeType }; }
    // Rows already taken are skipped, since a selection can name one row several times. Indexes
    // for rows 3, 1, 3 leave 3, 1, which is then sorted to 1, 3. The names travel as UTF-8 text,
    // one per line, in the order of the indexes, but dropMimeData moves by the remembered rows and
    // does not read that text.
    QMimeData* mimeData(const QModelIndexList& indexes) const override
    {
        // The rows being dragged are remembered: the drop moves them, a drag out removes them.
        m_dragRows.clear();
        const QStringList names = columns();
        QStringList dragged;
        for (const QModelIndex& index : indexes) {
            if (index.isValid() && index.row() < names.size() && !m_dragRows.contains(index.row())) {
                m_dragRows.append(index.row());
                dragged.append(names.at(index.row()));
            }
        }
        std::sort(m_dragRows.begin(), m_dragRows.end());
        auto* data = new QMimeData;
        data->setData(PLPrintPreviewViewController::RepeatingColumnsMimeType, dragged.join(QLatin1Char('\n')).toUtf8());
        return data;
    }
    // A drop into the empty space of the table arrives with row -1 and is turned down, because it
    // names no place between rows. Without remembered rows there is nothing to move, even when the
    // data has the right type.
    bool canDropMimeData(const QMimeData* data, Qt::DropAction, int row, int, const QModelIndex& parent) const override
    {
        // Only between rows: a drop onto a row would replace it.
        return data && data->hasFormat(PLPrintPreviewViewController::RepeatingColumnsMimeType) && !parent.isValid()
            && row >= 0 && !m_dragRows.isEmpty();
    }
    bool dropMimeData(
        const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent) override
    {
        if (!canDropMimeData(data, action, row, column, parent) || !m_controller->printView())
            return false;
        // The rows to move are the ones mimeData remembered. They are cleared before the move
        // because they are positions in the list as it stood when the drag began, and mean
        // something else once the columns have moved. The target row is passed on as the table
        // gave it.
        PLIndexSet rows;
        for (const int dragged : std::as_const(m_dragRows))
            rows.add(uint64_t(dragged));
        m_dragRows.clear();
        m_controller->printView()->moveRepeatingColumnsAtIndexes(rows, row);
        return true;
    }
    // Hands out the list itself, not a copy: the delegate reads it and clears it once the rows are
    // used.
    QList<int>& dragRows() const { return m_dragRows; }

private:
    PLPrintPreviewViewController* m_controller;
    // Positions in the print view's list, filled by mimeData and emptied by the drop or the
    // delegate. It is mutable because Qt declares mimeData const, yet that is the one place where
    // the start of a drag becomes known.
    mutable QList<int> m_dragRows;
};

/// Drag-out removal and the delete key of the repeating-columns table.
class PLPrintPreviewRepeatingColumnsDelegate : public PLDeletingTableViewDelegate
{
public:
    // Both pointers are borrowed. The controller owns this delegate, and the model belongs to the
    // table the delegate serves.
    PLPrintPreviewRepeatingColumnsDelegate(PLPrintPreviewViewController* controller, PLRepeatingColumnsModel* model)
        : m_controller(controller)
        , m_model(model)
    { }
    // Despite the question in its name, this removes the columns itself and answers true once it
    // has. Rows remembered from a drag win over the rows passed in; those count only when no drag
    // is remembered. With remembered rows 1 and 2 and passed row 0, columns 1 and 2 go.
    bool shouldDeleteItemsAtIndexes(QAbstractItemView*, const QList<int>& rows) override
    {
        PLPrintView* view = m_controller->printView();
        if (!view)
            return false;
        const QList<int> remembered = m_model->dragRows().isEmpty() ? rows : m_model->dragRows();
        PLIndexSet indexes;
        for (const int row : remembered)
            indexes.add(uint64_t(row));
        // Used up whatever the outcome, so that a later deletion does not pick up the rows of this
        // drag.
        m_model->dragRows().clear();
        if (indexes.isEmpty())
            return false;
        view->removeRepeatingColumnsAtIndexes(indexes);
        return true;
    }
    // Takes the same path as the minus button, so key and button remove the same rows. It reports
    // the key as handled even when nothing was selected.
    bool deleteSelection(QAbstractItemView*) override
    {
        m_controller->onDeleteRepeatingColumnsClicked();
        return true;
    }

private:
    PLPrintPreviewViewController* m_controller;
    PLRepeatingColumnsModel* m_model;
};

// Builds the controls page by page, puts the pages into four collapsible sections, and connects
// the actions last. It expects m_remember and m_inspector with a layout to exist already, since it
// moves the one and adds to the other. Apart from the printer names no settings are shown yet:
// updatePanel fills them in once there are print settings and a print view.
void PLPrintPreviewViewController::buildOptionsPanel()
{
    Panel& p = m_panel;
    const double unit = PLPrintInfo::lengthUnit();
    const QString unitSuffix = printUnitIsInch(unit) ? QStringLiteral(" in") : QStringLiteral(" cm");
    // Every label made here joins p.labels, which initLabelWidth measures and brings to one width.
    // A label created without this helper would stand outside the shared column.
    const auto label = [&p](const char* key, QWidget* parent) {
        auto* text = new QLabel(panelText(key), parent);
        text->setProperty("plLabelColumn", true);
        p.labels.append(text);
        return text;
    };
    // The order of the items is part of their meaning. The actions cast the current index straight
    // to the setting's enum, and updatePanel casts the enum back to an index, so moving an item
    // here would store a different setting under the same caption.
    const auto popup = [](QWidget* parent, std::initializer_list<const char*> items) {
        auto* box = new QComboBox(parent);
        for (const char* item : items)
            box->addItem(panelText(item));
        return box;
    };
    const auto marginField = [&](QWidget* parent) {
        auto* field = new QDoubleSpinBox(parent);
        field->setDecimals(1);
        field->setSingleStep(0.1);
        field->setRange(0, 1000);
        field->setSuffix(unitSuffix);
        // Without keyboard tracking valueChanged waits until the entry is finished. With it,
        // typing 12 would first store a margin of 1 and set off the layout work for it.
        field->setKeyboardTracking(false);
        QObject::connect(field, &QDoubleSpinBox::valueChanged, this, [this, field] { onMarginChanged(field); });
        return field;
    };
    // Puts several controls into one grid cell. They get the box as their parent, and the trailing
    // stretch keeps them to the left at their own widths.
    const auto row = [](QWidget* parent, std::initializer_list<QWidget*> widgets) {
        auto* box = new QWidget(parent);
        auto* layout = new QHBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        for (QWidget* widget : widgets) {
            widget->setParent(box);
            layout->addWidget(widget);
        }
        layout->addStretch();
        return box;
    };

    // Printer and paper
    auto* printerPage = new QWidget;
    auto* grid1 = new QGridLayout(printerPage);
    p.printer = new QComboBox(printerPage);
    p.paperSize = new QComboBox(printerPage);
    p.paperWidth = new QLineEdit(printerPage);
    p.paperWidth->setPlaceholderText(panelText("Width"));
    p.paperHeight = new QLineEdit(printerPage);
    p.paperHeight->setPlaceholderText(panelText("Height"));
    p.paperSizeUnit = new QLabel(printPaperSizeUnitLabel(unit), printerPage);
    p.portrait = new QToolButton(printerPage);
    p.portrait->setText(panelText("Portrait"));
    p.portrait->setCheckable(true);
    p.landscape = new QToolButton(printerPage);
    p.landscape->setText(panelText("Landscape"));
    p.landscape->setCheckable(true);
    p.contentScale = popup(printerPage,
        { "PLPrintContentScaleNatural", "PLPrintContentScaleFitBoth", "PLPrintContentScaleFitWidth",
            "PLPrintContentScaleFitHeight", "PLPrintContentScaleCustom" });
    p.scaleSlider = new QSlider(Qt::Horizontal, printerPage);
    // The slider counts in percent and covers 0.10 to 4.00, less than the number field beside it.
    // A scale of 5 shows as 5.00 in the field while the slider stops at 400. updatePanel blocks
    // the slider's signals, so that stop is not written back as the scale.
    p.scaleSlider->setRange(10, 400);
    p.scale = new QDoubleSpinBox(printerPage);
    p.scale->setDecimals(2);
    p.scale->setRange(0.01, 10);
    p.scale->setSingleStep(0.05);
    p.scale->setKeyboardTracking(false);
    grid1->addWidget(label("Printer", printerPage), 0, 0);
    grid1->addWidget(p.printer, 0, 1);
    grid1->addWidget(label("PaperSize", printerPage), 1, 0);
    grid1->addWidget(p.paperSize, 1, 1);
    grid1->addWidget(row(printerPage, { p.paperWidth, p.paperHeight, p.paperSizeUnit }), 2, 1);
    grid1->addWidget(label("Orientation", printerPage), 3, 0);
    grid1->addWidget(row(printerPage, { p.portrait, p.landscape }), 3, 1);
    grid1->addWidget(label("ContentScaling", printerPage), 4, 0);
    grid1->addWidget(p.contentScale, 4, 1);
    grid1->addWidget(row(printerPage, { p.scaleSlider, p.scale }), 5, 1);

    // Margins and pages
    auto* marginsPage = new QWidget;
    auto* grid2 = new QGridLayout(marginsPage);
    p.topMargin = marginField(marginsPage);
    p.bottomMargin = marginField(marginsPage);
    p.leftMargin = marginField(marginsPage);
    p.rightMargin = marginField(marginsPage);
    p.currentPage = new QRadioButton(panelText("PrintRangeCurrent"), marginsPage);
    p.allPages = new QRadioButton(panelText("PrintRangeAllPages"), marginsPage);
    p.pageNumbersAuto = new QRadioButton(panelText("PageNumbersAuto"), marginsPage);
    p.pageNumbersManual = new QRadioButton(panelText("PageNumbersStartWith"), marginsPage);
    // Radio buttons exclude each other on their own only among children of one parent. The page
    // number buttons end up under different parents, one on the page and one in a row box, so the
    // pairs need explicit groups. The groups also keep the two questions independent of each
    // other.
    auto* rangeGroup = new QButtonGroup(marginsPage);
    rangeGroup->addButton(p.currentPage);
    rangeGroup->addButton(p.allPages);
    auto* numbersGroup = new QButtonGroup(marginsPage);
    numbersGroup->addButton(p.pageNumbersAuto);
    numbersGroup->addButton(p.pageNumbersManual);
    p.pageNumberStart = new QSpinBox(marginsPage);
    // The upper end matches the limit updatePanel applies to the stored number before showing it.
    p.pageNumberStart->setRange(1, 99999);
    p.pageNumberStart->setKeyboardTracking(false);
    grid2->addWidget(label("MarginsTopBottom", marginsPage), 0, 0);
    grid2->addWidget(row(marginsPage, { p.topMargin, p.bottomMargin }), 0, 1);
    grid2->addWidget(label("MarginsLeftRight", marginsPage), 1, 0);
    grid2->addWidget(row(marginsPage, { p.leftMargin, p.rightMargin }), 1, 1);
    grid2->addWidget(label("PrintRange", marginsPage), 2, 0);
    grid2->addWidget(row(marginsPage, { p.currentPage, p.allPages }), 2, 1);
    grid2->addWidget(label("PageNumbers", marginsPage), 3, 0);
    grid2->addWidget(p.pageNumbersAuto, 3, 1);
    grid2->addWidget(row(marginsPage, { p.pageNumbersManual, p.pageNumberStart }), 4, 1);

    // Options
    auto* optionsPage = new QWidget;
    auto* grid3 = new QGridLayout(optionsPage);
    p.printEmptyPages = new QCheckBox(panelText("PrintEmptyPages"), optionsPage);
    p.printTodayIndicator = new QCheckBox(panelText("PrintTodayIndicator"), optionsPage);
    p.printNumberColumn = new QCheckBox(panelText("PrintNumberColumn"), optionsPage);
    p.printBorder = new QCheckBox(panelText("PrintBorder"), optionsPage);
    p.fitTimeline = new QCheckBox(panelText("FitTimeline"), optionsPage);
    p.showAllColumns = new QCheckBox(panelText("ShowAllColumns"), optionsPage);
    p.entriesRange = popup(optionsPage, { "PrintRangeAll", "PrintRangeConstrained" });
    grid3->addWidget(label("General", optionsPage), 0, 0);
    // The counter starts at 0 so that the first switch shares its row with the label. After the
    // six switches it stands at 6, which puts the entries range in row 6 and the remember box in
    // row 7.
    int line = 0;
    for (QCheckBox* box : { p.printEmptyPages, p.printTodayIndicator, p.printNumberColumn, p.printBorder, p.fitTimeline,
             p.showAllColumns }) {
        grid3->addWidget(box, line++, 1);
        QObject::connect(box, &QCheckBox::clicked, this, [this, box] { onGeneralSwitchClicked(box); });
    }
    grid3->addWidget(label("PrintRange", optionsPage), line, 0);
    grid3->addWidget(p.entriesRange, line++, 1);
    // The box is not created here but adopted: it already exists and only takes its place among
    // the options.
    m_remember->setParent(optionsPage);
    grid3->addWidget(m_remember, line++, 1);

    // Layout
    auto* layoutPage = new QWidget;
    auto* grid4 = new QGridLayout(layoutPage);
    p.legend = popup(layoutPage, { "PLLegendOnTypeNone", "PLLegendTypeOwnPage", "PLLegendTypeEveryPage" });
    p.legendImage = popup(layoutPage, { "PLImageNone", "PLImageLeft", "PLImageRight" });
    p.showHeader = new QCheckBox(panelText("Show"), layoutPage);
    p.headerColumns = new QSpinBox(layoutPage);
    p.headerColumns->setRange(1, 3);
    p.headerColumns->setKeyboardTracking(false);
    p.headerImage = popup(layoutPage, { "PLImageNone", "PLImageLeft", "PLImageRight" });
    p.showHeaderBorder = new QCheckBox(panelText("Show"), layoutPage);
    p.showFooter = new QCheckBox(panelText("Show"), layoutPage);
    p.footerColumns = new QSpinBox(layoutPage);
    p.footerColumns->setRange(1, 3);
    p.footerColumns->setKeyboardTracking(false);
    p.footerImage = popup(layoutPage, { "PLImageNone", "PLImageLeft", "PLImageRight" });
    p.showFooterBorder = new QCheckBox(panelText("Show"), layoutPage);
    line = 0;
    grid4->addWidget(label("Legend", layoutPage), line, 0);
    grid4->addWidget(p.legend, line++, 1);
    grid4->addWidget(label("Image", layoutPage), line, 0);
    grid4->addWidget(p.legendImage, line++, 1);
    // Adds four rows and advances the shared counter. The header takes rows 2 to 5, the footer 6
    // to 9, and the repeating columns follow in row 10. The label of the column count is handed
    // back through the reference so that updatePanel can grey it out together with its field.
    const auto headerRows = [&](const char* title, QCheckBox* show, QSpinBox* columns, QLabel*& columnsLabel,
                                QComboBox* image, QCheckBox* border) {
        grid4->addWidget(label(title, layoutPage), line, 0);
        grid4->addWidget(show, line++, 1);
        columnsLabel = label("Columns", layoutPage);
        grid4->addWidget(columnsLabel, line, 0);
        grid4->addWidget(columns, line++, 1);
        grid4->addWidget(label("Image", layoutPage), line, 0);
        grid4->addWidget(image, line++, 1);
        grid4->addWidget(label("Border", layoutPage), line, 0);
        grid4->addWidget(border, line++, 1);
    };
    headerRows("Header", p.showHeader, p.headerColumns, p.headerColumnsLabel, p.headerImage, p.showHeaderBorder);
    headerRows("Footer", p.showFooter, p.footerColumns, p.footerColumnsLabel, p.footerImage, p.showFooterBorder);
    p.repeatingColumnsBox = new QWidget(layoutPage);
    auto* columnsLayout = new QVBoxLayout(p.repeatingColumnsBox);
    columnsLayout->setContentsMargins(0, 0, 0, 0);
    p.repeatingColumns = new PLColumnsTableView(p.repeatingColumnsBox);
    p.repeatingColumns->setToolTip(panelText("RepeatingColumnsTooltip"));
    p.repeatingColumns->horizontalHeader()->hide();
    p.repeatingColumns->horizontalHeader()->setStretchLastSection(true);
    p.repeatingColumns->verticalHeader()->hide();
    p.repeatingColumns->setSelectionBehavior(QAbstractItemView::SelectRows);
    p.repeatingColumns->setDragDropMode(QAbstractItemView::DragDrop);
    // Without overwrite mode the drop indicator points between rows, which is the only place
    // canDropMimeData accepts.
    p.repeatingColumns->setDragDropOverwriteMode(false);
    p.repeatingColumns->setDropIndicatorShown(true);
    p.repeatingColumns->setMinimumHeight(90);
    m_repeatingModel = new PLRepeatingColumnsModel(this);
    m_repeatingModel->setParent(p.repeatingColumns);
    // Setting the model also gives the table its selection model, so the selectionChanged
    // connection further down has to come after this line.
    p.repeatingColumns->setModel(m_repeatingModel);
    // The table receives only a raw pointer. The shared pointer in m_repeatingDelegate is what
    // keeps the delegate alive as long as the table may call it.
    m_repeatingDelegate = std::make_shared<PLPrintPreviewRepeatingColumnsDelegate>(this, m_repeatingModel);
    p.repeatingColumns->setDeletingDelegate(m_repeatingDelegate.get());
    // Stays empty here; updateColumnsMenu fills it whenever the panel is refreshed for a view with
    // columns.
    m_columnsMenu = new QMenu(panelText("ColumnsMenu"), this);
    p.addRepeatingColumn = new PLButton(QStringLiteral("+"), p.repeatingColumnsBox);
    p.addRepeatingColumn->setToolTip(panelText("AddRepeatingColumnsButtonTooltip"));
    p.addRepeatingColumn->setPopupMenu(m_columnsMenu);
    p.addRepeatingColumn->setShowDownArrow(true);
    p.deleteRepeatingColumns = new QPushButton(QStringLiteral("−"), p.repeatingColumnsBox);
    p.deleteRepeatingColumns->setToolTip(panelText("DeleteRepeatingColumnsButtonTooltip"));
    columnsLayout->addWidget(p.repeatingColumns);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(p.addRepeatingColumn);
    buttons->addWidget(p.deleteRepeatingColumns);
    buttons->addStretch();
    columnsLayout->addLayout(buttons);
    grid4->addWidget(label("GroupRepeatingColumns", layoutPage), line, 0, Qt::AlignTop);
    grid4->addWidget(p.repeatingColumnsBox, line++, 1);

    // The four sections in one scroll area.
    auto* column = new QWidget;
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    const std::array<std::pair<QWidget*, const char*>, 4> pages = { { { printerPage, "GroupPrinterAndPaper" },
        { marginsPage, "GroupPrinterMargins" }, { optionsPage, "GroupOptions" }, { layoutPage, "Layout" } } };
    // Goes with the pages by position: key i stores whether section i is open. Changing the order
    // of one array without the other would give a section the remembered state of its neighbour.
    const std::array<const char*, 4> keys = { "PLPrintingPrinterAndPageSizeExpanded", "PLPrintingMarginsExpanded",
        "PLPrintingOptionsExpanded", "PLPrintingLayoutExpanded" };
    for (size_t i = 0; i < pages.size(); ++i) {
        auto* section = new PLCollapseableHeaderViewController(pages[i].first, nullptr, this);
        section->setTitle(panelText(pages[i].second));
        // The key is set before the state is restored, as it tells the sections' stored states
        // apart. The container height is also in place by then: the page's preferred height plus
        // 8, so 200 gives 208.
        section->setUserDefaultsKey(QString::fromLatin1(keys[i]));
        pages[i].first->adjustSize();
        section->setContainerHeight(pages[i].first->sizeHint().height() + 8);
        section->restoreFromUserDefaults();
        p.sections[i] = section;
        columnLayout->addWidget(section->view());
    }
    columnLayout->addStretch(1);
    // The controls shrink to the inspector's width rather than scrolling sideways.
    for (QComboBox* box : column->findChildren<QComboBox*>()) {
        // The width hint of a popup now comes from six characters instead of its longest item. A
        // long printer or paper name would otherwise widen the whole panel, whose sideways scroll
        // bar is switched off. The loop runs after the pages went into the column because it finds
        // only what is already inside.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(6);
    }
    for (QWidget* field : std::initializer_list<QWidget*> { p.paperWidth, p.paperHeight, p.scale, p.topMargin,
             p.bottomMargin, p.leftMargin, p.rightMargin, p.pageNumberStart, p.headerColumns, p.footerColumns })
        field->setMaximumWidth(66);
    p.scaleSlider->setMaximumWidth(70);
    m_inspectorScrollView = new QScrollArea(m_inspector);
    m_inspectorScrollView->setWidgetResizable(true);
    m_inspectorScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_inspectorScrollView->setWidget(column);
    PLWheelGuard::guardControls(column);
    m_inspector->layout()->addWidget(m_inspectorScrollView);
    initLabelWidth();

    // Actions
    QObject::connect(p.printer, &QComboBox::activated, this, [this] { onPrinterChanged(); });
    QObject::connect(p.paperSize, &QComboBox::activated, this, [this] { onPaperChanged(); });
    QObject::connect(p.paperWidth, &QLineEdit::editingFinished, this, [this] { onPaperSizeTyped(); });
    QObject::connect(p.paperHeight, &QLineEdit::editingFinished, this, [this] { onPaperSizeTyped(); });
    QObject::connect(p.portrait, &QToolButton::clicked, this, [this] { onOrientationClicked(0); });
    QObject::connect(p.landscape, &QToolButton::clicked, this, [this] { onOrientationClicked(1); });
    QObject::connect(p.contentScale, &QComboBox::activated, this, [this] { onContentScaleTypeChanged(); });
    // The slider's whole percentages become a factor, 125 becoming 1.25, so that slider and number
    // field share one action.
    QObject::connect(
        p.scaleSlider, &QSlider::valueChanged, this, [this](int percent) { onScaleChanged(percent / 100.0); });
    QObject::connect(p.scale, &QDoubleSpinBox::valueChanged, this, [this](double scale) { onScaleChanged(scale); });
    QObject::connect(p.currentPage, &QRadioButton::clicked, this, [this] { onPrintRangeClicked(false); });
    QObject::connect(p.allPages, &QRadioButton::clicked, this, [this] { onPrintRangeClicked(true); });
    QObject::connect(p.pageNumbersAuto, &QRadioButton::clicked, this, [this] { onPageNumbersClicked(false); });
    QObject::connect(p.pageNumbersManual, &QRadioButton::clicked, this, [this] { onPageNumbersClicked(true); });
    QObject::connect(p.pageNumberStart, &QSpinBox::valueChanged, this, [this] { onPageNumberStartChanged(); });
    QObject::connect(p.entriesRange, &QComboBox::activated, this, [this] { onEntriesRangeChanged(); });
    QObject::connect(p.legend, &QComboBox::activated, this, [this] { onLegendTypeChanged(); });
    QObject::connect(p.legendImage, &QComboBox::activated, this, [this] { onImageChanged(2); });
    QObject::connect(p.headerImage, &QComboBox::activated, this, [this] { onImageChanged(0); });
    QObject::connect(p.footerImage, &QComboBox::activated, this, [this] { onImageChanged(1); });
    for (QCheckBox* box : { p.showHeader, p.showHeaderBorder, p.showFooter, p.showFooterBorder })
        QObject::connect(box, &QCheckBox::clicked, this, [this, box] { onHeaderFooterSwitchClicked(box); });
    QObject::connect(p.headerColumns, &QSpinBox::valueChanged, this, [this] { onColumnsChanged(true); });
    QObject::connect(p.footerColumns, &QSpinBox::valueChanged, this, [this] { onColumnsChanged(false); });
    QObject::connect(
        p.deleteRepeatingColumns, &QPushButton::clicked, this, [this] { onDeleteRepeatingColumnsClicked(); });
    // Deleting makes sense only with a selection, so the button follows it. A model reset does not
    // send this signal, and updatePanel switches the button off itself for that case.
    QObject::connect(p.repeatingColumns->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        m_panel.deleteRepeatingColumns->setEnabled(m_panel.repeatingColumns->selectionModel()->hasSelection());
    });
    fillPrinterPopup();
    setTabOrder(keyViewLoop());
}

// Adds the frame on both sides and the scroll bar to the preferred width of the content: 300 with
// a frame of 1 and a bar of 16 gives 318. It needs the scroll area that buildOptionsPanel creates.
int PLPrintPreviewViewController::optionsPanelWidth() const
{
    // The options scroll only up and down: the panel shows its controls whole beside the scroll bar.
    return m_inspectorScrollView->widget()->sizeHint().width() + 2 * m_inspectorScrollView->frameWidth()
        + m_inspectorScrollView->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_inspectorScrollView);
}

// A widest label of 84 gives a column of 97. One of 140 is cut to 100 and gives 113, and its text
// wraps. The measuring comes before word wrap is switched on, because a wrapping label reports a
// different preferred width. Without labels the widths stay as they are.
void PLPrintPreviewViewController::initLabelWidth()
{
    int widest = 0;
    for (const QLabel* text : std::as_const(m_panel.labels))
        widest = std::max(widest, text->sizeHint().width());
    widest = std::min(widest, 100);
    if (widest <= 0)
        return;
    m_labelColumnWidth = widest + 13;
    // One label column for the four sections.
    for (QLabel* text : std::as_const(m_panel.labels)) {
        text->setMinimumWidth(m_labelColumnWidth);
        text->setMaximumWidth(m_labelColumnWidth);
        text->setWordWrap(true);
    }
}

// The list order is the order of the Tab key. The repeating column controls join only while a
// print view with columns is attached, so the result depends on when it is asked for and differs
// before and after a view is set.
QList<QWidget*> PLPrintPreviewViewController::keyViewLoop() const
{
    const Panel& p = m_panel;
    QList<QWidget*> loop = { p.printer, p.paperSize, p.paperWidth, p.paperHeight, p.portrait, p.landscape,
        p.contentScale, p.scaleSlider, p.scale, p.topMargin, p.bottomMargin, p.leftMargin, p.rightMargin,
        p.pageNumbersAuto, p.pageNumbersManual, p.pageNumberStart, p.printEmptyPages, p.printTodayIndicator,
        p.printNumberColumn, p.printBorder, p.fitTimeline, p.showAllColumns, m_remember, p.legend, p.legendImage,
        p.showHeader, p.headerColumns, p.headerImage, p.showFooter, p.footerColumns, p.footerImage };
    if (m_printView && m_printView->hasColumns())
        loop << p.repeatingColumns << p.addRepeatingColumn << p.deleteRepeatingColumns;
    return loop;
}

// Links each widget to the next, so five widgets need four links, and a list of one or none does
// nothing. The class qualifier in the body is needed because this method hides the QWidget one of
// the same name.
void PLPrintPreviewViewController::setTabOrder(const QList<QWidget*>& loop)
{
    for (qsizetype i = 0; i + 1 < loop.size(); ++i)
        QWidget::setTabOrder(loop.at(i), loop.at(i + 1));
}

// Printer and paper

void PLPrintPreviewViewController::fillPrinterPopup()
{
    // Entry 0 stands for all printers, entry 1 is a separator, and the printers begin at 2.
    // Without printers only entry 0 remains. Clearing and adding items changes the current index,
    // hence the blocker.
    QSignalBlocker blocker(m_panel.printer);
    m_panel.printer->clear();
    m_panel.printer->addItem(panelText("AllPrinters"));
    const QStringList names = PLPrinterList::shared()->printerNames();
    if (!names.isEmpty()) {
        m_panel.printer->insertSeparator(1);
        m_panel.printer->addItems(names);
    }
}

void PLPrintPreviewViewController::setCurrentPrinterName(const QString& name)
{
    QSignalBlocker blocker(m_panel.printer);
    const int index = name.isEmpty() ? -1 : m_panel.printer->findText(name, Qt::MatchExactly);
    // Index 0 is the entry for all printers and -1 means not found, so only a positive index names
    // a real printer. A stored printer that is not in the list shows as all printers. The print
    // settings are left alone and keep its name.
    if (index > 0) {
        m_panel.printer->setCurrentIndex(index);
        m_currentPrinterName = name;
    } else {
        m_panel.printer->setCurrentIndex(0);
        m_currentPrinterName.clear();
    }
    // Passes the member rather than the argument: for a printer that was not found the name has
    // just been cleared, and its papers are not asked for.
    updatePaperNamesForPrinterWithName(m_currentPrinterName);
}

// Works with two kinds of memory. m_paperListPrinter says whose papers the popup shows now, and
// m_paperCache keeps the list of each printer asked so far, with the empty key for the generic
// papers. Going from one printer to another and back rebuilds the popup twice but queries each
// printer once.
void PLPrintPreviewViewController::updatePaperNamesForPrinterWithName(const QString& name)
{
    const bool generic = PLPrinterList::isGenericPrinterName(name, panelText("AllPrinters"));
    const QString key = generic ? QString() : name;
    // A page turn refreshes the panel: the popup is rebuilt only when the printer changed.
    if (m_paperListBuilt && key == m_paperListPrinter)
        return;
    // A flag of its own is needed because the generic list has an empty key, the same as the
    // initial m_paperListPrinter. Comparing keys alone would take the generic list for built
    // before it ever was.
    m_paperListBuilt = true;
    m_paperListPrinter = key;
    if (!m_paperCache.contains(key)) {
        ++m_paperListQueries;
        m_paperCache.insert(
            key, generic ? PLPrinterList::genericPapers() : PLPrinterList::shared()->papersOfPrinter(key));
    }
    // The printer object follows the choice only while it prints to a real device. With another
    // output format, or with the generic list, its name is left as it is.
    if (!generic && m_printer.outputFormat() == QPrinter::NativeFormat)
        m_printer.setPrinterName(key);
    QSignalBlocker blocker(m_panel.paperSize);
    m_panel.paperSize->clear();
    for (const PLPaperChoice& paper : m_paperCache.value(key)) {
        m_panel.paperSize->addItem(paper.name);
        m_panel.paperSize->setItemData(m_panel.paperSize->count() - 1, paper.size, PaperSizeRole);
    }
    // The custom entry always comes last, behind a separator, and is the only one with a tag. Its
    // position varies with the printer's papers, so it is looked up by tag and not by index.
    m_panel.paperSize->insertSeparator(m_panel.paperSize->count());
    m_panel.paperSize->addItem(m_customPaperName);
    const int custom = m_panel.paperSize->count() - 1;
    m_panel.paperSize->setItemData(custom, m_customPaperSize, PaperSizeRole);
    m_panel.paperSize->setItemData(custom, CustomPaperTag, PaperTagRole);
    // Clearing the popup lost its selection, so the current paper is chosen again from the new
    // list. If this printer does not have it, the custom entry takes over.
    setCurrentPaperName(m_currentPaperName);
}

// An empty name, a name this printer does not know and the custom entry itself all lead to the
// custom entry, whose size is then refreshed from the settings. An ordinary paper has no tag,
// reads as 0 and keeps its index. If the popup has no custom entry yet, the index stays -1 and
// updatePaperSize empties the fields.
void PLPrintPreviewViewController::setCurrentPaperName(const QString& name)
{
    QSignalBlocker blocker(m_panel.paperSize);
    int index = name.isEmpty() ? -1 : m_panel.paperSize->findText(name, Qt::MatchExactly);
    m_currentPaperName = name;
    if (index < 0 || m_panel.paperSize->itemData(index, PaperTagRole).toInt() == CustomPaperTag) {
        m_currentPaperName = m_customPaperName;
        index = m_panel.paperSize->findData(CustomPaperTag, PaperTagRole);
        if (index >= 0 && m_printInfo)
            m_panel.paperSize->setItemData(index, m_printInfo->naturalPaperSize(), PaperSizeRole);
    }
    m_panel.paperSize->setCurrentIndex(index);
    updatePaperSize();
}

// The list holds sizes before turning. With orientation 1 the sides are swapped for display, so an
// entry of 595 by 842 is shown as 842 wide and 595 high, in the user's unit.
void PLPrintPreviewViewController::updatePaperSize()
{
    const int index = m_panel.paperSize->currentIndex();
    if (index < 0 || !m_printInfo) {
        m_panel.paperWidth->clear();
        m_panel.paperHeight->clear();
        m_panel.paperWidth->setEnabled(false);
        m_panel.paperHeight->setEnabled(false);
        return;
    }
    const double unit = PLPrintInfo::lengthUnit();
    QSizeF size = m_panel.paperSize->itemData(index, PaperSizeRole).toSizeF();
    if (m_printInfo->paperOrientation() == 1)
        size.transpose();
    m_panel.paperWidth->setText(paperSideText(printPaperSizeForDisplay(size.width(), unit), unit));
    m_panel.paperHeight->setText(paperSideText(printPaperSizeForDisplay(size.height(), unit), unit));
    // Only the custom paper has sides to edit; a named paper shows its size greyed out.
    // onPaperSizeTyped relies on this state and ignores fields that are disabled.
    const bool custom = m_currentPaperName == m_customPaperName;
    m_panel.paperWidth->setEnabled(custom);
    m_panel.paperHeight->setEnabled(custom);
}

void PLPrintPreviewViewController::onPrinterChanged()
{
    if (m_filling || !m_printInfo)
        return;
    const int index = m_panel.printer->currentIndex();
    // The first entry has a translated caption, which is not a printer's name and must not get
    // into the settings. Only from the separator on is the item text taken.
    m_printInfo->setPrinterName(index <= 0 ? QString(QLatin1String("")) : m_panel.printer->currentText());
    updateData();
}

// The size is turned to the current orientation before it is stored, as the settings take the
// paper the way it lies. Reading it back shows whether it was accepted. If not, refused reloads
// the panel, which also replaces the m_currentPaperName set just before.
void PLPrintPreviewViewController::onPaperChanged()
{
    if (m_filling || !m_printInfo)
        return;
    const int index = m_panel.paperSize->currentIndex();
    if (index < 0)
        return;
    QSizeF size = m_panel.paperSize->itemData(index, PaperSizeRole).toSizeF();
    if (m_printInfo->paperOrientation() == 1)
        size.transpose();
    m_currentPaperName = m_panel.paperSize->itemText(index);
    m_printInfo->setPaperSize(size, m_currentPaperName);
    if (m_printInfo->paperSize() != size)
        refused();
}

// editingFinished also comes when a field merely loses the focus, so a size equal to the stored
// one ends here without being stored again. Both sides have to be readable: with a valid width and
// an unreadable height nothing is stored, and both fields return to the stored size.
void PLPrintPreviewViewController::onPaperSizeTyped()
{
    if (m_filling || !m_printInfo || !m_panel.paperWidth->isEnabled())
        return;
    const double unit = PLPrintInfo::lengthUnit();
    bool okWidth = false;
    bool okHeight = false;
    const double width = paperSideValue(m_panel.paperWidth->text(), &okWidth);
    const double height = paperSideValue(m_panel.paperHeight->text(), &okHeight);
    const QSizeF size(printPaperSizeFromDisplay(width, unit), printPaperSizeFromDisplay(height, unit));
    if (okWidth && okHeight && size == m_printInfo->paperSize())
        return;
    if (okWidth && okHeight)
        m_printInfo->setPaperSize(size, m_customPaperName);
    if (!okWidth || !okHeight || m_printInfo->paperSize() != size)
        refused();
}

void PLPrintPreviewViewController::onOrientationClicked(int64_t orientation)
{
    if (m_filling || !m_printInfo)
        return;
    // The two buttons are checkable but not in an exclusive group, so a click on the active one
    // would switch it off and leave neither pressed. Setting both from the chosen orientation, 0
    // upright and 1 across, prevents that. setChecked does not send clicked, so the action does
    // not call itself.
    m_panel.portrait->setChecked(orientation == 0);
    m_panel.landscape->setChecked(orientation == 1);
    m_printInfo->setPaperOrientation(orientation);
}

// Scaling and margins

void PLPrintPreviewViewController::onContentScaleTypeChanged()
{
    if (m_filling || !m_printInfo)
        return;
    // The popup's items are in the order of the enum, so the index is the type.
    m_printInfo->setContentScaleType(PLPrintContentScaleType(m_panel.contentScale->currentIndex()));
}

// Serves both the slider and the number field. The value is read back after storing. If the
// settings kept something else, say 1.0 instead of 1.25, refused sets both controls to the kept
// value, with their signals blocked so that this does not come back here.
void PLPrintPreviewViewController::onScaleChanged(double scale)
{
    if (m_filling || !m_printInfo)
        return;
    m_printInfo->setContentScaling(scale);
    if (m_printInfo->contentScaling() != scale)
        refused();
}

void PLPrintPreviewViewController::onMarginChanged(QDoubleSpinBox* field)
{
    if (m_filling || !m_printInfo)
        return;
    // The field shows the user's unit, while the settings are written and compared in converted
    // form. Stored and sent value are compared exactly, so any adjustment by the setter counts as
    // a refusal and the fields are reloaded.
    const double points = printMarginFromDisplay(field->value(), PLPrintInfo::lengthUnit());
    const Panel& p = m_panel;
    double stored = 0;
    if (field == p.topMargin) {
        m_printInfo->setMarginTop(points);
        stored = m_printInfo->marginTop();
    } else if (field == p.bottomMargin) {
        m_printInfo->setMarginBottom(points);
        stored = m_printInfo->marginBottom();
    } else if (field == p.leftMargin) {
        m_printInfo->setMarginLeft(points);
        stored = m_printInfo->marginLeft();
    } else if (field == p.rightMargin) {
        m_printInfo->setMarginRight(points);
        stored = m_printInfo->marginRight();
    }
    if (stored != points)
        refused();
}

// Pages and switches

void PLPrintPreviewViewController::onPrintRangeClicked(bool allPages)
{
    if (!m_filling && m_printInfo)
        m_printInfo->setPrintRange(allPages ? PLPrintRange::AllPages : PLPrintRange::CurrentPage);
}

void PLPrintPreviewViewController::onPageNumbersClicked(bool custom)
{
    if (!m_filling && m_printInfo)
        m_printInfo->setCustomPageNumbers(custom);
}

void PLPrintPreviewViewController::onPageNumberStartChanged()
{
    if (!m_filling && m_printInfo)
        m_printInfo->setCustomPageNumberStart(uint64_t(m_panel.pageNumberStart->value()));
}

// One action for all six switches, told apart by the address of the box. The border is stored as a
// type and not as a yes or no: switching it on stores Frame, while updatePanel shows the box as
// checked for any type other than None.
void PLPrintPreviewViewController::onGeneralSwitchClicked(QCheckBox* box)
{
    if (m_filling || !m_printInfo)
        return;
    const Panel& p = m_panel;
    const bool on = box->isChecked();
    if (box == p.printEmptyPages)
        m_printInfo->setPrintEmptyPages(on);
    else if (box == p.printTodayIndicator)
        m_printInfo->setPrintTodayIndicator(on);
    else if (box == p.printNumberColumn)
        m_printInfo->setPrintNumberColumn(on);
    else if (box == p.printBorder)
        m_printInfo->setPrintBorderType(on ? PLPrintBorderType::Frame : PLPrintBorderType::None);
    else if (box == p.fitTimeline)
        m_printInfo->setFitTimeline(on);
    else if (box == p.showAllColumns)
        m_printInfo->setShowAllColumns(on);
}

void PLPrintPreviewViewController::onEntriesRangeChanged()
{
    if (m_filling || !m_printInfo || !m_printView)
        return;
    // Choosing the limited range stores nothing yet. The sheet asks for the limits first, and
    // until it ends the popup is ahead of the settings; onEntriesPrintRangeDidCancel brings it
    // back when the sheet is cancelled.
    if (m_panel.entriesRange->currentIndex() == 1) {
        PLPrintRangeSheetController::showForPrintView(m_printView.get(), window());
        return;
    }
    // Going back to all entries clears the limits, but only if there are any, so choosing the same
    // entry again leaves the settings untouched.
    if (m_printInfo->printEntryRange() != PLPrintEntryRangeType::AllEntries)
        m_printInfo->setEntriesPrintRangeProps(std::nullopt);
}

// Sets the popup to what the settings say, since they did not change when the limited range was
// picked. A range limited earlier stays shown as limited, so this is not simply a return to the
// first entry.
void PLPrintPreviewViewController::onEntriesPrintRangeDidCancel()
{
    if (!m_printInfo)
        return;
    QSignalBlocker blocker(m_panel.entriesRange);
    m_panel.entriesRange->setCurrentIndex(m_printInfo->printEntryRange() != PLPrintEntryRangeType::AllEntries ? 1 : 0);
}

void PLPrintPreviewViewController::onLegendTypeChanged()
{
    if (!m_filling && m_printInfo)
        m_printInfo->setLegendPrintType(PLLegendPrintType(m_panel.legend->currentIndex()));
}

void PLPrintPreviewViewController::onHeaderFooterSwitchClicked(QCheckBox* box)
{
    if (m_filling || !m_printInfo)
        return;
    const Panel& p = m_panel;
    const bool on = box->isChecked();
    if (box == p.showHeader)
        m_printInfo->setDrawsHeader(on);
    else if (box == p.showHeaderBorder)
        m_printInfo->setDrawsHeaderBorder(on);
    else if (box == p.showFooter)
        m_printInfo->setDrawsFooter(on);
    else if (box == p.showFooterBorder)
        m_printInfo->setDrawsFooterBorder(on);
}

void PLPrintPreviewViewController::onColumnsChanged(bool header)
{
    if (m_filling || !m_printInfo)
        return;
    // The lower limit of 0 keeps a negative value from turning into a huge number in the unsigned
    // conversion. The field's own range of 1 to 3 already stays above it.
    const uint64_t columns = uint64_t(std::max(0, (header ? m_panel.headerColumns : m_panel.footerColumns)->value()));
    if (header)
        m_printInfo->setHeaderColumns(columns);
    else
        m_printInfo->setFooterColumns(columns);
    if ((header ? m_printInfo->headerColumns() : m_printInfo->footerColumns()) != columns)
        refused();
}

// Images

namespace {

// These three helpers share the numbering of the areas: 0 is the header, 1 the footer, and any
// other number falls to the legend.
PLImagePtr storedImage(const PLPrintInfo& info, int area)
{
    return area == 0 ? info.headerImage() : area == 1 ? info.footerImage() : info.legendImage();
}

PLPrintImagePosition storedImageType(const PLPrintInfo& info, int area)
{
    return area == 0 ? info.headerImageType() : area == 1 ? info.footerImageType() : info.legendImageType();
}

// Image and position are always stored together in one call, so a changed position has to bring
// the present image along.
void storeImage(PLPrintInfo& info, int area, const PLImagePtr& image, PLPrintImagePosition position)
{
    if (area == 0)
        info.setHeaderImage(image, position);
    else if (area == 1)
        info.setFooterImage(image, position);
    else
        info.setLegendImage(image, position);
}

} // namespace

void PLPrintPreviewViewController::onImageChanged(int area)
{
    if (m_filling || !m_printInfo)
        return;
    QComboBox* popup = area == 0 ? m_panel.headerImage : area == 1 ? m_panel.footerImage : m_panel.legendImage;
    const int position = popup->currentIndex();
    const PLImagePtr present = storedImage(*m_printInfo, area);
    // No file is needed when the image is switched off or one is already stored. The present
    // image, possibly null, goes back in with the new position, so moving it from left to right
    // does not ask for it again.
    if (position == 0 || present) {
        storeImage(*m_printInfo, area, present, PLPrintImagePosition(position));
        return;
    }
    // Left or right without an image: one is chosen first.
    delete m_imageDialog.data();
    m_imageDialog = new QFileDialog(window());
    m_imageDialog->setWindowModality(Qt::WindowModal);
    m_imageDialog->setFileMode(QFileDialog::ExistingFile);
    QStringList types;
    for (const QByteArray& type : QImageReader::supportedMimeTypes())
        types << QString::fromLatin1(type);
    // A PDF document is read as its first page.
    types << QStringLiteral("application/pdf");
    m_imageDialog->setMimeTypeFilters(types);
    // Area and position are kept as they were when the dialog opened. A refresh while it is open
    // sets the popup back to the stored position, so reading the popup afterwards could give a
    // different answer.
    QObject::connect(m_imageDialog, &QFileDialog::fileSelected, this,
        [this, area, position](const QString& path) { takeImageFile(area, position, path); });
    // The popup already shows left or right although no image was stored, so cancelling returns it
    // to the stored position. The blocker keeps that from counting as a new choice.
    QObject::connect(m_imageDialog, &QFileDialog::rejected, this, [this, area] {
        QComboBox* box = area == 0 ? m_panel.headerImage : area == 1 ? m_panel.footerImage : m_panel.legendImage;
        if (m_printInfo) {
            QSignalBlocker blocker(box);
            box->setCurrentIndex(int(storedImageType(*m_printInfo, area)));
        }
    });
    // The dialog is still sending its signal at this point, so it is removed later from the event
    // loop and not deleted on the spot.
    QObject::connect(m_imageDialog, &QDialog::finished, m_imageDialog, &QObject::deleteLater);
    // Opens without waiting: the method returns at once, and the result arrives through the
    // connections above.
    m_imageDialog->open();
}

// Nothing is stored unless the file gives an image. On failure the popup goes back to the stored
// position, the reason appears beside the popup if that is visible, a beep sounds in any case, and
// the answer is false.
bool PLPrintPreviewViewController::takeImageFile(int area, int position, const QString& path)
{
    QComboBox* popup = area == 0 ? m_panel.headerImage : area == 1 ? m_panel.footerImage : m_panel.legendImage;
    if (!m_printInfo)
        return false;
    QString error;
    const QImage image = printImageFromFile(path, &error);
    if (image.isNull()) {
        {
            QSignalBlocker blocker(popup);
            popup->setCurrentIndex(int(storedImageType(*m_printInfo, area)));
        }
        if (popup->isVisible())
            PLErrorPopover::showRelativeToRect(
                QRectF(popup->rect()), popup, panelText("ImageFileUnreadable").arg(error));
        QApplication::beep();
        return false;
    }
    storeImage(*m_printInfo, area, PLImage::imageWithImage(image), PLPrintImagePosition(position));
    return true;
}

// Repeating columns

void PLPrintPreviewViewController::updateColumnsMenu()
{
    // Emptied first, so the entries do not pile up over refreshes and none remain from an earlier
    // state. The cast gives null for a view that is not a table as well as for no view at all, and
    // the menu then stays empty.
    m_columnsMenu->clear();
    if (auto* table = dynamic_cast<PLPrintTableView*>(m_printView.get()))
        updateRepeatingColumnsMenu(*m_columnsMenu, *table);
}

// Called by the minus button and, through the delegate, by the delete key. The selected rows are
// gathered into an index set and removed in one call, so no removal shifts the rows still to come.
// Without a selection the print view is not called.
void PLPrintPreviewViewController::onDeleteRepeatingColumnsClicked()
{
    if (!m_printView)
        return;
    PLIndexSet rows;
    for (const int row : m_panel.repeatingColumns->selectedRowIndexes())
        rows.add(uint64_t(row));
    if (!rows.isEmpty())
        m_printView->removeRepeatingColumnsAtIndexes(rows);
}

// Refresh

void PLPrintPreviewViewController::refused()
{
    QApplication::beep();
    updatePanel();
}

// Copies the settings into the controls, never the other way. Two guards ensure this: the blockers
// silence the controls, and m_filling makes the actions return early. Without them a margin of
// 2.54 would be rounded to 2.5 by its one-decimal field and written back as 2.5. It does nothing
// until both settings and print view are there.
void PLPrintPreviewViewController::updatePanel()
{
    if (!m_printInfo || !m_printView)
        return;
    const PLPrintInfo& info = *m_printInfo;
    const PLPrintView& view = *m_printView;
    Panel& p = m_panel;
    const double unit = PLPrintInfo::lengthUnit();
    // Reset only on the last line. A return added in between would leave it set, and the panel's
    // actions would ignore the user from then on.
    m_filling = true;
    // The blockers last until the end of the method. The helpers called below block some of the
    // same popups again; their blockers restore the state they found, so those popups stay silent
    // after the helpers return.
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    for (QObject* control : std::initializer_list<QObject*> { p.printer, p.paperSize, p.paperWidth, p.paperHeight,
             p.portrait, p.landscape, p.contentScale, p.scaleSlider, p.scale, p.topMargin, p.bottomMargin, p.leftMargin,
             p.rightMargin, p.currentPage, p.allPages, p.pageNumbersAuto, p.pageNumbersManual, p.pageNumberStart,
             p.printEmptyPages, p.printTodayIndicator, p.printNumberColumn, p.printBorder, p.fitTimeline,
             p.showAllColumns, p.entriesRange, p.legend, p.legendImage, p.showHeader, p.headerColumns, p.headerImage,
             p.showHeaderBorder, p.showFooter, p.footerColumns, p.footerImage, p.showFooterBorder })
        blockers.push_back(std::make_unique<QSignalBlocker>(control));

    // The printer comes first because it decides which papers the popup holds. Only then can the
    // paper's name be looked up in the right list.
    setCurrentPrinterName(info.printerName());
    m_customPaperSize = info.naturalPaperSize();
    setCurrentPaperName(info.paperName());

    p.topMargin->setValue(printMarginForDisplay(info.marginTop(), unit));
    p.bottomMargin->setValue(printMarginForDisplay(info.marginBottom(), unit));
    p.leftMargin->setValue(printMarginForDisplay(info.marginLeft(), unit));
    p.rightMargin->setValue(printMarginForDisplay(info.marginRight(), unit));

    p.portrait->setChecked(info.paperOrientation() == 0);
    p.landscape->setChecked(info.paperOrientation() != 0);

    p.contentScale->setCurrentIndex(int(info.contentScaleType()));
    p.scale->setValue(info.contentScaling());
    // Rounded and not cut off: 0.29 times 100 comes out just below 29 in floating point and would
    // otherwise show as 28.
    p.scaleSlider->setValue(int(std::round(info.contentScaling() * 100)));
    const bool custom = info.contentScaleType() == PLPrintContentScaleType::Custom;
    p.scale->setEnabled(custom);
    p.scaleSlider->setEnabled(custom);

    p.currentPage->setChecked(info.printRange() == PLPrintRange::CurrentPage);
    p.allPages->setChecked(info.printRange() == PLPrintRange::AllPages);
    p.pageNumbersAuto->setChecked(!info.customPageNumbers());
    p.pageNumbersManual->setChecked(info.customPageNumbers());
    // Limited before the conversion to int, where a very large stored number could come out
    // negative. A start of 120000 is shown as 99999, while the settings keep 120000.
    p.pageNumberStart->setValue(int(std::min<uint64_t>(info.customPageNumberStart(), 99999)));
    p.pageNumberStart->setEnabled(info.customPageNumbers());

    p.printEmptyPages->setChecked(info.printEmptyPages());
    p.printTodayIndicator->setChecked(info.printTodayIndicator());
    p.printNumberColumn->setChecked(info.printNumberColumn());
    p.printBorder->setChecked(info.printBorderType() != PLPrintBorderType::None);
    p.entriesRange->setCurrentIndex(info.printEntryRange() != PLPrintEntryRangeType::AllEntries ? 1 : 0);

    // Index -1 leaves a popup blank. A view without a legend blanks and disables both popups. With
    // a legend of type None only the image popup is blank, since there is nothing the image could
    // stand beside.
    if (view.hasLegend()) {
        p.legend->setEnabled(true);
        p.legend->setCurrentIndex(int(info.legendPrintType()));
        const bool shown = info.legendPrintType() != PLLegendPrintType::None;
        p.legendImage->setEnabled(shown);
        p.legendImage->setCurrentIndex(shown ? int(info.legendImageType()) : -1);
    } else {
        p.legend->setEnabled(false);
        p.legend->setCurrentIndex(-1);
        p.legendImage->setEnabled(false);
        p.legendImage->setCurrentIndex(-1);
    }

    // Fills the header or the footer alike. When the area is not drawn its columns, image and
    // border are disabled but still show their stored values; the show box itself stays usable,
    // being the way to switch the area on again.
    const auto area = [](bool draws, bool border, uint64_t columns, PLPrintImagePosition image, QCheckBox* show,
                          QCheckBox* borderBox, QSpinBox* columnsField, QLabel* columnsLabel, QComboBox* imagePopup) {
        show->setChecked(draws);
        borderBox->setChecked(border);
        columnsField->setValue(int(columns));
        imagePopup->setCurrentIndex(int(image));
        for (QWidget* control : std::initializer_list<QWidget*> { columnsField, columnsLabel, imagePopup, borderBox })
            control->setEnabled(draws);
    };
    area(info.drawsHeader(), info.drawsHeaderBorder(), info.headerColumns(), info.headerImageType(), p.showHeader,
        p.showHeaderBorder, p.headerColumns, p.headerColumnsLabel, p.headerImage);
    area(info.drawsFooter(), info.drawsFooterBorder(), info.footerColumns(), info.footerImageType(), p.showFooter,
        p.showFooterBorder, p.footerColumns, p.footerColumnsLabel, p.footerImage);

    p.fitTimeline->setChecked(info.fitTimeline());
    p.showAllColumns->setChecked(info.showAllColumns());
    p.showAllColumns->setEnabled(view.hasTimeline());

    p.repeatingColumnsBox->setEnabled(view.hasColumns());
    if (view.hasColumns())
        updateColumnsMenu();
    // Reloaded on every refresh, as the model has no other way of hearing that the columns
    // changed. Views without columns are included, so rows of an earlier state do not stay behind.
    m_repeatingModel->reload();
    // The reset has just cleared the selection without sending selectionChanged, so the connection
    // that normally controls this button did not run.
    p.deleteRepeatingColumns->setEnabled(false);
    m_filling = false;
}
