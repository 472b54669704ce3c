/*
 * Writes small catalogues to a temporary folder, builds a report from them and checks three
 * things: which records it holds and in what order, how its pages break, and whether its PDF and
 * HTML carry the text intact. A test writes k.tmd first, then inhalt() reads it through an
 * AnsichtsAufbau into a Berichtsinhalt, which goes to pdfSchreiben() or BerichtHtml. The PDF is
 * judged from outside: pdftotext reads b.pdf back as text or as word boxes. These tests therefore
 * need that program on the path, and a failed run of it ends the whole test program.
 */
#include "bericht/BerichtHtml.h"
#include "bericht/Berichtsinhalt.h"
#include "bericht/Berichtsseiten.h"
#include "view/AnsichtsAufbau.h"

#include "Katalogbau.h"
#include "Rohdaten.h"
#include "StoreTestHilfe.h"

#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <map>

namespace {

using Gruppen = QList<QPair<QString, QStringList>>; // category, names in order

// The report holds record numbers, not names, so the names are looked up in the catalogue itself.
// Records are 423 bytes each: index 2 is read from byte 846. The file must still be the one the
// report was built from.
Gruppen alsGruppen(const Berichtsinhalt &inhalt, const QString &pfad)
{
    Gruppen gruppen;
    QFile datei(pfad);
    datei.open(QIODevice::ReadOnly);
    const QByteArray bytes = datei.readAll();
    for (const Berichtsgruppe &g : inhalt.gruppen) {
        QStringList namen;
        for (const std::uint32_t index : g.indexe)
            namen << satzAus(bytes.mid(int(index) * 423, 423)).ProgrammName.text();
        gruppen.append({g.kategorie, namen});
    }
    return gruppen;
}

// The text of each page of a PDF, by a reader that is not Qt's.
QStringList seitentexte(const QString &pdf)
{
    QProcess leser;
    leser.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!leser.waitForFinished(120000) || leser.exitCode() != 0)
        qFatal("pdftotext failed");
    // pdftotext ends each page with a form feed, so the split leaves an empty piece after the last
    // page. It is dropped, or the page count compared with "Seite 1 von n" would be one too high.
    QStringList seiten = QString::fromUtf8(leser.readAllStandardOutput()).split(QChar(u'\f'));
    if (!seiten.isEmpty() && seiten.last().trimmed().isEmpty())
        seiten.removeLast();
    return seiten;
}

// A word and its box on the page. y grows downwards, so top() is yMin and the smaller value is the
// higher place.
struct Wort {
    QString text;
    QRectF feld;
};

// Each page's words with their boxes, as poppler's pdftotext finds them.
QList<QList<Wort>> seitenwoerter(const QString &pdf)
{
    QProcess leser;
    leser.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!leser.waitForFinished(120000) || leser.exitCode() != 0)
        qFatal("pdftotext failed");
    QList<QList<Wort>> seiten;
    QXmlStreamReader xml(leser.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page"))
            seiten.append(QList<Wort>());
        if (xml.name() != QLatin1String("word"))
            continue;
        // The attributes belong to the current start element. Both corners are read before
        // readElementText(), which moves the reader on to the end of the element.
        const auto zahl = [&](const char *name) { return xml.attributes().value(QLatin1String(name)).toDouble(); };
        const QRectF feld(QPointF(zahl("xMin"), zahl("yMin")), QPointF(zahl("xMax"), zahl("yMax")));
        seiten.last().append({xml.readElementText(), feld});
    }
    return seiten;
}

} // namespace

class TstBericht : public QObject {
    Q_OBJECT

private slots:
    void init();
    void inhaltFolgtDerListe_data();
    void inhaltFolgtDerListe();
    void seitenUmbruch();
    void alleZeichenImPdf();
    void htmlWohlgeformt();

private:
    QString pfad(const QString &name) const { return m_ordner->filePath(name); }
    Berichtsinhalt inhalt(const QString &auswahl, bool suche, const QString &sicht);
    QString pdfSchreiben(const Berichtsinhalt &inhalt, bool mitBeschreibung);
    // Replaced before each test row by init(), which also deletes the folder of the row before, so
    // no k.tmd or b.pdf carries over.
    std::unique_ptr<QTemporaryDir> m_ordner;
};

