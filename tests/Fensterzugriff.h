#pragma once

#include "Fensterelement.h"
#include "Katalogbau.h"

#include "ui/TTLM_Formular.h"
#include "view/Listeneintrag.h"
#include "view/ProgrammListeModell.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QStringList>
#include <QTest>
#include <QTreeView>

#include <memory>

// Reads the browse controls of the main window in a form tests can compare.

// The window's focus chain: every control Tab reaches, in order.
inline const QStringList Fokusreihe = {"ListBoxProgrammName",
                                       "ComboBoxKategorie",
                                       "EditSuchText",
                                       "ButtonSuche",
                                       "Kategorie",
                                       "ProgrammName",
                                       "Beschreibung",
                                       "Betriebssystem",
                                       "Version",
                                       "Quelle",
                                       "Preis",
                                       "Datum",
                                       "Satz_Neu",
                                       "Satz_Speichern",
                                       "Satz_Loeschen",
                                       "Baum"};

// The control of the focus chain that holds the keyboard focus (the focus may sit in an inner
// part, such as the selector's edit part).
inline QString fokusName()
{
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (Fokusreihe.contains(w->objectName()))
            return w->objectName();
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("(none)");
}

// The window's file dialog `name` (OpenDialog, SaveDialog), which the window makes only when it
// is first needed: made now, as it would be then.
inline QFileDialog *dateiDialog(TTLM_Formular &f, const char *name)
{
    f.dateidialogeAnlegen();
    return element<QFileDialog>(f, name);
}

// Each list entry as "name~~~key", the fill left out.
inline QStringList listenEintraege(const TTLM_Formular &f)
{
    QStringList ergebnis;
    const QAbstractItemModel *m = element<QListView>(f, "ListBoxProgrammName")->model();
    for (int z = 0; z < m->rowCount(); ++z) {
        const QString e = m->index(z, 0).data(ProgrammListeModell::EintragRolle).toString();
        ergebnis << Listeneintrag::namensTeil(e) + QStringLiteral("~~~")
                        + QString::number(Listeneintrag::schluessel(e));
    }
    return ergebnis;
}

inline QStringList auswahlPunkte(const TTLM_Formular &f)
{
    QStringList ergebnis;
    for (int i = 0; i < element<QComboBox>(f, "ComboBoxKategorie")->count(); ++i)
        ergebnis << element<QComboBox>(f, "ComboBoxKategorie")->itemText(i);
    return ergebnis;
}

// The tree as "Kategorie(Programm,Programm) Kategorie(...)".
inline QString baumText(const TTLM_Formular &f)
{
    QStringList kategorien;
    const QAbstractItemModel *m = element<QTreeView>(f, "Baum")->model();
    for (int k = 0; k < m->rowCount(); ++k) {
        const QModelIndex kat = m->index(k, 0);
        QStringList kinder;
        for (int p = 0; p < m->rowCount(kat); ++p)
            kinder << m->index(p, 0, kat).data().toString();
        kategorien << kat.data().toString() + QLatin1Char('(') + kinder.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    return kategorien.join(QLatin1Char(' '));
}

inline int gewaehlteZeile(const TTLM_Formular &f)
{
    const QModelIndexList s = element<QListView>(f, "ListBoxProgrammName")->selectionModel()->selectedIndexes();
    return s.size() == 1 ? s.first().row() : -1;
}

// Chooses `kategorie` ("Alles" or a category) from the category selector's list, as the user
// does: the view is rebuilt under it.
inline void kategorieWaehlen(TTLM_Formular &f, const QString &kategorie)
{
    QComboBox *auswahl = element<QComboBox>(f, "ComboBoxKategorie");
    const int item = auswahl->findText(kategorie, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (item < 0)
        qFatal("no item \"%s\" in the category selector", qPrintable(kategorie));
    emit auswahl->activated(item);
}

// Searches all fields for `text` as the user does: types it into the search field and presses
// Enter (which searches also for an empty text or the same text again).
inline void suchenNach(TTLM_Formular &f, const QString &text)
{
    QLineEdit *feld = element<QLineEdit>(f, "EditSuchText");
    feld->setText(text);
    QTest::keyClick(feld, Qt::Key_Return);
}

// The view under `auswahl`: with `suche` a search for it, else the category (or "Alles") chosen.
inline void ansichtWaehlen(TTLM_Formular &f, const QString &auswahl, bool suche)
{
    if (suche)
        suchenNach(f, auswahl);
    else
        kategorieWaehlen(f, auswahl);
}

// A main window on the catalogue at `pfad`, opened as "Öffnen..." opens it (the view under
// "Alles", the status " Datei geöffnet") and, with `zeigen`, shown offscreen so that clicks
// reach its controls.
inline std::unique_ptr<TTLM_Formular> fensterAufKatalog(Dialoge &dialoge, Shell &shell, const QString &pfad,
                                                        bool zeigen = true)
{
    auto f = std::make_unique<TTLM_Formular>(dialoge, shell);
    f->katalogOeffnen(pfad);
    if (zeigen) {
        f->show();
        if (!QTest::qWaitForWindowExposed(f.get()))
            qFatal("window not exposed");
    }
    return f;
}

// The same on a catalogue written for the test.
inline std::unique_ptr<TTLM_Formular> fensterMitKatalog(Dialoge &dialoge, Shell &shell, const QString &pfad,
                                                        const QList<Testsatz> &saetze, bool zeigen = true)
{
    katalogSchreiben(pfad, saetze);
    return fensterAufKatalog(dialoge, shell, pfad, zeigen);
}

inline void zeileKlicken(TTLM_Formular &f, int zeile)
{
    QListView *liste = element<QListView>(f, "ListBoxProgrammName");
    liste->scrollTo(liste->model()->index(zeile, 0));
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                      liste->visualRect(liste->model()->index(zeile, 0)).center());
}

// Shows the record with key `schluessel` as a click on its entry would.
inline void eintragZeigen(TTLM_Formular &f, int schluessel)
{
    const QStringList eintraege = listenEintraege(f);
    for (int z = 0; z < eintraege.size(); ++z)
        if (eintraege[z].endsWith(QStringLiteral("~~~%1").arg(schluessel)))
            return zeileKlicken(f, z);
    QFAIL("no such entry");
}
