/*
 * Loads an A1 certificate from PKCS#12 bytes with OpenSSL and keeps its private key and X509 as
 * opaque pointers that the Certificado owns and frees. The holder name, the CNPJ and the validity
 * dates are read once, at load time, from the subject and the validity fields. The PEM exports
 * print the key or the certificate into a memory BIO and copy its buffer out. Assina parses the
 * XML with libxml2 and registers the target's Id so the "#Id" reference resolves. It then builds
 * an xmlsec signature template beside the target, lends xmlsec the key and certificate through
 * extra references, signs, and serialises the result without the declaration. xmlsec is
 * initialised once, before the first signature.
 */
#include "Certificado.h"

#include <QTimeZone>
#include <mutex>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <xmlsec/base64.h>
#include <xmlsec/crypto.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/openssl/x509.h>

namespace nfe {

namespace {

// Converts an ASN.1 time to UTC; tm_year counts from 1900 and tm_mon from 0, hence the offsets. A
// null time or a failed conversion gives an invalid QDateTime.
QDateTime dataAsn1(const ASN1_TIME* t)
{
    struct tm tm {};
    if (!t || ASN1_TIME_to_tm(t, &tm) != 1) return {};
    return QDateTime(QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday),
                     QTime(tm.tm_hour, tm.tm_min, tm.tm_sec), Qt::UTC);
}

// Copies the whole content of a memory BIO; the BIO keeps its buffer, so the caller frees the BIO
// after this copy. No buffer gives empty bytes.
QByteArray bioTexto(BIO* b)
{
    BUF_MEM* m = nullptr;
    BIO_get_mem_ptr(b, &m);
    return m ? QByteArray(m->data, int(m->length)) : QByteArray();
}

// The xmlsec library is set up once per run; its line feeds and base64 line
// breaks are turned off because the authority rejects formatting characters
// between tags.
void iniciaXmlsec()
{
    // call_once keeps two first signatures on different threads from setting up the libraries
    // twice.
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlSecInit();
        xmlSecCryptoAppInit(nullptr);
        xmlSecCryptoInit();
        xmlSecSetDefaultLineFeed(BAD_CAST "");
        xmlSecBase64SetDefaultLineSize(1 << 24);  // "no line breaks": a certificate is far shorter
    });
}

// Depth-first search in document order from no and its following siblings; the first matching
// element wins.
xmlNodePtr procura(xmlNodePtr no, const char* nome)
{
    for (xmlNodePtr n = no; n; n = n->next) {
        if (n->type == XML_ELEMENT_NODE && xmlStrEqual(n->name, BAD_CAST nome)) return n;
        if (xmlNodePtr r = procura(n->children, nome)) return r;
    }
    return nullptr;
}

// Removes whitespace-only text nodes under no, recursively. The next sibling is read before the
// current node is freed, so the walk goes on after an unlink.
void tiraBrancos(xmlNodePtr no)
{
    for (xmlNodePtr n = no->children; n;) {
        xmlNodePtr prox = n->next;
        if (n->type == XML_TEXT_NODE && xmlIsBlankNode(n)) {
            xmlUnlinkNode(n);
            xmlFreeNode(n);
        } else if (n->type == XML_ELEMENT_NODE) {
            tiraBrancos(n);
        }
        n = prox;
    }
}

} // namespace

// Reads DER from a memory BIO, then parses with the UTF-8 password. The CA chain is dropped at
// once. A file that is not PKCS#12 and a wrong password give different messages.
std::shared_ptr<Certificado> Certificado::carrega(const QByteArray& pfx, const QString& senha, QString* erro)
{
    std::shared_ptr<Certificado> c(new Certificado);
    BIO* b = BIO_new_mem_buf(pfx.constData(), int(pfx.size()));
    PKCS12* p12 = d2i_PKCS12_bio(b, nullptr);
    BIO_free(b);
    if (!p12) {
        if (erro) *erro = QStringLiteral("O arquivo não é um certificado A1 (PKCS#12).");
        return nullptr;
    }
    EVP_PKEY* pkey = nullptr;
    X509* cert = nullptr;
    STACK_OF(X509)* ca = nullptr;
    const QByteArray s = senha.toUtf8();
    const int ok = PKCS12_parse(p12, s.constData(), &pkey, &cert, &ca);
    PKCS12_free(p12);
    sk_X509_pop_free(ca, X509_free);
    // Empties OpenSSL's error queue, which a failed parse may have filled, before later OpenSSL
    // calls.
    ERR_clear_error();
    if (!ok || !pkey || !cert) {
        EVP_PKEY_free(pkey);
        X509_free(cert);
        if (erro) *erro = QStringLiteral("Senha do certificado incorreta ou certificado sem chave privada.");
        return nullptr;
    }
    // From here the Certificado owns both; the destructor frees them.
    c->pkey_ = pkey;
    c->cert_ = cert;
    char cn[256] = {};
    // The buffer cuts the CN to 255 bytes; a subject without a CN leaves the holder empty.
    X509_NAME_get_text_by_NID(X509_get_subject_name(cert), NID_commonName, cn, sizeof cn);
    c->titular_ = QString::fromUtf8(cn);
    // ICP-Brasil e-CNPJ: "RAZAO SOCIAL:12345678000195" in the CN.
    const int dp = c->titular_.lastIndexOf(u':');
    // Only the trimmed text after the last colon counts, and its characters are not checked. A
    // length other than 14 leaves cnpj empty.
    if (dp >= 0) {
        const QString t = c->titular_.mid(dp + 1).trimmed();
        if (t.size() == 14) c->cnpj_ = t;
    }
    c->de_ = dataAsn1(X509_get0_notBefore(cert));
    c->ate_ = dataAsn1(X509_get0_notAfter(cert));
    return c;
}

