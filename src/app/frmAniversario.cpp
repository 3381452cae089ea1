/*
 * Builds the birthday dialog on the TfrmModelo frame: Panel1 is hidden, and Panel2 gets a two-line
 * shadowed greeting, the fixed text above the name, plus an OK button that accepts the dialog.
 */
#include "frmAniversario.h"

#include <QPainter>
#include <QPushButton>

const QString TfrmAniversario::kParabens = QStringLiteral("Parabéns pelo seu aniversário!!!");

namespace {
// Each line is drawn twice, silver and then black a little up and to the
// left, which gives the text its shadow.
class TextoComSombra : public QWidget {
public:
    // The 18-point bold font and the 520 by 130 minimum size leave room for both lines.
    TextoComSombra(QStringList linhas, QWidget* parent) : QWidget(parent), linhas_(std::move(linhas))
    {
        QFont f = font();
        f.setPointSize(18);
        f.setBold(true);
        setFont(f);
        setMinimumSize(520, 130);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        const int altura = fontMetrics().height() + 12;
        // Each line is the font height plus 12 pixels and the block is centred vertically: in a
        // 130-pixel widget with a 28-pixel font, altura is 40, two lines take 80 and the first
        // starts at y 25.
        int y = (height() - altura * int(linhas_.size())) / 2;
        for (const QString& linha : linhas_) {
            const QRect r(0, y, width(), altura);
            p.setPen(QColor(192, 192, 192));
            p.drawText(r, Qt::AlignCenter, linha);
            p.setPen(Qt::black);
            p.drawText(r.translated(-3, -3), Qt::AlignCenter, linha);
            y += altura;
        }
    }

private:
    QStringList linhas_;
};
}  // namespace

TfrmAniversario::TfrmAniversario(AppContext& context, const QString& nome, QWidget* parent)
    : TfrmModelo(context, QStringLiteral("Feliz Aniversário"), parent), nome_(nome)
{
    setObjectName(QStringLiteral("frmAniversario"));
    Panel1->hide();
    auto* texto = new TextoComSombra({kParabens, nome}, Panel2);
    texto->setObjectName(QStringLiteral("lblParabens"));
    // Stretch factor 1 gives the text all spare height, while the button keeps its size, centred.
    Panel2Layout->addWidget(texto, 1);
    btnOK = new QPushButton(QStringLiteral("OK"), Panel2);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setMinimumWidth(100);
    Panel2Layout->addWidget(btnOK, 0, Qt::AlignHCenter);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}
