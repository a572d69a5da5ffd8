#pragma once

#include <QDate>
#include <QList>

namespace osp::bench {

// The bank holidays of England and Wales in a year, substitute days and the
// one-off days of 2011, 2012, 2020, 2022 and 2023 included.
QList<QDate> englandBankHolidays(int year);

} // namespace osp::bench
