#include "Fensterelement.h"
#include "Fensterzugriff.h"
#include "TestDialoge.h"

#include "ui/TInfoForm.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QKeySequence>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <optional>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

Q_DECLARE_METATYPE(QAccessible::Role)

namespace {

struct Erwartet {
    const char *element;
    const char *name;
    QAccessible::Role rolle;
    const char *beschriftung; // the caption beside it, empty: none
};

// Every control the keyboard reaches, in the main window and in the info dialog.
// clang-format off
const Erwartet Tabelle[] = {
    {"ListBoxProgrammName", "Programmliste", QAccessible::List, "PanelAuswahlProgrammName"},
    {"ComboBoxKategorie", "Auswahl Kategorie", QAccessible::ComboBox, "PanelAuswahlKategorie"},
    {"EditSuchText", "Suchtext", QAccessible::EditableText, "PanelBeschriftung"},
    {"ButtonSuche", "Suche", QAccessible::Button, ""},
    {"Kategorie", "Kategorie", QAccessible::EditableText, "PanelKategorie"},
    {"ProgrammName", "Programmname", QAccessible::EditableText, "PanelProgrammName"},
    {"Beschreibung", "Beschreibung", QAccessible::EditableText, "PanelBeschreibung"},
    {"Betriebssystem", "Betriebssystem", QAccessible::EditableText, "PanelBetriebssystem"},
    {"Version", "Version", QAccessible::EditableText, "PanelVersion"},
    {"Quelle", "Quelle", QAccessible::EditableText, "PanelQuelle"},
    // One caption "Preis / Datum" stands beside both fields; a caption names one field.
    {"Preis", "Preis", QAccessible::EditableText, "PanelPreis"},
    {"Datum", "Datum", QAccessible::EditableText, ""},
    {"Satz_Neu", "Neu", QAccessible::Button, ""},
    {"Satz_Speichern", "Speichern", QAccessible::Button, ""},
    {"Satz_Loeschen", "Loeschen", QAccessible::Button, ""},
    {"Baum", "Baumstruktur Kategorie", QAccessible::Tree, "PanelBaum"},
    {"BitBtnOK", "OK", QAccessible::Button, ""},
};
// clang-format on

// What assistive technology is told: every accessibility event, as it was sent.
struct Meldung {
    QAccessible::Event art;
    QObject *objekt;
    QString name;
    QAccessible::Role rolle;
    QObject *eltern; // the object of the interface's parent: for a row, its view
};

QList<Meldung> &meldungen()
{
    static QList<Meldung> liste;
    return liste;
}

void aufzeichnen(QAccessibleEvent *ereignis)
{
    QAccessibleInterface *a = ereignis->accessibleInterface();
    QAccessibleInterface *eltern = a ? a->parent() : nullptr;
    meldungen().append({ereignis->type(), ereignis->object(), a ? a->text(QAccessible::Name) : QString(),
                        a ? a->role() : QAccessible::NoRole, eltern ? eltern->object() : nullptr});
}

// The last event of type `art`, or none.
std::optional<Meldung> letzte(QAccessible::Event art, QObject *objekt = nullptr)
{
    for (auto i = meldungen().crbegin(); i != meldungen().crend(); ++i)
        if (i->art == art && (!objekt || i->objekt == objekt))
            return *i;
    return std::nullopt;
}

// The list's rows, in the order the list sorts them.
QString programm(int zeile)
{
    return QStringLiteral("Programm %1").arg(zeile, 2, 10, QLatin1Char('0'));
}

// A key as written ("Shift+Tab"), a click on a list row ("klick:5") or the focus put on a
// control ("fokus:Baum"), given to the window.
void geben(TTLM_Formular &f, const QString &schritt)
{
    if (schritt.startsWith(QLatin1String("klick:")))
        return zeileKlicken(f, schritt.mid(6).toInt());
    if (schritt.startsWith(QLatin1String("fokus:")))
        return f.findChild<QWidget *>(schritt.mid(6))->setFocus(Qt::TabFocusReason);
    const QKeyCombination taste = QKeySequence::fromString(schritt)[0];
    QTest::keyClick(QApplication::focusWidget(), taste.key(), taste.keyboardModifiers());
}

} // namespace

// What a screen reader learns of each control through Qt's accessibility interfaces: its name,
// its role and the caption beside it.
class TestZugaenglichkeit : public QObject {
    Q_OBJECT

    QTemporaryDir m_ordner;
    TestDialoge m_dialoge;
    TestShell m_shell;
    std::unique_ptr<TTLM_Formular> m_fenster;
    std::unique_ptr<TInfoForm> m_info;

