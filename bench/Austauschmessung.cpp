#include "bench/Austauschmessung.h"

#include "bench/Handmessung.h"
#include "cli/Ausgabe.h"
#include "cli/CsvExport.h"
#include "cli/Katalogexport.h"
#include "cli/Katalogimport.h"
#include "store/KatalogDatei.h"

#include <QDate>
#include <QFile>

#include <benchmark/benchmark.h>

#include <stdexcept>

Austauschmessung::Austauschmessung(const QString &katalog, const QString &ordner, int wiederholungen)
    : m_katalog(katalog), m_export(ordner + QStringLiteral("/export.csv")),
      m_quelle(ordner + QStringLiteral("/quelle.csv")), m_ziel(ordner + QStringLiteral("/importiert.tmd")),
      m_wiederholungen(wiederholungen)
{
}

Austauschmessung::~Austauschmessung()
{
    for (const QString &d : {m_export, m_quelle, m_ziel})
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
}
