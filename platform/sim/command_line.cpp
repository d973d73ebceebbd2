/*
 * Splits a command line into possible program and argument pairs. A leading quote gives exactly
 * one pair; otherwise each blank that follows a non-blank, and the end of the line, yields a pair.
 */
#include "platform/sim/command_line.h"

namespace winsim {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view SkipBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

}  // namespace

std::vector<CommandSplit> SplitCommandLine(std::string_view commandLine) {
    std::vector<CommandSplit> splits;
    const std::string_view line = SkipBlanks(commandLine);
    if (line.empty()) {
        return splits;
    }
    // Example: "C:\x y" -q gives one pair, C:\x y with -q. An unclosed quote, as in "abc, takes
    // the rest of the line as the program with no arguments.
    if (line.front() == '"') {
        const std::size_t close = line.find('"', 1);
        if (close == std::string_view::npos) {
            splits.push_back({std::string(line.substr(1)), std::string()});
        } else {
            splits.push_back({std::string(line.substr(1, close - 1)),
                              std::string(SkipBlanks(line.substr(close + 1)))});
        }
        return splits;
    }
    // Example: a b  c yields a with b  c, then a b with c, then a b  c with nothing. The second
    // blank in the double space follows a blank and adds no pair.
    for (std::size_t i = 0; i <= line.size(); ++i) {
        if (i == line.size() || IsBlank(line[i])) {
            if (i > 0 && !IsBlank(line[i - 1])) {
                splits.push_back(
                    {std::string(line.substr(0, i)), std::string(SkipBlanks(line.substr(i)))});
            }
        }
    }
    return splits;
}

std::string ArgumentsAfterProgram(std::string_view commandLine) {
    const std::vector<CommandSplit> splits = SplitCommandLine(commandLine);
    // The first pair is the shortest program name. A blank or empty line gives no pairs and so an
    // empty string.
    return splits.empty() ? std::string() : splits.front().arguments;
}

}  // namespace winsim
