#pragma once

#include <QString>

#include <stdexcept>

// A failure that abandons the running command; its text is shown to the user as it stands.
class Fehler : public std::runtime_error {
public:
    explicit Fehler(QString text) : std::runtime_error(text.toStdString()), m_text(std::move(text)) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};
