/*
 * Runs KatalogListe over a generated catalogue file and compares its text output byte for byte
 * with lines built from the view that AnsichtsAufbau makes of the same file. The init slot writes
 * the file and keeps the categories in record order, so the comparison can look up a category by
 * the index a view entry carries. The data rows vary the selection, the search flag and the number
 * of entries per run. A last test makes writes fail and checks the error text.
 */
#include "cli/Ausgabe.h"
#include "cli/KatalogListe.h"
#include "store/Zeichensatz.h"
#include "view/AnsichtsAufbau.h"

#include "FehlerDateisystem.h"
#include "StoreTestHilfe.h"

#include <QTemporaryDir>
#include <QTest>

#include <vector>

using namespace StoreTest;

// The list of tlm-katalog against the window's own view of the same file: the same lines in the
// same order, whether the entries fit one run in memory or pass through many runs on disk.
class TstKatalogListe : public QObject {
    Q_OBJECT

private slots:
    void init();
    void wieDasFenster_data();
    void wieDasFenster();
    void laufdateiVoll();

private:
    QString pfad(const QString &name) const { return m_ordner->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_ordner;
    std::vector<QByteArray> m_kategorie; // per record
};

namespace {

// Also serves as the largest run length in the data rows, where one run can hold all the entries.
constexpr int Saetze = 3000;

// Names the collation holds equal or nearly so: case, umlauts, ß, blanks, signs, digits.
const char *const Namen[] = {"Zip",
                             "zip",
                             "ZIP",
                             "\xC4pfel",
                             "\xE4pfel",
                             "Apfel",
                             "\xD6l",
                             "Ol",
                             "ol",
                             "Stra\xDF"
                             "e",
                             "Strasse",
                             "a b",
                             "a-b",
                             "ab",
                             "10",
                             "2",
                             "",
                             "Schach",
                             "schach 2",
                             "\xC9t\xE9",
                             "Ete",
                             "~x",
                             "zz",
                             "Zz \x80"};
const char *const Kategorien[] = {"Tools", "Spiele", "\xC4mter", "~L~", "tools"};

} // namespace

void TstKatalogListe::init()
{
    m_ordner = std::make_unique<QTemporaryDir>();
    QVERIFY(m_ordner->isValid());
    QByteArray roh;
    m_kategorie.clear();
    // The start value is fixed, so the generated catalogue is the same each time and a failure can
    // be repeated.
    std::uint32_t x = 12345;
    for (int i = 0; i < Saetze; ++i) {
        x = x * 1103515245u + 12345u;
        const QByteArray kategorie = Kategorien[(x >> 8) % std::size(Kategorien)];
        QByteArray name = Namen[(x >> 16) % std::size(Namen)];
        // About one record in five gets a number from 0 to 36 behind its name; the others repeat
        // the 24 names exactly, so the order among equal names is tested too.
        if ((x >> 4) % 5 == 0)
            name += QByteArray::number(i % 37);
        roh += rohSatz(kategorie, name, '\0');
        m_kategorie.push_back(kategorie);
    }
    QVERIFY(schreibeDatei(pfad(QStringLiteral("k.tmd")), roh));
}

void TstKatalogListe::wieDasFenster_data()
{
    QTest::addColumn<QString>("auswahl");
    QTest::addColumn<bool>("suche");
    QTest::addColumn<int>("lauf"); // entries per run

    // With all 3000 records listed, a length of 1 would make 3000 runs, 7 would make 429 with a
    // short last one, and 100 would make 30.
    for (const int lauf : {1, 7, 100, Saetze}) {
        const QByteArray n = QByteArray::number(lauf);
        QTest::newRow("Alles, Lauf " + n) << "Alles" << false << lauf;
        QTest::newRow("Kategorie, Lauf " + n) << "Ämter" << false << lauf;
        QTest::newRow("Suche, Lauf " + n) << "SCHACH" << true << lauf;
    }
    QTest::newRow("Kategorie, die keine Datei halten kann") << "Ω" << false << 7;
    QTest::newRow("markierte Kategorie") << "~L~" << false << 7;
}

void TstKatalogListe::wieDasFenster()
{
    QFETCH(QString, auswahl);
    QFETCH(bool, suche);
    QFETCH(int, lauf);

    AnsichtsAufbau aufbau(auswahl, suche);
    aufbau.ausDatei(pfad(QStringLiteral("k.tmd")));
    const std::shared_ptr<const Ansicht> ansicht = aufbau.ergebnis();
    QByteArray erwartet;
    for (std::size_t z = 0; z < ansicht->liste.size(); ++z) {
        const std::uint32_t index = ansicht->liste[z].index;
        erwartet += (ansicht->name(z) + u'\t' + Zeichensatz::dekodieren(m_kategorie[index].toStdString()) + u'\t'
                     + QString::number(index) + u'\n')
                        .toUtf8();
    }

    Ausgabe aus = Ausgabe::datei(pfad(QStringLiteral("liste.txt")));
    KatalogListe(auswahl, suche, static_cast<std::size_t>(lauf)).schreiben(pfad(QStringLiteral("k.tmd")), aus);
    // The output has to be finished before the file is read back for the comparison.
    aus.abschliessen();
    QCOMPARE(dateiInhalt(pfad(QStringLiteral("liste.txt"))), erwartet);
    // Two empty lists would compare equal, so the unfiltered list must hold more than 1500
    // entries.
    if (auswahl == QLatin1String("Alles"))
        QVERIFY(ansicht->liste.size() > Saetze / 2);
}

// A run file that cannot be written fails the list with the folder named, before any line.
void TstKatalogListe::laufdateiVoll()
{
    // The run length of 10 is far below the 3000 records, so the list needs run files and meets
    // the failing write there.
    FehlerDateisystem fs(PruefDateisystem::Schreiben, ENOSPC);
    Ausgabe aus = Ausgabe::datei(pfad(QStringLiteral("liste.txt")));
    try {
        KatalogListe(QStringLiteral("Alles"), false, 10).schreiben(pfad(QStringLiteral("k.tmd")), aus);
        QFAIL("kein Fehler");
    } catch (const Fehler &f) {
        QCOMPARE(
            f.text(),
            QStringLiteral("Zwischendatei der Liste in %1: Zu wenig Speicherplatz").arg(Ausgabe::zwischenOrdner()));
    }
}

QTEST_GUILESS_MAIN(TstKatalogListe)
#include "tst_katalogliste.moc"
