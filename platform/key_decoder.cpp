/*
 * Decodes terminal input one byte at a time, keeping its state between calls, so a sequence may
 * arrive split over several reads. The first switch in feed() consumes the bytes of an escape
 * sequence and returns no key. A control byte that cuts off an Escape, Csi or Ss3 sequence leaves
 * that switch and is decoded by the second one, just as a byte in the ground state is.
 */
#include "platform/key_decoder.h"

namespace mvx {

std::optional<Key> KeyDecoder::feed(char byte) {
    auto b = static_cast<unsigned char>(byte);
    bool was_cr = after_cr_;
    // Cleared on every byte, whatever the state, so only an LF directly after the CR is swallowed:
    // CR LF gives one Enter, CR LF LF gives two.
    after_cr_ = false;
    // A control key inside a cut-off key sequence (ESC, then ENTER) still counts.
    bool control = (b < 0x20 && b != 0x1b) || b == 0x7f;
    switch (state_) {
        case State::Escape:
            if (b == '[') {
                state_ = State::Csi;
            } else if (b == 'O') {
                state_ = State::Ss3;
            } else if (b == ']' || b == 'P' || b == '_' || b == '^' || b == 'X') {
                state_ = State::String;  // OSC, DCS, APC, PM, SOS: up to BEL or ESC backslash
            } else if (b == 0x1b) {
                state_ = State::Escape;
            } else {
                state_ = State::Ground;  // ESC and one key (Alt+key): dropped
                if (control) break;
            }
            return std::nullopt;
        case State::Csi:
            // Parameters and intermediates 0x20-0x3f, then one final byte 0x40-0x7e.
            if (b == 0x1b) {
                state_ = State::Escape;
            } else if ((b >= 0x40 && b <= 0x7e) || b > 0x7e || control) {
                // ESC [ 3 ~ stays in this state through the 3 and ends at the ~. In ESC [ 3 CR the
                // CR ends the sequence and still gives Enter.
                state_ = State::Ground;
                if (control) break;
            }
            return std::nullopt;
        case State::Ss3:
            state_ = State::Ground;
            if (control) break;
            return std::nullopt;
        case State::String:
            // Other control bytes count as string text here, so a CR inside gives no Enter.
            if (b == 0x07)
                state_ = State::Ground;
            else if (b == 0x1b)
                state_ = State::StringEscape;
            return std::nullopt;
        case State::StringEscape:
            state_ = b == '\\' ? State::Ground : State::String;
            return std::nullopt;
        case State::Ground:
            break;
    }
    switch (b) {
        case 0x1b:
            state_ = State::Escape;
            return std::nullopt;
        case '\r':
            after_cr_ = true;
            return Key{Key::Kind::Enter};
        case '\n':
            if (was_cr) return std::nullopt;
            return Key{Key::Kind::Enter};
        case 0x7f:
        case 0x08:
            return Key{Key::Kind::Backspace};
        case 0x15:
            return Key{Key::Kind::KillLine};
        case 0x04:
            return Key{Key::Kind::EndOfFile};
        case 0x03:
            return Key{Key::Kind::Interrupt};
        case 0x1a:
            return Key{Key::Kind::Suspend};
        default:
            if (b >= 0x20 && b < 0x7f) return Key{Key::Kind::Char, byte};
            return std::nullopt;  // other controls and non-ASCII bytes
    }
}

}  // namespace mvx
