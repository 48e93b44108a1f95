#pragma once

#include "document/PLRecoveryStore.h"

#include <QDialog>
#include <QList>

#include <functional>

class QPushButton;
class QTreeWidget;

/// The window that offers the recovery copies left when Plenko stopped: one row per copy (name, original
/// file, when the copy was made, whether the original changed since) and Recover, Save As… and Discard for
/// the selected copy; Later closes it and keeps the copies for the next start. The list has the keyboard
/// first, Return recovers. A row goes once its copy was handled; the window closes after the last.
class PLRecoverDocumentsWindow : public QDialog
{
public:
    struct Actions
    {
        std::function<void(const PLRecoveryEntry&)> recover;
        /// Answers whether the copy was saved (and so is gone from the list).
        std::function<void(const PLRecoveryEntry&, std::function<void(bool saved)>)> saveAs;
        std::function<void(const PLRecoveryEntry&)> discard;
    };

    PLRecoverDocumentsWindow(const QList<PLRecoveryEntry>& entries, Actions actions, QWidget* parent = nullptr);

    QTreeWidget* list() const { return m_list; }
    QPushButton* recoverButton() const { return m_recover; }
    QPushButton* saveAsButton() const { return m_saveAs; }
    QPushButton* discardButton() const { return m_discard; }
    QPushButton* laterButton() const { return m_later; }
    const QList<PLRecoveryEntry>& entries() const { return m_entries; }

    /// The texts of a row: name, original file, time of the copy, whether the original changed.
    static QStringList rowTexts(const PLRecoveryEntry& entry);

private:
    void fill();
    int selectedRow() const;
    void handled(int row);
    void updateButtons();

    QList<PLRecoveryEntry> m_entries;
    Actions m_actions;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_recover = nullptr;
    QPushButton* m_saveAs = nullptr;
    QPushButton* m_discard = nullptr;
    QPushButton* m_later = nullptr;
};
