// The key decoder on any bytes: only printable characters come out as
// characters, bytes outside escape sequences map one to one, and a timeout
// always brings the decoder back to plain keys.
#include <optional>
#include <vector>

#include "platform/key_decoder.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using mvx::Key;

// The keys of bytes with no ESC among them, written out byte by byte.
std::vector<Key> plainKeys(const std::uint8_t* data, std::size_t size) {
    std::vector<Key> keys;
    bool after_cr = false;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t b = data[i];
        const bool was_cr = after_cr;
        after_cr = b == '\r';
        if (b == '\r' || (b == '\n' && !was_cr)) keys.push_back({Key::Kind::Enter});
        if (b == 0x7f || b == 0x08) keys.push_back({Key::Kind::Backspace});
        if (b == 0x15) keys.push_back({Key::Kind::KillLine});
        if (b == 0x04) keys.push_back({Key::Kind::EndOfFile});
        if (b == 0x03) keys.push_back({Key::Kind::Interrupt});
        if (b == 0x1a) keys.push_back({Key::Kind::Suspend});
        if (b >= 0x20 && b < 0x7f) keys.push_back({Key::Kind::Char, static_cast<char>(b)});
    }
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mvx::KeyDecoder d;
    std::vector<Key> keys;
    bool has_escape = false;
    std::size_t line_ends = 0;
    for (std::size_t i = 0; i < size; ++i) {
        has_escape = has_escape || data[i] == 0x1b;
        line_ends += data[i] == '\r' || data[i] == '\n';
        if (std::optional<Key> k = d.feed(static_cast<char>(data[i]))) {
            if (k->kind == Key::Kind::Char) {
                FUZZ_CHECK(k->ch >= 0x20 && k->ch < 0x7f);
                FUZZ_CHECK(k->ch == static_cast<char>(data[i]));
            } else {
                FUZZ_CHECK(k->ch == 0);
            }
            keys.push_back(*k);
        }
    }
    FUZZ_CHECK(keys.size() <= size);
    std::size_t enters = 0;
    for (const Key& k : keys) enters += k.kind == Key::Kind::Enter;
    FUZZ_CHECK(enters <= line_ends);
    if (!has_escape) {
        FUZZ_CHECK(!d.pending());
        FUZZ_CHECK(keys == plainKeys(data, size));
    }

    // Whatever state it was left in, a timeout ends the sequence.
    d.timeout();
    FUZZ_CHECK(!d.pending());
    const std::optional<Key> k = d.feed('x');
    FUZZ_CHECK(k && *k == (Key{Key::Kind::Char, 'x'}));
    return 0;
}
