/*
 * Encrypts and decrypts the certificate's password with AES-256-GCM, under a key stretched from
 * the installation's key by PBKDF2-HMAC-SHA256 with a fresh random salt each time. CifraSegredo
 * and DecifraSegredo share the byte layout and the constants below, so changing kSal, kIv, kTag or
 * kIteracoes makes texts stored earlier undecryptable.
 */
#include "Segredo.h"

#include "Settings.h"

#include <QByteArray>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace nfe {

QString ChaveDoCertificado(const Settings& settings)
{
    const QString propria = settings.value(QStringLiteral("security/nfeKey"));
    return propria.isEmpty() ? settings.aesKey() : propria;
}

// True only when the key in use equals this fixed literal, whether it came from security/nfeKey or
// from the general key.
bool ChaveEhPadrao(const Settings& settings) { return ChaveDoCertificado(settings) == u"4739"; }

namespace {
constexpr int kSal = 16, kIv = 12, kTag = 16, kIteracoes = 100000;

QByteArray deriva(const QString& chave, const QByteArray& sal)
{
    QByteArray k(32, '\0');
    const QByteArray c = chave.toUtf8();
    // 32 bytes for AES-256, from 100000 iterations of PBKDF2-HMAC-SHA256 over the UTF-8 key, so
    // the same key and salt always give the same AES key.
    PKCS5_PBKDF2_HMAC(c.constData(), int(c.size()), reinterpret_cast<const unsigned char*>(sal.constData()),
                      int(sal.size()), kIteracoes, EVP_sha256(), int(k.size()), reinterpret_cast<unsigned char*>(k.data()));
    return k;
}
} // namespace

QString CifraSegredo(const QString& segredo, const QString& chaveInstalacao)
{
    // A new salt and IV on each call: encrypting the same password twice gives different texts,
    // each decryptable on its own.
    QByteArray sal(kSal, '\0'), iv(kIv, '\0');
    RAND_bytes(reinterpret_cast<unsigned char*>(sal.data()), kSal);
    RAND_bytes(reinterpret_cast<unsigned char*>(iv.data()), kIv);
    const QByteArray chave = deriva(chaveInstalacao, sal);
    const QByteArray claro = segredo.toUtf8();
    // GCM outputs as many bytes as it takes in, so claro.size() plus 16 is room enough; the buffer
    // is cut to n+m below.
    QByteArray cifrado(claro.size() + 16, '\0'), tag(kTag, '\0');
    int n = 0, m = 0;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr);
    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kIv, nullptr);
    EVP_EncryptInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char*>(chave.constData()),
                       reinterpret_cast<const unsigned char*>(iv.constData()));
    EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(cifrado.data()), &n,
                      reinterpret_cast<const unsigned char*>(claro.constData()), int(claro.size()));
    EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(cifrado.data()) + n, &m);
    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, kTag, tag.data());
    EVP_CIPHER_CTX_free(ctx);
    cifrado.resize(n + m);
    // An empty password still gives 44 bytes (16+12+0+16), which is 60 base64 characters after
    // v1:.
    return QStringLiteral("v1:") + QString::fromLatin1((sal + iv + cifrado + tag).toBase64());
}

std::optional<QString> DecifraSegredo(const QString& cifrado, const QString& chaveInstalacao)
{
    if (!cifrado.startsWith(u"v1:")) return std::nullopt;
    const QByteArray b = QByteArray::fromBase64(cifrado.mid(3).toLatin1());
    // 44 bytes is the least a valid text holds: salt, IV and tag around an empty ciphertext.
    if (b.size() < kSal + kIv + kTag) return std::nullopt;
    const QByteArray sal = b.left(kSal), iv = b.mid(kSal, kIv), tag = b.right(kTag);
    const QByteArray corpo = b.mid(kSal + kIv, b.size() - kSal - kIv - kTag);
    const QByteArray chave = deriva(chaveInstalacao, sal);
    QByteArray claro(corpo.size() + 16, '\0');
    int n = 0, m = 0;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr);
    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kIv, nullptr);
    EVP_DecryptInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char*>(chave.constData()),
                       reinterpret_cast<const unsigned char*>(iv.constData()));
    EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(claro.data()), &n,
                      reinterpret_cast<const unsigned char*>(corpo.constData()), int(corpo.size()));
    // The expected tag must be set before the final step, which then fails on a wrong key or any
    // changed byte, giving nullopt.
    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, kTag, const_cast<char*>(tag.constData()));
    const int ok = EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(claro.data()) + n, &m);
    EVP_CIPHER_CTX_free(ctx);
    if (ok <= 0) return std::nullopt;
    claro.resize(n + m);
    return QString::fromUtf8(claro);
}

} // namespace nfe
