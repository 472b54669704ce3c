/*
 * Checks which records a search text finds, in two ways. trifft writes the same text into each of
 * the eight fields in turn and expects the same answer for all; imFeld lays out a record byte by
 * byte and places the text near a field's start, its length or its capacity. Together the rows
 * expect that a to z match in either case, that other characters match only themselves, and that a
 * hit lies wholly within the counted length of one field. Fields are numbered 0 to 7 in record
 * order.
 */
#include "store/TSatz.h"
#include "view/Volltextsuche.h"

#include <QTest>

#include <cstddef>
#include <cstring>
#include <vector>

// The full-text search on single records, without any window: which field texts a search
// text finds.
class TestVolltextsuche : public QObject {
    Q_OBJECT

    static TSatz satzMit(int feld, const QString &text)
    {
        TSatz s{};
        // Only the fields with capacity 30 share a type and fit in this table; the null entries at
        // 2 and 4 stand for fields the switch handles itself. The default case is thus reached
        // with 0, 1, 3 and 5 alone, and feld must not exceed 7.
        KurzText<30> *kurz[] = {&s.Kategorie, &s.ProgrammName, nullptr, &s.Betriebssystem, nullptr, &s.Quelle};
        switch (feld) {
        case 2: s.Beschreibung.setzen(text); break;
        case 4: s.Version.setzen(text); break;
        case 6: s.Preis.setzen(text); break;
        case 7: s.Datum.setzen(text); break;
        default: kurz[feld]->setzen(text);
        }
        return s;
    }

private slots:
    void trifft_data()
    {
        QTest::addColumn<QString>("suche");
        QTest::addColumn<QString>("feldText");
        QTest::addColumn<bool>("treffer");
        QTest::newRow("a-z ignore case") << "edit"
                                         << "Ein EDITOR" << true;
        QTest::newRow("upper search, lower text") << "EDIT"
                                                  << "editor" << true;
        // Ignoring case stops at a to z: ä and Ä are the different bytes 0xE4 and 0xC4.
        QTest::newRow("umlaut lower vs upper") << "äpfel"
                                               << "Äpfel" << false;
        QTest::newRow("umlaut exact") << "Äpf"
                                      << "Äpfel" << true;
        QTest::newRow("sharp s exact") << "groß"
                                       << "GROß" << true;
        QTest::newRow("sharp s vs SS") << "groß"
                                       << "GROSS" << false;
        QTest::newRow("euro sign") << "5 €"
                                   << "Preis 5 €" << true;
        QTest::newRow("line break inside") << "a\r\nb"
                                           << "xa\r\nby" << true;
        QTest::newRow("empty finds nothing") << ""
                                             << "Editor" << false;
        QTest::newRow("character no file holds") << "日"
                                                 << "Editor" << false;
        // It would arrive as the code page's "?" if it were not refused.
        QTest::newRow("character no file holds, field with ?") << "日"
                                                               << "Wer?" << false;
        QTest::newRow("longer than the field") << "Editorxx"
                                               << "Editor" << false;
    }
    void trifft()
    {
        QFETCH(QString, suche);
        QFETCH(QString, feldText);
        QFETCH(bool, treffer);
        const Volltextsuche v(suche);
        QVERIFY(feldText.size() <= 10); // fits every field, the date's too
        for (int feld = 0; feld < 8; ++feld)
            QCOMPARE(v.trifft(satzMit(feld, feldText)), treffer);
    }

