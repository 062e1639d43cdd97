// The JSON writer: both layouts to the byte, strings that always parse,
// numbers in the program's number text, and misuse refused.
#include "formats/json_writer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "text/numtext.h"

namespace mvx::predict {
namespace {

using Layout = JsonWriter::Layout;

TEST(JsonWriter, LinesAndInlineLayouts) {
    std::string out;
    JsonWriter w(out);
    w.beginObject();
    w.key("a").integer(1);
    w.key("b").beginObject();
    w.key("c").string("x");
    w.key("d").beginArray(Layout::Inline).number(1.5f).number(.25f).null().endArray();
    w.endObject();
    w.key("e").beginObject(Layout::Inline).key("f").integer(-2).key("g").beginArray(Layout::Inline);
    w.beginObject(Layout::Inline).key("h").integer(0).endObject();
    w.endArray().endObject();
    w.key("rows").beginArray();
    w.beginObject(Layout::Inline).key("i").shortest(-89.875).endObject();
    w.beginObject(Layout::Inline).key("i").shortest(1).endObject();
    w.endArray();
    w.key("empty").beginArray().endArray();
    w.key("none").beginObject(Layout::Inline).endObject();
    EXPECT_FALSE(w.done());
    w.endObject();
    EXPECT_TRUE(w.done());
    EXPECT_EQ(out,
              "{\n"
              "  \"a\": 1,\n"
              "  \"b\": {\n"
              "    \"c\": \"x\",\n"
              "    \"d\": [1.5, 0.25, null]\n"
              "  },\n"
              "  \"e\": {\"f\": -2, \"g\": [{\"h\": 0}]},\n"
              "  \"rows\": [\n"
              "    {\"i\": -89.875},\n"
              "    {\"i\": 1}\n"
              "  ],\n"
              "  \"empty\": [],\n"
              "  \"none\": {}\n"
              "}\n");
    EXPECT_TRUE(nlohmann::json::accept(out));
}

TEST(JsonWriter, StringsAndNumbers) {
    const struct {
        float v;
        const char* text;
    } numbers[] = {{.5f, "0.5"},
                   {-.5f, "-0.5"},
                   {14, "14"},
                   {1e20f, "1E+20"},
                   {std::numeric_limits<float>::quiet_NaN(), "null"},
                   {std::numeric_limits<float>::infinity(), "null"}};
    for (const auto& n : numbers) EXPECT_EQ(jsonNumber(n.v), n.text) << n.text;

    std::string out;
    JsonWriter w(out);
    // A name in an old code page, quotes, a backslash and a control character.
    w.beginArray(Layout::Inline).string("Caf\xe9 \"x\" \\ \t").raw("\"kept\"").endArray();
    const nlohmann::json doc = nlohmann::json::parse(out);
    EXPECT_EQ(doc[0], "Caf\xc3\xa9 \"x\" \\ \t");
    EXPECT_EQ(doc[1], "kept");
    std::string key;
    JsonWriter k(key);
    k.beginObject(Layout::Inline).key("a\"b").integer(1).endObject();
    EXPECT_EQ(key, "{\"a\\\"b\": 1}\n");
}

TEST(JsonWriter, MisuseIsRefused) {
    std::string out;
    JsonWriter w(out);
    w.beginObject();
    EXPECT_THROW(w.integer(1), std::logic_error);  // no key
    EXPECT_THROW(w.endArray(), std::logic_error);  // not an array
    w.key("a");
    EXPECT_THROW(w.key("b"), std::logic_error);     // two keys
    EXPECT_THROW(w.endObject(), std::logic_error);  // a key without a value
    w.integer(1).endObject();
    EXPECT_THROW(w.integer(2), std::logic_error);  // after the end
    JsonWriter top(out);
    EXPECT_THROW(top.key("x"), std::logic_error);  // outside an object
}

// The writer's quick forms of a number (whole numbers, the digits written in
// place) against the number text made the plain way, over floats of every
// sign and size and the whole numbers around the ends of the quick form.
TEST(JsonWriter, NumbersAreTheNumberTextOfEveryValue) {
    const auto reference = [](float v) {
        if (!std::isfinite(v)) return std::string("null");
        std::string s = fileNum(v);
        if (s[0] == '.') s.insert(0, "0");
        if (s.size() > 1 && s[0] == '-' && s[1] == '.') s.insert(1, "0");
        return s;
    };
    std::vector<float> values = {0.0f, -0.0f, 1e7f, -1e7f, 9999999.0f, 16777216.0f, 1e-45f};
    for (std::uint64_t b = 0; b < (std::uint64_t{1} << 32); b += 65521)
        values.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(b)));
    for (float f = -3000; f <= 3000; f += 0.25f) values.push_back(f);
    for (float f = 9999000; f <= 10001000; f += 1) values.push_back(f);
    std::size_t wrong = 0;
    for (const float v : values) {
        std::string out;
        JsonWriter w(out);
        w.beginArray(Layout::Inline).number(v).endArray();
        const std::string want = "[" + reference(v) + "]\n";
        if (out != want && ++wrong < 5) ADD_FAILURE() << out << " for " << want;
        if (jsonNumber(v) != reference(v) && ++wrong < 5) ADD_FAILURE() << jsonNumber(v);
    }
    EXPECT_EQ(wrong, 0u);
}

// A name quoted once writes what the name itself writes, first or later in
// an object of either layout, quoted or plain.
TEST(JsonWriter, QuotedOnceNamesWriteAsNames) {
    const auto doc = [](bool once) {
        std::string out;
        JsonWriter w(out);
        const JsonWriter::Name a("a"), odd("x\"y");
        const auto key = [&](const JsonWriter::Name& n, std::string_view s) -> JsonWriter& {
            return once ? w.key(n) : w.key(s);
        };
        w.beginObject();
        key(a, "a").integer(1);
        key(odd, "x\"y").beginObject(Layout::Inline);
        key(a, "a").null();
        key(odd, "x\"y").string("v");
        w.endObject();
        key(a, "a").beginObject();
        key(odd, "x\"y").number(2.5f);
        w.endObject().endObject();
        return out;
    };
    EXPECT_EQ(doc(true), doc(false));
    EXPECT_EQ(doc(true),
              "{\n  \"a\": 1,\n  \"x\\\"y\": {\"a\": null, \"x\\\"y\": \"v\"},\n"
              "  \"a\": {\n    \"x\\\"y\": 2.5\n  }\n}\n");
}

}  // namespace
}  // namespace mvx::predict
