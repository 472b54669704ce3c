#include "bench/Messlauf.h"

#include "bench/Austauschmessung.h"
#include "bench/Grenze.h"
#include "bench/Handmessung.h"
#include "bench/KatalogGenerator.h"
#include "bench/Laufzeiten.h"
#include "bench/Prozessspeicher.h"
#include "store/KatalogPflege.h"
#include "store/TSatz.h"
#include "store/Verdichtung.h"
#include "store/Zeichensatz.h"
#include "ui/TTLM_Formular.h"

#include "Fensterzugriff.h"
#include "TestDialoge.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>

#include <QTest>
#include <QtGui/qguiapplication_platform.h>

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <iostream>
#include <stdexcept>

namespace {

// Lets the window do what it defers to the event loop (item layout, painting) until the queue
// is empty, and on X waits for the server to have drawn it, so that a measured command ends
// where the user sees its result.
void leeren()
{
    // Bounded, should something post events without end.
    for (int i = 0; i < 1000; ++i) {
        QCoreApplication::sendPostedEvents();
        if (!QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents))
            break;
    }
}

void zeichnen()
{
    leeren();
    // Offscreen offers the interface too, without a connection.
    auto *x = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (xcb_connection_t *c = x ? x->connection() : nullptr) {
        // The server answers a request only after those sent before it: the pictures are drawn.
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        leeren();
    }
}

// The window catches every failure and shows it in a stop box; here that ends the run.
void ohneStopp(const TestDialoge &dialoge)
{
    if (!dialoge.stopps.isEmpty())
        throw std::runtime_error("stop box: " + dialoge.stopps.first().toStdString());
}

// The view under "Alles" with the middle entry selected and its record shown, as a user has it
// before a store command.
void mitteGezeigt(TTLM_Formular &f)
{
    if (element<QLabel>(f, "PanelOverKategorie")->text() != QLatin1String("Alles")
        || !element<QListView>(f, "ListBoxProgrammName")->selectionModel()->hasSelection()) {
        if (element<QLabel>(f, "PanelOverKategorie")->text() != QLatin1String("Alles"))
            kategorieWaehlen(f, QStringLiteral("Alles"));
        const QModelIndex mitte
            = element<QListView>(f, "ListBoxProgrammName")->model()->index(static_cast<int>(f.anzahlSaetze() / 2), 0);
        element<QListView>(f, "ListBoxProgrammName")
            ->selectionModel()
            ->setCurrentIndex(mitte, QItemSelectionModel::ClearAndSelect);
        zeichnen();
    }
}

Laufzeiten laufen()
{
    Laufzeiten zeiten;
    benchmark::RunSpecifiedBenchmarks(&zeiten);
    benchmark::ClearRegisteredBenchmarks();
    for (const std::string &f : zeiten.fehler())
        std::cerr << "tlm_bench: " << f << '\n';
    if (!zeiten.fehler().empty())
        throw std::runtime_error("measurement failed");
    return zeiten;
}

void ausgeben(std::ostream &aus, const Laufzeiten &zeiten)
{
    zeiten.ausgeben(aus);
}

// What the user types into the edit fields for a new record.
void neuenSatzTippen(TTLM_Formular &f)
{
    static int nummer = 0;
    element<QLineEdit>(f, "Kategorie")->setText(KatalogGenerator::filterKategorie());
    element<QLineEdit>(f, "ProgrammName")->setText(QStringLiteral("Neuzugang%1").arg(++nummer));
    element<QPlainTextEdit>(f, "Beschreibung")->setPlainText(QStringLiteral("Eben erfasst.\nZweite Zeile."));
    element<QLineEdit>(f, "Betriebssystem")->setText(QStringLiteral("Linux"));
    element<QLineEdit>(f, "Version")->setText(QStringLiteral("1.0"));
    element<QLineEdit>(f, "Quelle")->setText(QStringLiteral("Internet"));
    element<QLineEdit>(f, "Preis")->setText(QStringLiteral("0,00 €"));
    zeichnen(); // what was typed is on the screen before the click
}

void aenderungTippen(TTLM_Formular &f)
{
    static int nummer = 0;
    mitteGezeigt(f);
    element<QLineEdit>(f, "ProgrammName")->setText(QStringLiteral("Geändert%1").arg(++nummer));
    zeichnen();
}

Messung klicken(TTLM_Formular &f, const char *knopf)
{
    return sekunden([&f, knopf] {
        element<QPushButton>(f, knopf)->click();
        zeichnen();
    });
}

} // namespace

Messlauf::Messlauf(QString ordner, std::size_t saetze, int wiederholungen, QString vorrat)
    : m_ordner(std::move(ordner)), m_saetze(saetze), m_wiederholungen(wiederholungen), m_vorrat(std::move(vorrat)),
      m_katalog(m_ordner + QStringLiteral("/katalog-%1.tmd").arg(saetze))
{
}

