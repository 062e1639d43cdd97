/*
 * Builds the page's Content-Security-Policy, turning the hex digests of its inline script and
 * style into the base64 form that CSP hash sources take.
 */
#include "serve/page.h"

#include "render/map_page.h"

namespace mvx::serve {

namespace {

// A policy source of a SHA-256 given in hex: 'sha256-BASE64'.
std::string hashSource(std::string_view hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        // Digits must be lowercase: "3f" gives 3 * 16 + 15 = 63.
        const auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
        bytes += static_cast<char>(digit(hex[i]) * 16 + digit(hex[i + 1]));
    }
    return "'sha256-" + predict::base64(bytes) + "'";
}

}  // namespace

std::string pagePolicy() {
    return "default-src 'none'; script-src " + hashSource(predict::pageScriptSha256()) +
           "; style-src " + hashSource(predict::pageStyleSha256()) +
           "; img-src 'self' data:; connect-src 'self'; base-uri 'none'; form-action 'none'; "
           "frame-ancestors 'none'";
}

}  // namespace mvx::serve
