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

// The text of the stop box for a failure: a full stop is added unless the text already ends
// in one or in a character that sorts before it (a blank, "!", ")" and the like).
inline QString mitSchlusspunkt(const QString &text)
{
    if (!text.isEmpty() && text.back().unicode() <= u'.')
        return text;
    return text + QLatin1Char('.');
}
