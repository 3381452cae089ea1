#!/usr/bin/env python3
"""Fills a Tressolas database with generated data for the benchmarks.

    bench/generate.py --scale tiny|medium|large [--seed N] [--database NAME]
                      [--today YYYY-MM-DD] [--force] [--keep-files]
    bench/generate.py --check [--scale S | --database NAME]

The same seed, scale and day give the same rows, byte for byte. The database
is created with the schema (scripts/db create), receives the demo company's
organisation rows (companies, parameters, users, payment means, lookups,
municipalities) and then the volume: products of the three kinds with their
sections, brands, barcodes, references, compositions, price tiers,
promotions and combos; customers of every kind; branch stock; orders of
every type with their items, receivables, stock statement and branch stock
history. Totals agree with the items the way the sales screen computes them,
and each branch's stock equals the sum of its history rows.

Rows are written as tab-separated files into a temporary folder and loaded
with LOAD DATA LOCAL INFILE through the mariadb client, one statement per
table into an empty table with unique and foreign-key checks off. The bigger
tables load without their secondary indexes, which are then built in one
sorted pass (unique ones checked there). Two files load at a time, on
threads of their own, while the next ones are being written.

The connection is the one scripts/db uses: host 127.0.0.1, user root, port
TRESSOLAS_DB_PORT (default 3407), password TRESSOLAS_DB_PASSWORD (default
"tressolas").

A finished database records its scale, seed, day and a digest of the schema
files in the table bench_meta; running again with the same scale, seed and
schema does nothing (the day only shifts the dates; give --today to insist on
one), unless --force. A schema change (an index added) makes it again. An existing
database without that table is never dropped unless --force is given.

Only the Python standard library is used.
"""

import argparse
import datetime as dt
import hashlib
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import queue
import time
import unicodedata
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent
SQL_DIR = ROOT / "src" / "db"

# Bump when the generated rows change, so that databases made by an older
# generator are made again instead of being reused.
GENERATOR_VERSION = "2"

SCALES = {
    #          products   customers   order items  orders of 1,000 items
    "tiny":   dict(products=2_000, customers=500, items=20_000, big_orders=2),
    "medium": dict(products=100_000, customers=20_000, items=1_000_000, big_orders=5),
    "large":  dict(products=1_000_000, customers=200_000, items=5_000_000, big_orders=10),
}

BIG_ORDER_ITEMS = 1000

# --------------------------------------------------------------------------
# Connection through the mariadb client


class Server:
    def __init__(self):
        self.port = os.environ.get("TRESSOLAS_DB_PORT", "3407")
        self.env = dict(os.environ)
        self.env["MYSQL_PWD"] = os.environ.get("TRESSOLAS_DB_PASSWORD", "tressolas")

    def cmd(self, database=None):
        c = ["mariadb", "--protocol=tcp", "-h127.0.0.1", f"-P{self.port}", "-uroot",
             "--default-character-set=utf8mb4", "--local-infile=1", "--batch", "--skip-column-names"]
        if database:
            c.append(database)
        return c

    def sql(self, text, database=None):
        r = subprocess.run(self.cmd(database), input=text, env=self.env, text=True,
                           capture_output=True)
        if r.returncode != 0:
            raise SystemExit(f"generate: o servidor recusou:\n{r.stderr.strip()}\n--- comando:\n{text[:2000]}")
        return r.stdout

    def script(self, path, database):
        with open(path, "rb") as f:
            r = subprocess.run(self.cmd(database), stdin=f, env=self.env, capture_output=True)
        if r.returncode != 0:
            raise SystemExit(f"generate: falha ao carregar {path}:\n{r.stderr.decode(errors='replace')}")

    def secondary_indexes(self, database, table):
        """The table's secondary indexes as ALTER TABLE clauses: (drop, add)."""
        # Full-text indexes stay: rebuilt as plain keys they would lose their
        # kind, and the load keeps them up to date well enough.
        rows = self.sql("SELECT index_name, non_unique, column_name, IFNULL(sub_part, '') "
                        "FROM information_schema.statistics "
                        f"WHERE table_schema='{database}' AND table_name='{table}' AND index_name<>'PRIMARY' "
                        "AND index_type<>'FULLTEXT' ORDER BY index_name, seq_in_index")
        indexes = {}
        for line in rows.splitlines():
            name, non_unique, column, part = line.split("\t")
            kind = "KEY" if non_unique == "1" else "UNIQUE KEY"
            indexes.setdefault(name, (kind, []))[1].append(f"`{column}`" + (f"({part})" if part else ""))
        drop = ", ".join(f"DROP KEY `{n}`" for n in indexes)
        add = ", ".join(f"ADD {kind} `{n}` ({', '.join(cols)})" for n, (kind, cols) in indexes.items())
        return drop, add

    def start_load(self, database, table, path, columns, rebuild_indexes=False):
        # Big tables load faster without their secondary indexes, which are
        # then built in one sorted pass; the unique ones are checked there.
        drop, add = self.secondary_indexes(database, table) if rebuild_indexes else ("", "")
        statement = (
            # The dashboard's summary triggers stand aside (@tressolas_carga);
            # painel_recalcula() builds the summaries once everything is in.
            "SET SESSION unique_checks=0, foreign_key_checks=0;\nSET @tressolas_carga = 1;\n"
            + (f"ALTER TABLE `{table}` {drop};\n" if drop else "")
            + f"LOAD DATA LOCAL INFILE '{path}' INTO TABLE `{table}` CHARACTER SET utf8mb4 "
            "FIELDS TERMINATED BY '\\t' ESCAPED BY '\\\\' LINES TERMINATED BY '\\n' "
            f"({', '.join(columns)});\n"
            "SHOW WARNINGS;\n"
            + ("SET SESSION unique_checks=1;\n" f"ALTER TABLE `{table}` {add};\n" if add else "")
        )
        return subprocess.Popen(self.cmd(database), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, env=self.env, text=True), statement


class Loader:
    """Loads the finished files on two threads of its own (one per core), so
    that Python writes the next file while the server loads the previous."""

    WORKERS = 2

    def __init__(self, server, database, folder, keep_files):
        self.server, self.database, self.folder, self.keep = server, database, folder, keep_files
        self.queue = queue.Queue()
        self.report = []  # (table, rows, seconds)
        self.error = None
        self.running = set()
        self.lock = threading.Lock()
        self.threads = [threading.Thread(target=self._run, daemon=True) for _ in range(self.WORKERS)]
        for t in self.threads:
            t.start()

    def _run(self):
        while True:
            table_file = self.queue.get()
            if table_file is None:
                return
            if self.error:
                continue
            try:
                self._load(table_file)
            except Exception as e:  # reported by finish()
                self.error = self.error or e

    def _load(self, tf):
        started = time.monotonic()
        proc, statement = self.server.start_load(self.database, tf.table, tf.path, tf.columns,
                                                 rebuild_indexes=tf.rows >= 10_000)
        with self.lock:
            self.running.add(proc)
        try:
            out, err = proc.communicate(statement)
        finally:
            with self.lock:
                self.running.discard(proc)
        if proc.returncode != 0:
            raise RuntimeError(f"a carga de {tf.table} falhou:\n{err.strip()}")
        if out.strip():
            raise RuntimeError(f"a carga de {tf.table} deu avisos:\n{out.strip()[:2000]}")
        self.report.append((tf.table, tf.rows, time.monotonic() - started))
        if not self.keep:
            os.unlink(tf.path)

    def submit(self, table_file):
        table_file.close()
        if self.error:
            self.finish()
        self.queue.put(table_file)

    def finish(self):
        for _ in self.threads:
            self.queue.put(None)
        for t in self.threads:
            t.join()
        if self.error:
            raise SystemExit(f"generate: {self.error}")

    def abort(self):
        with self.lock:
            for proc in self.running:
                proc.kill()


class TableFile:
    def __init__(self, folder, table, columns):
        self.table, self.columns = table, columns
        self.path = str(Path(folder) / f"{table}.tsv")
        self.f = open(self.path, "w", encoding="utf-8", newline="\n", buffering=1 << 20)
        self.write = self.f.write
        self.rows = 0

    def close(self):
        if not self.f.closed:
            self.f.close()


# --------------------------------------------------------------------------
# Values

N = "\\N"  # NULL in a LOAD DATA file


def money(c):
    """Cents (int) as a decimal text."""
    if c < 0:
        return "-" + money(-c)
    return f"{c // 100}.{c % 100:02d}"


def dec4(v):
    """Ten-thousandths (int) as a decimal text."""
    if v < 0:
        return "-" + dec4(-v)
    return f"{v // 10000}.{v % 10000:04d}"


