/*
 * Formats benchmark figures and reads this process's memory from Linux's /proc files, giving 0
 * when they cannot be read.
 */
#include "figures.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace osp::bench {

QString Figures::line() const
{
    QStringList parts;
    // Pairs are joined in insertion order, as "a=1 b=2".
    for (const auto& [key, value] : items_)
        parts << key + QLatin1Char('=') + value;
    return parts.join(QLatin1Char(' '));
}

QString Figures::value(const QString& key) const
{
    for (const auto& [k, v] : items_)
        if (k == key)
            return v;
    return QString();
}

void say(const QString& line)
{
    QTextStream out(stdout);
    out << line << '\n';
    out.flush();
}

namespace {

// Finds the line that starts with field: "VmHWM:   123456 kB" gives 123456. Gives 0 when the file
// or the line is missing.
long statusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray name(field);
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

} // namespace

long peakRssKb() { return statusKb("VmHWM:"); }

long currentRssKb() { return statusKb("VmRSS:"); }

bool restartPeakRss()
{
    // Writing 5 resets the peak to the present size (Linux 4.0 and later).
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

double quantile(std::vector<double> values, double q)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // Nearest rank: five values with q = 0.5 give rank ceil(2.5) = 3, the third smallest. q = 0 is
    // clamped to the smallest.
    const auto rank = std::size_t(std::ceil(q * double(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

QString humanSeconds(double seconds)
{
    // 0.0042 gives "4.20 ms"; 1 and above show seconds.
    if (seconds < 1.0)
        return QStringLiteral("%1 ms").arg(seconds * 1000.0, 0, 'f', 2);
    return QStringLiteral("%1 s").arg(seconds, 0, 'f', 2);
}

} // namespace osp::bench
