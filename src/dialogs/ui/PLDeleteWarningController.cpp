/*
 * Builds a small sheet that either asks a Yes/No question, with an optional box to extend the
 * answer, or shows a text with one OK button. A static call finds the window, creates and fills
 * the sheet, then starts it. A button click ends the sheet with 1 or 0, and for a question that
 * code and the box become the answer passed to the handler. A presenter object at file scope lets
 * the model ask the question without knowing the sheet. The window provider is shared by the whole
 * process.
 */
#include "dialogs/ui/PLDeleteWarningController.h"

#include "model/project/PLDeleteWarningPresenter.h"
#include "platform/PLLocalizedString.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString deleteWarningText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLDeleteWarningSheet"), QString::fromLatin1(key));
}

// Name of the dynamic property that holds a button's number: the constructor writes it and
// handleButtonClick() reads it back.
constexpr char kButtonTag[] = "tag";

// The function-local static is created on first use, so a provider can be set without depending on
// the initialisation order of other files.
PLDeleteWarningController::MainWindowProvider& mainWindowProvider()
{
    static PLDeleteWarningController::MainWindowProvider provider;
    return provider;
}

/// The model's delete confirmation answered by the sheet.
class PLDeleteWarningSheetPresenter : public PLDeleteWarningPresenter
{
public:
    void showConfirm(const QString& title, const QString& message, bool multiple,
        std::function<void(int64_t answer)> completion) override
    {
        PLDeleteWarningController::showConfirmWithTitel(title, message, multiple, std::move(completion));
    }
};

// Registered by address, so it has static storage and outlives the sheets; installAsPresenter()
// compares against the same address.
PLDeleteWarningSheetPresenter s_deleteWarningPresenter;

} // namespace

void PLDeleteWarningController::setMainWindowProvider(MainWindowProvider provider)
{
    mainWindowProvider() = std::move(provider);
}

// A provider that returns null is final: the active window is used only while no provider is set.
QWidget* PLDeleteWarningController::mainWindow()
{
    if (mainWindowProvider())
        return mainWindowProvider()();
    return QApplication::activeWindow();
}

void PLDeleteWarningController::installAsPresenter(bool install)
{
    // Removal clears the shared presenter only while it is still this one, so a presenter set by
    // other code in between stays in place.
    if (install)
        PLDeleteWarningPresenter::setShared(&s_deleteWarningPresenter);
    else if (PLDeleteWarningPresenter::shared() == &s_deleteWarningPresenter)
        PLDeleteWarningPresenter::setShared(nullptr);
}

PLDeleteWarningController* PLDeleteWarningController::showConfirmWithTitel(
    const QString& title, const QString& message, bool multiple, std::function<void(int64_t code)> handler)
{
    QWidget* window = mainWindow();
    if (!window) {
        // Nobody can answer: keep everything, so that the caller's deletion ends instead of waiting.
        if (handler)
            handler(int64_t(PLDeleteWarningAnswer::KeepAll));
        return nullptr;
    }
    auto* sheet = new PLDeleteWarningController(window);
    sheet->setSheetType(Confirmation);
    sheet->setMultiple(multiple);
    sheet->setTitle(title);
    sheet->setMessage(message);
    // The sheet itself is captured because the answer also depends on its check box, which is read
    // when the sheet ends. All texts and flags are set before this call.
    sheet->beginSheet([sheet, handler = std::move(handler)](int returnCode) {
        if (handler)
            handler(sheet->answerForReturnCode(returnCode));
    });
    return sheet;
}

PLDeleteWarningController* PLDeleteWarningController::showInfoWithTitel(const QString& title, const QString& message)
{
    QWidget* window = mainWindow();
    if (!window)
        return nullptr;
    auto* sheet = new PLDeleteWarningController(window);
    sheet->setSheetType(Information);
    sheet->setMultiple(false);
    sheet->setTitle(title);
    sheet->setMessage(message);
    // No callback is given, since OK carries no answer to report.
    sheet->beginSheet(nullptr);
    return sheet;
}

