#include "model/project/PLKanbanColumn.h"
#include "model/project/PLProject.h"
#include "shell/ui/DocumentWindowTestSupport.h"
#include "views/kanban/ui/PLKanbanView.h"

#include <QCborMap>
#include <QCborValue>

namespace {

/// Every value of the state, however deep, is one the user defaults' store keeps as it is.
bool holdsPlainValuesOnly(const QVariantMap& state, QString* offending)
{
    for (auto it = state.constBegin(); it != state.constEnd(); ++it) {
        const QVariant& value = it.value();
        if (value.metaType() == QMetaType::fromType<QVariantMap>()) {
            if (!holdsPlainValuesOnly(value.toMap(), offending))
                return false;
            continue;
        }
        if (value.metaType() == QMetaType::fromType<QVariantList>()) {
            for (const QVariant& item : value.toList()) {
                if (!holdsPlainValuesOnly({ { it.key(), item } }, offending))
                    return false;
            }
            continue;
        }
        const QCborValue cbor = QCborValue::fromVariant(value);
        if (cbor.isUndefined() || cbor.toVariant() != value) {
            *offending = it.key() + QStringLiteral(": ") + QString::fromLatin1(value.typeName());
            return false;
        }
    }
    return true;
}

// The window's state goes into the user defaults when the window closes: scroll positions and selections as
// plain lists, so that they survive the store (custom types reached the store's writer at exit and crashed).
TEST_F(DocumentWindowTest, TheViewStateHoldsOnlyValuesTheDefaultsKeep)
{
    openWindow();
    // (The sheets' own part of the state is theirs to keep plain.)
    for (const QString& view : { QStringLiteral("PLKanbanView") }) {
        controller()->onViewEntryClicked(view);
        PLIndexSet selection;
        selection.add(1);
        project().setSelectedTaskIndexes(selection);
        const QVariantMap state = controller()->encodeRestorableWorkspaceState();
        QString offending;
        EXPECT_TRUE(holdsPlainValuesOnly(state, &offending)) << view.toStdString() << " " << offending.toStdString();
        controller()->restoreWorkspaceState(state);
        EXPECT_EQ(project().selectedTaskIndexes(), selection) << view.toStdString();
    }
    EXPECT_NE(dynamic_cast<PLKanbanView*>(currentView()->leftView()), nullptr) << "the board is the Kanban view";
    // The window hands the board its commands.
    EXPECT_TRUE(controller()->validateCommand(PLCommandId::CreateNewColumn, 0));
    EXPECT_FALSE(controller()->validateCommand(PLCommandId::TaskMoveLeft, 0));
    const qsizetype columns = project().kanbanColumns().size();
    EXPECT_TRUE(controller()->performCommand(PLCommandId::CreateNewColumn, 0));
    EXPECT_EQ(project().kanbanColumns().size(), columns + 1);
    controller()->onViewEntryClicked(QStringLiteral("PLTaskGantt"));
    const QVariantMap gantt = controller()->viewState();
    for (const QString& key : { QStringLiteral("PLLeftViewScrollPos"), QStringLiteral("PLRightViewScrollPos") })
        EXPECT_EQ(gantt.value(key).metaType(), QMetaType::fromType<QVariantList>()) << key.toStdString();
}

} // namespace
