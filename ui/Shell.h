#pragma once

#include <QString>

#include <functional>

class QWidget;

// The desktop shell's "open" action on a document. The result code follows the shell
// convention the help command relies on: above 32 is success, 32 or less a failure. Success
// means the document was handed to the desktop's opener; should the opener fail afterwards
// (not started, or ended with an error), `spaeterGescheitert` is called from the event loop.
class Shell {
public:
    enum Anzeige { Normal = 1 };
    using Rueckmeldung = std::function<void()>;

    virtual ~Shell() = default;
    virtual int ausfuehren(QWidget *besitzer, const QString &aktion, const QString &dokument, const QString &parameter,
                           const QString &verzeichnis, int anzeige, const Rueckmeldung &spaeterGescheitert)
        = 0;
};
