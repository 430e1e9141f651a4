#pragma once
// Small wrappers over OpenSSL: random secrets, digests and URL-safe base64.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace gameserver {

// `bytes` random bytes from RAND_bytes as lower-case hex (2 × bytes characters).
std::string RandomHex(std::size_t bytes);
// SHA-256 of `data`, raw, and as lower-case hex.
std::array<unsigned char, 32> Sha256(std::string_view data);
std::string Sha256Hex(std::string_view data);
std::string ToHex(const unsigned char* data, std::size_t n);
// HMAC-SHA-256 of `data` under `key`, raw 32 bytes.
std::string HmacSha256(std::string_view key, std::string_view data);

std::string Base64UrlEncode(std::string_view data);
// False when `text` is not valid unpadded URL-safe base64.
bool Base64UrlDecode(std::string_view text, std::string& out);

// Compares two strings in time that depends on their length only.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

}  // namespace gameserver
