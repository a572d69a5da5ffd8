#pragma once

#include "ui/absence_entry/tab_page_actions.h"
#include "util/oadate.h"

#include <QObject>
#include <functional>

namespace osp::ui {

class AbsenceEntryWindow;
class PlanAssignmentsTab;

// The plan tab's page operations: a new assignment page, deleting, closing and
// re-opening an assignment, saving the page (assignment and plan year) and
// recalculating it. Every write is one engine operation in one transaction;
// the tab is then reloaded on the saved assignment. The entry window calls
// these while the plan tab is shown; a child of the tab named "planPageActions".
class PlanPageActions : public QObject, public TabPageActions {
    Q_OBJECT
public:
    PlanPageActions(AbsenceEntryWindow& window, PlanAssignmentsTab& tab);

    void addPage() override;
    void copyPage() override {} // plans are not copied
    void deletePage() override;
    void closePage() override;
    void openPage() override;
    void savePage() override;
    void cancelPage() override;
    // cmdRecalc(0): asks, then saves the assignment, which works it out again.
    void recalculate();

    // How the close date is asked for (the date picker; tests answer it).
    // Answers date 0 when cancelled.
    using CloseDateAsker = std::function<OADate()>;
    void setCloseDateAsker(CloseDateAsker asker) { askCloseDate_ = std::move(asker); }

private:
    // Saves the page; true when written. `force` saves an unchanged assignment
    // too (recalculating, closing, re-opening).
    bool save(bool force);
    void reloadOn(qint32 ndx);

    AbsenceEntryWindow& window_;
    PlanAssignmentsTab& tab_;
    CloseDateAsker askCloseDate_;
};

} // namespace osp::ui
