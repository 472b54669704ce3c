#pragma once

#include <QDialog>
#include <QPoint>

namespace Ui {
class TInfoForm;
}

// The modal info dialog: team picture, team roles, system line and logo, one "OK" button.
// It has no cancel button, so Escape leaves it open.
class TInfoForm : public QDialog {
    Q_OBJECT

public:
    // Top-left corner of the window frame, the same each time the dialog is shown.
    static constexpr QPoint Platz{321, 245};

    explicit TInfoForm(QWidget *eltern = nullptr);
    ~TInfoForm() override;

public slots:
    void BitBtnOKClick();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fensterEinrichten();
    void logoZeigen();

    Ui::TInfoForm *ui;
};
