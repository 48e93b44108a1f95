#pragma once

#include "platform/PLCoding.h"
#include "styles/PLColor.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class PLDocumentInterface;
class PLProject;
class PLStyle;
class PLUndoManager;

/// What the parts of a style (cell, bar and box styles) share: the undo and notify switches, the links
/// to their style and project, the style type, theme and font family they were made for, and the
/// attention colour that the views switch on while they draw an entry that must stand out.
class PLStylePart : public PLCoding, public std::enable_shared_from_this<PLStylePart>
{
public:
    bool registerUndo() const { return m_registerUndo; }
    void setRegisterUndo(bool registerUndo) { m_registerUndo = registerUndo; }
    bool notify() const { return m_notify; }
    void setNotify(bool notify) { m_notify = notify; }

    /// The style this part belongs to; not owned.
    PLStyle* parent() const { return m_parent; }
    void setParent(PLStyle* parent) { m_parent = parent; }
    /// The project; not owned.
    PLProject* project() const { return m_project; }
    void setProject(PLProject* project) { m_project = project; }
    /// The project's document; null without one.
    PLDocumentInterface* document() const;
    /// The document's undo manager; null without a document.
    PLUndoManager* undoManager() const;

    /// The style type the part was made for.
    const QString& defaultStyleName() const { return m_defaultStyleName; }
    void setDefaultStyleName(const QString& name) { m_defaultStyleName = name; }
    const QString& theme() const { return m_theme; }
    void setTheme(const QString& theme) { m_theme = theme; }
    /// The family the defaults are built with.
    const QString& fontFamily() const { return m_fontFamily; }
    void setFontFamily(const QString& family) { m_fontFamily = family; }

    const PLColorPtr& attentionColor() const { return m_attentionColor; }
    virtual void setAttentionColor(const PLColorPtr& color) { m_attentionColor = color; }
    bool useAttentionColor() const { return m_useAttentionColor; }
    virtual void setUseAttentionColor(bool use) { m_useAttentionColor = use; }

protected:
    PLStylePart() = default;

    /// The attention colour while the style is switched to it, else none.
    PLColorPtr attentionInUse() const { return m_useAttentionColor ? m_attentionColor : nullptr; }

    /// Registers `action` under the action key when registerUndo is on and there is an undo manager.
    void registerUndoStep(std::function<void()> action, const QString& actionKey) const;
    /// Registers `action` whatever registerUndo says (undo targets register their own inverse).
    void registerUndoStepAlways(std::function<void()> action, const QString& actionKey) const;
    /// Posts the notification with the document as object, when there is a document.
    void postToDocument(const QString& name, const QVariantMap& userInfo = {}) const;
    /// This part as the value of a notification's user info.
    QVariant selfVariant() const;
    /// The effective background of the project's current view; white without project or view.
    PLColorPtr currentViewBackgroundColor() const;
    /// What a colour shows over the current view: the view's background without colour, the colour
    /// itself when opaque, else the two composited.
    PLColorPtr effectiveColorOverView(const PLColorPtr& color) const;
    /// The project's current theme and font family; empty without project.
    QString projectTheme() const;
    QString projectFontFamily() const;

    /// The parent style as an archivable object (for its conditional reference).
    PLCodingPtr parentObject() const;
    /// Who decides that the archive is a project's, so that parent and project are read.
    enum class ParentContext { Document, Project };
    /// Reads the parent under `parentKey` and the project from a project archive; a part without archived
    /// parent attaches to the style the archive is reading.
    void readParentAndProject(PLArchiveReader& coder, const QString& parentKey, ParentContext context);
    /// The theme of the parent style, else of the project, else the light theme.
    QString inheritedTheme() const;
    /// The font family of the parent style, else of the project, else the interface family.
    QString inheritedFontFamily() const;

