#include "data/sql_text.h"

#include <gtest/gtest.h>

using namespace osp;

// Which texts the data server may run through a database's own library: one
// data statement, never a second one hidden after a ';' nor a change of tables.
TEST(SingleDataStatement, TellsOneDataStatementFromAnythingElse)
{
    struct Case {
        const char* sql;
        bool single;
    };
    const Case cases[] = {
        {"SELECT * FROM T WHERE Id = ?", true},
        {"  select 1 ;  ", true},
        {"INSERT INTO T (A) VALUES (?)", true},
        {"UPDATE T SET A = ? WHERE Id = ?", true},
        {"DELETE FROM T WHERE Id = ?", true},
        {"SELECT 1; DELETE FROM T", false},
        {"SELECT 'a;b' FROM T", false},
        {"CREATE TABLE T (A INTEGER)", false},
        {"ALTER TABLE T ADD COLUMN B INTEGER", false},
        {"BEGIN", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isSingleDataStatement(QString::fromLatin1(c.sql)), c.single) << c.sql;
}
