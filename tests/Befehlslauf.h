#pragma once

#include "TestDialoge.h"

#include "ui/TTLM_Formular.h"
#include "ui_TTLM_Formular.h"

#include <QTest>

// The commands of the main window that touch a file.
enum class Befehl {
    DateiNeu, DateiNeuVorhanden, OeffnenVorhanden, OeffnenNeu, SatzZeigen, BaumProgramm, BaumNachLeererSuche,
    KategorieWaehlen, Suche, SatzNeu, SatzSpeichern, SatzLoeschen, Verdichten, Kopieren, DateiLoeschen
};
Q_DECLARE_METATYPE(Befehl)

// Runs a command the way the user gives it, through its menu item, button, list or tree, so that
// a failure ends where the user would see it: in the boxes TestDialoge records. Every question
// is answered with Yes.
class Befehlslauf {
public:
    Befehlslauf(TTLM_Formular &fenster, TestDialoge &dialoge) : m_f(fenster), m_d(dialoge) {}

    QString pfad;                  // what the open or save dialog chooses
    int zeile = 0;                 // the list entry shown, stored over or marked
    QString kategorie = "Tools";   // the category chosen, and the tree node's parent
    QString programm;              // the tree node clicked

    // What the command needs before it runs; this may read the catalogue.
    void vorbereiten(Befehl befehl)
    {
        Ui::TTLM_Formular &ui = *m_f.ui;
        switch (befehl) {
        case Befehl::DateiNeu:
        case Befehl::OeffnenNeu:
        case Befehl::DateiNeuVorhanden:
        case Befehl::OeffnenVorhanden:
        case Befehl::Kopieren: m_d.dateien = {pfad}; break;
        case Befehl::BaumProgramm: baumknotenWaehlen(); break;
        case Befehl::BaumNachLeererSuche: m_f.AnzeigeAufbauen(QStringLiteral("nirgends"), true); break;
        case Befehl::Suche:
            ui.EditSuchText->clear(); // only a change enables the button
            ui.EditSuchText->setText(QStringLiteral("ETA"));
            break;
        case Befehl::SatzNeu:
            ui.Kategorie->setText(QStringLiteral("Spiele"));
            ui.ProgrammName->setText(QStringLiteral("Delta"));
            break;
        case Befehl::SatzSpeichern:
            zeileWaehlen(zeile);
            ui.Beschreibung->setPlainText(QStringLiteral("geändert"));
            break;
        case Befehl::SatzLoeschen: zeileWaehlen(zeile); break;
        default: break;
        }
        m_d.antworten = {Dialoge::Antwort::Ja, Dialoge::Antwort::Ja};
    }

    void ausfuehren(Befehl befehl)
    {
        Ui::TTLM_Formular &ui = *m_f.ui;
        switch (befehl) {
        case Befehl::DateiNeu:
        case Befehl::DateiNeuVorhanden: ui.Neu->trigger(); break;
        case Befehl::OeffnenVorhanden:
        case Befehl::OeffnenNeu: ui.Oeffnen->trigger(); break;
        case Befehl::SatzZeigen: zeileWaehlen(zeile); break;
        case Befehl::BaumProgramm:
        case Befehl::BaumNachLeererSuche: QTest::keyClick(ui.Baum, Qt::Key_Return); break;
        case Befehl::KategorieWaehlen: ui.ComboBoxKategorie->activated(ui.ComboBoxKategorie->findText(kategorie)); break;
        case Befehl::Suche: ui.ButtonSuche->click(); break;
        case Befehl::SatzNeu: ui.Satz_Neu->click(); break;
        case Befehl::SatzSpeichern: ui.Satz_Speichern->click(); break;
        case Befehl::SatzLoeschen: ui.Satz_Loeschen->click(); break;
        case Befehl::Verdichten: ui.Speichern->trigger(); break;
        case Befehl::Kopieren: ui.SpeichernUnter->trigger(); break;
        case Befehl::DateiLoeschen: ui.Loeschen->trigger(); break;
        }
    }

    // Selecting an entry is the user's click: it shows the record.
    void zeileWaehlen(int z)
    {
        QListView *liste = m_f.ui->ListBoxProgrammName;
        liste->selectionModel()->setCurrentIndex(liste->model()->index(z, 0), QItemSelectionModel::ClearAndSelect);
    }

private:
    void baumknotenWaehlen()
    {
        QTreeView *baum = m_f.ui->Baum;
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
