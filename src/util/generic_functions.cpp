/*
 * Small checks shared across screens: a lazily defaulted set of forbidden characters and a scan
 * for them, National Insurance number and sort code validation, and a step round-up, with one
 * instance reached through GenericFunctions().
 */
#include "util/generic_functions.h"

#include "util/value.h"

#include <QRegularExpression>
#include <cmath>

namespace osp {

QString clsGenericFunctions::defaultBadChars()
{
    return QStringLiteral(u"'#;!\u00A3$%^&*()+=<>,./?\\|\"");
}

QString clsGenericFunctions::BadChars() const
{
    // Filled lazily, so setting an empty set restores the default on the next read.
    if (badChars_.isEmpty())
        badChars_ = defaultBadChars();
    return badChars_;
}

QString clsGenericFunctions::CheckForBadChars(const QString& sInputString) const
{
    const QString bad = BadChars();
    QString found;
    for (const QChar c : sInputString)
        if (bad.contains(c))
            found += c;
    return found;
}

QString clsGenericFunctions::CheckIfValidNINumber(QString& NINumber) const
{
    static const QRegularExpression form(QStringLiteral("^[A-Z]{2}[0-9]{6}[A-Z]$"));
    // The caller's text is upper-cased in place before matching, so lower-case entries pass and
    // come back to the caller in capitals.
    NINumber = NINumber.toUpper();
    const QString invalid = QStringLiteral("Invalid NI Number");
    if (!form.match(NINumber).hasMatch())
        return invalid;
    // The ninth character is the suffix letter: M or F after TN, A to D otherwise.
    const QChar last = NINumber.at(8);
    if (NINumber.startsWith(QLatin1String("TN"))) {
        if (last != QLatin1Char('M') && last != QLatin1Char('F'))
            return invalid;
    } else if (last < QLatin1Char('A') || last > QLatin1Char('D')) {
        return invalid;
    }
    return NINumber;
}

QString clsGenericFunctions::CheckIfValidSortCode(const QString& SortCode) const
{
    static const QRegularExpression paired(QStringLiteral("^[0-9]{2}-[0-9]{2}-[0-9]{2}$"));
    if (paired.match(SortCode).hasMatch())
        return QString();
    if (SortCode.size() == 6 && Value(SortCode).isNumeric())
        return QString();
    return QStringLiteral("Invalid Sort Code");
}

double clsGenericFunctions::AsymUp(double x, double Factor) const
{
    const double fraction = x - std::floor(x);
    if (fraction == 0.0 || fraction == 0.5)
        return x;
    // For 2.3 with Factor 4: floor(9.2) is 9, giving 10 / 4 = 2.5.
    const double a = std::floor(x * Factor);
    if (x == a)
        return a / Factor;
    return (a + 1.0) / Factor;
}

clsGenericFunctions& GenericFunctions()
{
    static clsGenericFunctions instance;
    return instance;
}

} // namespace osp
