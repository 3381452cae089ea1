#!/usr/bin/env python3
"""A stand-in for the tax authority's NF-e web services (layout 4.00) for the
tests: HTTPS that demands a client certificate signed by the test CA, SOAP 1.2,
and the answers the services document for status, synchronous authorization
(authorized, duplicate, rejection), query by key and events.

Usage: sefaz_stub.py CERT KEY CA FOLDER   (prints the port it listens on)
FOLDER/modo holds the behaviour of the next authorization: "normal",
"perde" (authorizes but answers too late), "rejeita CSTAT MOTIVO".
FOLDER/estado.json keeps what was received (the tests read it).
"""
import datetime
import http.server
import json
import os
import re
import ssl
import subprocess
import sys
import threading
import time

NS = "http://www.portalfiscal.inf.br/nfe"
cert, key, ca, pasta = sys.argv[1:5]
lock = threading.Lock()
arquivo_estado = os.path.join(pasta, "estado.json")


def estado():
    if os.path.exists(arquivo_estado):
        with open(arquivo_estado) as f:
            return json.load(f)
    return {"autorizadas": {}, "recebidas": [], "eventos": [], "nprot": 135260000000000}


def grava(e):
    with open(arquivo_estado + ".tmp", "w") as f:
        json.dump(e, f)
    os.replace(arquivo_estado + ".tmp", arquivo_estado)


def modo():
    try:
        with open(os.path.join(pasta, "modo")) as f:
            return f.read().strip()
    except FileNotFoundError:
        return "normal"


def agora():
    return datetime.datetime.now(datetime.timezone(datetime.timedelta(hours=-3))).strftime("%Y-%m-%dT%H:%M:%S-03:00")


def campo(xml, nome):
    m = re.search(r"<(?:\w+:)?%s(?:\s[^>]*)?>([^<]*)</(?:\w+:)?%s>" % (nome, nome), xml)
    return m.group(1) if m else ""


def assinatura_confere(xml, no, id_attr="Id"):
    caminho = os.path.join(pasta, "recebido-%d.xml" % threading.get_ident())
    with open(caminho, "w") as f:
        f.write(xml)
    r = subprocess.run(["xmlsec1", "--verify", "--trusted-pem", ca, "--id-attr:" + id_attr, no, caminho],
                       capture_output=True)
    return r.returncode == 0


def envelope(servico, corpo):
    return ('<?xml version="1.0" encoding="utf-8"?>'
            '<soap:Envelope xmlns:soap="http://www.w3.org/2003/05/soap-envelope"><soap:Body>'
            '<nfeResultMsg xmlns="http://www.portalfiscal.inf.br/nfe/wsdl/%s">%s</nfeResultMsg>'
            '</soap:Body></soap:Envelope>' % (servico, corpo))


def prot(tp_amb, chave, cstat, motivo, nprot="", digval=""):
    return ('<protNFe versao="4.00"><infProt><tpAmb>%s</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>'
            '<chNFe>%s</chNFe><dhRecbto>%s</dhRecbto>%s%s<cStat>%d</cStat><xMotivo>%s</xMotivo></infProt></protNFe>'
            % (tp_amb, chave, agora(), "<nProt>%s</nProt>" % nprot if nprot else "",
               "<digVal>%s</digVal>" % digval if digval else "", cstat, motivo))


