#include "controls/ui/PLSheet.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

/// A sheet with a text field and a list whose entries are renamed in place.
class EscapeSheet : public PLSheet
{
public:
    explicit EscapeSheet(QWidget* onWindow)
        : PLSheet(onWindow)
    {
        auto* layout = new QVBoxLayout(this);
        field = new QLineEdit(this);
        list = new QListWidget(this);
        auto* item = new QListWidgetItem(QStringLiteral("Entry"), list);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        layout->addWidget(field);
        layout->addWidget(list);
    }
    void cancelSheet() override
    {
        ++cancels;
        PLSheet::cancelSheet();
    }

    QLineEdit* field = nullptr;
    QListWidget* list = nullptr;
    int cancels = 0;
};

// Escape cancels the sheet from a field, typing and all, once; the editor of a list's entry ends its rename
// first and keeps the sheet, and the next Escape, from the list, cancels it.
TEST(SheetEscape, EscapeCancelsFromAFieldAndEndsAListsRenameFirst)
{
    QWidget host;
    host.resize(400, 300);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host, 2000));

    QPointer<EscapeSheet> sheet = new EscapeSheet(&host);
    sheet->beginSheet({});
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet, 2000));
    sheet->field->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(sheet->field, QStringLiteral("typed"));
    QTest::keyClick(sheet->field, Qt::Key_Escape);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isEnded());
    EXPECT_EQ(sheet->cancels, 1) << "cancelled once";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QPointer<EscapeSheet> second = new EscapeSheet(&host);
    second->beginSheet({});
    second->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(second, 2000));
    second->list->setFocus(Qt::TabFocusReason);
    second->list->editItem(second->list->item(0));
    QWidget* editor = second->focusWidget();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor, second->list);
    QTest::keyClicks(editor, QStringLiteral("Renamed"));
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(second->isEnded()) << "Escape ends the rename, not the sheet";
    EXPECT_EQ(second->list->item(0)->text(), QStringLiteral("Entry"));
    QCoreApplication::processEvents();
    QTest::keyClick(second->focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(second->isEnded());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
