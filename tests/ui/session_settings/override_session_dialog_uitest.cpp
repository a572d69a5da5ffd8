// The employee work days screen edits override sessions in the session
// settings window: it must open on the override-session page of that employee's
// date, and open on the last session when asked to edit without a clicked one.
#include "ui/session_settings/override_session_dialog.h"
#include "ui/session_settings/session_settings_window.h"

#include "support/db_fixture.h"
#include "ui/working_patterns/pattern_rows.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace osp::ui {
namespace {

using test::date;

class OverrideSessionDialogTest : public test::DbTest {
protected:
    // Runs the editor and reports the request of the window it showed (none when
    // no window came up); the window is closed straight away.
    std::optional<SessionSettingsRequest> shownFor(const OverrideSessionRequest& request)
    {
        std::optional<SessionSettingsRequest> seen;
        QTimer::singleShot(0, [&seen] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* window = qobject_cast<SessionSettingsWindow*>(w); window && window->isVisible()) {
                    seen = window->presenter().request();
                    window->reject();
                }
        });
        SessionSettingsOverrideEditor editor;
        editor.editOverrideSessions(request, nullptr);
        return seen;
    }
};

TEST_P(OverrideSessionDialogTest, OpensOnTheOverrideSessionPageOfTheEmployeesDate)
{
    const qint32 pattern = test::addPattern(QStringLiteral("Office"), 0, 0, -1);
    struct Case {
        const char* what;
        int editMode;
        QString clicked;
        qint16 mode;
    };
    const Case cases[] = {{"adding", 0, QString(), 0},
                          {"editing the clicked session", 1, QStringLiteral("09:00"), 1},
                          {"editing with no session clicked", 1, QString(), 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OverrideSessionRequest request;
        request.patternId = pattern;
        request.masterId = 1001;
        request.employeeName = QStringLiteral("O'Brien, Pat");
        request.date = date(2024, 3, 4);
        request.editMode = c.editMode;
        request.sessionStartTime = c.clicked;
        const std::optional<SessionSettingsRequest> shown = shownFor(request);
        ASSERT_TRUE(shown.has_value()) << "the session settings window was shown";
        EXPECT_EQ(shown->shiftSessionType, SessionType::OverrideSession);
        EXPECT_EQ(shown->masterId, 1001);
        EXPECT_EQ(shown->planId, pattern);
        EXPECT_EQ(shown->employeeName, QStringLiteral("O'Brien, Pat"));
        EXPECT_EQ(shown->dayDate, date(2024, 3, 4));
        EXPECT_EQ(shown->sessionTime, c.clicked);
        EXPECT_EQ(shown->mode, c.mode);
    }
}

OSP_INSTANTIATE_DB_TESTS(OverrideSessionDialogTest);

} // namespace
} // namespace osp::ui
