#pragma once
// The one table of error numbers and their texts: the words the error report
// shows, and the plain explanation the two file-building programs give in
// their messages (they have no error report of their own).
#include <string>

namespace mvx {

// Report text of an error number; empty when the number has none.
std::string errorText(int code);

// Plain explanation of a file error number; "error N" for the others.
std::string fileErrorText(int code);

}  // namespace mvx
