/*
 * Builds the style menu of some entries as plain data, without changing the entries or the
 * project. plEntryStyleCommon first reduces the entries to what they share; plEntryStyleMenu then
 * lists the automatic item, the standard styles and the custom styles, and uses the shared values
 * to choose the mark and the parent title. The mark is an index into the item list, so the order
 * in which items are added matters.
 */
#include "viewconfig/PLEntryStyleMenu.h"

#include "model/assignments/PLAssignment.h"
#include "model/entries/PLEntry.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"
#include "styles/PLStyleManager.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

namespace {

QStringList styleTypesOfKind(PLEntryType type)
{
    // The switch has no default, which lets a compiler warn when an entry kind is added but not
    // handled. A value outside the enum gives an empty list.
    switch (type) {
    case PLEntryType::Task:
        return PLTask::entryTypes();
    case PLEntryType::Resource:
        return PLResource::entryTypes();
    case PLEntryType::Assignment:
        return PLAssignment::entryTypes();
    }
    return {};
}

QString parentTitle(const QString& value)
{
    return QStringLiteral("%1 (%2)").arg(
        PLLocalizedString(QStringLiteral("PLInspectorsStrings"), QStringLiteral("EntryStyle")), value);
}

} // namespace

PLEntryStyleCommon plEntryStyleCommon(const PLContentViewDisplayConfig& config, const QList<const PLEntry*>& entries)
{
    PLEntryStyleCommon common;
    // The first entry is the measure for all others, so a null one gives the empty result even if
    // valid entries follow. Null entries later in the list are merely skipped.
    if (entries.isEmpty() || !entries.first())
        return common;
    const PLEntry& first = *entries.first();
    const PLEntryType kind = first.entryType();
    const QString& view = config.name();
    common.styleType = config.displayTypeForEntryType(first.entryTypeString());
    common.customStyle = first.customStyleNameForView(view);
    common.someCustom = !common.customStyle.isEmpty();
    bool sameType = true;
    QString lastTypeString = first.entryTypeString();
    for (qsizetype i = 1; i < entries.size(); ++i) {
        const PLEntry* entry = entries[i];
        if (!entry)
            continue;
        if (sameType) {
            // Entries of one kind mostly share their type string: the display type is asked only on a change.
            const QString typeString = entry->entryTypeString();
            // Skipping the question for a repeated type string is correct because, while sameType
            // holds, the last string is known to have the common display type. With type strings
            // A, B, B that all display as A, only the first B is looked up; the second equals
            // lastTypeString.
            if (entry->entryType() != kind
                || (typeString != lastTypeString && config.displayTypeForEntryType(typeString) != common.styleType))
                sameType = false;
            lastTypeString = typeString;
        }
        const QString custom = entry->customStyleNameForView(view);
        if (!custom.isEmpty()) {
            common.someCustom = true;
            // Once cleared, the name stays empty, since no non-empty name equals it. Styles A, B,
            // A end empty, and so does an entry without a style followed by one with A; someCustom
            // is true in both cases and tells them from entries that have no custom style.
            if (custom != common.customStyle)
                common.customStyle.clear();
        }
    }
    if (!sameType)
        common.styleType.clear();
    return common;
}

