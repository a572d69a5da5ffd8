/*
 * Holds a plan's entitlement bands in the order they were added and answers three questions: which
 * band applies at a length of service, which bands fall between two lengths, and what an
 * independent copy looks like. Every copy goes through Add, so the collections returned hold new
 * band objects, and changes to them do not reach this list.
 */
#include "plans/cls_entitlement_bands.h"

namespace osp {
namespace {

// (years, months) compared years first.
int compareService(qint32 yearsA, qint32 monthsA, qint32 yearsB, qint32 monthsB)
{
    // Years decide first and months only break a tie in years, so (2, 11) sorts before (3, 0).
    if (yearsA != yearsB)
        return yearsA < yearsB ? -1 : 1;
    if (monthsA != monthsB)
        return monthsA < monthsB ? -1 : 1;
    return 0;
}

} // namespace

EntitlementBandPtr clsEntitlementBands::Add(qint32 Ndx, qint32 Plan_Id, qint32 Length_Of_Service_Years,
                                            qint32 Length_Of_Service_Months, double Full_Pay_Entitlement,
                                            double ReducedPay1_Entitlement, double ReducedPay2_Entitlement,
                                            qint16 /*Entitlement_Units*/)
{
    // Entitlement_Units is dropped here; the band keeps only the seven values set below.
    auto band = std::make_shared<clsEntitlementBand>();
    band->setNdx(Ndx);
    band->setPlan_Id(Plan_Id);
    band->setLength_Of_Service_Years(Length_Of_Service_Years);
    band->setLength_Of_Service_Months(Length_Of_Service_Months);
    band->setFull_Pay_Entitlement(Full_Pay_Entitlement);
    band->setReducedPay1_Entitlement(ReducedPay1_Entitlement);
    band->setReducedPay2_Entitlement(ReducedPay2_Entitlement);
    bands_.add(band);
    return band;
}

EntitlementBandPtr clsEntitlementBands::GetMostAppropriateBand(qint32 lYears, qint32 lMonths) const
{
    // Starting at -1, below any real service length, lets the first qualifying band win its first
    // comparison.
    EntitlementBandPtr best;
    qint32 bestYears = -1;
    qint32 bestMonths = -1;
    for (const EntitlementBandPtr& band : bands_) {
        const qint32 y = band->Length_Of_Service_Years();
        const qint32 m = band->Length_Of_Service_Months();
        // The asymmetric tests are what decide ties: in the employee's own year a
        // later equal band replaces the best, in an earlier year it does not.
        const bool sameYear = y == lYears && m <= lMonths && (y != bestYears || m >= bestMonths);
        const bool earlierYear = y < lYears && ((y == bestYears && m > bestMonths) || (y != bestYears && y > bestYears));
        // With bands (1,0), (2,6), (3,0), (3,0) and service (3,2): (1,0) and then (2,6) win as
        // earlier years, the first (3,0) wins as the employee's own year, and the second (3,0)
        // replaces it because its months are not less. With service (2,0), (2,6) fails m <=
        // lMonths, so (1,0) is the answer.
        if (sameYear || earlierYear) {
            best = band;
            bestYears = y;
            bestMonths = m;
        }
    }
    return best ? best : std::make_shared<clsEntitlementBand>();
}

std::shared_ptr<clsEntitlementBands> clsEntitlementBands::GetBandsInPeriod(qint32 StartYears, qint32 StartMonths,
                                                                           qint32 EndYears, qint32 endMonths) const
{
    auto inPeriod = std::make_shared<clsEntitlementBands>();
    for (const EntitlementBandPtr& band : bands_) {
        const qint32 y = band->Length_Of_Service_Years();
        const qint32 m = band->Length_Of_Service_Months();
        // Both ends are strict: with start (1,0) and end (3,0), band (2,6) is kept but (1,0) and
        // (3,0) are not.
        if (compareService(StartYears, StartMonths, y, m) < 0 && compareService(y, m, EndYears, endMonths) < 0)
            inPeriod->Add(band->Ndx(), band->Plan_Id(), y, m, band->Full_Pay_Entitlement(),
                          band->ReducedPay1_Entitlement(), band->ReducedPay2_Entitlement());
    }
    return inPeriod;
}

std::shared_ptr<clsEntitlementBands> clsEntitlementBands::clone() const
{
    auto copy = std::make_shared<clsEntitlementBands>();
    for (const EntitlementBandPtr& band : bands_)
        copy->Add(band->Ndx(), band->Plan_Id(), band->Length_Of_Service_Years(), band->Length_Of_Service_Months(),
                  band->Full_Pay_Entitlement(), band->ReducedPay1_Entitlement(), band->ReducedPay2_Entitlement());
    return copy;
}

} // namespace osp