def div_round(n, d):
    """n/d rounded half away from zero, integers only."""
    if d == 0:
        return 0
    neg = (n < 0) != (d < 0)
    n, d = abs(n), abs(d)
    q = (2 * n + d) // (2 * d)
    return -q if neg else q


def nz(v):
    return N if v is None else str(v)


_ACCENTS = {}
for ch in "ÁÀÂÃÄÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇáàâãäéèêëíìîïóòôõöúùûüç":
    _ACCENTS[ord(ch)] = unicodedata.normalize("NFKD", ch)[0]


def sem_acentos(s):
    return s.translate(_ACCENTS)


def ean13(body12):
    s = sum(int(c) * (3 if i % 2 else 1) for i, c in enumerate(body12))
    return body12 + str((10 - s % 10) % 10)


def cpf(n9):
    d = [int(c) for c in f"{n9:09d}"]
    for size in (9, 10):
        s = sum(v * w for v, w in zip(d, range(size + 1, 1, -1)))
        r = s * 10 % 11
        d.append(0 if r == 10 else r)
    t = "".join(map(str, d))
    return f"{t[0:3]}.{t[3:6]}.{t[6:9]}-{t[9:11]}"


def cnpj(root8, branch=1):
    d = [int(c) for c in f"{root8:08d}{branch:04d}"]
    for weights in ([5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2], [6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2]):
        s = sum(v * w for v, w in zip(d, weights))
        r = s % 11
        d.append(0 if r < 2 else 11 - r)
    t = "".join(map(str, d))
    return f"{t[0:2]}.{t[2:5]}.{t[5:8]}/{t[8:12]}-{t[12:14]}"


def sql_str(v):
    if v is None:
        return "NULL"
    if isinstance(v, int):
        return str(v)
    return "'" + str(v).replace("\\", "\\\\").replace("'", "''") + "'"


def multi_insert(table, columns, rows):
    out = []
    for i in range(0, len(rows), 500):
        chunk = rows[i:i + 500]
        out.append(f"INSERT INTO `{table}` ({', '.join(columns)}) VALUES\n" +
                   ",\n".join("(" + ", ".join(sql_str(v) for v in r) + ")" for r in chunk) + ";\n")
    return "".join(out)


# --------------------------------------------------------------------------
# Vocabulary of a plated-jewellery catalogue and of Brazilian names

# (piece, section, reference prefix, unit, gender of the adjectives)
PIECES = [
    ("ANEL", 1, "AN", "UN", "m"), ("ALIANÇA", 12, "AL", "PR", "f"), ("ANEL DE FORMATURA", 11, "AF", "UN", "m"),
    ("BRINCO", 2, "BR", "PR", "m"), ("BRINCO INFANTIL", 13, "BI", "PR", "m"), ("ARGOLA", 2, "AR", "PR", "f"),
    ("COLAR", 3, "CO", "UN", "m"), ("CORRENTE", 3, "CR", "UN", "f"), ("GARGANTILHA", 14, "GA", "UN", "f"),
    ("CHOKER", 14, "CH", "UN", "f"), ("PULSEIRA", 4, "PU", "UN", "f"), ("TORNOZELEIRA", 4, "TO", "UN", "f"),
    ("BRACELETE", 15, "BL", "UN", "m"), ("CONJUNTO", 5, "CJ", "UN", "m"), ("PINGENTE", 6, "PI", "UN", "m"),
    ("PIERCING", 16, "PC", "UN", "m"), ("TERÇO", 17, "TE", "UN", "m"), ("TIARA", 18, "TI", "UN", "f"),
    ("PRESILHA", 18, "PR", "UN", "f"), ("CAIXINHA PRESENTE", 10, "EM", "UN", "f"),
]
STYLES = [
    "SOLITÁRIO", "APARADOR", "ESCRAVA", "TRIPLO", "PONTO DE LUZ", "GOTA", "CORAÇÃO", "ESTRELA", "LUA",
    "CRUZ", "INFINITO", "TREVO", "BORBOLETA", "FLOR", "LETRA INICIAL", "ÁRVORE DA VIDA", "OLHO GREGO",
    "ELO PORTUGUÊS", "VENEZIANA", "CARTIER", "GRUMET", "SINGAPURA", "MALHA", "RIVIERA", "CRAVEJADO",
    "LISO", "TORCIDO", "FILIGRANA", "MANDALA", "ANJO", "NOSSA SENHORA", "FÉ", "BOLINHA", "GRAVATINHA",
    "PALITO", "ONDA", "GEOMÉTRICO", "FOLHA", "CONCHA", "COROA", "SOL", "ZODÍACO", "PATINHA", "BAMBU",
]
STONES = ["", "", "ZIRCÔNIA", "ZIRCÔNIA CRISTAL", "PÉROLA", "CRISTAL", "MADREPÉROLA", "MICROZIRCÔNIAS",
          "ESMALTADO", "PEDRA FUSION", "OLHO DE GATO", "ZIRCÔNIA ESMERALDA", "ZIRCÔNIA RUBI"]
SIZES = ["", "", "", "2CM", "3CM", "4MM", "6MM", "8MM", "40CM", "45CM", "50CM", "60CM", "P", "M", "G"]
PLATINGS = ["FOLHEADO OURO 18K", "FOLHEADO OURO 18K", "FOLHEADO OURO 18K", "FOLHEADO RÓDIO",
            "FOLHEADO RÓDIO NEGRO", "FOLHEADO OURO ROSÊ", "PRATA 925", "BANHO OURO 18K 10 MILÉSIMOS"]
COLOURS = {"FOLHEADO OURO 18K": "DOURADO", "FOLHEADO RÓDIO": "PRATEADO", "FOLHEADO RÓDIO NEGRO": "RÓDIO NEGRO",
           "FOLHEADO OURO ROSÊ": "ROSÊ", "PRATA 925": "PRATEADO", "BANHO OURO 18K 10 MILÉSIMOS": "DOURADO"}
RAW = [  # (name, section, unit, cost in cents, supplier)
    ("LATÃO EM FIO {}MM", 8, "KG", 6400, 4), ("LATÃO EM CHAPA {}MM", 8, "KG", 5800, 4),
    ("COBRE EM FIO {}MM", 8, "KG", 7200, 4), ("SAL DE OURO 68,3% LOTE {}", 8, "KG", 29500000, 1),
    ("SOLUÇÃO DE RÓDIO 2G/L LOTE {}", 8, "L", 185000, 1), ("VERNIZ PROTETOR {}", 8, "L", 8900, 1),
    ("ZIRCÔNIA BRANCA REDONDA {}MM", 9, "UN", 12, 5), ("ZIRCÔNIA CRISTAL GOTA {}MM", 9, "UN", 35, 5),
    ("PÉROLA SINTÉTICA {}MM", 9, "UN", 28, 5), ("FECHO LAGOSTA {}MM", 20, "UN", 22, 4),
    ("TARRAXA DE BRINCO {}", 20, "PR", 9, 4), ("PINO DE BRINCO {}MM", 20, "UN", 5, 4),
    ("ARGOLINHA DE LIGAÇÃO {}MM", 20, "UN", 3, 4), ("CAIXA DE VELUDO {}", 10, "UN", 210, 6),
]
EXTRA_SECTIONS = [  # (code, name, department)
    (11, "ANÉIS DE FORMATURA", 1), (12, "ALIANÇAS", 1), (13, "BRINCOS INFANTIS", 1),
    (14, "GARGANTILHAS E CHOKERS", 1), (15, "BRACELETES", 1), (16, "PIERCINGS", 1),
    (17, "TERÇOS E ESCAPULÁRIOS", 1), (18, "ACESSÓRIOS DE CABELO", 1), (20, "FECHOS E PINOS", 2),
    (21, "CORRENTES BRUTAS", 2), (22, "MOSTRUÁRIOS E DISPLAYS", 3),
]
BRAND_WORDS = ["BELLA", "LUNA", "AURORA", "ESSENZA", "DIVINA", "PRIME", "GLAMOUR", "ROSA", "SOL", "MAR",
               "CRISTAL", "VIP", "CHARME", "ENCANTO", "DOURADA", "REAL", "NOBRE", "LUXO", "ÍRIS", "STELLA"]
FIRST_F = ["MARIA", "ANA", "FRANCISCA", "ANTÔNIA", "ADRIANA", "JULIANA", "MÁRCIA", "FERNANDA", "PATRÍCIA",
           "ALINE", "SANDRA", "CAMILA", "AMANDA", "BRUNA", "JÉSSICA", "LETÍCIA", "JÚLIA", "LUCIANA",
           "VANESSA", "MARIANA", "GABRIELA", "VERA", "KELLY", "SIMONE", "ROSÂNGELA", "CLÁUDIA", "RENATA"]
