#include "ui/Ansichtsanzeige.h"

#include "store/Dateibefehle.h"
#include "store/Fehler.h"
#include "store/KatalogDatei.h"
#include "store/Katalogerkennung.h"
#include "ui/Baumlinien.h"
#include "ui/Wartezeiger.h"
#include "view/AnsichtsAnhang.h"
#include "view/AnsichtsAufbau.h"
#include "view/AnsichtsNachtrag.h"
#include "view/AuswahlHalter.h"
#include "view/Auswahlwechsel.h"
#include "view/KategorieBaumModell.h"
#include "view/Listeneintrag.h"
#include "view/ProgrammListeModell.h"
#include "view/Satzfund.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTreeView>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace {

// From about this size on (some 80 000 records) a rebuild may take longer than a tenth of a
// second on a slow machine: the user sees the busy cursor while it runs.
constexpr qint64 GrosseDatei = qint64{32} * 1024 * 1024;

} // namespace

Ansichtsanzeige::Ansichtsanzeige(const Elemente &elemente, QObject *eltern)
    : m_elemente(elemente), m_liste(new ProgrammListeModell(eltern)), m_baum(new KategorieBaumModell(eltern))
{
    m_elemente.ListBoxProgrammName->setModel(m_liste);
    QItemSelectionModel *qtAuswahl = m_elemente.ListBoxProgrammName->selectionModel();
    m_elemente.ListBoxProgrammName->setSelectionModel(new AuswahlHalter(m_liste, m_elemente.ListBoxProgrammName));
    delete qtAuswahl;
    m_elemente.Baum->setModel(m_baum);
    auto *linien = new Baumlinien;
    linien->setParent(m_elemente.Baum);
    m_elemente.Baum->setStyle(linien);
    m_elemente.ComboBoxKategorie->setEditText(Ansicht::Alles);
    // Typing changes only the selector's text, hidden under the filter panel: neither Enter nor
    // leaving the field may choose the item that text names. Only its list and the arrow keys do.
    QObject::disconnect(m_elemente.ComboBoxKategorie->lineEdit(), &QLineEdit::returnPressed,
                        m_elemente.ComboBoxKategorie, nullptr);
    QObject::disconnect(m_elemente.ComboBoxKategorie->lineEdit(), &QLineEdit::editingFinished,
                        m_elemente.ComboBoxKategorie, nullptr);
}

Dateistand Ansichtsanzeige::stand() const
{
    return m_ansicht ? m_ansicht->stand : Dateistand{};
}

Dateistand Ansichtsanzeige::alsKatalogGeprueft() const
{
    return m_ansicht ? m_ansicht->alsKatalogGeprueft : Dateistand{};
}

std::string_view Ansichtsanzeige::fragment() const
{
    return m_ansicht ? std::string_view(m_ansicht->fragment) : std::string_view();
}

QString Ansichtsanzeige::zaehlerText(std::size_t saetze, std::size_t kategorien) const
{
    const std::size_t rest = fragment().size();
    if (rest == 0)
        return QStringLiteral(" [Sätze:%1, Kategorien:%2]").arg(saetze).arg(kategorien);
    return QStringLiteral(" [Sätze:%1, Kategorien:%2, Rest: %3 %4]")
        .arg(saetze)
        .arg(kategorien)
        .arg(rest)
        .arg(rest == 1 ? QStringLiteral("Byte") : QStringLiteral("Bytes"));
}

bool Ansichtsanzeige::fragmentMelden()
{
    if (!m_ansicht || m_ansicht->fragment.empty())
        return false;
    const Dateistand &stand = m_ansicht->stand;
    const bool gemeldet = m_gemeldetIn && m_gemeldetIn->gleicheDatei(stand)
                          && m_gemeldetIn->groesse / SatzGroesse == stand.groesse / SatzGroesse
                          && m_gemeldet == m_ansicht->fragment;
    m_gemeldetIn = stand;
    m_gemeldet = m_ansicht->fragment;
    return !gemeldet;
}

void Ansichtsanzeige::fragmentVergessen()
{
    m_gemeldetIn.reset();
    m_gemeldet.clear();
}