PLEntryStyleMenuContent plEntryStyleMenu(
    const PLContentViewDisplayConfig& config, const QList<const PLEntry*>& entries, PLEntryStyleMenuVariant variant)
{
    PLEntryStyleMenuContent content;
    const PLProject* project = config.project();
    const PLStyleManager* styles = project ? project->styleManager().get() : nullptr;
    // A missing project or style manager counts like an empty selection: the result stays
    // disabled, without items or mark, and has only the plain title.
    if (entries.isEmpty() || !entries.first() || !styles) {
        content.parentTitle = PLLocalizedString(QStringLiteral("PLInspectorsStrings"), QStringLiteral("EntryStyle"));
        return content;
    }
    content.enabled = true;
    const PLEntryStyleCommon common = plEntryStyleCommon(config, entries);
    const auto add
        = [&content](PLEntryStyleMenuItem::Kind kind, const QString& title = {}, const PLStylePtr& style = {}) {
              content.items.append({ kind, title, style });
          };
    const QString automatic = common.styleType.isEmpty()
        ? PLLocalizedString(QStringLiteral("PLInspectorsStrings"), QStringLiteral("EntryStyleAutoMultiple"))
        : PLLocalizedString(QStringLiteral("PLInspectorsStrings"), QStringLiteral("EntryStyleAuto"))
              .arg(PLLocalizedString(QStringLiteral("PLEntryTypesStrings"), common.styleType));
    // This has to stay the first item, because the automatic case below marks index 0.
    add(PLEntryStyleMenuItem::Automatic, automatic);
    add(PLEntryStyleMenuItem::Separator);
    add(PLEntryStyleMenuItem::SectionTitle,
        PLLocalizedString(QStringLiteral("PLLibrariesStrings"), QStringLiteral("StandardStyles")));
    // The kind of the first entry decides which standard styles are offered, even when the
    // selection mixes kinds.
    for (const QString& type : styleTypesOfKind(entries.first()->entryType())) {
        if (const PLStylePtr style = styles->standardStyleWithName(type))
            add(PLEntryStyleMenuItem::Style, style->name(), style);
    }
    QList<PLStylePtr> custom;
    // The context menu keeps the order of customStyleNames, while both pop-ups take the sorted
    // list.
    if (variant == PLEntryStyleMenuVariant::Menu) {
        for (const QString& key : styles->customStyleNames()) {
            if (PLStylePtr style = styles->customStyleWithName(key))
                custom.append(style);
        }
    } else {
        custom = styles->sortedCustomStyles();
    }
    // Without custom styles the separator and the heading are left out too, so no empty section
    // appears.
    if (!custom.isEmpty()) {
        add(PLEntryStyleMenuItem::Separator);
        add(PLEntryStyleMenuItem::SectionTitle,
            PLLocalizedString(QStringLiteral("PLLibrariesStrings"), QStringLiteral("CustomStyles")));
        for (const PLStylePtr& style : std::as_const(custom))
            add(PLEntryStyleMenuItem::Style, style->name(), style);
    }

    if (!common.customStyle.isEmpty()) {
        // The lookup needs the style items in place, so it comes after both lists. If no item has
        // the key, the mark stays at -1 and the parent title stays empty.
        content.markedIndex = plEntryStyleMenuIndexOfStyle(content, common.customStyle);
        if (content.markedIndex >= 0)
            content.parentTitle = parentTitle(content.items[content.markedIndex].title);
    } else if (common.someCustom && variant != PLEntryStyleMenuVariant::EntryPopUp) {
        // Reached when the custom styles differ or the first entry has none but a later one does.
        // Nothing is marked then. The pop-up of one entry never comes here and shows the automatic
        // item instead.
        content.parentTitle
            = parentTitle(PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Multiple")));
    } else {
        content.markedIndex = 0;
        content.parentTitle
            = parentTitle(PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Automatically")));
    }
    // Appending at the end leaves the marked index valid.
    add(PLEntryStyleMenuItem::Separator);
    add(PLEntryStyleMenuItem::Edit, PLLocalizedString(QStringLiteral("PLInspectorsStrings"), QStringLiteral("Edit")));
    return content;
}

int plEntryStyleMenuIndexOfStyle(const PLEntryStyleMenuContent& content, const QString& key)
{
    for (int i = 0; i < content.items.size(); ++i) {
        const PLStylePtr& style = content.items[i].style;
        // Separators, headings and the automatic item have no style, so the null test keeps them
        // from being matched or dereferenced.
        if (style && style->key() == key)
            return i;
    }
    return -1;
}
