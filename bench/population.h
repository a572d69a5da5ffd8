#pragma once

#include "util/oadate.h"

#include <QString>
#include <QtGlobal>
#include <random>

namespace osp {
class ClsServerExe;
}

namespace osp::bench {

// A seeded source of choices: the same seed gives the same population on every
// machine (the raw engine output is used, never a library distribution).
class Choices {
public:
    explicit Choices(quint32 seed) : engine_(seed) {}
    int below(int n) { return n <= 1 ? 0 : int(engine_() % quint32(n)); }
    bool percent(int p) { return below(100) < p; }

private:
    std::mt19937 engine_;
};

// The plans every generated employee is put on.
struct BenchPlans {
    qint32 leaveId = 0; // "Annual leave": fixed year, type Holiday
    qint32 sickId = 0;  // "Sick pay": rolling year, type Sick
};

struct PopulationSpec {
    int employees = 0;
    int firstYear = 0; // absences run from 1 January of the first year
    int lastYear = 0;  // to 31 December of the last
    quint32 seed = 1;
    qint32 firstId = 1;
    // Long-serving employees who stay throughout, each with at least one long
    // sickness a year: histories for timing saves.
    bool fullHistory = false;
};

struct PopulationCounts {
    int employees = 0;
    long absences = 0;
    long halfDays = 0;
    long linkedSicknesses = 0; // sicknesses starting within a week of the previous one
    long overrideDays = 0;
    long careerChanges = 0;
};

// Working patterns (full and part time) and their working dates, the public
// holiday plan with the bank holidays of England and Wales, and the two absence
// plans with their service bands. Once per database, before any employee.
bool setUpReferenceData(ClsServerExe& server, int firstYear, int lastYear, BenchPlans* plans, QString* why);

// Employees in the host's tables (record, job, yearly rates, now and then a
// change of pattern), their plan assignments, about six absences a year each of
// mixed types and lengths (half days, linked sicknesses, long sicknesses, unpaid,
// full-pay and excluded ones) and some employees' override days. Written in
// chunks of employees, each chunk in one transaction.
bool addEmployees(ClsServerExe& server, const BenchPlans& plans, const PopulationSpec& spec, PopulationCounts* counts,
                  QString* why);

// Hand-sets about permille/1000 of the working days among the daily rows (a
// changed Hours with Hours_Overriden set), as payroll clerks do after a first
// calculation. Returns the rows changed, or -1.
long handSetDailyRows(ClsServerExe& server, quint32 seed, int permille, QString* why);

} // namespace osp::bench
