/*
 * Sends wheel turns to a combo box and a spin box in a panel guarded by PLWheelGuard and checks
 * whether they take them. Both controls go through the same steps: without the focus a turn must
 * be refused and must change neither value nor focus, and with the focus it must change the value.
 * The panel is guarded, shown and exposed before the first turn is sent.
 */
#include "controls/ui/PLWheelGuard.h"
#include "support/Waiting.h"

#include <QApplication>
#include <QComboBox>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

namespace {

/// Sends a wheel turn to the widget; whether the widget took it (an event it ignores goes on to its parents,
/// the scroll area, when the window system delivers it).
bool wheelTaken(QWidget* widget)
{
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(
        at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

TEST(WheelGuard, APopupOrAFieldInAPanelTakesTheWheelOnlyWithTheFocus)
{
    QWidget content;
    auto* layout = new QVBoxLayout(&content);
    auto* popup = new QComboBox(&content);
    popup->addItems({ QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three") });
    // The middle entry leaves room for a turn in either direction; at an end of the list a focused
    // turn could leave the index as it was.
    popup->setCurrentIndex(1);
    auto* field = new QSpinBox(&content);
    field->setValue(5);
    layout->addWidget(popup);
    layout->addWidget(field);
    PLWheelGuard::guardControls(&content);
    content.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&content, TestWaitBoundMs));

    const struct
    {
        QWidget* control;
        std::function<int()> value;
    } cases[] = {
        { popup, [popup] { return popup->currentIndex(); } },
        { field, [field] { return field->value(); } },
    };
    for (const auto& c : cases) {
        // Parks the focus on the panel, as the opening window or the previous case may have left
        // it on a control.
        content.setFocus();
        const int before = c.value();
        EXPECT_FALSE(wheelTaken(c.control)) << c.control->metaObject()->className();
        EXPECT_EQ(c.value(), before) << c.control->metaObject()->className();
        EXPECT_FALSE(c.control->hasFocus()) << "the wheel gives no focus";
        EXPECT_EQ(c.control->focusPolicy(), Qt::StrongFocus);

        c.control->setFocus();
        EXPECT_TRUE(wheelTaken(c.control)) << c.control->metaObject()->className();
        EXPECT_NE(c.value(), before) << c.control->metaObject()->className();
    }
}

} // namespace
