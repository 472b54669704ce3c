#pragma once

#include <QObject>
#include <QPointer>

class QDialog;
class QWidget;

// Keeps a dialog's popup (the file dialog's name completion) from outliving the dialog. Qt's
// completion can show its list again once the folder has been read, also after Enter has
// closed the dialog; such a list would stay mapped and take the next click in the main window.
// A popup shown while its dialog is hidden is closed again at once.
class PopupMitDialog : public QObject {
    Q_OBJECT
public:
    static void anbringen(QWidget *popup, QDialog *dialog);
    // Closes every popup of the dialog's completions; for when the dialog has just closed.
    static void schliessen(QDialog &dialog);

protected:
    bool eventFilter(QObject *objekt, QEvent *ereignis) override;

private:
    PopupMitDialog(QWidget *popup, QDialog *dialog);

    QPointer<QWidget> m_popup;
    QPointer<QDialog> m_dialog;
};
