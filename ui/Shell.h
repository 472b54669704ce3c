#pragma once

#include <QString>

class QWidget;

// The desktop shell's "open" action on a document. The result code follows the shell
// convention the help command relies on: above 32 is success, 32 or less a failure.
class Shell {
public:
    enum Anzeige { Normal = 1 };

    virtual ~Shell() = default;
    virtual int ausfuehren(QWidget *besitzer, const QString &aktion, const QString &dokument,
                           const QString &parameter, const QString &verzeichnis, int anzeige) = 0;
};
