#include "frmModelo.h"

#include "Rotinas.h"
#include "Texto.h"

#include <QAbstractButton>
#include <algorithm>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolTip>
#include <QVBoxLayout>

namespace {
// Enter moves on from every control that has the focus, except the ones
// that act on it: a button presses, a list picks its row, a text of several
// lines breaks the line.
bool enterMovesOn(QWidget* w)
{
    if (qobject_cast<QPushButton*>(w) || qobject_cast<QAbstractItemView*>(w))
        return false;
    if (auto* t = qobject_cast<QPlainTextEdit*>(w))
        return t->isReadOnly();
    if (auto* t = qobject_cast<QTextEdit*>(w))
        return t->isReadOnly();
    return w == QApplication::focusWidget();
}

// The program's temporary files carry this prefix; nothing else is cleaned.
constexpr char kPrefixoTemporario[] = "tressolas-";

// Hints show 100 ms after the mouse stops and stay 7 s.
constexpr int kDicaEspera = 100;
constexpr int kDicaDuracao = 7000;

class EstiloDicas : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return kDicaEspera;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

void ajustarEsperaDasDicas()
{
    if (qApp->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay) == kDicaEspera)
        return;
    qApp->setStyle(new EstiloDicas(qApp->style()->name()));
}

// One-line boxes hold no control characters and no value made only of
// invisible ones, however the text came in (typed, pasted, dropped).
void limparAoEditar(QLineEdit* e)
{
    if (e->property("tressolasLimpa").toBool())
        return;
    e->setProperty("tressolasLimpa", true);
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        if (!e->inputMask().isEmpty())
            return;
        const QString limpo = LimparLinha(t);
        if (limpo == t)
            return;
        const int pos = e->cursorPosition() - int(t.size() - limpo.size());
        e->setText(limpo);
        e->setCursorPosition(std::clamp(pos, 0, int(limpo.size())));
    });
}

// A paste that does not fit the box is not cut without a word; a number
// whose digits would be cut is not pasted at all (it would mean another
// number). Answers whether the paste was handled here.
bool colar(AppContext& ctx, QLineEdit* e)
{
    if (e->isReadOnly() || !e->inputMask().isEmpty())
        return false;
    const QString bruto = QGuiApplication::clipboard()->text();
    const QString texto = LimparLinha(bruto);
    const int livre = e->maxLength() - int(e->text().size() - e->selectedText().size());
    if (texto.size() <= livre) {
        if (texto == bruto)
            return false;  // the box's own paste
        e->insert(texto);
        return true;
    }
    if (PareceNumero(texto)) {
        ctx.prompter.warning(QStringLiteral("O número colado tem mais dígitos do que o campo aceita; nada foi colado."),
                             QStringLiteral("Atenção"));
        return true;
    }
    e->insert(texto.left(std::max(livre, 0)));
    ctx.prompter.warning(
        QStringLiteral("O texto colado é maior do que o campo (%1 caracteres) e foi cortado.").arg(e->maxLength()),
        QStringLiteral("Atenção"));
    return true;
}
}  // namespace

TfrmModelo::TfrmModelo(AppContext& context, const QString& designCaption, QWidget* parent)
    : QDialog(parent), ctx(context)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(ctx.sessao.nomeempresa.isEmpty() ? designCaption
                                                     : designCaption + QStringLiteral(" - ") + ctx.sessao.nomeempresa);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1Layout = new QHBoxLayout(Panel1);
    Panel1Layout->setContentsMargins(6, 6, 6, 6);
    // The content scrolls only when the screen is smaller than the window
    // (a 1366×768 office laptop), instead of being cut off at its edge.
    auto* rolagem = new QScrollArea(this);
    rolagem->setObjectName(QStringLiteral("rolagemPanel2"));
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidgetResizable(true);
    Panel2 = new QWidget;
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2Layout = new QVBoxLayout(Panel2);
    Panel2Layout->setContentsMargins(6, 6, 6, 6);
    rolagem->setWidget(Panel2);
    pstatus = new QStatusBar(this);
    pstatus->setObjectName(QStringLiteral("pstatus"));
    pstatus->setSizeGripEnabled(false);
    outer->addWidget(Panel1);
    outer->addWidget(rolagem, 1);
    outer->addWidget(pstatus);

    const int widths[] = {80, 150, 250, 200, 100};
    for (int w : widths) {
        auto* l = new QLabel(pstatus);
        l->setMinimumWidth(w);
        l->setFrameShape(QFrame::StyledPanel);
        pstatus->addWidget(l);
        panels_.emplace_back(l);
    }

    // Hints show quickly and stay long, on yellow.
    QPalette tip = QToolTip::palette();
    tip.setColor(QPalette::ToolTipBase, QColor(255, 255, 160));
    QToolTip::setPalette(tip);
    ajustarEsperaDasDicas();

    LimparTemporarios();
    panels_[1]->setText(ctx.empresa.has(u"cnpj") ? ctx.empresa.text(u"cnpj") : QString());
    panels_[2]->setText(QStringLiteral("BANCO DE DADOS - ") + ctx.db.params().database.toUpper() + QStringLiteral(" - ")
                        + ctx.db.params().host.toUpper());
    panels_[3]->setText(NomeComputador());
    panels_[4]->setText(IpComputador());
}

