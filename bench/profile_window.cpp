#include "profile_window.h"

#include <QByteArray>
#include <QFile>

namespace {

QByteArray fifoPath(const char* variable) { return qgetenv(variable); }

} // namespace

ProfileWindow::ProfileWindow() : active_(!fifoPath("OSP_BENCH_PERF_CTL").isEmpty())
{
    if (active_)
        send("enable\n");
}

ProfileWindow::~ProfileWindow()
{
    if (active_)
        send("disable\n");
}

void ProfileWindow::send(const char* command)
{
    QFile control(QString::fromLocal8Bit(fifoPath("OSP_BENCH_PERF_CTL")));
    if (!control.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    control.write(command);
    control.close();
    // The profiler acknowledges once the change took effect, so no sample is lost or stray.
    const QByteArray ackPath = fifoPath("OSP_BENCH_PERF_ACK");
    if (ackPath.isEmpty())
        return;
    QFile ack(QString::fromLocal8Bit(ackPath));
    // The answer is "ack\n"; asking for more would wait for a writer that keeps the fifo open.
    if (ack.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        ack.read(4);
}
