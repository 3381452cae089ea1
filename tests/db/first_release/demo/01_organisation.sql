-- Demo data: Aurora Semijoias (head office in Limeira-SP, branch in São Paulo-SP).
-- Safe to load more than once (REPLACE / INSERT IGNORE with fixed keys).

SET NAMES utf8mb4;

REPLACE INTO cadempresa (codempresa, razaosocial, fantasia, apelido, cnpj, ie, endereco, numero, complemento, bairro, cidade, uf, cep, codmunicipio, logotipo, email, telefone, telefone2, site) VALUES
  (1, 'Aurora Semijoias Indústria e Comércio Ltda', 'Aurora Semijoias', 'MATRIZ LIMEIRA', '12.345.678/0001-95', '417.254.689.118', 'Rua Barão de Cascalho', '1250', NULL, 'Centro', 'LIMEIRA', 'SP', '13.480-048', 3526902, 'logo_aurora.bmp', 'contato@aurorasemijoias.com.br', '(19)3441-2200', '(19)99812-4410', 'www.aurorasemijoias.com.br'),
  (2, 'Aurora Semijoias Indústria e Comércio Ltda', 'Aurora Semijoias - Loja São Paulo', 'FILIAL SÃO PAULO', '12.345.678/0002-76', '115.873.902.110', 'Rua Vinte e Cinco de Março', '980', 'Loja 12', 'Centro', 'SAO PAULO', 'SP', '01.021-200', 3550308, 'logo_aurora.bmp', 'loja.sp@aurorasemijoias.com.br', '(11)3227-5590', NULL, 'www.aurorasemijoias.com.br');

REPLACE INTO cadparametos (codempresa, CodFilial, UltBackup, fotos, VerEstoque, VendaQtRelativa, vendaEmGrade, VendeCliAtraso, CodCliConsumidor, VlVendaComsimidor, VlMinimoAtacado, AltPrecoUnitVenda, OrdemDescricao, indice, DiaEntrega, QtDiasEntrega, PontosPorReais, usaprogramadepontos, validadePontos, LancContReceberPedido, moedapedido, parcelapedido, ImpCupom, ImpLaser, ImpMatricial, ImpOSGrafica, ImpRomaneio, ImpComEntrega, ImpComFotos, ImprCabecalho, CriticaCadCli, TipoPesqPedido, BloquioPedido, temcomissao, PedFabril, RevendaVeiculos, VerPisCofins, PercPis, PercCofins, HostEmail, SMTPMail, POPMail, PortaEmail, UsernameEmail, PasswordEmail, SSLEmail, TLSEmail) VALUES
  (1, 1, CURRENT_DATE - INTERVAL 1 DAY, 'C:\\Aurora\\Fotos\\', 'S', 'N', 'N', 'N', '1', 2000.0, 300.0, 'S', 'N', '100', 'S', 7, 1.0, 'S', 365, 'S', 'N', 'N', 'N', 'N', 'S', 'N', 'N', 'N', 'N', 'S', 'S', 'INTERNO', 'N', 'S', 'N', 'N', 'N', 0.65, 3.0, 'contato@aurorasemijoias.com.br', 'smtp.aurorasemijoias.com.br', 'pop.aurorasemijoias.com.br', 587, 'contato@aurorasemijoias.com.br', '', 'D', 'E'),
  (2, 2, CURRENT_DATE - INTERVAL 9 DAY, 'C:\\Aurora\\Fotos\\', 'S', 'N', 'N', 'N', '1', 1500.0, 500.0, 'N', 'S', '100', 'N', 0, 1.0, 'S', 365, 'S', 'N', 'N', 'S', 'N', 'N', 'N', 'N', 'N', 'N', 'S', 'N', 'BARRAS', 'N', 'S', 'N', 'N', 'N', 0.65, 3.0, 'loja.sp@aurorasemijoias.com.br', 'smtp.aurorasemijoias.com.br', 'pop.aurorasemijoias.com.br', 587, 'loja.sp@aurorasemijoias.com.br', '', 'D', 'E');

REPLACE INTO paramgerais (codparam, editDtVenda, MaxDescPed, UsaEstCarregamento) VALUES
  (1, 'N', 10.0, 'N');

REPLACE INTO cadperfil (codperfil, nomeperfil, CadClient, CadProduto, CadFornecedor, CadOficina, VendaProdutos, ExcluirPedido, AlterarPreco, DescontoPedido, ConsultaEstoque) VALUES
  (1, 'ADMINISTRADOR', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S'),
  (2, 'VENDAS', 'S', 'N', 'N', 'N', 'S', 'N', 'N', 'S', 'S'),
  (3, 'ESTOQUE E PRODUÇÃO', 'N', 'S', 'S', 'S', 'N', 'N', 'N', 'N', 'S');

-- Profile 2 has no cadperfil2 row on purpose: such a profile still logs in.
REPLACE INTO cadperfil2 (codperfil2, MateriaPrima, EnvioOficina, RetornoOficina, PerdaMaterial, FichaProducao, EnvioEmail) VALUES
  (1, 'S', 'S', 'S', 'S', 'S', 'S'),
  (3, 'S', 'S', 'S', 'S', 'S', 'N');

REPLACE INTO cadfunc (codfunc, nome, apelido, dtnascimento, Ativo, recebecomissao, tipovendedor, especial, comissaoespecial) VALUES
  (1, 'ROBERTO CARLOS DA SILVA', 'ROBERTO', '1975-03-14', 'S', 'N', 'I', 'N', 0),
  (2, 'PATRÍCIA HELENA GOMES', 'PATRÍCIA', '1988-08-22', 'S', 'S', 'I', 'N', 0),
  (3, 'MARCOS ANTÔNIO PEREIRA', 'MARCOS', '1981-11-05', 'S', 'S', 'E', 'S', 7.5),
  (4, 'LUCIANA MENDES FARIAS', NULL, '1992-01-30', 'N', 'S', 'I', 'N', 0),
  (5, 'JOSÉ EDUARDO TEIXEIRA', 'EDUARDO', '1979-06-10', 'S', 'N', 'I', 'N', 0);

-- Passwords: AES_ENCRYPT of the lower-case password under the installation key (default 4739);
-- CAIXA is still stored in plain text (not yet converted), INATIVO is blocked.
REPLACE INTO cadusuario (codusur, login, senha, perfil, codfunc, status) VALUES
  (1, 'ADMIN', AES_ENCRYPT('admin','4739'), 1, 1, 'S'),
  (2, 'VENDEDOR', AES_ENCRYPT('venda','4739'), 2, 2, 'S'),
  (3, 'ESTOQUE', AES_ENCRYPT('estoque','4739'), 3, 5, 'S'),
  (4, 'CAIXA', 'caixa1', 2, 3, 'S'),
  (5, 'INATIVO', AES_ENCRYPT('inativo','4739'), 2, 4, 'N');

REPLACE INTO cadusurfilial (id, codusur, codfilial) VALUES
  (1, 1, 1),
  (2, 1, 2),
  (3, 2, 1),
  (4, 3, 1),
  (5, 4, 2),
  (6, 5, 1);

