/*
 * Adapts a record set to a Qt table model. The columns are either every field or a chosen list of
 * field names, and each has a display kind taken from the schema catalog or else from the field's
 * value type. data renders values by kind (dates, money with thousands separators, numbers with at
 * most two decimals, flags as check states). setData converts an edit back into a Value and writes
 * it through setBookmark, setValue and Update. Changing the columns or the record set resets the
 * model and rebuilds fields_ and kinds_, which are parallel and indexed by view column.
 */
#include "ui/kit/recordset_table_model.h"

#include "data/schema_catalog.h"

#include <QDate>

namespace osp::ui {
namespace {

// Number kinds are right-aligned in data.
bool isNumberKind(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Identity:
    case ColumnKind::Integer:
    case ColumnKind::SmallInt:
    case ColumnKind::Double:
    case ColumnKind::Single:
    case ColumnKind::Currency:
        return true;
    default:
        return false;
    }
}

// The fallback when the schema gives no usable kind: Integer maps to SmallInt, Long to Integer,
// and unlisted types to Text.
ColumnKind kindOfType(ValueType type)
{
    switch (type) {
    case ValueType::Boolean:
        return ColumnKind::Flag;
    case ValueType::Integer:
        return ColumnKind::SmallInt;
    case ValueType::Long:
        return ColumnKind::Integer;
    case ValueType::Single:
        return ColumnKind::Single;
    case ValueType::Double:
        return ColumnKind::Double;
    case ValueType::Currency:
        return ColumnKind::Currency;
    case ValueType::Date:
        return ColumnKind::Date;
    default:
        return ColumnKind::Text;
    }
}

QString numberText(double value)
{
    // Amounts are days, hours or percentages: two decimals at most, no trailing zeros.
    QString text = QString::number(value, 'f', 2);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

} // namespace

QString moneyText(Currency amount)
{
    // Commas are inserted from right to left, so earlier positions stay valid. Example: -1234567.5
    // gives "1234567.50" without its sign, then "1234,567.50", then "1,234,567.50", and the sign
    // is put back.
    QString text = amount.toFixed(2);
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    for (qsizetype i = (point < 0 ? text.size() : point) - 3; i > 0; i -= 3)
        text.insert(i, QLatin1Char(','));
    return negative ? QLatin1Char('-') + text : text;
}

QString displayText(const Value& value, ColumnKind kind)
{
    // An empty or null value shows blank for every kind.
    if (value.isEmptyOrNull())
        return QString();
    switch (kind) {
    // A flag shows no text; its state comes through CheckStateRole.
    case ColumnKind::Flag:
        return QString();
    case ColumnKind::Date:
    case ColumnKind::DateTime: {
        const OADate date = value.toDate();
        // A Date column whose serial differs from its day() is shown with hours and minutes, like
        // a DateTime.
        const bool hasTime = date.serial() != double(date.day());
        if (kind == ColumnKind::DateTime || hasTime)
            return formatShortDate(date) + QLatin1Char(' ') + formatHoursMinutes(date);
        return formatShortDate(date);
    }
    case ColumnKind::Currency:
        return moneyText(value.toCurrency());
    case ColumnKind::Double:
    case ColumnKind::Single:
        return numberText(value.toDouble());
    default:
        return value.toString();
    }
}

RecordsetTableModel::RecordsetTableModel(RecordsetPtr recordset, Mode mode, QObject* parent)
    : QAbstractTableModel(parent), recordset_(std::move(recordset)), mode_(mode)
{
    // No reset is needed here because no view can be attached yet.
    rebuildColumns();
}

void RecordsetTableModel::setColumns(const QStringList& fieldNames)
{
    beginResetModel();
    // An empty list means every field.
    chosen_ = fieldNames;
    rebuildColumns();
    endResetModel();
}

void RecordsetTableModel::setRecordset(RecordsetPtr recordset)
{
    beginResetModel();
    recordset_ = std::move(recordset);
    rebuildColumns();
    endResetModel();
}

// Keeps the columns and re-reads the rows, for when the record set's rows changed.
void RecordsetTableModel::refresh()
{
    beginResetModel();
    endResetModel();
}

void RecordsetTableModel::rebuildColumns()
{
    fields_.clear();
    kinds_.clear();
    // Without a record set the model has no columns.
    if (!recordset_)
        return;
    if (chosen_.isEmpty()) {
        for (int i = 0; i < recordset_->FieldCount(); ++i)
            fields_.push_back(i);
    } else {
        for (const QString& name : chosen_) {
            // Names not found are skipped, so there can be fewer columns than chosen names; the
            // order follows chosen_.
            const int i = recordset_->fieldIndex(name);
            if (i >= 0)
                fields_.push_back(i);
        }
    }
    for (int field : fields_)
        kinds_.push_back(kindOfField(field));
}

ColumnKind RecordsetTableModel::kindOfField(int field) const
{
    const FieldInfo& info = recordset_->field(field);
    const SchemaCatalog& catalog = SchemaCatalog::instance();
    // Resolution order: the source table's column definition, then the kind the catalog gives for
    // the name alone, then the field's value type.
    ColumnKind kind = ColumnKind::Unknown;
    if (!recordset_->sourceTable().isEmpty())
        if (const ColumnDef* column = catalog.column(recordset_->sourceTable(), info.name))
            kind = column->kind;
    if (kind == ColumnKind::Unknown)
        kind = catalog.unambiguousKind(info.name);
    // The schema's kind counts only where the field still carries that kind of value.
    if (kind == ColumnKind::Unknown || valueTypeFor(kind) != info.type)
        kind = kindOfType(info.type);
    return kind;
}

int RecordsetTableModel::fieldAt(int column) const
{
    // Gives -1 outside the columns, which data, headerData, flags and setData treat as no field.
    return column >= 0 && column < int(fields_.size()) ? fields_[size_t(column)] : -1;
}

ColumnKind RecordsetTableModel::kindAt(int column) const
{
    return column >= 0 && column < int(kinds_.size()) ? kinds_[size_t(column)] : ColumnKind::Unknown;
}

int RecordsetTableModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent has no rows.
    return parent.isValid() || !recordset_ ? 0 : recordset_->visibleRowCount();
}

int RecordsetTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(fields_.size());
}

QVariant RecordsetTableModel::data(const QModelIndex& index, int role) const
{
    const int field = fieldAt(index.column());
    if (!recordset_ || field < 0 || index.row() < 0 || index.row() >= rowCount())
        return QVariant();
    const ColumnKind kind = kindAt(index.column());
    const Value value = recordset_->valueAt(index.row(), field);
    switch (role) {
    case Qt::DisplayRole:
        return displayText(value, kind);
    case Qt::EditRole:
        // Dates are edited as QDate, with an invalid QDate when empty; money is edited as plain
        // text.
        if (kind == ColumnKind::Date || kind == ColumnKind::DateTime)
            return value.isEmptyOrNull() ? QVariant(QDate()) : QVariant(value.toDate().toQDate());
        if (kind == ColumnKind::Currency)
            return value.isEmptyOrNull() ? QString() : value.toCurrency().toString();
        return value.isEmptyOrNull() ? QVariant() : value.toVariant();
    case Qt::CheckStateRole:
        if (kind == ColumnKind::Flag)
            return value.flag() ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    case Qt::TextAlignmentRole:
        return isNumberKind(kind) ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                  : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant RecordsetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    const int field = fieldAt(section);
    if (field < 0)
        return QVariant();
    // Underscores in field names are shown as spaces.
    return QString(recordset_->field(field).name).replace(QLatin1Char('_'), QLatin1Char(' '));
}

Qt::ItemFlags RecordsetTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    const int field = fieldAt(index.column());
    // The field < 0 test comes first. fields_ is empty without a record set, so recordset_ is read
    // only when it exists.
    if (field < 0 || mode_ == Mode::ReadOnly || recordset_->isReadOnly() || recordset_->field(field).readOnly)
        return result;
    if (kindAt(index.column()) == ColumnKind::Flag)
        return result | Qt::ItemIsUserCheckable;
    return result | Qt::ItemIsEditable;
}

bool RecordsetTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const Qt::ItemFlags allowed = flags(index);
    const int field = fieldAt(index.column());
    // Uses flags(), so every read-only rule applies to writes too.
    if (field < 0 || !(allowed & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    const ColumnKind kind = kindAt(index.column());

    Value written;
    if (kind == ColumnKind::Flag) {
        if (role != Qt::CheckStateRole && role != Qt::EditRole)
            return false;
        // The check role compares with Qt::Checked; the edit role uses the variant's truth.
        const bool set = role == Qt::CheckStateRole ? value.toInt() == Qt::Checked : value.toBool();
        // Boolean fields get a bool; any other field type gets the integer -1 for true or 0 for
        // false.
        written = recordset_->field(field).type == ValueType::Boolean ? Value(set) : Value::integer(set ? -1 : 0);
    } else {
        if (role != Qt::EditRole)
            return false;
        // An invalid variant, blank text or an invalid date is written as null.
        if (!value.isValid() || (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
            || (value.typeId() == QMetaType::QDate && !value.toDate().isValid())) {
            written = Value::null();
        } else if (kind == ColumnKind::Date || kind == ColumnKind::DateTime) {
            OADate date;
            if (value.typeId() == QMetaType::QDate)
                date = OADate::fromQDate(value.toDate());
            else if (value.typeId() == QMetaType::QDateTime)
                date = OADate::fromQDateTime(value.toDateTime());
            else if (!parseDateText(value.toString().trimmed(), &date))
                return false;
            written = Value(date);
        } else if (kind == ColumnKind::Currency) {
            Currency amount;
            // Commas are removed so text shown by moneyText, such as "1,234.50", parses back.
            if (!Currency::parse(value.toString().trimmed().remove(QLatin1Char(',')), &amount))
                return false;
            written = Value(amount);
        } else {
            written = Value::fromVariant(value);
        }
    }

    // The row count and bookmark are taken before the write, so a moved or filtered-out row can be
    // detected after it.
    const int rowsBefore = rowCount();
    const Recordset::Bookmark row = recordset_->bookmarkAt(index.row());
    // The record set is positioned on the edited row before the value is set.
    if (!recordset_->setBookmark(row))
        return false;
    if (!recordset_->setValue(field, written)) {
        // A failed setValue cancels the pending update rather than leaving it on the record set.
        recordset_->CancelUpdate();
        return false;
    }
    if (!recordset_->Update())
        return false;
    // When the row count and the bookmark at this row are unchanged, only this row's cells are
    // signalled; otherwise the whole model is reset.
    if (rowCount() == rowsBefore && recordset_->bookmarkAt(index.row()) == row)
        Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    else
        refresh(); // the row moved (sort) or left the filter
    return true;
}

} // namespace osp::ui
