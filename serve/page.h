#pragma once
// The web page of hfp_serve (serve/page.html), built into the program, and
// the hashes of its inline script and style, the only ones its
// Content-Security-Policy lets run.
#include <string>
#include <string_view>

namespace mvx::predict {

std::string_view servePageText();
// SHA-256 of the text of the page's <script> and <style>, in hex.
std::string_view pageScriptSha256();
std::string_view pageStyleSha256();

}  // namespace mvx::predict

namespace mvx::serve {

// The page's Content-Security-Policy: nothing but this server and the
// page's own script and style.
std::string pagePolicy();

}  // namespace mvx::serve