// The failure paths of carrega destroy the object with both pointers still null, which these free
// functions accept.
Certificado::~Certificado()
{
    EVP_PKEY_free(static_cast<EVP_PKEY*>(pkey_));
    X509_free(static_cast<X509*>(cert_));
}

QByteArray Certificado::certificadoPem() const
{
    BIO* b = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(b, static_cast<X509*>(cert_));
    QByteArray r = bioTexto(b);
    BIO_free(b);
    return r;
}

QByteArray Certificado::chavePem() const
{
    BIO* b = BIO_new(BIO_s_mem());
    // The key is written without a cipher or passphrase, as plain PEM.
    PEM_write_bio_PrivateKey(b, static_cast<EVP_PKEY*>(pkey_), nullptr, nullptr, 0, nullptr, nullptr);
    QByteArray r = bioTexto(b);
    BIO_free(b);
    return r;
}

QByteArray Assina(const QByteArray& xml, const char* elemento, const Certificado& cert, QString* erro)
{
    iniciaXmlsec();
    auto falha = [&](const QString& m) {
        if (erro) *erro = m;
        return QByteArray();
    };
    // XML_PARSE_NONET keeps the parser off the network; the guard below frees the tree on every
    // return.
    xmlDocPtr doc = xmlReadMemory(xml.constData(), int(xml.size()), "doc.xml", nullptr, XML_PARSE_NONET);
    if (!doc) return falha(QStringLiteral("XML mal formado para assinar."));
    std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> guarda(doc, xmlFreeDoc);
    xmlNodePtr alvo = procura(xmlDocGetRootElement(doc), elemento);
    xmlAttrPtr id = alvo ? xmlHasProp(alvo, BAD_CAST "Id") : nullptr;
    if (!id || !id->children) return falha(QStringLiteral("Elemento %1 sem Id para assinar.").arg(QString::fromLatin1(elemento)));
    xmlChar* valorId = xmlNodeListGetString(doc, id->children, 1);
    // Without a DTD or schema, libxml2 does not know that Id is an ID. Registering it lets xmlsec
    // resolve the "#value" URI built next.
    xmlAddID(nullptr, doc, valorId, id);
    const QByteArray uri = QByteArray("#") + reinterpret_cast<const char*>(valorId);
    xmlFree(valorId);

    // Inclusive C14N with RSA-SHA1. The Signature is appended to the target's parent, so for
    // infNFe it follows infNFe inside NFe.
    xmlNodePtr sig = xmlSecTmplSignatureCreate(doc, xmlSecTransformInclC14NId, xmlSecTransformRsaSha1Id, nullptr);
    xmlAddChild(alvo->parent, sig);
    xmlNodePtr ref = xmlSecTmplSignatureAddReference(sig, xmlSecTransformSha1Id, nullptr,
                                                     BAD_CAST uri.constData(), nullptr);
    // The enveloped transform leaves the Signature itself out of the digest; it runs before
    // canonicalisation.
    xmlSecTmplReferenceAddTransform(ref, xmlSecTransformEnvelopedId);
    xmlSecTmplReferenceAddTransform(ref, xmlSecTransformInclC14NId);
    xmlNodePtr ki = xmlSecTmplSignatureEnsureKeyInfo(sig, nullptr);
    xmlNodePtr x509 = xmlSecTmplKeyInfoAddX509Data(ki);
    xmlSecTmplX509DataAddCertificate(x509);
    // Clears formatting text from the template so the signed output has none between its tags.
    tiraBrancos(sig);

    EVP_PKEY* pkey = static_cast<EVP_PKEY*>(cert.chave());
    X509* crt = static_cast<X509*>(cert.x509());
    // xmlsec adopts the key and will free it, so an extra reference keeps the Certificado's own
    // key alive.
    EVP_PKEY_up_ref(pkey);
    xmlSecKeyDataPtr dados = xmlSecOpenSSLEvpKeyAdopt(pkey);
    xmlSecKeyPtr chave = xmlSecKeyCreate();
    if (!dados || !chave || xmlSecKeySetValue(chave, dados) < 0) {
        if (chave) xmlSecKeyDestroy(chave);
        return falha(QStringLiteral("Chave do certificado não pôde ser usada."));
    }
    xmlSecKeyDataPtr dx = xmlSecKeyEnsureData(chave, xmlSecOpenSSLKeyDataX509Id);
    // Each adoption takes one reference: one for the key's certificate and one for the certificate
    // list, hence two up_refs.
    X509_up_ref(crt);
    xmlSecOpenSSLKeyDataX509AdoptKeyCert(dx, crt);
    X509_up_ref(crt);
    xmlSecOpenSSLKeyDataX509AdoptCert(dx, crt);

    xmlSecDSigCtxPtr ctx = xmlSecDSigCtxCreate(nullptr);
    ctx->signKey = chave;
    const int r = xmlSecDSigCtxSign(ctx, sig);
    xmlSecDSigCtxDestroy(ctx);
    if (r < 0) return falha(QStringLiteral("A assinatura do XML falhou."));

    xmlChar* buf = nullptr;
    int tam = 0;
    xmlDocDumpMemoryEnc(doc, &buf, &tam, "UTF-8");
    QByteArray out(reinterpret_cast<const char*>(buf), tam);
    xmlFree(buf);
    // The declaration is dropped: the document travels inside other messages.
    if (out.startsWith("<?xml")) out = out.mid(out.indexOf("?>") + 2);
    // trimmed drops the line breaks left around the root once the declaration is cut.
    return out.trimmed();
}

} // namespace nfe
