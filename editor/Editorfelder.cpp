/*
 * Carries a record's texts into the editor's fields and back; only the description passes through
 * Memotext, since its line breaks differ between file and memo.
 */
#include "editor/Editorfelder.h"

#include "editor/Memotext.h"

Editorfelder Editorfelder::aus(const TSatz &s)
{
    // Filled by position: the order must follow the members' declaration, as all eight are QString
    // and a swap would still compile.
    return {s.Kategorie.text(),      s.ProgrammName.text(), Memotext::ausDatei(s.Beschreibung.text()),
            s.Betriebssystem.text(), s.Version.text(),      s.Quelle.text(),
            s.Preis.text(),          s.Datum.text()};
}

TSatz Editorfelder::satz(const QDate &heute) const
{
    TSatz s{};
    s.Kategorie.setzen(Kategorie);
    s.ProgrammName.setzen(ProgrammName);
    s.Beschreibung.setzen(Memotext::fuerDatei(Beschreibung));
    s.Betriebssystem.setzen(Betriebssystem);
    s.Version.setzen(Version);
    s.Quelle.setzen(Quelle);
    s.Preis.setzen(Preis);
    s.Datum.setzen(datumText(heute));
    return s;
}

QString Editorfelder::datumText(const QDate &tag)
{
    return tag.toString(QStringLiteral("dd.MM.yyyy"));
}
