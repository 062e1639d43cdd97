#include "render/map_page.h"

#include <cstdint>

#include "formats/table_output.h"
#include "text/numtext.h"
#include "text/utf8.h"

namespace mvx::predict {

namespace {

std::string escaped(std::string_view s) {
    return markupEscaped(s);
}

std::string freqText(float mhz) {
    std::string s = fileNum(mhz);
    if (!s.empty() && s[0] == '.') s.insert(0, "0");
    return s + " MHz";
}

// The page's own script: the slider (and the band) choose the picture; the
// address may name an hour ("#hour=5", "#hour=14:30") and a frequency
// ("&freq=14"). Everything the page does goes through the slider's own
// input event.
constexpr std::string_view kScript = R"js(
var slider = document.getElementById('hour');
var band = document.getElementById('freq');
var img = document.getElementById('map');
var out = document.getElementById('hourText');
function show() {
  var f = band ? Number(band.value) : 0, t = Number(slider.value);
  img.src = pictures[f][t];
  img.setAttribute('data-hour', times[t]);
  img.setAttribute('data-freq', freqs[f]);
  out.textContent = times[t] + ' UTC';
}
function fromAddress() {
  var args = {};
  location.hash.replace(/^#/, '').split('&').forEach(function (kv) {
    var p = kv.split('=');
    if (p.length == 2) args[p[0]] = decodeURIComponent(p[1]);
  });
  if (band && args.freq !== undefined) {
    for (var f = 0; f < freqs.length; f++)
      if (parseFloat(freqs[f]) == parseFloat(args.freq)) band.value = String(f);
  }
  if (args.hour !== undefined) {
    var want = args.hour.split(':'), h = Number(want[0]), m = Number(want[1] || 0);
    for (var t = 0; t < times.length; t++) {
      var have = times[t].split(':');
      if (Number(have[0]) == h && Number(have[1]) == m) slider.value = String(t);
    }
  }
  slider.dispatchEvent(new Event('input'));
}
slider.addEventListener('input', show);
if (band) band.addEventListener('change', show);
window.addEventListener('hashchange', fromAddress);
fromAddress();
)js";

}  // namespace

std::string base64(std::string_view bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const std::uint32_t v = (std::uint32_t{static_cast<unsigned char>(bytes[i])} << 16) |
                                (std::uint32_t{static_cast<unsigned char>(bytes[i + 1])} << 8) |
                                static_cast<unsigned char>(bytes[i + 2]);
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += kDigits[(v >> 6) & 63];
        out += kDigits[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        std::uint32_t v = std::uint32_t{static_cast<unsigned char>(bytes[i])} << 16;
        if (rest == 2) v |= std::uint32_t{static_cast<unsigned char>(bytes[i + 1])} << 8;
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += rest == 2 ? kDigits[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string pageHead(const std::string& title, const std::vector<float>& times,
                     const std::vector<float>& freqs) {
    std::string s;
    s += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
    s += escaped(title);
    s += "</title>\n<style>\nbody { font-family: sans-serif; margin: 16px; }\n"
         "#map { display: block; max-width: 100%; margin-top: 8px; }\n"
         "#hour { width: 24em; vertical-align: middle; }\n"
         "#errors:empty { display: none; }\n</style>\n"
         // Anything that goes wrong on the page is shown on it (and tests read it).
         "<script>\nvar pageErrors = [];\nfunction noteError(m) {\n  pageErrors.push(String(m));\n"
         "  var e = document.getElementById('errors');\n"
         "  if (e) e.textContent = pageErrors.join('\\n');\n}\n"
         "window.onerror = function (m) { noteError(m); };\n"
         "(function () {\n  var original = console.error;\n"
         "  console.error = function () {\n"
         "    noteError(Array.prototype.join.call(arguments, ' '));\n"
         "    if (original) original.apply(console, arguments);\n  };\n})();\n"
         "</script>\n</head>\n<body>\n<h1 style=\"font-size: 1.2em\">";
    s += escaped(title);
    s += "</h1>\n<div>\n";
    if (freqs.size() > 1) {
        s += "<label>Band <select id=\"freq\">";
        for (std::size_t f = 0; f < freqs.size(); ++f)
            s += "<option value=\"" + std::to_string(f) + "\">" + freqText(freqs[f]) + "</option>";
        s += "</select></label>\n";
    }
    s += "<label>Hour <input type=\"range\" id=\"hour\" min=\"0\" max=\"" +
         std::to_string(times.empty() ? 0 : times.size() - 1) +
         "\" step=\"1\" value=\"0\"></label>\n<output id=\"hourText\"></output>\n</div>\n"
         "<img id=\"map\" alt=\"coverage map\">\n<pre id=\"errors\"></pre>\n<script>\n";
    s += "var times = [";
    for (std::size_t t = 0; t < times.size(); ++t)
        s += (t ? ", \"" : "\"") + clockText(times[t]) + "\"";
    s += "];\nvar freqs = [";
    for (std::size_t f = 0; f < freqs.size(); ++f)
        s += (f ? ", \"" : "\"") + freqText(freqs[f]) + "\"";
    s += "];\nvar pictures = [\n";
    return s;
}

std::string pagePicture(std::string_view mime, std::string_view bytes) {
    std::string s = "  \"";
    if (!mime.empty()) {
        s += "data:";
        s += mime;
        s += ";base64,";
        s += base64(bytes);
    }
    s += "\",\n";
    return s;
}

std::string pagePictureLink(std::string_view file_name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string s = "  \"";
    for (const char ch : file_name) {
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            s += ch;
        } else {
            s += '%';
            s += kHex[c >> 4];
            s += kHex[c & 15];
        }
    }
    s += "\",\n";
    return s;
}

std::string pageTail() {
    std::string s = "];\n";
    s += kScript;
    s += "</script>\n</body>\n</html>\n";
    return s;
}

std::string mapPage(const std::string& title, const std::vector<PagePicture>& pictures) {
    std::vector<float> freqs, times;
    for (const PagePicture& p : pictures) {
        bool seen = false;
        for (float f : freqs) seen = seen || f == p.freq_mhz;
        if (!seen) freqs.push_back(p.freq_mhz);
        seen = false;
        for (float t : times) seen = seen || t == p.time_hhmm;
        if (!seen) times.push_back(p.time_hhmm);
    }
    std::string s = pageHead(title, times, freqs);
    for (float f : freqs) {
        s += pageBandStart;
        for (float t : times) {
            const PagePicture* pic = nullptr;
            for (const PagePicture& p : pictures)
                if (p.freq_mhz == f && p.time_hhmm == t) pic = &p;
            s += pic ? pagePicture(pic->mime, pic->bytes) : pagePicture("", "");
        }
        s += pageBandEnd;
    }
    s += pageTail();
    return s;
}

}  // namespace mvx::predict
