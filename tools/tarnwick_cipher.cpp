// tarnwick-cipher: the exported string cipher on the command line.

#include <iostream>
#include <map>
#include <string>

#include "command_line.h"
#include "openssl.h"
#include "language/translation.h"
#include "user_language.h"

// Parses a mode and a key, reads standard input, passes key and input to the matching openssl
// cipher function, and writes what it returns. Both decrypt modes first strip trailing line breaks
// from the input. The exit status tells whether the result was empty.
int main(int argc, char** argv) {
    using tarnwick::tr;
    tarnwick::common::speakUserLanguage();
    CLI::App app{tr("Encrypts or decrypts standard input with the key and writes the result to standard output. "
                    "encrypt and encrypt-ecc print the function's own newline first. A trailing line break of a "
                    "hex text is ignored."),
                 "tarnwick-cipher"};
    tarnwick::tools::speakInHelp(app);
    std::string mode;
    std::string key;
    app.add_option("MODE", mode, tr("encrypt, decrypt, encrypt-ecc or decrypt-ecc"))
        ->required()
        ->check(CLI::IsMember({"encrypt", "decrypt", "encrypt-ecc", "decrypt-ecc"}));
    app.add_option("--key", key, tr("The 16-byte key"))->required();
    app.footer(tr("Exit status: 0 for a non-empty result, 1 for an empty one, 3 for bad usage or unreadable input "
                  "or unwritable output."));

    return tarnwick::tools::runTool(app, argc, argv, [&] {
        auto input = tarnwick::tools::readInput("tarnwick-cipher", "");
        if (!input) return tarnwick::tools::usageExitStatus;
        // rfind at position 0 is a prefix test, so both "decrypt" and "decrypt-ecc" count as
        // decrypting.
        const bool decrypting = mode.rfind("decrypt", 0) == 0;
        if (decrypting) {
            while (!input->empty() && (input->back() == '\n' || input->back() == '\r')) input->pop_back();
        }
        // These keys must match the IsMember list above, or at() throws for a mode that parsing
        // accepted.
        static const std::map<std::string, std::string (*)(std::string, std::string)> functions{
            {"encrypt", openssl::aesEncrypt},
            {"decrypt", openssl::aesDecrypt},
            {"encrypt-ecc", openssl::aesEncrypt_ECC},
            {"decrypt-ecc", openssl::aesDecrypt_ECC},
        };
        const std::string result = functions.at(mode)(key, *input);
        tarnwick::tools::writeOutput(result);
        return result.empty() ? 1 : 0;
    });
}
