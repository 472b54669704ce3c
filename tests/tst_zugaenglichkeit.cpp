#include "Fensterelement.h"
#include "Fensterzugriff.h"
#include "TestDialoge.h"

#include "ui/TInfoForm.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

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
};

QTEST_MAIN(TestZugaenglichkeit)
#include "tst_zugaenglichkeit.moc"
