#pragma once

#include <QString>

#include <functional>

class PLContentClientView;
class PLContentView;
class PLContentViewDisplayConfig;
class PLDocumentInterface;
class PLTableViewPartner;
class QWidget;

/// How the user interface makes its views by class name: the model names a content view class
/// (`viewClass` of a configuration) and the content views name their client views ("PLTasksView",
/// "PLBarView"); this registry turns the names into widgets, so that no core code names a widget.
namespace PLViewRegistry {

/// Makes a client view; `pairWithPartner` (may be empty) makes a sheet drive the chart beside it.
struct ClientViewFactory
{
    std::function<PLContentClientView*(PLDocumentInterface* document, QWidget* parent)> create;
    std::function<void(PLContentClientView* sheet, PLTableViewPartner* partner)> pairWithPartner;
};

using ContentViewFactory
    = std::function<PLContentView*(PLDocumentInterface* document, PLContentViewDisplayConfig* config, QWidget* parent)>;

/// Registers (or with an empty factory removes) the maker of a client view class.
void registerClientView(const QString& className, ClientViewFactory factory);
/// A new client view of the class, or null when none is registered.
PLContentClientView* makeClientView(const QString& className, PLDocumentInterface* document, QWidget* parent);
/// Lets a sheet made by `makeClientView` drive its partner; nothing when the class has no pairing.
void pairWithPartner(const QString& className, PLContentClientView* sheet, PLTableViewPartner* partner);
bool hasClientView(const QString& className);

void registerContentView(const QString& className, ContentViewFactory factory);
/// The content view of the configuration's class; the plain base view (no client views) for a class
/// nobody registered.
PLContentView* makeContentView(PLDocumentInterface* document, PLContentViewDisplayConfig* config, QWidget* parent);

/// Registers the content views and client views this library builds itself; runs once.
void registerStandardViews();

/// Registers a sheet class made with (document, parent) that pairs through `setPartnerView`.
template <class Sheet> void registerSheetView(const QString& className)
{
    registerClientView(className,
        { [](PLDocumentInterface* document, QWidget* parent) -> PLContentClientView* {
             return new Sheet(document, parent);
         },
            [](PLContentClientView* sheet, PLTableViewPartner* partner) {
                if (auto* typed = dynamic_cast<Sheet*>(sheet)) {
                    typed->setPartnerView(partner);
                    if constexpr (requires { typed->setConstraintScrollView(true); })
                        typed->setConstraintScrollView(true);
                }
            } });
}

} // namespace PLViewRegistry