QString Messlauf::vorlage(const QString &vorrat, std::size_t saetze)
{
    return vorrat + QStringLiteral("/tlm_bench-%1.tmd").arg(saetze);
}

void Messlauf::vorlageBereitstellen()
{
    const QString pfad = vorlage(m_vorrat, m_saetze);
    if (KatalogGenerator().istKatalog(pfad, m_saetze)) {
        std::cerr << "tlm_bench: " << m_saetze << " records: reusing " << pfad.toStdString() << '\n';
        return;
    }
    std::cerr << "tlm_bench: " << m_saetze << " records: generating " << pfad.toStdString() << '\n';
    // Under another name until it is whole, so that a run cut short leaves nothing that could
    // pass for the catalogue.
    const QString neu = pfad + QStringLiteral(".neu");
    KatalogGenerator().schreiben(neu, m_saetze);
    QFile::remove(pfad);
    if (!QFile::rename(neu, pfad))
        throw std::runtime_error("cannot rename " + neu.toStdString());
}

bool Messlauf::vorbereiten()
{
    try {
        vorlageBereitstellen();
        return true;
    } catch (const std::exception &f) {
        std::cerr << "tlm_bench: " << f.what() << '\n';
        return false;
    }
}

bool Messlauf::ausfuehren(std::ostream &aus)
{
    struct Aufraeumen {
        QStringList dateien;
        ~Aufraeumen()
        {
            for (const QString &d : dateien)
                QFile::remove(d);
        }
    } aufraeumen{{m_katalog, m_ordner + QStringLiteral("/verdichtet.tmd"), m_ordner + QStringLiteral("/kopie.tmd")}};

    try {
        if (m_vorrat.isEmpty()) {
            std::cerr << "tlm_bench: " << m_saetze << " records: generating\n";
            KatalogGenerator().schreiben(m_katalog, m_saetze);
        } else {
            // The commands change the catalogue: they work on a copy, the kept one stays as made.
            vorlageBereitstellen();
            if (!KatalogPflege::kopieren(vorlage(m_vorrat, m_saetze), m_katalog))
                throw std::runtime_error("cannot copy the catalogue");
        }
        std::cerr << "tlm_bench: " << m_saetze << " records: measuring\n";
        {
            TestDialoge dialoge;
            TestShell shell;
            TTLM_Formular fenster(dialoge, shell);
            fenster.show();
            if (!QTest::qWaitForWindowExposed(&fenster))
                throw std::runtime_error("the window is not shown");
            zeichnen();
            fenster.katalogOeffnen(m_katalog);
            zeichnen();
            ohneStopp(dialoge);
            fensterMessungen(fenster);
            ohneStopp(dialoge);
            const Laufzeiten zeiten = laufen();
            ohneStopp(dialoge);
            ausgeben(aus, zeiten);

            suchenNach(fenster, KatalogGenerator::suchText());
            aus << "treffer " << fenster.anzahlSaetze() << '\n';
        }
        dateiMessungen();
        ausgeben(aus, laufen());
        // The yardstick's own memory is no part of the program's: read the peak before it.
        aus << "speicher " << Prozessspeicher::spitzeKiB() << '\n';
        grenzMessung();
        ausgeben(aus, laufen());
        {
            // Last, so that the import's records in memory add nothing to the window's peak.
            Austauschmessung austausch(m_katalog, m_ordner, m_wiederholungen);
            austausch.registrieren();
            ausgeben(aus, laufen());
        }
        return true;
    } catch (const std::exception &f) {
        std::cerr << "tlm_bench: " << f.what() << '\n';
        return false;
    }
}

