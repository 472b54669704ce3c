#pragma once

#include "Shell.h"

#include <QObject>

// The Linux desktop's "open" action: hands an existing document to the desktop's opener
// (xdg-open), which starts the viewer the desktop associates with its type. The document is
// never run as a program. The opener runs as a process of its own; the window does not wait
// for it, and hears of a failure once the opener could not start or ended with an error.
class DesktopShell : public Shell {
public:
    // Result codes of the shell convention.
    static constexpr int DateiNichtGefunden = 2;
    static constexpr int KeineZuordnung = 31;
    static constexpr int Erfolg = 42;

    // `oeffner` is the program given the document's full path as its one argument.
    explicit DesktopShell(QString oeffner = QStringLiteral("xdg-open"));
    ~DesktopShell() override;

    int ausfuehren(QWidget *besitzer, const QString &aktion, const QString &dokument, const QString &parameter,
                   const QString &verzeichnis, int anzeige, const Rueckmeldung &spaeterGescheitert) override;

    // Openers started and not yet ended.
    int laufende() const;

private:
    QString m_oeffner;
    QObject m_laeufe; // parent of the openers still running
};
