#include "ui/Satzeditor.h"
#include "ui_TTLM_Formular.h"

#include "ui/MemoBegrenzung.h"
#include "ui/SpeicherbarValidator.h"

#include <QApplication>

namespace {

constexpr int BeschreibungGrenze = 255;

} // namespace

Satzeditor::Satzeditor(Ui::TTLM_Formular &ui)
    : m_ui(ui), m_memo(new MemoBegrenzung(ui.Beschreibung, BeschreibungGrenze))
{
    for (QLineEdit *feld :
         {ui.Kategorie, ui.ProgrammName, ui.Betriebssystem, ui.Version, ui.Quelle, ui.Preis, ui.Datum}) {
        feld->setValidator(new SpeicherbarValidator(feld));
        // A character no catalogue can hold, or one beyond the field's length, is refused audibly.
        QObject::connect(feld, &QLineEdit::inputRejected, feld, [] { QApplication::beep(); });
    }
}

void Satzeditor::zuruecksetzen()
{
    m_gezeigt = GezeigterSatz();
    m_ui.Kategorie->setText(QStringLiteral("Kategorie"));
    m_ui.ProgrammName->setText(QStringLiteral("ProgrammName"));
    m_memo->textSetzen(QStringLiteral("Beschreibung"));
    m_ui.Betriebssystem->setText(QStringLiteral("Betriebssystem"));
    m_ui.Version->setText(QStringLiteral("Version"));
    m_ui.Quelle->setText(QStringLiteral("Quelle"));
    m_ui.Preis->setText(QStringLiteral("Preis"));
    m_ui.Datum->setText(QStringLiteral("Datum"));
}

void Satzeditor::zeigen(const TSatz &satz)
{
    setzen(Editorfelder::aus(satz));
    // What the fields hold now is what the user sees: a field still holding it stores its bytes.
    m_gezeigt = GezeigterSatz(satz, texte());
}

void Satzeditor::setzen(const Editorfelder &f)
{
    m_ui.Kategorie->setText(f.Kategorie);
    m_ui.ProgrammName->setText(f.ProgrammName);
    m_memo->textSetzen(f.Beschreibung);
    m_ui.Betriebssystem->setText(f.Betriebssystem);
    m_ui.Version->setText(f.Version);
    m_ui.Quelle->setText(f.Quelle);
    m_ui.Preis->setText(f.Preis);
    m_ui.Datum->setText(f.Datum);
}

void Satzeditor::wiederherstellen(const GezeigterSatz &gezeigt, const Editorfelder &felder)
{
    setzen(felder);
    m_gezeigt = gezeigt;
}

Editorfelder Satzeditor::texte() const
{
    return {m_ui.Kategorie->text(), m_ui.ProgrammName->text(), m_memo->text(),     m_ui.Betriebssystem->text(),
            m_ui.Version->text(),   m_ui.Quelle->text(),       m_ui.Preis->text(), m_ui.Datum->text()};
}

QWidget *Satzeditor::feldVon(SatzPruefung::Feld feld) const
{
    switch (feld) {
    case SatzPruefung::Feld::Kategorie: return m_ui.Kategorie;
    case SatzPruefung::Feld::Beschreibung: return m_ui.Beschreibung;
    case SatzPruefung::Feld::ProgrammName: break;
    }
    return m_ui.ProgrammName;
}
