#pragma once

#include <QString>

namespace osp::ui {

// The host's summary statement is run only when it is one SELECT: comments and
// quoted texts aside, it starts with SELECT (or WITH) and holds no second
// statement (a ";" may only end it). Anything else is refused before it reaches
// the database.
bool isSingleSelect(const QString& sql);
// The statement without a final ";" and surrounding blanks.
QString trimmedStatement(const QString& sql);

inline const QString kRefusedSqlMessage = QStringLiteral(
    "The absence summary was not loaded: the statement the host supplied is not a single SELECT statement, "
    "and only a single SELECT is run.");

} // namespace osp::ui