PLDeleteWarningController::PLDeleteWarningController(QWidget* onWindow)
    : PLSheet(onWindow)
    , m_lblTitle(new QLabel(this))
    , m_lblMessage(new QLabel(this))
    , m_btnYes(new QPushButton(this))
    , m_btnNo(new QPushButton(this))
    , m_cbMultiple(new QCheckBox(this))
{
    auto* layout = new QVBoxLayout(this);
    QFont bold = m_lblTitle->font();
    bold.setBold(true);
    m_lblTitle->setFont(bold);
    m_lblTitle->setWordWrap(true);
    m_lblMessage->setWordWrap(true);
    layout->addWidget(m_lblTitle);
    layout->addWidget(m_lblMessage);
    layout->addWidget(m_cbMultiple);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnNo);
    buttons->addWidget(m_btnYes);
    layout->addLayout(buttons);
    m_btnYes->setProperty(kButtonTag, 1);
    m_btnNo->setProperty(kButtonTag, 2);
    // Return answers Yes; Escape is the sheet's Cancel, which ends it as No does.
    m_btnYes->setDefault(true);
    m_btnNo->setAutoDefault(false);
    m_btnYes->setText(deleteWarningText("Yes"));
    m_btnNo->setText(deleteWarningText("No"));
    m_cbMultiple->setText(deleteWarningText("ForAllLabel"));
    m_cbMultiple->setChecked(false);
    m_cbMultiple->hide();
    connect(m_btnYes, &QPushButton::clicked, this, [this] { handleButtonClick(m_btnYes); });
    connect(m_btnNo, &QPushButton::clicked, this, [this] { handleButtonClick(m_btnNo); });
}

// A type other than Confirmation gets the one-button form. The remaining button keeps its tag 1
// under the new label, so OK ends the sheet with 1 just as Yes does.
void PLDeleteWarningController::setSheetType(int32_t type)
{
    m_sheetType = type;
    m_btnNo->setVisible(type == Confirmation);
    m_btnYes->setText(deleteWarningText(type == Confirmation ? "Yes" : "OK"));
}

bool PLDeleteWarningController::multiple() const
{
    return m_multiple;
}

void PLDeleteWarningController::setMultiple(bool multiple)
{
    // answerForReturnCode() tests this flag and not the visibility of the box.
    m_multiple = multiple;
    m_cbMultiple->setVisible(multiple);
}

bool PLDeleteWarningController::forAll() const
{
    return m_cbMultiple->isChecked();
}

QString PLDeleteWarningController::title() const
{
    return m_lblTitle->text();
}

void PLDeleteWarningController::setTitle(const QString& title)
{
    m_lblTitle->setText(title);
    setWindowTitle(title);
}

QString PLDeleteWarningController::message() const
{
    return m_lblMessage->text();
}

void PLDeleteWarningController::setMessage(const QString& message)
{
    m_lblMessage->setText(message);
}

void PLDeleteWarningController::handleButtonClick(QPushButton* sender)
{
    // A null sender gives 0, and so does a button without the tag, because the missing property
    // converts to 0.
    endSheet(sender && sender->property(kButtonTag).toInt() == 1 ? 1 : 0);
}

// Only 1 means yes; other codes count as no. With multiple set and the box ticked, 1 gives
// DeleteAll and 0 gives KeepAll; with the box clear, or multiple off, the same codes give Delete
// and Keep.
int64_t PLDeleteWarningController::answerForReturnCode(int returnCode) const
{
    const bool yes = returnCode == 1;
    // The box counts only where it is offered.
    if (m_multiple && forAll())
        return int64_t(yes ? PLDeleteWarningAnswer::DeleteAll : PLDeleteWarningAnswer::KeepAll);
    return int64_t(yes ? PLDeleteWarningAnswer::Delete : PLDeleteWarningAnswer::Keep);
}