class Servicos(http.server.BaseHTTPRequestHandler):
    def log_message(self, *a):
        pass

    def responde(self, servico, corpo):
        dados = envelope(servico, corpo).encode()
        self.send_response(200)
        self.send_header("Content-Type", "application/soap+xml; charset=utf-8")
        self.send_header("Content-Length", str(len(dados)))
        self.end_headers()
        self.wfile.write(dados)

    def do_POST(self):
        tipo = self.headers.get("Content-Type", "")
        corpo = self.rfile.read(int(self.headers.get("Content-Length", "0"))).decode()
        if "application/soap+xml" not in tipo or "soap-envelope" not in corpo:
            self.send_response(415)
            self.end_headers()
            return
        if "<consStatServ" in corpo:
            self.responde("NFeStatusServico4",
                          '<retConsStatServ versao="4.00" xmlns="%s"><tpAmb>%s</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>'
                          '<cStat>107</cStat><xMotivo>Serviço em Operação</xMotivo><cUF>%s</cUF><dhRecbto>%s</dhRecbto>'
                          '<tMed>1</tMed></retConsStatServ>' % (NS, campo(corpo, "tpAmb"), campo(corpo, "cUF"), agora()))
        elif "<enviNFe" in corpo:
            self.autorizacao(corpo)
        elif "<consSitNFe" in corpo:
            self.consulta(corpo)
        elif "<envEvento" in corpo:
            self.evento(corpo)
        else:
            self.send_response(500)
            self.end_headers()

    def autorizacao(self, corpo):
        nfe = re.search(r"<NFe[ >].*</NFe>", corpo, re.S).group(0)
        chave = re.search(r'Id="NFe(\w{44})"', nfe).group(1)
        tp_amb = campo(nfe, "tpAmb")
        digval = campo(nfe, "DigestValue")
        m = modo()
        with lock:
            e = estado()
            e["recebidas"].append(chave)
            if not assinatura_confere(nfe, "infNFe"):
                p = prot(tp_amb, chave, 297, "Rejeição: Assinatura difere do calculado")
            elif m.startswith("rejeita"):
                _, cstat, motivo = m.split(" ", 2)
                p = prot(tp_amb, chave, int(cstat), motivo)
            elif chave in e["autorizadas"]:
                p = prot(tp_amb, chave, 204, "Rejeição: Duplicidade de NF-e [nProt:%s]" % e["autorizadas"][chave]["nProt"])
            else:
                e["nprot"] += 1
                e["autorizadas"][chave] = {"nProt": str(e["nprot"]), "digVal": digval, "cancelada": False}
                p = prot(tp_amb, chave, 100, "Autorizado o uso da NF-e", str(e["nprot"]), digval)
            grava(e)
        if m == "perde":
            time.sleep(6)
        self.responde("NFeAutorizacao4",
                      '<retEnviNFe versao="4.00" xmlns="%s"><tpAmb>%s</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>'
                      '<cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>%s</cUF><dhRecbto>%s</dhRecbto>%s'
                      '</retEnviNFe>' % (NS, tp_amb, chave[:2], agora(), p))

    def consulta(self, corpo):
        chave = campo(corpo, "chNFe")
        tp_amb = campo(corpo, "tpAmb")
        with lock:
            a = estado()["autorizadas"].get(chave)
        if a is None:
            ret = "<cStat>217</cStat><xMotivo>Rejeição: NF-e não consta na base de dados da SEFAZ</xMotivo><cUF>%s</cUF><dhRecbto>%s</dhRecbto><chNFe>%s</chNFe>" % (chave[:2], agora(), chave)
        else:
            cstat, motivo = (101, "Cancelamento de NF-e homologado") if a["cancelada"] else (100, "Autorizado o uso da NF-e")
            ret = ("<cStat>%d</cStat><xMotivo>%s</xMotivo><cUF>%s</cUF><dhRecbto>%s</dhRecbto><chNFe>%s</chNFe>%s"
                   % (cstat, motivo, chave[:2], agora(), chave,
                      prot(tp_amb, chave, 100, "Autorizado o uso da NF-e", a["nProt"], a["digVal"])))
        self.responde("NFeConsultaProtocolo4",
                      '<retConsSitNFe versao="4.00" xmlns="%s"><tpAmb>%s</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>%s'
                      '</retConsSitNFe>' % (NS, tp_amb, ret))

    def evento(self, corpo):
        ev = re.search(r"<evento[ >].*</evento>", corpo, re.S).group(0)
        chave = campo(ev, "chNFe")
        tipo = campo(ev, "tpEvento")
        tp_amb = campo(ev, "tpAmb")
        seq = campo(ev, "nSeqEvento")
        with lock:
            e = estado()
            a = e["autorizadas"].get(chave)
            e["eventos"].append({"chave": chave, "tipo": tipo})
            if not assinatura_confere(ev, "infEvento"):
                cstat, motivo, nprot = 297, "Rejeição: Assinatura difere do calculado", ""
            elif a is None:
                cstat, motivo, nprot = 217, "Rejeição: NF-e não consta na base de dados da SEFAZ", ""
            elif a["cancelada"]:
                cstat, motivo, nprot = 573, "Rejeição: Duplicidade de Evento", ""
            else:
                e["nprot"] += 1
                nprot = str(e["nprot"])
                cstat, motivo = 135, "Evento registrado e vinculado a NF-e"
                if tipo == "110111":
                    a["cancelada"] = True
            grava(e)
        ret = ('<retEvento versao="1.00"><infEvento><tpAmb>%s</tpAmb><verAplic>SP_EVENTOS_PL_100</verAplic>'
               '<cOrgao>%s</cOrgao><cStat>%d</cStat><xMotivo>%s</xMotivo><chNFe>%s</chNFe><tpEvento>%s</tpEvento>'
               '<xEvento>%s</xEvento><nSeqEvento>%s</nSeqEvento><dhRegEvento>%s</dhRegEvento>%s</infEvento></retEvento>'
               % (tp_amb, chave[:2], cstat, motivo, chave, tipo,
                  "Cancelamento registrado" if tipo == "110111" else "Carta de Correção registrada", seq, agora(),
                  "<nProt>%s</nProt>" % nprot if nprot else ""))
        self.responde("NFeRecepcaoEvento4",
                      '<retEnvEvento versao="1.00" xmlns="%s"><idLote>%s</idLote><tpAmb>%s</tpAmb>'
                      '<verAplic>SP_EVENTOS_PL_100</verAplic><cOrgao>%s</cOrgao><cStat>128</cStat>'
                      '<xMotivo>Lote de Evento Processado</xMotivo>%s</retEnvEvento>'
                      % (NS, campo(corpo, "idLote"), tp_amb, chave[:2], ret))


class Servidor(http.server.ThreadingHTTPServer):
    daemon_threads = True


srv = Servidor(("127.0.0.1", 0), Servicos)
ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
ctx.load_cert_chain(cert, key)
ctx.load_verify_locations(ca)
ctx.verify_mode = ssl.CERT_REQUIRED
srv.socket = ctx.wrap_socket(srv.socket, server_side=True)
print(srv.server_address[1], flush=True)
srv.serve_forever()
