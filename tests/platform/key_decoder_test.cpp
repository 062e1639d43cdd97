#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace mvx {
namespace {

// The keys a byte string gives, as text: printable characters as they are,
// <BS> <KILL> <ENTER> <EOF> <INT> <SUSP> for the editing keys.
std::string decode(const std::string& bytes, KeyDecoder& d) {
    std::string out;
    for (char b : bytes) {
        std::optional<Key> k = d.feed(b);
        if (!k) continue;
        switch (k->kind) {
            case Key::Kind::Char:
                out.push_back(k->ch);
                break;
            case Key::Kind::Backspace:
                out += "<BS>";
                break;
            case Key::Kind::KillLine:
                out += "<KILL>";
                break;
            case Key::Kind::Enter:
                out += "<ENTER>";
                break;
            case Key::Kind::EndOfFile:
                out += "<EOF>";
                break;
            case Key::Kind::Interrupt:
                out += "<INT>";
                break;
            case Key::Kind::Suspend:
                out += "<SUSP>";
                break;
        }
    }
    return out;
}

std::string decode(const std::string& bytes) {
    KeyDecoder d;
    return decode(bytes, d);
}

TEST(KeyDecoder, Table) {
    const std::pair<std::string, std::string> table[] = {
        {"12.5\r", "12.5<ENTER>"},
        {"a\nb\r\nc\n\n", "a<ENTER>b<ENTER>c<ENTER><ENTER>"},  // CR LF is one ENTER
        {"ab\x7f\x08", "ab<BS><BS>"},
        {"x\x15y", "x<KILL>y"},
        {"\x04\x03", "<EOF><INT>"},
        {"a\tb\x1a\x01", "ab<SUSP>"},              // Ctrl-Z; other controls are dropped
        {"\xc3\xa9t\xe2\x82\xac", "t"},            // and so are non-ASCII bytes
        {"\x1b[A\x1b[B\x1b[1;5C\x1b[3~5", "5"},    // arrows, Ctrl-arrow, Delete
        {"\x1bOP\x1bOHz", "z"},                    // F1 and Home in SS3 form
        {"\x1b]11;rgb:0000/0000/0000\x07q", "q"},  // a terminal reply, BEL-ended
        {"\x1b]0;title\x1b\\w", "w"},              // and ESC-backslash-ended
        {"\x1bxy", "y"},                           // Alt+x
        {"\x1b\x1b[Dk", "k"},
        {"\x1b\r\x1b[\x7f\x1bO\x15", "<ENTER><BS><KILL>"},  // a cut-off sequence keeps its key
    };
    for (const auto& [bytes, want] : table) EXPECT_EQ(decode(bytes), want) << bytes;
}

TEST(KeyDecoder, ALoneEscapeIsDroppedAfterTheTimeout) {
    KeyDecoder d;
    EXPECT_EQ(decode("\x1b", d), "");
    EXPECT_TRUE(d.pending());
    d.timeout();
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(decode("5\r", d), "5<ENTER>");
}

TEST(KeyDecoder, RandomBytesGiveOnlyPrintableCharacters) {
    std::mt19937 gen(12345);
    std::uniform_int_distribution<int> byte(0, 255);
    KeyDecoder d;
    for (int i = 0; i < 200000; ++i) {
        std::optional<Key> k = d.feed(static_cast<char>(byte(gen)));
        if (k && k->kind == Key::Kind::Char) {
            ASSERT_GE(k->ch, 0x20);
            ASSERT_LT(k->ch, 0x7f);
        }
    }
    d.timeout();
    EXPECT_EQ(decode("ok\r", d), "ok<ENTER>");
}

}  // namespace
}  // namespace mvx
