// Granulix: a falling-sand toy in one window.
#include "ui/command_line.h"
#include "ui/wd_hlavni_okno.h"

#include <QApplication>
#include <QIcon>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// Qt ends the process with an abort when it finds no window system to show the window on (no display
// set, or one that does not answer), and suggests reinstalling. While the application starts, that end
// is turned into a message that names the display and what Qt found wrong with it, and exit status 1;
// every message goes Qt's usual way as well.
QtMessageHandler qtMessages = nullptr;
QString lastComplaint; // the first line of Qt's last warning while starting

QString firstLine(const QString& message) {
    return message.section(QLatin1Char('\n'), 0, 0);
}

void startUpMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        if (type == QtWarningMsg || type == QtCriticalMsg) lastComplaint = firstLine(message);
        return qtMessages(type, context, message);
    }
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    if (display.isEmpty() && wayland.isEmpty()) {
        std::fputs("granulix: cannot open the window: there is no display to show it on (neither DISPLAY nor "
                   "WAYLAND_DISPLAY is set); start it from a desktop session\n",
                   stderr);
    } else {
        const QString reason = lastComplaint.isEmpty() ? firstLine(message) : lastComplaint;
        std::fprintf(stderr, "granulix: cannot open the window on DISPLAY '%s', WAYLAND_DISPLAY '%s': %s\n",
                     display.constData(), wayland.constData(), reason.trimmed().toLocal8Bit().constData());
    }
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

int main(int argc, char* argv[]) {
    const granulix::ui::CommandLine commandLine = granulix::ui::readCommandLine(argc, argv);
    if (commandLine.exitStatus) return *commandLine.exitStatus;

    qtMessages = qInstallMessageHandler(startUpMessages);
    QApplication application(argc, argv);
    qInstallMessageHandler(qtMessages);
    QApplication::setApplicationName(QStringLiteral("Granulix"));
    QApplication::setApplicationDisplayName(QStringLiteral("Granulix"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/granulix.svg")));

    granulix::ui::Twd_main wd_main;
    wd_main.show();
    // A saved field or a recording named on the command line opens at start (a recording plays); one that
    // cannot be opened is said so, and the field starts empty.
    if (!commandLine.fieldFile.isEmpty()) wd_main.openFrom(commandLine.fieldFile);
    return QApplication::exec();
}
