// libc++'s std::wregex called directly, as a program built with
// clang++ -stdlib=libc++ calls it: the judge of what Tarnwick reports as
// libc++'s answer. One case per line on standard input:
//   TASK EXPRESSION TEXT FORMAT
// TASK is M (regex_match), S (every match of a regex_iterator), R
// (regex_replace) or F (regex_replace, format_first_only); the strings are
// 8 hex digits per character ("-" for an empty one). One answer per line:
//   I code | T code | N | M spans | S count ; spans ; spans … | R count text
// spans: "begin,end" per group (-1,-1 where it took no part); codes count from 0.

#include <cstdio>
#include <iostream>
#include <iterator>
#include <locale>
#include <regex>
#include <sstream>
#include <string>

namespace {

std::wstring fromHex(const std::string& hex) {
    std::wstring text;
    if (hex == "-") return text;
    for (std::size_t i = 0; i + 8 <= hex.size(); i += 8) text += static_cast<wchar_t>(std::stoul(hex.substr(i, 8), nullptr, 16));
    return text;
}

std::string toHex(const std::wstring& text) {
    if (text.empty()) return "-";
    std::string hex;
    char digits[9];
    for (wchar_t c : text) {
        std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(c));
        hex += digits;
    }
    return hex;
}

std::string spans(const std::wcmatch& match, const wchar_t* begin) {
    std::string out;
    for (const auto& group : match) {
        out += ' ';
        out += group.matched ? std::to_string(group.first - begin) + "," + std::to_string(group.second - begin) : "-1,-1";
    }
    return out;
}

// `syntax`: 1 icase, 2 multiline.
std::string answer(char task, const std::wstring& expression, const std::wstring& text, const std::wstring& format,
                   int syntax) {
    std::wregex regex;
    try {
        auto options = std::regex_constants::ECMAScript;
        if ((syntax & 1) != 0) options |= std::regex_constants::icase;
        if ((syntax & 2) != 0) options |= std::regex_constants::multiline;
        regex.imbue(std::locale::classic());
        regex.assign(expression, options);
    } catch (const std::regex_error& e) {
        return "I " + std::to_string(static_cast<int>(e.code()) - 1);
    }
    const wchar_t* begin = text.data();
    const wchar_t* end = begin + text.size();
    try {
        if (task == 'M') {
            std::wcmatch match;
            return std::regex_match(begin, end, match, regex) ? "M" + spans(match, begin) : "N";
        }
        if (task == 'S') {
            std::string out;
            std::size_t count = 0;
            for (std::wcregex_iterator match(begin, end, regex), last; match != last; ++match, ++count) {
                out += " ;" + spans(*match, begin);
            }
            return "S " + std::to_string(count) + out;
        }
        // Counted as the library's own regex_replace would make them.
        std::size_t count = 0;
        for (std::wcregex_iterator match(begin, end, regex), last; match != last; ++match) {
            ++count;
            if (task == 'F') break;
        }
        const auto flags = task == 'F' ? std::regex_constants::format_first_only : std::regex_constants::format_default;
        std::wstring replaced;
        std::regex_replace(std::back_inserter(replaced), begin, end, regex, format, flags);
        return "R " + std::to_string(count) + " " + toHex(replaced);
    } catch (const std::regex_error& e) {
        return "T " + std::to_string(static_cast<int>(e.code()) - 1);
    }
}

}  // namespace

int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream fields(line);
        std::string task, expression, text, format;
        int syntax = 0;
        fields >> task >> expression >> text >> format >> syntax;
        std::cout << answer(task.empty() ? 'M' : task[0], fromHex(expression), fromHex(text), fromHex(format), syntax)
                  << '\n';
    }
    return 0;
}
