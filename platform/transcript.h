#pragma once
// A readable line-by-line account of what the program prints, for output that
// is not a terminal (pipes, scripts) and for tests. It follows the print
// operations rather than the screen cells, so it never needs escape sequences:
// a locate to another row starts a new line padded with blanks to the column;
// a locate back along the same row writes over the open line, so a table drawn
// cell by cell comes out as one line per row; a clear ends the open line and
// leaves one empty line; an answer is written after its prompt, then a line end.
#include <string>
#include <string_view>

#include "platform/screen.h"

namespace mvx {

// Printable ASCII passes; control characters show as a blank and other bytes
// as '?', so nothing written can act on a terminal or a log viewer.
char displayChar(char ch);

class Transcript {
  public:
    // Each hook takes the screen as it stands before the operation.
    void put(const Screen& screen, std::string_view text);
    void endLine();
    void locate(const Screen& screen, int row, int col);
    void clear();
    // The answer typed at a prompt, then the line end the ENTER gives.
    void answer(std::string_view text);

    // Everything written and not yet taken, the open line included.
    std::string text() const;
    // Hands out what was written since the last take (the plain console
    // writes it to stdout before every read) and forgets it: only the open
    // line stays, as the next line may still write over it.
    std::string take();
    // Characters held: bounded by the open line once everything is taken.
    std::size_t retained() const { return text_.size() + line_.size(); }

  private:
    bool atLineStart() const { return col_ == 1; }
    void newLine();
    void padTo(int col);
    void writeChar(char ch);

    std::string text_;          // finished text not yet taken
    std::string line_;          // the open line
    std::size_t line_out_ = 0;  // characters of the open line already handed out
    int col_ = 1;               // transcript column, 1-based
};

}  // namespace mvx
