#pragma once

#include <QString>

namespace osp {

// Character, National Insurance number and sort code checks, and the
// asymmetric round-up used by the pay calculations.
class clsGenericFunctions {
public:
    // The characters CheckForBadChars looks for; reading it while empty
    // restores the default set.
    QString BadChars() const;
    void setBadChars(const QString& value) { badChars_ = value; }

    // Every character of the input that is in BadChars, in input order; "" when none.
    QString CheckForBadChars(const QString& sInputString) const;
    // Upper-cases the caller's text; returns it when valid, else "Invalid NI Number".
    QString CheckIfValidNINumber(QString& NINumber) const;
    // "" for "12-34-56" or six numeric characters, else "Invalid Sort Code".
    QString CheckIfValidSortCode(const QString& SortCode) const;
    // Rounds up to the next 1/Factor step; whole numbers and halves stay.
    double AsymUp(double x, double Factor = 1.0) const;

    static QString defaultBadChars();

private:
    mutable QString badChars_;
};

// The shared instance, for callers that do not keep their own.
clsGenericFunctions& GenericFunctions();

} // namespace osp
