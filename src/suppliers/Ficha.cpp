/*
 * Turns a table of CampoFicha descriptions into the widgets of record pages, loads a row into them
 * and reads back the column values to write. montarPagina calls criar, which stores each widget in
 * its field's w. The lookups, preencher, habilitar and coletar all work through w, and habilitar
 * uses it without a null check, so every page must be built first. larguras is read by criar, so
 * it is filled (for instance by lerLarguras) before the pages are built. preencher keeps the row
 * in original_, which coletar uses to drop unchanged columns on an edit.
 */
#include "Ficha.h"

#include "Prompter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QValidator>

namespace {
// Forces capitals or small letters as the user types.
class CaixaValidator : public QValidator {
public:
    CaixaValidator(bool alta, QObject* parent) : QValidator(parent), alta_(alta) {}
    State validate(QString& s, int&) const override
    {
        // Every change is accepted after its case is converted, so typed and pasted text both end
        // up in the field's case.
        s = alta_ ? s.toUpper() : s.toLower();
        return Acceptable;
    }

private:
    bool alta_;
};

QString comoTexto(const Param& p)
{
    // A null becomes empty text, so a null column and an emptied box compare equal in coletar.
    if (p.isNull())
        return {};
    if (p.decimal())
        return p.decimal()->toString();
    return p.variant().toString();
}
}  // namespace

std::optional<qint64> Ficha::inteiro(const QString& texto)
{
    // Ten digits at most keep toLongLong from overflowing; a sign, a comma or inner spaces fail
    // the match.
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,10}$"));
    const QString t = texto.trimmed();
    if (!digitos.match(t).hasMatch())
        return std::nullopt;
    const qint64 n = t.toLongLong();
    // "2147483648" has ten digits and passes the pattern but is refused here.
    if (n > 2147483647)
        return std::nullopt;  // the int columns' limit
    return n;
}

QString Ficha::mensagemInteiro(const CampoFicha& c, const QString& texto)
{
    const QString rotulo = QString(c.rotulo).remove(u':').trimmed();
    static const QRegularExpression digitos(QStringLiteral("^[0-9]+$"));
    // Text of digits only can only have been refused for its size, as with eleven digits, hence
    // the size message.
    if (digitos.match(texto.trimmed()).hasMatch())
        return QStringLiteral("O valor informado em \"%1\" é maior do que o campo aceita.").arg(rotulo);
    return QStringLiteral("O valor informado em \"%1\" não é um número inteiro (só algarismos, sem vírgula nem sinal).")
        .arg(rotulo);
}

QHash<QString, int> Ficha::lerLarguras(Db& db, const QString& tabela)
{
    QHash<QString, int> r;
    // Only columns with a character length come back, with names lower-cased to match the lookup
    // in criar.
    for (const Row& row : db.query(u"select column_name, character_maximum_length from information_schema.columns "
                                   u"where table_schema = database() and table_name = ? "
                                   u"and character_maximum_length is not null",
                                   {tabela}))
        r.insert(row.text(u"column_name").toLower(), int(row.integer(u"character_maximum_length")));
    return r;
}

CampoFicha* Ficha::campo(const QString& coluna)
{
    // A linear, case-insensitive search; the first field of that column wins, nullptr when there
    // is none.
    for (CampoFicha& c : campos)
        if (c.coluna.compare(coluna, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QWidget* Ficha::widget(const QString& coluna)
{
    CampoFicha* c = campo(coluna);
    return c ? c->w : nullptr;
}

QLineEdit* Ficha::edit(const QString& coluna) { return qobject_cast<QLineEdit*>(widget(coluna)); }

QString Ficha::texto(const QString& coluna)
{
    QLineEdit* e = edit(coluna);
    return e ? e->text().trimmed() : QString();
}

void Ficha::setTexto(const QString& coluna, const QString& t)
{
    CampoFicha* c = campo(coluna);
    if (auto* e = c ? qobject_cast<QLineEdit*>(c->w) : nullptr)
        e->setText(c->caixa == CampoFicha::Alta ? t.toUpper() : c->caixa == CampoFicha::Baixa ? t.toLower() : t);
}

void Ficha::setValor(const QString& coluna, const QVariant& v)
{
    auto* cb = qobject_cast<QComboBox*>(widget(coluna));
    if (!cb)
        return;
    int i = cb->findData(v.toString());
    if (i < 0 && !v.toString().isEmpty()) {
        // a value the list does not hold (yet) stays as it is
        cb->addItem(v.toString(), v.toString());
        i = cb->count() - 1;
    }
    // An empty or unmatched value ends on index 0, the blank entry criar puts first.
    cb->setCurrentIndex(std::max(0, i));
}

QWidget* Ficha::criar(CampoFicha& c)
{
    QWidget* w = nullptr;
    switch (c.tipo) {
    case CampoFicha::Opcoes:
    case CampoFicha::Lista:
    case CampoFicha::Posicao: {
        auto* cb = new QComboBox;
        // The blank first entry stands for no value: coletar turns its empty data into NULL.
        cb->addItem(QString(), QString());
        if (c.tipo == CampoFicha::Opcoes)
            for (const QString& par : c.extra.split(u'|')) {
                const auto kv = par.split(u'=');
                // "Sim=S" shows Sim and stores S; a pair without "=" stores empty data, which
                // reads as no value.
                cb->addItem(kv.value(0), kv.value(1));
            }
        if (c.tipo == CampoFicha::Posicao) {
            int i = 0;
            for (const QString& item : c.extra.split(u'|'))
                cb->addItem(item, QString::number(++i));
        }
        w = cb;
        break;
    }
    default: {
        auto* e = new QLineEdit;
        // A whole-number box takes what is typed and refuses it with a message
        // at saving: dropping keys silently turned "1,5" into 15 and "-1" into 1.
        if (c.tipo == CampoFicha::Inteiro)
            e->setMaxLength(kMaxInteiro);
        else if (c.caixa != CampoFicha::Normal)
            e->setValidator(new CaixaValidator(c.caixa == CampoFicha::Alta, e));
        if (const int largura = larguras.value(c.coluna.toLower(), 0); largura > 0 && c.tipo != CampoFicha::Inteiro) {
            e->setMaxLength(largura);
            // Tax ids, phones and codes are read whole at a glance.
            if (largura <= 20)
                e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString(std::max(largura, 8), u'9')) + 14);
        }
        if (c.tipo == CampoFicha::Leitura) {
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
        }
        w = e;
        break;
    }
    }
    // Fields are switched off while browsing; their values must stay legible.
    QPalette pal = w->palette();
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(32, 32, 32));
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(32, 32, 32));
    pal.setColor(QPalette::Disabled, QPalette::Base, QColor(236, 236, 236));
    w->setPalette(pal);
    w->setObjectName(c.nome);
    c.w = w;
    return w;
}

