-- Orders and their items, order snapshots, stock statement and shortages,
-- receivables and payment means, production, and the fiscal invoices read here.

-- numped is assigned by the server when the sales screen inserts the header.
CREATE TABLE IF NOT EXISTS pedido (
  numped            int NOT NULL AUTO_INCREMENT,
  IpMaquina         varchar(15)   DEFAULT NULL,
  codcli            int           DEFAULT NULL,
  cliente           varchar(100)  DEFAULT NULL,
  codclipk          int           DEFAULT NULL,
  codfunc           int           DEFAULT NULL,
  codusur           int           DEFAULT NULL,
  usuariodig        varchar(20)   DEFAULT NULL,
  codfilial         int           DEFAULT NULL,
  tipopedido        char(1)       DEFAULT NULL,
  dtpedido          date          DEFAULT NULL,
  hrpedido          time          DEFAULT NULL,
  dtprevisao        date          DEFAULT NULL,
  dtfatura          date          DEFAULT NULL,
  faturado          char(1)       DEFAULT NULL,
  liberado          char(1)       DEFAULT NULL,
  Estatistica       char(1)       DEFAULT NULL,
  CodForma          int           DEFAULT NULL,
  codmoeda          int           DEFAULT NULL,
  ModFrete          varchar(5)    DEFAULT NULL,
  vltotal           decimal(15,4) DEFAULT 0,
  vldesconto        decimal(15,4) DEFAULT 0,
  vlliquido         decimal(15,4) DEFAULT 0,
  vlorigin          decimal(15,4) DEFAULT 0,
  vlcusto           decimal(15,4) DEFAULT 0,
  vlcomissao        decimal(15,4) DEFAULT 0,
  VLPCUSTOVENDA     decimal(15,4) DEFAULT 0,
  VLPCUSTOVENDAREAL decimal(15,4) DEFAULT 0,
  percdesconto      decimal(9,4)  DEFAULT 0,
  PercComiss        decimal(9,4)  DEFAULT 0,
  -- margins can go far below -100 % when the price is tiny against the cost
  perlucro          decimal(15,4) DEFAULT 0,
  perlucroreal      decimal(15,4) DEFAULT 0,
  pontos            decimal(15,4) DEFAULT NULL,
  indice            varchar(20)   DEFAULT NULL,
  lote              int           DEFAULT NULL,
  codos             int           DEFAULT NULL,
  comanda           varchar(20)   DEFAULT NULL,
  obs1              varchar(255)  DEFAULT NULL,
  obs2              varchar(255)  DEFAULT NULL,
  obsinterna        text,
  NumRevisaoOrc     int           DEFAULT NULL,
  DtRevisaoOrc      date          DEFAULT NULL,
  CodBox            varchar(20)   DEFAULT NULL,
  CorBox            varchar(40)   DEFAULT NULL,
  pktemp            varchar(40)   DEFAULT NULL,
  PRIMARY KEY (numped),
  KEY idx_pedido_ipmaquina (IpMaquina),
  KEY idx_pedido_codcli (codcli),
  KEY idx_pedido_codfunc (codfunc),
  KEY idx_pedido_codusur (codusur),
  KEY idx_pedido_codfilial (codfilial),
  KEY idx_pedido_dtpedido (dtpedido),
  KEY idx_pedido_tipopedido (tipopedido),
  KEY idx_pedido_lote (lote),
  KEY idx_pedido_codforma (CodForma),
  -- The dashboard's sales figures read only this index: date range first,
  -- then what they filter and sum (numped rides along as the key).
  KEY idx_pedido_painel (dtpedido, codfilial, tipopedido, faturado, vlliquido, vlcusto, codcli)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS pedidoitens (
  coditem        int NOT NULL AUTO_INCREMENT,
  numped         int           DEFAULT NULL,
  codcli         int           DEFAULT NULL,
  codprod        int           DEFAULT NULL,
  codfunc        int           DEFAULT NULL,
  qt             decimal(15,4) DEFAULT 0,
  qtRelativa     decimal(15,4) DEFAULT NULL,
  punit          decimal(15,4) DEFAULT 0,
  ptabela        decimal(15,4) DEFAULT NULL,
  pcusto         decimal(15,4) DEFAULT NULL,
  vlorigin       decimal(15,4) DEFAULT NULL,
  vldesc         decimal(15,4) DEFAULT NULL,
  vlliq          decimal(15,4) DEFAULT NULL,
  vllucro        decimal(15,4) DEFAULT NULL,
  VLLUCROREAL    decimal(15,4) DEFAULT NULL,
  perlucro       decimal(15,4) DEFAULT NULL,
  perlucroreal   decimal(15,4) DEFAULT NULL,
  vlcomissao     decimal(15,4) DEFAULT NULL,
  vlcusto        decimal(15,4) DEFAULT NULL,
  Estatistica    char(1)       DEFAULT NULL,
  promocao       char(1)       DEFAULT NULL,
  combo          char(1)       DEFAULT NULL,
  pontostroca    decimal(15,4) DEFAULT NULL,
  dtpedido       date          DEFAULT NULL,
  dtpreventrega  date          DEFAULT NULL,
  xUND           varchar(6)    DEFAULT NULL,
  dimensao       varchar(60)   DEFAULT NULL,
  altura         decimal(15,4) DEFAULT NULL,
  largura        decimal(15,4) DEFAULT NULL,
  DescCompl      varchar(255)  DEFAULT NULL,
  CorImpressao   varchar(40)   DEFAULT NULL,
  CorAcessorio   varchar(40)   DEFAULT NULL,
  TextoImpressao varchar(255)  DEFAULT NULL,
  Separacao      char(1)       DEFAULT NULL,
  HrSeparacao    time          DEFAULT NULL,
  pktemp         varchar(40)   DEFAULT NULL,
  PRIMARY KEY (coditem),
  KEY idx_pedidoitens_numped (numped),
  KEY idx_pedidoitens_codprod (codprod),
  KEY idx_pedidoitens_codcli (codcli),
  KEY idx_pedidoitens_codfunc (codfunc),
  -- The items of an order with what the product ranking sums, without the rows.
  KEY idx_pedidoitens_painel (numped, codprod, qt, vlliq, vlcusto)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Snapshots taken on saving: same columns as the originals. The sales screen
-- adds to them any column that pedido/pedidoitens gain later.
CREATE TABLE IF NOT EXISTS confpedido LIKE pedido;
CREATE TABLE IF NOT EXISTS confpedidoitens LIKE pedidoitens;

-- Stock statement of order items.
CREATE TABLE IF NOT EXISTS extratoitens (
  id      int NOT NULL AUTO_INCREMENT,
  codprod int           DEFAULT NULL,
  qt      decimal(15,4) DEFAULT NULL,
  numped  int           DEFAULT NULL,
  codusur int           DEFAULT NULL,
  usuario varchar(20)   DEFAULT NULL,
  dtmov   date          DEFAULT NULL,
  hora    time          DEFAULT NULL,
  Tipo    varchar(5)    DEFAULT NULL,
  codcli  int           DEFAULT NULL,
  PRIMARY KEY (id),
  KEY idx_extratoitens_numped (numped),
  KEY idx_extratoitens_codprod (codprod, dtmov),
  KEY idx_extratoitens_codcli (codcli)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Shortages (items not served).
CREATE TABLE IF NOT EXISTS ruptura (
  id        int NOT NULL AUTO_INCREMENT,
  CodFilial int           DEFAULT NULL,
  CodProd   int           DEFAULT NULL,
  CodCli    int           DEFAULT NULL,
  Qt        decimal(15,4) DEFAULT NULL,
  Data      date          DEFAULT NULL,
  Hora      time          DEFAULT NULL,
  CodUsur   int           DEFAULT NULL,
  Usuario   varchar(20)   DEFAULT NULL,
  NumPed    int           DEFAULT NULL,
  vlunit    decimal(15,4) DEFAULT NULL,
  Aprov     char(1)       DEFAULT 'N',
  PRIMARY KEY (id),
  KEY idx_ruptura_codprod (CodProd),
  KEY idx_ruptura_codcli (CodCli),
  KEY idx_ruptura_numped (NumPed),
  KEY idx_ruptura_data (Data)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Production matrix of made-to-order items.
CREATE TABLE IF NOT EXISTS itensfabricacao (
  id         int NOT NULL AUTO_INCREMENT,
  coditem    int           DEFAULT NULL,
  codprod    int           DEFAULT NULL,
  numped     int           DEFAULT NULL,
  Qtde       decimal(15,4) DEFAULT NULL,
  cor        varchar(40)   DEFAULT NULL,
  tamanho    varchar(20)   DEFAULT NULL,
  serigrafia varchar(100)  DEFAULT NULL,
  Data       date          DEFAULT NULL,
  hora       time          DEFAULT NULL,
  usuario    varchar(20)   DEFAULT NULL,
  codusuario int           DEFAULT NULL,
  PRIMARY KEY (id),
  KEY idx_itensfabricacao_coditem (coditem),
  KEY idx_itensfabricacao_numped (numped),
  KEY idx_itensfabricacao_codprod (codprod),
  KEY idx_itensfabricacao_tamanho (tamanho)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Stock loaded for a salesperson.
CREATE TABLE IF NOT EXISTS estvendedor (
  CodLote   int NOT NULL,
  codprod   int NOT NULL,
  qtCarregada decimal(15,4) DEFAULT NULL,
  qtVendida decimal(15,4) DEFAULT 0,
  PRIMARY KEY (CodLote, codprod),
  KEY idx_estvendedor_codprod (codprod)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS contasreceber (
  codrec        int NOT NULL AUTO_INCREMENT,
  numped        int           DEFAULT NULL,
  codcli        int           DEFAULT NULL,
  codclipk      int           DEFAULT NULL,
  codfunc       int           DEFAULT NULL,
  codvendedor   int           DEFAULT NULL,
  parcela       varchar(10)   DEFAULT NULL,
  vlliq         decimal(15,4) DEFAULT NULL,
  vlorigin      decimal(15,4) DEFAULT NULL,
  dtfaturamento date          DEFAULT NULL,
  dtvencimento  date          DEFAULT NULL,
  dtquitacao    date          DEFAULT NULL,
  acertado      char(1)       DEFAULT NULL,
  moeda         int           DEFAULT NULL,
  moedaorig     int           DEFAULT NULL,
  avulso        char(1)       DEFAULT NULL,
  comanda       varchar(20)   DEFAULT NULL,
  nossonumero   varchar(30)   DEFAULT NULL,
  StatusCH      varchar(10)   DEFAULT NULL,
  -- Written by a settlement at the counter (finbaixa): what was paid on this
  -- title, the interest and fine inside it, who took it and where; a rest
  -- left open is a new row pointing at the title it came from.
  vlpago        decimal(15,4) DEFAULT NULL,
  vljuros       decimal(15,4) DEFAULT NULL,
  vlmulta       decimal(15,4) DEFAULT NULL,
  hrquitacao    time          DEFAULT NULL,
  codusurquit   int           DEFAULT NULL,
  usuarioquit   varchar(20)   DEFAULT NULL,
  codfilialquit int           DEFAULT NULL,
  codbaixa      int           DEFAULT NULL,
  codrecorigem  int           DEFAULT NULL,
  PRIMARY KEY (codrec),
  KEY idx_contasreceber_codcli (codcli, dtquitacao, dtvencimento),
  KEY idx_contasreceber_numped (numped),
  KEY idx_contasreceber_moeda (moeda),
  KEY idx_contasreceber_dtvencimento (dtvencimento),
  KEY idx_contasreceber_codbaixa (codbaixa),
  KEY idx_contasreceber_codrecorigem (codrecorigem),
  KEY idx_contasreceber_aberto (dtquitacao, dtvencimento),
  -- Open and received titles with the amounts the dashboard sums.
  KEY idx_contasreceber_painel (dtquitacao, acertado, dtvencimento, vlliq, vlpago, codfilialquit, numped)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Payment means.
CREATE TABLE IF NOT EXISTS cadmoeda (
  codmoeda int NOT NULL,
  moeda    varchar(40) DEFAULT NULL,
  Tipo     varchar(5)  DEFAULT NULL,
  PRIMARY KEY (codmoeda),
  KEY idx_cadmoeda_tipo (Tipo),
  KEY idx_cadmoeda_moeda (moeda)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Payment forms.
CREATE TABLE IF NOT EXISTS cadformapagamento (
  CodForma  int NOT NULL,
  descricao varchar(60) DEFAULT NULL,
  PRIMARY KEY (CodForma)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Payment plan of an order (down payment and instalments).
CREATE TABLE IF NOT EXISTS cadformapag (
  id           int NOT NULL AUTO_INCREMENT,
  numped       int           DEFAULT NULL,
  tipo         int           DEFAULT NULL,
  entrada      char(1)       DEFAULT NULL,
  forma        varchar(40)   DEFAULT NULL,
  valor        decimal(15,4) DEFAULT NULL,
  dtvencimento date          DEFAULT NULL,
  PRIMARY KEY (id),
  KEY idx_cadformapag_numped (numped, tipo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Loyalty points used.
CREATE TABLE IF NOT EXISTS aprcred (
  id       int NOT NULL AUTO_INCREMENT,
  codcli   int           DEFAULT NULL,
  codclipk int           DEFAULT NULL,
  Pontos   decimal(15,4) DEFAULT NULL,
  Data     date          DEFAULT NULL,
  PRIMARY KEY (id),
  KEY idx_aprcred_codcli (codcli, Data)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Production batches; the key is max+1.
CREATE TABLE IF NOT EXISTS producao (
  codproducao int NOT NULL,
  USUARIO     varchar(20) DEFAULT NULL,
  codusuario  int         DEFAULT NULL,
  hrproducao  time        DEFAULT NULL,
  dtproducao  date        DEFAULT NULL,
  PRIMARY KEY (codproducao),
  KEY idx_producao_dt (dtproducao)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS producaoitens (
  id          int NOT NULL AUTO_INCREMENT,
  coditem     int           DEFAULT 0,
  codproducao int           DEFAULT NULL,
  codprod     int           DEFAULT NULL,
  qt          decimal(15,4) DEFAULT NULL,
  hrpedido    time          DEFAULT NULL,
  dtpedido    date          DEFAULT NULL,
  PRIMARY KEY (id),
  KEY idx_producaoitens_codproducao (codproducao),
  KEY idx_producaoitens_codprod (codprod)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Composition: finished product <- unfinished products.
CREATE TABLE IF NOT EXISTS cadmaterial (
  codmaterial int NOT NULL AUTO_INCREMENT,
  codprod     int           DEFAULT NULL,
  codprodi    int           DEFAULT NULL,
  qt          decimal(15,6) DEFAULT NULL,
  PRIMARY KEY (codmaterial),
  KEY idx_cadmaterial_codprod (codprod),
  KEY idx_cadmaterial_codprodi (codprodi)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Composition: unfinished product <- raw materials.
CREATE TABLE IF NOT EXISTS cadmaterialprodi (
  codmaterialprodi int NOT NULL AUTO_INCREMENT,
  codprodi         int           DEFAULT NULL,
  codmateriaprima  int           DEFAULT NULL,
  qt               decimal(15,6) DEFAULT NULL,
  PRIMARY KEY (codmaterialprodi),
  KEY idx_cadmaterialprodi_codprodi (codprodi),
  KEY idx_cadmaterialprodi_materia (codmateriaprima)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Fiscal invoices (read only; units normalised).
CREATE TABLE IF NOT EXISTS nfsaidas (
  numtranssaida int NOT NULL AUTO_INCREMENT,
  numnota       int           DEFAULT NULL,
  codcli        int           DEFAULT NULL,
  codfilial     int           DEFAULT NULL,
  EntSai        varchar(10)   DEFAULT NULL,
  dtsaida       date          DEFAULT NULL,
  dtcancel      date          DEFAULT NULL,
  vltotal       decimal(15,4) DEFAULT NULL,
  PRIMARY KEY (numtranssaida),
  KEY idx_nfsaidas_codcli (codcli),
  KEY idx_nfsaidas_dtcancel (dtcancel)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS nfsaidasitens (
  id            int NOT NULL AUTO_INCREMENT,
  numtranssaida int           DEFAULT NULL,
  codprod       int           DEFAULT NULL,
  und           varchar(6)    DEFAULT NULL,
  qt            decimal(15,4) DEFAULT NULL,
  punit         decimal(15,4) DEFAULT NULL,
  Devolvido     char(1)       DEFAULT NULL,
  PRIMARY KEY (id),
  KEY idx_nfsaidasitens_numtranssaida (numtranssaida),
  KEY idx_nfsaidasitens_codprod (codprod),
  KEY idx_nfsaidasitens_und (und)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS nfentradas (
  numtransent int NOT NULL AUTO_INCREMENT,
  NUMNOTA     int           DEFAULT NULL,
  codfornec   int           DEFAULT NULL,
  dtentrada   date          DEFAULT NULL,
  vltotal     decimal(15,4) DEFAULT NULL,
  PRIMARY KEY (numtransent),
  KEY idx_nfentradas_numnota (NUMNOTA),
  KEY idx_nfentradas_codfornec (codfornec)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS nfentradasitens (
  id      int NOT NULL AUTO_INCREMENT,
  NUMNOTA int           DEFAULT NULL,
  codprod int           DEFAULT NULL,
  und     varchar(6)    DEFAULT NULL,
  qt      decimal(15,4) DEFAULT NULL,
  punit   decimal(15,4) DEFAULT NULL,
  vltotal decimal(15,4) DEFAULT NULL,
  PRIMARY KEY (id),
  KEY idx_nfentradasitens_numnota (NUMNOTA),
  KEY idx_nfentradasitens_codprod (codprod),
  KEY idx_nfentradasitens_und (und)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
