#pragma once

#include <QValidator>

// Refuses input that a catalogue cannot store: characters outside Windows-1252 never reach
// the field, the way a character beyond the field's length never does.
class SpeicherbarValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};
