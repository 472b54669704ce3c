#include "app/Befehlszeile.h"
#include "app/Hilfeort.h"
#include "app/Programmstart.h"
#include "ui/DesktopShell.h"
#include "ui/Fensteraussehen.h"
#include "ui/QtDialoge.h"
#include "ui/TInfoForm.h"
#include "ui/TTLM_Formular.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>

#include <cstdio>

namespace {

void schreiben(std::FILE *ziel, const QString &text)
{
    if (!text.isEmpty())
        std::fputs(text.toLocal8Bit().constData(), ziel);
}

} // namespace

int main(int argc, char *argv[])
{
    // Help, version and a wrong call need no window, and creating the GUI application aborts
    // where no display can be reached (over ssh, in a plain terminal): they are answered first,
    // from the arguments without the options that application would take for itself.
    QStringList argumente;
    for (int i = 0; i < argc; ++i)
        argumente << QString::fromLocal8Bit(argv[i]);
    const Befehlszeile::Ergebnis vorab = Befehlszeile::auswerten(Befehlszeile::ohneQtOptionen(argumente));
    if (!vorab.fensterOeffnen) {
        schreiben(stdout, vorab.ausgabe);
        schreiben(stderr, vorab.fehler);
        return vorab.rueckgabe;
    }

    Programmstart::ohneEinstellungen();
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Talmiro (TLM)"));
    // Wayland compositors find the menu entry, and with it the icon, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(TLM_ID));
    app.setWindowIcon(Fensteraussehen::zweifach(QStringLiteral(":/bilder/programm.png")));
    Programmstart::deutscheQtTexte(app);

    // Qt has taken its own options (-platform, -style, ...); the rest is the program's. Read
    // again from what Qt left, which decides should the two ever differ.
    const Befehlszeile::Ergebnis aufruf = Befehlszeile::auswerten(QCoreApplication::arguments());
    schreiben(stdout, aufruf.ausgabe);
    schreiben(stderr, aufruf.fehler);
    if (!aufruf.fensterOeffnen)
        return aufruf.rueckgabe;

    QtDialoge dialoge(nullptr);
    DesktopShell shell;
    TTLM_Formular TLM_Formular(dialoge, shell);
    dialoge.setzeEltern(&TLM_Formular);
    TLM_Formular.setzeEigeneHilfe(Hilfeort::eigeneHilfe(QCoreApplication::applicationDirPath()));
    TLM_Formular.setzeInfoForm([&TLM_Formular]() -> QDialog * { return new TInfoForm(&TLM_Formular); });

    TLM_Formular.show();
    // A catalogue named on the command line opens once the window is up, so that its
    // questions and messages stand over it.
    if (!aufruf.katalog.isEmpty())
        QTimer::singleShot(0, &TLM_Formular, [&TLM_Formular, &aufruf] { TLM_Formular.katalogOeffnen(aufruf.katalog); });
    return app.exec();
}
