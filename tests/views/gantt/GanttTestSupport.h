#pragma once

#include "document/PLDocument.h"
#include "model/entries/PLBaseline.h"
#include "model/project/PLApplicationValues.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "model/tasks/PLTaskSection.h"
#include "styles/PLBarStyle.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleTypes.h"
#include "support/TestGanttRows.h"
#include "viewconfig/PLGanttViewDisplayConfig.h"
#include "views/gantt/PLGanttBarLayout.h"
#include "views/gantt/PLTimelineGeometry.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Sunday 7 January 2024: the timescale begins here; day columns are 30 points wide.
inline const PLDateTime ganttSunday = dateTimeFromYearMonthDay(2024, 1, 7);
inline const PLDateTime ganttMonday = ganttSunday + 1440;

/// A document with a Gantt configuration, a day-scale timescale of 30-point columns over 100 days from
/// Sunday 7 January 2024 (working day 08:00 to 17:00) and a bar layout over it.
class GanttFixture : public ::testing::Test
{
protected:
    GanttFixture()
    {
        PLTimelineSetup setup;
        setup.units = { PLTimelineUnitType::Month, PLTimelineUnitType::Week, PLTimelineUnitType::Day };
        setup.rangeBegin = ganttSunday;
        setup.rangeEnd = ganttSunday + 100 * 1440;
        setup.automaticColumnWidth = 30;
        setup.fontHeight = setup.scaledFontHeight = 12;
        timeline.setSetup(setup);
        layout.setSource(config.get(), &project);
        layout.setViewSpan(0, 3000);
    }

    PLBarStylePtr barStyle(const QString& type = PLTaskTypeNormal)
    {
        auto style = PLStyle::defaultStyleForEntryType(type, PLThemeLight, interfaceFontFamily(), &project);
        styles.push_back(style);
        return style->barStyle();
    }

    /// A task from start to finish (minutes), kept alive by the fixture.
    std::shared_ptr<PLTask> task(PLDateTime start, PLDateTime finish)
    {
        auto t = PLTask::taskWithProject(&project);
        t->setTaskMode(PLTaskMode::Automatic);
        t->setIsNull(false);
        t->setStart(start);
        t->setFinish(finish);
        t->setCompleteThrough(start);
        // One section over the whole task, as scheduled tasks have.
        auto section = std::make_shared<PLTaskSection>();
        section->setStart(start);
        section->setFinish(finish);
        t->taskSections() = { section };
        tasks.push_back(t);
        return t;
    }

    PLDocument document;
    PLProject& project = *document.project();
    std::shared_ptr<PLGanttViewDisplayConfig> config
        = PLContentViewDisplayConfig::create<PLGanttViewDisplayConfig>(QStringLiteral("PLTaskGantt"), &project);
    PLTimelineGeometry timeline;
    PLGanttBarLayout layout { timeline };
    std::vector<PLStylePtr> styles;
    std::vector<std::shared_ptr<PLTask>> tasks;
};