void TstBericht::init()
{
    m_ordner = std::make_unique<QTemporaryDir>();
}

// k.tmd must have been written before this call. sicht is the name the report prints for the view;
// it does not select anything here.
Berichtsinhalt TstBericht::inhalt(const QString &auswahl, bool suche, const QString &sicht)
{
    AnsichtsAufbau aufbau(auswahl, suche);
    aufbau.ausDatei(pfad(QStringLiteral("k.tmd")));
    return Berichtsinhalt::ausAnsicht(*aufbau.ergebnis(), pfad(QStringLiteral("k.tmd")), sicht);
}

QString TstBericht::pdfSchreiben(const Berichtsinhalt &inhalt, bool mitBeschreibung)
{
    const QString ziel = pfad(QStringLiteral("b.pdf"));
    QPdfWriter schreiber(ziel);
    schreiber.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15)));
    // The painter's origin is the corner inside the margins, so the page rectangle starts at 0,0
    // and takes only its size from the printable area, in device pixels.
    const QRectF seite(QPointF(0, 0), schreiber.pageLayout().paintRectPixels(schreiber.resolution()).size());
    Berichtsseiten seiten(inhalt, {seite, QFont(QStringLiteral("DejaVu Sans"), 9), mitBeschreibung}, &schreiber);
    // The pages exist only after this call; anzahlSeiten() and zeichnen() depend on it.
    if (!seiten.umbrechen())
        qFatal("cancelled without asking");
    QPainter maler(&schreiber);
    for (std::size_t s = 0; s < seiten.anzahlSeiten(); ++s) {
        // The writer opens the first page itself when the painter begins. A newPage() before it
        // would put an empty page in front.
        if (s > 0)
            schreiber.newPage();
        seiten.zeichnen(maler, s);
    }
    // On return the painter is destroyed before the writer, which completes the file, so callers
    // can read it at once.
    return ziel;
}

void TstBericht::inhaltFolgtDerListe_data()
{
    QTest::addColumn<QString>("auswahl");
    QTest::addColumn<bool>("suche");
    QTest::addColumn<Gruppen>("erwartet");
    QTest::newRow("Alles") << "Alles" << false
                           << Gruppen{{"Büro", {"Zed"}},
                                      {"Spiele", {"Ärger", "Ärger"}},
                                      {"Tools", {"alpha", "Beta", "Omega"}}};
    QTest::newRow("eine Kategorie") << "Tools" << false << Gruppen{{"Tools", {"alpha", "Beta", "Omega"}}};
    QTest::newRow("Suche") << "rger" << true << Gruppen{{"Spiele", {"Ärger", "Ärger"}}};
    // "Zed" has no r, but its category "Büro" has one: the search must look at the category as
    // well as the name.
    QTest::newRow("Suche über Kategorien") << "r" << true << Gruppen{{"Büro", {"Zed"}}, {"Spiele", {"Ärger", "Ärger"}}};
    QTest::newRow("nichts gefunden") << "nirgends" << true << Gruppen{};
}

void TstBericht::inhaltFolgtDerListe()
{
    QFETCH(QString, auswahl);
    QFETCH(bool, suche);
    QFETCH(Gruppen, erwartet);
    // The order differs from the expected one on purpose: Omega, alpha, Beta must come out as
    // alpha, Beta, Omega, regardless of case. The two equal "Ärger" must both stay, and the record
    // in "~L~" must appear in no group.
    katalogSchreiben(pfad(QStringLiteral("k.tmd")), {{"Tools", "Omega"},
                                                     {"Spiele", "Ärger"},
                                                     {"Tools", "alpha"},
                                                     {"~L~", "Gelöscht"},
                                                     {"Büro", "Zed"},
                                                     {"Tools", "Beta"},
                                                     {"Spiele", "Ärger"}});
    const Berichtsinhalt bericht = inhalt(auswahl, suche, auswahl);
    QCOMPARE(alsGruppen(bericht, pfad(QStringLiteral("k.tmd"))), erwartet);
}

