#pragma once

#include "util/oadate.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace osp::cli {

// A command's arguments: positional words, "--name value" options and "--flag"
// switches. Only the names a command declares are accepted.
class Args {
public:
    // valueOptions take a value; flags do not. False with why on anything else.
    bool parse(const QStringList& words, const QStringList& valueOptions, const QStringList& flags, QString* why);

    const QStringList& positional() const { return positional_; }
    bool has(const QString& name) const { return values_.contains(name) || flags_.contains(name); }
    QString value(const QString& name) const { return values_.value(name); }

    // Typed readers; false with why when the option is missing (and required) or malformed.
    bool text(const QString& name, QString* out, QString* why, bool required = true) const;
    bool number(const QString& name, qint32* out, QString* why, bool required = true) const;
    bool date(const QString& name, OADate* out, QString* why, bool required = true) const;

private:
    QStringList positional_;
    QMap<QString, QString> values_;
    QSet<QString> flags_;
};

} // namespace osp::cli
