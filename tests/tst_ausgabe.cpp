#include "cli/Katalogbefehle.h"

#include "FehlerDateisystem.h"
#include "StoreTestHilfe.h"

#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <fcntl.h>
#include <sstream>
#include <unistd.h>

using namespace StoreTest;

// Standard output of the command-line tool: text beyond the first block waits in a file
// without a name until the catalogue is closed, and goes out only once it is whole.
class TstAusgabe : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void exportUeberZwischendatei_data();
    void exportUeberZwischendatei();

private:
    QString pfad(const QString &name) const { return m_ordner->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_ordner;
    QByteArray m_altesTmpdir;
};

namespace {

// Standard output into a file while it lives.
class Umleitung {
public:
    explicit Umleitung(const QString &datei)
    {
        std::fflush(stdout);
        m_alt = ::dup(STDOUT_FILENO);
        const int fd = ::open(QFile::encodeName(datei).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(fd, STDOUT_FILENO);
        ::close(fd);
    }
    ~Umleitung()
    {
        std::fflush(stdout);
        ::dup2(m_alt, STDOUT_FILENO);
        ::close(m_alt);
    }
    Umleitung(const Umleitung &) = delete;
    Umleitung &operator=(const Umleitung &) = delete;

private:
    int m_alt = -1;
};

// The JSON of `anzahl` records of zero bytes, by hand.
QByteArray leereSaetzeAlsJson(int anzahl)
{
    QByteArray text = "[";
    for (int i = 0; i < anzahl; ++i)
        text += (i == 0 ? "\n{\"Index\":" : ",\n{\"Index\":") + QByteArray::number(i)
                + ",\"Kategorie\":\"\",\"ProgrammName\":\"\",\"Beschreibung\":\"\",\"Betriebssystem\":\"\","
                  "\"Version\":\"\",\"Quelle\":\"\",\"Preis\":\"\",\"Datum\":\"\"}";
    return text + "\n]\n";
}

constexpr int Saetze = 12000; // about 1.6 MiB of JSON: more than the block kept in memory

} // namespace

void TstAusgabe::init()
{
    m_ordner = std::make_unique<QTemporaryDir>();
    QVERIFY(m_ordner->isValid());
    QVERIFY(QDir(m_ordner->path()).mkdir(QStringLiteral("tmp")));
    m_altesTmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(pfad(QStringLiteral("tmp"))));
    QVERIFY(schreibeDatei(pfad(QStringLiteral("k.tmd")), QByteArray(Saetze * Satz, '\0')));
}

void TstAusgabe::cleanup()
{
    if (m_altesTmpdir.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", m_altesTmpdir);
}

void TstAusgabe::exportUeberZwischendatei_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("errno_");
    QTest::addColumn<QString>("meldung"); // after "Zwischendatei der Standardausgabe in TMPDIR: "

    QTest::newRow("gelingt") << int(PruefDateisystem::Keine) << 0 << QString();
    QTest::newRow("nicht anzulegen") << int(PruefDateisystem::UnbenanntErzeugen) << EACCES << "Dateizugriff verweigert";
    QTest::newRow("Platte voll") << int(PruefDateisystem::Schreiben) << ENOSPC << "Zu wenig Speicherplatz";
    QTest::newRow("Kontingent voll") << int(PruefDateisystem::Schreiben) << EDQUOT << "Zu wenig Speicherplatz";
    QTest::newRow("kein Byte geschrieben") << int(PruefDateisystem::Schreiben) << 0 << "Zu wenig Speicherplatz";
}

// A failure of the waiting file prints nothing and says so; success prints the whole text and
// leaves no file behind.
void TstAusgabe::exportUeberZwischendatei()
{
    QFETCH(int, op);
    QFETCH(int, errno_);
    QFETCH(QString, meldung);
    std::ostringstream fehler;
    int code = -1;
    int angelegt = 0;
    {
        FehlerDateisystem fs(PruefDateisystem::Op(op), errno_);
        const Umleitung umleitung(pfad(QStringLiteral("aus.txt")));
        code = Katalogbefehle(fehler, QDate(2024, 6, 1))
                   .ausfuehren(QStringList{"export", pfad(QStringLiteral("k.tmd")), "--format", "json"});
        angelegt = fs.aufrufe(PruefDateisystem::UnbenanntErzeugen);
    }
    QCOMPARE(angelegt, 1);
    QCOMPARE(ordnerInhalt(pfad(QStringLiteral("tmp"))), QStringList());
    if (meldung.isEmpty()) {
        QCOMPARE(QString::fromStdString(fehler.str()), QString());
        QCOMPARE(code, 0);
        QCOMPARE(dateiInhalt(pfad(QStringLiteral("aus.txt"))), leereSaetzeAlsJson(Saetze));
        return;
    }
    QCOMPARE(code, 1);
    QCOMPARE(QString::fromStdString(fehler.str()),
             QStringLiteral("tlm-katalog: Zwischendatei der Standardausgabe in %1: %2.\n")
                 .arg(pfad(QStringLiteral("tmp")), meldung));
    QCOMPARE(dateiInhalt(pfad(QStringLiteral("aus.txt"))), QByteArray());
}

QTEST_GUILESS_MAIN(TstAusgabe)
#include "tst_ausgabe.moc"
