#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <vector>

namespace osp::bench {

// The figures of a run, in the order they were added; printed last as one line
// of key=value pairs for scripts.
class Figures {
public:
    void add(const QString& key, const QString& value) { items_.append({key, value}); }
    void add(const QString& key, long long value) { add(key, QString::number(value)); }
    void add(const QString& key, int value) { add(key, QString::number(value)); }
    void add(const QString& key, long value) { add(key, QString::number(value)); }
    void add(const QString& key, double value, int decimals) { add(key, QString::number(value, 'f', decimals)); }
    QString line() const;
    // The value of a key, "" when there is none.
    QString value(const QString& key) const;

private:
    QList<QPair<QString, QString>> items_;
};

// Prints one line to standard output at once (runs are long; show progress).
void say(const QString& line);

// Peak resident memory of this process in KiB (VmHWM), 0 when unknown.
long peakRssKb();
long currentRssKb();
// Makes the peak start again from the present size, so that a later peakRssKb()
// is the peak of what ran in between. False where the system cannot.
bool restartPeakRss();
// The q-th quantile (0..1) of the values, nearest rank; 0 for none.
double quantile(std::vector<double> values, double q);
// "12.3 s", "4.5 ms" for a human reader.
QString humanSeconds(double seconds);

} // namespace osp::bench
