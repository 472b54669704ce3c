#include "cli/Katalogbefehle.h"

#include <QDate>
#include <QGuiApplication>

#include <cstring>
#include <iostream>
#include <memory>

namespace {

// The report draws its pages with Qt's painter, which needs a GUI application; no display is
// needed for it, so the tool takes the offscreen platform. Every other command stays without.
bool berichtVerlangt(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] != '-')
            return std::strcmp(argv[i], "bericht") == 0;
    return false;
}

// Qt's own notes on the platform it was given (no runtime folder, no session) are no concern of
// a command whose output is a file; only its failures are shown.
void nurFehlerZeigen(QtMsgType art, const QMessageLogContext &, const QString &text)
{
    if (art == QtCriticalMsg || art == QtFatalMsg)
        std::cerr << text.toStdString() << '\n';
}

} // namespace

int main(int argc, char *argv[])
{
    std::unique_ptr<QCoreApplication> app;
    if (berichtVerlangt(argc, argv)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(nurFehlerZeigen);
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QStringList argumente = QCoreApplication::arguments();
    argumente.removeFirst();
    return Katalogbefehle(std::cerr, QDate::currentDate()).ausfuehren(argumente);
}
