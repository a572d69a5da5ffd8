/*
 * Declares a plain getter/setter holder for one absence type's totals over a period. It holds the
 * occurrence count, the day figures split by pay band (full, reduced 1, reduced 2, no pay),
 * working days lost and cost, with the pay bands and days lost also kept for long-term sickness
 * alone. The setters store values as given, without checks, so nothing ties the pay-band figures
 * to the working days lost. computeTakenInPeriod sets every field from its own sums.
 */
#pragma once

#include "util/currency.h"

#include <QtGlobal>

namespace osp {

// How much of one absence type an employee took over a period. A plain value
// holder, all zero when created. Day counts and long-term amounts are in the
// plan's entitlement units (days or hours).
class clsTakenDuringPeriod {
public:
    // The long-term figures cover every day of the long-term-sick absences, including days that
    // did not reduce entitlement, so they can exceed the matching general figures.
    double LongTermWorkingDaysLostInPeriod() const { return longTermWorkingDaysLost_; }
    void setLongTermWorkingDaysLostInPeriod(double value) { longTermWorkingDaysLost_ = value; }

    double LongTermNoPay() const { return longTermNoPay_; }
    void setLongTermNoPay(double value) { longTermNoPay_ = value; }

    double LongTermReducedPay2() const { return longTermReducedPay2_; }
    void setLongTermReducedPay2(double value) { longTermReducedPay2_ = value; }

    double LongTermReducedPay1() const { return longTermReducedPay1_; }
    void setLongTermReducedPay1(double value) { longTermReducedPay1_ = value; }

    double LongTermFullPay() const { return longTermFullPay_; }
    void setLongTermFullPay(double value) { longTermFullPay_ = value; }

    // Separate occurrences: a linked continuation is not a new one.
    qint32 Occurances() const { return occurances_; }
    void setOccurances(qint32 value) { occurances_ = value; }

    // The lCount pay-band figures are sums of each counted day's pay ratio, rounded to two
    // decimals, not counts of rows.
    double lCountDaysNoPay() const { return countDaysNoPay_; }
    void setlCountDaysNoPay(double value) { countDaysNoPay_ = value; }

    double lCountDaysReducedPay2() const { return countDaysReducedPay2_; }
    void setlCountDaysReducedPay2(double value) { countDaysReducedPay2_ = value; }

    double lCountDaysReducedPay1() const { return countDaysReducedPay1_; }
    void setlCountDaysReducedPay1(double value) { countDaysReducedPay1_ = value; }

    double lCountDaysFullPay() const { return countDaysFullPay_; }
    void setlCountDaysFullPay(double value) { countDaysFullPay_ = value; }

    // Sum of the Cost of every counted day, with no further rounding.
    Currency curAbsence_Cost_To_Date() const { return costToDate_; }
    void setcurAbsence_Cost_To_Date(Currency value) { costToDate_ = value; }

    // Only working days add here: a half day adds 0.5 and a whole day adds 1, so the result is
    // always a multiple of 0.5.
    double Working_Days_Lost_In_Period() const { return workingDaysLost_; }
    void setWorking_Days_Lost_In_Period(double value) { workingDaysLost_ = value; }

private:
    double longTermWorkingDaysLost_ = 0.0;
    double longTermNoPay_ = 0.0;
    double longTermReducedPay2_ = 0.0;
    double longTermReducedPay1_ = 0.0;
    double longTermFullPay_ = 0.0;
    qint32 occurances_ = 0;
    double countDaysNoPay_ = 0.0;
    double countDaysReducedPay2_ = 0.0;
    double countDaysReducedPay1_ = 0.0;
    double countDaysFullPay_ = 0.0;
    Currency costToDate_;
    double workingDaysLost_ = 0.0;
};

} // namespace osp
