// osp-desktop: the component's screens in a desktop host over the reference host.
#include "desktop_options.h"
#include "desktop_session.h"
#include "main_window.h"
#include "screenshots.h"
#include "ui/services/gui_prompt_service.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {

// Converts to the local 8-bit encoding and flushes at once, so the text appears even if the
// process exits right after.
void printTo(FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// The offscreen platform reports what it cannot do for windows (no window
// manager to size them); a picture run asks none of that of it.
void quietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // A null category becomes an empty string, so the prefix test below also works for messages
    // without one.
    const QLatin1String category(context.category ? context.category : "");
    // Platform-plugin messages are dropped unless fatal; everything else is formatted as Qt would
    // format it and written to stderr.
    if (type != QtFatalMsg && (category.startsWith(QLatin1String("qt.qpa"))
                               || message.contains(QLatin1String("This plugin does not support"))))
        return;
    printTo(stderr, qFormatLogMessage(type, context, message) + QLatin1Char('\n'));
}

} // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    osp::desktop::DesktopOptions options;
    QString why;
    // Bad arguments print the reason and the usage and exit with code 2, before any Qt application
    // exists.
    if (!osp::desktop::parseDesktopOptions(arguments, &options, &why)) {
        printTo(stderr, QStringLiteral("osp-desktop: %1\n%2").arg(why, osp::desktop::desktopUsage()));
        return 2;
    }
    if (options.help) {
        printTo(stdout, osp::desktop::desktopUsage());
        return 0;
    }
    const bool pictures = !options.screenshotsDir.isEmpty();
    // A picture run needs no display; it gets a private runtime folder where
    // the session has none (a shell without a desktop login).
    std::unique_ptr<QTemporaryDir> runtimeDir;
    if (pictures) {
        // Set only when the user has not chosen a platform, and before QApplication is built,
        // because the platform plugin is picked at that point.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
            // Held in main so the folder lives until the process returns. If the folder is
            // invalid, the variable is simply left unset.
            runtimeDir = std::make_unique<QTemporaryDir>();
            if (runtimeDir->isValid())
                qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir->path()));
        }
        qInstallMessageHandler(quietPlatform);
    }

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("QuorvelOSP"));
    QApplication::setApplicationName(QStringLiteral("osp-desktop"));
    QApplication::setApplicationDisplayName(QStringLiteral("QuorvelOSP Desktop"));

    osp::desktop::DesktopSession session;
    if (!session.open(options, &why)) {
        printTo(stderr, QStringLiteral("osp-desktop: %1\n").arg(why));
        // A picture run reports only on stderr, with no dialog box that would wait for a click.
        if (!pictures)
            QMessageBox::critical(nullptr, QStringLiteral("QuorvelOSP Desktop"), why);
        return 1;
    }

    osp::desktop::MainWindow window(session);
    if (pictures) {
        // Files written so far are printed even when a later one fails; a non-empty reason then
        // makes the exit code 1.
        const QStringList written = osp::desktop::writeScreenshots(window, session, options.screenshotsDir, &why);
        for (const QString& file : written)
            printTo(stdout, file + QLatin1Char('\n'));
        if (!why.isEmpty()) {
            printTo(stderr, QStringLiteral("osp-desktop: %1\n").arg(why));
            return 1;
        }
        return 0;
    }
    // The GUI prompt service is installed only for an interactive run. It is removed after the
    // event loop, while the window it points at still exists.
    osp::setPromptService(std::make_shared<osp::ui::GuiPromptService>(&window));
    window.show();
    const int code = app.exec();
    osp::setPromptService(nullptr);
    return code;
}
