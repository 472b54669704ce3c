#pragma once

class Berichtsinhalt;
class QPrinter;
class QWidget;

// Qt's print preview of a report: the pages drawn by the same code as the PDF of
// `tlm-katalog bericht`, on the printer and page the user picks (A4 where the locale measures
// in metres). A check box in the preview's tool strip chooses "mit Beschreibung". Laying out
// more than half a second's worth of pages shows a progress box with "Abbrechen".
namespace Druckvorschau {

// Returns when the preview closes; throws what reading the catalogue threw meanwhile.
void zeigen(const Berichtsinhalt &inhalt, QWidget *eltern);

// Lays out and draws every page onto `drucker` (the preview's, or the printer chosen from it);
// false when the user cancelled the progress box.
bool seitenDrucken(const Berichtsinhalt &inhalt, bool mitBeschreibung, QPrinter &drucker, QWidget *eltern);

} // namespace Druckvorschau
