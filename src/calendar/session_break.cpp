/*
 * Reads a break's type name lazily, and keeps the 1-based, optionally keyed collection of breaks
 * with its overlap check.
 */
#include "calendar/session_break.h"

#include "data/cls_server_exe.h"

namespace osp {

QString clsSessionBreak::BreakTypeName() const
{
    if (breakTypeName_)
        return *breakTypeName_;
    ClsServerExe* server = server_;
    // Without a server, or when the row is missing or unreadable, "" is returned but not kept, so
    // a later call asks again.
    if (!server)
        return QString();
    const Result<RecordsetPtr> rs =
        server->fetch(QStringLiteral("SELECT Break_Type FROM REF_SHIFT_BREAK_TYPES WHERE Ndx = ?"), {Value(int(breakTypeId_))});
    if (!rs || rs.value()->EOF_())
        return QString();
    breakTypeName_ = rs.value()->value(QStringLiteral("Break_Type")).toString();
    return *breakTypeName_;
}

void clsSessionBreak::setBreakTypeId(qint32 value)
{
    // A name read for another type no longer applies.
    if (value != breakTypeId_)
        breakTypeName_.reset();
    breakTypeId_ = value;
}

SessionBreakPtr clsSessionBreaks::Add(const SessionBreakPtr& cNewSessionBreak, const QString& sKey)
{
    if (!cNewSessionBreak || !items_.add(cNewSessionBreak, sKey))
        return nullptr;
    return cNewSessionBreak;
}

SessionBreakPtr clsSessionBreaks::Item(const Value& vntIndexKey) const
{
    // A string value is a key; any other value is read as a 1-based position.
    if (vntIndexKey.type() == ValueType::String)
        return items_.Item(vntIndexKey.toString());
    return items_.Item(int(vntIndexKey.toLong()));
}

bool clsSessionBreaks::Remove(const QString& key)
{
    const SessionBreakPtr target = items_.Item(key);
    if (!target)
        return false;
    // The key finds the break, then its 1-based position is found by identity, since removal goes
    // by position.
    int position = 1;
    for (const SessionBreakPtr& b : items_) {
        if (b == target)
            return items_.Remove(position);
        ++position;
    }
    return false;
}

bool clsSessionBreaks::ValidateBreaks() const
{
    for (const SessionBreakPtr& a : items_) {
        for (const SessionBreakPtr& b : items_) {
            if (a == b || a->DefaultID() != b->DefaultID())
                continue;
            // Times compare as text, so "9:00" sorts after "10:00".
            if (a->BreakStartTime() < b->BreakEndTime() && a->BreakEndTime() > b->BreakStartTime())
                return false;
        }
    }
    return true;
}

} // namespace osp
