/*
 * Maps class names to factories in two process-wide tables, one for client views and one for
 * content views. makeContentView is the entry that fills in the standard views on its first call,
 * then looks up the configuration's class and falls back to a plain PLContentView. Client views
 * are made by name with makeClientView, after which pairWithPartner can connect a sheet to its
 * partner. Neither the tables nor the once-only flag are locked, and the products are widgets, so
 * all of this belongs on the GUI thread.
 */
#include "shell/ui/PLViewRegistry.h"

#include "shell/ui/PLContentView.h"
#include "shell/ui/PLContentViewGantt.h"
#include "shell/ui/PLContentViewResources.h"
#include "shell/ui/PLContentViewTasks.h"
#include "views/gantt/ui/PLBarView.h"
#include "views/kanban/ui/PLContentViewKanbanView.h"
#include "views/kanban/ui/PLKanbanView.h"
#include "views/network/ui/PLContentViewNetworkView.h"
#include "views/network/ui/PLNetworkView.h"
#include "views/report/ui/PLContentViewReportView.h"
#include "views/sheets/ui/PLResourceAssignmentsView.h"
#include "views/sheets/ui/PLResourcesView.h"
#include "views/sheets/ui/PLTasksAssignmentsView.h"
#include "views/sheets/ui/PLTasksView.h"

#include <QHash>

namespace {

// The table is built on the first call rather than at program start, so a registration made during
// static initialization in another source file already finds it constructed.
QHash<QString, PLViewRegistry::ClientViewFactory>& clientViewFactories()
{
    static QHash<QString, PLViewRegistry::ClientViewFactory> factories;
    return factories;
}

QHash<QString, PLViewRegistry::ContentViewFactory>& contentViewFactories()
{
    static QHash<QString, PLViewRegistry::ContentViewFactory> factories;
    return factories;
}

} // namespace

