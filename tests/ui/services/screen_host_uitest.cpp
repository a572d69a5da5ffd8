#include "ui/services/screen_host.h"

#include "facade/osp_module.h"
#include "support/test_host.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <gtest/gtest.h>

namespace osp::ui {
namespace {

// Screens that record what they were opened with.
class ScreenHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame.resize(400, 300);
        // The built-in screens first (installScreens registers them once), so that these stand-ins replace them.
        registerBuiltInScreens();
        registerScreen(ScreenKind::PlanSetup, {[this](const ScreenRequest& r) { return make(r, "plan"); }, {}});
        registerScreen(ScreenKind::AbsenceEntry, {[this](const ScreenRequest& r) { return make(r, "entry"); }, {}});
        registerScreen(ScreenKind::YearEnd, {[this](const ScreenRequest& r) {
                                                 auto* dialog = new QDialog(r.frame);
                                                 made << dialog;
                                                 return static_cast<QWidget*>(dialog);
                                             },
                                             {}});
        // Removing this kind gives one test a screen that is not available, so it can check that
        // asking for it builds nothing.
        unregisterScreen(ScreenKind::PublicHolidaySetup);
        screens = installScreens(module, &frame);
    }
    void TearDown() override
    {
        module.setScreenService(nullptr);
        for (ScreenKind kind : {ScreenKind::PlanSetup, ScreenKind::AbsenceEntry, ScreenKind::YearEnd})
            unregisterScreen(kind);
    }
    // Stores the request's masterId and whether the request carries this fixture's module as
    // properties on the window, so tests can read back what each screen was opened with. The
    // window is made without a parent, so a parent of frame later shows that the host reparented
    // it.
    QWidget* make(const ScreenRequest& request, const char* name)
    {
        auto* window = new QWidget;
        window->setObjectName(QString::fromLatin1(name));
        window->setProperty("masterId", request.masterId);
        window->setProperty("sameModule", request.module == &module);
        made << window;
        return window;
    }
    // Screens unloaded by deferred deletion die only when DeferredDelete events are delivered.
    // Sending them here lets the QPointers in made go null without running an event loop.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QWidget frame;
    OSPModule module;
    test::TestHost host{module};
    std::shared_ptr<ScreenHost> screens;
    // QPointer turns a deleted screen into null instead of a dangling pointer, which is how the
    // tests see that a screen was unloaded.
    QList<QPointer<QWidget>> made;
};

// The plan screen is shared: the second ShowScreenPlanSetup reuses the first window. Absence entry
// builds one window per call, so four calls produce three windows, and the entry windows carry
// master ids 5 and 6.
TEST_F(ScreenHostTest, ScreensOpenInTheFrameSharedOrOnePerCallAndCloseAllUnloadsThem)
{
    module.ShowScreenPlanSetup();
    module.ShowScreenPlanSetup();
    module.ShowScreenAbsenceEntry(5);
    module.ShowScreenAbsenceEntry(6, std::make_shared<clsAbsenceEntryOptions>());
    ASSERT_EQ(made.size(), 3) << "the plan screen is made once, an entry screen per call";
    const QList<QWidget*> open = screens->openWindows();
    ASSERT_EQ(open.size(), 3);
    for (QWidget* window : open) {
        EXPECT_EQ(window->parentWidget(), &frame) << window->objectName().toStdString();
        EXPECT_TRUE(window->isWindow());
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->property("sameModule").toBool());
    }
    EXPECT_EQ(made.at(1)->property("masterId").toInt(), 5);
    EXPECT_EQ(made.at(2)->property("masterId").toInt(), 6);

    made.at(0)->hide(); // the user put the plan screen away; asked again, the same one comes back
    module.ShowScreenPlanSetup();
    EXPECT_EQ(made.size(), 3);
    EXPECT_TRUE(made.at(0)->isVisible());

    EXPECT_TRUE(module.CloseAllForms().isEmpty());
    EXPECT_TRUE(screens->openWindows().isEmpty());
    // Without this flush the unloaded screens would still be alive, and the isNull checks below
    // would fail.
    flushDeletes();
    for (const QPointer<QWidget>& window : made)
        EXPECT_TRUE(window.isNull()) << "every screen is unloaded";
    EXPECT_TRUE(host.events().isEmpty());

    // Once the plan screen has been unloaded, asking for it builds a fourth window instead of
    // reusing the old one.
    module.ShowScreenPlanSetup();
    EXPECT_EQ(made.size(), 4) << "after unloading, a shared screen is made afresh";
}

TEST_F(ScreenHostTest, AScreenNotBuiltYetOpensNothingAndRaisesNothing)
{
    // SetUp unregistered this kind, so the show call must leave frame with no child widgets and
    // raise no host event.
    EXPECT_FALSE(isScreenAvailable(ScreenKind::PublicHolidaySetup));
    module.ShowScreenPublicHolidaySetup();
    EXPECT_TRUE(screens->openWindows().isEmpty());
    EXPECT_TRUE(frame.findChildren<QWidget*>().isEmpty());
    EXPECT_TRUE(host.events().isEmpty());
}

TEST_F(ScreenHostTest, TheYearEndIsModalAndGoneOnceAnswered)
{
    bool wasModal = false;
    // A zero-delay timer fires only when an event loop runs. ShowScreenYearEnd blocks in the
    // dialog's modal loop, so the lambda sees the dialog there and accepts it, which lets the call
    // return.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            wasModal = dialog->parentWidget() == &frame;
            dialog->accept();
        }
    });
    module.ShowScreenYearEnd();
    EXPECT_TRUE(wasModal);
    ASSERT_EQ(made.size(), 1);
    // The pointer is already null without flushDeletes, so the answered dialog has been deleted by
    // the time ShowScreenYearEnd returns.
    EXPECT_TRUE(made.at(0).isNull()) << "a new year-end screen each time";
}

TEST_F(ScreenHostTest, AModuleWithoutScreensStaysHeadless)
{
    // installScreens was never called for this module, so the fixture's factories are not used and
    // nothing is recorded in made.
    OSPModule headless;
    headless.ShowScreenPlanSetup();
    headless.ShowScreenAbsenceEntry(1);
    EXPECT_TRUE(made.isEmpty());
    EXPECT_TRUE(headless.CloseAllForms().isEmpty());
}

TEST_F(ScreenHostTest, TheHourglassShowsWhileAskedAndNests)
{
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    // The calls nest: two true calls need two false calls before the override cursor is gone. An
    // extra false call leaves it unset instead of failing.
    screens->ShowHourglass(true);
    screens->ShowHourglass(true);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    screens->ShowHourglass(false);
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    screens->ShowHourglass(false);
    screens->ShowHourglass(false); // one too many changes nothing
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Initialise hands the pointer back before it tells the host of a failed log-on.
    bool busyAtError = true;
    // The slot records whether a busy cursor was still set at the moment Error was emitted.
    QObject::connect(&module, &OSPModule::Error,
                     [&](std::shared_ptr<clsOSPError>) { busyAtError = QApplication::overrideCursor() != nullptr; });
    // A database path in a folder that does not exist makes Initialise fail and emit Error.
    QString source, database = QStringLiteral("/no/such/folder/osp.sqlite"), user, account, password, office;
    EXPECT_FALSE(module.Initialise(source, database, user, account, password, office));
    EXPECT_FALSE(busyAtError);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace osp::ui
