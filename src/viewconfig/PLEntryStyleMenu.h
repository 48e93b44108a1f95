#pragma once

#include "styles/PLStyle.h"

#include <QList>
#include <QString>

class PLContentViewDisplayConfig;
class PLEntry;

/// Where an entry style menu is shown: a context menu's submenu, the pop-up of the selected entries, or the
/// pop-up of one entry. They differ in the order of the custom styles and in what they mark.
enum class PLEntryStyleMenuVariant { Menu, SelectionPopUp, EntryPopUp };

/// One item of an entry style menu.
struct PLEntryStyleMenuItem
{
    enum Kind { Automatic, Separator, SectionTitle, Style, Edit };
    Kind kind = Style;
    QString title;
    /// The style an item stands for; none for the automatic item.
    PLStylePtr style;
};

/// The entry style menu of some entries in a view: its items, which one is marked, and the title of the
/// parent item of the menu variant.
struct PLEntryStyleMenuContent
{
    /// False when there is nothing to show (no entries): the caller disables its item or button.
    bool enabled = false;
    QList<PLEntryStyleMenuItem> items;
    /// The marked (menu) or selected (pop-up) item; -1 for none.
    int markedIndex = -1;
    /// The menu variant's parent title: "Style (A)", "Style (Multiple)", "Style (Automatically)".
    QString parentTitle;
};

/// What the entries have in common in the view: their style type (the first entry's display type while every
/// further entry has the same kind and display type), their custom style (the first entry's, cleared by a
/// further entry with another one, kept by a further entry without one), and whether any has one.
struct PLEntryStyleCommon
{
    QString styleType;
    QString customStyle;
    bool someCustom = false;
};
PLEntryStyleCommon plEntryStyleCommon(const PLContentViewDisplayConfig& config, const QList<const PLEntry*>& entries);

/// The items of the style menu of the entries in the view, in one pass over the entries. A style type without a
/// standard style gives no item in any variant.
PLEntryStyleMenuContent plEntryStyleMenu(
    const PLContentViewDisplayConfig& config, const QList<const PLEntry*>& entries, PLEntryStyleMenuVariant variant);

/// The index of the first item whose style has the key; -1 when none has.
int plEntryStyleMenuIndexOfStyle(const PLEntryStyleMenuContent& content, const QString& key);
