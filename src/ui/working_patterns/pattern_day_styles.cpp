/*
 * Maps what is known about a calendar date to one of the PatternStyle names, and gives each style
 * its colours. patternDayStyle chooses a working, holiday or overlap style from the pattern's
 * ignore settings. isWorkingStyle tells the working styles apart. The colour functions turn a
 * style into back and text colours, unpacking BGR values through fromBgr.
 */
#include "ui/working_patterns/pattern_day_styles.h"

namespace osp::ui {

QString patternDayStyle(const PatternDayFacts& facts, bool ignoreCompanyHolidays, bool ignorePublicHolidays)
{
    // A working date with sessions of its own is set apart from one that follows the defaults.
    const QString working = facts.hasSessions ? PatternStyle::DrkYellow : PatternStyle::Yellow;
    const bool company = facts.holiday == QLatin1Char('C');
    const bool pub = facts.holiday == QLatin1Char('B');
    if (company || pub) {
        // Example: a working date on a company holiday gives Maroon, unless company holidays are
        // ignored, in which case it keeps its working style.
        const bool ignored = company ? ignoreCompanyHolidays : ignorePublicHolidays;
        if (facts.working)
            return ignored ? working : (company ? PatternStyle::Maroon : PatternStyle::Aqua);
        return company ? PatternStyle::Red : PatternStyle::Blue;
    }
    // Holiday characters other than 'C' and 'B' fall through to here, as if the date had no
    // holiday.
    return facts.working ? working : QString();
}

bool isWorkingStyle(const QString& style)
{
    return style == PatternStyle::Yellow || style == PatternStyle::DrkYellow || style == PatternStyle::Maroon ||
           style == PatternStyle::Aqua;
}

namespace {
// A Windows colour value 0x00BBGGRR.
QColor fromBgr(unsigned bgr)
{
    // The low byte is red, the next byte green and the third blue; the top byte is dropped.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}
} // namespace

QColor patternStyleBackColour(const QString& style)
{
    if (style == PatternStyle::Yellow)
        return fromBgr(0x80FFFF);
    if (style == PatternStyle::DrkYellow)
        return fromBgr(0x00C0C0);
    if (style == PatternStyle::Red)
        return fromBgr(0x0000FF);
    if (style == PatternStyle::Blue)
        return fromBgr(0xFF0000);
    if (style == PatternStyle::Maroon)
        return fromBgr(0x800080);
    if (style == PatternStyle::Aqua)
        return fromBgr(0x808000);
    // Any other name, including the empty style of a plain date, yields an invalid QColor.
    return QColor();
}

QColor patternStyleTextColour(const QString& style)
{
    // Black text is used only on the two yellow styles; every other name, unknown ones included,
    // gets white.
    return style == PatternStyle::Yellow || style == PatternStyle::DrkYellow ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace osp::ui