namespace PLViewRegistry {

// Only `create` decides: a factory that has a pairing function but no `create` removes the entry
// too. This is why makeClientView can call `create` without testing it. Registering a name again
// replaces its earlier factory.
void registerClientView(const QString& className, ClientViewFactory factory)
{
    if (!factory.create)
        clientViewFactories().remove(className);
    else
        clientViewFactories().insert(className, std::move(factory));
}

// Does not register the standard views itself. Until registerStandardViews has run, directly or
// through makeContentView, a name such as "PLTasksView" gives null unless somebody registered it.
PLContentClientView* makeClientView(const QString& className, PLDocumentInterface* document, QWidget* parent)
{
    const auto it = clientViewFactories().constFind(className);
    return it == clientViewFactories().constEnd() ? nullptr : it->create(document, parent);
}

// Does nothing for an unknown class, an empty pairing function or a null sheet. A null partner is
// not filtered out but passed on to the pairing function.
void pairWithPartner(const QString& className, PLContentClientView* sheet, PLTableViewPartner* partner)
{
    const auto it = clientViewFactories().constFind(className);
    if (it != clientViewFactories().constEnd() && it->pairWithPartner && sheet)
        it->pairWithPartner(sheet, partner);
}

bool hasClientView(const QString& className)
{
    return clientViewFactories().contains(className);
}

void registerContentView(const QString& className, ContentViewFactory factory)
{
    if (!factory)
        contentViewFactories().remove(className);
    else
        contentViewFactories().insert(className, std::move(factory));
}

PLContentView* makeContentView(PLDocumentInterface* document, PLContentViewDisplayConfig* config, QWidget* parent)
{
    // Has to precede the lookup, or the first content view of the process would miss its factory
    // and come out as the plain base view.
    registerStandardViews();
    // Without a configuration the class name is empty. No standard view is registered under that
    // name, so the call ends in the fallback below.
    const QString className = config ? config->viewClass() : QString();
    const auto it = contentViewFactories().constFind(className);
    if (it != contentViewFactories().constEnd())
        return (*it)(document, config, parent);
    // A kind that no view is registered for shows as an empty content view of its configuration.
    auto* view = new PLContentView(document, config, parent);
    // The fallback is set up here, right after construction, whereas the standard factories below
    // return their new view without this call.
    view->initViews();
    return view;
}

// Later calls return at once, so a standard entry that was removed or replaced after the first run
// stays that way.
void registerStandardViews()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // Content views are registered without a check, unlike the client views below. A custom
    // factory for "PLContentViewGantt" therefore lasts only if it is registered after this
    // function has run; an earlier one is overwritten here.
    registerContentView(QStringLiteral("PLContentViewGantt"),
        [](PLDocumentInterface* document, PLContentViewDisplayConfig* config, QWidget* parent) -> PLContentView* {
            return new PLContentViewGantt(document, config, parent);
        });
    registerContentView(QStringLiteral("PLContentViewTrackingGantt"),
        [](PLDocumentInterface* document, PLContentViewDisplayConfig* config, QWidget* parent) -> PLContentView* {
            return new PLContentViewTrackingGantt(document, config, parent);
        });
    registerContentView(QStringLiteral("PLContentViewTasks"),
        [](PLDocumentInterface* document, PLContentViewDisplayConfig* config, QWidget* parent) -> PLContentView* {
            return new PLContentViewTasks(document, config, parent);
        });
    // A client view registered before the first run is kept, so a caller can put its own class
    // under a standard name in advance.
    if (!hasClientView(QStringLiteral("PLBarView"))) {
        registerClientView(QStringLiteral("PLBarView"),
            { [](PLDocumentInterface* document, QWidget* parent) -> PLContentClientView* {
                 // The empty braces after this lambda leave the pairing function unset, so
                 // pairWithPartner does nothing for the name "PLBarView".
                 return new PLBarView(document, parent);
             },
                {} });
    }
    // registerSheetView supplies both functions: one constructs the sheet, the other casts the
    // given view back to this sheet class and calls setPartnerView. A view of another class under
    // the same name fails that cast and is left unpaired.
    if (!hasClientView(QStringLiteral("PLTasksView")))
        registerSheetView<PLTasksView>(QStringLiteral("PLTasksView"));
    registerContentView(QStringLiteral("PLContentViewResources"),
        [](PLDocumentInterface* document, PLContentViewDisplayConfig* config, QWidget* parent) -> PLContentView* {
            return new PLContentViewResources(document, config, parent);
        });
    if (!hasClientView(QStringLiteral("PLResourcesView")))
        registerSheetView<PLResourcesView>(QStringLiteral("PLResourcesView"));
    // The usage views show their sheets alone until the per-period grid stands beside them.
    registerContentView(QStringLiteral("PLContentViewTaskUsage"),
        [](PLDocumentInterface* document, PLContentViewDisplayConfig* config, QWidget* parent) -> PLContentView* {
            return new PLContentViewTaskUsage(document, config, parent);
        });
    // The sheet gets its pairing function like the other sheets, but that has an effect only once
    // pairWithPartner is called for it.
    if (!hasClientView(QStringLiteral("PLTasksAssignmentsView")))
        registerSheetView<PLTasksAssignmentsView>(QStringLiteral("PLTasksAssignmentsView"));
    registerContentView(QStringLiteral("PLContentViewResourceUsage"),
        [](PLDocumentInterface* document, PLContentViewDisplayConfig* config, QWidget* parent) -> PLContentView* {
            return new PLContentViewResourceUsage(document, config, parent);
        });
    if (!hasClientView(QStringLiteral("PLResourceAssignmentsView")))
        registerSheetView<PLResourceAssignmentsView>(QStringLiteral("PLResourceAssignmentsView"));
    registerContentView(QStringLiteral("PLContentViewNetworkView"),
        [](PLDocumentInterface* document, PLContentViewDisplayConfig* config, QWidget* parent) -> PLContentView* {
            return new PLContentViewNetworkView(document, config, parent);
        });
    // Registered without a pairing function, as is PLKanbanView below: neither drives a partner.
    if (!hasClientView(QStringLiteral("PLNetworkView"))) {
        registerClientView(QStringLiteral("PLNetworkView"),
            { [](PLDocumentInterface* document, QWidget* parent) -> PLContentClientView* {
                 return new PLNetworkView(document, parent);
             },
                {} });
    }
    registerContentView(QStringLiteral("PLContentViewKanbanView"),
        [](PLDocumentInterface* document, PLContentViewDisplayConfig* config, QWidget* parent) -> PLContentView* {
            return new PLContentViewKanbanView(document, config, parent);
        });
    if (!hasClientView(QStringLiteral("PLKanbanView"))) {
        registerClientView(QStringLiteral("PLKanbanView"),
            { [](PLDocumentInterface* document, QWidget* parent) -> PLContentClientView* {
                 return new PLKanbanView(document, parent);
             },
                {} });
    }
    // Unlike the network and kanban kinds, this one has no client view registered along with it.
    registerContentView(QStringLiteral("PLContentViewReportView"),
        [](PLDocumentInterface* document, PLContentViewDisplayConfig* config, QWidget* parent) -> PLContentView* {
            return new PLContentViewReportView(document, config, parent);
        });
}

} // namespace PLViewRegistry
