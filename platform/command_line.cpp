/*
 * Splits a command line into arguments by the Windows quoting rules, with a simpler rule for the
 * program name. The reading helpers share the position i by reference and leave it just past what
 * they took, so SplitCommandLine only has to skip blanks between them.
 */
#include "platform/command_line.h"

namespace tesmo::platform {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::size_t SkipBlanks(std::string_view line, std::size_t i) {
    while (i < line.size() && IsBlank(line[i])) {
        ++i;
    }
    return i;
}

// The program from i on: quotes group, backslashes are path separators.
std::string ReadProgram(std::string_view line, std::size_t& i) {
    std::string arg;
    bool quoted = false;
    // A quote that is not closed takes in the rest of the line, blanks included.
    for (; i < line.size() && (quoted || !IsBlank(line[i])); ++i) {
        if (line[i] == '"') {
            quoted = !quoted;
        } else {
            arg += line[i];
        }
    }
    return arg;
}

// The run of backslashes at i, and the quote after it when there is one.
void ReadBackslashes(std::string_view line, std::size_t& i, std::string& arg) {
    std::size_t end = i;
    while (end < line.size() && line[end] == '\\') {
        ++end;
    }
    const std::size_t count = end - i;
    if (end < line.size() && line[end] == '"') {
        // Three backslashes and a quote give one backslash and a literal quote (3 / 2 = 1, odd).
        // Two and a quote give one backslash, and the quote stays unread for ReadArgument, where
        // it switches quoting.
        arg.append(count / 2, '\\');
        if (count % 2 == 1) {
            arg += '"';
            ++end;
        }
    } else {
        arg.append(count, '\\');
    }
    i = end;
}

// One argument after the program, from i on.
std::string ReadArgument(std::string_view line, std::size_t& i) {
    const std::size_t n = line.size();
    std::string arg;
    bool quoted = false;
    while (i < n && (quoted || !IsBlank(line[i]))) {
        const char c = line[i];
        if (c == '\\') {
            ReadBackslashes(line, i, arg);
        } else if (c == '"') {
            // Inside quotes a doubled quote stands for one and quoting goes on: "a""b" reads as
            // a"b.
            if (quoted && i + 1 < n && line[i + 1] == '"') {
                arg += '"';
                i += 2;
            } else {
                quoted = !quoted;
                ++i;
            }
        } else {
            arg += c;
            ++i;
        }
    }
    return arg;
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view line) {
    std::vector<std::string> args;
    std::size_t i = SkipBlanks(line, 0);
    if (i == line.size()) {
        return args;
    }
    args.push_back(ReadProgram(line, i));
    // i is on a non-blank here, so ReadArgument moves forward each time; a bare "" still adds an
    // empty argument.
    for (i = SkipBlanks(line, i); i < line.size(); i = SkipBlanks(line, i)) {
        args.push_back(ReadArgument(line, i));
    }
    return args;
}

}  // namespace tesmo::platform
