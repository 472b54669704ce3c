#include "app/Befehlszeile.h"
#include "cli/Befehlstabelle.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

// The manual pages as built beside the --help of the built programs: every command, option,
// argument and exit status stands in both with the same text; and the pages pass man's and
// groff's own checks, as lintian runs them.
class TstHandbuch : public QObject {
    Q_OBJECT

private slots:
    void wieDieHilfe_data();
    void wieDieHilfe();
    void ohneWarnung_data();
    void ohneWarnung();
};

namespace {

using Eintraege = QMap<QString, QString>; // "export DATEI|--format csv|json" -> its text

QString einfach(const QString &text)
{
    return text.simplified();
}

// The entries of a --help text: a head indented by two (or, within a command, by four) blanks,
// its text beside it after two blanks or in the lines indented below it. The usage and the
// paragraphs at the margin are no entries.
Eintraege ausHilfe(const QString &hilfe)
{
    Eintraege e;
    QString abschnitt, befehl, schluessel;
    static const QRegularExpression kopfMitText(QStringLiteral("^(\\S+(?: \\S+)*)(?:  +(.*))?$"));
    for (const QString &zeile : hilfe.split(QLatin1Char('\n'))) {
        if (zeile.trimmed().isEmpty())
            continue;
        const qsizetype einzug = zeile.size() - QString(zeile).remove(QRegularExpression(QStringLiteral("^ +"))).size();
        if (einzug == 0) {
            abschnitt = zeile;
            schluessel.clear();
            continue;
        }
        if (abschnitt.startsWith(QLatin1String("Aufruf")))
            continue;
        if (einzug == 2 || einzug == 4) {
            const QRegularExpressionMatch m = kopfMitText.match(zeile.mid(einzug));
            if (einzug == 2)
                befehl = m.captured(1);
            schluessel = einzug == 2 ? befehl : befehl + QLatin1Char('|') + m.captured(1);
            e[schluessel] = m.captured(2);
        } else if (!schluessel.isEmpty()) {
            e[schluessel] = einfach(e[schluessel] + QLatin1Char(' ') + zeile);
        }
    }
    for (QString &text : e)
        text = einfach(text);
    return e;
}

// Roff back to plain text: font changes dropped, escapes read.
QString klar(QString roff)
{
    roff.remove(QRegularExpression(QStringLiteral("\\\\f[BIRP]")));
    roff.remove(QStringLiteral("\\&"));
    roff.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    roff.replace(QStringLiteral("\\e"), QStringLiteral("\\"));
    static const QRegularExpression zeichen(QStringLiteral("\\\\\\[u([0-9A-F]{4,6})\\]"));
    QRegularExpressionMatch m;
    while ((m = zeichen.match(roff)).hasMatch()) {
        const char32_t c = m.captured(1).toUInt(nullptr, 16);
        roff.replace(m.capturedStart(), m.capturedLength(), QString::fromUcs4(&c, 1));
    }
    return roff;
}

// The entries of a manual page: a .SS heads a command and its text; a .TP an option (within
// a command's .SS, one of that command), an argument or an exit status, with its text.
Eintraege ausHandbuch(const QString &seite)
{
    Eintraege e;
    QString befehl, schluessel;
    bool kopfFolgt = false;
    for (const QString &zeile : seite.split(QLatin1Char('\n'))) {
        if (zeile.startsWith(QLatin1String(".SH"))) {
            befehl.clear();
            schluessel.clear();
        } else if (zeile.startsWith(QLatin1String(".SS "))) {
            befehl = klar(zeile.mid(4));
            schluessel = befehl;
            e[schluessel];
        } else if (zeile == QLatin1String(".TP")) {
            kopfFolgt = true;
        } else if (zeile.startsWith(QLatin1Char('.'))) {
            continue;
        } else if (kopfFolgt) {
            kopfFolgt = false;
            schluessel = befehl.isEmpty() ? klar(zeile) : befehl + QLatin1Char('|') + klar(zeile);
            e[schluessel];
        } else if (!schluessel.isEmpty()) {
            e[schluessel] = einfach(e[schluessel] + QLatin1Char(' ') + klar(zeile));
        }
    }
    return e;
}

QString lesen(const QString &pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(datei.readAll());
}

} // namespace

