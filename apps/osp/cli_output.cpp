/*
 * Gives the command-line tool one shared standard-output stream, a one-line error reporter and a
 * printer that lays a record set out as a column-aligned table.
 */
#include "cli_output.h"

#include "data/schema_catalog.h"
#include "reference_host/scenario/scenario_output.h"

#include <QJsonValue>

namespace osp::cli {

QTextStream& out()
{
    // The stream is built on the first call and shared by every later one.
    static QTextStream stream(stdout);
    return stream;
}

int fail(const QString& message)
{
    // Standard output is flushed first, so pending table text comes out before the error line.
    out().flush();
    QTextStream(stderr) << "osp: " << QString(message).replace(QLatin1Char('\n'), QLatin1Char(' ')) << Qt::endl;
    return 2;
}

void printRows(Recordset& rs, const QStringList& wanted)
{
    // A first pass over the rows formats every cell and widens each column to its longest text,
    // header included.
    const QStringList columns = wanted.isEmpty() ? rs.fieldNames() : wanted;
    QList<QStringList> cells;
    QList<int> widths;
    for (const QString& c : columns)
        widths << int(c.size());
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
        QStringList line;
        for (int i = 0; i < columns.size(); ++i) {
            // Columns are looked up with no table name. An unknown column is formatted with the
            // Unknown kind.
            const ColumnDef* def = SchemaCatalog::instance().column(QString(), columns.at(i));
            const QJsonValue v = refhost::scenario::jsonValue(rs.value(columns.at(i)), def ? def->kind : ColumnKind::Unknown);
            // Null prints as empty; numbers go through QString::number, so 2.50 prints as 2.5.
            const QString text = v.isNull() ? QString() : v.isDouble() ? QString::number(v.toDouble()) : v.toString();
            line << text;
            widths[i] = qMax(widths[i], int(text.size()));
        }
        cells << line;
    }
    auto print = [&](const QStringList& line) {
        QStringList padded;
        for (int i = 0; i < line.size(); ++i)
            padded << line.at(i).leftJustified(widths.at(i));
        // Cells are padded to their column width and joined by two spaces; trimming drops the
        // trailing padding of the last column.
        out() << padded.join(QStringLiteral("  ")).trimmed() << '\n';
    };
    print(columns);
    for (const QStringList& line : cells)
        print(line);
    out().flush();
}

} // namespace osp::cli
