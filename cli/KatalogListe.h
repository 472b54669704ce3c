#pragma once

#include <QString>
#include <QStringList>

// The window's program list for a category ("Alles" for every one) or a full-text search, in
// the window's order: one line per entry, name, category and record index separated by tabs.
// Throws DateiFehler.
namespace KatalogListe {

QStringList zeilen(const QString &pfad, const QString &auswahl, bool suche);

} // namespace KatalogListe