void TstHandbuch::wieDieHilfe_data()
{
    QTest::addColumn<QString>("programm");
    QTest::addColumn<QString>("seite");
    QTest::addColumn<QStringList>("koepfe"); // that the comparison must not miss

    QStringList katalog;
    for (const Befehlsangabe &b : Befehlstabelle::befehle()) {
        katalog << b.kopf();
        for (const Optionsangabe &o : b.optionen)
            katalog << b.kopf() + QLatin1Char('|') + o.kopf();
    }
    for (const Optionsangabe &o : Befehlstabelle::allgemeineOptionen())
        katalog << o.kopf();
    for (const Rueckgabeangabe &r : Befehlstabelle::rueckgabewerte())
        katalog << QString::number(r.wert);
    QStringList tlm{Befehlszeile::argument().kopf()};
    for (const Befehlszeile::Angabe &o : Befehlszeile::optionen())
        tlm << o.kopf();

    QTest::newRow("tlm-katalog") << QStringLiteral(TLM_KATALOG) << QStringLiteral(HANDBUCH "/tlm-katalog.1") << katalog;
    QTest::newRow("tlm") << QStringLiteral(TLM_PROGRAMM) << QStringLiteral(HANDBUCH "/tlm.1") << tlm;
}

void TstHandbuch::wieDieHilfe()
{
    QFETCH(QString, programm);
    QFETCH(QString, seite);
    QFETCH(QStringList, koepfe);
    QProcess hilfe;
    // Without a display: the help is for a terminal.
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    for (const char *anzeige : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        umgebung.remove(QString::fromLatin1(anzeige));
    hilfe.setProcessEnvironment(umgebung);
    hilfe.start(programm, {QStringLiteral("--help")});
    QVERIFY(hilfe.waitForFinished(-1));
    QCOMPARE(hilfe.exitCode(), 0);
    const Eintraege ausDerHilfe = ausHilfe(QString::fromUtf8(hilfe.readAllStandardOutput()));
    const Eintraege ausDerSeite = ausHandbuch(lesen(seite));
    for (const QString &kopf : koepfe) {
        QVERIFY2(ausDerHilfe.contains(kopf), qPrintable(kopf));
        QVERIFY2(!ausDerHilfe[kopf].isEmpty(), qPrintable(kopf));
    }
    QCOMPARE(ausDerSeite, ausDerHilfe);
}

void TstHandbuch::ohneWarnung_data()
{
    QTest::addColumn<QString>("seite");
    QTest::addColumn<QString>("name");
    QTest::newRow("tlm-katalog") << QStringLiteral(HANDBUCH "/tlm-katalog.1") << QStringLiteral("tlm-katalog");
    QTest::newRow("tlm") << QStringLiteral(HANDBUCH "/tlm.1") << QStringLiteral("tlm");
}

void TstHandbuch::ohneWarnung()
{
    QFETCH(QString, seite);
    QFETCH(QString, name);
    const auto laufen = [](const QString &programm, const QStringList &argumente, QByteArray &ausgabe) {
        QProcess p;
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        umgebung.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
        p.setProcessEnvironment(umgebung);
        p.start(programm, argumente);
        if (!p.waitForFinished(-1))
            return QByteArray("did not run");
        ausgabe = p.readAllStandardOutput();
        return p.readAllStandardError()
               + (p.exitCode() == 0 ? QByteArray() : QByteArray("exit status ") + QByteArray::number(p.exitCode()));
    };
    QByteArray ausgabe;
    // What lintian runs on a page, and groff with all its warnings.
    QCOMPARE(laufen(QStringLiteral("man"), {"--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", seite}, ausgabe),
             QByteArray());
    QCOMPARE(laufen(QStringLiteral("groff"), {"-man", "-ww", "-z", seite}, ausgabe), QByteArray());
    // The NAME line as whatis and apropos read it.
    QCOMPARE(laufen(QStringLiteral("lexgrog"), {seite}, ausgabe), QByteArray());
    QVERIFY2(ausgabe.startsWith((seite + QStringLiteral(": \"") + name + QStringLiteral(" - ")).toUtf8()),
             ausgabe.constData());
    // The page as a reader sees it: German text, the options written with plain minus signs.
    QCOMPARE(laufen(QStringLiteral("man"), {"-l", seite}, ausgabe), QByteArray());
    QVERIFY2(ausgabe.contains("Zeigt die Version an."), ausgabe.constData());
    QVERIFY2(ausgabe.contains("--version"), ausgabe.constData());
}

QTEST_GUILESS_MAIN(TstHandbuch)
#include "tst_handbuch.moc"
