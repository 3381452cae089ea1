// Qt's own texts in Portuguese: the buttons of every kind of message the
// program shows, and the file and print dialogs.
#include "Arranque.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QDate>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <gtest/gtest.h>

// Each test asserts this first, so a run where the translations were not loaded stops with one
// clear failure instead of many text mismatches.
extern bool g_traducoesCarregadas;  // the entry point loads them as the program does

namespace {
// Gathers the non-empty texts of all buttons under the widget, including nested ones, since
// findChildren searches recursively; buttons with no text are left out.
QStringList textos(const QWidget& w)
{
    QStringList r;
    for (const QAbstractButton* b : w.findChildren<QAbstractButton*>())
        if (!b->text().isEmpty())
            r << b->text();
    return r;
}
// Joins the texts with " | " so a failure message shows every button that was found.
std::string junta(const QStringList& l) { return l.join(" | ").toStdString(); }
}  // namespace

TEST(TraducoesQt, MessageBoxesSpeakPortuguese)
{
    ASSERT_TRUE(g_traducoesCarregadas);
    // Detail folded away (every database error), and each set of standard buttons.
    QMessageBox erro(QMessageBox::Critical, "Atenção", "Não foi possível gravar.", QMessageBox::Ok);
    // Detailed text makes the box add a button for showing the details, whose label the test
    // expects in Portuguese and free of the English word.
    erro.setDetailedText("detalhe técnico");
    erro.show();
    QApplication::processEvents();
    EXPECT_TRUE(textos(erro).contains("Mostrar detalhes...")) << junta(textos(erro));
    EXPECT_FALSE(textos(erro).join(' ').contains("Details")) << junta(textos(erro));
    erro.close();

    // The ampersand marks the keyboard mnemonic, so "&Sim" is "Sim" with S as its shortcut;
    // Cancelar is expected to have none.
    const struct {
        QMessageBox::StandardButton botao;
        const char* texto;
    } casos[] = {{QMessageBox::Yes, "&Sim"}, {QMessageBox::No, "&Não"}, {QMessageBox::Cancel, "Cancelar"}};
    for (const auto& c : casos) {
        QMessageBox caixa(QMessageBox::Question, "Pergunta", "Continuar?", c.botao);
        ASSERT_NE(caixa.button(c.botao), nullptr);
        EXPECT_EQ(caixa.button(c.botao)->text(), QString::fromUtf8(c.texto));
    }
}

TEST(TraducoesQt, FileAndPrintDialogsSpeakPortuguese)
{
    ASSERT_TRUE(g_traducoesCarregadas);
    QFileDialog arquivo(nullptr, "Abrir");
    // Qt's own widget dialog is forced because the labels are found by object name, and a native
    // dialog has no such child widgets.
    arquivo.setOption(QFileDialog::DontUseNativeDialog);
    arquivo.show();
    QApplication::processEvents();
    auto* rotulo = arquivo.findChild<QLabel*>("fileNameLabel");
    ASSERT_NE(rotulo, nullptr);
    EXPECT_EQ(rotulo->text(), "&Nome do arquivo:");
    auto* procurar = arquivo.findChild<QLabel*>("lookInLabel");
    ASSERT_NE(procurar, nullptr);
    EXPECT_EQ(procurar->text(), "Procurar em:");
    arquivo.close();

    QPrinter impressora;
    QPrintDialog imprimir(&impressora);
    imprimir.show();
    QApplication::processEvents();
    const QStringList b = textos(imprimir);
    // Accepts the button label with or without its mnemonic, because only the language is under
    // test.
    EXPECT_FALSE(b.contains("&Print") || b.contains("Print") || b.contains("Cancel") || b.contains("&Cancel")) << junta(b);
    EXPECT_TRUE(b.contains("&Imprimir") || b.contains("Imprimir")) << junta(b);
    imprimir.close();
}

TEST(TraducoesQt, CalendarsAndDatesInPortuguese)
{
    ASSERT_TRUE(g_traducoesCarregadas);
    QCalendarWidget calendario;
    // A December date makes the month button read "dezembro".
    calendario.setSelectedDate(QDate(2026, 12, 14));
    calendario.show();
    QApplication::processEvents();
    const QStringList b = textos(calendario);
    EXPECT_TRUE(b.contains("dezembro")) << junta(b);
    EXPECT_FALSE(b.contains("December")) << junta(b);
    // With the default locale, day 1 is Monday; its short name and the day/month/year date order
    // show that locale is Portuguese as used in Brazil.
    EXPECT_EQ(QLocale().dayName(1, QLocale::ShortFormat), "seg.");
    EXPECT_EQ(QLocale().toString(QDate(2026, 12, 14), QLocale::ShortFormat), "14/12/2026");
}