    // A record's raw bytes: every byte 'x', every length byte 0, then one field's length byte
    // and the bytes from its text's start on (which may run past its length or capacity).
    // On the heap and exactly one record long, so that a sanitizer sees any read past it.
    void imFeld_data()
    {
        QTest::addColumn<QString>("suche");
        QTest::addColumn<int>("feld");
        QTest::addColumn<int>("laengenByte");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("treffer");
        const QByteArray z = "Zeitreise";
        // Puts n bytes of x before b, so the hit starts n bytes into the field's text.
        const auto nach = [](int n, const QByteArray &b) { return QByteArray(n, 'x') + b; };
        // clang-format off
        QTest::newRow("description, first byte") << "zeitreise" << 2 << 9 << z << true;
        // The starts 14 to 17 and 31 lie around multiples of 16, where a search that reads blocks
        // of 16 bytes would go from one block to the next.
        QTest::newRow("description, from byte 14") << "zeitreise" << 2 << 255 << nach(14, z) << true;
        QTest::newRow("description, from byte 15") << "zeitreise" << 2 << 255 << nach(15, z) << true;
        QTest::newRow("description, from byte 16") << "zeitreise" << 2 << 255 << nach(16, z) << true;
        QTest::newRow("description, from byte 17") << "zeitreise" << 2 << 255 << nach(17, z) << true;
        QTest::newRow("description, from byte 31") << "zeitreise" << 2 << 255 << nach(31, z) << true;
        QTest::newRow("description, ending at its last byte") << "zeitreise" << 2 << 255 << nach(246, z) << true;
        // 100 + 9 = 109, so the length just covers the hit; at 108 in the next row the final e no
        // longer counts.
        QTest::newRow("description, ending at its length") << "zeitreise" << 2 << 109 << nach(100, z) << true;
        QTest::newRow("description, one byte past its length") << "zeitreise" << 2 << 108 << nach(100, z) << false;
        QTest::newRow("description, past its length only") << "zeitreise" << 2 << 50 << nach(100, z) << false;
        QTest::newRow("case mixed in every byte") << "ZeItReIsE" << 2 << 80 << nach(40, "zEiTrEiSe") << true;
        QTest::newRow("first and last byte, not the middle") << "zeitreise" << 2 << 80 << nach(40, "Zeitxeise") << false;
        // The first candidate agrees at both ends and fails at its x; the search has to go on to
        // the second, 9 bytes later.
        QTest::newRow("first and last byte twice, hit second") << "zeitreise" << 2 << 80 << nach(3, "ZeitxeiseZeitreise") << true;
        // clang-format on
        // The file's bytes: 0xC4 is "Ä", 0xE4 "ä".
        // clang-format off
        QTest::newRow("umlaut in the middle, other case") << "zeitäise" << 2 << 80 << nach(20, "ZEIT\xC4ISE") << false;
        QTest::newRow("umlaut in the middle, same case") << "zeitÄise" << 2 << 80 << nach(20, "ZEIT\xC4ISE") << true;
        QTest::newRow("one byte pattern") << "q" << 2 << 200 << nach(199, "Q") << true;
        // A length of 199 covers the bytes 0 to 198, and the Q is byte 199.
        QTest::newRow("one byte pattern past the length") << "q" << 2 << 199 << nach(199, "Q") << false;
        QTest::newRow("non-letter first and last") << "1-2" << 2 << 200 << nach(150, "1-2") << true;
        // The two bytes differ only in 0x20, the bit that separates upper from lower case letters,
        // so masking it out of every byte would report a hit.
        QTest::newRow("non-letter, case bit differs") << "1-2" << 2 << 200 << nach(150, "1\r2") << false; // '-' is 0x2D, CR 0x0D
        QTest::newRow("date, ending at its last byte") << "zeitreise" << 7 << 10 << nach(1, z) << true;
        QTest::newRow("date, first byte") << "zeitreise" << 7 << 9 << z << true;
        QTest::newRow("price, ending at its last byte") << "zeitreise" << 6 << 15 << nach(6, z) << true;
        // Zeitr fills the price's bytes 10 to 14; the next e lands on the date's length byte and
        // ise in its text. The word is whole in memory but spans two fields.
        QTest::newRow("price, running into the date") << "zeitreise" << 6 << 15 << nach(10, z) << false;
        QTest::newRow("source, ending at its last byte") << "zeitreise" << 5 << 30 << nach(21, z) << true;
        // clang-format on
        // Capacity 30: a larger length byte counts as 30, the rest lies in the name's length
        // byte ('r', 114) and text.
        // clang-format off
        QTest::newRow("category, length byte above capacity") << "zeitreise" << 0 << 200 << nach(26, z) << false;
        // 21 + 9 = 30, the last start at which the word still fits in the capacity.
        QTest::newRow("category, length byte above capacity, hit within") << "zeitreise" << 0 << 200 << nach(21, z) << true;
        // clang-format on
    }
    void imFeld()
    {
        QFETCH(QString, suche);
        QFETCH(int, feld);
        QFETCH(int, laengenByte);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, treffer);
        const std::size_t stelle[]
            = {offsetof(TSatz, Kategorie),      offsetof(TSatz, ProgrammName), offsetof(TSatz, Beschreibung),
               offsetof(TSatz, Betriebssystem), offsetof(TSatz, Version),      offsetof(TSatz, Quelle),
               offsetof(TSatz, Preis),          offsetof(TSatz, Datum)};
        std::vector<char> satz(SatzGroesse, 'x');
        // The filler x would count as length 120, so every length byte is cleared first and the
        // field under test gets its own afterwards. A hit can then come from another field only if
        // bytes runs into that field's length byte.
        for (const std::size_t s : stelle)
            satz[s] = 0;
        const std::size_t anfang = stelle[feld] + 1;
        // Keeps the memcpy below within the vector, which ends where the record ends.
        QVERIFY(anfang + static_cast<std::size_t>(bytes.size()) <= SatzGroesse);
        satz[stelle[feld]] = static_cast<char>(laengenByte);
        std::memcpy(satz.data() + anfang, bytes.constData(), static_cast<std::size_t>(bytes.size()));
        QCOMPARE(Volltextsuche(suche).trifft(satz.data()), treffer);
    }
};

QTEST_APPLESS_MAIN(TestVolltextsuche)
#include "tst_volltextsuche.moc"