TfrmModelo::~TfrmModelo()
{
    qApp->removeEventFilter(this);
}

QLabel* TfrmModelo::statusPanel(int i) const
{
    return i >= 0 && i < int(panels_.size()) ? panels_[size_t(i)].data() : nullptr;
}

QString TfrmModelo::servidorDoSysTxt(const Settings& s)
{
    return s.hasSysTxt() ? s.server().value_or(QString()) : QString();
}

void TfrmModelo::LimparTemporarios()
{
    // Only when this workstation is the database server itself, and only the
    // program's own files in the temp folder under the root: other programs'
    // files there are left alone.
    if (servidorDoSysTxt(ctx.settings) != u"localhost")
        return;
    const QString temp = ctx.settings.rootPath(QStringLiteral("C:\\temp\\"));
    if (!QFileInfo(temp).isDir())
        return;
    QDirIterator it(temp, {QString::fromLatin1(kPrefixoTemporario) + u'*'}, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext())
        QFile::remove(it.next());  // a file in use simply stays
}

QString TfrmModelo::ArquivoTemporario(const Settings& s, const QString& nome)
{
    const QString temp = s.rootPath(QStringLiteral("C:\\temp\\"));
    QDir().mkpath(temp);
    return QDir(temp).filePath(QString::fromLatin1(kPrefixoTemporario) + QFileInfo(nome).fileName());
}

void TfrmModelo::bindKey(int key, QAbstractButton* button) { keys_.insert(key, button); }

void TfrmModelo::onExit(QWidget* w, std::function<void()> step)
{
    exits_.insert(w, std::move(step));
}

void TfrmModelo::showEvent(QShowEvent* e)
{
    // Never larger than the screen it opens on, and as large as its content
    // needs where the screen allows it: a size chosen for an older layout
    // would show scroll bars on a screen that holds the whole content.
    if (const QScreen* tela = screen()) {
        const QRect livre = tela->availableGeometry();
        const QSize maximo(livre.width(), livre.height() - 30);  // the title bar
        QSize alvo = size();
        const auto* rolagem = findChild<QScrollArea*>(QStringLiteral("rolagemPanel2"));
        // Once, at the first show: later the user's own size stands.
        if (!property("tamanhoDoConteudo").toBool() && rolagem && rolagem->widget() && layout()) {
            setProperty("tamanhoDoConteudo", true);
            layout()->activate();
            const QSize falta = rolagem->widget()->minimumSizeHint() - rolagem->maximumViewportSize();
            alvo += falta.expandedTo(QSize(0, 0));
        }
        alvo = alvo.boundedTo(maximo);
        if (alvo != size()) {
            resize(alvo);
            move(livre.center() - rect().center());
        }
    }
    // Keys are looked at before any control sees them; widgets created after
    // the screen's constructor are covered too.
    qApp->removeEventFilter(this);
    qApp->installEventFilter(this);
    for (QLineEdit* l : findChildren<QLineEdit*>())
        limparAoEditar(l);
    QDialog::showEvent(e);
}


void TfrmModelo::Realcar(QWidget* focused)
{
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        // The line edit inside a spin box or combo box follows its owner.
        if (qobject_cast<QAbstractSpinBox*>(e->parentWidget()) || qobject_cast<QComboBox*>(e->parentWidget()))
            continue;
        QPalette p = e->palette();
        p.setColor(QPalette::Base, e == focused ? QColor(255, 255, 0) : QColor(255, 255, 255));
        e->setPalette(p);
    }
}

