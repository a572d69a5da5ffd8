/*
 * Splits a command's words into positional words, value options and flags, accepting only the
 * names the command declares. The typed readers then serve the stored values, so parse must run
 * first. An absent optional option reads as true, and out is left untouched.
 */
#include "cli_args.h"

#include "reference_host/scenario/scenario_values.h"

#include <QJsonValue>

namespace osp::cli {

bool Args::parse(const QStringList& words, const QStringList& valueOptions, const QStringList& flags, QString* why)
{
    for (int i = 0; i < words.size(); ++i) {
        const QString& word = words.at(i);
        // Any word without a leading "--" is positional, including one like "-x".
        if (!word.startsWith(QLatin1String("--"))) {
            positional_ << word;
            continue;
        }
        const QString name = word.mid(2);
        // Flags are checked first, so a name in both lists counts as a flag.
        if (flags.contains(name)) {
            flags_.insert(name);
        } else if (valueOptions.contains(name)) {
            if (i + 1 >= words.size()) {
                *why = QStringLiteral("%1 needs a value").arg(word);
                return false;
            }
            // The next word is taken as the value even when it starts with "--". When an option is
            // repeated, the last value wins.
            values_.insert(name, words.at(++i));
        } else {
            *why = QStringLiteral("unknown option %1").arg(word);
            return false;
        }
    }
    return true;
}

bool Args::text(const QString& name, QString* out, QString* why, bool required) const
{
    if (!values_.contains(name)) {
        if (required)
            *why = QStringLiteral("--%1 is needed").arg(name);
        return !required;
    }
    *out = values_.value(name);
    return true;
}

bool Args::number(const QString& name, qint32* out, QString* why, bool required) const
{
    if (!values_.contains(name)) {
        if (required)
            *why = QStringLiteral("--%1 is needed").arg(name);
        return !required;
    }
    bool ok = false;
    // toInt reads base 10 and fails on an empty value, on "12a" or on anything outside qint32; out
    // is then left unchanged.
    const qint32 n = values_.value(name).toInt(&ok);
    if (!ok) {
        *why = QStringLiteral("--%1: \"%2\" is not a whole number").arg(name, values_.value(name));
        return false;
    }
    *out = n;
    return true;
}

bool Args::date(const QString& name, OADate* out, QString* why, bool required) const
{
    if (!values_.contains(name)) {
        if (required)
            *why = QStringLiteral("--%1 is needed").arg(name);
        return !required;
    }
    QString problem;
    // The value is handed to the scenario date reader as a JSON string, and its problem text is
    // prefixed with the option name.
    if (!refhost::scenario::isoDate(QJsonValue(values_.value(name)), out, &problem)) {
        *why = QStringLiteral("--%1: %2").arg(name, problem);
        return false;
    }
    return true;
}

} // namespace osp::cli
