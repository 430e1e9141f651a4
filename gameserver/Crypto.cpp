/*
 * Wraps OpenSSL for random secrets, SHA-256 and HMAC, and codes URL-safe base64 by hand. The only
 * state kept between calls is the fetched digest, shared by all threads, and a hashing context
 * that each thread has for itself, so hashing needs no lock. RandomHex and Sha256 throw when the
 * library fails, while Base64UrlDecode reports bad text through its return value.
 */
#include "gameserver/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>
#include <vector>

namespace gameserver {

namespace {
constexpr char kHex[] = "0123456789abcdef";
// A character's position is its six-bit value; the `value` lambda in Base64UrlDecode must agree
// with this order.
constexpr char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// The digest fetched once, and a context per thread: every request hashes its bearer token.
const EVP_MD* Sha256Md() {
    // The language makes this initialisation run once even when threads race for it. The digest is
    // kept until the process ends; a failed fetch leaves null, which Sha256 checks.
    static EVP_MD* md = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    return md;
}

// Owned by one thread and freed when that thread ends. It must not be copied, or two destructors
// would free the same context.
struct DigestContext {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    ~DigestContext() { EVP_MD_CTX_free(ctx); }
};
}  // namespace

std::string ToHex(const unsigned char* data, std::size_t n) {
    std::string out(n * 2, '0');
    for (std::size_t i = 0; i < n; ++i) {
        out[2 * i] = kHex[data[i] >> 4];
        out[2 * i + 1] = kHex[data[i] & 15];
    }
    return out;
}

std::string RandomHex(std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    // Anything but 1 means the buffer may not be random, so no secret is made from it.
    if (RAND_bytes(buffer.data(), static_cast<int>(bytes)) != 1)
        throw std::runtime_error("RAND_bytes failed");
    return ToHex(buffer.data(), bytes);
}

std::array<unsigned char, 32> Sha256(std::string_view data) {
    static_assert(SHA256_DIGEST_LENGTH == 32);
    std::array<unsigned char, 32> digest{};
    thread_local DigestContext context;
    const EVP_MD* md = Sha256Md();
    // The init call resets the reused context, so nothing of an earlier hash, finished or failed,
    // enters this one.
    if (!md || !context.ctx || EVP_DigestInit_ex(context.ctx, md, nullptr) != 1 ||
        EVP_DigestUpdate(context.ctx, data.data(), data.size()) != 1 ||
        EVP_DigestFinal_ex(context.ctx, digest.data(), nullptr) != 1) {
        throw std::runtime_error("SHA-256 failed");
    }
    return digest;
}

std::string Sha256Hex(std::string_view data) {
    const auto digest = Sha256(data);
    return ToHex(digest.data(), digest.size());
}

std::string HmacSha256(std::string_view key, std::string_view data) {
    // Sized for the largest digest OpenSSL has; `length` tells how much was written. The result is
    // raw bytes and may contain zeros.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest, &length);
    return std::string(reinterpret_cast<const char*>(digest), length);
}

// Three bytes become four characters, and no padding is added: "Man" gives "TWFu", and the single
// byte "M" gives "TQ".
std::string Base64UrlEncode(std::string_view data) {
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Written as a sum because size() - 2 would wrap around for inputs shorter than two bytes.
    for (; i + 2 < data.size(); i += 3) {
        // The casts to unsigned char keep bytes from 0x80 up from spreading their sign over the
        // neighbouring bits.
        const unsigned v = (static_cast<unsigned char>(data[i]) << 16) |
                           (static_cast<unsigned char>(data[i + 1]) << 8) |
                           static_cast<unsigned char>(data[i + 2]);
        out += kB64[(v >> 18) & 63];
        out += kB64[(v >> 12) & 63];
        out += kB64[(v >> 6) & 63];
        out += kB64[v & 63];
    }
    if (i + 1 == data.size()) {
        const unsigned v = static_cast<unsigned char>(data[i]) << 16;
        out += kB64[(v >> 18) & 63];
        out += kB64[(v >> 12) & 63];
    } else if (i + 2 == data.size()) {
        const unsigned v =
            (static_cast<unsigned char>(data[i]) << 16) | (static_cast<unsigned char>(data[i + 1]) << 8);
        out += kB64[(v >> 18) & 63];
        out += kB64[(v >> 12) & 63];
        out += kB64[(v >> 6) & 63];
    }
    return out;
}

// On false, `out` may already hold some decoded bytes and must be ignored.
bool Base64UrlDecode(std::string_view text, std::string& out) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '-') return 62;
        if (c == '_') return 63;
        return -1;
    };
    // A last group of one character carries six bits, too few for a byte.
    if (text.size() % 4 == 1) return false;
    out.clear();
    unsigned buffer = 0;
    int bits = 0;
    for (char c : text) {
        const int v = value(c);
        if (v < 0) return false;
        // Bits already used are not cleared; they shift out at the top, and only the lowest `bits`
        // ones still count. "TQ" gives the byte 0x4D with four zero bits left over; "TR" leaves
        // 0001 and is refused.
        buffer = (buffer << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    // Only the canonical spelling decodes: the bits left over after the last byte must be zero, so
    // no two texts name the same bytes (a token altered in those bits is not the token it was).
    return (buffer & ((1u << bits) - 1)) == 0;
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
    // CRYPTO_memcmp needs equal lengths, so the sizes are compared first.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace gameserver
