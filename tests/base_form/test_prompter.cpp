// The message boxes of the running program show the user's own text as typed:
// a "<b>" or "<font size=7>" in a pasted value is text, never markup.
#include "Prompter.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {
// Holds what aoAbrir saw: whether a message box or input dialog was open, the text format it
// showed, and the text itself.
struct Visto {
    bool achou = false;
    Qt::TextFormat formato = Qt::AutoText;
    QString texto;
};

// Looks at the box the call opens, then closes it.
Visto aoAbrir(const std::function<void()>& chamada)
{
    // The call being tested blocks inside its own modal event loop, so a timer started before it
    // is the only way to act while the box is open. The nested loop still delivers this timer's
    // timeouts, about every 10 ms.
    Visto v;
    QTimer t;
    t.setInterval(10);
    QObject::connect(&t, &QTimer::timeout, [&] {
        // Ticks that fire before the box exists find no modal widget and just wait for the next
        // tick.
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            return;
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            v.achou = true;
            v.formato = box->textFormat();
            v.texto = box->text();
        } else if (auto* dlg = qobject_cast<QInputDialog*>(w)) {
            v.achou = true;
            v.formato = Qt::PlainText;
            for (QLabel* l : dlg->findChildren<QLabel*>())
                if (l->text() == dlg->labelText() && l->textFormat() != Qt::PlainText)
                    v.formato = l->textFormat();
            v.texto = dlg->labelText();
        }
        // Rejecting closes either kind of box, so chamada() returns and v can be handed back. The
        // local timer stops when it goes out of scope.
        static_cast<QDialog*>(w)->reject();
    });
    t.start();
    chamada();
    return v;
}
}  // namespace

TEST(Prompter, TextoDoUsuarioApareceComoFoiDigitado)
{
    const QString hostil = QStringLiteral("<b>NEGRITO</b> <font size=7>ENORME</font> <img src=x>");
    MessageBoxPrompter p;
    const std::pair<const char*, std::function<void()>> casos[] = {
        {"info", [&] { p.info(hostil, QStringLiteral("Atenção")); }},
        {"warning", [&] { p.warning(hostil, QStringLiteral("Atenção")); }},
        {"error", [&] { p.error(hostil, QStringLiteral("Atenção"), QStringLiteral("detalhe")); }},
        {"ask", [&] { (void)p.ask(hostil, QStringLiteral("Atenção")); }},
        {"input", [&] { (void)p.input(QStringLiteral("Título"), hostil, QString()); }},
    };
    // SCOPED_TRACE tags each failure with the case name. The ASSERT stops that case if no box
    // opened, so the format and text checks never read an empty Visto.
    for (const auto& [nome, chamada] : casos) {
        SCOPED_TRACE(nome);
        const Visto v = aoAbrir(chamada);
        ASSERT_TRUE(v.achou);
        EXPECT_EQ(v.formato, Qt::PlainText);
        EXPECT_EQ(v.texto, hostil);
    }
}
