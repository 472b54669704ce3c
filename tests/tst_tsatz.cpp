/*
 * Pins down the byte layout of a catalogue record: eight fields in 423 bytes, each a length byte
 * followed by room for its full capacity. Texts go in through setzen and are compared with the raw
 * bytes from bytesVon; the other way round, satzAus turns bytes laid out by hand into a record
 * whose texts are read. The tests share no state, since each builds its own record, and a slot
 * ending in _data supplies the rows for the slot it is named after.
 */
#include "store/TSatz.h"

#include "Rohdaten.h"

#include <QTest>

#include <cstring>
#include <new>

namespace {

// Field number (1 to 8, in record order) → the field, so that a table can name it.
void feldSetzen(TSatz &s, int feld, const QString &text)
{
    switch (feld) {
    case 1: s.Kategorie.setzen(text); break;
    case 2: s.ProgrammName.setzen(text); break;
    case 3: s.Beschreibung.setzen(text); break;
    case 4: s.Betriebssystem.setzen(text); break;
    case 5: s.Version.setzen(text); break;
    case 6: s.Quelle.setzen(text); break;
    case 7: s.Preis.setzen(text); break;
    case 8: s.Datum.setzen(text); break;
    }
}

QString feldText(const TSatz &s, int feld)
{
    switch (feld) {
    case 1: return s.Kategorie.text();
    case 2: return s.ProgrammName.text();
    case 3: return s.Beschreibung.text();
    case 4: return s.Betriebssystem.text();
    case 5: return s.Version.text();
    case 6: return s.Quelle.text();
    case 7: return s.Preis.text();
    case 8: return s.Datum.text();
    }
    return {};
}

// The meaningful bytes of one field: the length byte and that many characters.
QByteArray feldBytes(const QByteArray &roh, int offset)
{
    // The cast matters where char is signed: a length of 200 would otherwise become -56. With a
    // length byte of 4, five bytes come back.
    return roh.mid(offset, 1 + static_cast<unsigned char>(roh[offset]));
}

} // namespace

class TstTSatz : public QObject {
    Q_OBJECT

private slots:
    void beispielSatzSchreiben();
    void beispielSatzLesen();
    void felder_data();
    void felder();
    void zeichensatz_data();
    void zeichensatz();
    void laengeUeberKapazitaet_data();
    void laengeUeberKapazitaet();
    void loeschmarke_data();
    void loeschmarke();
    void neuerSatzIstLeer();
};

void TstTSatz::beispielSatzSchreiben()
{
    TSatz satz;
    satz.Kategorie.setzen(QStringLiteral("Tools"));
    satz.ProgrammName.setzen(QStringLiteral("Editor"));
    const QByteArray roh = bytesVon(satz);

    // The fields take 31 + 31 + 256 + 31 + 16 + 31 + 16 + 11 = 423 bytes, with no padding between
    // them.
    QCOMPARE(roh.size(), 423);
    QCOMPARE(roh.mid(0, 6), QByteArray("\x05Tools"));
    // The literal is split because a hex escape takes in every hex digit that follows: in one
    // piece, \x06E would be the single byte 0x6E.
    QCOMPARE(roh.mid(31, 7), QByteArray("\x06"
                                        "Editor"));
}

void TstTSatz::beispielSatzLesen()
{
    QByteArray roh(423, '\x5A');
    roh.replace(0, 6, "\x05Tools");
    roh.replace(31, 7,
                "\x06"
                "Editor");
    roh.replace(62, 4,
                "\x03"
                "abc");
    roh.replace(412, 11,
                "\x0a"
                "24.12.2024");
    // The four fields not written above need a length of zero; the filler 0x5A would otherwise
    // count as length 90.
    for (int offset : {318, 349, 365, 396})
        roh[offset] = 0;

    const TSatz satz = satzAus(roh);
    QCOMPARE(satz.Kategorie.text(), QStringLiteral("Tools"));
    QCOMPARE(satz.ProgrammName.text(), QStringLiteral("Editor"));
    QCOMPARE(satz.Beschreibung.text(), QStringLiteral("abc"));
    QCOMPARE(satz.Betriebssystem.text(), QString());
    QCOMPARE(satz.Datum.text(), QStringLiteral("24.12.2024"));
}

void TstTSatz::felder_data()
{
    QTest::addColumn<int>("feld");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("kapazitaet");
    QTest::addColumn<int>("textLaenge");

    QTest::newRow("Kategorie") << 1 << 0 << 30 << 31;
    QTest::newRow("ProgrammName") << 2 << 31 << 30 << 40;
    // 300 does not fit in a length byte either: cut to eight bits it would be 44, so the text has
    // to be limited to 255 before its length is stored.
    QTest::newRow("Beschreibung, 300 Zeichen") << 3 << 62 << 255 << 300;
    QTest::newRow("Betriebssystem") << 4 << 318 << 30 << 31;
    QTest::newRow("Version") << 5 << 349 << 15 << 16;
    QTest::newRow("Quelle") << 6 << 365 << 30 << 35;
    QTest::newRow("Preis") << 7 << 396 << 15 << 20;
    QTest::newRow("Datum") << 8 << 412 << 10 << 11;
    QTest::newRow("Datum, passt genau") << 8 << 412 << 10 << 10;
}