void TstBericht::seitenUmbruch()
{
    QList<Testsatz> saetze;
    // One long group of 100 runs over page ends, then 25 groups of two put many headings near
    // them: records 100 and 101 fall in "Spiele 50", 148 and 149 in "Spiele 74". The three-digit
    // number keeps one name from being found inside another.
    for (int i = 0; i < 150; ++i)
        saetze.append({i < 100 ? QStringLiteral("Tools") : QStringLiteral("Spiele %1").arg(i / 2),
                       QStringLiteral("Programm %1").arg(i, 3, 10, QChar(u'0')),
                       QStringLiteral("Beschreibung von %1, lang genug für zwei Zeilen in kleiner Schrift, "
                                      "damit jede Zeile des Berichts höher ist als eine Zeile Text, und noch "
                                      "ein gutes Stück weiter, über den Rand der Seite hinaus; Ende%1")
                           .arg(i)});
    katalogSchreiben(pfad(QStringLiteral("k.tmd")), saetze);
    const QStringList seiten = seitentexte(pdfSchreiben(inhalt("Alles", false, "Alles"), true));
    QVERIFY(seiten.size() > 3);
    std::map<int, int> seiteVon; // record -> the page its name stands on
    for (int s = 0; s < seiten.size(); ++s) {
        QVERIFY2(seiten[s].contains(QStringLiteral("k.tmd · Alles · ")), qPrintable(QString::number(s)));
        QVERIFY(seiten[s].contains(QStringLiteral("Seite %1 von %2").arg(s + 1).arg(seiten.size())));
        // The space after "Programm" matters: it finds record names but not the column head
        // "Programmname". Pages with only totals need no column heads.
        if (seiten[s].contains(QStringLiteral("Programm ")))
            QVERIFY(seiten[s].contains(QStringLiteral("Programmname")) && seiten[s].contains(QStringLiteral("Datum")));
        // Nothing below the foot, and no heading or column head left alone at the bottom.
        QStringList zeilen = seiten[s].split(QChar(u'\n'));
        zeilen.removeIf([](const QString &z) { return z.trimmed().isEmpty(); });
        QVERIFY2(zeilen.last().trimmed().startsWith(QStringLiteral("Seite ")), qPrintable(zeilen.last()));
        // value() gives an empty string if the page has a single line, where an index of -1 would
        // be out of range.
        const QString unten = zeilen.value(zeilen.size() - 2).trimmed();
        QVERIFY2(!unten.startsWith(QStringLiteral("Spiele")) && !unten.startsWith(QStringLiteral("Programmname")),
                 qPrintable(unten));
        for (int i = 0; i < 150; ++i)
            if (seiten[s].contains(QStringLiteral("Programm %1").arg(i, 3, 10, QChar(u'0'))))
                seiteVon[i] = s;
    }
    // No text drawn over another, none below the foot.
    for (const QList<Wort> &woerter : seitenwoerter(pfad(QStringLiteral("b.pdf")))) {
        // The descriptions contain the word "Seite" too, so the last one in pdftotext's order sets
        // the foot. Without one, 1e9 puts every word above it.
        double fuss = 1e9;
        for (const Wort &w : woerter)
            if (w.text == QLatin1String("Seite"))
                fuss = w.feld.top();
        for (int a = 0; a < woerter.size(); ++a) {
            // A word may end above the foot or start level with it, but not straddle its top edge:
            // with the foot at 800, a box from 790 to 799 passes and one from 795 to 805 fails.
            QVERIFY2(woerter[a].text == QLatin1String("Seite") || woerter[a].feld.bottom() <= fuss + 0.5
                         || woerter[a].feld.top() >= fuss - 0.5,
                     qPrintable(woerter[a].text));
            for (int b = a + 1; b < woerter.size(); ++b)
                QVERIFY2(!woerter[a].feld.adjusted(0.5, 0.5, -0.5, -0.5).intersects(woerter[b].feld),
                         qPrintable(woerter[a].text + QStringLiteral(" / ") + woerter[b].text));
        }
    }
    for (int i = 0; i < 150; ++i) { // every record whole on one page: its description's end beside its name
        // Checked before seiteVon[i] is used, since that would insert page 0 for a record that was
        // never found.
        QVERIFY(seiteVon.count(i));
        QVERIFY2(seiten[seiteVon[i]].contains(QStringLiteral("Ende%1").arg(i)), qPrintable(QString::number(i)));
    }
    // The totals stand on the last page: 100 in Tools, and records 120 and 121 make the 2 of
    // "Spiele 60".
    QVERIFY(seiten.last().contains(QStringLiteral("Tools: 100")));
    QVERIFY(seiten.last().contains(QStringLiteral("Spiele 60: 2")));
    QVERIFY(seiten.last().contains(QStringLiteral("Insgesamt: 150")));
    QVERIFY(seiten[seiteVon[120]].contains(QStringLiteral("Spiele 60")));
}

