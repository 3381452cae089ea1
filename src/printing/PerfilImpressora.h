#pragma once
// The printers of this workstation: one profile for tags and one for
// receipts, kept in the workstation's settings file (tressolas.ini), so each
// counter keeps its own printers without touching the shared database.

#include <QString>
#include <optional>

class Settings;

enum class Linguagem { Zpl, Epl, EscPos, Pagina };
enum class TipoDestino { Fila, Rede, Arquivo };

struct Destino {
    TipoDestino tipo = TipoDestino::Rede;
    QString fila;              // CUPS queue, printed raw
    QString host;              // network printer
    int porta = 9100;
    QString arquivo;           // a file under the program's root
    int tempoLimite = 10;      // seconds for the whole job
    // "impressora 10.0.0.5:9100", "fila etiquetas", "arquivo bkp/x.zpl": for messages.
    QString descricao() const;
};

struct PerfilImpressora {
    Linguagem linguagem = Linguagem::Pagina;
    Destino destino;
    // tags
    QString modelo = QStringLiteral("borboleta");  // or "retangular"
    QString preco = QStringLiteral("varejo");      // or "atacado"
    int pontosPorMm = 8;                           // 203 dpi; 12 for 300 dpi
    int larguraMm = 92, alturaMm = 12, gapMm = 3;
    int escurecimento = 15;                        // 0..30
    int deslocX = 0, deslocY = 0;                  // dots
    // receipts
    int colunas = 48;                              // 32, 42 or 48
    QString codePage = QStringLiteral("CP860");    // or "WPC1252"

    // A page printer (or no profile at all) prints through the desktop's dialog.
    bool bruto() const { return linguagem != Linguagem::Pagina; }
};

namespace perfis {
inline const QString kEtiqueta = QStringLiteral("etiqueta");
inline const QString kCupom = QStringLiteral("cupom");

PerfilImpressora ler(const Settings& s, const QString& qual);
void gravar(Settings& s, const QString& qual, const PerfilImpressora& p);
// What is wrong with the profile, in the user's words; nullopt when usable.
std::optional<QString> problema(const PerfilImpressora& p, bool etiqueta);
// A CUPS queue name as lp accepts it: letters, digits, '_', '-', '.', and never an option.
bool filaValida(const QString& fila);

QString nomeLinguagem(Linguagem l);
std::optional<Linguagem> linguagemDoNome(const QString& nome);
}  // namespace perfis
