#pragma once

#include "data/recordset.h"
#include "util/oadate.h"

#include <QString>
#include <vector>

namespace osp::ui {

// One record of the time line: its span on the date axis and its lane (records
// that overlap go on different lanes).
struct TimeLineItem {
    Recordset::Bookmark bookmark = -1;
    OADate start;
    OADate end;        // the last day; equal to start for a one-day record
    bool openEnded = false;
    QString label;
    int lane = 0;
};

// The visible rows of the record set with a start date, in start order, laid on
// lanes. A row without an end date runs to `openEndsAt` (or its start when that
// is earlier). Reads the rows without moving the cursor.
std::vector<TimeLineItem> layoutTimeLine(const Recordset& rs, const QString& labelField, const QString& startField,
                                         const QString& endField, OADate openEndsAt);

int laneCount(const std::vector<TimeLineItem>& items);

// The axis: from the first day shown to the last, whole months around the items
// and the marked date.
struct TimeLineAxis {
    OADate first;
    OADate last;
    long days() const { return last - first + 1; }
    // The x of the start of a day within a strip of the width.
    double xOf(OADate date, double width) const;
};
TimeLineAxis timeLineAxis(const std::vector<TimeLineItem>& items, OADate marked);

} // namespace osp::ui
