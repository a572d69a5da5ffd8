/*
 * Keeps one "today" source for the whole process in a function-local static. kitToday uses the
 * machine's date while no source is set. ScopedTodaySource swaps a source in and puts the previous
 * one back.
 */
#include "ui/kit/today_source.h"

namespace osp::ui {
namespace {

TodaySource& installed()
{
    static TodaySource source;
    return source;
}

} // namespace

void setTodaySource(TodaySource source) { installed() = std::move(source); }

OADate kitToday()
{
    const TodaySource& source = installed();
    return source ? source().dateOnly() : OADate::today();
}

ScopedTodaySource::ScopedTodaySource(TodaySource source) : previous_(installed())
{
    installed() = std::move(source);
}

ScopedTodaySource::~ScopedTodaySource() { installed() = std::move(previous_); }

} // namespace osp::ui
