#pragma once

#include "bericht/Berichtsinhalt.h"

#include <QByteArray>

#include <functional>

// The report as one self-contained UTF-8 HTML file: the same heads, tables, descriptions and
// counts as the printed pages, with a print style sheet that repeats the column heads on every
// page and never splits a record; no network needed to read it. Every text is escaped; a
// control character, which HTML cannot hold, is shown as its picture (U+2400 ff.).
namespace BerichtHtml {

// Hands the file to `weiter` in pieces as the records are read. Throws as Berichtsquelle does.
void schreiben(const Berichtsinhalt &inhalt, bool mitBeschreibung,
               const std::function<void(const QByteArray &)> &weiter);

QString maskiert(const QString &text);

} // namespace BerichtHtml
