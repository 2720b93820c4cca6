/*
 * Turns the arguments into a CommandLine: an exit status when the run ends here, else the field
 * file to open or an empty name. Faulty options are checked first, then help, then version, then
 * the number of files, so an unknown option beside --help still gives status 2. Answers go to
 * standard output and complaints to standard error, both through print().
 */
#include "ui/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace granulix::ui {

namespace {

constexpr const char* kVersion = GRANULIX_VERSION;

// The options every Qt program takes (QApplication reads them later): taken here so that they are not
// refused, and kept out of the help.
constexpr const char* kQtOptionsWithValue[] = {
    "platform",        "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
    "display",         "geometry",           "style",         "stylesheet"};
constexpr const char* kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// Qt's own help text is English; the program speaks Czech, so it writes its own from the same options.
constexpr const char* kHelp = "Použití: granulix [volby] [soubor.granulix]\n"
                              "Granulix — padající písek a živly: malujte myší 31 materiálů do pole buněk.\n"
                              "\n"
                              "Volby:\n"
                              "  -h, --help     Vypíše tuto nápovědu a skončí.\n"
                              "  -v, --version  Vypíše verzi programu a skončí.\n"
                              "\n"
                              "soubor.granulix  Uložené pole, které se otevře při startu.\n";

// Converts to the locale's encoding, since the texts hold Czech letters, and flushes so that the
// text is out before the caller goes on.
void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

// The core application lives only inside this call: Qt allows one application object at a time, so
// it must be gone before a QApplication is made.
CommandLine readCommandLine(int argc, char* argv[]) {
    // A core application is enough to parse: the window system is not asked for until the window opens.
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("granulix"));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(kVersion));

    QCommandLineParser parser;
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    parser.addOption(help);
    parser.addOption(version);
    // Reads -platform as the long option platform; by default Qt would take it as a cluster of
    // short options, -p, -l and so on.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const char* name : kQtOptionsWithValue) {
        // The value name makes the option take the next argument: in -platform offscreen
        // pole.granulix only the last word is left as a file.
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : kQtFlags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    // parse() only reports a fault, where process() would print its own text and exit.
    if (!parser.parse(QCoreApplication::arguments())) {
        const QStringList unknown = parser.unknownOptionNames();
        // With no unknown name the fault is of another sort, such as an option given without its
        // value.
        const QString problem = unknown.isEmpty()
                                    ? QStringLiteral("chybná volba: %1").arg(parser.errorText())
                                    : QStringLiteral("neznámá volba '%1'").arg(unknown.constFirst());
        print(stderr, QStringLiteral("granulix: %1 (viz granulix --help)\n").arg(problem));
        return {2, {}};
    }
    if (parser.isSet(help)) {
        print(stdout, QString::fromUtf8(kHelp));
        return {0, {}};
    }
    if (parser.isSet(version)) {
        print(stdout, QStringLiteral("Granulix %1\n").arg(QString::fromUtf8(kVersion)));
        return {0, {}};
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        print(stderr,
              QStringLiteral("granulix: otevřít jde jen jedno uložené pole, ne %1 (viz granulix --help)\n")
                  .arg(files.size()));
        return {2, {}};
    }
    return {std::nullopt, files.isEmpty() ? QString() : files.front()};
}

} // namespace granulix::ui
