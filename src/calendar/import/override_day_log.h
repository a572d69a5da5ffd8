#pragma once

#include "util/oadate.h"

#include <QString>
#include <vector>

namespace osp {

enum class OverrideRunKind { Import, Removal };

// Result texts of the log lines; each carries its own leading and trailing comma.
namespace OverrideResult {
inline const QString ImportedSuccessfully = QStringLiteral(",Imported Successfully,");
inline const QString ImportTypeInvalid = QStringLiteral(",Overide 'Type' invalid most be 1 or 0,");
inline const QString ImportDateInvalid = QStringLiteral(",Overide 'WhichDate' is not a valid date,");
inline const QString ImportEmployeeInvalid = QStringLiteral(",Overide 'MasterId' not valid at 'WhichDate',");
inline const QString DeletedSuccessfully = QStringLiteral(",Deleted Successfully,");
inline const QString RemovalDateInvalid = QStringLiteral(",'WhichDate' is not a valid date,");
inline const QString RemovalNotFound = QStringLiteral(",A Matching entry could not be found,");
// A line that was good but whose change the database refused, so that nothing
// of the run was kept.
inline const QString ImportNotStored = QStringLiteral(",Not Imported - the database could not be updated,");
inline const QString RemovalNotStored = QStringLiteral(",Not Deleted - the database could not be updated,");
} // namespace OverrideResult

// The outcome of every data line of one run, rendered as the log text.
class OverrideDayLog {
public:
    struct Entry {
        int lineNumber = 0;
        // The separator after the file path is " ," for a line that failed on its
        // employee (import) or found nothing to delete (removal), "," otherwise.
        bool spacedSeparator = false;
        QString result;
        QString whichDate;
        QString masterId;
        QString type;
    };

    OverrideDayLog(OverrideRunKind kind, const QString& inputFile);

    void add(const Entry& entry) { entries_.push_back(entry); }
    std::vector<Entry>& entries() { return entries_; }
    const std::vector<Entry>& entries() const { return entries_; }

    // The header line and one line per entry, joined by CR LF; the last line is
    // ended by WriteLogFile.
    QString text() const;

private:
    OverrideRunKind kind_;
    QString inputFile_;
    std::vector<Entry> entries_;
};

// "ImportOverrides_DDMMYYYY.log" or "RemoveOverrides_DDMMYYYY.log" in the folder
// of the input file.
QString overrideLogPath(const QString& inputFile, OverrideRunKind kind, OADate today);

// Writes the text and a line end as Windows-1252 text, appending or replacing
// the file. A file the call creates or replaces is readable by its owner only.
// A symbolic link (or anything but a plain file) at the path is refused.
// False on any failure; nothing is thrown.
bool WriteLogFile(const QString& path, const QString& text, bool append);

} // namespace osp