bool TfrmModelo::eventFilter(QObject* watched, QEvent* e)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != this)
        return QDialog::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::FocusIn:
        if (qobject_cast<QLineEdit*>(w))
            Realcar(w);
        break;
    case QEvent::FocusOut: {
        const auto it = exits_.constFind(w);
        // A box switched off while it had the focus is no longer being
        // edited: its step must not run on a record that was just closed.
        if (it != exits_.constEnd() && !carregando && w->isEnabled()
            && static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason
            && static_cast<QFocusEvent*>(e)->reason() != Qt::ActiveWindowFocusReason) {
            auto step = *it;  // the step may replace the map's entries
            step();
        }
        break;
    }
    case QEvent::ToolTip:
        if (w->toolTipDuration() < 0)
            w->setToolTipDuration(kDicaDuracao);
        break;
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->matches(QKeySequence::Paste)) {
            auto* l = qobject_cast<QLineEdit*>(w);
            if (l && l->hasFocus() && colar(ctx, l))
                return true;
            break;
        }
        if (k->modifiers() & ~Qt::KeypadModifier)
            break;
        const auto key = keys_.constFind(k->key());
        if (key != keys_.constEnd()) {
            if (*key && (*key)->isEnabled() && (*key)->isVisible())
                (*key)->click();
            return true;
        }
        switch (k->key()) {
        case Qt::Key_F3: Calculadora(); return true;
        case Qt::Key_F7: ConsultaProdutos(); return true;
        case Qt::Key_F12: SuporteRemoto(); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (enterMovesOn(w)) {
                // Move first, then let the control see the key too.
                focusNextChild();
                return false;
            }
            break;
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, e);
}

void TfrmModelo::keyPressEvent(QKeyEvent* e)
{
    // Enter never presses a default button behind the user's back.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmModelo::Calculadora()
{
    const QStringList cmd = QProcess::splitCommand(ctx.settings.value(QStringLiteral("tools/calculator"),
                                                                      QStringLiteral("gnome-calculator")));
    if (cmd.isEmpty() || !ExecutarArquivo(cmd.first(), cmd.mid(1)))
        ctx.prompter.warning(QStringLiteral("Não foi possível abrir a calculadora."), QStringLiteral("Atenção"));
}

void TfrmModelo::ConsultaProdutos()
{
    ctx.screens.open(QStringLiteral("TfrmConsultaProdutos"), ctx, this);
}

void TfrmModelo::SuporteRemoto()
{
    const QString folder = ctx.settings.rootPath(QStringLiteral("C:\\bkp\\ATUALIZACAO\\"));
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(ctx.settings.value(QStringLiteral("support/file"), QStringLiteral("AA_v3.exe")));
    const QString expected = ctx.settings.value(QStringLiteral("support/sha256")).trimmed().toLower();
    if (!QFile::exists(file)) {
        if (!ctx.prompter.ask(QStringLiteral("Deseja baixar o programa Ammy Admin?"), QStringLiteral("Atenção")))
            return;
        if (!TemInternet()) {
            ctx.prompter.info(QStringLiteral("Não há conectividade com a internet"), QStringLiteral("Atenção"));
            return;
        }
        QFile::remove(file);
        const QString url = ctx.settings.value(QStringLiteral("support/url"));
        if (!url.isEmpty() && BaixarArquivo(url, file))
            ctx.prompter.info(QStringLiteral("Versão baixada com sucesso.\n\nNa pasta:\n") + QDir::toNativeSeparators(folder),
                              QStringLiteral("Atenção"));
    }
    if (!QFile::exists(file))
        return;
    // A downloaded program runs only when it is exactly the one configured.
    if (expected.isEmpty() || Sha256DoArquivo(file) != expected) {
        ctx.prompter.warning(QStringLiteral("O programa de suporte não confere com a assinatura configurada "
                                            "e não foi executado."),
                             QStringLiteral("Atenção"));
        return;
    }
    QFile::setPermissions(file, QFile::permissions(file) | QFile::ExeOwner);
    ExecutarArquivo(file);
}
