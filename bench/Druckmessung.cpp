// tlm_druckbench: how fast the report's pages come and how much memory they take.
//
//   tlm_druckbench [--saetze 10000,100000] [--wiederholungen 3] [--ordner DIR]
//
// For each size a catalogue is written once (KatalogGenerator) and measured in fresh processes,
// one per kind and repetition, so that each peak resident set size is that kind's alone:
//   vorschau  the program's preview: time to its first page on the screen, then its layout of
//             all pages in steps between the window's events;
//   qt        Qt's QPrintPreviewWidget drawing every page of the same report (the earlier way);
//   pdf       the print into a PDF through a QPrinter, page after page;
//   werkzeug  tlm-katalog bericht --ausgabe X.pdf.
// Times are wall seconds and CPU seconds (user + sys) of the measured part; the table gives the
// minimum, median and maximum over the repetitions.

#include "bench/KatalogGenerator.h"
#include "bench/Prozessspeicher.h"
#include "bericht/Berichtsinhalt.h"
#include "bericht/Berichtsseiten.h"
#include "cli/Ausgabe.h"
#include "cli/Katalogbericht.h"
#include "ui/Druckvorschau.h"
#include "ui/Seitenansicht.h"
#include "view/AnsichtsAufbau.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <vector>

namespace {

// Counts user and system time of all threads since the process began, so a single value says
// little; Uhr takes the difference of two.
double cpuSekunden()
{
    rusage nutzung{};
    getrusage(RUSAGE_SELF, &nutzung);
    auto s = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return s(nutzung.ru_utime) + s(nutzung.ru_stime);
}

// A stopwatch of wall and CPU time.
struct Uhr {
    // Both clocks start at construction and cannot be reset, so each measured section creates an
    // Uhr of its own.
    QElapsedTimer wand;
    double cpu0 = cpuSekunden();
    Uhr() { wand.start(); }
    double sekunden() const { return double(wand.nsecsElapsed()) / 1e9; }
    double cpu() const { return cpuSekunden() - cpu0; }
};

Berichtsinhalt inhaltLesen(const QString &katalog)
{
    AnsichtsAufbau aufbau(QStringLiteral("Alles"), false);
    aufbau.ausDatei(katalog);
    return Berichtsinhalt::ausAnsicht(*aufbau.ergebnis(), katalog, QStringLiteral("Alles"));
}

// The three kinds that use a QPrinter get the same page here, which keeps their layouts
// comparable.
void druckerEinrichten(QPrinter &drucker)
{
    drucker.setPageLayout(Berichtsseiten::standardSeite());
}

// One measurement, printed as "name=value" pairs on one line.
int messen(const QString &art, const QString &katalog, const QString &ziel)
{
    std::map<std::string, double> werte;
    if (art == QLatin1String("vorschau")) {
        const Uhr uhr;
        const Berichtsinhalt inhalt = inhaltLesen(katalog);
        // An interim reading: the clock runs on, so erste_seite_s includes this time.
        werte["inhalt_s"] = uhr.sekunden();
        QPrinter drucker(QPrinter::HighResolution);
        druckerEinrichten(drucker);
        Druckvorschau vorschau(inhalt, drucker);
        vorschau.show();
        // The second condition ends the wait for a report that is laid out without yielding a
        // page.
        while (vorschau.anzahlSeiten() == 0 && !vorschau.umbrochen())
            QApplication::processEvents();
        // repaint() draws at once, while update() would only queue the drawing and leave it out of
        // the time read next.
        vorschau.findChild<Seitenansicht *>()->viewport()->repaint(); // the first page drawn
        werte["erste_seite_s"] = uhr.sekunden();
        werte["erste_seite_cpu"] = uhr.cpu();
        // A second clock, so that the layout steps left after the first page are timed without the
        // reading and the first drawing.
        const Uhr umbruch;
        while (!vorschau.umbrochen() && !vorschau.fehler())
            QApplication::processEvents();
        werte["umbruch_s"] = umbruch.sekunden();
        werte["umbruch_cpu"] = umbruch.cpu();
        werte["seiten"] = double(vorschau.anzahlSeiten());
        werte["seiten_pro_s"] = werte["seiten"] / werte["umbruch_cpu"];
    } else if (art == QLatin1String("qt")) {
        const Uhr uhr;
        const Berichtsinhalt inhalt = inhaltLesen(katalog);
        QPrinter drucker(QPrinter::HighResolution);
        druckerEinrichten(drucker);
        QPrintPreviewWidget vorschau(&drucker);
        // Connected before show(), because the widget gets its pages through this signal. The
        // lambda holds `inhalt` by reference, which works as `inhalt` is declared before the
        // widget and outlives it.
        QObject::connect(&vorschau, &QPrintPreviewWidget::paintRequested,
                         [&](QPrinter *p) { Druckvorschau::seitenDrucken(inhalt, true, *p, nullptr); });
        vorschau.show();
        vorschau.updatePreview();
        QApplication::processEvents();
        // The widget has the whole report drawn before it shows anything, so this first page costs
        // as much as all pages.
        werte["erste_seite_s"] = uhr.sekunden();
        werte["erste_seite_cpu"] = uhr.cpu();
        werte["seiten"] = vorschau.pageCount();
    } else if (art == QLatin1String("pdf")) {
        const Berichtsinhalt inhalt = inhaltLesen(katalog);
        QPrinter drucker(QPrinter::HighResolution);
        druckerEinrichten(drucker);
        drucker.setOutputFormat(QPrinter::PdfFormat);
        drucker.setOutputFileName(ziel);
        // The printable area in device pixels at the printer's resolution, moved to the origin:
        // only its size is taken over.
        const QRectF seite(QPointF(0, 0), drucker.pageLayout().paintRectPixels(drucker.resolution()).size());
        Berichtsseiten seiten(inhalt, {seite, Berichtsseiten::standardSchrift(), true}, &drucker);
        // Layout and printing have separate clocks; reading the catalogue is in neither.
        const Uhr umbruch;
        seiten.umbrechen();
        werte["umbruch_cpu"] = umbruch.cpu();
        const Uhr uhr;
        Druckvorschau::seitenDrucken(seiten, drucker, nullptr);
        werte["druck_s"] = uhr.sekunden();
        werte["druck_cpu"] = uhr.cpu();
        werte["seiten"] = double(seiten.anzahlSeiten());
        // Pages per CPU second of printing alone: 500 pages in 0.25 s give 2000.
        werte["seiten_pro_s"] = werte["seiten"] / werte["druck_cpu"];
    } else if (art == QLatin1String("werkzeug")) {
        // The report is written by a call within this process, so that the peak memory read below
        // includes it; a tool started separately would not show there.
        const Uhr uhr;
        Ausgabe aus = Ausgabe::datei(ziel);
        Katalogbericht::schreiben(katalog, QStringLiteral("Alles"), false, true, Katalogbericht::Art::Pdf, aus);
        werte["gesamt_s"] = uhr.sekunden();
        werte["gesamt_cpu"] = uhr.cpu();
        werte["mb_pdf"] = double(QFileInfo(ziel).size()) / 1e6;
    } else {
        return 2;
    }
    // Read after the work, since the peak only grows. KiB over 1024 gives MiB: 204800 becomes 200.
    werte["spitze_mb"] = double(Prozessspeicher::spitzeKiB()) / 1024.0;
    // auslesen() in the parent process takes this line apart again, so names must hold neither a
    // space nor '='.
    for (const auto &[name, wert] : werte)
        std::cout << name << '=' << wert << ' ';
    std::cout << std::endl;
    return 0;
}

std::map<std::string, double> auslesen(const QByteArray &zeile)
{
    std::map<std::string, double> werte;
    for (const QByteArray &paar : zeile.trimmed().split(' ')) {
        const int gleich = paar.indexOf('=');
        // Skips pieces without a '=' or without a name. The empty output of a child that failed
        // thus gives an empty map.
        if (gleich > 0)
            werte[paar.left(gleich).toStdString()] = paar.mid(gleich + 1).toDouble();
    }
    return werte;
}

} // namespace

