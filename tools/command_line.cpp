#include "command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <new>
#include <regex>
#include <string>

#include "language/translation.h"
#include "match/large_stack.h"

namespace tarnwick::tools {
namespace {

// CLI11's errors in the user's language. CLI11 checks required arguments
// before unknown ones; an unknown option is the better thing to name ("-x"
// rather than "EXPRESSION is required"). The names in a message (options,
// values) are read out of CLI11's own sentence, whose form its version fixes.
std::string parseMessage(const CLI::App& app, const CLI::ParseError& e) {
    const auto extras = app.remaining();
    const bool required = dynamic_cast<const CLI::RequiredError*>(&e) != nullptr;
    const bool extra = dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr;
    if ((required && !extras.empty()) || (extra && extras.size() == 1)) {
        return trFormat("The following argument was not expected: {1}", {extras.front()});
    }
    if (extra && !extras.empty()) {
        std::string all;
        for (const std::string& argument : extras) all.append(all.empty() ? "" : " ").append(argument);
        return trFormat("The following arguments were not expected: {1}", {all});
    }
    const std::string message = e.what();
    std::smatch part;
    if (required && std::regex_match(message, part, std::regex("(.+) is required"))) {
        return trFormat("{1} is required", {part.str(1)});
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr &&
        std::regex_match(message, part, std::regex("(\\S+): [0-9]+ required \\S+ missing"))) {
        return trFormat("{1} needs a value", {part.str(1)});
    }
    if (dynamic_cast<const CLI::ExcludesError*>(&e) != nullptr &&
        std::regex_match(message, part, std::regex("(\\S+) excludes (\\S+)"))) {
        return trFormat("{1} cannot be used with {2}", {part.str(1), part.str(2)});
    }
    if (dynamic_cast<const CLI::RequiresError*>(&e) != nullptr &&
        std::regex_match(message, part, std::regex("(\\S+) requires (\\S+)"))) {
        return trFormat("{1} needs {2} too", {part.str(1), part.str(2)});
    }
    if (dynamic_cast<const CLI::ValidationError*>(&e) != nullptr &&
        std::regex_match(message, part, std::regex("(\\S+): (.*) not in \\{(.*)\\}"))) {
        return trFormat("{1}: {2} is not one of {3}", {part.str(1), part.str(2), part.str(3)});
    }
    return message;  // a form not seen here: CLI11's own words
}

// Standard output fails late: a full disk or a closed stream shows only at the flush.
bool outputWritten() {
    std::cout.flush();
    const bool ok = std::cout.good() && std::fflush(stdout) == 0 && !std::ferror(stdout);
    return ok;
}

std::optional<std::string> readAll(std::FILE* file) {
    std::string bytes;
    char buffer[1 << 16];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
    if (std::ferror(file)) return std::nullopt;
    return bytes;
}

}  // namespace

int runTool(CLI::App& app, int argc, char** argv, const std::function<int()>& body, int usageStatus,
            int failureStatus) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << app.get_name() << ": " << trFormat("{1} (see --help)", {parseMessage(app, e)}) << '\n';
        return usageStatus;
    }
    int status = usageStatus;
    const auto run = [&] {
        try {
            status = body();
        } catch (const std::bad_alloc& e) {
            // A huge text under a tight memory limit: said, not aborted.
            std::cerr << app.get_name() << ": " << trFormat("out of memory evaluating this text ({1})", {e.what()})
                      << '\n';
            status = failureStatus;
            return;
        } catch (const std::exception& e) {
            std::cerr << app.get_name() << ": " << e.what() << '\n';
            status = failureStatus;
            return;
        }
        // On the thread that wrote: errno is its own.
        if (!outputWritten()) {
            std::cerr << app.get_name() << ": " << trFormat("cannot write standard output: {1}", {std::strerror(errno)})
                      << '\n';
            status = usageStatus;
        }
    };
    try {
        // On a thread whose large stack takes any text the windows take: its
        // matches run there, with no hand-off to a matching thread.
        LargeStackThread worker(run);
        worker.join();
    } catch (const std::exception&) {
        // No such thread to be had (the address space is too small): on this one.
        run();
    }
    return status;
}

std::optional<std::string> readInput(const std::string& program, const std::string& path) {
    const std::string name = path.empty() ? std::string(tr("standard input")) : path;
    errno = 0;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(path.empty() ? nullptr : std::fopen(path.c_str(), "rb"),
                                                          &std::fclose);
    if (!path.empty() && !file) {
        std::cerr << program << ": " << trFormat("cannot read {1}: {2}", {name, std::strerror(errno)}) << '\n';
        return std::nullopt;
    }
    auto bytes = readAll(path.empty() ? stdin : file.get());
    if (!bytes) std::cerr << program << ": " << trFormat("cannot read {1}: {2}", {name, std::strerror(errno)}) << '\n';
    return bytes;
}

void speakInHelp(CLI::App& app) {
    app.option_defaults()->group(tr("Options"));
    app.set_help_flag("-h,--help", tr("Print this help message and exit"));
    const auto formatter = app.get_formatter();
    for (const char* label : {catalogued("Usage"), catalogued("OPTIONS"), catalogued("Positionals"),
                              catalogued("TEXT"), catalogued("REQUIRED"), catalogued("Excludes"),
                              catalogued("Needs")}) {
        formatter->label(label, tr(label));
    }
}

void writeOutput(const std::string& bytes) { std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size())); }

}  // namespace tarnwick::tools
