#include "platform/command_line.h"

namespace tesmo::platform {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view line) {
    std::vector<std::string> args;
    const std::size_t n = line.size();
    std::size_t i = 0;
    while (i < n && IsBlank(line[i])) {
        ++i;
    }
    if (i == n) {
        return args;
    }
    // The program: quotes group, backslashes are path separators.
    std::string arg;
    bool quoted = false;
    for (; i < n && (quoted || !IsBlank(line[i])); ++i) {
        if (line[i] == '"') {
            quoted = !quoted;
        } else {
            arg += line[i];
        }
    }
    args.push_back(arg);
    for (;;) {
        while (i < n && IsBlank(line[i])) {
            ++i;
        }
        if (i == n) {
            return args;
        }
        arg.clear();
        quoted = false;
        while (i < n && (quoted || !IsBlank(line[i]))) {
            const char c = line[i];
            if (c == '\\') {
                std::size_t end = i;
                while (end < n && line[end] == '\\') {
                    ++end;
                }
                const std::size_t count = end - i;
                if (end < n && line[end] == '"') {
                    arg.append(count / 2, '\\');
                    if (count % 2 == 1) {
                        arg += '"';
                        ++end;
                    }
                } else {
                    arg.append(count, '\\');
                }
                i = end;
            } else if (c == '"') {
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
        args.push_back(arg);
    }
}

}  // namespace tesmo::platform
