#pragma once
// Turns the bytes a terminal sends into the keys the line entry understands.
// Pure: fed bytes, it returns keys; escape sequences (arrows, function keys,
// terminal replies) are recognised and dropped whole.
#include <optional>

namespace mvx {

struct Key {
    enum class Kind { Char, Backspace, KillLine, Enter, EndOfFile, Interrupt, Suspend };
    Kind kind;
    char ch = 0;  // for Char: printable ASCII only
    bool operator==(const Key&) const = default;
};

class KeyDecoder {
  public:
    // One byte in; a key out when the byte completes one.
    std::optional<Key> feed(char byte);
    // True while inside an escape sequence (a lone ESC waits here).
    bool pending() const { return state_ != State::Ground; }
    // No more bytes came: a lone ESC or a cut-off sequence is dropped.
    void timeout() { state_ = State::Ground; }

  private:
    enum class State { Ground, Escape, Csi, Ss3, String, StringEscape };
    State state_ = State::Ground;
    bool after_cr_ = false;  // an LF straight after a CR is the same ENTER
};

}  // namespace mvx
