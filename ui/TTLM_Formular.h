#pragma once

#include "editor/Verlauf.h"
#include "store/Schreibfolge.h"
#include "store/TSatz.h"
#include "ui/Dialogwache.h"

#include <QMainWindow>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class TTLM_Formular;
}
class Ansichtsanzeige;
class Dateidialoge;
class Dialoge;
class Katalogbeobachter;
class Satzeditor;
class Shell;
class QDialog;
class Statuspanel;

// The main window: browse controls, record editor, file commands. It holds the state that all
// commands share; every command runs to its end inside one handler, and a failure in it ends
// in the stop box, never in Qt's event loop.
class TTLM_Formular : public QMainWindow {
    Q_OBJECT
public:
    // Boxes and file dialogs go through `dialoge`, the help document through `shell`; tests
    // pass stand-ins that answer them.
    TTLM_Formular(Dialoge &dialoge, Shell &shell, QWidget *eltern = nullptr);
    ~TTLM_Formular() override;

    // The info dialog, created after the window and shown by InfoClick.
    void setzeInfoForm(QDialog *infoForm) { m_infoForm = infoForm; }
    // The info dialog, made by `bauen` when it is first shown: the start does without it.
    void setzeInfoForm(std::function<QDialog *()> bauen) { m_infoBauen = std::move(bauen); }
    // The file dialogs are made when first needed; this makes them now, for a look at them.
    void dateidialogeAnlegen();
    // The program's own help document, shown by "TLM-Hilfe" where no TLM.chm is at hand.
    void setzeEigeneHilfe(const QString &pfad) { m_eigeneHilfe = pfad; }

    // Opens `pfad` exactly as if it had been chosen in "Öffnen...": the catalogue named on the
    // command line.
    void katalogOeffnen(const QString &pfad);

    // What the window stands on, read by tests and the benchmark: the current catalogue, the
    // counts of the view shown (the file line's "Sätze" and, one less, "Kategorien"; the tree's
    // nodes), and the full text of a status line panel (0 to 2), also where it is cut short.
    const QString &dateiName() const { return DateiName; }
    std::size_t anzahlSaetze() const { return AnzahlSaetze; }
    std::size_t anzahlKategorien() const { return AnzahlKategorien; }
    std::size_t anzahlKnoten() const { return AnzahlKnoten; }
    QString statusTextVon(int panel) const;
    // How often the view followed a change made elsewhere (see nachfuehren()).
    int anzahlNachfuehrungen() const { return m_nachfuehrungen; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *ereignis) override;
    bool eventFilter(QObject *objekt, QEvent *ereignis) override;
    void changeEvent(QEvent *ereignis) override;

private:
    // View
    void AnzeigeAufbauen(const QString &Auswahl, bool Suche);
    void KategorienZuruecksetzen();
    void DateiSteuerungFreigeben(bool Wert);
    void FelderZuruecksetzen();
    std::uint64_t SchluesselErmitteln() const;
    void SatzAnzeigen();

    // Handlers
    void FormCreate();
    void NeuClick();
    void OeffnenClick();
    void DateiErzeugen();
    void SpeichernClick();
    void SpeichernUnterClick();
    void LoeschenClick();
    void DruckenClick();
    void BeendenClick();
    void IkonsClick();
    void VolltextsucheClick();
    void StatusZeileClick();
    void TLMHilfeClick();
    void InfoClick();
    void ComboBoxKategorieClick(int item);
    void EditSuchTextChange(const QString &text);
    void ButtonSucheClick();
    void ListBoxProgrammNameClick();
    void BaumClick();
    void Satz_NeuClick();
    void Satz_SpeichernClick();
    void Satz_LoeschenClick();
    bool SatzSchreiben(char Modus);
    void RueckgaengigClick();
    void WiederholenClick();

    template <typename Handler>
    void sicher(Handler &&handler);
    void verbinden();
    void tastaturEinrichten();

    void setzeStatus(int panel, const QString &text);
    void zaehlerUebernehmen();
    bool ansichtNachtragen(const Schreibfolge &folge, std::uint64_t index, const TSatz *alt, const TSatz &neu);
    void ansichtFertig();
    void dateiZeileSetzen();
    void nachfuehren();
    void schreibendeFreigeben(bool Wert);
    void ansichtLeeren();
    void auswahlGeaendert();
    void satzKnoepfeNachAuswahl();
    void nachAenderungAnderswo(const QString &folge, std::optional<std::uint64_t> gespeicherterSatz = std::nullopt);
    std::optional<QString> pfadWaehlen();
    bool bestaetigt(const QString &frage);
    void pfadOeffnen(const QString &pfad);
    void hilfeFehler();
    void katalogUebernehmen(const QString &pfad, bool erzeugen);
    void schrittGehen(Katalogschritt::Richtung richtung);
    void verdichtungGehen(Katalogschritt::Richtung richtung, const Katalogschritt &schritt);
    void schrittVerweigert(Katalogschritt::Richtung richtung);
    void schrittEintragen(const Katalogschritt &schritt);
    void verlaufLeeren();
    void verlaufZeigen();

    Ui::TTLM_Formular *ui;

    // Shared state
    QString DateiName;
    TSatz Satz{};
    std::size_t AnzahlSaetze = 0;
    std::size_t AnzahlKategorien = 0;
    std::size_t AnzahlKnoten = 0;

    Dialogwache m_wache; // every box goes through it: m_dialoge is this
    Dialoge &m_dialoge;
    Shell &m_shell;
    QDialog *m_infoForm = nullptr;
    std::function<QDialog *()> m_infoBauen;
    QString m_eigeneHilfe;
    Statuspanel *m_statusPanel[3];
    std::unique_ptr<Ansichtsanzeige> m_anzeige; // list, tree and selector with the view they show
    std::unique_ptr<Satzeditor> m_editor;       // the record's fields and the record they show
    std::unique_ptr<Dateidialoge> m_dateidialoge;
    Verlauf m_verlauf; // the catalogue steps "Rückgängig" and "Wiederholen" go through
    Katalogbeobachter *m_beobachter;
    int m_nachfuehrungen = 0;
    bool m_verschwunden = false;      // the catalogue was gone at the last look
    bool m_satzKnoepfeVorher[2] = {}; // "Speichern" and "Löschen" of the record before it went
};
