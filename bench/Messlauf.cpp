#include "bench/Messlauf.h"

#include "bench/Austauschmessung.h"
#include "bench/Grenze.h"
#include "bench/Handmessung.h"
#include "bench/KatalogGenerator.h"
#include "bench/KuerzesteZeiten.h"
#include "bench/Prozessspeicher.h"
#include "store/KatalogPflege.h"
#include "store/TSatz.h"
#include "store/Verdichtung.h"
#include "store/Zeichensatz.h"
#include "ui/TTLM_Formular.h"

#include "Fensterzugriff.h"
#include "TestDialoge.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <iostream>
#include <stdexcept>

namespace {

// Lets the window do what it defers to the event loop (item layout, painting), so that a
// measured command ends where the user would see its result.
void zeichnen()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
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

KuerzesteZeiten laufen()
{
    KuerzesteZeiten zeiten;
    benchmark::RunSpecifiedBenchmarks(&zeiten);
    benchmark::ClearRegisteredBenchmarks();
    for (const std::string &f : zeiten.fehler())
        std::cerr << "tlm_bench: " << f << '\n';
    if (!zeiten.fehler().empty())
        throw std::runtime_error("measurement failed");
    return zeiten;
}

void ausgeben(std::ostream &aus, const KuerzesteZeiten &zeiten)
{
    for (const auto &[name, ms] : zeiten.zeiten())
        aus << name << ' ' << ms << '\n';
}

} // namespace

Messlauf::Messlauf(QString ordner, std::size_t saetze, int wiederholungen)
    : m_ordner(std::move(ordner)), m_saetze(saetze), m_wiederholungen(wiederholungen),
      m_katalog(m_ordner + QStringLiteral("/katalog-%1.tmd").arg(saetze))
{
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
        std::cerr << "tlm_bench: " << m_saetze << " records: generating\n";
        KatalogGenerator().schreiben(m_katalog, m_saetze);
        std::cerr << "tlm_bench: " << m_saetze << " records: measuring\n";
        {
            TestDialoge dialoge;
            TestShell shell;
            TTLM_Formular fenster(dialoge, shell);
            fenster.show();
            zeichnen();
            fenster.katalogOeffnen(m_katalog);
            ohneStopp(dialoge);
            fensterMessungen(fenster);
            ohneStopp(dialoge);
            const KuerzesteZeiten zeiten = laufen();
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
        static int nummer = 0;
        element<QLineEdit>(*f, "Kategorie")->setText(KatalogGenerator::filterKategorie());
        element<QLineEdit>(*f, "ProgrammName")->setText(QStringLiteral("Neuzugang%1").arg(++nummer));
        element<QPlainTextEdit>(*f, "Beschreibung")->setPlainText(QStringLiteral("Eben erfasst.\nZweite Zeile."));
        element<QLineEdit>(*f, "Betriebssystem")->setText(QStringLiteral("Linux"));
        element<QLineEdit>(*f, "Version")->setText(QStringLiteral("1.0"));
        element<QLineEdit>(*f, "Quelle")->setText(QStringLiteral("Internet"));
        element<QLineEdit>(*f, "Preis")->setText(QStringLiteral("0,00 €"));
        zeichnen(); // what was typed is on the screen before the click
        return sekunden([f] {
            element<QPushButton>(*f, "Satz_Neu")->click();
            zeichnen();
        });
    });
    registrieren("speichern", w, [f] {
        static int nummer = 0;
        mitteGezeigt(*f);
        element<QLineEdit>(*f, "ProgrammName")->setText(QStringLiteral("Geändert%1").arg(++nummer));
        zeichnen();
        return sekunden([f] {
            element<QPushButton>(*f, "Satz_Speichern")->click();
            zeichnen();
        });
    });
    registrieren("anhang", w, [f] {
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
    });
    registrieren("loeschen", w, [f] {
        mitteGezeigt(*f);
        return sekunden([f] {
            element<QPushButton>(*f, "Satz_Loeschen")->click(); // the confirmation is answered Yes
            zeichnen();
        });
    });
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
        const double s = sekunden([&] { e = Grenze::aufbau(katalog); });
        benchmark::DoNotOptimize(e);
        if (e.saetze < erwartet)
            throw std::runtime_error("the yardstick read too few records");
        return s;
    });
    const std::string muster = Zeichensatz::kodieren(KatalogGenerator::suchText());
    registrieren("suchgrenze", m_wiederholungen, [katalog, erwartet, muster] {
        Grenze::Ergebnis e{};
        const double s = sekunden([&] { e = Grenze::suche(katalog, muster); });
        benchmark::DoNotOptimize(e);
        if (e.saetze < erwartet)
            throw std::runtime_error("the yardstick read too few records");
        return s;
    });
}
