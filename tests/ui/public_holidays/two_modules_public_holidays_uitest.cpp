// Two modules logged on to two databases in one process: the public holidays
// screen opened for the first (as the screen registry opens it) reads and saves
// in the first database even after the second has logged on (and so became the
// last one logged on).
#include "data/cls_server_exe.h"
#include "facade/osp_module.h"
#include "host/session.h"
#include "support/backend_pair.h"
#include "support/db_fixture.h"
#include "support/test_host.h"
#include "ui/public_holidays/public_holidays_window.h"
#include "ui/services/screen_registry.h"

#include <gtest/gtest.h>

#include <memory>

namespace osp::test {
namespace {

struct Site : ModuleSite {
    void addPlan(const QString& name)
    {
        ASSERT_EQ(server().ExecuteSQL(QStringLiteral("INSERT INTO REF_PUBLIC_HOLIDAYS (Plan_Name, SetToDefault) VALUES (?, -1)"),
                                      {Value(name)}),
                  QStringLiteral("Success"));
    }

    // The plan's marked days, "yyyy-MM-dd Type", in date order.
    QStringList days() const
    {
        RecordsetPtr rs = server().FetchSQL(QStringLiteral("SELECT WhichDate, Type FROM SYS_BANK_HOLIDAYS ORDER BY WhichDate"));
        if (!rs)
            return {QStringLiteral("unreadable")};
        QStringList out;
        for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext())
            out << rs->value(QStringLiteral("WhichDate")).toDate().toQDate().toString(Qt::ISODate) + QLatin1Char(' ')
                    + rs->value(QStringLiteral("Type")).toString();
        return out;
    }
};

class TwoModulesPublicHolidaysTest : public ::testing::TestWithParam<BackendPair> {
protected:
    void SetUp() override { logOnBoth(first, second, GetParam()); }

    void TearDown() override
    {
        second.takeDown();
        first.takeDown();
    }

    Site first, second;
};

TEST_P(TwoModulesPublicHolidaysTest, TheFirstModulesScreenSavesInItsOwnDatabaseAfterASecondLogOn)
{
    // A plan of another name in each database shows which one the screen read.
    first.addPlan(QStringLiteral("England"));
    second.addPlan(QStringLiteral("Scotland"));
    ASSERT_FALSE(HasFatalFailure());

    ui::registerBuiltInScreens();
    const ui::ScreenFactory* factory = ui::screenFactory(ui::ScreenKind::PublicHolidaySetup);
    ASSERT_TRUE(factory);
    std::unique_ptr<QWidget> widget(factory->create(ui::ScreenRequest{first.module.get(), nullptr, 0, nullptr}));
    auto* window = qobject_cast<ui::PublicHolidaysWindow*>(widget.get());
    ASSERT_TRUE(window);
    ui::PublicHolidaysPresenter& screen = window->presenter();
    EXPECT_EQ(screen.planNames(), QStringList{QStringLiteral("England")});

    ASSERT_EQ(screen.planName(), QStringLiteral("England"));
    screen.clickDay(QDate(2024, 5, 6));
    EXPECT_TRUE(screen.save());

    EXPECT_EQ(first.days(), QStringList{QStringLiteral("2024-05-06 B")});
    EXPECT_EQ(second.days(), QStringList()) << "the other database is untouched";
}

INSTANTIATE_TEST_SUITE_P(Backends, TwoModulesPublicHolidaysTest,
                         ::testing::Values(BackendPair{Backend::SQLite, Backend::SQLite},
                                           BackendPair{Backend::SQLite, Backend::PostgreSQL}),
                         backendPairName);

} // namespace
} // namespace osp::test
