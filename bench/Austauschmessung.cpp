#include "bench/Austauschmessung.h"

#include "bench/Handmessung.h"
#include "cli/Ausgabe.h"
#include "cli/CsvExport.h"
#include "cli/Katalogexport.h"
#include "cli/Katalogimport.h"
#include "store/KatalogDatei.h"
#include "store/KatalogPflege.h"

#include <QDate>
#include <QFile>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <stdexcept>

#include <unistd.h>

Austauschmessung::Austauschmessung(const QString &katalog, const QString &ordner, int wiederholungen)
    : m_katalog(katalog), m_export(ordner + QStringLiteral("/export.csv")),
      m_quelle(ordner + QStringLiteral("/quelle.csv")), m_ziel(ordner + QStringLiteral("/importiert.tmd")),
      m_dazu(ordner + QStringLiteral("/dazu.tmd")), m_ergebnis(ordner + QStringLiteral("/ergebnis.tmd")),
      m_wiederholungen(wiederholungen)
{
}

Austauschmessung::~Austauschmessung()
{
    for (const QString &d : {m_export, m_quelle, m_ziel, m_dazu, m_dazu + QLatin1Char('~'), m_ergebnis})
        QFile::remove(d);
}

// Every record of the catalogue as a row, the marked ones under a category of their own: an
// import takes no marked record.
void Austauschmessung::quelleSchreiben() const
{
    KatalogDatei datei = KatalogDatei::oeffnen(m_katalog);
    Ausgabe aus = Ausgabe::datei(m_quelle);
    CsvExport::kopf(aus.puffer());
    TSatz satz;
    for (std::uint64_t index = 0; !datei.amEnde(); ++index) {
        datei.naechsterLesen(satz);
        if (satz.istGeloescht())
            satz.Kategorie.setzen(QStringLiteral("Archiv"));
        CsvExport::zeile(satz, index, aus.puffer());
        aus.weiter();
    }
    datei.schliessen();
    aus.abschliessen();
}

void Austauschmessung::registrieren()
{
    quelleSchreiben();
    const QString katalog = m_katalog;
    const QString ziel = m_export;
    ::registrieren("export", m_wiederholungen, [katalog, ziel] {
        return sekunden([&] {
            Ausgabe aus = Ausgabe::datei(ziel);
            Katalogexport::exportieren(katalog, Katalogexport::Format::Csv, false, aus);
        });
    });
    const QString quelle = m_quelle;
    const QString neu = m_ziel;
    ::registrieren("import", m_wiederholungen, [quelle, neu] {
        QFile::remove(neu);
        return sekunden([&] {
            if (Katalogimport::importieren(neu, quelle, QDate::currentDate()).angehaengt == 0)
                throw std::runtime_error("nothing imported");
        });
    });
    // Into a catalogue of as many records, copied and made durable before the clock runs: the
    // import copies it once more, appends, flushes the whole and keeps the old file as backup.
    const QString dazu = m_dazu;
    ::registrieren("importDazu", m_wiederholungen, [katalog, quelle, dazu] {
        QFile::remove(dazu + QLatin1Char('~'));
        QFile::remove(dazu);
        if (!KatalogPflege::kopieren(katalog, dazu))
            throw std::runtime_error("cannot copy the catalogue");
        return sekunden([&] {
            if (Katalogimport::importieren(dazu, quelle, QDate::currentDate()).angehaengt == 0)
                throw std::runtime_error("nothing imported");
        });
    });
    // The yardstick: the result of that import copied by `cp` and made durable.
    const QString ergebnis = m_ergebnis;
    ::registrieren("kopieErgebnis", m_wiederholungen, [dazu, ergebnis] {
        QFile::remove(ergebnis);
        return sekunden([&] {
            if (QProcess::execute(QStringLiteral("cp"), {dazu, ergebnis}) != 0)
                throw std::runtime_error("cp failed");
            QFile f(ergebnis);
            if (!f.open(QIODevice::ReadWrite) || ::fsync(f.handle()) != 0)
                throw std::runtime_error("cannot flush the copy");
        });
    });
}
