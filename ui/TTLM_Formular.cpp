#include "ui/TTLM_Formular.h"
#include "ui_TTLM_Formular.h"

#include "editor/Editorfelder.h"
#include "editor/SatzPruefung.h"
#include "editor/Uhr.h"
#include "store/DateiFehler.h"
#include "store/Dateiwahl.h"
#include "store/KatalogDatei.h"
#include "store/KatalogPflege.h"
#include "store/Verdichtung.h"
#include "ui/Dialoge.h"
#include "ui/Baumlinien.h"
#include "ui/Fensteraussehen.h"
#include "ui/Fokusrahmen.h"
#include "ui/MemoBegrenzung.h"
#include "ui/Shell.h"
#include "ui/SpeicherbarValidator.h"
#include "ui/Statuspanel.h"
#include "ui/Wartezeiger.h"
#include "view/AnsichtsAufbau.h"
#include "view/AnsichtsNachtrag.h"
#include "view/AuswahlHalter.h"
#include "view/KategorieBaumModell.h"
#include "view/Listeneintrag.h"
#include "view/ProgrammListeModell.h"
#include "view/SchluesselFehlt.h"
#include "view/Uhrzeit.h"

#include <QCloseEvent>
#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QFileDialog>
#include <QKeyEvent>
#include <QShortcut>

#include <limits>
#include <utility>

namespace {

const QString KeineDatei = QStringLiteral(" keine Datei gewählt");
constexpr int BeschreibungGrenze = 255;
// From about this size on (some 80 000 records) a rebuild may take longer than a tenth of a
// second on a slow machine: the user sees the busy cursor while it runs.
constexpr qint64 GrosseDatei = 32 * 1024 * 1024;

} // namespace