int main(int argc, char **argv)
{
    // Has to be set before QApplication is created, which picks its platform then; no display is
    // needed this way.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList argumente = QApplication::arguments();
    // The child's side of the program: main() starts itself again below with exactly these four
    // arguments after its name, and the child measures one kind once and ends.
    if (argumente.size() == 5 && argumente[1] == QLatin1String("--messen"))
        return messen(argumente[2], argumente[3], argumente[4]);

    std::vector<std::size_t> groessen{10000, 100000};
    int wiederholungen = 3;
    QString ordner = QDir::tempPath();
    // Options are read in pairs of name and value, hence the step of two.
    for (int i = 1; i + 1 < argumente.size(); i += 2) {
        if (argumente[i] == QLatin1String("--saetze")) {
            groessen.clear();
            for (const QString &g : argumente[i + 1].split(QChar(u',')))
                groessen.push_back(g.toULongLong());
        } else if (argumente[i] == QLatin1String("--wiederholungen")) {
            // At least one run: toInt() gives 0 for text that is no number, and that becomes 1 as
            // well.
            wiederholungen = std::max(1, argumente[i + 1].toInt());
        } else if (argumente[i] == QLatin1String("--ordner")) {
            ordner = argumente[i + 1];
        } else {
            std::cerr << "usage: tlm_druckbench [--saetze 10000,100000] [--wiederholungen 3] [--ordner DIR]\n";
            return 2;
        }
    }
    QDir().mkpath(ordner);
    for (const std::size_t anzahl : groessen) {
        const QString katalog = QDir(ordner).filePath(QStringLiteral("druck-%1.tmd").arg(anzahl));
        // A catalogue of this size left by an earlier run is taken as it is, so a change to the
        // generator shows only after the file is deleted.
        if (!QFileInfo::exists(katalog))
            KatalogGenerator().schreiben(katalog, anzahl);
        for (const char *art : {"vorschau", "qt", "pdf", "werkzeug"}) {
            std::map<std::string, std::vector<double>> reihe;
            for (int w = 0; w < wiederholungen; ++w) {
                // Passed to every kind because the child expects a fixed number of arguments; only
                // "pdf" and "werkzeug" write to it.
                const QString ziel = QDir(ordner).filePath(QStringLiteral("druck-%1.pdf").arg(anzahl));
                QProcess kind;
                kind.setProcessChannelMode(QProcess::ForwardedErrorChannel);
                kind.start(QApplication::applicationFilePath(),
                           {QStringLiteral("--messen"), QString::fromLatin1(art), katalog, ziel});
                // Waits without a limit, as the default of 30 seconds could cut a large catalogue
                // short. The children run one after another and do not compete for the processor.
                kind.waitForFinished(-1);
                QFile::remove(ziel);
                for (const auto &[name, wert] : auslesen(kind.readAllStandardOutput()))
                    reihe[name].push_back(wert);
            }
            std::cout << anzahl << " records, " << art << ':';
            for (auto &[name, werte] : reihe) {
                // Once sorted, the first value is the minimum, the last the maximum and the middle
                // one the median. Of 3 values that is index 1; of 4 it is index 2, the upper of
                // the two middle ones.
                std::sort(werte.begin(), werte.end());
                std::printf(" %s=%.3g/%.3g/%.3g", name.c_str(), werte.front(), werte[werte.size() / 2], werte.back());
                std::fflush(stdout);
            }
            std::cout << std::endl;
        }
    }
    return 0;
}
