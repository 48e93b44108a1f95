/*
 * Gives the resource sheet tests a sheet whose clipboard, modifier keys, alerts, beeps and row
 * drags end in plain members, and a fixture that opens it on a document with three resources. A
 * test sets a selection, sends a command through run() or starts a drag, then calls settle() so
 * that posted events and a reload bring the sheet up to date. names() then tells the order of the
 * visible resources. The undo stack is emptied before the sheet is made, so a test's undo() meets
 * the test's own steps.
 */
#pragma once

#include "controls/ui/PLTextView.h"
#include "document/ui/PLDocumentController.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "model/ProjectTestSupport.h"
#include "model/exchange/PLPasteboardTypes.h"
#include "platform/PLUndoManager.h"
#include "viewconfig/PLGridViewDisplayConfig.h"
#include "views/sheets/ui/PLResourceSheetCommands.h"
#include "views/sheets/ui/PLResourcesView.h"

#include <QCoreApplication>
#include <QMimeData>

#include <gtest/gtest.h>

/// The resource sheet with its selection, clipboard, keys and panels in the test's hand.
class ResourceTestSheet : public PLResourcesView
{
public:
    explicit ResourceTestSheet(PLDocumentInterface* document)
        : PLResourcesView(document)
    {
        auto config = std::dynamic_pointer_cast<PLGridViewDisplayConfig>(
            document->project()->displayConfigForViewWithName(QStringLiteral("PLResourceSheet")));
        if (config) {
            config->setCurrentTableName(QStringLiteral("ResourceTableEntryColumns"));
            // The scale is set with undo registration off, so it leaves no step for a test's
            // undo() to take back. The two calls must stay paired, or later edits would not be
            // recorded.
            document->undoManager()->disableUndoRegistration();
            config->setScaleFactor(1.0);
            document->undoManager()->enableUndoRegistration();
            setDisplayConfig(config.get());
        }
        // The hooks capture this and read the members at call time, so a test may change the
        // clipboard or the modifiers after construction. Paste data and clipboard formats come
        // from the same object and so agree.
        clipboardData = [this] { return &clipboard; };
        commands().heldModifiers = [this] { return modifiers; };
        commands().clipboardFormats = [this] { return clipboard.formats(); };
        commands().showAlert = [this](const QString& message) { alerts << message; };
        beepSound = [this] { ++beeps; };
        resize(900, 500);
        reloadData();
    }
    void selectTheRows(const PLIndexSet& rows)
    {
        // Rows and entries get the same indexes, which fits because the resources fill the first
        // rows in order. Cells and columns are emptied so that a command meets one kind of
        // selection.
        m_selectedRows = rows;
        m_selectedEntries = rows;
        m_selectedCells = PLIndexSet();
        m_selectedCols = PLIndexSet();
    }
    void selectTheCell(uint64_t row, uint64_t column = 1)
    {
        selectTheRows(PLIndexSet());
        m_selectedCells = PLIndexSet(cellIndexForRow(int64_t(row), int64_t(column)));
    }
    void run(PLCommandId command, int64_t tag = 0)
    {
        // The tag travels as a dynamic property of the sender. Tag 1 turns Paste into Paste Below,
        // for example. The sender lives on the stack, for the length of this call.
        QObject sender;
        sender.setProperty("tag", qlonglong(tag));
        performCommand(command, &sender);
    }
    bool enabled(PLCommandId command, int64_t tag = 0) const
    {
        QObject sender;
        sender.setProperty("tag", qlonglong(tag));
        return validateCommand(command, &sender);
    }

    /// A row drag this sheet starts is dropped on `dropTarget` at `dropRow` with `dropOperation`, as the
    /// user's release would do.
    Qt::DropAction execRowDrag(std::unique_ptr<QMimeData> data, const QPixmap&) override
    {
        dragged = std::move(data);
        if (!dropTarget)
            return Qt::IgnoreAction;
        // Copies, because the acceptance may change both through the pointers; the test's own
        // settings stay as they were for the next drag.
        Qt::DropAction operation = dropOperation;
        uint64_t row = dropRow;
        const int mark = dropTarget->acceptDropWithType(PLResourcePBoardType, dragged.get(), &operation, &row);
        marks << mark;
        // A mark of 0 is a refusal: the drop is skipped and dropped keeps its former value.
        if (mark != 0)
            dropped = dropTarget->performDropWithType(PLResourcePBoardType, dragged.get(), operation, row);
        lastOperation = operation;
        return operation;
    }

    std::unique_ptr<QMimeData> dragged;
    PLResourcesView* dropTarget = nullptr;
    uint64_t dropRow = PLNotFound;
    Qt::DropAction dropOperation = Qt::MoveAction;
    QList<int> marks;
    bool dropped = false;
    Qt::DropAction lastOperation = Qt::IgnoreAction;
    QMimeData clipboard;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QStringList alerts;
    int beeps = 0;
};

/// A document with the resources Anna (work), Beton (material) and Fee (cost) in a resource sheet.
class ResourceSheetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        project.setNotify(true);
        anna = appendResource(project, QStringLiteral("Anna"), PLResourceType::Work);
        beton = appendResource(project, QStringLiteral("Beton"), PLResourceType::Material);
        fee = appendResource(project, QStringLiteral("Fee"), PLResourceType::Cost);
        for (const auto& resource : project.resources())
            resource->setIsNull(false);
        project.applyResourceFilter();
        document.undoManager()->removeAllActions();
        sheet = std::make_unique<ResourceTestSheet>(&document);
    }
    QStringList names() const
    {
        QStringList result;
        for (const auto& resource : project.visibleResources())
            result << resource->name();
        return result;
    }
    // Events go first, so that the reload sees what posted work has changed.
    void settle()
    {
        QCoreApplication::processEvents();
        sheet->reloadData();
    }

    // The order of these members matters: project refers into document, and sheet, which works on
    // document, comes last and so is destroyed first.
    PLDocumentController controller;
    PLDocument document;
    PLProject& project = *document.project();
    std::shared_ptr<PLResource> anna, beton, fee;
    std::unique_ptr<ResourceTestSheet> sheet;
};
