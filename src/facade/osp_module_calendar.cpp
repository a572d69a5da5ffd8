// OSPModule's listings of working patterns and holiday plans.
#include "calendar/working_pattern.h"
#include "data/cls_server_exe.h"
#include "data/fetch_helpers.h"
#include "facade/module_state.h"
#include "facade/osp_module.h"

namespace osp {
namespace {

// Key given to the row marked default; every other row is added with no key. The add call's result
// decides whether the list survives, so a rejected key can end the listing.
const QString kDefaultKey = QStringLiteral("Default");

// Only the one marked -1 is the default.
bool markedDefault(const Value& setToDefault) { return !setToDefault.isEmptyOrNull() && setToDefault.toLong() == -1; }

} // namespace

// Reads REF_SHIFT_PLANS ordered by Plan_Name and then Ndx, and adds one pattern per row. There are
// three outcomes: a filled list, an empty list when there is no session or the fetch fails, and
// nullptr when Add refuses a row or anything throws. Callers must therefore check for null
// separately from checking for emptiness.
std::shared_ptr<clsWorkingPatterns> OSPModule::GetWorkingPatterns()
{
    const ActiveSessionScope active(session_.get());
    try {
        auto patterns = std::make_shared<clsWorkingPatterns>();
        Session* session = workingSession();
        RecordsetPtr rs;
        // Both a missing session and a failed fetch give an empty list rather than null, so "no
        // rows" and "could not read" look the same to the caller.
        if (!session || !FetchRecordset(session->server(), rs, QStringLiteral("SELECT * FROM REF_SHIFT_PLANS ORDER BY Plan_Name, Ndx")))
            return patterns;
        for (; !rs->EOF_(); rs->MoveNext()) {
            // SetToDefault is read twice: here to pick the key, and again below where its raw
            // integer goes to Add.
            const bool isDefault = markedDefault(rs->value(QStringLiteral("SetToDefault")));
            const auto added = patterns->Add(rs->value(QStringLiteral("Ndx")).toLong(),
                                             rs->value(QStringLiteral("Plan_Name")).toString(),
                                             rs->value(QStringLiteral("SetToDefault")).toInteger(),
                                             rs->value(QStringLiteral("IgnorePubHol")).toInteger(),
                                             rs->value(QStringLiteral("IgnoreCompHol")).toInteger(), 0,
                                             isDefault ? kDefaultKey : QString());
            if (!added) // a second default: the list cannot be built
                return nullptr;
        }
        return patterns;
    } catch (...) {
        return nullptr;
    }
}

// Works like GetWorkingPatterns, but holds only plan names from REF_PUBLIC_HOLIDAYS, ordered by
// Plan_Name. It returns an empty list without a session or on a failed fetch, and nullptr on a
// refused add or any throw.
std::shared_ptr<Collection<QString>> OSPModule::GetPublicHolidayPlans()
{
    const ActiveSessionScope active(session_.get());
    try {
        auto plans = std::make_shared<Collection<QString>>();
        Session* session = workingSession();
        RecordsetPtr rs;
        if (!session || !FetchRecordset(session->server(), rs, QStringLiteral("SELECT * FROM REF_PUBLIC_HOLIDAYS ORDER BY Plan_Name")))
            return plans;
        for (; !rs->EOF_(); rs->MoveNext()) {
            const bool isDefault = markedDefault(rs->value(QStringLiteral("SetToDefault")));
            // The collection takes shared pointers, so each name gets its own shared QString.
            auto name = std::make_shared<QString>(rs->value(QStringLiteral("Plan_Name")).toString());
            if (!plans->add(name, isDefault ? kDefaultKey : QString()))
                return nullptr;
        }
        return plans;
    } catch (...) {
        return nullptr;
    }
}

} // namespace osp
