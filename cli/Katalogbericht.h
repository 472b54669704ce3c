#pragma once

#include <QString>

class Ausgabe;

// The report command: the same report the window prints, of the list for a category ("Alles"
// for every one) or a full-text search, as a PDF with the printed pages' layout (A4) or as one
// self-contained HTML file. Needs a QGuiApplication (the offscreen platform will do). Throws
// DateiFehler for the catalogue, Fehler for the target.
namespace Katalogbericht {

enum class Art { Pdf, Html };

void schreiben(const QString &katalog, const QString &auswahl, bool suche, bool mitBeschreibung, Art art, Ausgabe &aus);

} // namespace Katalogbericht
