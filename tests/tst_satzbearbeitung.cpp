/*
 * Drives the real record editor window by simulated clicks, keys and pastes, then compares the
 * catalogue file byte by byte with what should have been stored. Each test writes its own records
 * to one path in a temporary directory, opens a window on it through fenster() or
 * fensterAufBytes(), selects an entry, edits fields and presses a button. The outcome is read back
 * from the file, the status text, the list selection and the messages collected by m_dialoge. That
 * dialog object is shared by the tests, so init() empties its message lists before each run.
 */
#include "Fensterelement.h"
#include "Fensterzugriff.h"
#include "FesteUhr.h"
#include "Katalogbau.h"
#include "StoreTestHilfe.h"
#include "TestDialoge.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// loeschen_data has a column of this enum type. QTest passes column values through Qt's metatype
// system, so the type is declared here, at global scope and ahead of its first use.
Q_DECLARE_METATYPE(Dialoge::Antwort)

// The record editor end to end on the real window: checks, storing new and changed records,
// marking deleted, and what the fields let the user type.
class TestSatzbearbeitung : public QObject {
    Q_OBJECT

    // A store a second before midnight: the date stamped is the clock's, not the test's moment.
    const FesteUhr m_uhr{QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59))};

    // Removed with its contents when the test object is destroyed. The tests all use the one file
    // name k.tmd in it, so a test must not count on the file an earlier one left behind.
    QTemporaryDir m_ordner;
    TestDialoge m_dialoge;
    TestShell m_shell;

    // Builds the file from Testsatz values, which is enough where the exact bytes read do not
    // matter. Tests that need odd bytes, leftovers behind a text or an invalid length byte go
    // through fensterAufBytes().
    std::unique_ptr<TTLM_Formular> fenster(const QList<Testsatz> &saetze)
    {
        return fensterMitKatalog(m_dialoge, m_shell, m_ordner.filePath(QStringLiteral("k.tmd")), saetze);
    }

    // The same on a catalogue whose records are written byte by byte.
    std::unique_ptr<TTLM_Formular> fensterAufBytes(const QByteArray &roh)
    {
        const QString pfad = m_ordner.filePath(QStringLiteral("k.tmd"));
        // Truncate matters because the path is reused: a shorter fixture would otherwise keep the
        // tail of the previous file as extra bytes. A failed or partial write ends the whole run,
        // since any later comparison would be meaningless.
        QFile datei(pfad);
        if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate) || datei.write(roh) != roh.size())
            qFatal("cannot write fixture %s", qPrintable(pfad));
        // QFile buffers its writes and the object lives until the return statement is done.
        // Without this close the window could read a file that is still incomplete.
        datei.close();
        return fensterAufKatalog(m_dialoge, m_shell, pfad);
    }

    // Sets the two fields the store checks look at. setText() replaces the content in one go,
    // without key events; for typing see tippen() and amEndeTippen().
    static void eingeben(TTLM_Formular &f, const QString &kategorie, const QString &name)
    {
        element<QLineEdit>(f, "Kategorie")->setText(kategorie);
        element<QLineEdit>(f, "ProgrammName")->setText(name);
    }

    // Types any characters, also those beyond what QTest's key names cover.
    static void tippen(QWidget *ziel, const QString &text)
    {
        for (const QChar c : text) {
            // Key code 0 stands for no particular key: the character travels only in the event's
            // text. sendEvent() delivers at once, so the widget has handled each character before
            // the next one is sent, and the caller can check the text right after the call.
            QKeyEvent druck(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QKeyEvent los(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(ziel, &druck);
            QApplication::sendEvent(ziel, &los);
        }
    }

    // Types `text` into the memo at its end: "↵" is Return, "⤶" Shift+Return, "⌫" Backspace.
    static void amEndeTippen(QPlainTextEdit *memo, const QString &text)
    {
        // The cursor is moved once, before the loop. From there the keys move it themselves, so
        // "c⌫" types a c and removes that same c. The three key signs can't be typed as text with
        // this helper.
        memo->moveCursor(QTextCursor::End);
        for (const QChar c : text) {
            if (c == QChar(0x21B5))
                QTest::keyClick(memo, Qt::Key_Return);
            else if (c == QChar(0x2936))
                QTest::keyClick(memo, Qt::Key_Return, Qt::ShiftModifier);
            else if (c == QChar(0x232B))
                QTest::keyClick(memo, Qt::Key_Backspace);
            else
                tippen(memo, QString(c));
        }
    }

    // A record's field as it lies in the file: length byte and text, the rest of the field zero.
    struct Feld {
        // Serves as the object name of the edit widget too: bytesBleiben looks the widget up by
        // it.
        const char *name;
        int offset;
        int kapazitaet;
    };
    // Each field takes kapazitaet + 1 bytes, so an offset is the one before plus that: 31 + 31 =
    // 62, 62 + 256 = 318. The last field ends at 412 + 11 = 423, the record length that the tests
    // below use as a plain number. A changed capacity shifts the offsets after it and that length.
    static constexpr Feld Felder[]
        = {{"Kategorie", 0, 30}, {"ProgrammName", 31, 30}, {"Beschreibung", 62, 255}, {"Betriebssystem", 318, 30},
           {"Version", 349, 15}, {"Quelle", 365, 30},      {"Preis", 396, 15},        {"Datum", 412, 10}};
    // Turns a record as read into the record expected after a save. The text must not be longer
    // than the field's capacity, or it would run into the next field of the expected record.
    static void feldSetzen(QByteArray &satz, const Feld &feld, const QByteArray &text)
    {
        // Clears the whole field first, so filler or the rest of a longer old text does not stay
        // behind the new one. Equal lengths on both sides keep the record at 423 bytes.
        satz.replace(feld.offset, feld.kapazitaet + 1, QByteArray(feld.kapazitaet + 1, '\0'));
        satz[feld.offset] = static_cast<char>(text.size());
        satz.replace(feld.offset + 1, text.size(), text);
    }
    // The day the clock of this test stands at.
    static QByteArray heute() { return QByteArrayLiteral("31.12.2026"); }

    static QString gewaehlterEintrag(const TTLM_Formular &f)
    {
        // A negative row means that nothing is selected and gives an empty string. An entry has
        // the form name~~~index, where the index is the record's place in the file counted from 0,
        // as in "Open Office~~~2" for the third record.
        const int z = gewaehlteZeile(f);
        return z < 0 ? QString() : listenEintraege(f).value(z);
    }

private slots:
    // QTest calls this before every test function and again before every data row. The prepared
    // answers in m_dialoge.antworten are not reset here, so a test that presses Satz_Loeschen
    // assigns the whole list itself.
    void init()
    {
        m_dialoge.stopps.clear();
        m_dialoge.meldungen.clear();
    }

    void pruefungen_data()
    {
        QTest::addColumn<QString>("kategorie");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("status"); // empty: stored
        QTest::addColumn<QString>("fokus");  // the field that takes the focus when refused
        // The rows fix the order of the checks as well as their texts: with both fields wrong, the
        // missing name is reported. "~L~" is refused as a category because deleting writes exactly
        // that there, so such a record would count as deleted. "~~~" is refused in a name because
        // it separates name and index in a list entry. The last two rows show that the marker must
        // match in case and as a whole.
        QTest::newRow("name missing") << "Tools"
                                      << ""
                                      << " Programmname fehlt!"
                                      << "ProgrammName";
        QTest::newRow("name missing comes first") << "~L~"
                                                  << ""
                                                  << " Programmname fehlt!"
                                                  << "ProgrammName";
        QTest::newRow("deletion marker as category") << "~L~"
                                                     << "Editor"
                                                     << " Kategorie mit ~L~!"
                                                     << "Kategorie";
        QTest::newRow("separator in the name") << "Tools"
                                               << "a~~~b"
                                               << " ProgrammName ~~~!"
                                               << "ProgrammName";
        QTest::newRow("lower-case marker accepted") << "~l~"
                                                    << "Editor"
                                                    << ""
                                                    << "";
        QTest::newRow("longer category accepted") << "~L~x"
                                                  << "Editor"
                                                  << ""
                                                  << "";
    }
    void pruefungen()
    {
        QFETCH(QString, kategorie);
        QFETCH(QString, name);
        QFETCH(QString, status);
        QFETCH(QString, fokus);
        auto f = fenster({{"Tools", "Alt", "alter Text"}});
        eintragZeigen(*f, 0); // an entry is selected: a refused store must not re-read it over the input
        const QByteArray vorher = dateiInhalt(f->dateiName());
        eingeben(*f, kategorie, name);
        element<QPlainTextEdit>(*f, "Beschreibung")->setPlainText(QStringLiteral("getippt"));

        QTest::mouseClick(element<QPushButton>(*f, "Satz_Neu"), Qt::LeftButton);

        if (status.isEmpty()) {
            // An accepted record is appended, so the file grows by exactly one record of 423
            // bytes.
            QCOMPARE(dateiInhalt(f->dateiName()).size(), vorher.size() + 423);
            QCOMPARE(f->statusTextVon(0), QStringLiteral(" Satz angezeigt"));
        } else {
            QCOMPARE(dateiInhalt(f->dateiName()), vorher);
            QCOMPARE(f->statusTextVon(0), status);
            // After a refusal the user's input has to stay in the fields. "Alt" or "alter Text"
            // here would mean that the selected record had been read again over it.
            QCOMPARE(element<QLineEdit>(*f, "ProgrammName")->text(), name);
            QCOMPARE(element<QPlainTextEdit>(*f, "Beschreibung")->toPlainText(), QStringLiteral("getippt"));
            QVERIFY(f->focusWidget());
            QCOMPARE(f->focusWidget()->objectName(), fokus);
        }
        // Holds for both outcomes: a refused input is reported in the status text and by the
        // focus, not in a stop box.
        QVERIFY(m_dialoge.stopps.isEmpty());
    }

    // Every byte a field can hold survives showing the record, changing another field and
    // "Speichern"; only the date is stamped anew. The expected records are written byte by byte.
    // The room after each text is filled with non-zero bytes: an untouched field is written back
    // as it was read, remains and all, not encoded anew from its text.
    void bytesBleiben_data()
    {
        QTest::addColumn<int>("feld");   // in Felder
        QTest::addColumn<int>("anders"); // the field the user changes
        // The changed field must differ from the one under test. Preis (6) is the usual choice,
        // and the row that tests Preis itself changes Version (4) instead.
        for (int i = 0; i < 8; ++i)
            QTest::newRow(Felder[i].name) << i << (i == 6 ? 4 : 6);
    }
    void bytesBleiben()
    {
        QFETCH(int, feld);
        QFETCH(int, anders);
        const QList<QByteArray> grund = {"Tools", "Name", "Text", "Linux", "1.0", "Netz", "0", "01.02.2003"};
        QList<QByteArray> saetze;
        // Spreads the byte values 1 to 255 over as many records as the field's capacity calls for.
        // With 30 bytes per field that makes 9 records, the last holding 241 to 255; Beschreibung
        // takes all 255 in one, Datum needs 26. Value 0 is left out.
        for (int von = 1; von <= 255; von += Felder[feld].kapazitaet) {
            QList<QByteArray> texte = grund;
            texte[feld].clear();
            for (int b = von; b < von + Felder[feld].kapazitaet && b <= 255; ++b)
                texte[feld].append(static_cast<char>(b));
            saetze.append(satzVonHand(texte, '\xA5'));
        }
        auto f = fensterAufBytes(saetze.join());

        QByteArray erwartet;
        for (int k = 0; k < saetze.size(); ++k) {
            // Entry k has to belong to record k, also after the earlier records were saved, since
            // a save leaves a record at its place.
            eintragZeigen(*f, k);
            const QByteArray neu = QByteArray("neu ") + QByteArray::number(k);
            f->findChild<QLineEdit *>(QLatin1String(Felder[anders].name))->setText(QString::fromLatin1(neu));
            QTest::mouseClick(element<QPushButton>(*f, "Satz_Speichern"), Qt::LeftButton);
            QCOMPARE(f->statusTextVon(0), QStringLiteral(" Satz angezeigt"));
            QByteArray satz = saetze[k];
            // The order matters only in that both go onto the record as read: first the user's
            // change, then the date, which each save replaces. In the Datum row the odd bytes
            // therefore have to reach the screen without trouble but are not expected back.
            feldSetzen(satz, Felder[anders], neu);
            feldSetzen(satz, Felder[7], heute());
            erwartet.append(satz);
        }
        QVERIFY(m_dialoge.stopps.isEmpty());
        // Compared once, after the last save. A save that touched a neighbouring record, or
        // changed the file's length, fails here too.
        QCOMPARE(dateiInhalt(f->dateiName()), erwartet);
    }

    // A changed description keeps every character it shows, each line break as CR LF.
    void beschreibungGeaendert_data()
    {
        QTest::addColumn<QByteArray>("gelesen");
        QTest::addColumn<QString>("getippt"); // see amEndeTippen
        QTest::addColumn<QByteArray>("gespeichert");
        // clang-format off
        QTest::newRow("no-break space read") << QByteArray("x\xA0y") << "z" << QByteArray("x\xA0yz");
        // Qt's toPlainText() gives a no-break space back as an ordinary one. The two rows with
        // \xA0 fail if the text to be stored is taken from there.
        QTest::newRow("no-break space typed (AltGr+Space)") << QByteArray("x") << "\u00A0" << QByteArray("x\xA0");
        QTest::newRow("lone LF") << QByteArray("a\nb") << "c" << QByteArray("a\r\nbc");
        QTest::newRow("lone CR") << QByteArray("a\rb") << "c" << QByteArray("a\r\nbc");
        QTest::newRow("CR LF") << QByteArray("a\r\nb") << "c" << QByteArray("a\r\nbc");
        // Only CR followed by LF counts as one break. In the reverse order each sign is a break of
        // its own, so the stored text has CR LF twice.
        QTest::newRow("LF CR: two breaks") << QByteArray("a\n\rb") << "c" << QByteArray("a\r\n\r\nbc");
        QTest::newRow("Return typed") << QByteArray("a") << "\u21B5b" << QByteArray("a\r\nb");
        // For Shift+Return Qt's text widgets insert a line separator character instead of starting
        // a new paragraph. It has to reach the file as CR LF like any other break.
        QTest::newRow("Shift+Return typed") << QByteArray("a") << "\u2936b" << QByteArray("a\r\nb");
        // The literal is split before the d because a hex escape takes in every hex digit that
        // follows: "\x1Fd" would be read as one escape. The same goes for "\x81" "b" below.
        QTest::newRow("other control signs") << QByteArray("a\tb\x0B\x0C\x1F") << "d" << QByteArray("a\tb\x0B\x0C\x1F" "d");
        QTest::newRow("byte the code page leaves undefined") << QByteArray("a\x81") << "b" << QByteArray("a\x81" "b");
        // The lone LF stays a lone LF here, although a changed text would be stored with CR LF. So
        // what counts is whether the text differs from the one read, not whether a key was
        // pressed.
        QTest::newRow("typed and taken back: unchanged") << QByteArray("a\nb") << "c\u232B" << QByteArray("a\nb");
        // clang-format on
    }
    void beschreibungGeaendert()
    {
        QFETCH(QByteArray, gelesen);
        QFETCH(QString, getippt);
        QFETCH(QByteArray, gespeichert);
        auto f = fensterAufBytes(satzVonHand({"Tools", "Name", gelesen, "Linux", "1.0", "Netz", "0", "01.02.2003"}));
        eintragZeigen(*f, 0);
        amEndeTippen(element<QPlainTextEdit>(*f, "Beschreibung"), getippt);
        QTest::mouseClick(element<QPushButton>(*f, "Satz_Speichern"), Qt::LeftButton);
        QVERIFY(m_dialoge.stopps.isEmpty());
        // Compares the whole record: besides the description only the date may differ from what
        // was read.
        QCOMPARE(dateiInhalt(f->dateiName()),
                 satzVonHand({"Tools", "Name", gespeichert, "Linux", "1.0", "Netz", "0", heute()}));
    }

    // A description that arrived longer than its room once its breaks are CR LF (lone LFs) can
    // be shortened but not lengthened, and is stored only once it fits, never cut.
    void beschreibungZuLang_KuerzenDannSpeichern()
    {
        const QByteArray zeile = QByteArray(50, 'x');
        QByteArray gelesen;
        // 5 * (50 + 1) = 255 bytes fill the field exactly as read. With two bytes per break it
        // becomes 5 * 52 = 260, five more than fit.
        for (int i = 0; i < 5; ++i)
            gelesen += zeile + '\n'; // 255 bytes; 260 with CR LF
        auto f = fensterAufBytes(satzVonHand({"Tools", "Name", gelesen, "Linux", "1.0", "Netz", "0", "01.02.2003"}));
        eintragZeigen(*f, 0);
        QPlainTextEdit *memo = element<QPlainTextEdit>(*f, "Beschreibung");

        amEndeTippen(memo, QStringLiteral("\u232B")); // the last break: 258
        amEndeTippen(memo, QStringLiteral("y"));      // refused: it would lengthen the text
        // The trailing break is gone and no y was added: five lines of 50 joined by four breaks,
        // 250 + 4 * 2 = 258.
        QCOMPARE(memo->toPlainText(), QStringList(5, QString::fromLatin1(zeile)).join(QLatin1Char('\n')));
        const QByteArray vorher = dateiInhalt(f->dateiName());
        QTest::mouseClick(element<QPushButton>(*f, "Satz_Speichern"), Qt::LeftButton);
        QCOMPARE(f->statusTextVon(0), QStringLiteral(" Beschreibung zu lang!"));
        QCOMPARE(f->focusWidget(), memo);
        QCOMPARE(dateiInhalt(f->dateiName()), vorher);

        amEndeTippen(memo, QStringLiteral("\u232B\u232B")); // 256: one byte too many
        QTest::mouseClick(element<QPushButton>(*f, "Satz_Speichern"), Qt::LeftButton);
        QCOMPARE(f->statusTextVon(0), QStringLiteral(" Beschreibung zu lang!"));
        // The status text was the same after the first attempt, so it is this comparison that
        // shows the second one wrote nothing.
        QCOMPARE(dateiInhalt(f->dateiName()), vorher);

        amEndeTippen(memo, QStringLiteral("\u232B")); // 255
        QTest::mouseClick(element<QPushButton>(*f, "Satz_Speichern"), Qt::LeftButton);
        QCOMPARE(f->statusTextVon(0), QStringLiteral(" Satz angezeigt"));
        // Four full lines with their breaks take 4 * 52 = 208 bytes. Three signs were deleted from
        // the fifth, which leaves 47, and 208 + 47 = 255 fills the field to its last byte.
        const QByteArray gespeichert = QList<QByteArray>(4, zeile).join("\r\n") + "\r\n" + QByteArray(47, 'x');
        QCOMPARE(dateiInhalt(f->dateiName()),
                 satzVonHand({"Tools", "Name", gespeichert, "Linux", "1.0", "Netz", "0", heute()}));
    }

    void neu_HaengtAnUndZeigtDenNeuenSatz()
    {
        auto f = fenster({{"Tools", "Editor"}, {"Spiele", "Schach"}});
        eingeben(*f, QStringLiteral("Büro"), QStringLiteral("Open Office"));
        element<QPlainTextEdit>(*f, "Beschreibung")->setPlainText(QStringLiteral("Zeile 1\nZeile 2"));
        element<QLineEdit>(*f, "Betriebssystem")->setText(QStringLiteral("Linux"));
        element<QLineEdit>(*f, "Version")->setText(QStringLiteral("7.4"));
        element<QLineEdit>(*f, "Quelle")->setText(QStringLiteral("Debian"));
        element<QLineEdit>(*f, "Preis")->setText(QStringLiteral("0 €"));
        // A date typed by the user does not count: the record checked below carries the day of the
        // test's clock.
        element<QLineEdit>(*f, "Datum")->setText(QStringLiteral("31.12.1999"));

        QTest::mouseClick(element<QPushButton>(*f, "Satz_Neu"), Qt::LeftButton);

        const QByteArray datei = dateiInhalt(f->dateiName());
        QCOMPARE(datei.size(), 3 * 423);
        const QByteArray satz = datei.mid(2 * 423);
        // Reads a field by its length byte. The cast is needed because char may be signed: a
        // length above 127 would otherwise come out negative.
        auto feld = [&](int offset) { return satz.mid(offset + 1, static_cast<unsigned char>(satz[offset])); };
        QCOMPARE(feld(0), QByteArray("B\xFCro"));
        QCOMPARE(feld(31), QByteArray("Open Office"));
        QCOMPARE(feld(62), QByteArray("Zeile 1\r\nZeile 2"));
        QCOMPARE(feld(318), QByteArray("Linux"));
        QCOMPARE(feld(349), QByteArray("7.4"));
        QCOMPARE(feld(365), QByteArray("Debian"));
        // The euro sign is the single byte 0x80 in the Windows-1252 code page, as ü is 0xFC above.
        // One byte per character is what lets the length byte count characters.
        QCOMPARE(feld(396), QByteArray("0 \x80"));
        QCOMPARE(feld(412), heute());

        QCOMPARE(gewaehlterEintrag(*f), QStringLiteral("Open Office~~~2"));
        QCOMPARE(element<QLineEdit>(*f, "ProgrammName")->text(), QStringLiteral("Open Office"));
        QCOMPARE(element<QLineEdit>(*f, "Datum")->text(), QString::fromLatin1(heute()));
        QCOMPARE(f->statusTextVon(0), QStringLiteral(" Satz angezeigt"));
        QCOMPARE(f->statusTextVon(1), " Datei: " + f->dateiName() + " [Sätze:3, Kategorien:3]");
    }

    // Among records of the same name, the one just stored is selected, not the last entry.
    void neu_GleicherName_WaehltDenGespeicherten()
    {
        QList<Testsatz> saetze;
        // Ten old records give the new one index 10. Name and category are the same in all of
        // them, so only the index and the description tell whether the right one was selected.
        for (int i = 0; i < 10; ++i)
            saetze.append(Testsatz{"Tools", "Editor", QStringLiteral("alt %1").arg(i)});
        auto f = fenster(saetze);
        eingeben(*f, QStringLiteral("Tools"), QStringLiteral("Editor"));
        element<QPlainTextEdit>(*f, "Beschreibung")->setPlainText(QStringLiteral("neu"));
        QTest::mouseClick(element<QPushButton>(*f, "Satz_Neu"), Qt::LeftButton);
        QCOMPARE(gewaehlterEintrag(*f), QStringLiteral("Editor~~~10"));
        QCOMPARE(element<QPlainTextEdit>(*f, "Beschreibung")->toPlainText(), QStringLiteral("neu"));
    }

    void speichern_BehaeltDenSchluessel()
    {
        auto f = fenster({{"Tools", "Editor", "eins"}, {"Tools", "Zip", "zwei"}, {"Spiele", "Schach", "drei"}});
        const QByteArray vorher = dateiInhalt(f->dateiName());
        eintragZeigen(*f, 1);
        element<QLineEdit>(*f, "ProgrammName")->setText(QStringLiteral("Zip Pro"));
        element<QPlainTextEdit>(*f, "Beschreibung")->setPlainText(QStringLiteral("geändert"));
        QTest::mouseClick(element<QPushButton>(*f, "Satz_Speichern"), Qt::LeftButton);

        const QByteArray nachher = dateiInhalt(f->dateiName());
        QCOMPARE(nachher.size(), vorher.size());
        // Record 1 covers the bytes 423 to 845. What lies before and after it must be unchanged.
        QCOMPARE(nachher.left(423), vorher.left(423));
        QCOMPARE(nachher.mid(2 * 423), vorher.mid(2 * 423));
        // The name field of record 1 starts at 423 + 31: length byte 7, then the seven characters
        // of the new name. The entry keeps its index 1, although the name in front of it has
        // changed.
        QCOMPARE(nachher.mid(423 + 31, 8), QByteArray("\x07Zip Pro"));
        QCOMPARE(gewaehlterEintrag(*f), QStringLiteral("Zip Pro~~~1"));
        QCOMPARE(element<QPlainTextEdit>(*f, "Beschreibung")->toPlainText(), QStringLiteral("geändert"));
    }

    void speichern_OhneAuswahl_Stoppbox()
    {
        auto f = fenster({{"Tools", "Editor"}});
        const QByteArray vorher = dateiInhalt(f->dateiName());
        element<QPushButton>(*f, "Satz_Speichern")->setEnabled(true); // as a failed rebuild may leave it
        eingeben(*f, QStringLiteral("Tools"), QStringLiteral("X"));
        // Without the setEnabled() above this click would do nothing, as a disabled button ignores
        // the mouse. The -1 in the expected message is the row number of a list without a
        // selection.
        QTest::mouseClick(element<QPushButton>(*f, "Satz_Speichern"), Qt::LeftButton);
        QCOMPARE(m_dialoge.stopps, QStringList{QStringLiteral("Der Index der Liste überschreitet das Maximum (-1)")});
        QCOMPARE(dateiInhalt(f->dateiName()), vorher);
    }

    void schreibfehler_EingabeBleibt()
    {
        auto f = fenster({{"Tools", "Editor"}});
        eingeben(*f, QStringLiteral("Tools"), QStringLiteral("Neu"));
        // The window has already read the catalogue, so the loss shows only when the record is to
        // be stored.
        QFile::remove(f->dateiName());
        const QString status = f->statusTextVon(0);
        QTest::mouseClick(element<QPushButton>(*f, "Satz_Neu"), Qt::LeftButton);
        QCOMPARE(m_dialoge.stopps, QStringList{QStringLiteral("Datei nicht gefunden.")});
        QCOMPARE(element<QLineEdit>(*f, "ProgrammName")->text(), QStringLiteral("Neu"));
        QCOMPARE(f->statusTextVon(0), status);
        // Storing must not create the missing file: that would leave a catalogue holding just the
        // new record.
        QVERIFY(!QFile::exists(f->dateiName()));
    }

    void keinKatalog_data()
    {
        QTest::addColumn<QString>("knopf");
        QTest::addColumn<bool>("danachErsetzt"); // else the file the window read is no catalogue
        for (const char *knopf : {"Satz_Neu", "Satz_Speichern", "Satz_Loeschen"}) {
            // Each button gets two rows: one for a file that was already invalid when the window
            // read it, one for a file replaced after that.
            QTest::addRow("%s, kein Katalog beim Lesen", knopf) << knopf << false;
            QTest::addRow("%s, danach anderswo überschrieben", knopf) << knopf << true;
        }
    }
    // Only a catalogue is written: a file with a length byte beyond its field, seen by the view
    // or written elsewhere since, is refused in the stop box, and nothing is written.
    void keinKatalog()
    {
        QFETCH(QString, knopf);
        QFETCH(bool, danachErsetzt);
        const QByteArray gut = satzVonHand({"Tools", "Editor", "", "Linux", "1.0", "Netz", "0", "01.02.2003"});
        QByteArray schlecht = satzVonHand({"Tools", "Zip", "", "Linux", "1.0", "Netz", "0", "01.02.2003"});
        schlecht[349] = char(16); // Version holds at most 15
        auto f = fensterAufBytes(danachErsetzt ? gut + gut : gut + schlecht);
        // The view lists the record with the invalid length byte as well, so only the write is
        // refused, not the reading.
        QCOMPARE(listenEintraege(*f).size(), 2);
        QByteArray vorher = dateiInhalt(f->dateiName());
        if (danachErsetzt) {
            vorher = "Zeile eins einer Notiz\n";
            // 40 * 23 = 920 bytes, more than the 846 of the two records, so the file is not
            // refused for being too short to hold record 0. Its first byte, the letter Z, is 90 as
            // a length, beyond the 30 of Kategorie.
            vorher = vorher.repeated(40);
            QVERIFY(StoreTest::schreibeDatei(f->dateiName(), vorher));
        }
        eintragZeigen(*f, 0);
        eingeben(*f, QStringLiteral("Tools"), QStringLiteral("Neu"));
        // Satz_Loeschen asks before it acts. Without a yes its rows would end at the question and
        // never reach the check of the file.
        m_dialoge.antworten = {Dialoge::Antwort::Ja};
        QTest::mouseClick(element<QPushButton>(*f, qPrintable(knopf)), Qt::LeftButton);
        // Exactly one message is expected from selecting and clicking together, so showing the
        // entry must not raise a stop box of its own.
        QCOMPARE(m_dialoge.stopps,
                 QStringList{QStringLiteral("Die Datei %1 ist kein Talmiro-Katalog.").arg(f->dateiName())});
        QCOMPARE(dateiInhalt(f->dateiName()), vorher);
    }

    void loeschen_data()
    {
        QTest::addColumn<Dialoge::Antwort>("antwort");
        QTest::newRow("Ja") << Dialoge::Antwort::Ja;
        QTest::newRow("Nein") << Dialoge::Antwort::Nein;
        QTest::newRow("closed") << Dialoge::Antwort::Abgebrochen;
    }
    void loeschen()
    {
        QFETCH(Dialoge::Antwort, antwort);
        auto f = fenster({{"Tools", "Editor"}, {"Spiele", "Schach"}, {"Tools", "Zip"}});
        const QByteArray vorher = dateiInhalt(f->dateiName());
        eintragZeigen(*f, 1);
        // Unsaved typing must not slip into the file along with the deletion mark; the comparison
        // of the whole file below would show it.
        element<QLineEdit>(*f, "ProgrammName")->setText(QStringLiteral("getippt, nicht gespeichert"));
        m_dialoge.antworten = {antwort};
        QTest::mouseClick(element<QPushButton>(*f, "Satz_Loeschen"), Qt::LeftButton);

        QCOMPARE(m_dialoge.letzteMeldung(), QStringLiteral("Soll der selektierte Satz wirklich gelöscht werden?"));
        const QByteArray nachher = dateiInhalt(f->dateiName());
        // Closing the dialog counts as a no: anything but Ja leaves the file as it was.
        if (antwort != Dialoge::Antwort::Ja) {
            QCOMPARE(nachher, vorher);
            QCOMPARE(f->statusTextVon(0), QStringLiteral(" Dialog abgebrochen"));
            return;
        }
        QCOMPARE(nachher.size(), vorher.size());
        // Record 1 starts at 423, and its category is overwritten in place with length 3 and the
        // marker. Of "Spiele" the letters "ele" stay behind the new text, since only four bytes
        // are written.
        QCOMPARE(nachher.mid(423, 4), QByteArray("\x03~L~"));
        QByteArray erwartet = vorher;
        erwartet.replace(423, 4, QByteArray("\x03~L~"));
        QCOMPARE(nachher, erwartet); // the other 419 bytes of the record as they were
        // The deleted record stays in the file, so Zip keeps its index 2 instead of moving up to
        // 1. The category Spiele disappears from choice and tree because its only record is gone.
        QCOMPARE(listenEintraege(*f), (QStringList{"Editor~~~0", "Zip~~~2"}));
        QCOMPARE(auswahlPunkte(*f), (QStringList{"Alles", "Tools"}));
        QCOMPARE(baumText(*f), QStringLiteral("Tools(Editor,Zip)"));
        QCOMPARE(f->statusTextVon(0), QStringLiteral(" Satz gelöscht"));
        QVERIFY(!element<QPushButton>(*f, "Satz_Loeschen")->isEnabled());
    }

    void knopfZustaende()
    {
        // This window has no catalogue open, so there is no file that any of the three buttons
        // could write to.
        TTLM_Formular f(m_dialoge, m_shell);
        for (QPushButton *k : {element<QPushButton>(f, "Satz_Neu"), element<QPushButton>(f, "Satz_Speichern"),
                               element<QPushButton>(f, "Satz_Loeschen")})
            QVERIFY(!k->isEnabled());
        auto g = fenster({{"Tools", "Editor"}});
        QVERIFY(element<QPushButton>(*g, "Satz_Neu")->isEnabled()
                && !element<QPushButton>(*g, "Satz_Speichern")->isEnabled());
        eintragZeigen(*g, 0);
        QVERIFY(element<QPushButton>(*g, "Satz_Speichern")->isEnabled()
                && element<QPushButton>(*g, "Satz_Loeschen")->isEnabled());
        // A rebuild abandoned by a failure leaves the list without a selection: nothing for
        // the two buttons to act on.
        QFile::remove(g->dateiName());
        // A click into the search field makes the window rebuild its list from the file, which has
        // just been removed.
        QTest::mouseClick(element<QLineEdit>(*g, "EditSuchText"), Qt::LeftButton);
        QCOMPARE(m_dialoge.stopps, QStringList{QStringLiteral("Datei nicht gefunden.")});
        QVERIFY(!element<QPushButton>(*g, "Satz_Speichern")->isEnabled()
                && !element<QPushButton>(*g, "Satz_Loeschen")->isEnabled());
    }

    void eingabegrenzen_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<int>("grenze");
        // The limits equal the capacities in Felder. Beschreibung is missing because it is a memo
        // with rules of its own, tested in memo_Grenze. Only the first element names std::pair;
        // the others take their type from it.
        for (const auto &[name, grenze] : {std::pair{"Kategorie", 30},
                                           {"ProgrammName", 30},
                                           {"Betriebssystem", 30},
                                           {"Version", 15},
                                           {"Quelle", 30},
                                           {"Preis", 15},
                                           {"Datum", 10}})
            QTest::newRow(name) << QString::fromLatin1(name) << grenze;
    }
    void eingabegrenzen()
    {
        QFETCH(QString, feld);
        QFETCH(int, grenze);
        TTLM_Formular f(m_dialoge, m_shell);
        auto *edit = f.findChild<QLineEdit *>(feld);
        edit->clear();
        QTest::keyClicks(edit, QString(grenze + 5, QLatin1Char('x')));
        QCOMPARE(edit->text().size(), grenze);
        edit->clear();
        // Typed signs are judged one by one: ä and € have a byte in the code page and stay, the
        // arrow and the Chinese character are dropped.
        tippen(edit, QStringLiteral("ä€→日"));
        QCOMPARE(edit->text(), QStringLiteral("ä€")); // no catalogue can hold the last two
        edit->clear();
        QGuiApplication::clipboard()->setText(QString(grenze + 5, QLatin1Char('y')));
        edit->paste();
        // A paste that is too long is cut to the limit. One with a sign that can't be stored is
        // refused as a whole, as the last check shows, so not even "ab" arrives.
        QCOMPARE(edit->text(), QString(grenze, QLatin1Char('y')));
        edit->clear();
        QGuiApplication::clipboard()->setText(QStringLiteral("ab日"));
        edit->paste();
        QCOMPARE(edit->text(), QString());
    }

    void memo_Grenze()
    {
        TTLM_Formular f(m_dialoge, m_shell);
        QPlainTextEdit *memo = element<QPlainTextEdit>(f, "Beschreibung");
        memo->clear();
        memo->setFocus();
        QTest::keyClicks(memo, QString(300, QLatin1Char('x')));
        QCOMPARE(memo->toPlainText().size(), 255);

        memo->clear();
        // One byte is still free, but a break needs two: 254 + 2 = 256. The key must therefore
        // have no effect at all.
        QTest::keyClicks(memo, QString(254, QLatin1Char('x')));
        QTest::keyClick(memo, Qt::Key_Return); // a line break takes two characters in the file
        QCOMPARE(memo->toPlainText(), QString(254, QLatin1Char('x')));

        memo->clear();
        QTest::keyClicks(memo, QStringLiteral("a"));
        QTest::keyClick(memo, Qt::Key_Return);
        tippen(memo, QStringLiteral("b日c"));
        QCOMPARE(memo->toPlainText(), QStringLiteral("a\nbc"));
    }

    // A paste into the memo keeps as much of its beginning as fits, a line break counting two.
    void memo_Einfuegen_data()
    {
        QTest::addColumn<QString>("vorher");
        QTest::addColumn<int>("von"); // the selection the paste replaces
        QTest::addColumn<int>("bis");
        QTest::addColumn<QString>("einfuegen");
        QTest::addColumn<QString>("danach");
        const QString a250(250, QLatin1Char('a'));
        // clang-format off
        QTest::newRow("longer than the room") << "" << 0 << 0 << QString(300, QLatin1Char('x'))
                                              << QString(255, QLatin1Char('x'));
        // 250 + b + break + c = 254. The next break would make 256, so the paste ends before it,
        // although one byte stays free.
        QTest::newRow("line breaks count two") << a250 << 250 << 250 << "b\nc\nd" << a250 + "b\nc";
        QTest::newRow("CR LF pasted counts two") << a250 << 250 << 250 << "b\r\nc\r\nd" << a250 + "b\nc";
        // The Z behind the cursor counts too: 251 bytes are taken, which leaves room for four of
        // the six digits.
        QTest::newRow("into the middle, the rest kept") << a250 + "Z" << 250 << 250 << "123456" << a250 + "1234Z";
        // The selected text is replaced, so its 255 bytes count as free room. Measured against the
        // full memo, nothing would fit.
        QTest::newRow("over a selection") << QString(255, QLatin1Char('a')) << 0 << 255 << QString(300, QLatin1Char('b'))
                                          << QString(255, QLatin1Char('b'));
        QTest::newRow("fits whole") << "ab" << 1 << 1 << "x\ny" << "ax\nyb";
        QTest::newRow("a sign no catalogue holds: nothing") << "ab" << 1 << 1 << "x日y" << "ab";
        // clang-format on
    }
    void memo_Einfuegen()
    {
        QFETCH(QString, vorher);
        QFETCH(int, von);
        QFETCH(int, bis);
        QFETCH(QString, einfuegen);
        QFETCH(QString, danach);
        TTLM_Formular f(m_dialoge, m_shell);
        QPlainTextEdit *memo = element<QPlainTextEdit>(f, "Beschreibung");
        memo->setPlainText(vorher);
        QTextCursor cursor = memo->textCursor();
        // The first call sets cursor and anchor, the second moves only the cursor, so the range
        // from von to bis is selected. Equal values give a plain insertion point.
        cursor.setPosition(von);
        cursor.setPosition(bis, QTextCursor::KeepAnchor);
        memo->setTextCursor(cursor);
        QGuiApplication::clipboard()->setText(einfuegen);
        memo->paste();
        QCOMPARE(memo->toPlainText(), danach);
    }
};

// Creates the QApplication that the widgets and the clipboard need before the test object is
// constructed. The moc file is included below because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(TestSatzbearbeitung)
#include "tst_satzbearbeitung.moc"
