// Any bytes to the cipher: the first 16 are the key, the rest the text. Any
// text to decrypt (plain and behind its digest) ends without a fault, and a
// wrong length, digit or padding gives the empty string; what is encrypted
// with a usable key decrypts to itself.

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <string>

#include "openssl.h"

#include "fuzz_input.h"

using namespace tarnwick::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quietStandardOutput();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string key = bytes.substr(0, 16);
    const std::string text = size > 16 ? bytes.substr(16) : std::string();

    // Anything handed in to decrypt, as another program might.
    openssl::aesDecrypt(key, text);
    openssl::aesDecrypt_ECC(key, text);
    // An odd length is no ciphertext at all.
    if (text.size() % 2 == 1) require(openssl::aesDecrypt(key, text).empty());

    // Only a key of 16 bytes before any zero is usable; the text ends at its first zero as a C string does.
    const bool usable = key.size() == 16 && key.find('\0') == std::string::npos;
    const std::string plain = text.substr(0, text.find('\0'));
    const std::string hex = openssl::aesEncrypt(key, plain);
    require(usable || hex.empty());
    if (usable && !plain.empty()) {
        require(openssl::aesDecrypt(key, hex) == plain);
        require(openssl::aesDecrypt_ECC(key, openssl::aesEncrypt_ECC(key, plain)) == plain);
    }
    return 0;
}
