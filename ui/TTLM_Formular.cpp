#include "ui/TTLM_Formular.h"
#include "ui_TTLM_Formular.h"

#include "bericht/Berichtsinhalt.h"
#include "editor/Editorfelder.h"
#include "editor/GezeigterSatz.h"
#include "editor/SatzPruefung.h"
#include "editor/Uhr.h"
#include "store/DateiFehler.h"
#include "store/Dateibefehle.h"
#include "store/KatalogDatei.h"
#include "store/KatalogPflege.h"
#include "store/Restabtrennung.h"
#include "store/Verdichtung.h"
#include "ui/Ansichtsanzeige.h"
#include "ui/Dateidialoge.h"
#include "ui/Dateiwahl.h"
#include "ui/Dialoge.h"
#include "ui/Fensteraussehen.h"
#include "ui/Fensterschrift.h"
#include "ui/Fokusrahmen.h"
#include "ui/Katalogbeobachter.h"
#include "ui/Satzeditor.h"
#include "ui/Shell.h"
#include "ui/Statuspanel.h"
#include "ui/Uhrzeit.h"
#include "ui/Zeilenfokus.h"
#include "view/Ansicht.h"
#include "view/SchluesselFehlt.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>

#include <functional>
#include <limits>
#include <utility>

namespace {

const QString KeineDatei = QStringLiteral(" keine Datei gewählt");

} // namespace

TTLM_Formular::TTLM_Formular(Dialoge &dialoge, Shell &shell, QWidget *eltern)
    : QMainWindow(eltern), ui(new Ui::TTLM_Formular), m_wache(dialoge), m_dialoge(m_wache), m_shell(shell)
{
    m_beobachter = new Katalogbeobachter([this] { sicher([this] { nachfuehren(); }); },
                                         [this] { return !m_wache.offen(); }, this);
    m_wache.beimSchliessen([this] { m_beobachter->wiederErlaubt(); });
    // The controls are made in the window's font: none lays out its text in Qt's default font
    // first, and no font is loaded that the window never shows.
    setFont(fensterSchrift());
    ui->setupUi(this);
    ui->Strich1->setSeparator(true);
    ui->Strich2->setSeparator(true);
    ui->Strich3->setSeparator(true);
    m_anzeige = std::make_unique<Ansichtsanzeige>(
        Ansichtsanzeige::Elemente{ui->ListBoxProgrammName, ui->Baum, ui->ComboBoxKategorie, ui->PanelOverKategorie},
        this);
    ui->ListBoxProgrammName->installEventFilter(this);
    ui->Baum->viewport()->installEventFilter(this);
    ui->Baum->installEventFilter(this);
    m_editor = std::make_unique<Satzeditor>(Satzeditor::Felder{ui->Kategorie, ui->ProgrammName, ui->Beschreibung,
                                                               ui->Betriebssystem, ui->Version, ui->Quelle, ui->Preis,
                                                               ui->Datum});

    // The filter panel shows a search text or a category as it is written, never as rich text.
    ui->PanelOverKategorie->setTextFormat(Qt::PlainText);
    ui->EditSuchText->setMaxLength(std::numeric_limits<int>::max());

    Fensteraussehen::statusZeileAnlegen(ui->StatusBar, m_statusPanel);
    Fensteraussehen::farbenSetzen(*this, {ui->Baum, ui->ListBoxProgrammName, ui->ProgrammName, ui->ComboBoxKategorie,
                                          ui->PanelOverKategorie, ui->Kategorie});
    Fensteraussehen::bilderSetzen(*this, {{ui->SpeedButtonNeu, ui->Neu},
                                          {ui->SpeedButtonOeffnen, ui->Oeffnen},
                                          {ui->SpeedButtonSpeichern, ui->Speichern},
                                          {ui->SpeedButtonSpeichernUnter, ui->SpeichernUnter},
                                          {ui->SpeedButtonLoeschen, ui->Loeschen},
                                          {ui->SpeedButtonHilfe, ui->TLMHilfe},
                                          {ui->SpeedButtonInfo, ui->Info},
                                          {ui->SpeedButtonBeenden, ui->Beenden}});
    m_dateidialoge = std::make_unique<Dateidialoge>(*this, m_dialoge);
    Fensteraussehen::festeGroesse(*this);

    verbinden();
    tastaturEinrichten();
    FormCreate();
    ui->ListBoxProgrammName->setFocus();
}

TTLM_Formular::~TTLM_Formular()
{
    delete ui;
}