// Each field sits at its offset and keeps the first characters up to its capacity, touching no
// byte of its neighbours.
void TstTSatz::felder()
{
    QFETCH(int, feld);
    QFETCH(int, offset);
    QFETCH(int, kapazitaet);
    QFETCH(int, textLaenge);

    QByteArray zeichen;
    for (int i = 0; i < textLaenge; ++i)
        zeichen += char('A' + i % 26);

    // Every byte is 0x11 beforehand, so a write outside the field under test shows up in the
    // comparisons with vorher.
    QByteArray vorher(423, '\x11');
    TSatz satz = satzAus(vorher);
    feldSetzen(satz, feld, QString::fromLatin1(zeichen));
    const QByteArray roh = bytesVon(satz);

    const int gespeichert = std::min(textLaenge, kapazitaet);
    QCOMPARE(int(static_cast<unsigned char>(roh[offset])), gespeichert);
    QCOMPARE(roh.mid(offset + 1, gespeichert), zeichen.left(gespeichert));
    QCOMPARE(roh.left(offset), vorher.left(offset));
    // The comparison resumes after the field's whole capacity. For Datum that is 412 + 1 + 10 =
    // 423, the end of the record, so both sides are empty.
    QCOMPARE(roh.mid(offset + 1 + kapazitaet), vorher.mid(offset + 1 + kapazitaet));
    QCOMPARE(feldText(satz, feld), QString::fromLatin1(zeichen.left(gespeichert)));
}

void TstTSatz::zeichensatz_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("ä") << QStringLiteral("Käse") << QByteArray("\x04K\xE4se");
    QTest::newRow("ß") << QStringLiteral("Fuß")
                       << QByteArray("\x03"
                                     "Fu\xDF");
    // The euro sign and Ÿ tell Windows-1252 from Latin-1, which has neither: here they are the
    // bytes 0x80 and 0x9F.
    QTest::newRow("€") << QStringLiteral("5 €")
                       << QByteArray("\x03"
                                     "5 \x80");
    QTest::newRow("Ö Ü Ÿ") << QStringLiteral("ÖÜŸ") << QByteArray("\x03\xD6\xDC\x9F");
    // Line breaks are stored as they are and count in the length: 7 + 2 + 7 = 16, the byte 0x10.
    QTest::newRow("CR LF") << QStringLiteral("Zeile 1\r\nZeile 2") << QByteArray("\x10Zeile 1\x0D\x0AZeile 2");
    QTest::newRow("undefiniertes Byte 81") << QString(QChar(0x81)) << QByteArray("\x01\x81");
}

void TstTSatz::zeichensatz()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);

    TSatz satz;
    satz.Beschreibung.setzen(text);
    QCOMPARE(feldBytes(bytesVon(satz), 62), bytes);

    QByteArray roh(423, '\0');
    roh.replace(62, bytes.size(), bytes);
    QCOMPARE(satzAus(roh).Beschreibung.text(), text);
}

void TstTSatz::laengeUeberKapazitaet_data()
{
    QTest::addColumn<int>("feld");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("kapazitaet");
    QTest::addColumn<int>("laengenByte");

    QTest::newRow("Kategorie 31") << 1 << 0 << 30 << 31;
    // 200 and 255 are negative as a signed char, so they also catch a length read without a cast
    // to unsigned.
    QTest::newRow("Version 200") << 5 << 349 << 15 << 200;
    QTest::newRow("Datum 255") << 8 << 412 << 10 << 255;
}

void TstTSatz::laengeUeberKapazitaet()
{
    QFETCH(int, feld);
    QFETCH(int, offset);
    QFETCH(int, kapazitaet);
    QFETCH(int, laengenByte);

    // The field's capacity holds y and the rest of the record x, so one character too many would
    // appear as an x. Datum is the last field, where reading on would leave the record.
    QByteArray roh(423, 'x');
    roh[offset] = static_cast<char>(laengenByte);
    roh.replace(offset + 1, kapazitaet, QByteArray(kapazitaet, 'y'));

    QCOMPARE(feldText(satzAus(roh), feld), QString(kapazitaet, QLatin1Char('y')));
}

void TstTSatz::loeschmarke_data()
{
    QTest::addColumn<QByteArray>("kategorie");
    QTest::addColumn<bool>("geloescht");

    QTest::newRow("~L~") << QByteArray("\x03~L~") << true;
    QTest::newRow("~L~ mit Resten dahinter") << QByteArray("\x03~L~Tools") << true;
    QTest::newRow("~l~") << QByteArray("\x03~l~") << false;
    QTest::newRow("~L~ und Blank") << QByteArray("\x04~L~ ") << false;
    QTest::newRow("Tools") << QByteArray("\x05Tools") << false;
    // The size is given because the literal starts with a zero byte, at which QByteArray would
    // otherwise stop and leave the value empty. The mark's letters are present, but the length 0
    // hides them.
    QTest::newRow("leer") << QByteArray("\x00~L~", 4) << false;
}

void TstTSatz::loeschmarke()
{
    QFETCH(QByteArray, kategorie);
    QFETCH(bool, geloescht);

    QByteArray roh(423, '\0');
    roh.replace(0, kategorie.size(), kategorie);
    QCOMPARE(satzAus(roh).istGeloescht(), geloescht);
}

// Construction over memory full of other bytes still yields empty texts.
void TstTSatz::neuerSatzIstLeer()
{
    alignas(TSatz) unsigned char speicher[sizeof(TSatz)];
    // With 0xFF everywhere, a length byte the constructor left alone would read 255.
    std::memset(speicher, 0xFF, sizeof speicher);
    // No parentheses or braces after the type: they could zero the memory first and hide a missing
    // initialisation.
    const TSatz *satz = new (speicher) TSatz;

    QCOMPARE(satz->Kategorie.laenge(), std::size_t(0));
    QCOMPARE(satz->Beschreibung.text(), QString());
    QCOMPARE(satz->Datum.text(), QString());
    satz->~TSatz();
}

QTEST_APPLESS_MAIN(TstTSatz)
#include "tst_tsatz.moc"