TTLM_Formular::TTLM_Formular(Dialoge &dialoge, Shell &shell, QWidget *eltern)
    : QMainWindow(eltern), ui(new Ui::TTLM_Formular), m_dialoge(dialoge), m_shell(shell),
      m_liste(new ProgrammListeModell(this)), m_baum(new KategorieBaumModell(this))
{
    ui->setupUi(this);
    ui->Strich1->setSeparator(true);
    ui->Strich2->setSeparator(true);
    ui->ListBoxProgrammName->setModel(m_liste);
    QItemSelectionModel *qtAuswahl = ui->ListBoxProgrammName->selectionModel();
    ui->ListBoxProgrammName->setSelectionModel(new AuswahlHalter(m_liste, ui->ListBoxProgrammName));
    delete qtAuswahl;
    ui->ListBoxProgrammName->installEventFilter(this);
    ui->Baum->setModel(m_baum);
    auto *linien = new Baumlinien;
    linien->setParent(ui->Baum);
    ui->Baum->setStyle(linien);
    ui->Baum->viewport()->installEventFilter(this);
    ui->Baum->installEventFilter(this);
    ui->ComboBoxKategorie->setEditText(Ansicht::Alles);
    // Typing changes only the selector's text, hidden under the filter panel: neither Enter nor
    // leaving the field may choose the item that text names. Only its list and the arrow keys do.
    disconnect(ui->ComboBoxKategorie->lineEdit(), &QLineEdit::returnPressed, ui->ComboBoxKategorie, nullptr);
    disconnect(ui->ComboBoxKategorie->lineEdit(), &QLineEdit::editingFinished, ui->ComboBoxKategorie, nullptr);
    m_memo = new MemoBegrenzung(ui->Beschreibung, BeschreibungGrenze);
    for (QLineEdit *feld : {ui->Kategorie, ui->ProgrammName, ui->Betriebssystem, ui->Version, ui->Quelle,
                            ui->Preis, ui->Datum}) {
        feld->setValidator(new SpeicherbarValidator(feld));
        // A character no catalogue can hold, or one beyond the field's length, is refused audibly.
        connect(feld, &QLineEdit::inputRejected, this, [] { QApplication::beep(); });
    }

    // The filter panel shows a search text or a category as it is written, never as rich text.
    ui->PanelOverKategorie->setTextFormat(Qt::PlainText);
    ui->EditSuchText->setMaxLength(std::numeric_limits<int>::max());

    Fensteraussehen::statusZeileAnlegen(ui->StatusBar, m_statusPanel);
    Fensteraussehen::farbenUndSchriftSetzen(*this, *ui);
    Fensteraussehen::bilderSetzen(*this, *ui);
    OpenDialog = Fensteraussehen::dateiDialog(this, QStringLiteral("OpenDialog"), QStringLiteral("Datei öffnen"), false);
    SaveDialog = Fensteraussehen::dateiDialog(this, QStringLiteral("SaveDialog"), QStringLiteral("Datei speichern"), true);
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
    auto an = [this, ausloeser](QAction *eintrag, QAbstractButton *knopf, void (TTLM_Formular::*handler)()) {
        connect(eintrag, &QAction::triggered, this, ausloeser(handler));
        if (knopf)
            connect(knopf, &QAbstractButton::clicked, this, ausloeser(handler));
    };
    an(ui->Neu, ui->SpeedButtonNeu, &TTLM_Formular::NeuClick);
    an(ui->Oeffnen, ui->SpeedButtonOeffnen, &TTLM_Formular::OeffnenClick);
    an(ui->Speichern, ui->SpeedButtonSpeichern, &TTLM_Formular::SpeichernClick);
    an(ui->SpeichernUnter, ui->SpeedButtonSpeichernUnter, &TTLM_Formular::SpeichernUnterClick);
    an(ui->Loeschen, ui->SpeedButtonLoeschen, &TTLM_Formular::LoeschenClick);
    an(ui->Beenden, ui->SpeedButtonBeenden, &TTLM_Formular::BeendenClick);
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
    new Fokusrahmen(ui->ListBoxProgrammName);
    new Fokusrahmen(ui->Baum);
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
    if (objekt == ui->ListBoxProgrammName && ersterEintragPerTaste(ereignis))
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

void TTLM_Formular::closeEvent(QCloseEvent *event)
{
    // Every change is in the file already: nothing to ask, nothing to save.
    event->accept();
}

// ---- State and status line -------------------------------------------------------------

void TTLM_Formular::FormCreate()
{
    const QString programmOrdner = Dateiwahl::startordner(QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    OpenDialog->setDirectory(programmOrdner);
    SaveDialog->setDirectory(programmOrdner);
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

void TTLM_Formular::BeendenClick()
{
    close();
}

// ---- View rebuild ----------------------------------------------------------------------

void TTLM_Formular::AnzeigeAufbauen(const QString &Auswahl, bool Suche)
{
    ansichtLeeren();
    AnzahlSaetze = 0;
    AnzahlKnoten = 0;
    KategorienZuruecksetzen();
    ui->PanelOverKategorie->setText(Auswahl);

    // The busy cursor from the moment the opened file proves large, up to the view shown:
    // decided by the file actually read, whatever path leads here and whatever the file grew to.
    std::optional<Wartezeiger> wartezeiger;
    AnsichtsAufbau aufbau(Auswahl, Suche);
    try {
        aufbau.ausDatei(DateiName, [&](std::uint64_t bytes) {
            if (bytes >= static_cast<std::uint64_t>(GrosseDatei))
                wartezeiger.emplace(true);
        });
    } catch (...) {
        ansichtUebernehmen(aufbau.ergebnis());
        throw;
    }
    ansichtUebernehmen(aufbau.ergebnis());
    ansichtFertig();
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
    // The path is inserted as it is, after the counts: no placeholder in it is ever filled.
    m_statusPanel[1]->setzen(QStringLiteral(" Datei: "), DateiName,
                             QStringLiteral(" [Sätze:%1, Kategorien:%2]").arg(AnzahlSaetze).arg(AnzahlKategorien - 1));
}

void TTLM_Formular::ansichtUebernehmen(std::shared_ptr<Ansicht> ansicht)
{
    m_ansicht = std::move(ansicht);
    m_auswahlDurchProgramm = true;
    m_liste->setzen(m_ansicht);
    m_auswahlDurchProgramm = false;
    satzKnoepfeNachAuswahl();
    m_baum->setzen(m_ansicht);
    QComboBox *auswahl = ui->ComboBoxKategorie;
    auswahl->clear();
    auswahl->addItems(m_ansicht->auswahlTexte());
    // Filling the selector leaves its text empty, as emptying it did.
    auswahl->setCurrentIndex(-1);
    auswahl->setEditText(QString());
    AnzahlSaetze = m_ansicht->anzahlSaetze();
    AnzahlKategorien = m_ansicht->anzahlKategorien();
    AnzahlKnoten = m_ansicht->anzahlKnoten();
}

// A store that found the file as the view last saw it, on a view of the whole file: the view
// takes the one record in place, ending as a rebuild would (nothing selected in list or tree,
// the tree closed, the selector's text empty), and knows the file as the store left it.
// False: the view must be rebuilt.
bool TTLM_Formular::ansichtNachtragen(const Schreibfolge &folge, std::uint64_t index, const TSatz *alt,
                                      const TSatz &neu)
{
    if (!m_ansicht || !folge.vorherGleich || !AnsichtsNachtrag::moeglich(*m_ansicht) || index > UINT32_MAX)
        return false;
    m_auswahlDurchProgramm = true;
    static_cast<AuswahlHalter *>(ui->ListBoxProgrammName->selectionModel())->leeren();
    m_auswahlDurchProgramm = false;
    ui->Baum->collapseAll();
    ui->Baum->selectionModel()->clear();
    AnsichtsNachtrag nachtrag(*m_ansicht, *m_liste, *m_baum);
    if (!nachtrag.satzGeaendert(static_cast<std::uint32_t>(index), alt, neu))
        return false;
    QComboBox *auswahl = ui->ComboBoxKategorie;
    for (const AnsichtsNachtrag::Auswahlschritt &schritt : nachtrag.auswahlSchritte()) {
        if (schritt.einfuegen)
            auswahl->insertItem(static_cast<int>(schritt.zeile), schritt.text);
        else
            auswahl->removeItem(static_cast<int>(schritt.zeile));
    }
    auswahl->setCurrentIndex(-1);
    auswahl->setEditText(QString());
    ui->PanelOverKategorie->setText(Ansicht::Alles);
    m_ansicht->stand = folge.nachher;
    AnzahlSaetze = m_ansicht->anzahlSaetze();
    AnzahlKategorien = m_ansicht->anzahlKategorien();
    AnzahlKnoten = m_ansicht->anzahlKnoten();
    ansichtFertig();
    return true;
}

void TTLM_Formular::ansichtLeeren()
{
    m_auswahlDurchProgramm = true;
    m_liste->leeren();
    m_auswahlDurchProgramm = false;
    satzKnoepfeNachAuswahl();
    m_baum->leeren();
    m_ansicht.reset();
}

void TTLM_Formular::KategorienZuruecksetzen()
{
    ui->ComboBoxKategorie->clear();
    AnzahlKategorien = 1;
    ui->ComboBoxKategorie->addItem(Ansicht::Alles);
    ui->ComboBoxKategorie->setCurrentIndex(-1);
    ui->ComboBoxKategorie->setEditText(QString());
}

void TTLM_Formular::DateiSteuerungFreigeben(bool Wert)
{
    for (QWidget *w : {static_cast<QWidget *>(ui->Baum), static_cast<QWidget *>(ui->SpeedButtonSpeichern),
                       static_cast<QWidget *>(ui->SpeedButtonSpeichernUnter),
                       static_cast<QWidget *>(ui->SpeedButtonLoeschen), static_cast<QWidget *>(ui->EditSuchText)})
        w->setEnabled(Wert);
    for (QAction *a : {ui->Speichern, ui->SpeichernUnter, ui->Loeschen})
        a->setEnabled(Wert);
    FelderZuruecksetzen();
}

void TTLM_Formular::FelderZuruecksetzen()
{
    m_gezeigt = GezeigterSatz();
    ui->Kategorie->setText(QStringLiteral("Kategorie"));
    ui->ProgrammName->setText(QStringLiteral("ProgrammName"));
    m_memo->textSetzen(QStringLiteral("Beschreibung"));
    ui->Betriebssystem->setText(QStringLiteral("Betriebssystem"));
    ui->Version->setText(QStringLiteral("Version"));
    ui->Quelle->setText(QStringLiteral("Quelle"));
    ui->Preis->setText(QStringLiteral("Preis"));
    ui->Datum->setText(QStringLiteral("Datum"));
}

void TTLM_Formular::ComboBoxKategorieClick(int item)
{
    const QString kategorie = ui->ComboBoxKategorie->itemText(item);
    AnzeigeAufbauen(kategorie, false);
    // The rebuilt selector points at the chosen category again (its text stays hidden under
    // the filter panel), so that the next arrow key moves on from there.
    ui->ComboBoxKategorie->setCurrentIndex(ui->ComboBoxKategorie->findText(kategorie, Qt::MatchExactly | Qt::MatchCaseSensitive));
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
    const QModelIndexList gewaehlt = ui->ListBoxProgrammName->selectionModel()->selectedIndexes();
    if (gewaehlt.isEmpty())
        throw Fehler(QStringLiteral("Der Index der Liste überschreitet das Maximum (-1)"));
    return Listeneintrag::schluessel(gewaehlt.first().data(ProgrammListeModell::EintragRolle).toString());
}

void TTLM_Formular::ListBoxProgrammNameClick()
{
    SatzAnzeigen();
}

void TTLM_Formular::SatzAnzeigen()
{
    if (!ui->ListBoxProgrammName->selectionModel()->hasSelection())
        return;
    std::optional<TSatz> satz;
    try {
        satz = KatalogDatei::satzLesen(DateiName, SchluesselErmitteln(), angezeigteDatei());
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
    felderZeigen(Satz);
    ui->Satz_Speichern->setEnabled(true);
    ui->Satz_Loeschen->setEnabled(true);
    setzeStatus(0, QStringLiteral(" Satz angezeigt"));
}

void TTLM_Formular::felderZeigen(const TSatz &satz)
{
    editorSetzen(Editorfelder::aus(satz));
    // What the fields hold now is what the user sees: a field still holding it stores its bytes.
    m_gezeigt = GezeigterSatz(satz, editorTexte());
}

void TTLM_Formular::editorSetzen(const Editorfelder &f)
{
    ui->Kategorie->setText(f.Kategorie);
    ui->ProgrammName->setText(f.ProgrammName);
    m_memo->textSetzen(f.Beschreibung);
    ui->Betriebssystem->setText(f.Betriebssystem);
    ui->Version->setText(f.Version);
    ui->Quelle->setText(f.Quelle);
    ui->Preis->setText(f.Preis);
    ui->Datum->setText(f.Datum);
}

Editorfelder TTLM_Formular::editorTexte() const
{
    return {ui->Kategorie->text(), ui->ProgrammName->text(), m_memo->text(),   ui->Betriebssystem->text(),
            ui->Version->text(),   ui->Quelle->text(),       ui->Preis->text(), ui->Datum->text()};
}

QWidget *TTLM_Formular::feldVon(SatzPruefung::Feld feld) const
{
    switch (feld) {
    case SatzPruefung::Feld::Kategorie:
        return ui->Kategorie;
    case SatzPruefung::Feld::Beschreibung:
        return ui->Beschreibung;
    case SatzPruefung::Feld::ProgrammName:
        break;
    }
    return ui->ProgrammName;
}

// The user changed the list's selection (or a command did, which shows no record itself).
void TTLM_Formular::auswahlGeaendert()
{
    satzKnoepfeNachAuswahl();
    if (!m_auswahlDurchProgramm)
        sicher([this] { ListBoxProgrammNameClick(); });
}

// "Speichern" and "Loeschen" act on the selected entry: without one they are disabled.
void TTLM_Formular::satzKnoepfeNachAuswahl()
{
    if (ui->ListBoxProgrammName->selectionModel()->hasSelection())
        return;
    ui->Satz_Speichern->setEnabled(false);
    ui->Satz_Loeschen->setEnabled(false);
}

// With nothing selected the keyboard starts at the top: the first Down selects the first entry,
// wherever the list's focus frame stands (taking the focus puts it on the first entry already).
bool TTLM_Formular::ersterEintragPerTaste(QEvent *ereignis)
{
    if (ereignis->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(ereignis)->key() != Qt::Key_Down
        || static_cast<QKeyEvent *>(ereignis)->modifiers() != Qt::NoModifier || m_liste->rowCount() == 0
        || ui->ListBoxProgrammName->selectionModel()->hasSelection())
        return false;
    ui->ListBoxProgrammName->selectionModel()->setCurrentIndex(m_liste->index(0), QItemSelectionModel::ClearAndSelect);
    return true;
}

void TTLM_Formular::eintragWaehlen(std::size_t zeile)
{
    const QModelIndex index = m_liste->index(static_cast<int>(zeile));
    m_auswahlDurchProgramm = true;
    ui->ListBoxProgrammName->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_auswahlDurchProgramm = false;
    ui->ListBoxProgrammName->scrollTo(index);
}

void TTLM_Formular::BaumClick()
{
    if (AnzahlSaetze == 0)
        AnzeigeAufbauen(Ansicht::Alles, false);
    if (AnzahlKnoten == 0 || !m_ansicht)
        return;
    // A program node names its own record: its entry, if the list shows it, is selected and
    // that record shown. A category node names none.
    const QModelIndexList knoten = ui->Baum->selectionModel()->selectedIndexes();
    if (knoten.isEmpty())
        return;
    const QVariant satz = knoten.first().data(KategorieBaumModell::SatzRolle);
    if (!satz.isValid())
        return;
    const long long zeile = m_ansicht->zeileVonSatz(satz.toUInt());
    if (zeile < 0)
        return;
    eintragWaehlen(static_cast<std::size_t>(zeile));
    SatzAnzeigen();
}

// ---- Record editor ---------------------------------------------------------------------

bool TTLM_Formular::SatzSchreiben(char Modus)
{
    const Editorfelder felder = editorTexte();
    if (const auto befund =
            SatzPruefung::fehler(felder.Kategorie, felder.ProgrammName, m_gezeigt.beschreibungLaenge(felder))) {
        setzeStatus(0, befund->status);
        feldVon(befund->feld)->setFocus();
        return false;
    }
    // The buffer takes the new record only once it is in the file: until then it holds the
    // record shown, which marking as deleted writes back.
    const TSatz neu = m_gezeigt.satz(felder, Uhr::jetzt().date());
    const bool anhaengen = Modus == 'N';
    std::uint64_t index = 0;
    Schreibfolge folge;
    if (anhaengen) {
        index = KatalogDatei::anhaengen(DateiName, neu, angezeigteDatei(), folge);
    } else {
        index = SchluesselErmitteln();
        if (!KatalogDatei::satzSchreiben(DateiName, index, Satz, neu, angezeigteDatei(), folge)) {
            nachAenderungAnderswo(QStringLiteral(" Der Satz wurde nicht gespeichert."));
            return false;
        }
    }
    const TSatz alt = Satz;
    Satz = neu;

    if (!ansichtNachtragen(folge, index, anhaengen ? nullptr : &alt, neu))
        AnzeigeAufbauen(Ansicht::Alles, false);
    if (const long long zeile = m_ansicht->zeileVonSatz(index); zeile >= 0)
        eintragWaehlen(static_cast<std::size_t>(zeile));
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
    if (!KatalogDatei::satzSchreiben(DateiName, index, Satz, markiert, angezeigteDatei(), folge)) {
        nachAenderungAnderswo(QStringLiteral(" Der Satz wurde nicht gelöscht."));
        return;
    }
    const TSatz alt = Satz;
    Satz = markiert;
    if (!ansichtNachtragen(folge, index, &alt, markiert))
        AnzeigeAufbauen(Ansicht::Alles, false);
    setzeStatus(0, QStringLiteral(" Satz gelöscht"));
}

// ---- Choosing a catalogue --------------------------------------------------------------

// The catalogue is no longer the file the view shows, or its record no longer what was read:
// nothing was written. The user is told, the view is built anew from the file, and what the
// editor holds stays there, so that it can be stored again.
void TTLM_Formular::nachAenderungAnderswo(const QString &folge)
{
    const Editorfelder eingaben = editorTexte();
    m_dialoge.meldung(QStringLiteral("Datei %1\r wurde inzwischen außerhalb dieses Fensters geändert!\r%2"
                                     " Die Ansicht wird neu aufgebaut.")
                          .arg(DateiName, folge),
                      Dialoge::Art::Information);
    AnzeigeAufbauen(Ansicht::Alles, false);
    editorSetzen(eingaben);
    setzeStatus(0, QStringLiteral(" Datei anderswo geändert"));
}

Dateistand TTLM_Formular::angezeigteDatei() const
{
    return m_ansicht ? m_ansicht->stand : Dateistand{};
}

// The chosen path becomes the current catalogue only once its file is there and opens:
// when creating or opening fails, the previous catalogue stays current with its view. A file
// that appeared since the question was asked is opened as it is, never emptied.
void TTLM_Formular::katalogUebernehmen(const QString &pfad, bool erzeugen)
{
    const bool erzeugt = erzeugen && KatalogDatei::erzeugen(pfad);
    if (!erzeugt)
        KatalogDatei::oeffnen(pfad).schliessen();
    DateiName = pfad;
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
    const std::optional<QString> gewaehlt = m_dialoge.dateiWaehlen(*OpenDialog);
    if (gewaehlt)
        OpenDialog->selectFile(*gewaehlt);
    else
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
    if (!KatalogDatei::existiert(*pfad)) {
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
    if (KatalogDatei::existiert(pfad)) {
        katalogUebernehmen(pfad, false);
        return;
    }
    if (bestaetigt(QStringLiteral("Datei existiert nicht!\r\rSoll Datei: %1 erzeugt werden?").arg(pfad)))
        katalogUebernehmen(pfad, true);
}

void TTLM_Formular::katalogOeffnen(const QString &pfad)
{
    OpenDialog->selectFile(pfad);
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
    m_dialoge.meldung(
        QStringLiteral("Aus Datei %1\r wurden die als gelöscht markierten Datensätze entfernt.").arg(DateiName),
        Dialoge::Art::Information);
    verdichtung->ersetzen();
    AnzeigeAufbauen(Ansicht::Alles, false);
    setzeStatus(0, QStringLiteral(" Datei gespeichert"));
}

void TTLM_Formular::SpeichernUnterClick()
{
    SaveDialog->selectFile(DateiName);
    const std::optional<QString> gewaehlt = m_dialoge.dateiWaehlen(*SaveDialog);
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
    if (!KatalogPflege::loeschen(DateiName)) {
        m_dialoge.meldung(QStringLiteral("Datei %1\r konnte nicht gelöscht werden!").arg(DateiName),
                          Dialoge::Art::Information);
        return;
    }
    DateiSteuerungFreigeben(false);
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
    const int ergebnis = m_shell.ausfuehren(this, QStringLiteral("open"), dokument, QString(), QString(),
                                            Shell::Normal, gescheitert);
    if (ergebnis <= 32)
        hilfeFehler();
}

void TTLM_Formular::hilfeFehler()
{
    m_dialoge.meldung(QStringLiteral("Fehler beim Anzeigen Hilfe TLM"), Dialoge::Art::Fehler);
}

void TTLM_Formular::InfoClick()
{
    if (m_infoForm)
        m_dialoge.modalZeigen(*m_infoForm);
}
