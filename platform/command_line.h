#pragma once
// Splitting a command line written for the desktop system the programs come
// from into the argument list a Linux program is started with.

#include <string>
#include <string_view>
#include <vector>

namespace tesmo::platform {

// Splits line by that system's quoting rules:
// - arguments are separated by runs of blanks and tabs;
// - a double quote starts or ends a quoted stretch, in which blanks and tabs
//   belong to the argument; "" inside a quoted stretch is one literal quote;
// - 2n backslashes before a quote become n backslashes and the quote acts as
//   above; 2n+1 backslashes before a quote become n backslashes and a literal
//   quote; backslashes anywhere else are kept as they are;
// - the first argument (the program) is read more simply: quotes start and end
//   quoted stretches and are dropped, every backslash is kept;
// - an opened quote left unclosed runs to the end of the line.
// An empty or blank line gives no arguments.
std::vector<std::string> SplitCommandLine(std::string_view line);

}  // namespace tesmo::platform