void TstBericht::alleZeichenImPdf()
{
    // Every byte 0x21-0xFF that Windows-1252 gives a character, in chunks over the fields.
    QByteArray bytes;
    // Left out are the delete character, the five bytes without a character, the no-break space
    // and the soft hyphen. The other 215 bytes fill 15 records, the last with 5.
    for (int b = 0x21; b <= 0xFF; ++b)
        if (b != 0x7F && b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D && b != 0xA0 && b != 0xAD)
            bytes.append(char(b));
    QByteArray datei;
    for (int von = 0; von < bytes.size(); von += 15)
        datei += satzVonHand({"Z", bytes.mid(von, 15), "", "", "", "", "", ""});
    QVERIFY(StoreTest::schreibeDatei(pfad(QStringLiteral("k.tmd")), datei));
    const QString text = seitentexte(pdfSchreiben(inhalt("Alles", false, "Alles"), false)).join(QString());
    for (int von = 0; von < bytes.size(); von += 15) {
        // The same chunks are decoded as the program decodes them, because the PDF holds
        // characters, not bytes: 0x80 must be found as the euro sign, U+20AC.
        const QString stueck = satzAus(satzVonHand({"", bytes.mid(von, 15)})).ProgrammName.text();
        for (const QChar c : stueck)
            QVERIFY2(text.contains(c), qPrintable(QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QChar(u'0'))));
    }
}

void TstBericht::htmlWohlgeformt()
{
    katalogSchreiben(pfad(QStringLiteral("k.tmd")),
                     {{"A<&>", "x\"y'z", "Zeile 1\r\n<b>fett</b> & mehr"}, {"B", "zwei"}});
    QByteArray html;
    // The HTML arrives in parts through the callback and is joined before parsing.
    BerichtHtml::schreiben(inhalt("Alles", false, "Alles"), true, [&](const QByteArray &teil) { html += teil; });
    QXmlStreamReader leser(html);
    QStringList texte;
    while (!leser.atEnd())
        if (leser.readNext() == QXmlStreamReader::Characters)
            texte << leser.text().toString();
    QVERIFY2(!leser.hasError(), qPrintable(leser.errorString()));
    // contains() compares whole entries, so each field must come back as one text node with
    // nothing added around it. The line break written as CR LF is expected as a single LF.
    QVERIFY(texte.contains(QStringLiteral("A<&>")));
    QVERIFY(texte.contains(QStringLiteral("x\"y'z")));
    QVERIFY(texte.contains(QStringLiteral("Zeile 1\n<b>fett</b> & mehr")));
    // Looks at the raw bytes: the parsed text shows "<b>" again, so only here does it show that
    // the tag was escaped.
    QVERIFY(!html.contains("<b>"));
    QVERIFY(html.contains("@media print"));
    QVERIFY(!html.contains("http:") && !html.contains("https:"));
}

// Creates the application object before the tests run; fonts and text drawing need it.
QTEST_MAIN(TstBericht)
#include "tst_bericht.moc"
