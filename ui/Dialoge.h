#pragma once

#include <QString>

#include <optional>

class Berichtsinhalt;
class QDialog;
class QFileDialog;

// Every modal box and file dialog a command shows goes through here, so that tests can answer
// them without a modal loop. The real implementation is QtDialoge.
class Dialoge {
public:
    enum class Art { Bestaetigung, Information, Fehler };
    enum class Antwort { Ja, Nein, Abgebrochen, Ok };

    virtual ~Dialoge() = default;

    // A message box of the given kind. A carriage return in `text` breaks the line.
    // Confirmation answers Ja, Nein, or Abgebrochen when closed through its close box;
    // information and error answer Ok.
    virtual Antwort meldung(const QString &text, Art art) = 0;

    // The box of unexpected failures: headed with the program's title, stop icon, one "OK".
    // `text` is shown as it is (the caller has added the full stop).
    virtual void stoppMeldung(const QString &text) = 0;

    // Runs a prepared file dialog modally: the chosen full path, or nothing when cancelled.
    virtual std::optional<QString> dateiWaehlen(QFileDialog &dialog) = 0;

    // Shows a window of the program's own (the info dialog) modally until it closes.
    virtual void modalZeigen(QDialog &dialog) = 0;

    // Qt's print preview of the report, from which the user prints or writes a PDF. Throws what
    // reading the catalogue throws, once the preview is closed.
    virtual void drucken(const Berichtsinhalt &inhalt) = 0;
};
