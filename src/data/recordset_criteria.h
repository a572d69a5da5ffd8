#pragma once

#include "data/recordset.h"

#include <QString>
#include <memory>
#include <vector>

namespace osp {

// The criteria of record set filters and finds: clauses "Field op value" joined
// by AND / OR (AND binding tighter) with parentheses. Operators < > <= >= <> =
// and LIKE (with * or % as wildcards); values 'text' ('' for an apostrophe),
// #date#, numbers, True, False and Null. Texts compare without regard to case;
// a Null field meets only "= Null".
class RecordCriteria {
public:
    RecordCriteria();
    ~RecordCriteria();
    RecordCriteria(const RecordCriteria&);
    RecordCriteria& operator=(const RecordCriteria&);

    // Reads the text against the given fields. With singleClause only one clause
    // is accepted (as a find takes). False, and *out untouched, on bad text or an
    // unknown field; an empty text gives criteria that every row meets.
    static bool parse(const QString& text, const std::vector<FieldInfo>& fields, bool singleClause,
                      RecordCriteria* out);

    bool isEmpty() const;
    bool matches(const std::vector<Value>& values) const;

    struct Node;

private:
    std::shared_ptr<const Node> root_;
};

} // namespace osp