    /// This part as T, held weakly by undo steps so that a step outliving its part does nothing.
    template <class T> std::weak_ptr<T> weakSelf() const
    {
        return std::static_pointer_cast<T>(std::const_pointer_cast<PLStylePart>(weak_from_this().lock()));
    }
    /// Calls `body` on the part as T when it still exists.
    template <class T> static std::function<void()> onSelf(std::weak_ptr<T> self, std::function<void(T&)> body)
    {
        return [self = std::move(self), body = std::move(body)] {
            if (auto part = self.lock())
                body(*part);
        };
    }

    /// Takes over the values of `defaults` (the part's own defaults), with an undo step that brings back
    /// the values it had; nothing when they are equal already. T is the part's own class.
    template <class T>
    void resetToDefaults(const std::shared_ptr<T>& defaults, const QString& actionKey, void (T::*changed)())
    {
        T& self = static_cast<T&>(*this);
        if (!defaults || self.isEqual(*defaults))
            return;
        const std::shared_ptr<T> snapshot = self.copy();
        self.updateStyles(*defaults);
        registerUndoStep(onSelf<T>(weakSelf<T>(), [snapshot](T& s) { s.undoResetStyles(snapshot); }), actionKey);
        (self.*changed)();
    }
    /// Undoes (and redoes) a reset: takes over the snapshot's values and keeps the present ones for the
    /// opposite step.
    template <class T> void restoreSnapshot(const std::shared_ptr<T>& snapshot, const QString& notification)
    {
        if (!snapshot)
            return;
        T& self = static_cast<T&>(*this);
        const std::shared_ptr<T> current = self.copy();
        self.updateStyles(*snapshot);
        registerUndoStepAlways(onSelf<T>(weakSelf<T>(), [current](T& s) { s.undoResetStyles(current); }), QString());
        postToDocument(notification, { { T::className(), selfVariant() } });
    }

    /// Before a part takes over a snapshot (`setUndoDictionary`): registers, when registerUndo is on, the
    /// step that brings back the values it has now.
    template <class T> void registerSnapshotUndo() const
    {
        if (!m_registerUndo)
            return;
        const QVariantMap current = static_cast<const T&>(*this).undoDictionary();
        registerUndoStep(onSelf<T>(weakSelf<T>(), [current](T& s) { s.undoStyleChange(current); }),
            QStringLiteral("PLUndoActionChangeStyle"));
    }
    /// Undoes (and redoes) a style command on this part: registers the opposite step, takes over the
    /// snapshot without registering a second one and posts StylesDidChange.
    template <class T> void applySnapshotForUndo(const QVariantMap& dictionary)
    {
        T& self = static_cast<T&>(*this);
        const QVariantMap current = self.undoDictionary();
        registerUndoStepAlways(onSelf<T>(weakSelf<T>(), [current](T& s) { s.undoStyleChange(current); }),
            QStringLiteral("PLUndoActionChangeStyle"));
        const bool registerUndo = m_registerUndo;
        m_registerUndo = false;
        self.setUndoDictionary(dictionary);
        m_registerUndo = registerUndo;
        postToDocument(QStringLiteral("StylesDidChange"));
    }

    /// Switches undo registration and notification off for its lifetime and restores them after.
    class Silently
    {
    public:
        explicit Silently(PLStylePart& part)
            : m_part(part)
            , m_registerUndo(part.m_registerUndo)
            , m_notify(part.m_notify)
        {
            part.m_registerUndo = false;
            part.m_notify = false;
        }
        ~Silently()
        {
            m_part.m_registerUndo = m_registerUndo;
            m_part.m_notify = m_notify;
        }
        Silently(const Silently&) = delete;
        Silently& operator=(const Silently&) = delete;

    private:
        PLStylePart& m_part;
        bool m_registerUndo;
        bool m_notify;
    };

    bool m_registerUndo = true;
    bool m_notify = true;
    PLStyle* m_parent = nullptr;
    PLProject* m_project = nullptr;
    QString m_defaultStyleName;
    QString m_theme;
    QString m_fontFamily;
    PLColorPtr m_attentionColor;
    bool m_useAttentionColor = false;
};