void Ansichtsanzeige::aufbauen(const QString &pfad, const QString &auswahl, bool suche)
{
    // The busy cursor from the moment the opened file proves large, up to the view shown:
    // decided by the file actually read, whatever path leads here and whatever the file grew to.
    std::optional<Wartezeiger> wartezeiger;
    m_auswahl = auswahl;
    m_suche = suche;
    // A rebuild ends in a new view, whether it succeeds or fails: the old one goes first, and
    // its memory serves the rebuild instead of lying beside it.
    leeren();
    AnsichtsAufbau aufbau(auswahl, suche, m_vorrat);
    m_sicht = suche ? QStringLiteral("Suche: %1").arg(auswahl) : auswahl;
    try {
        aufbau.ausDatei(pfad, [&](std::uint64_t bytes) {
            if (bytes >= static_cast<std::uint64_t>(GrosseDatei))
                wartezeiger.emplace(true);
        });
    } catch (...) {
        uebernehmen(aufbau.ergebnis());
        throw;
    }
    uebernehmen(aufbau.ergebnis());
}

bool Ansichtsanzeige::auswahlWechseln(const QString &pfad, const QString &auswahl, bool suche)
{
    const Ansichtsauswahl wahl(auswahl, suche);
    if (!m_ansicht || wahl.alles)
        return false;
    std::optional<Wartezeiger> wartezeiger;
    std::optional<GrossesFeld<Listenposten>> liste;
    try {
        // Opened as a rebuild opens it, so that a file it would refuse is refused here as well.
        KatalogDatei datei = KatalogDatei::oeffnen(pfad);
        if (Auswahlwechsel::moeglich(*m_ansicht, datei.stand())) {
            if (datei.groesseInBytes() >= static_cast<std::uint64_t>(GrosseDatei))
                wartezeiger.emplace(true);
            liste = wahl.suche ? Auswahlwechsel::suche(*m_ansicht, *wahl.suche, datei)
                               : std::optional<GrossesFeld<Listenposten>>(Auswahlwechsel::kategorie(*m_ansicht, wahl));
        }
        datei.schliessen();
    } catch (...) {
        // As a rebuild that fails before it has read a record: an empty view under the new
        // choice, and the failure told.
        leeren();
        m_auswahl = auswahl;
        m_suche = suche;
        m_sicht = suche ? QStringLiteral("Suche: %1").arg(auswahl) : auswahl;
        uebernehmen(std::make_shared<Ansicht>(m_vorrat));
        throw;
    }
    if (!liste)
        return false;
    std::shared_ptr<Ansicht> ansicht = m_ansicht;
    leeren();
    ansicht->liste = std::move(*liste);
    ansicht->alles = false;
    m_auswahl = auswahl;
    m_suche = suche;
    m_sicht = suche ? QStringLiteral("Suche: %1").arg(auswahl) : auswahl;
    uebernehmen(std::move(ansicht));
    return true;
}

void Ansichtsanzeige::uebernehmen(std::shared_ptr<Ansicht> ansicht)
{
    m_ansicht = std::move(ansicht);
    m_auswahlDurchProgramm = true;
    m_liste->setzen(m_ansicht);
    m_auswahlDurchProgramm = false;
    m_baum->setzen(m_ansicht);
    QComboBox *auswahl = m_elemente.ComboBoxKategorie;
    auswahl->clear();
    auswahl->addItems(m_ansicht->auswahlTexte());
    // Filling the selector leaves its text empty, as emptying it did.
    auswahl->setCurrentIndex(-1);
    auswahl->setEditText(QString());
}

bool Ansichtsanzeige::nachtragen(const Schreibfolge &folge, std::uint64_t index, const TSatz *alt, const TSatz &neu)
{
    if (!m_ansicht || !folge.vorherGleich || !AnsichtsNachtrag::moeglich(*m_ansicht) || index > UINT32_MAX)
        return false;
    m_auswahlDurchProgramm = true;
    static_cast<AuswahlHalter *>(m_elemente.ListBoxProgrammName->selectionModel())->leeren();
    m_auswahlDurchProgramm = false;
    m_elemente.Baum->collapseAll();
    m_elemente.Baum->selectionModel()->clear();
    AnsichtsNachtrag nachtrag(*m_ansicht, *m_liste, *m_baum);
    if (!nachtrag.satzGeaendert(static_cast<std::uint32_t>(index), alt, neu))
        return false;
    QComboBox *auswahl = m_elemente.ComboBoxKategorie;
    for (const AnsichtsNachtrag::Auswahlschritt &schritt : nachtrag.auswahlSchritte()) {
        if (schritt.einfuegen)
            auswahl->insertItem(static_cast<int>(schritt.zeile), schritt.text);
        else
            auswahl->removeItem(static_cast<int>(schritt.zeile));
    }
    auswahl->setCurrentIndex(-1);
    auswahl->setEditText(QString());
    m_elemente.PanelOverKategorie->setText(Ansicht::Alles);
    m_auswahl = Ansicht::Alles;
    m_suche = false;
    // A catalogue with one record of the editor's written into it, under the lock, stays one.
    const bool katalog = m_ansicht->alsKatalogGeprueft == m_ansicht->stand && Katalogerkennung::gueltig(neu);
    m_ansicht->standNachtragen(folge.nachher);
    m_ansicht->alsKatalogGeprueft = katalog ? folge.nachher : Dateistand{};
    // An append wrote over the fragment; a record stored in place left it as it was.
    if (folge.nachher.groesse % static_cast<std::int64_t>(SatzGroesse) == 0)
        m_ansicht->fragment.clear();
    return true;
}

