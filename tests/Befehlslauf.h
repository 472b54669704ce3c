#pragma once

#include "Fensterelement.h"
#include "Fensterzugriff.h"
#include "TestDialoge.h"

#include "ui/TTLM_Formular.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

// The commands of the main window that touch a file.
enum class Befehl {
    DateiNeu,
    DateiNeuVorhanden,
    OeffnenVorhanden,
    OeffnenNeu,
    SatzZeigen,
    BaumProgramm,
    BaumNachLeererSuche,
    KategorieWaehlen,
    Suche,
    SatzNeu,
    SatzSpeichern,
    SatzLoeschen,
    Verdichten,
    Kopieren,
    DateiLoeschen,
    Rueckgaengig, // of a "Speichern"
    Wiederholen   // of a "Loeschen" undone
};
Q_DECLARE_METATYPE(Befehl)

// Runs a command the way the user gives it, through its menu item, button, list or tree, so that
// a failure ends where the user would see it: in the boxes TestDialoge records. Every question
// is answered with Yes.
class Befehlslauf {
public:
    Befehlslauf(TTLM_Formular &fenster, TestDialoge &dialoge) : m_f(fenster), m_d(dialoge) {}

    QString pfad;                // what the open or save dialog chooses
    int zeile = 0;               // the list entry shown, stored over or marked
    QString kategorie = "Tools"; // the category chosen, and the tree node's parent
    QString programm;            // the tree node clicked

    // What the command needs before it runs; this may read the catalogue.
    void vorbereiten(Befehl befehl)
    {
        switch (befehl) {
        case Befehl::DateiNeu:
        case Befehl::OeffnenNeu:
        case Befehl::DateiNeuVorhanden:
        case Befehl::OeffnenVorhanden:
        case Befehl::Kopieren: m_d.dateien = {pfad}; break;
        case Befehl::BaumProgramm: baumknotenWaehlen(); break;
        case Befehl::BaumNachLeererSuche: suchenNach(m_f, QStringLiteral("nirgends")); break;
        case Befehl::Suche:
            element<QLineEdit>(m_f, "EditSuchText")->clear(); // only a change enables the button
            element<QLineEdit>(m_f, "EditSuchText")->setText(QStringLiteral("ETA"));
            break;
        case Befehl::SatzNeu:
            element<QLineEdit>(m_f, "Kategorie")->setText(QStringLiteral("Spiele"));
            element<QLineEdit>(m_f, "ProgrammName")->setText(QStringLiteral("Delta"));
            break;
        case Befehl::SatzSpeichern:
            zeileWaehlen(zeile);
            element<QPlainTextEdit>(m_f, "Beschreibung")->setPlainText(QStringLiteral("geändert"));
            break;
        case Befehl::SatzLoeschen: zeileWaehlen(zeile); break;
        case Befehl::Rueckgaengig:
            zeileWaehlen(zeile);
            element<QPlainTextEdit>(m_f, "Beschreibung")->setPlainText(QStringLiteral("geändert"));
            element<QPushButton>(m_f, "Satz_Speichern")->click();
            break;
        case Befehl::Wiederholen:
            zeileWaehlen(zeile);
            m_d.antworten = {Dialoge::Antwort::Ja};
            element<QPushButton>(m_f, "Satz_Loeschen")->click();
            element<QAction>(m_f, "Rueckgaengig")->trigger();
            break;
        default: break;
        }
        m_d.antworten = {Dialoge::Antwort::Ja, Dialoge::Antwort::Ja};
    }

    void ausfuehren(Befehl befehl)
    {
        switch (befehl) {
        case Befehl::DateiNeu:
        case Befehl::DateiNeuVorhanden: element<QAction>(m_f, "Neu")->trigger(); break;
        case Befehl::OeffnenVorhanden:
        case Befehl::OeffnenNeu: element<QAction>(m_f, "Oeffnen")->trigger(); break;
        case Befehl::SatzZeigen: zeileWaehlen(zeile); break;
        case Befehl::BaumProgramm:
        case Befehl::BaumNachLeererSuche: QTest::keyClick(element<QTreeView>(m_f, "Baum"), Qt::Key_Return); break;
        case Befehl::KategorieWaehlen:
            element<QComboBox>(m_f, "ComboBoxKategorie")
                ->activated(element<QComboBox>(m_f, "ComboBoxKategorie")->findText(kategorie));
            break;
        case Befehl::Suche: element<QPushButton>(m_f, "ButtonSuche")->click(); break;
        case Befehl::SatzNeu: element<QPushButton>(m_f, "Satz_Neu")->click(); break;
        case Befehl::SatzSpeichern: element<QPushButton>(m_f, "Satz_Speichern")->click(); break;
        case Befehl::SatzLoeschen: element<QPushButton>(m_f, "Satz_Loeschen")->click(); break;
        case Befehl::Verdichten: element<QAction>(m_f, "Speichern")->trigger(); break;
        case Befehl::Kopieren: element<QAction>(m_f, "SpeichernUnter")->trigger(); break;
        case Befehl::DateiLoeschen: element<QAction>(m_f, "Loeschen")->trigger(); break;
        case Befehl::Rueckgaengig: element<QAction>(m_f, "Rueckgaengig")->trigger(); break;
        case Befehl::Wiederholen: element<QAction>(m_f, "Wiederholen")->trigger(); break;
        }
    }

    // Selecting an entry is the user's click: it shows the record.
    void zeileWaehlen(int z)
    {
        QListView *liste = element<QListView>(m_f, "ListBoxProgrammName");
        liste->selectionModel()->setCurrentIndex(liste->model()->index(z, 0), QItemSelectionModel::ClearAndSelect);
    }

private:
    void baumknotenWaehlen()
    {
        QTreeView *baum = element<QTreeView>(m_f, "Baum");
        const QAbstractItemModel *m = baum->model();
        for (int k = 0; k < m->rowCount(); ++k) {
            const QModelIndex kat = m->index(k, 0);
            for (int p = 0; kat.data().toString() == kategorie && p < m->rowCount(kat); ++p)
                if (m->index(p, 0, kat).data().toString() == programm)
                    baum->selectionModel()->setCurrentIndex(m->index(p, 0, kat), QItemSelectionModel::ClearAndSelect);
        }
    }

    TTLM_Formular &m_f;
    TestDialoge &m_d;
};