void TTLM_Formular::verbinden()
{
    // Every handler runs through sicher(): no failure reaches the event loop.
    auto ausloeser = [this](void (TTLM_Formular::*handler)()) {
        return [this, handler] { sicher([this, handler] { (this->*handler)(); }); };
    };
    // A command first compares the catalogue's stand with the view's, for where no watch can
    // tell of a change. Not those that check for themselves: the record commands check the
    // record, a category or search rebuilds the view, "Speichern unter" and "Löschen" act on the
    // file as it stands.
    auto befehl = [this](void (TTLM_Formular::*handler)()) {
        return [this, handler] {
            sicher([this, handler] {
                nachfuehren();
                (this->*handler)();
            });
        };
    };
    auto an = [this, befehl, ausloeser](QAction *eintrag, QAbstractButton *knopf, void (TTLM_Formular::*handler)(),
                                        bool vergleichen = true) {
        const std::function<void()> tun = vergleichen ? std::function<void()>(befehl(handler)) : ausloeser(handler);
        connect(eintrag, &QAction::triggered, this, tun);
        if (knopf)
            connect(knopf, &QAbstractButton::clicked, this, tun);
    };
    an(ui->Neu, ui->SpeedButtonNeu, &TTLM_Formular::NeuClick);
    an(ui->Oeffnen, ui->SpeedButtonOeffnen, &TTLM_Formular::OeffnenClick);
    an(ui->Speichern, ui->SpeedButtonSpeichern, &TTLM_Formular::SpeichernClick);
    an(ui->SpeichernUnter, ui->SpeedButtonSpeichernUnter, &TTLM_Formular::SpeichernUnterClick, false);
    an(ui->Loeschen, ui->SpeedButtonLoeschen, &TTLM_Formular::LoeschenClick, false);
    an(ui->Drucken, nullptr, &TTLM_Formular::DruckenClick);
    an(ui->Beenden, ui->SpeedButtonBeenden, &TTLM_Formular::BeendenClick);
    an(ui->Rueckgaengig, nullptr, &TTLM_Formular::RueckgaengigClick);
    an(ui->Wiederholen, nullptr, &TTLM_Formular::WiederholenClick);
    an(ui->Ikons, nullptr, &TTLM_Formular::IkonsClick);
    an(ui->Volltextsuche, nullptr, &TTLM_Formular::VolltextsucheClick);
    an(ui->StatusZeile, nullptr, &TTLM_Formular::StatusZeileClick);
    an(ui->TLMHilfe, ui->SpeedButtonHilfe, &TTLM_Formular::TLMHilfeClick);
    an(ui->Info, ui->SpeedButtonInfo, &TTLM_Formular::InfoClick);

    auto knopf = [this, ausloeser](QAbstractButton *k, void (TTLM_Formular::*handler)()) {
        connect(k, &QAbstractButton::clicked, this, ausloeser(handler));
    };
    knopf(ui->ButtonSuche, &TTLM_Formular::ButtonSucheClick);
    knopf(ui->Satz_Neu, &TTLM_Formular::Satz_NeuClick);
    knopf(ui->Satz_Speichern, &TTLM_Formular::Satz_SpeichernClick);
    knopf(ui->Satz_Loeschen, &TTLM_Formular::Satz_LoeschenClick);

    connect(ui->ComboBoxKategorie, qOverload<int>(&QComboBox::activated), this,
            [this](int item) { sicher([this, item] { ComboBoxKategorieClick(item); }); });
    connect(ui->EditSuchText, &QLineEdit::textChanged, this,
            [this](const QString &text) { sicher([this, &text] { EditSuchTextChange(text); }); });
    ui->EditSuchText->installEventFilter(this);
    connect(ui->ListBoxProgrammName->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TTLM_Formular::auswahlGeaendert);
}

// What desktop users expect of the keyboard: Enter presses a focused push button as Space
// does, Enter in the search field runs the search, F10 opens the menu bar.
void TTLM_Formular::tastaturEinrichten()
{
    for (QPushButton *knopf : {ui->ButtonSuche, ui->Satz_Neu, ui->Satz_Speichern, ui->Satz_Loeschen})
        knopf->setAutoDefault(true);
    connect(ui->EditSuchText, &QLineEdit::returnPressed, this, [this] { sicher([this] { ButtonSucheClick(); }); });
    auto *menueTaste = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menueTaste, &QShortcut::activated, this, [this] { menuBar()->setActiveAction(ui->Datei->menuAction()); });
    ui->Wiederholen->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    new Fokusrahmen(ui->ListBoxProgrammName);
    new Fokusrahmen(ui->Baum);
    new Zeilenfokus(ui->Baum);
    new Fokusrahmen(ui->ComboBoxKategorie, ui->PanelOverKategorie);
}

template <typename Handler>
void TTLM_Formular::sicher(Handler &&handler)
{
    try {
        handler();
    } catch (const SchluesselFehlt &f) {
        // The list no longer leads back to the file: tell the user and end the program.
        m_dialoge.meldung(f.text(), Dialoge::Art::Fehler);
        close();
    } catch (const Fehler &f) {
        m_dialoge.stoppMeldung(mitSchlusspunkt(f.text()));
    } catch (const std::bad_alloc &) {
        m_dialoge.stoppMeldung(QStringLiteral("Zu wenig Arbeitsspeicher."));
    } catch (const std::exception &f) {
        m_dialoge.stoppMeldung(mitSchlusspunkt(QString::fromLocal8Bit(f.what())));
    } catch (...) {
        m_dialoge.stoppMeldung(QStringLiteral("Unbekannter Fehler."));
    }
}

bool TTLM_Formular::eventFilter(QObject *objekt, QEvent *ereignis)
{
    const bool klick = ereignis->type() == QEvent::MouseButtonRelease
                       && static_cast<QMouseEvent *>(ereignis)->button() == Qt::LeftButton;
    if (objekt == ui->ListBoxProgrammName && m_anzeige->ersterEintragPerTaste(ereignis))
        return true;
    if (objekt == ui->Baum->viewport() && klick) {
        sicher([this] { BaumClick(); });
    } else if (objekt == ui->Baum && ereignis->type() == QEvent::KeyPress) {
        // From the keyboard, Enter and Space do what a click does.
        const int taste = static_cast<QKeyEvent *>(ereignis)->key();
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter || taste == Qt::Key_Space) {
            sicher([this] { BaumClick(); });
            return true;
        }
    } else if (objekt == ui->EditSuchText && klick && ui->EditSuchText->isEnabled()) {
        sicher([this] { ButtonSucheClick(); });
    }
    return QMainWindow::eventFilter(objekt, ereignis);
}

