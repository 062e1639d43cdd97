#pragma once
// The one writer of every JSON document the programs write: objects and
// arrays either one member a line (indented two spaces a level) or on one
// line ("{"a": 1, "b": 2}"), strings through jsonQuoted (always valid UTF-8),
// numbers in the program's own number text. The text goes onto the end of a
// string the caller owns; a document ends with a line end.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mvx::predict {

// A JSON number of a value: the number text with a 0 before a bare point
// (".5" is "0.5"); null for a value that is not finite.
std::string jsonNumber(float v);

class JsonWriter {
  public:
    enum class Layout { Lines, Inline };

    // A member name quoted once, for a name written many times (the
    // columns of a table's rows).
    class Name {
      public:
        explicit Name(std::string_view name);

      private:
        friend class JsonWriter;
        std::string text_;  // `, "name": `
    };

    explicit JsonWriter(std::string& out) : out_(out) {}

    JsonWriter& beginObject(Layout layout = Layout::Lines);
    JsonWriter& endObject();
    JsonWriter& beginArray(Layout layout = Layout::Lines);
    JsonWriter& endArray();

    // The name of the next value, in an object.
    JsonWriter& key(std::string_view name);
    JsonWriter& key(const Name& name);

    JsonWriter& string(std::string_view text);
    JsonWriter& number(float v);       // jsonNumber
    JsonWriter& integer(long long v);  // "12"
    JsonWriter& shortest(double v);    // the shortest text that reads back as v
    JsonWriter& null();
    // A value this writer's texts made before (a string or number repeated
    // over many members is quoted once).
    JsonWriter& raw(std::string_view json) {
        // A member's value, the most common: its name and separator written.
        if (keyed_) {
            keyed_ = false;
            out_ += json;
            return *this;
        }
        return unkeyed(json);
    }

    // True once the outermost object or array has ended.
    bool done() const { return done_; }

  private:
    struct Frame {
        Layout layout;
        bool object;
        std::size_t count;
    };
    JsonWriter& unkeyed(std::string_view json);
    void separate();  // the comma and line or space before a member
    void beforeValue();
    void begin(Layout layout, bool object);
    void end(bool object);

    std::string& out_;
    std::vector<Frame> frames_;
    bool keyed_ = false;  // a key was written, its value not yet
    bool done_ = false;
};

}  // namespace mvx::predict