    // The control `name` of the main window or, failing that, of the info dialog.
    QWidget *steuerelement(const QString &name) const
    {
        if (QWidget *w = m_fenster->findChild<QWidget *>(name))
            return w;
        return m_info->findChild<QWidget *>(name);
    }

private slots:
    void initTestCase()
    {
        // Qt sends accessibility events only while assistive technology listens; on the
        // offscreen platform only this switch makes it listen, as Qt's own tests do.
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
        QAccessible::installUpdateHandler(aufzeichnen);
        // A record shown: the fields hold its texts, not their placeholders, as when a screen
        // reader would otherwise only read "Tools".
        m_fenster = fensterMitKatalog(m_dialoge, m_shell, m_ordner.filePath(QStringLiteral("k.tmd")),
                                      {{"Tools", "Anton"}, {"Spiele", "Berta"}});
        eintragZeigen(*m_fenster, 0);
        m_info = std::make_unique<TInfoForm>();
    }

    void namen_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QAccessible::Role>("rolle");
        QTest::addColumn<QString>("beschriftung"); // the caption beside it, empty: none
        for (const Erwartet &e : Tabelle)
            QTest::newRow(e.element) << QString::fromUtf8(e.element) << QString::fromUtf8(e.name) << e.rolle
                                     << QString::fromUtf8(e.beschriftung);
    }

    void namen()
    {
        QFETCH(QString, element);
        QFETCH(QString, name);
        QFETCH(QAccessible::Role, rolle);
        QFETCH(QString, beschriftung);
        QWidget *w = steuerelement(element);
        QVERIFY2(w, qPrintable(element));
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        QVERIFY(a);
        QCOMPARE(a->text(QAccessible::Name), name);
        QCOMPARE(a->role(), rolle);
        // Qt 6.4 reports the caption of a list or tree only from the caption's side.
        if (!qobject_cast<QAbstractItemView *>(w)) {
            QStringList beschriftungen;
            for (const auto &[andere, beziehung] : a->relations(QAccessible::Label))
                beschriftungen << andere->object()->objectName();
            QCOMPARE(beschriftungen, beschriftung.isEmpty() ? QStringList() : QStringList{beschriftung});
        }
        if (!beschriftung.isEmpty()) {
            // The caption reads as the form shows it, and leads to its control.
            QAccessibleInterface *b = QAccessible::queryAccessibleInterface(steuerelement(beschriftung));
            QCOMPARE(b->text(QAccessible::Name), qobject_cast<QLabel *>(steuerelement(beschriftung))->text());
            const auto beschriftet = b->relations(QAccessible::Labelled);
            QCOMPARE(beschriftet.size(), 1);
            QCOMPARE(beschriftet.first().first->object(), w);
        }
    }

    // Every control the keyboard reaches has a row in the table: a control added later without
    // a name fails here.
    void jedesFokussierbareSteuerelement()
    {
        QStringList erwartet;
        for (const Erwartet &e : Tabelle)
            erwartet << QString::fromUtf8(e.element);
        QStringList erreichbar;
        for (QWidget *fenster : {static_cast<QWidget *>(m_fenster.get()), static_cast<QWidget *>(m_info.get())})
            for (QWidget *w : fenster->findChildren<QWidget *>())
                // The parts inside a control (the selector's edit part, a view's viewport) pass
                // the focus on to it and are read as part of it.
                if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isVisibleTo(fenster)
                    && !qobject_cast<QAbstractScrollArea *>(w->parentWidget()->parentWidget()))
                    erreichbar << w->objectName();
        erwartet.sort();
        erreichbar.sort();
        QCOMPARE(erreichbar, erwartet);
    }

    // The tree shows no header, and assistive technology finds none to read: its readable
    // children are the categories.
    void baumOhneKopf()
    {
        QAccessibleInterface *baum = QAccessible::queryAccessibleInterface(element<QTreeView>(*m_fenster, "Baum"));
        QStringList gelesen;
        for (int i = 0; i < baum->childCount(); ++i)
            if (const QString name = baum->child(i)->text(QAccessible::Name); !name.isEmpty())
                gelesen << QStringLiteral("%1 %2").arg(name).arg(baum->child(i)->role());
        QCOMPARE(gelesen, (QStringList{QStringLiteral("Spiele %1").arg(QAccessible::TreeItem),
                                       QStringLiteral("Tools %1").arg(QAccessible::TreeItem)}));
        QCOMPARE(baum->tableInterface()->columnDescription(0), QString());
    }

    // The list and the tree report the entry the user arrives on, after the view itself,
    // however the user gets there: the focus event names the entry, so a screen reader reads it.
    void eintragGemeldet_data()
    {
        QTest::addColumn<QString>("vorher"); // steps before, space-separated
        QTest::addColumn<QString>("von");    // the control holding the focus before the step
        QTest::addColumn<QString>("schritt");
        QTest::addColumn<QString>("ansicht");
        QTest::addColumn<QString>("eintrag"); // the entry announced; empty: the row PageDown reached
        const QString liste = QStringLiteral("ListBoxProgrammName");
        // clang-format off
        QTest::newRow("Tab into list") << "klick:5" << "Baum" << "Tab" << liste << programm(5);
        QTest::newRow("Tab into list, nothing chosen") << "" << "Baum" << "Tab" << liste << programm(0);
        QTest::newRow("Shift+Tab into list") << "klick:7" << "ComboBoxKategorie" << "Shift+Tab" << liste << programm(7);
        QTest::newRow("first Down") << "" << liste << "Down" << liste << programm(0);
        QTest::newRow("second Down") << "Down" << liste << "Down" << liste << programm(1);
        QTest::newRow("Up") << "Down Down Down" << liste << "Up" << liste << programm(1);
        QTest::newRow("PageDown") << "Down" << liste << "PgDown" << liste << "";
        QTest::newRow("End") << "Down" << liste << "End" << liste << programm(39);
        QTest::newRow("Home") << "Down Down Down" << liste << "Home" << liste << programm(0);
        QTest::newRow("click from the tree") << "" << "Baum" << "klick:12" << liste << programm(12);
        QTest::newRow("click in the list") << "klick:3" << liste << "klick:9" << liste << programm(9);
        QTest::newRow("Shift+Tab into tree") << "" << liste << "Shift+Tab" << "Baum" << "Spiele";
        QTest::newRow("Shift+Tab into tree, moved") << "fokus:Baum Down" << liste << "Shift+Tab" << "Baum" << "Tools";
        QTest::newRow("Down in the tree") << "fokus:Baum" << "Baum" << "Down" << "Baum" << "Tools";
        // clang-format on
    }
    void eintragGemeldet()
    {
        QFETCH(QString, vorher);
        QFETCH(QString, von);
        QFETCH(QString, schritt);
        QFETCH(QString, ansicht);
        QFETCH(QString, eintrag);
        QList<Testsatz> saetze;
        for (int i = 39; i >= 0; --i)
            saetze.append({i % 2 ? "Tools" : "Spiele", programm(i)});
        QTemporaryDir ordner;
        auto f = fensterMitKatalog(m_dialoge, m_shell, ordner.filePath(QStringLiteral("k.tmd")), saetze);
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        QListView *liste = element<QListView>(*f, "ListBoxProgrammName");
        liste->setFocus(Qt::TabFocusReason);
        for (const QString &s : vorher.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            geben(*f, s);
        element<QWidget>(*f, qPrintable(von))->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        const int zuvor = liste->currentIndex().row();
        meldungen().clear();
        geben(*f, schritt);
        QCoreApplication::processEvents(); // what waits for the step to be done
        QCOMPARE(fokusName(), ansicht);
        auto *ziel = element<QAbstractItemView>(*f, qPrintable(ansicht));
        if (eintrag.isEmpty()) {
            QVERIFY2(liste->currentIndex().row() > zuvor + 1, qPrintable(QString::number(liste->currentIndex().row())));
            eintrag = liste->currentIndex().data().toString();
        }
        QCOMPARE(ziel->currentIndex().data().toString(), eintrag);
        const std::optional<Meldung> fokus = letzte(QAccessible::Focus);
        QVERIFY(fokus);
        QCOMPARE(fokus->eltern, ziel);
        QCOMPARE(fokus->name, eintrag);
        QCOMPARE(fokus->rolle, ziel == liste ? QAccessible::ListItem : QAccessible::TreeItem);
    }

    // The result of each action is told as it is shown: the first status panel reads as a
    // status bar and reports its new text.
    void statusWirdGemeldet_data()
    {
        QTest::addColumn<QString>("aktion");
        QTest::addColumn<QString>("text");
        QTest::newRow("record shown") << "klick"
                                      << " Satz angezeigt";
        QTest::newRow("category chosen") << "Kategorie"
                                         << " Kategorie gewählt";
        QTest::newRow("search") << "Suche"
                                << " Suche gewählt";
    }
    void statusWirdGemeldet()
    {
        QFETCH(QString, aktion);
        QFETCH(QString, text);
        QTemporaryDir ordner;
        auto f = fensterMitKatalog(m_dialoge, m_shell, ordner.filePath(QStringLiteral("k.tmd")),
                                   {{"Tools", "Anton"}, {"Spiele", "Berta"}});
        QWidget *panel = element<QWidget>(*f, "StatusPanel0");
        QVERIFY(f->statusTextVon(0) != text);
        meldungen().clear();
        if (aktion == QLatin1String("klick"))
            zeileKlicken(*f, 1);
        else if (aktion == QLatin1String("Kategorie"))
            kategorieWaehlen(*f, QStringLiteral("Tools"));
        else
            suchenNach(*f, QStringLiteral("Anton"));
        QCOMPARE(f->statusTextVon(0), text);
        const std::optional<Meldung> neu = letzte(QAccessible::NameChanged, panel);
        QVERIFY(neu);
        QCOMPARE(neu->name, text);
        QCOMPARE(neu->rolle, QAccessible::StatusBar);
        // A new width is no news.
        meldungen().clear();
        panel->resize(panel->width() - 40, panel->height());
        QVERIFY(!letzte(QAccessible::NameChanged, panel));
    }
};

QTEST_MAIN(TestZugaenglichkeit)
#include "tst_zugaenglichkeit.moc"