void Messlauf::fensterMessungen(TTLM_Formular &fenster)
{
    const int w = m_wiederholungen;
    TTLM_Formular *f = &fenster;
    // From the command to the list painted and the event queue empty, the file in the page
    // cache (the first open of the run has read it).
    registrieren(
        "oeffnen", w,
        [f, katalog = m_katalog] {
            return sekunden([f, &katalog] {
                f->katalogOeffnen(katalog);
                zeichnen();
            });
        },
        true);
    registrieren("aufbau", w, [f] {
        return sekunden([f] {
            kategorieWaehlen(*f, QStringLiteral("Alles"));
            zeichnen();
        });
    });
    registrieren("filter", w, [f] {
        return sekunden([f] {
            kategorieWaehlen(*f, KatalogGenerator::filterKategorie());
            zeichnen();
        });
    });
    // A category choice right after a store: each repetition stores one new record under
    // "Alles" (not timed), then the category is chosen. Once per repetition: going back to
    // "Alles" first rebuilds the view.
    registrieren(
        "filterNachSpeichern", w,
        [f] {
            mitteGezeigt(*f);
            neuenSatzTippen(*f);
            (void)klicken(*f, "Satz_Neu");
            return sekunden([f] {
                kategorieWaehlen(*f, KatalogGenerator::filterKategorie());
                zeichnen();
            });
        },
        true);
    registrieren("suche", w, [f] {
        return sekunden([f] {
            suchenNach(*f, KatalogGenerator::suchText());
            zeichnen();
        });
    });
    registrieren("anzeigen", w, [f] {
        // The user moves from the middle entry to the next one: its record is read and shown.
        mitteGezeigt(*f);
        QListView *liste = element<QListView>(*f, "ListBoxProgrammName");
        const int zeile = (liste->selectionModel()->currentIndex().row() + 1) % liste->model()->rowCount();
        const QModelIndex naechste = liste->model()->index(zeile, 0);
        return sekunden([f, liste, naechste] {
            liste->selectionModel()->setCurrentIndex(naechste, QItemSelectionModel::ClearAndSelect);
            zeichnen();
        });
    });
    registrieren("neu", w, [f] {
        neuenSatzTippen(*f);
        return klicken(*f, "Satz_Neu");
    });
    registrieren("speichern", w, [f] {
        aenderungTippen(*f);
        return klicken(*f, "Satz_Speichern");
    });
    registrieren(
        "anhang", w,
        [f] {
            // Another program appends 1,000 records while the middle record is shown; the next
            // command finds the file grown and the view takes them in before it runs.
            static int runde = 0;
            mitteGezeigt(*f);
            QByteArray roh;
            for (int i = 0; i < 1000; ++i) {
                TSatz satz{};
                satz.Kategorie.setzen(QStringLiteral("Zugang %1").arg(i % 7));
                satz.ProgrammName.setzen(QStringLiteral("Zugang %1-%2").arg(++runde).arg(i));
                roh.append(reinterpret_cast<const char *>(&satz), sizeof satz);
            }
            QFile datei(f->dateiName());
            if (!datei.open(QIODevice::Append) || datei.write(roh) != roh.size())
                throw std::runtime_error("cannot append to the catalogue");
            datei.close();
            return sekunden([f] {
                element<QAction>(*f, "Info")->trigger();
                zeichnen();
            });
        },
        // Once per repetition: repeated until 0.2 s had passed, the appends grew the
        // catalogue by tens of thousands of records, and every later measurement met it so.
        true);
    registrieren("loeschen", w, [f] {
        mitteGezeigt(*f);
        return klicken(*f, "Satz_Loeschen"); // the confirmation is answered Yes
    });

    // The first store after an open, when the view has just been built: each repetition opens
    // the catalogue again (not timed) and clicks once.
    const QString katalog = m_katalog;
    const auto nachOeffnen = [f, katalog](auto tippen, const char *knopf) {
        return [f, katalog, tippen, knopf] {
            f->katalogOeffnen(katalog);
            zeichnen();
            tippen(*f);
            return klicken(*f, knopf);
        };
    };
    registrieren("neuErstes", w, nachOeffnen(neuenSatzTippen, "Satz_Neu"), true);
    registrieren("speichernErstes", w, nachOeffnen(aenderungTippen, "Satz_Speichern"), true);
    registrieren("loeschenErstes", w, nachOeffnen(mitteGezeigt, "Satz_Loeschen"), true);
}

void Messlauf::dateiMessungen()
{
    const QString katalog = m_katalog;
    const QString verdichtet = m_ordner + QStringLiteral("/verdichtet.tmd");
    const QString kopie = m_ordner + QStringLiteral("/kopie.tmd");
    registrieren("verdichten", m_wiederholungen, [katalog, verdichtet] {
        // The copy is made durable before the clock runs: the compaction's own flush to disk
        // would otherwise write it back too.
        if (!KatalogPflege::kopieren(katalog, verdichtet))
            throw std::runtime_error("cannot copy the catalogue");
        return sekunden([&] {
            std::optional<Verdichtung> v = Verdichtung::vorbereiten(verdichtet);
            if (!v)
                throw std::runtime_error("nothing to compact");
            v->ersetzen();
        });
    });
    registrieren("kopie", m_wiederholungen, [katalog, kopie] {
        return sekunden([&] {
            if (!KatalogPflege::kopieren(katalog, kopie))
                throw std::runtime_error("cannot copy the catalogue");
        });
    });
}

void Messlauf::grenzMessung()
{
    const QString katalog = m_katalog;
    const std::size_t erwartet = m_saetze / 2; // live records, well below the count
    registrieren("grenze", m_wiederholungen, [katalog, erwartet] {
        Grenze::Ergebnis e{};
        const Messung s = sekunden([&] { e = Grenze::aufbau(katalog); });
        benchmark::DoNotOptimize(e);
        if (e.saetze < erwartet)
            throw std::runtime_error("the yardstick read too few records");
        return s;
    });
    const std::string muster = Zeichensatz::kodieren(KatalogGenerator::suchText());
    registrieren("suchgrenze", m_wiederholungen, [katalog, erwartet, muster] {
        Grenze::Ergebnis e{};
        const Messung s = sekunden([&] { e = Grenze::suche(katalog, muster); });
        benchmark::DoNotOptimize(e);
        if (e.saetze < erwartet)
            throw std::runtime_error("the yardstick read too few records");
        return s;
    });
}
