#include "formats/json_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "text/numtext.h"
#include "text/utf8.h"

namespace mvx::predict {

namespace {

// Printable ASCII without a quote or a backslash: jsonQuoted would only put
// the quotes around it.
bool isPlain(std::string_view text) {
    for (const char c : text)
        if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') return false;
    return true;
}

}  // namespace

std::string jsonNumber(float v) {
    if (!std::isfinite(v)) return "null";
    return decimalText(v);
}

void JsonWriter::separate() {
    Frame& f = frames_.back();
    if (f.layout == Layout::Inline) {
        if (f.count++ > 0) out_.append(", ", 2);
        return;
    }
    if (f.count++ > 0) out_ += ',';
    out_ += '\n';
    out_.append(2 * frames_.size(), ' ');
}

void JsonWriter::beforeValue() {
    if (done_) throw std::logic_error("JSON: a value after the end of the document");
    if (keyed_) {
        keyed_ = false;
        return;
    }
    if (frames_.empty()) return;
    if (frames_.back().object) throw std::logic_error("JSON: a value in an object without a key");
    separate();
}

void JsonWriter::begin(Layout layout, bool object) {
    beforeValue();
    out_ += object ? '{' : '[';
    frames_.push_back({layout, object, 0});
}

void JsonWriter::end(bool object) {
    if (frames_.empty() || frames_.back().object != object || keyed_)
        throw std::logic_error("JSON: an end that matches no beginning");
    const Frame f = frames_.back();
    frames_.pop_back();
    if (f.layout == Layout::Lines && f.count > 0) {
        out_ += '\n';
        out_.append(2 * frames_.size(), ' ');
    }
    out_ += object ? '}' : ']';
    if (frames_.empty()) {
        out_ += '\n';
        done_ = true;
    }
}

JsonWriter& JsonWriter::beginObject(Layout layout) {
    begin(layout, true);
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    end(true);
    return *this;
}

JsonWriter& JsonWriter::beginArray(Layout layout) {
    begin(layout, false);
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    end(false);
    return *this;
}

JsonWriter::Name::Name(std::string_view name)
    : text_(", " + (isPlain(name) ? "\"" + std::string(name) + "\"" : jsonQuoted(name)) + ": ") {}

JsonWriter& JsonWriter::key(const Name& name) {
    if (frames_.empty() || !frames_.back().object || keyed_)
        throw std::logic_error("JSON: a key outside an object");
    // The separator of an inline object is the name's own first two bytes.
    Frame& f = frames_.back();
    if (f.layout == Layout::Inline && f.count++ > 0) {
        out_ += name.text_;
    } else {
        if (f.layout == Layout::Lines) separate();
        out_.append(name.text_, 2);
    }
    keyed_ = true;
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    if (frames_.empty() || !frames_.back().object || keyed_)
        throw std::logic_error("JSON: a key outside an object");
    // The program's own names are plain ASCII: quoted as they are, with the
    // separator before them, in one piece (a document holds thousands).
    if (Frame& f = frames_.back(); f.layout == Layout::Inline && isPlain(name)) {
        char buf[80];
        if (name.size() + 6 <= sizeof buf) {
            char* p = buf;
            if (f.count++ > 0) {
                *p++ = ',';
                *p++ = ' ';
            }
            *p++ = '"';
            p = std::copy(name.begin(), name.end(), p);
            *p++ = '"';
            *p++ = ':';
            *p++ = ' ';
            out_.append(buf, static_cast<std::size_t>(p - buf));
            keyed_ = true;
            return *this;
        }
    }
    separate();
    if (isPlain(name)) {
        out_ += '"';
        out_ += name;
        out_ += "\": ";
    } else {
        out_ += jsonQuoted(name);
        out_ += ": ";
    }
    keyed_ = true;
    return *this;
}

JsonWriter& JsonWriter::string(std::string_view text) {
    if (!isPlain(text)) return raw(jsonQuoted(text));
    char buf[64];
    if (text.size() + 2 <= sizeof buf) {
        // Short texts (times, hops, codes) quoted in one piece.
        buf[0] = '"';
        text.copy(buf + 1, text.size());
        buf[text.size() + 1] = '"';
        return raw(std::string_view(buf, text.size() + 2));
    }
    beforeValue();
    out_ += '"';
    out_ += text;
    out_ += '"';
    if (frames_.empty()) {
        out_ += '\n';
        done_ = true;
    }
    return *this;
}

JsonWriter& JsonWriter::number(float v) {
    if (!std::isfinite(v)) return null();
    // A whole number below ten million is its digits at seven significant
    // digits; most figures are such.
    if (std::fabs(v) < 1e7f && v == std::trunc(v)) return integer(static_cast<long long>(v));
    char buf[kNumberTextMax];
    return raw(std::string_view(buf, decimalChars(v, buf)));
}

JsonWriter& JsonWriter::integer(long long v) {
    char buf[24];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v);
    return raw(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
}

JsonWriter& JsonWriter::shortest(double v) {
    if (!std::isfinite(v)) return null();
    return raw(shortestText(v));
}

JsonWriter& JsonWriter::null() {
    return raw("null");
}

JsonWriter& JsonWriter::unkeyed(std::string_view json) {
    beforeValue();
    out_ += json;
    if (frames_.empty()) {
        out_ += '\n';
        done_ = true;
    }
    return *this;
}

}  // namespace mvx::predict
