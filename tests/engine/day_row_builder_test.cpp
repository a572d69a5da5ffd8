/*
 * Unit tests for buildDayRow and its text and hours helpers. Each test sets up a Calendar whose
 * services answer working-day, hours-text and hourly-rate questions, and a sickness absence in
 * March 2020. It builds one DayRow and checks the row's fields, the absence's half-day flags and
 * the running AllocationState. The Calendar records every hours question, so a test can check
 * which start and end times and which half of the day were asked about. TextToHours and
 * basicDailyHours are checked against tables of worked values.
 */
#include "engine/day_row_builder.h"

#include <QDate>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace osp {
namespace {

// March 2020: Sunday 1, Monday 2 ... Friday 6, Saturday 7, Sunday 8, Monday 9, Tuesday 10.
OADate march(int day) { return OADate::fromQDate(QDate(2020, 3, day)); }

// Parses a decimal text into Currency. If parsing fails, this records a non-fatal test failure
// that names the text, and the test carries on.
Currency money(const char* text)
{
    Currency value;
    EXPECT_TRUE(Currency::parse(QString::fromLatin1(text), &value)) << text;
    return value;
}

QString text(const char* latin1) { return QString::fromLatin1(latin1); }

// One recorded call to dayHoursText: the day's serial, the start and end times passed in, and the
// half asked about.
struct HoursQuestion {
    long day;
    QString start;
    QString end;
    AMorPM half;
};

// The calendar and host a day is built against: working dates, hours texts
// per date and half, and one hourly rate. Remembers every hours question.
struct Calendar {
    // Holds OADate::day() serials, so lookups must go through day() as well.
    std::set<long> workingDays;
    // Keyed by day serial and half. A date and half that were never set get an empty QString back
    // from dayHoursText.
    std::map<std::pair<long, AMorPM>, QString> hoursTexts;
    // Ten per hour, so every expected cost in these tests is hours times ten; for example, 7.5
    // hours costs 75.
    Currency rate = Currency::fromUnits(10);
    // Appended in call order, which lastAskedOn relies on to find the final question about a day.
    std::vector<HoursQuestion> asked;

