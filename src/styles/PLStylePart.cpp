/*
 * Answers a style part's questions about its surroundings by following two unowned links, one to
 * the parent style and one to the project. Document, undo manager, notifications and view
 * background are reached through the project, so without one the lookups end in null, an empty
 * string or white, and posting does nothing. Inherited theme and font family ask the parent style
 * first. Both links can be restored from an archive.
 */
#include "styles/PLStylePart.h"

#include "foundation/PLArchiveDecodingContext.h"
#include "foundation/PLUndoSupport.h"
#include "model/project/PLApplicationValues.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "platform/PLArchiveReader.h"
#include "styles/PLStyle.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

PLDocumentInterface* PLStylePart::document() const
{
    return m_project ? m_project->document() : nullptr;
}

PLUndoManager* PLStylePart::undoManager() const
{
    PLDocumentInterface* document = this->document();
    return document ? document->undoManager() : nullptr;
}

PLColorPtr PLStylePart::currentViewBackgroundColor() const
{
    const PLContentViewDisplayConfig* config = m_project ? m_project->currentConfig() : nullptr;
    if (config && config->effectiveBackgroundColor())
        return config->effectiveBackgroundColor();
    return PLColor::whiteColor();
}

QString PLStylePart::projectTheme() const
{
    return m_project ? m_project->currentTheme() : QString();
}

QString PLStylePart::projectFontFamily() const
{
    return m_project ? m_project->fontFamily() : QString();
}

void PLStylePart::registerUndoStep(std::function<void()> action, const QString& actionKey) const
{
    // The switch is read at registration, not when the step runs, so turning it off later leaves
    // steps already registered in place.
    if (m_registerUndo)
        registerUndoStepAlways(std::move(action), actionKey);
}

void PLStylePart::registerUndoStepAlways(std::function<void()> action, const QString& actionKey) const
{
    registerUndoAction(undoManager(), this, std::move(action), actionKey);
}

void PLStylePart::postToDocument(const QString& name, const QVariantMap& userInfo) const
{
    if (PLDocumentInterface* document = this->document())
        document->postNotification(name, userInfo);
}

QVariant PLStylePart::selfVariant() const
{
    // A const method gets a pointer to const from weak_from_this, hence the cast. The lock yields
    // null when no shared_ptr owns the part.
    return codingVariant(std::const_pointer_cast<PLStylePart>(weak_from_this().lock()));
}

PLColorPtr PLStylePart::effectiveColorOverView(const PLColorPtr& color) const
{
    const PLColorPtr viewBackground = currentViewBackgroundColor();
    if (!color)
        return viewBackground;
    // Only a colour with alpha below 1, say 0.5, needs the view behind it.
    if (color->alphaComponent() >= 1.0)
        return color;
    return color->compositedOver(viewBackground);
}

PLCodingPtr PLStylePart::parentObject() const
{
    return m_parent ? m_parent->weak_from_this().lock() : nullptr;
}

void PLStylePart::readParentAndProject(PLArchiveReader& coder, const QString& parentKey, ParentContext context)
{
    PLArchiveDecodingContext* unarchiver = PLArchiveDecodingContext::fromCoder(coder);
    if (!unarchiver)
        return;
    const bool projectArchive
        = context == ParentContext::Document ? unarchiver->document() != nullptr : unarchiver->project() != nullptr;
    if (!projectArchive)
        return;
    // The raw pointer doesn't keep the decoded style alive, so another owner must.
    m_parent = codingObject<PLStyle>(coder.decodeObject(parentKey)).get();
    m_project = unarchiver->project();
    if (!m_parent)
        m_parent = unarchiver->styleParent();
}

QString PLStylePart::inheritedTheme() const
{
    // The parent's answer is returned as it stands, even when empty; only the project's is
    // replaced by the light theme.
    if (m_parent)
        return m_parent->theme();
    const QString theme = projectTheme();
    return theme.isEmpty() ? PLThemeLight : theme;
}

QString PLStylePart::inheritedFontFamily() const
{
    if (m_parent)
        return m_parent->fontFamily();
    const QString family = projectFontFamily();
    return family.isEmpty() ? interfaceFontFamily() : family;
}
