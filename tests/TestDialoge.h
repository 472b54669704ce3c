#pragma once

#include "bericht/Berichtsinhalt.h"
#include "ui/Dialoge.h"
#include "ui/Shell.h"

#include <QDialog>
#include <QFileDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Answers the boxes and file dialogs of a command from queues and records what was shown.
class TestDialoge : public Dialoge {
public:
    struct Gezeigt {
        QString text;
        Art art;
    };

    QList<Antwort> antworten;              // for confirmations, in order; Ja when empty
    QList<std::optional<QString>> dateien; // for file dialogs, in order; cancelled when empty
    QList<Gezeigt> meldungen;
    QStringList stopps;
    QStringList dialogTitel;    // window title of each file dialog run
    QStringList dialogOrdner;   // its folder at the moment it ran
    QStringList dialogVorgaben; // its preset file (the first selected file), if any
    int modalGezeigt = 0;
    QList<Berichtsinhalt> gedruckt; // each report the print preview was opened for

    // Runs as each box is shown, before it is answered: a test looks at the window then, or acts
    // as another writer would while the box waits for the user.
    std::function<void(const QString &text)> beiMeldung;

    Antwort meldung(const QString &text, Art art) override
    {
        if (beiMeldung)
            beiMeldung(text);
        meldungen.append({text, art});
        if (art != Art::Bestaetigung)
            return Antwort::Ok;
        return antworten.isEmpty() ? Antwort::Ja : antworten.takeFirst();
    }
    void stoppMeldung(const QString &text) override { stopps.append(text); }
    std::optional<QString> dateiWaehlen(QFileDialog &dialog) override
    {
        dialogTitel.append(dialog.windowTitle());
        dialogOrdner.append(dialog.directory().absolutePath());
        dialogVorgaben.append(dialog.selectedFiles().value(0));
        return dateien.isEmpty() ? std::nullopt : dateien.takeFirst();
    }
    void modalZeigen(QDialog &) override { ++modalGezeigt; }
    void drucken(const Berichtsinhalt &inhalt) override { gedruckt.append(inhalt); }

    QString letzteMeldung() const { return meldungen.isEmpty() ? QString() : meldungen.last().text; }
};

class TestShell : public Shell {
public:
    int ergebnis = 42;
    QStringList aufrufe;
    Rueckmeldung spaeterGescheitert; // of the last call: a test calls it as a failing opener would
    int ausfuehren(QWidget *, const QString &aktion, const QString &dokument, const QString &, const QString &, int,
                   const Rueckmeldung &gescheitert) override
    {
        aufrufe.append(aktion + QLatin1Char(' ') + dokument);
        spaeterGescheitert = gescheitert;
        return ergebnis;
    }
};