    // Monday to Friday of 2–6 and 9–13 March are working days. Saturday 7 and Sunday 8 are left
    // out, so they read as days off.
    static Calendar weekdays()
    {
        Calendar calendar;
        for (int day : {2, 3, 4, 5, 6, 9, 10, 11, 12, 13})
            calendar.workingDays.insert(march(day).day());
        return calendar;
    }
    // Sets the whole-day, morning and afternoon answers for one date together. Unless given, the
    // half-day answers are left as empty text.
    void sessions(int dayOfMarch, const char* whole, const char* am = "", const char* pm = "")
    {
        const long day = march(dayOfMarch).day();
        hoursTexts[{day, AMorPM::Both}] = text(whole);
        hoursTexts[{day, AMorPM::AM}] = text(am);
        hoursTexts[{day, AMorPM::PM}] = text(pm);
    }
    // The lambdas capture this. The Calendar must stay alive and must not move while the returned
    // services are in use, and every question asked through them lands in this object's asked
    // list.
    DayServices services()
    {
        DayServices s;
        s.isWorkingDay = [this](OADate day) { return workingDays.count(day.day()) > 0; };
        s.dayHoursText = [this](OADate day, const QString& start, const QString& end, AMorPM half) {
            asked.push_back({day.day(), start, end, half});
            const auto found = hoursTexts.find({day.day(), half});
            return found == hoursTexts.end() ? QString() : found->second;
        };
        s.hourlyRate = [this](OADate) { return rate; };
        return s;
    }
    // The last question about a day: the one whose answer became the day's hours.
    const HoursQuestion* lastAskedOn(int dayOfMarch) const
    {
        // The loop overwrites last on each match, so the latest question about the day wins. If
        // the day was never asked about, this returns nullptr.
        const HoursQuestion* last = nullptr;
        for (const HoursQuestion& q : asked)
            if (q.day == march(dayOfMarch).day())
                last = &q;
        return last;
    }
};

// Master_Id 42 and Ndx 7 come back as the row's Master_Id and Absence_Id in the first
// DayRowBuilder test.
DayAbsence sickness(int firstDay, int lastDay)
{
    DayAbsence absence;
    absence.Master_Id = 42;
    absence.Ndx = 7;
    absence.Reason = text("Sick");
    absence.Start_Date = march(firstDay);
    absence.End_Date = march(lastDay);
    return absence;
}

// Leaves entitlementInHours at its default. Tests that need an hours-based plan set it on a copy.
AllocationRules daysPlan()
{
    AllocationRules rules;
    rules.reducedPay1Percentage = 50.0;
    rules.reducedPay2Percentage = 25.0;
    return rules;
}

// Ten full-pay units are enough for every test here. After three working days the first
// DayRowBuilder test expects 7 left.
AllocationState plenty()
{
    AllocationState state;
    state.fullLeft = 10.0;
    return state;
}

// A row kept from an earlier calculation, on a working day, not overridden.
DayRow existingRow(int dayOfMarch, qint16 halfDay = 0, const char* marker = "", double hours = 7.5)
{
    // isNew false and WorkingDay_Overriden 0 make the builder treat this as a row from an earlier
    // calculation that nobody changed by hand.
    DayRow row;
    row.isNew = false;
    row.Start_Date = march(dayOfMarch);
    row.Working_Day = 1;
    row.WorkingDay_Overriden = 0;
    row.Half_Day = halfDay;
    row.AM_PM_Marker = text(marker);
    row.Hours = hours;
    return row;
}

HalfDaySettings explicitSettings(const char* type, int startDay, int endDay, eOSPHalfDaySetting start,
                                 eOSPHalfDaySetting end)
{
    HalfDaySettings settings;
    settings.AbsenceType = text(type);
    settings.AbsenceStartDate = march(startDay);
    settings.AbsenceEndDate = march(endDay);
    settings.HalfDayStart = start;
    settings.HalfDayEnd = end;
    return settings;
}

// At the Calendar's rate of 10, one whole day on these basic hours costs 75.
constexpr double kBasic = 7.5; // 37.5 hours over 5 days

TEST(TextToHours, ReadsHoursAndMinutes)
{
    // Minutes are divided by 60 and rounded to four decimals. For example, "0:20" gives 20/60 =
    // 0.33333…, stored as 0.3333, and "7:03" gives 7 + 0.05. A dot is read like a colon, and empty
    // text gives 0.
    const std::pair<const char*, double> cases[] = {
        {"7:30", 7.5}, {"7:45", 7.75}, {"7:03", 7.05},  {"0:20", 0.3333}, {"", 0.0},
        {"7.30", 7.5}, {"0:01", 0.0167}, {"12:00", 12.0}, {"24:00", 24.0},  {"0:40", 0.6667},
    };
    for (const auto& [input, hours] : cases)
        EXPECT_DOUBLE_EQ(TextToHours(text(input)), hours) << input;
}

TEST(BasicDailyHours, ContractHoursOverDaysPerWeekToFourDecimals)
{
    struct Case {
        double basicHours, daysPerWeek, want;
    };
    // The division is rounded to four decimals: 40/3 = 13.333… gives 13.3333, and 16/2.5 gives
    // 6.4. Zero days per week gives 0 instead of dividing by zero.
    const Case cases[] = {
        {37.5, 5, 7.5}, {40, 3, 13.3333}, {20, 3, 6.6667}, {37.5, 0, 0.0}, {0, 5, 0.0}, {16, 2.5, 6.4},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(basicDailyHours(c.basicHours, c.daysPerWeek), c.want) << c.basicHours << "/" << c.daysPerWeek;
}

TEST(DayRowBuilder, BuildsEachDayOfAnAbsenceFromTheSessions)
{
    // Every date from Friday 6 to Tuesday 10 gets a 7:30 session, including the weekend. The
    // weekend still comes out with zero hours because the calendar does not count it as working.
    Calendar calendar = Calendar::weekdays();
    for (int day = 6; day <= 10; ++day)
        calendar.sessions(day, "7:30");
    const DayServices services = calendar.services();
    DayAbsence absence = sickness(6, 10); // Friday to Tuesday
    // The absence's start time is passed only with the first day's hours question and its end time
    // only with the last day's. The middle days are asked with empty times, as the start and end
    // columns in the table below show.
    absence.startTime = text("13:00");
    absence.endTime = text("12:00");
    AllocationState state = plenty();

    struct Want {
        int day;
        qint16 dayOfWeek, workingDay;
        double hours;
        qint16 payType;
        double fullRatio;
        const char* cost;
        std::optional<qint16> reduceEntitlement;
        const char* start;
        const char* end;
    };
    // Day_Of_Week counts Sunday as 1: Friday 6 → 6, Saturday 7 → 7, Sunday 8 → 1, Monday 9 → 2.
    // Non-working days get pay type 4, zero cost and no Reduce_Entitlement value.
    const Want days[] = {
        {6, 6, 1, 7.5, 0, 1.0, "75", 1, "13:00", ""},
        {7, 7, 0, 0.0, 4, 0.0, "0", std::nullopt, "", ""},
        {8, 1, 0, 0.0, 4, 0.0, "0", std::nullopt, "", ""},
        {9, 2, 1, 7.5, 0, 1.0, "75", 1, "", ""},
        {10, 3, 1, 7.5, 0, 1.0, "75", 1, "", "12:00"},
    };
    for (const Want& w : days) {
        SCOPED_TRACE(w.day);
        DayRow row;
        // The day may carry a time of day; the row holds the date alone.
        buildDayRow(row, OADate(march(w.day).serial() + 0.25), absence, HalfDaySettings(), kBasic, services,
                    daysPlan(), state);
        EXPECT_EQ(row.Master_Id, 42);
        EXPECT_EQ(row.Absence_Id, 7);
        EXPECT_EQ(row.Start_Date, march(w.day));
        EXPECT_EQ(row.Plan_Type, text("Sick"));
        EXPECT_EQ(row.Day_Of_Week, w.dayOfWeek);
        EXPECT_EQ(row.Working_Day, std::optional<qint16>(w.workingDay));
        EXPECT_DOUBLE_EQ(row.Hours, w.hours);
        EXPECT_EQ(row.OSP_Pay_Type, w.payType);
        EXPECT_DOUBLE_EQ(row.Full_Pay_Ratio, w.fullRatio);
        EXPECT_EQ(row.Cost, money(w.cost));
        EXPECT_EQ(row.Reduce_Entitlement, w.reduceEntitlement);
        EXPECT_EQ(row.Half_Day, 0);
        const HoursQuestion* q = calendar.lastAskedOn(w.day);
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->start, text(w.start));
        EXPECT_EQ(q->end, text(w.end));
        EXPECT_EQ(q->half, AMorPM::Both);
    }
    // The working days are 6, 9 and 10. That is three days lost, 10 − 3 = 7 full-pay days left,
    // and 3 × 75 = 225 total cost.
    EXPECT_DOUBLE_EQ(state.workingDaysLost, 3.0);
    EXPECT_DOUBLE_EQ(state.fullLeft, 7.0);
    EXPECT_EQ(state.totalCost, money("225"));
}

TEST(DayRowBuilder, BasicHoursComeFromTheContract)
{
    struct Case {
        const char* name;
        bool legacy;
        bool sessions;
        double basicHours, daysPerWeek;
        double wantHours;
        const char* wantCost;
    };
    // Legacy absences take the basic hours passed in even when a session exists. Non-legacy ones
    // use the session text, for example 9:00 → 9.0 hours → cost 90, and fall back to the basic
    // hours when none exists. For forty hours over three days, 13.3333 × 10 gives 133.333.
    const Case cases[] = {
        {"no sessions and no day defaults", false, false, 37.5, 5, 7.5, "75"},
        {"legacy absence ignores sessions", true, true, 37.5, 5, 7.5, "75"},
        {"no days per week", false, false, 37.5, 0, 0.0, "0"},
        {"legacy with no days per week", true, true, 37.5, 0, 0.0, "0"},
        {"forty hours over three days", true, false, 40, 3, 13.3333, "133.333"},
        {"sessions when not legacy", false, true, 40, 3, 9.0, "90"},
    };
    for (const Case& c : cases) {
        Calendar calendar = Calendar::weekdays();
        if (c.sessions)
            calendar.sessions(3, "9:00");
        DayAbsence absence = sickness(3, 3);
        absence.legacyRecord = c.legacy;
        AllocationState state = plenty();
        DayRow row;
        buildDayRow(row, march(3), absence, HalfDaySettings(), basicDailyHours(c.basicHours, c.daysPerWeek),
                    calendar.services(), daysPlan(), state);
        EXPECT_DOUBLE_EQ(row.Hours, c.wantHours) << c.name;
        EXPECT_EQ(row.Cost, money(c.wantCost)) << c.name;
        EXPECT_EQ(row.OSP_Pay_Type, 0) << c.name;
        EXPECT_DOUBLE_EQ(row.Full_Pay_Ratio, 1.0) << c.name; // a day is a day, whatever its hours
    }
}

// A half day on zero basic hours keeps zero hours and zero cost, yet it still counts as half a day
// in Full_Pay_Ratio.
TEST(DayRowBuilder, HalfDayOnBasicHoursWithNoDaysPerWeekStaysAtZero)
{
    Calendar calendar = Calendar::weekdays();
    DayAbsence absence = sickness(2, 4);
    absence.isSavedAbsence = true;
    absence.legacyRecord = true;
    AllocationState state = plenty();
    DayRow row;
    // IsHalfDay on the start, built for the first day (2 March) of a saved absence whose settings
    // name its own type, so the first day becomes a half day.
    buildDayRow(row, march(2), absence, explicitSettings("Sick", 2, 4, IsHalfDay, System),
                basicDailyHours(37.5, 0), calendar.services(), daysPlan(), state);
    EXPECT_DOUBLE_EQ(row.Hours, 0.0);
    EXPECT_EQ(row.Half_Day, 1);
    EXPECT_DOUBLE_EQ(row.Full_Pay_Ratio, 0.5);
    EXPECT_EQ(row.Cost, Currency());
}

TEST(DayRowBuilder, WorkingDaySetByHandIsKept)
{
    struct Case {
        const char* name;
        bool isNew;
        std::optional<qint16> overriden;
        std::optional<qint16> workingDay;
        int dayOfMarch; // 2 Monday (working), 7 Saturday (not)
        qint16 wantWorking;
        qint16 wantPayType;
        double wantHours;
        const char* wantCost;
        qint16 wantOverriden;
    };
    // An existing row whose override is 0 is worked out again from the calendar. Override 1 keeps
    // the stored Working_Day either way. A Null override on an existing row also keeps the stored
    // value, so Saturday stays a working day costing 75.
    const Case cases[] = {
        {"new row asks the calendar", true, std::nullopt, std::nullopt, 7, 0, 4, 0.0, "0", 0},
        {"existing row not set by hand asks again", false, 0, 1, 7, 0, 4, 0.0, "0", 0},
        {"set by hand as a working day", false, 1, 1, 7, 1, 0, 7.5, "75", 1},
        {"set by hand as a day off", false, 1, 0, 2, 0, 4, 0.0, "0", 1},
        {"Null override on an existing row keeps the day", false, std::nullopt, 1, 7, 1, 0, 7.5, "75", 0},
    };
    for (const Case& c : cases) {
        Calendar calendar = Calendar::weekdays();
        calendar.sessions(2, "7:30");
        calendar.sessions(7, "7:30");
        DayAbsence absence = sickness(2, 7);
        AllocationState state = plenty();
        DayRow row;
        row.isNew = c.isNew;
        row.WorkingDay_Overriden = c.overriden;
        row.Working_Day = c.workingDay;
        buildDayRow(row, march(c.dayOfMarch), absence, HalfDaySettings(), kBasic, calendar.services(), daysPlan(),
                    state);
        EXPECT_EQ(row.Working_Day, std::optional<qint16>(c.wantWorking)) << c.name;
        EXPECT_EQ(row.OSP_Pay_Type, c.wantPayType) << c.name;
        EXPECT_DOUBLE_EQ(row.Hours, c.wantHours) << c.name;
        EXPECT_EQ(row.Cost, money(c.wantCost)) << c.name;
        EXPECT_EQ(row.WorkingDay_Overriden, std::optional<qint16>(c.wantOverriden)) << c.name;
    }
}

TEST(DayRowBuilder, HoursSetByHandSurviveEveryWayOfFindingHours)
{
    struct Case {
        const char* name;
        bool legacy;
        bool hoursPlan;
        int firstDay, lastDay;
        qint16 halfDayStart;
        HalfDaySettings settings;
        qint16 rowHalf;
        const char* rowMarker;
        double wantFullRatio;
    };
    // RebuildHalfDays makes the half-day marks come from the absence's own flags rather than from
    // explicit settings.
    HalfDaySettings rebuild;
    rebuild.RebuildHalfDays = true;
    const Case cases[] = {
        {"sessions", false, false, 2, 4, 0, HalfDaySettings(), 0, "", 1.0},
        {"sessions, hours plan", false, true, 2, 4, 0, HalfDaySettings(), 0, "", 3.25},
        {"legacy", true, false, 2, 4, 0, HalfDaySettings(), 0, "", 1.0},
        {"legacy, hours plan", true, true, 2, 4, 0, HalfDaySettings(), 0, "", 3.25},
        {"legacy, made a half day", true, false, 2, 4, 0, explicitSettings("Sick", 2, 4, IsHalfDay, System), 0, "",
         0.5},
        {"legacy, half day cleared", true, false, 2, 4, 1, explicitSettings("Sick", 2, 4, IsNotHalfDay, System), 1,
         "PM", 1.0},
        {"legacy, single day made a half day", true, false, 2, 2, 0,
         explicitSettings("Sick", 2, 2, IsHalfDay, IsNotHalfDay), 0, "", 0.5},
        {"legacy, half days rebuilt", true, false, 2, 2, 1, rebuild, 0, "", 0.5},
        {"legacy, existing half day", true, false, 2, 4, 1, HalfDaySettings(), 1, "PM", 0.5},
    };
    for (const Case& c : cases) {
        Calendar calendar = Calendar::weekdays();
        // The whole day would read 7.5, the morning 3.0 and the afternoon 4.5. None of these
        // equals 3.25, so the kept hours show that nothing was worked out again.
        calendar.sessions(2, "7:30", "3:00", "4:30");
        DayAbsence absence = sickness(c.firstDay, c.lastDay);
        absence.legacyRecord = c.legacy;
        absence.isSavedAbsence = true;
        absence.Half_Day_Start = c.halfDayStart;
        AllocationRules rules = daysPlan();
        rules.entitlementInHours = c.hoursPlan;
        AllocationState state = plenty();
        // Hours set by hand to 3.25 give a cost of 32.5 at the rate of 10.
        DayRow row = existingRow(2, c.rowHalf, c.rowMarker, 3.25);
        row.Hours_Overriden = 1;
        buildDayRow(row, march(2), absence, c.settings, kBasic, calendar.services(), rules, state);
        EXPECT_DOUBLE_EQ(row.Hours, 3.25) << c.name;
        EXPECT_EQ(row.Cost, money("32.5")) << c.name;
        // On an hours-based plan the full-pay ratio equals the hours (3.25). On a days plan it is
        // 1.0 for a whole day and 0.5 for a half day.
        EXPECT_DOUBLE_EQ(row.Full_Pay_Ratio, c.wantFullRatio) << c.name;
        EXPECT_EQ(row.Hours_Overriden, std::optional<qint16>(1)) << c.name;
    }
}

TEST(DayRowBuilder, HoursNotSetByHandAreWorkedOutAgain)
{
    // Hours_Overriden of 0 and of Null both count as not set by hand. Legacy rows go back to the
    // basic 7.5, and others go back to the 6:00 session.
    for (bool legacy : {false, true}) {
        for (std::optional<qint16> overriden : {std::optional<qint16>(0), std::optional<qint16>()}) {
            Calendar calendar = Calendar::weekdays();
            calendar.sessions(2, "6:00");
            DayAbsence absence = sickness(2, 4);
            absence.legacyRecord = legacy;
            AllocationState state = plenty();
            DayRow row = existingRow(2, 0, "", 3.25);
            row.Hours_Overriden = overriden;
            buildDayRow(row, march(2), absence, HalfDaySettings(), kBasic, calendar.services(), daysPlan(), state);
            EXPECT_DOUBLE_EQ(row.Hours, legacy ? 7.5 : 6.0) << legacy;
        }
    }
}

TEST(DayRowBuilder, CostSetByHandIsKept)
{
    struct Case {
        const char* name;
        std::optional<qint16> overriden;
        const char* wantCost;
    };
    // Only an override of 1 keeps the stored 99.99. Both 0 and Null take the worked-out 7.5 × 10 =
    // 75.
    const Case cases[] = {
        {"set by hand", 1, "99.99"},
        {"not set by hand", 0, "75"},
        {"Null", std::nullopt, "75"},
    };
    for (const Case& c : cases) {
        Calendar calendar = Calendar::weekdays();
        calendar.sessions(2, "7:30");
        DayAbsence absence = sickness(2, 4);
        AllocationState state = plenty();
        DayRow row = existingRow(2);
        row.Cost = money("99.99");
        row.Cost_Overriden = c.overriden;
        buildDayRow(row, march(2), absence, HalfDaySettings(), kBasic, calendar.services(), daysPlan(), state);
        EXPECT_EQ(row.Cost, money(c.wantCost)) << c.name;
        // The absence's total is the sum of the days' worked-out costs.
        EXPECT_EQ(state.totalCost, money("75")) << c.name;
    }
}

// One half-day scenario. The settings fields feed explicitSettings, the row fields describe the
// stored row, and the want fields give the expected row marks, absence flags and hours.
struct HalfDayCase {
    const char* name;
    int firstDay, lastDay; // the absence
    int day;               // the day built
    const char* settingsType;
    eOSPHalfDaySetting start, end;
    qint16 rowHalf;
    const char* rowMarker;
    qint16 halfDayStart, halfDayEnd; // the absence's flags before
    qint16 wantHalf;
    const char* wantMarker;
    qint16 wantStart, wantEnd;
    double wantHours;
};

// Builds the day of a saved legacy (basic hours 7.5) sickness and checks its
// half-day marks, the absence's flags, hours and the half used for the band.
void checkHalfDayCase(const HalfDayCase& c, const HalfDaySettings& settings, bool savedAbsence)
{
    SCOPED_TRACE(c.name);
    Calendar calendar = Calendar::weekdays();
    DayAbsence absence = sickness(c.firstDay, c.lastDay);
    absence.legacyRecord = true;
    absence.isSavedAbsence = savedAbsence;
    absence.Half_Day_Start = c.halfDayStart;
    absence.Half_Day_End = c.halfDayEnd;
    AllocationState state = plenty();
    // A row already marked as a half day starts at 3.75 hours, so its stored hours agree with its
    // marks before the build.
    DayRow row = existingRow(c.day, c.rowHalf, c.rowMarker, c.rowHalf == 1 ? 3.75 : 7.5);
    buildDayRow(row, march(c.day), absence, settings, kBasic, calendar.services(), daysPlan(), state);
    EXPECT_EQ(row.Half_Day, c.wantHalf);
    EXPECT_EQ(row.AM_PM_Marker, text(c.wantMarker));
    EXPECT_EQ(absence.Half_Day_Start, c.wantStart);
    EXPECT_EQ(absence.Half_Day_End, c.wantEnd);
    EXPECT_DOUBLE_EQ(row.Hours, c.wantHours);
    // Each half day counts as 0.5 of a day in both Full_Pay_Ratio and workingDaysLost, and costs
    // its hours times the rate of 10.
    EXPECT_DOUBLE_EQ(row.Full_Pay_Ratio, c.wantHalf == 1 ? 0.5 : 1.0);
    EXPECT_DOUBLE_EQ(state.workingDaysLost, c.wantHalf == 1 ? 0.5 : 1.0);
    EXPECT_EQ(row.Cost, Currency::fromDouble(c.wantHours * 10.0));
}

TEST(DayRowBuilder, SavedAbsenceTakesTheCallersHalfDaySettings)
{
    // When the settings match the absence, a first-day half day takes the PM marker and a last-day
    // one takes AM. On a one-day absence a half-day start gives AM and a half-day end gives PM,
    // and when both are asked the marker is PM with both flags set. A middle day ends whole with
    // the flags left alone. Settings of another type leave the flags, and the row ends whole.
    const HalfDayCase cases[] = {
        {"first day made a half day", 2, 4, 2, "Sick", IsHalfDay, System, 0, "", 0, 0, 1, "PM", 1, 0, 3.75},
        {"first day stays half, marker put right", 2, 4, 2, "Sick", IsHalfDay, System, 1, "AM", 0, 0, 1, "PM", 1, 0,
         3.75},
        {"first day's half day cleared", 2, 4, 2, "Sick", IsNotHalfDay, IsHalfDay, 1, "PM", 1, 0, 0, "", 0, 0, 7.5},
        {"first day left whole", 2, 4, 2, "Sick", System, System, 0, "", 1, 0, 0, "", 0, 0, 7.5},
        {"last day made a half day", 2, 4, 4, "Sick", System, IsHalfDay, 0, "", 0, 0, 1, "AM", 0, 1, 3.75},
        {"last day's half day cleared", 2, 4, 4, "Sick", IsHalfDay, IsNotHalfDay, 1, "AM", 0, 1, 0, "", 0, 0, 7.5},
        {"a middle day is never half", 2, 4, 3, "Sick", IsHalfDay, IsHalfDay, 1, "PM", 1, 1, 0, "", 1, 1, 7.5},
        {"settings for another type leave the flags", 2, 4, 2, "Holiday", IsHalfDay, IsHalfDay, 1, "PM", 1, 0, 0, "",
         1, 0, 7.5},
        // One day.
        {"one day: morning off", 2, 2, 2, "Sick", IsHalfDay, IsNotHalfDay, 0, "", 0, 0, 1, "AM", 1, 0, 3.75},
        {"one day: afternoon off", 2, 2, 2, "Sick", IsNotHalfDay, IsHalfDay, 1, "AM", 1, 0, 1, "PM", 0, 1, 3.75},
        {"one day: both asked, the afternoon marker wins", 2, 2, 2, "Sick", IsHalfDay, IsHalfDay, 0, "", 0, 0, 1,
         "PM", 1, 1, 3.75},
        {"one day: earlier half day cleared", 2, 2, 2, "Sick", System, System, 1, "PM", 0, 1, 0, "", 0, 0, 7.5},
        {"one day: whole day stays whole", 2, 2, 2, "Sick", IsNotHalfDay, IsNotHalfDay, 0, "", 0, 0, 0, "", 0, 0,
         7.5},
    };
    for (const HalfDayCase& c : cases) {
        checkHalfDayCase(c, explicitSettings(c.settingsType, c.firstDay, c.lastDay, c.start, c.end), true);
    }
}

// Without settings for the absence, the row's own mark decides. A half day on the first day sets
// Half_Day_Start and one on the last day sets Half_Day_End. On a single day, PM sets the end flag,
// while AM or no marker sets the start flag. A middle day or a whole day leaves the flags as they
// were.
TEST(DayRowBuilder, OtherwiseTheRowsHalfDayDecidesAndTheAbsenceFollows)
{
    const HalfDayCase cases[] = {
        {"one day, afternoon", 2, 2, 2, "", System, System, 1, "PM", 0, 0, 1, "PM", 0, 1, 3.75},
        {"one day, morning", 2, 2, 2, "", System, System, 1, "AM", 0, 0, 1, "AM", 1, 0, 3.75},
        {"one day, no marker", 2, 2, 2, "", System, System, 1, "", 0, 0, 1, "", 1, 0, 3.75},
        {"first day", 2, 4, 2, "", System, System, 1, "PM", 0, 0, 1, "PM", 1, 0, 3.75},
        {"last day", 2, 4, 4, "", System, System, 1, "AM", 0, 0, 1, "AM", 0, 1, 3.75},
        {"middle day half, flags untouched", 2, 4, 3, "", System, System, 1, "PM", 0, 0, 1, "PM", 0, 0, 3.75},
        {"whole day leaves the flags", 2, 4, 2, "", System, System, 0, "", 1, 0, 0, "", 1, 0, 7.5},
    };
    for (const HalfDayCase& c : cases) {
        // The saved absence without a type given by the caller.
        checkHalfDayCase(c, HalfDaySettings(), true);
        // Another absence: the caller's settings are not its own.
        checkHalfDayCase(c, explicitSettings("Sick", c.firstDay, c.lastDay, IsNotHalfDay, IsNotHalfDay), false);
    }
}

// The flags decide the marks. On one day, the start flag gives AM and the end flag gives PM. The
// first day with the start flag gives PM and the last day with the end flag gives AM. A middle
// day, or a first day without its flag, is cleared to a whole day.
TEST(DayRowBuilder, RebuildHalfDaysMarksDaysFromTheAbsencesFlags)
{
    HalfDaySettings rebuild;
    rebuild.RebuildHalfDays = true;
    const HalfDayCase cases[] = {
        {"one day, half day start", 2, 2, 2, "", System, System, 0, "", 1, 0, 1, "AM", 1, 0, 3.75},
        {"one day, half day end", 2, 2, 2, "", System, System, 0, "", 0, 1, 1, "PM", 0, 1, 3.75},
        {"one day, no flags clears the row", 2, 2, 2, "", System, System, 1, "AM", 0, 0, 0, "", 0, 0, 7.5},
        {"first day", 2, 4, 2, "", System, System, 0, "", 1, 0, 1, "PM", 1, 0, 3.75},
        {"last day", 2, 4, 4, "", System, System, 0, "", 0, 1, 1, "AM", 0, 1, 3.75},
        {"middle day cleared", 2, 4, 3, "", System, System, 1, "PM", 1, 1, 0, "", 1, 1, 7.5},
        {"first day without the flag cleared", 2, 4, 2, "", System, System, 1, "PM", 0, 1, 0, "", 0, 1, 7.5},
    };
    for (const HalfDayCase& c : cases)
        checkHalfDayCase(c, rebuild, true);
}

TEST(DayRowBuilder, RebuildHalfDaysSetsHoursEvenOnARowWhoseWorkingDayIsKept)
{
    // The working day is kept (Null override), so only the rebuild touches the hours.
    HalfDaySettings rebuild;
    rebuild.RebuildHalfDays = true;
    struct Case {
        qint16 halfDayStart;
        double hoursBefore;
        double wantHours;
    };
    // With start flag 0, a stored PM half day at 3.75 goes back to a whole 7.5. With start flag 1,
    // a whole stored day becomes a half at 3.75.
    for (const Case& c : {Case{0, 3.75, 7.5}, Case{1, 7.5, 3.75}}) {
        Calendar calendar = Calendar::weekdays();
        DayAbsence absence = sickness(2, 4);
        absence.legacyRecord = true;
        absence.Half_Day_Start = c.halfDayStart;
        AllocationState state = plenty();
        DayRow row = existingRow(2, c.halfDayStart == 1 ? 0 : 1, c.halfDayStart == 1 ? "" : "PM", c.hoursBefore);
        row.WorkingDay_Overriden = std::nullopt;
        buildDayRow(row, march(2), absence, rebuild, kBasic, calendar.services(), daysPlan(), state);
        EXPECT_DOUBLE_EQ(row.Hours, c.wantHours) << c.halfDayStart;
    }
}

TEST(DayRowBuilder, AHalfDaysHoursAreThoseOfTheMarkedHalf)
{
    HalfDaySettings rebuild;
    rebuild.RebuildHalfDays = true;
    struct Case {
        const char* name;
        int firstDay, lastDay, day;
        HalfDaySettings settings;
        bool saved;
        qint16 halfDayStart, halfDayEnd;
        qint16 rowHalf;
        const char* rowMarker;
        AMorPM wantHalf;
        double wantHours;
    };
    // Sessions give 3:00 in the morning and 4:30 in the afternoon, so the hours show which half
    // was asked for. A first-day half asks for PM, and a last-day half asks for AM. On one day, a
    // half-day start asks for AM and a half-day end asks for PM. For an absence other than the
    // saved one, the stored AM mark on a row is used.
    const Case cases[] = {
        {"whole day", 2, 4, 3, HalfDaySettings(), true, 0, 0, 0, "", AMorPM::Both, 7.5},
        {"first day afternoon", 2, 4, 2, explicitSettings("Sick", 2, 4, IsHalfDay, System), true, 0, 0, 0, "",
         AMorPM::PM, 4.5},
        {"last day morning", 2, 4, 4, explicitSettings("Sick", 2, 4, System, IsHalfDay), true, 0, 0, 0, "",
         AMorPM::AM, 3.0},
        {"one day, half day start: morning", 2, 2, 2, explicitSettings("Sick", 2, 2, IsHalfDay, IsNotHalfDay), true,
         0, 0, 0, "", AMorPM::AM, 3.0},
        {"one day, half day end: afternoon", 2, 2, 2, explicitSettings("Sick", 2, 2, IsNotHalfDay, IsHalfDay), true,
         0, 0, 0, "", AMorPM::PM, 4.5},
        {"one day rebuilt from half day start", 2, 2, 2, rebuild, true, 1, 0, 0, "", AMorPM::AM, 3.0},
        {"one day rebuilt from half day end", 2, 2, 2, rebuild, true, 0, 1, 0, "", AMorPM::PM, 4.5},
        {"first day rebuilt", 2, 4, 2, rebuild, true, 1, 0, 0, "", AMorPM::PM, 4.5},
        {"another absence's marked row", 2, 4, 3, HalfDaySettings(), false, 0, 0, 1, "AM", AMorPM::AM, 3.0},
    };
    for (const Case& c : cases) {
        Calendar calendar = Calendar::weekdays();
        for (int day = 2; day <= 4; ++day)
            calendar.sessions(day, "7:30", "3:00", "4:30");
        DayAbsence absence = sickness(c.firstDay, c.lastDay);
        absence.isSavedAbsence = c.saved;
        absence.Half_Day_Start = c.halfDayStart;
        absence.Half_Day_End = c.halfDayEnd;
        AllocationState state = plenty();
        // The stored hours of 1.0 match none of the session answers, so the checked hours must
        // have been worked out again.
        DayRow row = existingRow(c.day, c.rowHalf, c.rowMarker, 1.0);
        buildDayRow(row, march(c.day), absence, c.settings, kBasic, calendar.services(), daysPlan(), state);
        const HoursQuestion* q = calendar.lastAskedOn(c.day);
        ASSERT_NE(q, nullptr) << c.name;
        EXPECT_EQ(q->half, c.wantHalf) << c.name;
        EXPECT_DOUBLE_EQ(row.Hours, c.wantHours) << c.name;
        EXPECT_EQ(row.Cost, Currency::fromDouble(c.wantHours * 10.0)) << c.name;
        EXPECT_DOUBLE_EQ(row.Full_Pay_Ratio, c.wantHalf == AMorPM::Both ? 1.0 : 0.5) << c.name;
    }
}

TEST(DayRowBuilder, WaitingAndExcludedMarksFollowTheAllocation)
{
    // Rows from an earlier calculation: day 2 was a waiting day, day 3 excluded.
    // The sickness no longer has waiting days or exclusions; marks set by hand stay.
    struct Case {
        const char* name;
        std::optional<qint16> waitingDay, waitingOverriden, excludedDay, excludedOverriden;
        qint16 wantWaiting, wantExcluded, wantPayType;
    };
    // Marks that were not set by hand are recomputed and cleared, because this sickness has no
    // waiting days or exclusions, and the row pays type 0. Marks set by hand survive and give pay
    // type 3.
    const Case cases[] = {
        {"stale waiting day", 1, 0, 0, 0, 0, 0, 0},
        {"stale excluded day", 0, 0, 1, 0, 0, 0, 0},
        {"waiting day set by hand", 1, 1, 0, 0, 1, 0, 3},
        {"excluded day set by hand", 0, 0, 1, 1, 0, 1, 3},
    };
    for (const Case& c : cases) {
        Calendar calendar = Calendar::weekdays();
        calendar.sessions(2, "7:30");
        DayAbsence absence = sickness(2, 4);
        AllocationState state = plenty();
        DayRow row = existingRow(2);
        row.Waiting_Day = c.waitingDay;
        row.WaitingDay_Overriden = c.waitingOverriden;
        row.Excluded_Day = c.excludedDay;
        row.ExcludedDay_Overriden = c.excludedOverriden;
        buildDayRow(row, march(2), absence, HalfDaySettings(), kBasic, calendar.services(), daysPlan(), state);
        EXPECT_EQ(row.Waiting_Day, std::optional<qint16>(c.wantWaiting)) << c.name;
        EXPECT_EQ(row.Excluded_Day, std::optional<qint16>(c.wantExcluded)) << c.name;
        EXPECT_EQ(row.OSP_Pay_Type, c.wantPayType) << c.name;
    }
}

} // namespace
} // namespace osp
