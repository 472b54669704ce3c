/*
 * Moves a record's texts between the window's fields and an Editorfelder value. m_gezeigt keeps
 * the record together with the texts the fields held when it was shown, and is replaced on a
 * reset, a new record or a restore. setzen alone leaves it as it is, so texts can be replaced
 * without losing that reference.
 */
#include "ui/Satzeditor.h"

#include "ui/MemoBegrenzung.h"
#include "ui/SpeicherbarValidator.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// A line break takes two, so 253 other characters and one break fill it.
constexpr int BeschreibungGrenze = 255;

} // namespace

Satzeditor::Satzeditor(const Felder &felder)
    : m_felder(felder), m_memo(new MemoBegrenzung(felder.Beschreibung, BeschreibungGrenze))
{
    for (QLineEdit *feld : {felder.Kategorie, felder.ProgrammName, felder.Betriebssystem, felder.Version, felder.Quelle,
                            felder.Preis, felder.Datum}) {
        feld->setValidator(new SpeicherbarValidator(feld));
        // A character no catalogue can hold, or one beyond the field's length, is refused audibly.
        QObject::connect(feld, &QLineEdit::inputRejected, feld, [] { QApplication::beep(); });
    }
}

void Satzeditor::zuruecksetzen()
{
    m_gezeigt = GezeigterSatz();
    m_felder.Kategorie->setText(QStringLiteral("Kategorie"));
    m_felder.ProgrammName->setText(QStringLiteral("ProgrammName"));
    m_memo->textSetzen(QStringLiteral("Beschreibung"));
    m_felder.Betriebssystem->setText(QStringLiteral("Betriebssystem"));
    m_felder.Version->setText(QStringLiteral("Version"));
    m_felder.Quelle->setText(QStringLiteral("Quelle"));
    m_felder.Preis->setText(QStringLiteral("Preis"));
    m_felder.Datum->setText(QStringLiteral("Datum"));
}

void Satzeditor::zeigen(const TSatz &satz)
{
    // First, because texte() below reads the fields back; the other way round it would record the
    // previous texts.
    setzen(Editorfelder::aus(satz));
    // What the fields hold now is what the user sees: a field still holding it stores its bytes.
    m_gezeigt = GezeigterSatz(satz, texte());
}

void Satzeditor::setzen(const Editorfelder &f)
{
    m_felder.Kategorie->setText(f.Kategorie);
    m_felder.ProgrammName->setText(f.ProgrammName);
    m_memo->textSetzen(f.Beschreibung);
    m_felder.Betriebssystem->setText(f.Betriebssystem);
    m_felder.Version->setText(f.Version);
    m_felder.Quelle->setText(f.Quelle);
    m_felder.Preis->setText(f.Preis);
    m_felder.Datum->setText(f.Datum);
}

void Satzeditor::wiederherstellen(const GezeigterSatz &gezeigt, const Editorfelder &felder)
{
    // Not through zeigen, which would record these texts as the ones shown and so lose which
    // fields the user had changed.
    setzen(felder);
    m_gezeigt = gezeigt;
}

Editorfelder Satzeditor::texte() const
{
    // Filled by position: all are strings, so two swapped entries would still compile.
    return {m_felder.Kategorie->text(),      m_felder.ProgrammName->text(), m_memo->text(),
            m_felder.Betriebssystem->text(), m_felder.Version->text(),      m_felder.Quelle->text(),
            m_felder.Preis->text(),          m_felder.Datum->text()};
}

QWidget *Satzeditor::feldVon(SatzPruefung::Feld feld) const
{
    switch (feld) {
    case SatzPruefung::Feld::Kategorie: return m_felder.Kategorie;
    case SatzPruefung::Feld::Beschreibung: return m_felder.Beschreibung;
    // Leaves the switch for the return below, which also serves any value without a case.
    case SatzPruefung::Feld::ProgrammName: break;
    }
    return m_felder.ProgrammName;
}