// In a field that takes text, the keys of undo and redo belong to the field, as in every Qt
// field: the window's "Rückgängig" and "Wiederholen" take them only elsewhere. The fields claim
// Ctrl+Z themselves; whatever the platform binds to redo, Ctrl+Y and Ctrl+Shift+Z are kept from
// reaching past them too.
bool TTLM_Formular::event(QEvent *ereignis)
{
    if (ereignis->type() == QEvent::ShortcutOverride) {
        QWidget *fokus = focusWidget();
        const auto *zeile = qobject_cast<QLineEdit *>(fokus);
        const auto *memo = qobject_cast<QPlainTextEdit *>(fokus);
        const QKeySequence taste(static_cast<QKeyEvent *>(ereignis)->keyCombination());
        if (((zeile && !zeile->isReadOnly()) || (memo && !memo->isReadOnly()))
            && (ui->Rueckgaengig->shortcuts().contains(taste) || ui->Wiederholen->shortcuts().contains(taste))) {
            ereignis->accept();
            return true;
        }
    }
    return QMainWindow::event(ereignis);
}

// Coming back to the window, the user sees the catalogue as it is: for where no watch can tell.
void TTLM_Formular::changeEvent(QEvent *ereignis)
{
    QMainWindow::changeEvent(ereignis);
    if (ereignis->type() == QEvent::ActivationChange && isActiveWindow())
        sicher([this] { nachfuehren(); });
}

void TTLM_Formular::closeEvent(QCloseEvent *event)
{
    // Every change is in the file already: nothing to ask, nothing to save.
    event->accept();
}

// ---- State and status line -------------------------------------------------------------