void Ansichtsanzeige::leeren()
{
    m_auswahlDurchProgramm = true;
    m_liste->leeren();
    m_auswahlDurchProgramm = false;
    m_baum->leeren();
    m_ansicht.reset();
}

void Ansichtsanzeige::kategorienZuruecksetzen()
{
    m_elemente.ComboBoxKategorie->clear();
    m_elemente.ComboBoxKategorie->addItem(Ansicht::Alles);
    m_elemente.ComboBoxKategorie->setCurrentIndex(-1);
    m_elemente.ComboBoxKategorie->setEditText(QString());
}

void Ansichtsanzeige::kategorieZeigen(const QString &kategorie)
{
    m_elemente.ComboBoxKategorie->setCurrentIndex(
        m_elemente.ComboBoxKategorie->findText(kategorie, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void Ansichtsanzeige::eintragWaehlen(std::size_t zeile)
{
    const QModelIndex index = m_liste->index(static_cast<int>(zeile));
    m_auswahlDurchProgramm = true;
    m_elemente.ListBoxProgrammName->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_auswahlDurchProgramm = false;
    m_elemente.ListBoxProgrammName->scrollTo(index);
}

// With nothing selected the keyboard starts at the top: the first Down selects the first entry,
// wherever the list's focus frame stands (taking the focus puts it on the first entry already).
bool Ansichtsanzeige::ersterEintragPerTaste(QEvent *ereignis)
{
    if (ereignis->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(ereignis)->key() != Qt::Key_Down
        || static_cast<QKeyEvent *>(ereignis)->modifiers() != Qt::NoModifier || m_liste->rowCount() == 0
        || eintragGewaehlt())
        return false;
    m_elemente.ListBoxProgrammName->selectionModel()->setCurrentIndex(m_liste->index(0),
                                                                      QItemSelectionModel::ClearAndSelect);
    return true;
}

std::optional<std::size_t> Ansichtsanzeige::zeileDesKnotens() const
{
    const QModelIndexList knoten = m_elemente.Baum->selectionModel()->selectedIndexes();
    if (knoten.isEmpty() || !m_ansicht)
        return std::nullopt;
    const QVariant satz = knoten.first().data(KategorieBaumModell::SatzRolle);
    if (!satz.isValid())
        return std::nullopt;
    const long long zeile = m_ansicht->zeileVonSatz(satz.toUInt());
    if (zeile < 0)
        return std::nullopt;
    return static_cast<std::size_t>(zeile);
}

void Ansichtsanzeige::satzWaehlen(std::uint64_t index)
{
    if (const long long zeile = m_ansicht ? m_ansicht->zeileVonSatz(index) : -1; zeile >= 0)
        eintragWaehlen(static_cast<std::size_t>(zeile));
}

std::optional<TSatz> Ansichtsanzeige::satzWiederWaehlen(const QString &pfad, std::uint64_t index, const TSatz &gelesen,
                                                        const Dateistand &vorher)
{
    if (!m_ansicht)
        return std::nullopt;
    KatalogDatei datei = KatalogDatei::oeffnen(pfad);
    // Only the file exactly as the view shows it: a record found in a file changed since would
    // not be the one the list's entry names.
    if (datei.stand() != m_ansicht->stand) {
        datei.schliessen();
        return std::nullopt;
    }
    const std::optional<Satzfund> fund = Satzfund::suchen(datei, index, gelesen, vorher, false);
    datei.schliessen();
    const long long zeile = fund ? m_ansicht->zeileVonSatz(fund->index) : -1;
    if (zeile < 0)
        return std::nullopt;
    eintragWaehlen(static_cast<std::size_t>(zeile));
    return fund->satz;
}

Ansichtsanzeige::Nachgefuehrt Ansichtsanzeige::nachfuehren(const QString &pfad, const std::optional<TSatz> &gezeigt)
{
    Nachgefuehrt ergebnis;
    if (!m_ansicht)
        return ergebnis;
    const Dateistand vorher = m_ansicht->stand;
    ergebnis.art = Dateiaenderung::zwischen(vorher, m_ansicht->baumSortiert, Dateibefehle::standVon(pfad));
    if (ergebnis.art == Dateiaenderung::Art::Keine || ergebnis.art == Dateiaenderung::Art::Verschwunden)
        return ergebnis;

    // Where the user stands: the selected entry's record, the list's top row.
    QListView *liste = m_elemente.ListBoxProgrammName;
    const std::optional<std::uint64_t> gewaehlt
        = eintragGewaehlt() ? std::optional<std::uint64_t>(gewaehlterSchluessel()) : std::nullopt;
    const long long gewaehltZeile = gewaehlt ? m_ansicht->zeileVonSatz(*gewaehlt) : -1;
    const QModelIndex oben = liste->indexAt(QPoint(0, 0));
    const long long obenZeile = oben.isValid() ? oben.row() : -1;
    const std::optional<std::uint32_t> obenSatz
        = obenZeile >= 0 ? std::optional<std::uint32_t>(m_ansicht->liste[static_cast<std::size_t>(obenZeile)].index)
                         : std::nullopt;

    if (ergebnis.art == Dateiaenderung::Art::Angehaengt)
        ergebnis.angehaengt = anhaengen(pfad);
    if (!ergebnis.angehaengt)
        aufbauen(pfad, m_auswahl, m_suche);
    if (!m_suche && m_auswahl != Ansicht::Alles)
        kategorieZeigen(m_auswahl);

    long long zeile = -1;
    if (gewaehlt && gezeigt) {
        KatalogDatei datei = KatalogDatei::oeffnen(pfad);
        const std::optional<Satzfund> fund = Satzfund::suchen(datei, *gewaehlt, *gezeigt, vorher, true);
        datei.schliessen();
        zeile = fund ? m_ansicht->zeileVonSatz(fund->index) : -1;
        if (zeile >= 0)
            ergebnis.satz = fund->satz;
    }
    long long obenNeu = -1;
    if (zeile >= 0) {
        m_auswahlDurchProgramm = true;
        liste->selectionModel()->setCurrentIndex(m_liste->index(static_cast<int>(zeile)),
                                                 QItemSelectionModel::ClearAndSelect);
        m_auswahlDurchProgramm = false;
        obenNeu = gewaehltZeile >= 0 && obenZeile >= 0 ? std::max(0LL, zeile - (gewaehltZeile - obenZeile)) : zeile;
    } else if (obenSatz) {
        obenNeu = m_ansicht->zeileVonSatz(*obenSatz);
        if (obenNeu < 0)
            obenNeu = std::min<long long>(obenZeile, static_cast<long long>(m_ansicht->anzahlSaetze()) - 1);
    }
    if (obenNeu >= 0)
        liste->scrollTo(m_liste->index(static_cast<int>(obenNeu)), QAbstractItemView::PositionAtTop);
    return ergebnis;
}

// The view takes the appended records in itself; false when the file is no longer the one
// that grew (replaced or cut short since it was looked at): then it must be rebuilt.
bool Ansichtsanzeige::anhaengen(const QString &pfad)
{
    KatalogDatei datei = KatalogDatei::oeffnen(pfad);
    if (!datei.stand().gleicheDatei(m_ansicht->stand)
        || datei.groesseInBytes() < static_cast<std::uint64_t>(m_ansicht->stand.groesse)) {
        datei.schliessen();
        return false;
    }
    // The models let go of the view while it changes, and take it again after.
    std::shared_ptr<Ansicht> ansicht = m_ansicht;
    m_auswahlDurchProgramm = true;
    m_liste->leeren();
    m_auswahlDurchProgramm = false;
    m_baum->leeren();
    try {
        AnsichtsAnhang::aufnehmen(*ansicht, Ansichtsauswahl(m_auswahl, m_suche), datei);
    } catch (...) {
        uebernehmen(std::move(ansicht));
        throw;
    }
    datei.schliessen();
    uebernehmen(std::move(ansicht));
    return true;
}

std::uint64_t Ansichtsanzeige::gewaehlterSchluessel() const
{
    const QModelIndexList gewaehlt = m_elemente.ListBoxProgrammName->selectionModel()->selectedIndexes();
    if (gewaehlt.isEmpty())
        throw Fehler(QStringLiteral("Der Index der Liste überschreitet das Maximum (-1)"));
    return Listeneintrag::schluessel(gewaehlt.first().data(ProgrammListeModell::EintragRolle).toString());
}

bool Ansichtsanzeige::eintragGewaehlt() const
{
    return m_elemente.ListBoxProgrammName->selectionModel()->hasSelection();
}