FIRST_M = ["JOSÉ", "JOÃO", "ANTÔNIO", "FRANCISCO", "CARLOS", "PAULO", "PEDRO", "LUCAS", "LUIZ", "MARCOS",
           "LUÍS", "GABRIEL", "RAFAEL", "DANIEL", "MARCELO", "BRUNO", "EDUARDO", "FELIPE", "RODRIGO"]
MIDDLE = ["APARECIDA", "CRISTINA", "HELENA", "REGINA", "PAULA", "LÚCIA", "CAROLINA", "BEATRIZ", "", "", ""]
SURNAMES = ["SILVA", "SANTOS", "OLIVEIRA", "SOUZA", "RODRIGUES", "FERREIRA", "ALVES", "PEREIRA", "LIMA",
            "GOMES", "COSTA", "RIBEIRO", "MARTINS", "CARVALHO", "ALMEIDA", "LOPES", "SOARES", "FERNANDES",
            "VIEIRA", "BARBOSA", "ROCHA", "DIAS", "NASCIMENTO", "ANDRADE", "MOREIRA", "NUNES", "MARQUES",
            "MACHADO", "MENDES", "FREITAS", "CARDOSO", "RAMOS", "GONÇALVES", "SANTANA", "TEIXEIRA"]
SHOP_WORDS = ["BRILHO", "ENCANTO", "CHARME", "RAINHA", "PRINCESA", "ESTRELA", "DIAMANTE", "PÉROLA", "LUA",
              "SOL", "FLOR", "BELEZA", "GLAMOUR", "DIVA", "MUSA", "CRISTAL", "OURO", "PRATA", "BIJU", "ARTE"]
SHOP_KIND = ["SEMIJOIAS", "ACESSÓRIOS", "BIJUTERIAS", "PRESENTES", "MODA", "BOUTIQUE", "JOIAS"]
SHOP_SUFFIX = ["LTDA", "LTDA", "ME", "EIRELI", "COMERCIO LTDA", "EPP"]
STREETS = ["Rua Boa Morte", "Rua Barão de Cascalho", "Avenida Campinas", "Rua Tiradentes", "Rua Sete de Setembro",
           "Rua Quinze de Novembro", "Avenida Brasil", "Rua São Pedro", "Rua Augusta", "Rua Oriente",
           "Rua Santa Cruz", "Avenida Paulista", "Rua das Flores", "Rua Dom Pedro II", "Rua Floriano Peixoto",
           "Avenida Getúlio Vargas", "Rua Marechal Deodoro", "Rua Duque de Caxias", "Rua Rui Barbosa"]
BAIRROS = ["Centro", "Vila Cláudia", "Jardim Europa", "Vila Cristóvam", "Brás", "Cerqueira César",
           "Jardim Santa Rita", "Parque Hipólito", "Vila São João", "Jardim América", "Vila Nova",
           "Boa Vista", "Jardim Primavera", "São José", "Santa Terezinha"]
DDD = {"SP": ["19", "11", "15", "16", "17", "18"], "RJ": ["21", "24"], "MG": ["31", "34", "35"],
       "PR": ["41", "43", "44"], "RS": ["51", "54"], "SC": ["47", "48"], "BA": ["71", "73", "75"],
       "PE": ["81", "87"], "CE": ["85", "88"], "GO": ["62", "64"], "DF": ["61"], "ES": ["27", "28"]}
TYPE_WEIGHTS = [("I", 55), ("E", 10), ("P", 8), ("O", 10), ("C", 5), ("R", 4), ("B", 3), ("M", 3), ("D", 2)]


def load_municipios():
    text = (SQL_DIR / "demo" / "03_municipios.sql").read_text(encoding="utf-8")
    rows = re.findall(r"\((\d{7}), \d+, '((?:[^']|'')*)', \d+, '([A-Z]{2})'", text)
    return [(int(i), n.replace("''", "'"), uf) for i, n, uf in rows]


# --------------------------------------------------------------------------
# The generator