void TTLM_Formular::FormCreate()
{
    const QString programmOrdner = Dateiwahl::startordner(QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    m_dateidialoge->startordnerSetzen(programmOrdner);
    AnzahlKategorien = 0;
    AnzahlKnoten = 0;
    setzeStatus(0, QStringLiteral(" Programm gestartet"));
    setzeStatus(1, KeineDatei);
    setzeStatus(2, QStringLiteral(" StartZeit: ") + Uhrzeit::text(Uhr::jetzt().time(), QLocale::system()));
}

void TTLM_Formular::setzeStatus(int panel, const QString &text)
{
    m_statusPanel[panel]->setzen(text);
}

QString TTLM_Formular::statusTextVon(int panel) const
{
    return m_statusPanel[panel]->vollerText();
}

// A report of the list as it stands, filter or search applied.
void TTLM_Formular::DruckenClick()
{
    if (const Ansicht *ansicht = m_anzeige->ansicht())
        m_dialoge.drucken(Berichtsinhalt::ausAnsicht(*ansicht, DateiName, m_anzeige->sicht()));
}

void TTLM_Formular::BeendenClick()
{
    close();
}

// ---- View rebuild ----------------------------------------------------------------------

void TTLM_Formular::AnzeigeAufbauen(const QString &Auswahl, bool Suche)
{
    // A new choice over the file as the view shown read it changes only the list.
    bool gewechselt = false;
    try {
        gewechselt = m_anzeige->auswahlWechseln(DateiName, Auswahl, Suche);
    } catch (...) {
        ui->PanelOverKategorie->setText(Auswahl);
        satzKnoepfeNachAuswahl();
        zaehlerUebernehmen();
        throw;
    }
    if (gewechselt) {
        ui->PanelOverKategorie->setText(Auswahl);
        satzKnoepfeNachAuswahl();
        zaehlerUebernehmen();
        ansichtFertig();
        return;
    }
    ansichtLeeren();
    AnzahlSaetze = 0;
    AnzahlKnoten = 0;
    KategorienZuruecksetzen();
    ui->PanelOverKategorie->setText(Auswahl);
    try {
        m_anzeige->aufbauen(DateiName, Auswahl, Suche);
    } catch (...) {
        // The view shows what was read up to the failure.
        satzKnoepfeNachAuswahl();
        zaehlerUebernehmen();
        throw;
    }
    satzKnoepfeNachAuswahl();
    zaehlerUebernehmen();
    ansichtFertig();
    // A torn end: the whole records are shown, and the user told once of the fragment that an
    // append will write over.
    if (m_anzeige->fragmentMelden())
        m_dialoge.stoppMeldung(mitSchlusspunkt(DateiFehler::textFuer(DateiFehler::LesenHinterEnde)));
}

// What every view ends with, rebuilt or changed in place: file controls on, editor reset, the
// counters in the file line.
void TTLM_Formular::ansichtFertig()
{
    DateiSteuerungFreigeben(true);
    FelderZuruecksetzen();
    ui->Satz_Neu->setEnabled(true);
    ui->Satz_Speichern->setEnabled(false);
    ui->Satz_Loeschen->setEnabled(false);
    dateiZeileSetzen();
    m_verschwunden = false;
    m_beobachter->beobachten(DateiName);
}

void TTLM_Formular::dateiZeileSetzen()
{
    // The path is inserted as it is, after the counts: no placeholder in it is ever filled.
    m_statusPanel[1]->setzen(QStringLiteral(" Datei: "), DateiName,
                             m_anzeige->zaehlerText(AnzahlSaetze, AnzahlKategorien - 1));
}

// The catalogue changed or vanished behind the view, not through this window (its writes leave
// the view knowing how they left the file): the view follows the file (see
// Ansichtsanzeige::nachfuehren), and what the editor holds is never touched, so the next
// "Speichern" is checked against the record as it was read. While the file is gone the view
// stays and nothing that writes is offered; when it is back, the view follows it again.
void TTLM_Formular::nachfuehren()
{
    if (!m_anzeige->ansicht() || m_wache.offen())
        return;
    const bool gewaehlt = m_anzeige->eintragGewaehlt();
    const bool speichern = m_verschwunden ? m_satzKnoepfeVorher[0] : ui->Satz_Speichern->isEnabled();
    const bool loeschen = m_verschwunden ? m_satzKnoepfeVorher[1] : ui->Satz_Loeschen->isEnabled();
    Ansichtsanzeige::Nachgefuehrt nach;
    try {
        nach = m_anzeige->nachfuehren(DateiName, gewaehlt ? std::optional<TSatz>(Satz) : std::nullopt);
    } catch (...) {
        // The view shows what was read up to the failure.
        zaehlerUebernehmen();
        dateiZeileSetzen();
        satzKnoepfeNachAuswahl();
        throw;
    }
    if (nach.art == Dateiaenderung::Art::Verschwunden) {
        if (!m_verschwunden) {
            m_verschwunden = true;
            m_satzKnoepfeVorher[0] = speichern;
            m_satzKnoepfeVorher[1] = loeschen;
            schreibendeFreigeben(false);
            setzeStatus(0, QStringLiteral(" Datei nicht mehr vorhanden"));
        }
        return;
    }
    if (nach.art == Dateiaenderung::Art::Keine && !m_verschwunden)
        return;
    if (m_verschwunden) {
        m_verschwunden = false;
        schreibendeFreigeben(true);
    }
    ++m_nachfuehrungen;
    zaehlerUebernehmen();
    dateiZeileSetzen();
    if (nach.satz) {
        Satz = *nach.satz;
        ui->Satz_Speichern->setEnabled(speichern);
        ui->Satz_Loeschen->setEnabled(loeschen);
    }
    satzKnoepfeNachAuswahl();
    setzeStatus(0, gewaehlt && !nach.satz ? QStringLiteral(" Satz anderswo geändert")
                                          : QStringLiteral(" Datei anderswo geändert"));
}

// Everything that would write into the catalogue or from it, the record buttons included.
void TTLM_Formular::schreibendeFreigeben(bool Wert)
{
    for (QWidget *w :
         {static_cast<QWidget *>(ui->SpeedButtonSpeichern), static_cast<QWidget *>(ui->SpeedButtonSpeichernUnter),
          static_cast<QWidget *>(ui->SpeedButtonLoeschen), static_cast<QWidget *>(ui->Satz_Neu)})
        w->setEnabled(Wert);
    for (QAction *a : {ui->Speichern, ui->SpeichernUnter, ui->Loeschen})
        a->setEnabled(Wert);
    if (!Wert) {
        ui->Satz_Speichern->setEnabled(false);
        ui->Satz_Loeschen->setEnabled(false);
    }
}

void TTLM_Formular::zaehlerUebernehmen()
{
    AnzahlSaetze = m_anzeige->ansicht()->anzahlSaetze();
    AnzahlKategorien = m_anzeige->ansicht()->anzahlKategorien();
    AnzahlKnoten = m_anzeige->ansicht()->anzahlKnoten();
}

// A store on a view of the whole file that found the file as the view last saw it: the view
// takes the one record in place (see Ansichtsanzeige::nachtragen). False: it must be rebuilt.
bool TTLM_Formular::ansichtNachtragen(const Schreibfolge &folge, std::uint64_t index, const TSatz *alt,
                                      const TSatz &neu)
{
    if (!m_anzeige->nachtragen(folge, index, alt, neu))
        return false;
    zaehlerUebernehmen();
    ansichtFertig();
    return true;
}

void TTLM_Formular::ansichtLeeren()
{
    m_anzeige->leeren();
    satzKnoepfeNachAuswahl();
}

void TTLM_Formular::KategorienZuruecksetzen()
{
    m_anzeige->kategorienZuruecksetzen();
    AnzahlKategorien = 1;
}

void TTLM_Formular::DateiSteuerungFreigeben(bool Wert)
{
    for (QWidget *w : {static_cast<QWidget *>(ui->Baum), static_cast<QWidget *>(ui->SpeedButtonSpeichern),
                       static_cast<QWidget *>(ui->SpeedButtonSpeichernUnter),
                       static_cast<QWidget *>(ui->SpeedButtonLoeschen), static_cast<QWidget *>(ui->EditSuchText)})
        w->setEnabled(Wert);
    for (QAction *a : {ui->Speichern, ui->SpeichernUnter, ui->Loeschen, ui->Drucken})
        a->setEnabled(Wert);
    FelderZuruecksetzen();
}

void TTLM_Formular::FelderZuruecksetzen()
{
    m_editor->zuruecksetzen();
}

void TTLM_Formular::ComboBoxKategorieClick(int item)
{
    const QString kategorie = ui->ComboBoxKategorie->itemText(item);
    AnzeigeAufbauen(kategorie, false);
    m_anzeige->kategorieZeigen(kategorie);
    setzeStatus(0, QStringLiteral(" Kategorie gewählt"));
}

void TTLM_Formular::ButtonSucheClick()
{
    AnzeigeAufbauen(ui->EditSuchText->text(), true);
    ui->ButtonSuche->setEnabled(false);
    setzeStatus(0, QStringLiteral(" Suche gewählt"));
}

void TTLM_Formular::EditSuchTextChange(const QString &text)
{
    ui->ButtonSuche->setEnabled(!text.isEmpty());
    if (!text.isEmpty())
        setzeStatus(0, QStringLiteral(" SuchText geändert"));
}

// ---- Entries, records and the tree -----------------------------------------------------

std::uint64_t TTLM_Formular::SchluesselErmitteln() const
{
    return m_anzeige->gewaehlterSchluessel();
}

void TTLM_Formular::ListBoxProgrammNameClick()
{
    SatzAnzeigen();
}

void TTLM_Formular::SatzAnzeigen()
{
    if (!m_anzeige->eintragGewaehlt())
        return;
    std::optional<TSatz> satz;
    try {
        satz = Dateibefehle::satzLesen(DateiName, SchluesselErmitteln(), m_anzeige->stand());
    } catch (...) {
        // The editor keeps the record it showed, which is no longer the selected entry's:
        // storing or deleting it there would hit another record.
        ui->Satz_Speichern->setEnabled(false);
        ui->Satz_Loeschen->setEnabled(false);
        throw;
    }
    if (!satz) {
        nachAenderungAnderswo(QString());
        return;
    }
    Satz = *satz;
    m_editor->zeigen(Satz);
    ui->Satz_Speichern->setEnabled(true);
    ui->Satz_Loeschen->setEnabled(true);
    setzeStatus(0, QStringLiteral(" Satz angezeigt"));
}

// The user changed the list's selection (or a command did, which shows no record itself).
void TTLM_Formular::auswahlGeaendert()
{
    satzKnoepfeNachAuswahl();
    if (!m_anzeige->auswahlDurchProgramm())
        sicher([this] { ListBoxProgrammNameClick(); });
}

// "Speichern" and "Loeschen" act on the selected entry: without one they are disabled.
void TTLM_Formular::satzKnoepfeNachAuswahl()
{
    if (m_anzeige->eintragGewaehlt())
        return;
    ui->Satz_Speichern->setEnabled(false);
    ui->Satz_Loeschen->setEnabled(false);
}

void TTLM_Formular::BaumClick()
{
    if (AnzahlSaetze == 0)
        AnzeigeAufbauen(Ansicht::Alles, false);
    if (AnzahlKnoten == 0 || !m_anzeige->ansicht())
        return;
    // A program node names its own record: its entry, if the list shows it, is selected and
    // that record shown. A category node names none.
    if (const std::optional<std::size_t> zeile = m_anzeige->zeileDesKnotens()) {
        m_anzeige->eintragWaehlen(*zeile);
        SatzAnzeigen();
    }
}

// ---- Record editor ---------------------------------------------------------------------

bool TTLM_Formular::SatzSchreiben(char Modus)
{
    const Editorfelder felder = m_editor->texte();
    if (const auto befund
        = SatzPruefung::fehler(felder.Kategorie, felder.ProgrammName, m_editor->gezeigt().beschreibungLaenge(felder))) {
        setzeStatus(0, befund->status);
        m_editor->feldVon(befund->feld)->setFocus();
        return false;
    }
    // The buffer takes the new record only once it is in the file: until then it holds the
    // record shown, which marking as deleted writes back.
    const TSatz neu = m_editor->gezeigt().satz(felder, Uhr::jetzt().date());
    const bool anhaengen = Modus == 'N';
    std::uint64_t index = 0;
    Schreibfolge folge;
    if (anhaengen) {
        const std::optional<std::uint64_t> angehaengt = Dateibefehle::anhaengen(
            DateiName, neu, m_anzeige->stand(), m_anzeige->alsKatalogGeprueft(), m_anzeige->fragment(), folge);
        if (!angehaengt) {
            // A fragment the user was not shown stands where the record would go.
            nachAenderungAnderswo(QStringLiteral(" Der Satz wurde nicht gespeichert."));
            return false;
        }
        index = *angehaengt;
    } else {
        index = SchluesselErmitteln();
        if (!Dateibefehle::satzSchreiben(DateiName, index, Satz, neu, m_anzeige->stand(),
                                         m_anzeige->alsKatalogGeprueft(), folge)) {
            nachAenderungAnderswo(QStringLiteral(" Der Satz wurde nicht gespeichert."), index);
            return false;
        }
    }
    const TSatz alt = Satz;
    Satz = neu;
    schrittEintragen(anhaengen ? Katalogschritt::neuEingefuegt(index, neu, folge.nachher)
                               : Katalogschritt::gespeichert(index, alt, neu, folge.nachher));

    if (!ansichtNachtragen(folge, index, anhaengen ? nullptr : &alt, neu))
        AnzeigeAufbauen(Ansicht::Alles, false);
    m_anzeige->satzWaehlen(index);
    setzeStatus(0, anhaengen ? QStringLiteral(" Satz neu eingefügt") : QStringLiteral(" Satz gespeichert"));
    return true;
}

void TTLM_Formular::Satz_NeuClick()
{
    if (SatzSchreiben('N'))
        SatzAnzeigen();
}

void TTLM_Formular::Satz_SpeichernClick()
{
    if (SatzSchreiben('S'))
        SatzAnzeigen();
}

void TTLM_Formular::Satz_LoeschenClick()
{
    if (!bestaetigt(QStringLiteral("Soll der selektierte Satz wirklich gelöscht werden?")))
        return;
    TSatz markiert = Satz;
    markiert.Kategorie.setzenBytes(TSatz::Loeschmarke);
    const std::uint64_t index = SchluesselErmitteln();
    Schreibfolge folge;
    if (!Dateibefehle::satzSchreiben(DateiName, index, Satz, markiert, m_anzeige->stand(),
                                     m_anzeige->alsKatalogGeprueft(), folge)) {
        nachAenderungAnderswo(QStringLiteral(" Der Satz wurde nicht gelöscht."));
        return;
    }
    const TSatz alt = Satz;
    Satz = markiert;
    schrittEintragen(Katalogschritt::geloescht(index, alt, markiert, folge.nachher));
    if (!ansichtNachtragen(folge, index, &alt, markiert))
        AnzeigeAufbauen(Ansicht::Alles, false);
    setzeStatus(0, QStringLiteral(" Satz gelöscht"));
}

// ---- Undo and redo ---------------------------------------------------------------------

void TTLM_Formular::RueckgaengigClick()
{
    schrittGehen(Katalogschritt::Richtung::Zurueck);
}

void TTLM_Formular::WiederholenClick()
{
    schrittGehen(Katalogschritt::Richtung::Vor);
}

// The step is written back as a store is written, under the same checks (see
// Katalogschritt::schreiben); the view takes it in place as after a store, and the record it
// leaves is selected and shown where the list shows it. Refused, the history is emptied: its
// steps rest on bytes the file no longer holds.
void TTLM_Formular::schrittGehen(Katalogschritt::Richtung richtung)
{
    const Katalogschritt *naechster = m_verlauf.naechster(richtung);
    if (!naechster)
        return;
    const Katalogschritt schritt = *naechster;
    if (schritt.art() == Katalogschritt::Art::DateiVerdichtet)
        return verdichtungGehen(richtung, schritt);
    Schreibfolge folge;
    if (!schritt.schreiben(richtung, DateiName, m_anzeige->stand(), m_anzeige->alsKatalogGeprueft(), folge))
        return schrittVerweigert(richtung);
    m_verlauf.gegangen(richtung);
    verlaufZeigen();
    if (!ansichtNachtragen(folge, schritt.index(), &schritt.satzVor(richtung), schritt.satzNach(richtung)))
        AnzeigeAufbauen(Ansicht::Alles, false);
    m_anzeige->satzWaehlen(schritt.index());
    SatzAnzeigen();
    setzeStatus(0, Verlauf::statustext(richtung, schritt));
}

// Undone, a compaction puts its backup back, only while the catalogue is still the file it wrote;
// redone, the catalogue is compacted again, keeping a new backup. The view is rebuilt either way.
void TTLM_Formular::verdichtungGehen(Katalogschritt::Richtung richtung, const Katalogschritt &schritt)
{
    std::optional<Wiederherstellung> neu;
    if (richtung == Katalogschritt::Richtung::Zurueck) {
        if (!schritt.wiederherstellung()->zurueckspielen())
            return schrittVerweigert(richtung);
    } else if (std::optional<Verdichtung> verdichtung = Verdichtung::vorbereiten(DateiName)) {
        neu = verdichtung->ersetzen();
    } else {
        return schrittVerweigert(richtung);
    }
    m_verlauf.gegangen(richtung);
    if (neu)
        m_verlauf.zuletztGetanErsetzen(Katalogschritt::verdichtet(*neu));
    verlaufZeigen();
    AnzeigeAufbauen(Ansicht::Alles, false);
    setzeStatus(0, Verlauf::statustext(richtung, schritt));
}

void TTLM_Formular::schrittVerweigert(Katalogschritt::Richtung richtung)
{
    const QString befehl = m_verlauf.menuetext(richtung);
    verlaufLeeren();
    nachAenderungAnderswo(QStringLiteral(" »%1« wurde nicht ausgeführt, der Verlauf ist geleert.").arg(befehl));
}

void TTLM_Formular::schrittEintragen(const Katalogschritt &schritt)
{
    m_verlauf.eintragen(schritt);
    verlaufZeigen();
}

void TTLM_Formular::verlaufLeeren()
{
    m_verlauf.leeren();
    verlaufZeigen();
}

void TTLM_Formular::verlaufZeigen()
{
    for (const auto &[eintrag, richtung] : {std::pair{ui->Rueckgaengig, Katalogschritt::Richtung::Zurueck},
                                            std::pair{ui->Wiederholen, Katalogschritt::Richtung::Vor}}) {
        eintrag->setText(m_verlauf.menuetext(richtung));
        eintrag->setEnabled(m_verlauf.naechster(richtung) != nullptr);
    }
}

// ---- Choosing a catalogue --------------------------------------------------------------

// The catalogue is no longer the file the view shows, or its record no longer what was read:
// nothing was written. The view is built anew from the file, what the editor holds stays there,
// and the user is told. After a refused store (`gespeicherterSatz`, the record's index) its entry
// is selected again where the file still holds that record, the buffer taking the record as it
// is now: a second "Speichern" then writes the kept text over the other change knowingly, and is
// refused again if the record changes once more before it.
void TTLM_Formular::nachAenderungAnderswo(const QString &folge, std::optional<std::uint64_t> gespeicherterSatz)
{
    const Editorfelder eingaben = m_editor->texte();
    const GezeigterSatz gezeigt = m_editor->gezeigt();
    const TSatz gelesen = Satz;
    const Dateistand vorher = m_anzeige->stand();
    const auto melden = [&](const QString &erhalten) {
        m_dialoge.meldung(QStringLiteral("Datei %1\r wurde inzwischen außerhalb dieses Fensters geändert!\r%2"
                                         " Die Ansicht wird neu aufgebaut.%3")
                              .arg(DateiName, folge, erhalten),
                          Dialoge::Art::Information);
    };
    bool wiederGewaehlt = false;
    try {
        AnzeigeAufbauen(Ansicht::Alles, false);
        if (gespeicherterSatz) {
            if (const std::optional<TSatz> jetzt
                = m_anzeige->satzWiederWaehlen(DateiName, *gespeicherterSatz, gelesen, vorher)) {
                Satz = *jetzt;
                ui->Satz_Speichern->setEnabled(true);
                ui->Satz_Loeschen->setEnabled(true);
                wiederGewaehlt = true;
            }
        }
    } catch (...) {
        // The user still learns why the view changed before the failure's own box.
        m_editor->wiederherstellen(gezeigt, eingaben);
        melden(QString());
        throw;
    }
    m_editor->wiederherstellen(gezeigt, eingaben);
    melden(wiederGewaehlt
               ? QStringLiteral(" Ihre Eingaben sind erhalten; »Speichern« schreibt sie über die andere Änderung.")
               : QString());
    setzeStatus(0, QStringLiteral(" Datei anderswo geändert"));
}

// The chosen path becomes the current catalogue only once its file is there and opens:
// when creating or opening fails, the previous catalogue stays current with its view. A file
// that appeared since the question was asked is opened as it is, never emptied.
void TTLM_Formular::katalogUebernehmen(const QString &pfad, bool erzeugen)
{
    const bool erzeugt = erzeugen && Dateibefehle::erzeugen(pfad);
    if (!erzeugt)
        KatalogDatei::oeffnen(pfad).schliessen();
    DateiName = pfad;
    m_anzeige->fragmentVergessen();
    verlaufLeeren();
    if (erzeugt) {
        DateiErzeugen();
        return;
    }
    AnzeigeAufbauen(Ansicht::Alles, false);
    setzeStatus(0, QStringLiteral(" Datei geöffnet"));
}

// Runs the open dialog; the chosen path is preset for the next run. Cancelled: nothing.
std::optional<QString> TTLM_Formular::pfadWaehlen()
{
    std::optional<QString> gewaehlt = m_dateidialoge->oeffnenWaehlen();
    if (!gewaehlt)
        setzeStatus(0, QStringLiteral(" Dialog abgebrochen"));
    return gewaehlt;
}

bool TTLM_Formular::bestaetigt(const QString &frage)
{
    if (m_dialoge.meldung(frage, Dialoge::Art::Bestaetigung) == Dialoge::Antwort::Ja)
        return true;
    setzeStatus(0, QStringLiteral(" Dialog abgebrochen"));
    return false;
}

void TTLM_Formular::NeuClick()
{
    const std::optional<QString> pfad = pfadWaehlen();
    if (!pfad)
        return;
    if (!Dateibefehle::existiert(*pfad)) {
        katalogUebernehmen(*pfad, true);
        return;
    }
    if (!bestaetigt(QStringLiteral("Datei existiert bereits!\r\rSoll Datei: %1 bearbeitet werden?").arg(*pfad)))
        return;
    katalogUebernehmen(*pfad, false);
}

void TTLM_Formular::OeffnenClick()
{
    if (const std::optional<QString> pfad = pfadWaehlen())
        pfadOeffnen(*pfad);
}

// What "Öffnen..." does with the path chosen in its dialog.
void TTLM_Formular::pfadOeffnen(const QString &pfad)
{
    if (Dateibefehle::existiert(pfad)) {
        katalogUebernehmen(pfad, false);
        return;
    }
    if (bestaetigt(QStringLiteral("Datei existiert nicht!\r\rSoll Datei: %1 erzeugt werden?").arg(pfad)))
        katalogUebernehmen(pfad, true);
}

void TTLM_Formular::dateidialogeAnlegen()
{
    m_dateidialoge->anlegen();
}

void TTLM_Formular::katalogOeffnen(const QString &pfad)
{
    m_dateidialoge->oeffnenVorgeben(pfad);
    sicher([this, &pfad] { pfadOeffnen(pfad); });
}

void TTLM_Formular::DateiErzeugen()
{
    AnzahlSaetze = 0;
    AnzeigeAufbauen(Ansicht::Alles, false);
    setzeStatus(0, QStringLiteral(" Datei erzeugt"));
}

// ---- Catalogue maintenance -------------------------------------------------------------

void TTLM_Formular::SpeichernClick()
{
    std::optional<Verdichtung> verdichtung = Verdichtung::vorbereiten(DateiName);
    if (!verdichtung) {
        m_dialoge.meldung(QStringLiteral("Datei %1 ist leer!").arg(DateiName), Dialoge::Art::Information);
        setzeStatus(0, QStringLiteral(" leer gespeichert"));
        return;
    }
    QString text
        = QStringLiteral("Aus Datei %1\r wurden die als gelöscht markierten Datensätze entfernt.").arg(DateiName);
    if (const std::size_t rest = verdichtung->fragmentGroesse())
        text += QStringLiteral("\r Der Rest von %1 Bytes nach dem letzten ganzen Satz wurde ebenfalls entfernt"
                               " und in %2 gesichert.")
                    .arg(rest)
                    .arg(Restabtrennung::pfad(DateiName));
    m_dialoge.meldung(text, Dialoge::Art::Information);
    const Wiederherstellung zurueck = verdichtung->ersetzen();
    // The steps before stay: once the compaction is undone, its backup is their file again.
    AnzeigeAufbauen(Ansicht::Alles, false);
    schrittEintragen(Katalogschritt::verdichtet(zurueck));
    setzeStatus(0, QStringLiteral(" Datei gespeichert"));
}

void TTLM_Formular::SpeichernUnterClick()
{
    const std::optional<QString> gewaehlt = m_dateidialoge->speichernWaehlen(DateiName);
    if (!gewaehlt) {
        setzeStatus(0, QStringLiteral(" Dialog abgebrochen"));
        return;
    }
    const QString &ziel = *gewaehlt;
    // A link counts as a file there, also one that leads nowhere: the copy goes where it points.
    // A target that cannot even be looked at is not copied onto.
    const std::optional<bool> belegt = KatalogPflege::zielBelegt(ziel);
    if (belegt.value_or(false)) {
        const auto antwort = m_dialoge.meldung(
            QStringLiteral("Datei %1 existiert bereits!\r Soll Datei überschrieben werden?").arg(ziel),
            Dialoge::Art::Bestaetigung);
        // Only a clear Yes overwrites; closing the box is no consent.
        if (antwort != Dialoge::Antwort::Ja) {
            setzeStatus(0, QStringLiteral(" nicht überschrieben"));
            return;
        }
    }
    if (belegt && KatalogPflege::kopieren(DateiName, ziel)) {
        m_dialoge.meldung(QStringLiteral("Datei unter %1\r gespeichert!").arg(ziel), Dialoge::Art::Information);
        setzeStatus(0, QStringLiteral(" gespeichert unter"));
    } else {
        m_dialoge.meldung(
            QStringLiteral("Datei %1\r konnte nicht gespeichert werden!\r Prüfe Verzeichnis / Datei!").arg(ziel),
            Dialoge::Art::Information);
        setzeStatus(0, QStringLiteral(" nicht gespeichert"));
    }
}

void TTLM_Formular::LoeschenClick()
{
    if (!bestaetigt(QStringLiteral("Soll Datei %1\r wirklich gelöscht werden?").arg(DateiName)))
        return;
    // Into the desktop's trash, whence the file manager restores it; where there is none, the
    // file goes for good only once the user has agreed to that as well.
    const KatalogPflege::Papierkorbergebnis papierkorb = KatalogPflege::inPapierkorb(DateiName);
    bool geloescht = papierkorb == KatalogPflege::Papierkorbergebnis::Verschoben;
    if (papierkorb == KatalogPflege::Papierkorbergebnis::KeinPapierkorb) {
        if (!bestaetigt(
                QStringLiteral("Datei %1\r kann nicht in den Papierkorb verschoben werden.\r"
                               " Soll sie endgültig gelöscht werden? Sie lässt sich dann nicht wiederherstellen.")
                    .arg(DateiName)))
            return;
        geloescht = KatalogPflege::loeschen(DateiName);
    }
    if (!geloescht) {
        m_dialoge.meldung(QStringLiteral("Datei %1\r konnte nicht gelöscht werden!").arg(DateiName),
                          Dialoge::Art::Information);
        return;
    }
    verlaufLeeren();
    DateiSteuerungFreigeben(false);
    m_beobachter->beenden();
    ansichtLeeren();
    KategorienZuruecksetzen();
    for (QPushButton *k : {ui->Satz_Neu, ui->Satz_Speichern, ui->Satz_Loeschen})
        k->setEnabled(false);
    setzeStatus(0, QStringLiteral(" Datei gelöscht"));
    setzeStatus(1, KeineDatei);
    m_dialoge.meldung(QStringLiteral("Datei %1\r gelöscht!").arg(DateiName), Dialoge::Art::Information);
}

// ---- View options, help, info ----------------------------------------------------------
// The menu item's check mark flips by itself when the item is chosen; the handler flips the
// part it stands for.

void TTLM_Formular::IkonsClick()
{
    ui->ButtonPanel->setVisible(ui->ButtonPanel->isHidden());
}

void TTLM_Formular::VolltextsucheClick()
{
    ui->PanelVolltextsuche->setVisible(ui->PanelVolltextsuche->isHidden());
}

void TTLM_Formular::StatusZeileClick()
{
    ui->StatusBar->setVisible(ui->StatusBar->isHidden());
}

// TLM.chm where the process stands, as always; where there is none, the program's own help.
// The box also comes when the viewer's opener ends in failure later.
void TTLM_Formular::TLMHilfeClick()
{
    const QString chm = QStringLiteral("TLM.chm");
    const QString dokument = QFileInfo::exists(chm) || m_eigeneHilfe.isEmpty() ? chm : m_eigeneHilfe;
    const auto gescheitert = [this] { sicher([this] { hilfeFehler(); }); };
    const int ergebnis
        = m_shell.ausfuehren(this, QStringLiteral("open"), dokument, QString(), QString(), Shell::Normal, gescheitert);
    if (ergebnis <= 32)
        hilfeFehler();
}

void TTLM_Formular::hilfeFehler()
{
    m_dialoge.meldung(QStringLiteral("Fehler beim Anzeigen Hilfe TLM"), Dialoge::Art::Fehler);
}

void TTLM_Formular::InfoClick()
{
    if (!m_infoForm && m_infoBauen)
        m_infoForm = m_infoBauen();
    if (m_infoForm)
        m_dialoge.modalZeigen(*m_infoForm);
}
