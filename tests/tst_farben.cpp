#include "Fensterelement.h"
#include "Fensterzugriff.h"
#include "TestDialoge.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStyle>
#include <QTest>
#include <QTreeView>

#include <cmath>

// Every part with a colour of its own stays readable in a light and in a dark colour scheme:
// its text and its ground differ as much as readable text needs (a contrast of at least 4.5
// to 1, as the web's accessibility guidelines measure it).
class TstFarben : public QObject {
    Q_OBJECT

    static double leuchtdichte(const QColor &farbe)
    {
        auto kanal = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        return 0.2126 * kanal(farbe.redF()) + 0.7152 * kanal(farbe.greenF()) + 0.0722 * kanal(farbe.blueF());
    }
    static double kontrast(const QColor &a, const QColor &b)
    {
        const double la = leuchtdichte(a), lb = leuchtdichte(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    }

    // A dark desktop scheme; `tippHell`: its tooltips light with dark text (as the GTK theme
    // gives with Adwaita-dark), else dark with light text.
    static QPalette dunkel(bool tippHell)
    {
        QPalette p(QColor(0x35, 0x35, 0x35), QColor(0x35, 0x35, 0x35));
        const QColor hell(0xee, 0xee, 0xec);
        p.setColor(QPalette::WindowText, hell);
        p.setColor(QPalette::Base, QColor(0x2d, 0x2d, 0x2d));
        p.setColor(QPalette::Text, hell);
        p.setColor(QPalette::ButtonText, hell);
        p.setColor(QPalette::ToolTipBase, tippHell ? QColor(0xf5, 0xf5, 0xd0) : QColor(0x1e, 0x1e, 0x1e));
        p.setColor(QPalette::ToolTipText, tippHell ? QColor(0x20, 0x20, 0x20) : hell);
        return p;
    }

private slots:
    void lesbar_data()
    {
        QTest::addColumn<QPalette>("schema");
        QTest::newRow("light") << QApplication::style()->standardPalette();
        QTest::newRow("dark, light tooltips") << dunkel(true);
        QTest::newRow("dark, dark tooltips") << dunkel(false);
    }

    void lesbar()
    {
        QFETCH(QPalette, schema);
        const QPalette vorher = QApplication::palette();
        QApplication::setPalette(schema);
        TestDialoge d;
        TestShell s;
        TTLM_Formular f(d, s);
        QApplication::setPalette(vorher);

        const struct {
            QWidget *teil;
            QPalette::ColorRole grund, text;
        } teile[] = {
            {element<QTreeView>(f, "Baum"), QPalette::Base, QPalette::Text},
            {element<QListView>(f, "ListBoxProgrammName"), QPalette::Base, QPalette::Text},
            {element<QComboBox>(f, "ComboBoxKategorie"), QPalette::Base, QPalette::Text},
            {element<QLabel>(f, "PanelOverKategorie"), QPalette::Window, QPalette::WindowText},
            {element<QLineEdit>(f, "Kategorie"), QPalette::Base, QPalette::Text},
            {element<QLineEdit>(f, "ProgrammName"), QPalette::Base, QPalette::Text},
        };
        for (const auto &t : teile) {
            const QPalette p = t.teil->palette();
            const double k = kontrast(p.color(t.grund), p.color(t.text));
            QVERIFY2(k >= 4.5,
                     qPrintable(QStringLiteral("%1: %2 on %3, contrast %4")
                                    .arg(t.teil->objectName(), p.color(t.text).name(), p.color(t.grund).name())
                                    .arg(k)));
        }
        // The parts with the tooltip ground keep it: the scheme's own pair.
        for (QWidget *w : {static_cast<QWidget *>(element<QTreeView>(f, "Baum")),
                           static_cast<QWidget *>(element<QListView>(f, "ListBoxProgrammName")),
                           static_cast<QWidget *>(element<QLineEdit>(f, "ProgrammName"))}) {
            QCOMPARE(w->palette().color(QPalette::Base), schema.color(QPalette::ToolTipBase));
            QCOMPARE(w->palette().color(QPalette::Text), schema.color(QPalette::ToolTipText));
        }
    }
};

QTEST_MAIN(TstFarben)
#include "tst_farben.moc"