class Generator:
    def __init__(self, args, scale):
        self.args = args
        self.scale = scale
        self.rng = random.Random(args.seed)
        self.today = args.today
        self.counts = {}

    def day(self, offset):
        return (self.today + dt.timedelta(days=offset)).isoformat()

    # ---- small lookup tables, as multi-row inserts ----------------------

    def lookups_sql(self):
        rng = self.rng
        out = ["SET NAMES utf8mb4;\n"]
        out.append(multi_insert("cadsecao", ["codsecao", "secao", "coddepto"], EXTRA_SECTIONS))
        brands = []
        seen = {"AURORA", "BELLA LUNA", "ESSENZA NOIVAS"}
        while len(brands) < 57:
            name = f"{rng.choice(BRAND_WORDS)} {rng.choice(BRAND_WORDS)}"
            a, b = name.split(" ")
            if a == b or name in seen:
                continue
            seen.add(name)
            brands.append((4 + len(brands), name))
        self.brand_count = 3 + len(brands)
        out.append(multi_insert("cadmarcas", ["codmarca", "marca"], brands))
        # Salespeople beyond the demo's five.
        funcs = []
        for code in range(6, 31):
            female = rng.random() < 0.6
            first = rng.choice(FIRST_F if female else FIRST_M)
            name = f"{first} {rng.choice(SURNAMES)} {rng.choice(SURNAMES)}"
            funcs.append((code, name, first, f"{rng.randint(1960, 2000)}-{rng.randint(1, 12):02d}-{rng.randint(1, 28):02d}",
                          "S", "S", "E" if rng.random() < 0.4 else "I", "N", 0))
        out.append(multi_insert("cadfunc", ["codfunc", "nome", "apelido", "dtnascimento", "Ativo", "recebecomissao",
                                            "tipovendedor", "especial", "comissaoespecial"], funcs))
        self.sellers = [2, 3] + list(range(6, 31))
        # Suppliers: 1-3 are workshops, 4-6 sell raw material, the rest goods.
        sups = []
        kinds = ["BANHO DE OURO E RÓDIO", "CRAVAÇÃO DE PEDRAS", "MONTAGEM E SOLDA", "LATÃO EM FIO E CHAPA",
                 "PEDRAS E PÉROLAS", "CAIXAS E SAQUINHOS"]
        for code in range(1, 41):
            words = f"{rng.choice(SHOP_WORDS)} {rng.choice(SURNAMES)}"
            name = f"{kinds[code - 1] if code <= 6 else 'FORNECEDORA'} {words} LTDA"
            uf = "SP"
            sups.append((code, name[:100], words, cnpj(30_000_000 + code * 7919), "417.000.000.11" + str(code % 10),
                         "40", rng.choice(STREETS), str(rng.randint(10, 3000)), "1", rng.choice(BAIRROS),
                         "LIMEIRA" if code <= 3 else "SAO PAULO", uf, f"13.{rng.randint(400, 499)}-{rng.randint(0, 999):03d}",
                         3526902 if code <= 3 else 3550308, 1058, f"(19)34{rng.randint(10, 99)}-{rng.randint(1000, 9999)}",
                         kinds[code - 1] if code <= 6 else "MERCADORIAS", "S", "S" if code <= 3 else "M"))
        out.append(multi_insert("cadfornec", ["codfornec", "fornecedor", "fantasia", "cgc", "ie", "TipoLogradouro",
                                              "endereco", "numero", "TipoBairro", "bairro", "cidade", "uf", "cep",
                                              "codmunicipio", "codpais", "tel1", "TipoMaterial", "Ativo",
                                              "Classificacao"], sups))
        self.counts["cadsecao (novas)"] = len(EXTRA_SECTIONS)
        self.counts["cadmarcas (novas)"] = len(brands)
        self.counts["cadfunc (novos)"] = len(funcs)
        self.counts["cadfornec"] = len(sups)
        return "".join(out)

    # ---- products ----------------------------------------------------------

    PRODUCT_COLUMNS = [
        "codprod", "descricao", "DescrResumida", "Referencia", "codfabricante", "ean13", "codsecao", "coddepto",
        "CodMarca", "CodModelo", "codgrade", "perfilprod", "codgenero", "NomenclaturaMercosul", "codfornec", "cor",
        "materiaprima", "revenda", "importado", "TipoFracionamento", "Excluido", "Veiculo", "foradelinha",
        "TabPreco", "Ouro", "ProducPropria", "CotrolIBAMA", "Calcados", "Separacao", "qtestoque", "quota",
        "estoqueminimo", "QtMinVenda", "MultiploVenda", "und", "UnCompra", "peso", "punit", "PrAtacado",
        "MenorPrAtacado", "vlmenorpreco", "pcompra", "pcusto", "percomis", "PerComissExt", "cst", "CSTPisSai",
        "CSTCofinsSai", "CFOPVenda", "CFOPEntrada", "TIPO_ITEM", "percdebicms", "percdebpiscofins", "percofins",
        "EndProd", "dtcadastro", "dtultcompra", "dtultvenda", "Situacao",
    ]

    def products(self, folder, loader):
        rng = self.rng
        total = self.scale["products"]
        f = TableFile(folder, "cadprod", self.PRODUCT_COLUMNS)
        w = f.write
        # Per product, what the orders need (index = codprod).
        self.kind = kind = [""] * (total + 1)
        self.retail = retail = [0] * (total + 1)
        self.wholesale = wholesale = [0] * (total + 1)
        self.cost = cost = [0] * (total + 1)
        self.commission = commission = [0] * (total + 1)  # percent ×10000
        self.unit = unit = [""] * (total + 1)
        self.multiple = multiple = [0] * (total + 1)
        self.minimum = minimum = [0] * (total + 1)
        self.deleted = deleted = bytearray(total + 1)
        finished, unfinished, raw = [], [], []
        ref_counter = {}
        bodies = {}  # description of unfinished pieces, so finished ones can name theirs
        accent_free = sem_acentos
        stock_n = 0
        for code in range(1, total + 1):
            r = rng.random()
            k = "N" if r < 0.80 else ("I" if r < 0.92 else "S")
            kind[code] = k
            created = self.day(-rng.randint(30, 2000))
            excl = "S" if rng.random() < 0.02 else "N"
            if excl == "S":
                deleted[code] = 1
            if k == "N":
                piece, sec, prefix, und, gender = PIECES[rng.randrange(len(PIECES))]
                style = STYLES[rng.randrange(len(STYLES))]
                stone = STONES[rng.randrange(len(STONES))]
                size = SIZES[rng.randrange(len(SIZES))]
                plating = PLATINGS[rng.randrange(len(PLATINGS))]
                if piece == "CAIXINHA PRESENTE":
                    desc = f"{piece} {rng.choice(['VELUDO', 'CARTONADA', 'ACRÍLICO', 'MDF'])} {rng.choice(['AZUL', 'PRETA', 'VERMELHA', 'ROSA', 'BRANCA'])}"
                    colour = None
                else:
                    desc = " ".join(p for p in (piece, style, stone, size, plating) if p)
                    colour = COLOURS[plating]
                n = ref_counter.get(prefix, 0) + 1
                ref_counter[prefix] = n
                ref = f"{prefix}-{n:06d}"
                ean = ean13(f"78912{code:07d}")
                base = 9 + int(390 * rng.random() ** 2)
                price = base * 100 + 90
                whole = max(490, (base // 2) * 100 + 90)
                pc = price * rng.randint(15, 30) // 100
                mult = 6 if rng.random() < 0.03 else (12 if rng.random() < 0.02 else 0)
                qmin = 3 if rng.random() < 0.03 else 0
                out_of_line = "S" if rng.random() < 0.03 else "N"
                qt = 0 if rng.random() < 0.05 else (-rng.randint(1, 5) if rng.random() < 0.02 else rng.randint(1, 500))
                fab = f"F{rng.randrange(1_000_000):06d}" if rng.random() < 0.2 else None
                brand = None if rng.random() < 0.1 else rng.randint(1, self.brand_count)
                retail[code], wholesale[code], cost[code] = price, whole, pc
                commission[code] = 50000 if rng.random() < 0.8 else 30000
                unit[code], multiple[code], minimum[code] = und, mult, qmin
                short = accent_free(desc)[:40]
                w(f"{code}\t{desc[:120]}\t{short}\t{ref}\t{nz(fab)}\t{ean}\t{sec}\t{1 if sec != 10 else 3}\t"
                  f"{nz(brand)}\t{rng.randint(1, 4)}\t{1 if sec in (1, 11, 12) else 2}\t{rng.randint(1, 2)}\t71\t71171900\t"
                  f"{N}\t{nz(colour)}\tN\tS\tN\tINTEIRO\t{excl}\tN\t{out_of_line}\tS\tN\tS\tN\tN\tN\t"
                  f"{qt}\t0\t{rng.randint(0, 50)}\t{qmin or N}\t{mult or N}\t{und}\t{und}\t0.004\t"
                  f"{money(price)}\t{money(whole)}\t{money(whole * 9 // 10)}\t{money(price * 9 // 10)}\t{N}\t{money(pc)}\t"
                  f"{dec4(commission[code])}\t8.0000\t00\t49\t49\t5101\t1101\t04\t18.0000\t0.6500\t3.0000\t"
                  f"{chr(65 + sec % 8)}{sec}-{rng.randint(1, 99):02d}\t{created}\t{self.day(-rng.randint(1, 60))}\t"
                  f"{self.day(-rng.randint(0, 30))}\tDISPONIVEL\n")
                finished.append(code)
                if qt > 0:
                    stock_n += 1
            elif k == "I":
                piece, sec, prefix, und, gender = PIECES[rng.randrange(len(PIECES) - 1)]
                style = STYLES[rng.randrange(len(STYLES))]
                r2 = rng.random()
                if r2 < 0.1:
                    desc = f"BANHO OURO 18K {rng.choice([3, 5, 7, 10])} MILÉSIMOS (UNIDADE) {piece}"
                    sec2, unit_ = 7, "UN"
                else:
                    desc = f"{piece} {style} {'BRUTA' if gender == 'f' else 'BRUTO'}"
                    sec2, unit_ = (21 if piece in ("CORRENTE", "GARGANTILHA", "CHOKER") else 7), "UN"
                n = ref_counter.get("PB", 0) + 1
                ref_counter["PB"] = n
                pc = rng.randint(40, 600)
                qt = rng.randint(0, 800)
                cost[code], unit[code] = pc, unit_
                w(f"{code}\t{desc[:120]}\t{accent_free(desc)[:40]}\tPB-{n:06d}\t{N}\t{N}\t{sec2}\t2\t{N}\t{N}\t"
                  f"{N}\t{rng.randint(1, 2)}\t74\t74082100\t{N}\t{N}\tI\tC\tN\tINTEIRO\t{excl}\tN\tN\tS\tN\tS\tN\tN\tN\t"
                  f"{qt}\t{qt}\t{rng.randint(0, 80)}\t{N}\t{N}\t{unit_}\t{unit_}\t0.003\t{N}\t{N}\t{N}\t{N}\t{N}\t{money(pc)}\t"
                  f"{N}\t{N}\t00\t49\t49\t5101\t1101\t03\t18.0000\t0.6500\t3.0000\tPROD-{rng.randint(1, 20):02d}\t"
                  f"{created}\t{self.day(-rng.randint(1, 60))}\t{N}\tDISPONIVEL\n")
                unfinished.append(code)
            else:
                name, sec, und, pc, sup = RAW[rng.randrange(len(RAW))]
                desc = name.format(rng.choice(["0,5", "0,8", "1,0", "1,2", "1,5", "2", "3", "4", "5", "6", "8", "10"])
                                   if "{}MM" in name else rng.randint(100, 9999))
                n = ref_counter.get("MP", 0) + 1
                ref_counter["MP"] = n
                ean = ean13(f"78913{code:07d}") if rng.random() < 0.3 else None
                qt = rng.randint(0, 5000)
                cost[code], unit[code] = pc, und
                w(f"{code}\t{desc[:120]}\t{accent_free(desc)[:40]}\tMP-{n:06d}\tMP-{rng.randrange(100000):05d}\t{nz(ean)}\t"
                  f"{sec}\t2\t{N}\t{N}\t{N}\t{N}\t74\t74082100\t{sup}\t{N}\tS\tC\tN\tINTEIRO\t{excl}\tN\tN\tS\tN\tN\tN\tN\tN\t"
                  f"{qt}\t{qt}\t{rng.randint(0, 500)}\t{N}\t{N}\t{und}\t{und}\t1.0\t{N}\t{N}\t{N}\t{N}\t{money(pc)}\t{money(pc)}\t"
                  f"{N}\t{N}\t00\t49\t49\t5101\t1101\t01\t18.0000\t0.6500\t3.0000\tALMOX-{rng.randint(1, 30):02d}\t"
                  f"{created}\t{self.day(-rng.randint(1, 60))}\t{N}\tDISPONIVEL\n")
                raw.append(code)
            f.rows += 1
        loader.submit(f)
        self.finished, self.unfinished, self.raw = finished, unfinished, raw
        self.counts["cadprod"] = f.rows
        self.counts["  acabados (N)"] = len(finished)
        self.counts["  inacabados (I)"] = len(unfinished)
        self.counts["  matérias-primas (S)"] = len(raw)

    def catalogue_extras(self, folder, loader):
        rng = self.rng
        finished, unfinished, raw = self.finished, self.unfinished, self.raw
        # Compositions: finished <- unfinished <- raw.
        f = TableFile(folder, "cadmaterial", ["codprod", "codprodi", "qt"])
        for code in finished:
            if rng.random() < 0.1 or not unfinished:
                continue
            for codi in set(rng.choice(unfinished) for _ in range(rng.randint(1, 3))):
                f.write(f"{code}\t{codi}\t{rng.randint(1, 4)}\n")
                f.rows += 1
        loader.submit(f)
        self.counts["cadmaterial"] = f.rows
        f = TableFile(folder, "cadmaterialprodi", ["codprodi", "codmateriaprima", "qt"])
        for codi in unfinished:
            if not raw:
                break
            for codr in set(rng.choice(raw) for _ in range(rng.randint(1, 3))):
                f.write(f"{codi}\t{codr}\t{rng.choice(['0.003', '0.0015', '0.005', '1', '2', '6', '0.00006'])}\n")
                f.rows += 1
        loader.submit(f)
        self.counts["cadmaterialprodi"] = f.rows
        # Quantity tiers: 10 % of the finished products.
        self.tiers = {}
        f = TableFile(folder, "precoqtde", ["codprod", "qtde", "preco"])
        for code in finished:
            if rng.random() < 0.1:
                p = self.retail[code]
                t = [(10, p * 90 // 100), (50, p * 80 // 100)]
                self.tiers[code] = t
                for q, price in t:
                    f.write(f"{code}\t{q}\t{money(price)}\n")
                    f.rows += 1
        loader.submit(f)
        self.counts["precoqtde"] = f.rows
        # Promotions: most running, some expired.
        self.promo = {}  # codprod -> (price, first day offset) of a running promotion
        n_promos = max(2, len(finished) // 800)
        promos, items = [], []
        for pid in range(1, n_promos + 1):
            running = rng.random() < 0.7
            if running:
                start, end = -rng.randint(1, 700), rng.randint(10, 365)
            else:
                end = -rng.randint(1, 700)
                start = end - rng.randint(10, 60)
            promos.append((pid, f"PROMOÇÃO {rng.choice(STYLES)} {pid}", self.day(start), self.day(end)))
            for code in rng.sample(finished, min(len(finished), rng.randint(10, 40))):
                price = self.retail[code] * 80 // 100
                items.append((pid, code, money(price)))
                if running and code not in self.promo:
                    self.promo[code] = (price, start)
        f = TableFile(folder, "cadpromocao", ["CodPromocao", "descricao", "DtInicio", "DtFim"])
        for p in promos:
            f.write("\t".join(map(str, p)) + "\n")
            f.rows += 1
        loader.submit(f)
        self.counts["cadpromocao"] = f.rows
        f = TableFile(folder, "cadpromocaoitens", ["CodPromocao", "CodProd", "Preco"])
        for p in items:
            f.write("\t".join(map(str, p)) + "\n")
            f.rows += 1
        loader.submit(f)
        self.counts["cadpromocaoitens"] = f.rows
        # Combos of 2-4 finished products.
        n_combos = max(2, len(finished) // 1600)
        f = TableFile(folder, "cadprodcombo", ["codigoid", "descricao"])
        combo_items = []
        for cid in range(1, n_combos + 1):
            f.write(f"{cid}\tKIT {rng.choice(['PRESENTE', 'NOIVA', 'DIA DAS MÃES', 'NATAL', 'FORMATURA', 'AMIGA'])} {cid}\n")
            f.rows += 1
            for code in rng.sample(finished, min(len(finished), rng.randint(2, 4))):
                combo_items.append(f"{cid}\t{code}\t{rng.randint(1, 2)}\t{'S' if rng.random() < 0.7 else 'N'}\n")
        loader.submit(f)
        self.counts["cadprodcombo"] = f.rows
        f = TableFile(folder, "cadprodcomboitem", ["comboid", "codprod", "Qtde", "vendeisolado"])
        for line in combo_items:
            f.write(line)
            f.rows += 1
        loader.submit(f)
        self.counts["cadprodcomboitem"] = f.rows

    # ---- customers ---------------------------------------------------------

    CUSTOMER_COLUMNS = [
        "codcli", "cliente", "fantasia", "Apelido", "tipofj", "cnpj", "cpf", "ie", "rg", "orgexp", "dtnascimento",
        "DtFundacao", "TipoLogradouro", "endereco", "numero", "complemento", "bairro", "cidade", "uf", "cep",
        "codmunicipio", "codpais", "pais", "tel1", "tel2", "OpTel1", "contato", "email", "CodFunc", "codregiao",
        "CodRamo", "CodFilial", "codmoeda", "tipovenda", "revenda", "Prazo", "ContaCorrente", "limcred",
        "periodicidade", "dtultvisita", "Bloqueado", "Analise", "HabilitadoNF", "ClienteExterior", "importado",
        "FORNECEDOR", "programadepontos", "TpFrete", "CredICMS", "PredioProprio", "dtcadastro", "dtultalteracao",
        "usuario", "usualteracao", "codusuario", "obs", "pktemp",
    ]

    def customers(self, folder, loader):
        rng = self.rng
        total = self.scale["customers"]
        municipios = load_municipios()
        sp = [m for m in municipios if m[2] == "SP"]
        f = TableFile(folder, "cadcliente", self.CUSTOMER_COLUMNS)
        w = f.write
        self.cust_retail = cust_retail = bytearray(total + 1)  # 1 = retail (V), 0 = wholesale (A)
        self.cust_branch = cust_branch = bytearray(total + 1)
        self.cust_seller = cust_seller = [0] * (total + 1)
        self.cust_blocked = blocked_list = []
        old = self.day(-800)
        w(f"1\tCONSUMIDOR FINAL\tCONSUMIDOR FINAL\t{N}\tF\t{N}\t{N}\t{N}\t{N}\t{N}\t{N}\t{N}\t40\tRua Barão de Cascalho\t"
          f"1250\t{N}\tCentro\tLIMEIRA\tSP\t13.480-048\t3526902\t1058\tBRASIL\t{N}\t{N}\t{N}\t{N}\t{N}\t1\t{N}\t{N}\t1\t1\t"
          f"V\tN\t30\tN\t0.0000\t30\t{N}\tN\tBOM\tS\tN\tN\tN\tN\t{N}\tN\tN\t{old}\t{old}\tADMIN\tADMIN\t1\t"
          f"Cliente padrão para vendas de balcão.\t1\n")
        cust_retail[1], cust_branch[1], cust_seller[1] = 1, 1, 2
        f.rows = 1
        accent_free = sem_acentos
        for code in range(2, total + 1):
            person = rng.random() < 0.65
            mun = rng.choice(sp) if rng.random() < 0.7 else rng.choice(municipios)
            uf = mun[2]
            ddd = rng.choice(DDD.get(uf, ["11"]))
            tel1 = f"({ddd})9{rng.randint(6000, 9999)}-{rng.randint(0, 9999):04d}"
            tel2 = f"({ddd})3{rng.randint(200, 999)}-{rng.randint(0, 9999):04d}" if rng.random() < 0.3 else None
            created = self.day(-rng.randint(30, 2500))
            blocked = "S" if rng.random() < 0.03 else "N"
            if blocked == "S":
                blocked_list.append(code)
            branch = 1 if rng.random() < 0.7 else 2
            seller = rng.choice(self.sellers)
            if person:
                female = rng.random() < 0.8
                first = rng.choice(FIRST_F if female else FIRST_M)
                middle = rng.choice(MIDDLE) if female else ""
                name = " ".join(p for p in (first, middle, rng.choice(SURNAMES), rng.choice(SURNAMES)) if p)
                retail = rng.random() < 0.85
                doc = cpf((code * 104_729 + 12_345_678) % 1_000_000_000)
                w(f"{code}\t{name}\t{N}\t{first}\tF\t{N}\t{doc}\t{N}\t{rng.randint(10, 60)}.{rng.randint(100, 999)}."
                  f"{rng.randint(100, 999)}-{rng.randint(0, 9)}\tSSP/{uf}\t{rng.randint(1950, 2004)}-{rng.randint(1, 12):02d}-"
                  f"{rng.randint(1, 28):02d}\t{N}\t")
                fantasia = None
                contact = None
                email = f"{accent_free(first).lower()}.{code}@gmail.com"
            else:
                word = f"{rng.choice(SHOP_WORDS)} {rng.choice(['DE', 'DA', 'DO'])} {rng.choice(SHOP_WORDS)}"
                name = f"{rng.choice(SHOP_KIND)} {word} {rng.choice(SHOP_SUFFIX)}"
                fantasia = word
                retail = rng.random() < 0.2
                doc = cnpj((code * 7_919 + 10_000_000) % 100_000_000)
                w(f"{code}\t{name[:100]}\t{fantasia}\t{N}\tJ\t{doc}\t{N}\t{rng.randint(100, 999)}.{rng.randint(100, 999)}."
                  f"{rng.randint(100, 999)}.{rng.randint(100, 999)}\t{N}\t{N}\t{N}\t"
                  f"{rng.randint(1990, 2022)}-{rng.randint(1, 12):02d}-{rng.randint(1, 28):02d}\t")
                contact = rng.choice(FIRST_F)
                email = f"compras.{code}@{accent_free(word.split(' ')[0]).lower()}.com.br"
            limit = 0 if rng.random() < 0.2 else rng.choice([300, 500, 800, 1500, 3000, 5000, 10000]) * 10000
            w(f"{rng.choice(['40', '35', '40', '2'])}\t{rng.choice(STREETS)}\t{rng.randint(1, 3500)}\t"
              f"{rng.choice(['Casa 2', 'Apto 31', 'Loja 3', 'Sala 4']) if rng.random() < 0.3 else N}\t{rng.choice(BAIRROS)}\t"
              f"{accent_free(mun[1]).upper()}\t{uf}\t{rng.randint(10, 99)}.{rng.randint(100, 999)}-{rng.randint(0, 999):03d}\t"
              f"{mun[0]}\t1058\tBRASIL\t{tel1}\t{nz(tel2)}\t{rng.choice(['VIVO', 'TIM', 'CLARO', 'OI'])}\t{nz(contact)}\t"
              f"{email}\t{seller}\t{rng.randint(1, 5)}\t{rng.randint(1, 5)}\t{branch}\t{rng.randint(1, 7)}\t"
              f"{'V' if retail else 'A'}\t{'N' if retail else 'S'}\t30\tN\t{dec4(limit)}\t30\t{self.day(-rng.randint(0, 200))}\t"
              f"{blocked}\t{rng.choice(['BOM', 'ÓTIMO', 'REGULAR', 'RUIM'])}\tS\tN\tN\tN\t{'S' if rng.random() < 0.2 else 'N'}\t"
              f"{'CIF' if not retail else N}\tN\tN\t{created}\t{created}\tADMIN\tADMIN\t1\t"
              f"{'Bloqueado pela gerência.' if blocked == 'S' else N}\t{code}\n")
            cust_retail[code] = 1 if retail else 0
            cust_branch[code] = branch
            cust_seller[code] = seller
            f.rows += 1
        loader.submit(f)
        self.counts["cadcliente"] = f.rows
        self.counts["  bloqueados"] = len(blocked_list)

    # ---- orders, items, receivables, stock statement, branch history ------

    ORDER_COLUMNS = [
        "numped", "IpMaquina", "codcli", "cliente", "codfunc", "codusur", "usuariodig", "codfilial", "tipopedido",
        "dtpedido", "hrpedido", "dtprevisao", "dtfatura", "faturado", "liberado", "Estatistica", "CodForma",
        "codmoeda", "ModFrete", "vltotal", "vldesconto", "vlliquido", "vlorigin", "vlcusto", "vlcomissao",
        "VLPCUSTOVENDA", "VLPCUSTOVENDAREAL", "percdesconto", "PercComiss", "perlucro", "perlucroreal", "pontos",
        "indice", "lote",
    ]
    ITEM_COLUMNS = [
        "coditem", "numped", "codcli", "codprod", "codfunc", "qt", "punit", "ptabela", "pcusto", "vlorigin",
        "vldesc", "vlliq", "vllucro", "VLLUCROREAL", "perlucro", "perlucroreal", "vlcomissao", "vlcusto",
        "Estatistica", "promocao", "combo", "dtpedido", "xUND",
    ]
    STATEMENT_COLUMNS = ["id", "codprod", "qt", "numped", "codusur", "usuario", "dtmov", "hora", "Tipo", "codcli"]
    HISTORY_COLUMNS = ["codestoque", "codfilial", "codprod", "numped", "codnfentrada", "codcli", "qt", "punit",
                       "pcusto", "vldesconto", "Tipo", "historico", "usuario", "codusur", "dtestoque", "hrestoque"]
    RECEIVABLE_COLUMNS = ["codrec", "numped", "codcli", "codfunc", "codvendedor", "parcela", "vlliq", "vlorigin",
                          "dtfaturamento", "dtvencimento", "dtquitacao", "acertado", "moeda", "moedaorig", "avulso"]

    def orders(self, folder, loader):
        rng = self.rng
        target = self.scale["items"]
        n_big = self.scale["big_orders"]
        finished = [c for c in self.finished if not self.deleted[c]]
        nf = len(finished)
        n_cust = self.scale["customers"]
        blocked = set(self.cust_blocked)
        # Order sizes: mostly small, a few of exactly 1,000 items.
        sizes = []
        left = target - n_big * BIG_ORDER_ITEMS
        while left > 0:
            s = min(left, 1 + min(59, int(rng.expovariate(1 / 9))))
            sizes.append(s)
            left -= s
        for i in range(n_big):
            sizes.insert((i + 1) * len(sizes) // (n_big + 1), BIG_ORDER_ITEMS)
        n_orders = len(sizes)
        span = 730
        first_day = -span
        days = [self.day(first_day + d) for d in range(span + 1)]
        types = [t for t, wgt in TYPE_WEIGHTS for _ in range(wgt)]
        users = {1: [(1, "ADMIN"), (2, "VENDEDOR"), (2, "VENDEDOR")], 2: [(4, "CAIXA"), (4, "CAIXA"), (1, "ADMIN")]}
        ips = ["192168001010", "192168001011", "192168001012", "192168002020", "192168002021"]
        consumer_names = [f"{rng.choice(FIRST_F)} {rng.choice(SURNAMES)}" for _ in range(200)]

        fo = TableFile(folder, "pedido", self.ORDER_COLUMNS)
        fi = TableFile(folder, "pedidoitens", self.ITEM_COLUMNS)
        fx = TableFile(folder, "extratoitens", self.STATEMENT_COLUMNS)
        fh = TableFile(folder, "estoquefilial", self.HISTORY_COLUMNS)
        fr = TableFile(folder, "contasreceber", self.RECEIVABLE_COLUMNS)
        wo, wi, wx, wh, wr = fo.write, fi.write, fx.write, fh.write, fr.write
        total_products = self.scale["products"]
        moved = [None, [0] * (total_products + 1), [0] * (total_products + 1)]  # net quantity out, per branch
        retail_p, whole_p, cost_p, comm_p = self.retail, self.wholesale, self.cost, self.commission
        unit_p, mult_p, min_p, tiers, promo = self.unit, self.multiple, self.minimum, self.tiers, self.promo
        cust_retail, cust_branch, cust_seller = self.cust_retail, self.cust_branch, self.cust_seller
        coditem = 0
        codrec = 0
        codestoque = 0
        big_orders = []
        uniform = rng.random
        for numped in range(1, n_orders + 1):
            size = sizes[numped - 1]
            d = numped * span // n_orders
            date = days[d]
            day_offset = first_day + d
            hour = f"{rng.randint(8, 18):02d}:{rng.randint(0, 59):02d}:{rng.randint(0, 59):02d}"
            if size == BIG_ORDER_ITEMS:
                codcli = 2 + rng.randrange(n_cust - 1)
                while codcli in blocked or cust_retail[codcli]:
                    codcli = 2 + rng.randrange(n_cust - 1)
                tipo = "I"
                big_orders.append(numped)
                chosen = rng.sample(finished, min(size, nf))
            else:
                if uniform() < 0.12:
                    codcli = 1
                else:
                    codcli = 2 + int((n_cust - 1) * uniform() ** 1.5)
                    if codcli in blocked:
                        codcli = 1
                tipo = types[int(uniform() * 100)]
                chosen = set()
                while len(chosen) < size:
                    chosen.add(finished[int(nf * uniform() ** 2.5)])
            retail = cust_retail[codcli]
            branch = cust_branch[codcli]
            seller = cust_seller[codcli]
            codusur, login = users[branch][int(uniform() * 3)]
            stat = "N" if tipo == "O" else "S"
            sign = 1 if tipo == "D" else -1  # a return brings the goods back
            branch_moved = moved[branch]
            s_qt = s_liq = s_cost = s_comm = s_pcv = s_pcvr = s_promo = 0
            for codprod in chosen:
                coditem += 1
                if retail:
                    qt = 1 if uniform() < 0.7 else (2 if uniform() < 0.6 else 3)
                    table_price = retail_p[codprod]
                else:
                    qt = 1 + int(23 * uniform() ** 2)
                    table_price = whole_p[codprod]
                m = mult_p[codprod]
                if m:
                    qt = max(m, (qt + m // 2) // m * m)
                if min_p[codprod] and qt < min_p[codprod]:
                    qt = min_p[codprod]
                price = table_price
                on_promo = "N"
                p = promo.get(codprod)
                if p and p[1] <= day_offset and p[0] < price:
                    price, on_promo = p[0], "S"
                    s_promo += price * qt
                else:
                    t = tiers.get(codprod)
                    if t and retail:
                        for q, tp in t:
                            if qt >= q:
                                price = tp
                    if uniform() < 0.05:
                        price = price * 95 // 100
                pc = cost_p[codprod]
                total = price * qt
                comm = div_round(total * comm_p[codprod], 1_000_000)  # percent ×10000 → cents
                unit_cost = pc * 10000 + div_round(price * comm_p[codprod], 100)  # cents ×10000
                profit = div_round(total * 10000 - qt * unit_cost, 10000)
                profit_pct = div_round(price * 10000 - unit_cost, price)  # percent ×100
                real_profit = total - qt * pc
                real_pct = div_round((price - pc) * 10000, price)
                cost_line = qt * pc
                wi(f"{coditem}\t{numped}\t{codcli}\t{codprod}\t{seller}\t{qt}\t{money(price)}\t{money(table_price)}\t"
                   f"{money(pc)}\t{money(total)}\t{money(table_price - price)}\t{money(total)}\t{money(profit)}\t"
                   f"{money(real_profit)}\t{money(profit_pct)}\t{money(real_pct)}\t{money(comm)}\t{money(cost_line)}\t"
                   f"{stat}\t{on_promo}\tN\t{date}\t{unit_p[codprod]}\n")
                wx(f"{coditem}\t{codprod}\t{sign * qt}\t{numped}\t{codusur}\t{login}\t{date}\t{hour}\tPV\t{codcli}\n")
                codestoque += 1
                wh(f"{codestoque}\t{branch}\t{codprod}\t{numped}\t{N}\t{codcli}\t{sign * qt}\t{money(price)}\t{money(pc)}\t"
                   f"{money(table_price - price)}\tS\tREFERENTE AO PEDIDO: {numped}\t{login}\t{codusur}\t{date}\t{hour}\n")
                branch_moved[codprod] -= sign * qt
                s_qt += qt
                s_liq += total
                s_cost += cost_line
                s_comm += comm
                s_pcv += total - profit
                s_pcvr += pc * qt
            # Totals as the sales screen writes them after each change. The
            # cost with taxes is the sum of line total minus line profit, as
            # in the demo orders (vllucro is a line amount, not a unit one).
            discount = 0
            pct_discount = 0
            if tipo != "O" and uniform() < 0.15:
                pct = rng.choice([2, 3, 5, 10])
                discount = div_round(s_liq * pct, 100)
                base = s_liq - s_promo
                pct_discount = div_round(discount * 10000, base) if base > 0 else 0  # ×100
            net = s_liq - discount
            perlucro = div_round((s_liq - s_pcv) * 100_000, s_liq) if s_liq else 0  # ×1000
            comm_pct = div_round(s_comm * 1_000_000, net) if net else 0  # ×10000
            real_pct = div_round((net - s_pcvr) * 1_000_000, net) if net else 0  # ×10000
            forma = 1 if retail else rng.choice([1, 2, 3, 4])
            moeda = rng.choice([1, 3, 4, 5]) if forma == 1 else 2
            invoiced = tipo in ("I", "E") and day_offset < -1
            name = consumer_names[numped % 200] if codcli == 1 else N
            points = (net // 100) if retail and tipo == "I" else 0
            wo(f"{numped}\t{ips[numped % 5]}\t{codcli}\t{name}\t{seller}\t{codusur}\t{login}\t{branch}\t{tipo}\t{date}\t"
               f"{hour}\t{self.day(day_offset + 7)}\t{date if invoiced else N}\t{'S' if invoiced else 'N'}\tS\t{stat}\t"
               f"{forma}\t{moeda}\tCIF\t{money(s_liq)}\t{money(discount)}\t{money(net)}\t{money(net)}\t{money(s_cost)}\t"
               f"{money(s_comm)}\t{money(s_pcv)}\t{money(s_pcvr)}\t{money(pct_discount)}\t{dec4(comm_pct)}\t"
               f"{dec4(perlucro * 10)}\t"
               f"{dec4(real_pct)}\t{points}\t100\t0\n")
            if tipo == "I" and net > 0:
                parts = {1: 1, 2: 1, 3: 2, 4: 3}[forma]
                each = net // parts
                for k in range(parts):
                    codrec += 1
                    value = each if k < parts - 1 else net - each * (parts - 1)
                    due = day_offset + (0 if forma == 1 else 30 * (k + 1))
                    paid = due < -5 and uniform() < 0.92 or forma == 1
                    parcela = "0" if forma == 1 else f"{k + 1}/{parts}"
                    wr(f"{codrec}\t{numped}\t{codcli}\t{seller}\t{seller}\t{parcela}\t{money(value)}\t{money(value)}\t"
                       f"{date}\t{self.day(due)}\t{self.day(min(due + rng.randint(0, 5), 0)) if paid else N}\t"
                       f"{'S' if paid else 'N'}\t{moeda}\t{moeda}\tN\n")
        fo.rows, fi.rows, fx.rows, fr.rows = n_orders, coditem, coditem, codrec
        for f in (fo, fi, fx, fr):
            loader.submit(f)
        self.counts["pedido"] = n_orders
        self.counts["pedidoitens"] = coditem
        self.counts["extratoitens"] = coditem
        self.counts["contasreceber"] = codrec
        self.big_orders = big_orders
        self.moved = moved
        self.history = (fh, codestoque)

    def branch_stock(self, folder, loader):
        """Each branch's stock row, and the opening entry that makes its history add up to it."""
        rng = self.rng
        fh, codestoque = self.history
        wh = fh.write
        fe = TableFile(folder, "estoquef", ["codprod", "codfilial", "qt", "prunit", "menorpreco"])
        we = fe.write
        opening = self.day(-731)
        busiest = (0, 0, 0)  # (rows moved, codprod, branch)
        moved = self.moved
        kind = self.kind
        for codprod in range(1, self.scale["products"] + 1):
            branches = (1, 2) if kind[codprod] == "N" else (1,)
            for b in branches:
                out = moved[b][codprod]
                r = rng.random()
                final = 0 if r < 0.05 else (-rng.randint(1, 5) if r < 0.07 else rng.randint(1, 300))
                special = b == 2 and rng.random() < 0.01
                prunit = money(self.retail[codprod] * 105 // 100) if special else N
                low = money(self.retail[codprod] * 95 // 100) if special else N
                we(f"{codprod}\t{b}\t{final}\t{prunit}\t{low}\n")
                fe.rows += 1
                entry = final + out
                if entry:
                    codestoque += 1
                    wh(f"{codestoque}\t{b}\t{codprod}\t{N}\t{100000 + codprod}\t{N}\t{entry}\t"
                       f"{money(self.retail[codprod])}\t{money(self.cost[codprod])}\t0.00\tE\t"
                       f"{'ESTOQUE INICIAL' if entry > 0 else 'AJUSTE DE INVENTÁRIO'}\tESTOQUE\t3\t{opening}\t08:00:00\n")
        fh.rows = codestoque
        loader.submit(fe)
        loader.submit(fh)
        self.counts["estoquef"] = fe.rows
        self.counts["estoquefilial"] = fh.rows

    def busiest_product(self, server, database):
        row = server.sql("SELECT codprod, codfilial, COUNT(*) n FROM estoquefilial GROUP BY codprod, codfilial "
                         "ORDER BY n DESC, codprod LIMIT 1", database).split()
        return row


# --------------------------------------------------------------------------

# What the generated rows promise each other; --check counts the rows that
# break each promise (a benchmark that writes must leave them all at zero).
CHECKS = [
    ("pedidos cujos totais diferem dos itens",
     "SELECT COUNT(*) FROM pedido p JOIN (SELECT numped, SUM(vlliq) s, SUM(vlcusto) c, SUM(vlcomissao) cm, "
     "SUM(qt*punit-vllucro) pcv, SUM(pcusto*qt) pcvr FROM pedidoitens GROUP BY numped) i USING (numped) "
     "WHERE p.vltotal<>i.s OR p.vlcusto<>i.c OR p.vlcomissao<>i.cm OR p.VLPCUSTOVENDA<>i.pcv "
     "OR p.VLPCUSTOVENDAREAL<>i.pcvr OR p.vlliquido<>p.vltotal-p.vldesconto"),
    ("pedidos sem itens", "SELECT COUNT(*) FROM pedido p WHERE NOT EXISTS "
     "(SELECT 1 FROM pedidoitens i WHERE i.numped=p.numped)"),
    ("estoques de filial diferentes do histórico",
     "SELECT COUNT(*) FROM estoquef e LEFT JOIN (SELECT codprod, codfilial, SUM(qt) s FROM estoquefilial "
     "GROUP BY codprod, codfilial) h USING (codprod, codfilial) WHERE e.qt<>IFNULL(h.s,0)"),
    ("pedidos internos cujas contas a receber diferem do líquido",
     "SELECT COUNT(*) FROM pedido p LEFT JOIN (SELECT numped, SUM(vlorigin) s FROM contasreceber GROUP BY numped) r "
     "USING (numped) WHERE p.tipopedido='I' AND p.vlliquido>0 AND IFNULL(r.s,0)<>p.vlliquido"),
    ("itens sem movimento no extrato", "SELECT COUNT(*) FROM pedidoitens i LEFT JOIN extratoitens x ON x.id=i.coditem "
     "WHERE x.id IS NULL OR x.codprod<>i.codprod OR ABS(x.qt)<>i.qt"),
    ("códigos de barras repetidos", "SELECT COUNT(ean13)-COUNT(DISTINCT ean13) FROM cadprod"),
    ("referências repetidas", "SELECT COUNT(Referencia)-COUNT(DISTINCT Referencia) FROM cadprod"),
]


def check(server, database):
    bad = 0
    for label, sql in CHECKS:
        n = int(server.sql(sql, database).strip() or 0)
        bad += n
        print(f"{label:<62}{n:>8}")
    if bad:
        raise SystemExit(f"generate: {database} não está consistente")
    print(f"generate: {database} consistente.")


def schema_fingerprint():
    """The schema files' digest: a database made with other tables or indexes
    is made again, so that its timings are those of the current schema."""
    h = hashlib.sha256()
    for f in sorted((SQL_DIR / "schema").glob("*.sql")):
        h.update(f.name.encode() + b"\0" + f.read_bytes())
    return h.hexdigest()[:16]


def main():
    ap = argparse.ArgumentParser(description="Gera um banco de dados de benchmark do Tressolas.")
    ap.add_argument("--scale", choices=sorted(SCALES), default="tiny")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--database", help="nome do banco (padrão: bench_<escala>)")
    ap.add_argument("--today", help="dia de referência das datas, AAAA-MM-DD (padrão: hoje)")
    ap.add_argument("--force", action="store_true", help="apaga e gera de novo mesmo que já exista")
    ap.add_argument("--keep-files", action="store_true", help="mantém os arquivos .tsv (para inspeção)")
    ap.add_argument("--check", action="store_true", help="só confere a consistência de um banco já gerado")
    args = ap.parse_args()
    database = args.database or f"bench_{args.scale}"
    if not re.fullmatch(r"[A-Za-z0-9_]+", database):
        raise SystemExit(f"generate: nome de banco inválido: {database}")
    if args.check:
        check(Server(), database)
        return
    args.today_given = bool(args.today)
    args.today = dt.date.fromisoformat(args.today) if args.today else dt.date.today()
    scale = SCALES[args.scale]
    server = Server()
    started = time.monotonic()

    wanted = {"scale": args.scale, "seed": str(args.seed), "today": args.today.isoformat(),
              "version": GENERATOR_VERSION, "schema": schema_fingerprint(), "status": "complete"}
    exists = server.sql(f"SELECT COUNT(*) FROM information_schema.schemata WHERE schema_name='{database}'").strip() == "1"
    if exists:
        has_meta = server.sql("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema='"
                              f"{database}' AND table_name='bench_meta'").strip() == "1"
        meta = {}
        if has_meta:
            for line in server.sql("SELECT name, value FROM bench_meta", database).splitlines():
                k, _, v = line.partition("\t")
                meta[k] = v
        # The day only shifts the dates: a database of another day is reused
        # unless a day was asked for.
        same = [k for k in wanted if k != "today" or args.today_given]
        if not args.force and all(meta.get(k) == wanted[k] for k in same):
            print(f"generate: {database} já contém a escala {args.scale} (semente {args.seed}, dia {meta.get('today')}); "
                  "nada a fazer.")
            return
        if not has_meta and not args.force:
            raise SystemExit(f"generate: o banco {database} já existe e não foi feito por este gerador; "
                             "use --force para apagá-lo.")
        print(f"generate: apagando {database} para gerar de novo.")
        server.sql(f"DROP DATABASE `{database}`")

    env = dict(os.environ)
    r = subprocess.run([str(ROOT / "scripts" / "db"), "create", database], env=env, capture_output=True, text=True)
    if r.returncode != 0:
        raise SystemExit(f"generate: scripts/db create falhou:\n{r.stdout}{r.stderr}")
    # Marked as this generator's from the start, so that an interrupted run
    # is recognised and made again.
    loading = dict(wanted, status="loading")
    server.sql("CREATE TABLE bench_meta (name varchar(40) NOT NULL PRIMARY KEY, value varchar(255)) "
               "ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;\n" +
               multi_insert("bench_meta", ["name", "value"], sorted(loading.items())), database)
    for name in ("01_organisation.sql", "02_lookups.sql", "03_municipios.sql"):
        server.script(SQL_DIR / "demo" / name, database)
    t_schema = time.monotonic() - started

    # A terminated run still kills its loads and removes its files.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    folder = tempfile.mkdtemp(prefix=f"tressolas-{database}-")
    os.chmod(folder, 0o755)
    loader = Loader(server, database, folder, args.keep_files)
    gen = Generator(args, scale)
    try:
        server.sql(gen.lookups_sql(), database)
        gen.products(folder, loader)
        gen.catalogue_extras(folder, loader)
        gen.customers(folder, loader)
        gen.orders(folder, loader)
        gen.branch_stock(folder, loader)
        t_written = time.monotonic() - started
        loader.finish()
    except BaseException:
        loader.abort()
        raise
    finally:
        if not args.keep_files:
            shutil.rmtree(folder, ignore_errors=True)
    # The dashboard's summaries from the loaded detail (the loads did not
    # follow them).
    server.sql("SET SESSION innodb_lock_wait_timeout = 3600;\nCALL painel_recalcula();\n", database)
    t_loaded = time.monotonic() - started

    busy = gen.busiest_product(server, database)
    # A few values the benchmarks look things up by.
    sample = server.sql("SELECT codprod, ean13, Referencia FROM cadprod WHERE materiaprima='N' AND Excluido='N' "
                        "AND ean13 IS NOT NULL ORDER BY codprod LIMIT 1", database).split("\t")
    wholesale = server.sql("SELECT codcli FROM cadcliente WHERE tipovenda='A' AND Bloqueado='N' ORDER BY codcli LIMIT 1",
                           database).strip()
    seconds = time.monotonic() - started
    meta = dict(wanted)
    meta.update({
        "status": "complete",
        "products": str(scale["products"]), "customers": str(scale["customers"]), "items": str(scale["items"]),
        "big_orders": ",".join(map(str, gen.big_orders)),
        "busy_product": busy[0], "busy_branch": busy[1], "busy_rows": busy[2],
        "sample_codprod": sample[0].strip(), "sample_ean13": sample[1].strip(), "sample_referencia": sample[2].strip(),
        "sample_wholesale_customer": wholesale,
        "seconds": f"{seconds:.1f}",
    })
    server.sql("DELETE FROM bench_meta;\n" +
               multi_insert("bench_meta", ["name", "value"], sorted(meta.items())) + "ANALYZE TABLE cadprod, cadcliente, "
               "pedido, pedidoitens, estoquef, estoquefilial, extratoitens, contasreceber, painel_produto_mes, painel_estoque;\n", database)

    loads = {t: (rows, secs) for t, rows, secs in loader.report}
    print(f"\nBanco {database}: escala {args.scale}, semente {args.seed}, dia {args.today.isoformat()}")
    print(f"{'tabela':<28}{'linhas':>12}{'carga (s)':>12}")
    print("-" * 52)
    for name, count in gen.counts.items():
        table = name.split(" ")[0]
        secs = loads.get(table, (0, None))[1] if not name.startswith(" ") else None
        print(f"{name:<28}{count:>12,}{(f'{secs:.1f}' if secs is not None else ''):>12}".replace(",", "."))
    print("-" * 52)
    print(f"pedidos de {BIG_ORDER_ITEMS} itens: {meta['big_orders']}")
    print(f"produto mais movimentado: {busy[0]} (filial {busy[1]}, {busy[2]} movimentos)")
    print(f"tempo: esquema e demonstração {t_schema:.1f} s, arquivos escritos em {t_written:.1f} s, "
          f"carga concluída em {t_loaded:.1f} s, total {seconds:.1f} s")


if __name__ == "__main__":
    main()
