-- Organisation, users, permissions, parameters and logs.
-- Every statement is idempotent: the loader may run this file on an existing database.
-- Table names are lower case everywhere: on Linux servers (lower_case_table_names=0)
-- table names are case-sensitive, so statements must use these exact names.

CREATE TABLE IF NOT EXISTS cadempresa (
  codempresa   int NOT NULL,
  razaosocial  varchar(100) DEFAULT NULL,
  fantasia     varchar(100) DEFAULT NULL,
  apelido      varchar(60)  DEFAULT NULL,
  cnpj         varchar(18)  DEFAULT NULL,
  ie           varchar(20)  DEFAULT NULL,
  endereco     varchar(100) DEFAULT NULL,
  numero       varchar(10)  DEFAULT NULL,
  complemento  varchar(60)  DEFAULT NULL,
  bairro       varchar(60)  DEFAULT NULL,
  cidade       varchar(60)  DEFAULT NULL,
  uf           char(2)      DEFAULT NULL,
  cep          varchar(10)  DEFAULT NULL,
  codmunicipio int          DEFAULT NULL,
  logotipo     varchar(150) DEFAULT NULL,
  email        varchar(100) DEFAULT NULL,
  telefone     varchar(20)  DEFAULT NULL,
  telefone2    varchar(20)  DEFAULT NULL,
  site         varchar(100) DEFAULT NULL,
  PRIMARY KEY (codempresa),
  KEY idx_cadempresa_cnpj (cnpj)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- One parameter row per company/branch.
CREATE TABLE IF NOT EXISTS cadparametos (
  codempresa            int NOT NULL,
  CodFilial             int           DEFAULT NULL,
  UltBackup             date          DEFAULT NULL,
  fotos                 varchar(200)  DEFAULT NULL,
  VerEstoque            char(1)       DEFAULT NULL,
  VendaQtRelativa       char(1)       DEFAULT NULL,
  vendaEmGrade          char(1)       DEFAULT NULL,
  VendeCliAtraso        char(1)       DEFAULT NULL,
  CodCliConsumidor      varchar(11)   DEFAULT NULL,
  VlVendaComsimidor     decimal(15,4) DEFAULT 0,
  VlMinimoAtacado       decimal(15,4) DEFAULT 0,
  AltPrecoUnitVenda     char(1)       DEFAULT NULL,
  OrdemDescricao        char(1)       DEFAULT NULL,
  indice                varchar(20)   DEFAULT NULL,
  DiaEntrega            char(1)       DEFAULT NULL,
  QtDiasEntrega         int           DEFAULT 0,
  PontosPorReais        decimal(15,4) DEFAULT 0,
  usaprogramadepontos   char(1)       DEFAULT NULL,
  validadePontos        int           DEFAULT 0,
  LancContReceberPedido char(1)       DEFAULT NULL,
  moedapedido           char(1)       DEFAULT NULL,
  parcelapedido         char(1)       DEFAULT NULL,
  ImpCupom              char(1)       DEFAULT NULL,
  ImpLaser              char(1)       DEFAULT NULL,
  ImpMatricial          char(1)       DEFAULT NULL,
  ImpOSGrafica          char(1)       DEFAULT NULL,
  ImpRomaneio           char(1)       DEFAULT NULL,
  ImpComEntrega         char(1)       DEFAULT NULL,
  ImpComFotos           char(1)       DEFAULT NULL,
  ImprCabecalho         char(1)       DEFAULT NULL,
  CriticaCadCli         char(1)       DEFAULT NULL,
  TipoPesqPedido        varchar(10)   DEFAULT 'INTERNO',
  BloquioPedido         char(1)       DEFAULT NULL,
  temcomissao           char(1)       DEFAULT NULL,
  PedFabril             varchar(5)    DEFAULT NULL,
  RevendaVeiculos       char(1)       DEFAULT NULL,
  VerPisCofins          char(1)       DEFAULT NULL,
  PercPis               decimal(9,4)  DEFAULT 0,
  PercCofins            decimal(9,4)  DEFAULT 0,
  HostEmail             varchar(100)  DEFAULT NULL,
  SMTPMail              varchar(100)  DEFAULT NULL,
  POPMail               varchar(100)  DEFAULT NULL,
  PortaEmail            int           DEFAULT NULL,
  UsernameEmail         varchar(100)  DEFAULT NULL,
  PasswordEmail         varchar(255)  DEFAULT NULL,  -- "*" + HEX(AES_ENCRYPT(..)), or plain text not yet converted
  SSLEmail              char(1)       DEFAULT NULL,
  TLSEmail              char(1)       DEFAULT NULL,
  -- Tolerated material loss at workshops in %, for workshops without their own.
  PercToleranciaPerda   decimal(9,4)  DEFAULT 2,
  PRIMARY KEY (codempresa),
  KEY idx_cadparametos_codfilial (CodFilial)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- A single row for the whole database.
CREATE TABLE IF NOT EXISTS paramgerais (
  codparam           int NOT NULL DEFAULT 1,
  editDtVenda        char(1)      DEFAULT NULL,
  MaxDescPed         decimal(9,4) DEFAULT 0,
  UsaEstCarregamento char(1)      DEFAULT NULL,
  PRIMARY KEY (codparam)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- senha holds AES_ENCRYPT output (binary) or a not yet converted plain password,
-- so the column is binary.
CREATE TABLE IF NOT EXISTS cadusuario (
  codusur int NOT NULL,
  login   varchar(15)    DEFAULT NULL,
  senha   varbinary(255) DEFAULT NULL,
  perfil  int            DEFAULT NULL,
  codfunc int            DEFAULT NULL,
  status  char(1)        DEFAULT NULL,
  PRIMARY KEY (codusur),
  KEY idx_cadusuario_login (login),
  KEY idx_cadusuario_perfil (perfil),
  KEY idx_cadusuario_codfunc (codfunc)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Every char column of cadperfil and cadperfil2 is a permission flag: keep
-- names and descriptions in varchar so that the grant of profile 1 never touches them.
CREATE TABLE IF NOT EXISTS cadperfil (
  codperfil      int NOT NULL,
  nomeperfil     varchar(60) DEFAULT NULL,
  CadClient      char(1) DEFAULT 'N',
  CadProduto     char(1) DEFAULT 'N',
  CadFornecedor  char(1) DEFAULT 'N',
  CadOficina     char(1) DEFAULT 'N',
  VendaProdutos  char(1) DEFAULT 'N',
  ExcluirPedido  char(1) DEFAULT 'N',
  AlterarPreco   char(1) DEFAULT 'N',
  DescontoPedido char(1) DEFAULT 'N',
  ConsultaEstoque char(1) DEFAULT 'N',
  PRIMARY KEY (codperfil)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS cadperfil2 (
  codperfil2       int NOT NULL,
  MateriaPrima     char(1) DEFAULT 'N',
  EnvioOficina     char(1) DEFAULT 'N',
  RetornoOficina   char(1) DEFAULT 'N',
  PerdaMaterial    char(1) DEFAULT 'N',
  FichaProducao    char(1) DEFAULT 'N',
  EnvioEmail       char(1) DEFAULT 'N',
  EmiteNFe         char(1) DEFAULT 'N',
  PRIMARY KEY (codperfil2)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Branches a user may work in. No unique key on (codusur, codfilial): the login
-- adds (user, 1) whenever the first row it reads has branch 0, which may repeat.
CREATE TABLE IF NOT EXISTS cadusurfilial (
  id        int NOT NULL AUTO_INCREMENT,
  codusur   int DEFAULT NULL,
  codfilial int DEFAULT 0,
  PRIMARY KEY (id),
  KEY idx_cadusurfilial_usur (codusur, codfilial),
  KEY idx_cadusurfilial_filial (codfilial)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS cadfunc (
  codfunc          int NOT NULL,
  nome             varchar(100) DEFAULT NULL,
  apelido          varchar(60)  DEFAULT NULL,
  dtnascimento     date         DEFAULT NULL,
  Ativo            char(1)      DEFAULT NULL,
  recebecomissao   char(1)      DEFAULT NULL,
  tipovendedor     varchar(2)   DEFAULT NULL,
  especial         char(1)      DEFAULT NULL,
  comissaoespecial decimal(9,4) DEFAULT 0,
  PRIMARY KEY (codfunc),
  KEY idx_cadfunc_nome (nome)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS log_sistema (
  id     int NOT NULL AUTO_INCREMENT,
  numped int          DEFAULT NULL,
  log    varchar(500) DEFAULT NULL,
  data   date         DEFAULT NULL,
  hora   time         DEFAULT NULL,
  PRIMARY KEY (id),
  KEY idx_log_sistema_numped (numped),
  KEY idx_log_sistema_data (data)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Order numbers may come back after a server restart (InnoDB recomputes the
-- counter), so a deleted number is not a key here.
CREATE TABLE IF NOT EXISTS pedidoexcluido (
  id         int NOT NULL AUTO_INCREMENT,
  numped     int  DEFAULT NULL,
  dtexclusao date DEFAULT NULL,
  hrexclusao time DEFAULT NULL,
  PRIMARY KEY (id),
  KEY idx_pedidoexcluido_numped (numped)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Products and customers deleted, with when: the workstations' search
-- indexes drop them at their next look (rows that change carry their own
-- AlteradoEm). Written in the same transaction as the deletion.
CREATE TABLE IF NOT EXISTS registro_exclusao (
  id      bigint       NOT NULL AUTO_INCREMENT,
  tabela  varchar(30)  NOT NULL,
  chave   int          NOT NULL,
  quando  timestamp(6) NOT NULL DEFAULT CURRENT_TIMESTAMP(6),
  PRIMARY KEY (id),
  KEY idx_registro_exclusao_quando (tabela, quando)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
