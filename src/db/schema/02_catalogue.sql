-- Catalogue (finished products, unfinished products, raw materials), its lookup
-- tables, prices by quantity, combos, promotions and the stock tables.

-- codprod: the register computes max+1, but the duplication of a product inserts
-- without a key, so the server must be able to assign one too.
CREATE TABLE IF NOT EXISTS cadprod (
  codprod              int NOT NULL AUTO_INCREMENT,
  -- identity
  descricao            varchar(120)  DEFAULT NULL,
  DescrResumida        varchar(40)   DEFAULT NULL,
  Referencia           varchar(40)   DEFAULT NULL,
  codfabricante        varchar(40)   DEFAULT NULL,
  ean13                varchar(20)   DEFAULT NULL,
  dun                  varchar(20)   DEFAULT NULL,
  aplicacao            varchar(255)  DEFAULT NULL,
  EndProd              varchar(40)   DEFAULT NULL,
  localizacao          varchar(60)   DEFAULT NULL,
  foto                 varchar(150)  DEFAULT NULL,
  -- classification
  codsecao             int           DEFAULT NULL,
  CodSubSecao          int           DEFAULT NULL,
  coddepto             int           DEFAULT NULL,
  CodMarca             int           DEFAULT NULL,
  CodModelo            int           DEFAULT NULL,
  codgrade             int           DEFAULT NULL,
  perfilprod           int           DEFAULT NULL,
  codgenero            int           DEFAULT NULL,
  NomenclaturaMercosul varchar(10)   DEFAULT NULL,
  codfornec            int           DEFAULT NULL,
  cor                  varchar(40)   DEFAULT NULL,
  CorMiudeza           varchar(40)   DEFAULT NULL,
  TWxCor               varchar(40)   DEFAULT NULL,
  TamanhoPe            varchar(10)   DEFAULT NULL,
  TipoArmacao          varchar(40)   DEFAULT NULL,
  brinde               varchar(20)   DEFAULT NULL,
  -- kind codes
  materiaprima         char(1)       DEFAULT 'N',
  revenda              char(1)       DEFAULT NULL,
  importado            char(1)       DEFAULT NULL,
  TipoFracionamento    varchar(10)   DEFAULT NULL,
  -- flags
  Excluido             char(1)       DEFAULT 'N',
  Veiculo              char(1)       NOT NULL DEFAULT 'N',
  TabPreco             char(1)       DEFAULT NULL,
  Lente                char(1)       DEFAULT NULL,
  prodMontado          char(1)       DEFAULT NULL,
  EnviaTablet          char(1)       DEFAULT NULL,
  CotrolIBAMA          char(1)       DEFAULT NULL,
  Calcados             char(1)       DEFAULT NULL,
  foradelinha          char(1)       DEFAULT 'N',
  acessorio            char(1)       DEFAULT NULL,
  ProducPropria        char(1)       DEFAULT NULL,
  Separacao            char(1)       DEFAULT NULL,
  Inseticida           char(1)       DEFAULT NULL,
  pizza                char(1)       DEFAULT NULL,
  Ouro                 char(1)       DEFAULT NULL,
  PesoVariavel         char(1)       DEFAULT NULL,
  EnviaBalanca         char(1)       DEFAULT NULL,
  importadopdv         char(1)       DEFAULT NULL,
  Atacado              char(1)       DEFAULT NULL,
  Quadro               varchar(5)    DEFAULT NULL,
  -- stock
  qtestoque            decimal(15,4) DEFAULT 0,
  quota                decimal(15,4) DEFAULT 0,
  estoqueideal         decimal(15,4) DEFAULT NULL,
  estoqueminimo        decimal(15,4) DEFAULT NULL,
  QtMinVenda           decimal(15,4) DEFAULT NULL,
  MultiploVenda        decimal(15,4) DEFAULT NULL,
  MultiploAtacado      decimal(15,4) DEFAULT NULL,
  qtNaGrade            decimal(15,4) DEFAULT NULL,
  QtEmbCompra          decimal(15,4) DEFAULT NULL,
  und                  varchar(6)    DEFAULT NULL,
  UnCompra             varchar(6)    DEFAULT NULL,
  peso                 decimal(15,6) DEFAULT NULL,
  cubagem              decimal(15,6) DEFAULT NULL,
  Largura              decimal(15,4) DEFAULT NULL,
  Perca                decimal(15,4) DEFAULT NULL,
  PesoAU               decimal(15,6) DEFAULT NULL,
  TempoProducao        decimal(15,4) DEFAULT NULL,
  HrHomem              decimal(15,4) DEFAULT NULL,
  PrazoFonecEntrega    int           DEFAULT NULL,
  DiasGarantia         int           DEFAULT NULL,
  DtVencimento         date          DEFAULT NULL,
  dtcadastro           date          DEFAULT NULL,
  dtultcompra          date          DEFAULT NULL,
  dtultvenda           date          DEFAULT NULL,
  -- prices and costs
  punit                decimal(15,4) DEFAULT NULL,
  punitp               decimal(15,4) DEFAULT NULL,
  punitm               decimal(15,4) DEFAULT NULL,
  punitgg              decimal(15,4) DEFAULT NULL,
  PrAtacado            decimal(15,4) DEFAULT NULL,
  MenorPrAtacado       decimal(15,4) DEFAULT NULL,
  vlmenorpreco         decimal(15,4) DEFAULT NULL,
  prconcorrente        decimal(15,4) DEFAULT NULL,
  pcompra              decimal(15,4) DEFAULT NULL,
  pcusto               decimal(15,4) DEFAULT NULL,
  custocont            decimal(15,4) DEFAULT NULL,
  percomis             decimal(9,4)  DEFAULT NULL,
  PerComissExt         decimal(9,4)  DEFAULT NULL,
  comissao             decimal(9,4)  DEFAULT NULL,
  ComissProducao       decimal(9,4)  DEFAULT NULL,
  percustoop           decimal(9,4)  DEFAULT NULL,
  PerCustoProducao     decimal(9,4)  DEFAULT NULL,
  perlucro             decimal(9,4)  DEFAULT NULL,
  percfrete            decimal(9,4)  DEFAULT NULL,
  iss                  decimal(9,4)  DEFAULT NULL,
  perinss              decimal(9,4)  DEFAULT NULL,
  perirpj              decimal(9,4)  DEFAULT NULL,
  percsll              decimal(9,4)  DEFAULT NULL,
  vlcomissao           decimal(15,4) DEFAULT NULL,
  VlComissExt          decimal(15,4) DEFAULT NULL,
  vlcustooperacional   decimal(15,4) DEFAULT NULL,
  VLCustoProducao      decimal(15,4) DEFAULT NULL,
  VLLUCRO              decimal(15,4) DEFAULT NULL,
  vlfrete              decimal(15,4) DEFAULT NULL,
  indouro              decimal(15,6) DEFAULT NULL,
  indbanho             decimal(15,6) DEFAULT NULL,
  indmaodeobra         decimal(15,6) DEFAULT NULL,
  qtFatias             decimal(15,4) DEFAULT NULL,
  QtSessao             int           DEFAULT NULL,
  PrSessao             decimal(15,4) DEFAULT NULL,
  -- taxes (codes are short texts)
  cst                  varchar(4)    DEFAULT NULL,
  cstEnt               varchar(4)    DEFAULT NULL,
  CSTPisEnt            varchar(4)    DEFAULT NULL,
  CSTPisSai            varchar(4)    DEFAULT NULL,
  CSTCofinsEnt         varchar(4)    DEFAULT NULL,
  CSTCofinsSai         varchar(4)    DEFAULT NULL,
  CSTIPIEnt            varchar(4)    DEFAULT NULL,
  CSTIPISai            varchar(4)    DEFAULT NULL,
  CFOPEntrada          varchar(5)    DEFAULT NULL,
  CFOPVenda            varchar(5)    DEFAULT NULL,
  NatReceita           varchar(5)    DEFAULT NULL,
  TributECF            varchar(5)    DEFAULT NULL,
  TIPO_ITEM            varchar(2)    DEFAULT NULL,
  ModBCST              varchar(2)    DEFAULT NULL,
  TipoTributacao       varchar(2)    DEFAULT NULL,
  TipoSubstituicao     varchar(2)    DEFAULT NULL,
  TipoRecolhimento     varchar(2)    DEFAULT NULL,
  UndMedCENFOP         varchar(4)    DEFAULT NULL,
  UndMedDIEF           varchar(4)    DEFAULT NULL,
  UndEquivalenteFortes varchar(10)   DEFAULT NULL,
  ClasificFiscalFortes varchar(20)   DEFAULT NULL,
  GrupoFortes          varchar(20)   DEFAULT NULL,
  CodFortes            varchar(20)   DEFAULT NULL,
  tis                  varchar(10)   DEFAULT NULL,
  percdebicms          decimal(9,4)  DEFAULT NULL,
  PercRedBC            decimal(9,4)  DEFAULT NULL,  -- ICMS base reduction of CST 20 (NF-e)
  perccredicms         decimal(9,4)  DEFAULT NULL,
  percredicmsfrete     decimal(9,4)  DEFAULT NULL,
  percdebipi           decimal(9,4)  DEFAULT NULL,
  percipi              decimal(9,4)  DEFAULT NULL,
  percdebpiscofins     decimal(9,4)  DEFAULT NULL,
  perccredpiscofins    decimal(9,4)  DEFAULT NULL,
  percofins            decimal(9,4)  DEFAULT NULL,
  perccredcofins       decimal(9,4)  DEFAULT NULL,
  percsubstituicao     decimal(9,4)  DEFAULT NULL,
  per_icms_antec       decimal(9,4)  DEFAULT NULL,
  PerFecop             decimal(9,4)  DEFAULT NULL,
  vldebicms            decimal(15,4) DEFAULT NULL,
  vlcredicms           decimal(15,4) DEFAULT NULL,
  vlcredicmsfrete      decimal(15,4) DEFAULT NULL,
  vldebpiscofins       decimal(15,4) DEFAULT NULL,
  vlcredpiscofins      decimal(15,4) DEFAULT NULL,
  vlcofins             decimal(15,4) DEFAULT NULL,
  vlcredcofins         decimal(15,4) DEFAULT NULL,
  vlsubstituicao       decimal(15,4) DEFAULT NULL,
  VlFECOP              decimal(15,4) DEFAULT NULL,
  -- vehicle (texts, as typed or as list positions)
  TWchassi             varchar(30)   DEFAULT NULL,
  TWnMotor             varchar(30)   DEFAULT NULL,
  TWrenavam            varchar(20)   DEFAULT NULL,
  TWanoFab             varchar(4)    DEFAULT NULL,
  TWanoMod             varchar(4)    DEFAULT NULL,
  TWcilin              varchar(10)   DEFAULT NULL,
  TWcMod               varchar(10)   DEFAULT NULL,
  TWCMT                varchar(10)   DEFAULT NULL,
  TWcondVeic           varchar(2)    DEFAULT NULL,
  TWdist               varchar(10)   DEFAULT NULL,
  TWespVeic            varchar(2)    DEFAULT NULL,
  TWlota               varchar(5)    DEFAULT NULL,
  TWnSerie             varchar(20)   DEFAULT NULL,
  TWpesoB              varchar(10)   DEFAULT NULL,
  TWpesoL              varchar(10)   DEFAULT NULL,
  TWpot                varchar(10)   DEFAULT NULL,
  TWtpComb             varchar(2)    DEFAULT NULL,
  TWtpOp               varchar(2)    DEFAULT NULL,
  TWtpPint             varchar(2)    DEFAULT NULL,
  TWtpRest             varchar(2)    DEFAULT NULL,
  TWtpVeic             varchar(2)    DEFAULT NULL,
  TWVIN                varchar(2)    DEFAULT NULL,
  TWcCor               varchar(4)    DEFAULT NULL,
  TWcCorDENATRAN       varchar(4)    DEFAULT NULL,
  Situacao             varchar(20)   DEFAULT NULL,
  -- When the row last changed: the workstations' search indexes read what
  -- changed since their last look through it.
  AlteradoEm           timestamp(6)  NOT NULL DEFAULT CURRENT_TIMESTAMP(6) ON UPDATE CURRENT_TIMESTAMP(6),
  PRIMARY KEY (codprod),
  UNIQUE KEY uk_cadprod_ean13 (ean13),
  UNIQUE KEY uk_cadprod_referencia (Referencia),
  UNIQUE KEY uk_cadprod_twchassi (TWchassi),
  UNIQUE KEY uk_cadprod_twnmotor (TWnMotor),
  KEY idx_cadprod_descricao (descricao),
  -- The list hides deleted products and orders by description: with the
  -- filter's column first, a page is read in order from the index, and a
  -- search anywhere in the description reads only the rows that match.
  KEY idx_cadprod_excluido (Excluido, descricao),
  KEY idx_cadprod_codsecao (codsecao, Excluido, descricao),
  KEY idx_cadprod_coddepto (coddepto),
  KEY idx_cadprod_codmarca (CodMarca, Excluido, descricao),
  KEY idx_cadprod_codfabricante (codfabricante),
  KEY idx_cadprod_codfornec (codfornec),
  KEY idx_cadprod_materiaprima (materiaprima, Excluido, descricao),
  KEY idx_cadprod_qtestoque (qtestoque),
  -- Goods for resale still in line: counted by the stock query from the index.
  KEY idx_cadprod_revenda (revenda, Excluido, foradelinha, descricao),
  KEY idx_cadprod_ncm (NomenclaturaMercosul),
  KEY idx_cadprod_codgrade (codgrade),
  KEY idx_cadprod_codmodelo (CodModelo),
  KEY idx_cadprod_alteradoem (AlteradoEm),
  -- The stock value per department and section: what it reads of a product,
  -- in the branch stock's order, without the wide row.
  KEY idx_cadprod_painel (codprod, coddepto, codsecao, Excluido, pcusto, punit)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS caddepartamento (
  coddepto     int NOT NULL,
  departamento varchar(60) DEFAULT NULL,
  PRIMARY KEY (coddepto),
  KEY idx_caddepartamento_nome (departamento)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS cadsecao (
  codsecao int NOT NULL,
  secao    varchar(60) DEFAULT NULL,
  coddepto int         DEFAULT NULL,
  PRIMARY KEY (codsecao),
  KEY idx_cadsecao_coddepto (coddepto),
  KEY idx_cadsecao_secao (secao)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The product query inserts "SEM MARCA" without a key.
CREATE TABLE IF NOT EXISTS cadmarcas (
  codmarca int NOT NULL AUTO_INCREMENT,
  marca    varchar(60) DEFAULT NULL,
  PRIMARY KEY (codmarca),
  KEY idx_cadmarcas_marca (marca)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS cadcores (
  cor varchar(40) NOT NULL,
  PRIMARY KEY (cor)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS cadmodelo (
  CodModelo int NOT NULL,
  Modelo    varchar(60) DEFAULT NULL,
  PRIMARY KEY (CodModelo),
  KEY idx_cadmodelo_modelo (Modelo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS cadgrade (
  codgrade int NOT NULL,
  Grade    varchar(60)   DEFAULT NULL,
  qtGrade  decimal(15,4) DEFAULT NULL,
  PRIMARY KEY (codgrade)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS cadpadroes (
  codpadrao int NOT NULL,
  padrao    varchar(40) DEFAULT NULL,
  PRIMARY KEY (codpadrao)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS cadpadroesdagrade (
  codgrade  int NOT NULL,
  codpadrao int NOT NULL,
  PRIMARY KEY (codgrade, codpadrao),
  KEY idx_cadpadroesdagrade_padrao (codpadrao)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS cadgeneroitem (
  codgenero int NOT NULL,
  genero    varchar(150) DEFAULT NULL,
  PRIMARY KEY (codgenero),
  KEY idx_cadgeneroitem_genero (genero)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The same NCM may appear more than once: the code is indexed, not a key.
CREATE TABLE IF NOT EXISTS u_cadmercosul (
  id      int NOT NULL AUTO_INCREMENT,
  CodNCM  varchar(10)  DEFAULT NULL,
  NomeNCM varchar(255) DEFAULT NULL,
  CEST    varchar(10)  DEFAULT NULL,
  PRIMARY KEY (id),
  KEY idx_u_cadmercosul_codncm (CodNCM),
  KEY idx_u_cadmercosul_nomencm (NomeNCM(100))
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS cadcfop (
  cfop      int NOT NULL,
  descricao varchar(255) DEFAULT NULL,
  Tipo      varchar(10)  DEFAULT NULL,
  PRIMARY KEY (cfop),
  KEY idx_cadcfop_tipo (Tipo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS cadsessoes (
  CodSessao  int NOT NULL AUTO_INCREMENT,
  CodProd    int           DEFAULT NULL,
  QtSessao   int           DEFAULT NULL,
  PrSessao   decimal(15,4) DEFAULT NULL,
  CodUsuario int           DEFAULT NULL,
  Usuario    varchar(20)   DEFAULT NULL,
  PRIMARY KEY (CodSessao),
  KEY idx_cadsessoes_codprod (CodProd)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS roteiroreparticao (
  codRotPro     int NOT NULL,
  codreparticao int NOT NULL,
  nome          varchar(60) DEFAULT NULL,
  ordem         int         DEFAULT NULL,
  PRIMARY KEY (codRotPro, codreparticao),
  KEY idx_roteiroreparticao_rep (codreparticao)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS cadreparticao (
  codreparticao int NOT NULL,
  reparticao    varchar(60)   DEFAULT NULL,
  duracao       decimal(15,4) DEFAULT NULL,
  PRIMARY KEY (codreparticao)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS situacao (
  codsituacao    int NOT NULL AUTO_INCREMENT,
  coditem        int      DEFAULT NULL,
  DataHoraInicio datetime DEFAULT NULL,
  PRIMARY KEY (codsituacao),
  KEY idx_situacao_coditem (coditem)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS cadroteiroproducao (
  codRotPro int NOT NULL,
  nome      varchar(60) DEFAULT NULL,
  PRIMARY KEY (codRotPro),
  KEY idx_cadroteiroproducao_nome (nome)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS precoqtde (
  codprod int           NOT NULL,
  qtde    decimal(15,4) NOT NULL,
  preco   decimal(15,4) DEFAULT NULL,
  PRIMARY KEY (codprod, qtde)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS cadprodcombo (
  codigoid  int NOT NULL AUTO_INCREMENT,
  descricao varchar(100) DEFAULT NULL,
  PRIMARY KEY (codigoid)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS cadprodcomboitem (
  comboid      int NOT NULL,
  codprod      int NOT NULL,
  Qtde         decimal(15,4) DEFAULT NULL,
  vendeisolado char(1)       DEFAULT NULL,
  PRIMARY KEY (comboid, codprod),
  KEY idx_cadprodcomboitem_codprod (codprod)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS cadpromocao (
  CodPromocao int NOT NULL AUTO_INCREMENT,
  descricao   varchar(100) DEFAULT NULL,
  DtInicio    date         DEFAULT NULL,
  DtFim       date         DEFAULT NULL,
  PRIMARY KEY (CodPromocao),
  KEY idx_cadpromocao_datas (DtInicio, DtFim)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS cadpromocaoitens (
  CodPromocao int NOT NULL,
  CodProd     int NOT NULL,
  Preco       decimal(15,4) DEFAULT NULL,
  PRIMARY KEY (CodPromocao, CodProd),
  KEY idx_cadpromocaoitens_codprod (CodProd)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS loteitens (
  CodLote int NOT NULL,
  codprod int NOT NULL,
  PRIMARY KEY (CodLote, codprod),
  KEY idx_loteitens_codprod (codprod)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Stock movements of the head office; the program writes no key.
CREATE TABLE IF NOT EXISTS estoque (
  id        int NOT NULL AUTO_INCREMENT,
  codprod   int           DEFAULT NULL,
  qt        decimal(15,4) DEFAULT NULL,
  USUARIO   varchar(20)   DEFAULT NULL,
  codusur   int           DEFAULT NULL,
  hora      time          DEFAULT NULL,
  dtestoque date          DEFAULT NULL,
  PRIMARY KEY (id),
  KEY idx_estoque_codprod (codprod),
  KEY idx_estoque_dtestoque (dtestoque),
  KEY idx_estoque_codusur (codusur)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Raw material held by workshops (codoficina is a cadfornec.codfornec).
CREATE TABLE IF NOT EXISTS estoqueterceiro (
  Id         int NOT NULL AUTO_INCREMENT,
  codoficina int           DEFAULT NULL,
  codmateria int           DEFAULT NULL,
  qt         decimal(15,4) DEFAULT NULL,
  vlcusto    decimal(15,4) DEFAULT NULL,
  USUARIO    varchar(20)   DEFAULT NULL,
  codusur    int           DEFAULT NULL,
  hora       time          DEFAULT NULL,
  dtestoque  date          DEFAULT NULL,
  status     char(1)       DEFAULT 'E',
  perda      decimal(15,4) DEFAULT NULL,
  -- How much of the shipment has come back as finished work (partial returns).
  qtretornada decimal(15,4) DEFAULT NULL,
  PRIMARY KEY (Id),
  KEY idx_estoqueterceiro_oficina (codoficina, status),
  KEY idx_estoqueterceiro_materia (codmateria),
  KEY idx_estoqueterceiro_dt (dtestoque),
  KEY idx_estoqueterceiro_codusur (codusur)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Stock per branch: one row per product and branch.
CREATE TABLE IF NOT EXISTS estoquef (
  codprod    int NOT NULL,
  codfilial  int NOT NULL,
  qt         decimal(15,4) DEFAULT 0,
  prunit     decimal(15,4) DEFAULT NULL,
  menorpreco decimal(15,4) DEFAULT NULL,
  PRIMARY KEY (codprod, codfilial),
  KEY idx_estoquef_codfilial (codfilial)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS estoquefilial (
  codestoque   int NOT NULL AUTO_INCREMENT,
  codfilial    int           DEFAULT NULL,
  codprod      int           DEFAULT NULL,
  numped       int           DEFAULT NULL,
  codnfentrada int           DEFAULT NULL,
  codcli       int           DEFAULT NULL,
  qt           decimal(15,4) DEFAULT NULL,
  punit        decimal(15,4) DEFAULT NULL,
  pcusto       decimal(15,4) DEFAULT NULL,
  vldesconto   decimal(15,4) DEFAULT NULL,
  Tipo         varchar(10)   DEFAULT NULL,
  historico    varchar(255)  DEFAULT NULL,
  usuario      varchar(20)   DEFAULT NULL,
  codusur      int           DEFAULT NULL,
  dtestoque    date          DEFAULT NULL,
  hrestoque    time          DEFAULT NULL,
  PRIMARY KEY (codestoque),
  KEY idx_estoquefilial_prod (codprod, codfilial, dtestoque),
  KEY idx_estoquefilial_prod_dt (codprod, dtestoque),
  KEY idx_estoquefilial_numped (numped),
  KEY idx_estoquefilial_codcli (codcli),
  KEY idx_estoquefilial_dt (dtestoque)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS tabtransferencia (
  codtransferencia int NOT NULL AUTO_INCREMENT,
  codfilialorigem  int  DEFAULT NULL,
  codfilialdestino int  DEFAULT NULL,
  dttransferencia  date DEFAULT NULL,
  PRIMARY KEY (codtransferencia),
  KEY idx_tabtransferencia_origem (codfilialorigem),
  KEY idx_tabtransferencia_destino (codfilialdestino)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS transfitens (
  id               int NOT NULL AUTO_INCREMENT,
  codtransferencia int           DEFAULT NULL,
  codprod          int           DEFAULT NULL,
  codfilialorigem  int           DEFAULT NULL,
  qt               decimal(15,4) DEFAULT NULL,
  dtbaixa          date          DEFAULT NULL,
  PRIMARY KEY (id),
  KEY idx_transfitens_transf (codtransferencia),
  KEY idx_transfitens_origem (codfilialorigem, codprod, dtbaixa),
  KEY idx_transfitens_codprod (codprod)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
