/*
 * Checks that the share command opens its sheet only when the calendar store grants access, and
 * opens no second one beside it. The fixture puts a memory store behind the controller's static
 * factory, and each test run steers the answer through the granted flag before it performs the
 * command.
 */
#include "exchange/ui/PLShareAppointmentsSheetController.h"
#include "model/project/PLProject.h"
#include "platform/PLMemoryCalendarStore.h"
#include "shell/ui/DocumentWindowTestSupport.h"

#include <QComboBox>

namespace {

class WindowShareAppointments : public DocumentWindowTest
{
protected:
    WindowShareAppointments()
    {
        // The lambda holds the fixture and reads the flag whenever a store is made, so a change to
        // it counts from the next command on.
        PLShareAppointmentsSheetController::storeFactory = [this]() -> std::unique_ptr<PLCalendarStore> {
            auto store = std::make_unique<PLMemoryCalendarStore>();
            store->setAccessGranted(granted);
            store->addCalendar({ QStringLiteral("home"), QStringLiteral("Home"), QStringLiteral("Local") });
            return store;
        };
    }
    // The factory is static and outlives the fixture, so it is emptied here; otherwise it would
    // keep a pointer to a destroyed object.
    ~WindowShareAppointments() override { PLShareAppointmentsSheetController::storeFactory = {}; }

    bool granted = true;
};

} // namespace

TEST_F(WindowShareAppointments, TheCommandOpensOneSheetOnceTheStoreGrantsAccess)
{
    openWindow();
    EXPECT_TRUE(controller()->validateCommand(PLCommandId::ShareAppointments));

    granted = false;
    EXPECT_TRUE(controller()->performCommand(PLCommandId::ShareAppointments));
    QApplication::processEvents();
    EXPECT_EQ(PLShareAppointmentsSheetController::currentSheet(), nullptr) << "refused access shows nothing";

    granted = true;
    EXPECT_TRUE(controller()->performCommand(PLCommandId::ShareAppointments));
    QApplication::processEvents();
    PLShareAppointmentsSheetController* sheet = PLShareAppointmentsSheetController::currentSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->parentWidget(), window.get());
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->calendarList()->itemText(2), QStringLiteral("Home"));

    // A second share while the sheet is open opens no other.
    controller()->shareAppointments();
    QApplication::processEvents();
    EXPECT_EQ(window->findChildren<PLShareAppointmentsSheetController*>().size(), 1);

    sheet->cancel();
    // Objects given to deleteLater() go only when their deferred delete event is delivered, so it
    // is sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(PLShareAppointmentsSheetController::currentSheet(), nullptr);
}
