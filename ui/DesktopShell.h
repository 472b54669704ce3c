#pragma once

#include "Shell.h"

// The Linux desktop's "open" action: hands an existing document to the viewer the desktop
// associates with its type. The document is never run as a program.
class DesktopShell : public Shell {
public:
    // Result codes of the shell convention.
    static constexpr int DateiNichtGefunden = 2;
    static constexpr int KeineZuordnung = 31;
    static constexpr int Erfolg = 42;

    int ausfuehren(QWidget *besitzer, const QString &aktion, const QString &dokument,
                   const QString &parameter, const QString &verzeichnis, int anzeige) override;
};