QWidget* Ficha::montarPagina(int pagina, int pares)
{
    auto* p = new QWidget;
    auto* g = new QGridLayout(p);
    g->setContentsMargins(6, 6, 6, 6);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(4);
    int linha = 0, col = 0;
    for (CampoFicha& c : campos) {
        if (c.pagina != pagina)
            continue;
        QWidget* w = criar(c);
        // The caption goes at grid column 2*col and the box spans 2*span-1 columns from 2*col+1,
        // covering the caption columns it replaces. With pares 3, a span-2 field arriving at col 2
        // does not fit and starts the next line.
        const int span = std::min(c.span, pares);
        if (col + span > pares) {
            col = 0;
            ++linha;
        }
        auto* l = new QLabel(c.rotulo);
        l->setObjectName(QStringLiteral("lbl_") + c.coluna);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setBuddy(w);
        g->addWidget(l, linha, 2 * col);
        g->addWidget(w, linha, 2 * col + 1, 1, 2 * span - 1);
        col += span;
        if (col >= pares) {
            col = 0;
            ++linha;
        }
    }
    // Only box columns stretch; the empty row after the last line takes the spare height.
    for (int i = 0; i < pares; ++i)
        g->setColumnStretch(2 * i + 1, 1);
    g->setRowStretch(linha + 1, 1);
    return p;
}

void Ficha::preencher(const Row& r)
{
    original_ = r;
    for (CampoFicha& c : campos) {
        // An empty row clears every box and leaves original_ empty, after which coletar writes
        // every column.
        const bool tem = !r.isEmpty() && r.has(c.coluna) && !r.isNull(c.coluna);
        if (qobject_cast<QComboBox*>(c.w))
            setValor(c.coluna, tem ? r.text(c.coluna) : QString());
        else if (auto* e = qobject_cast<QLineEdit*>(c.w))
            e->setText(tem ? r.text(c.coluna) : QString());
    }
}

void Ficha::habilitar(bool on, const QStringList& fixos)
{
    for (CampoFicha& c : campos) {
        // Leitura fields stay off even when switching on; fixos match columns case-insensitively.
        const bool fixo = c.tipo == CampoFicha::Leitura || fixos.contains(c.coluna, Qt::CaseInsensitive);
        c.w->setEnabled(on && !fixo);
    }
}

std::optional<Valores> Ficha::coletar(Prompter& prompter, bool novo, const std::function<void(CampoFicha&)>& mostrar)
{
    Valores v;
    for (CampoFicha& c : campos) {
        Param p(nullptr);
        // A combo with empty data and an empty box both leave the parameter NULL.
        if (auto* cb = qobject_cast<QComboBox*>(c.w)) {
            const QString d = cb->currentData().toString();
            if (!d.isEmpty())
                p = Param(d);
        } else {
            const QString t = texto(c.coluna);
            if (c.tipo == CampoFicha::Inteiro && !t.isEmpty()) {
                const auto n = inteiro(t);
                if (!n) {
                    prompter.info(mensagemInteiro(c, t), QStringLiteral("Atenção"));
                    // mostrar, when given, is called with the field before focus moves to it.
                    if (mostrar)
                        mostrar(c);
                    c.w->setFocus();
                    return std::nullopt;
                }
                p = Param(*n);
            } else if (!t.isEmpty()) {
                p = Param(t);
            }
        }
        // The key column was still validated above before being left out.
        if (c.coluna.compare(chave, Qt::CaseInsensitive) == 0)
            continue;  // the key is the table's
        // Columns missing from the loaded row are always written. A stored "ACME " trims to
        // "ACME", so an untouched box holding "ACME" writes nothing.
        if (!novo && !original_.isEmpty() && original_.has(c.coluna)) {
            const QString antes = original_.isNull(c.coluna) ? QString() : original_.text(c.coluna).trimmed();
            if (antes == comoTexto(p))
                continue;  // unchanged: another workstation's change of it stays
        }
        v.emplace_back(c.coluna, p);
    }
    return v;
}
