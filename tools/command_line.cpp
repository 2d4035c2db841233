#include "command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <new>

#include "language/translation.h"
#include "match/large_stack.h"

namespace tarnwick::tools {
namespace {

// CLI11 checks required arguments before unknown ones; an unknown option is
// the better thing to name ("-x" rather than "EXPRESSION is required").
std::string parseMessage(const CLI::App& app, const CLI::ParseError& e) {
    const auto extras = app.remaining();
    const bool required = dynamic_cast<const CLI::RequiredError*>(&e) != nullptr;
    const bool oneExtra = dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr && extras.size() == 1;
    if ((required && !extras.empty()) || oneExtra) {
        return trFormat("The following argument was not expected: {1}", {extras.front()});
    }
    // CLI11's own words otherwise, but for the one users meet most.
    const std::string message = e.what();
    const std::string_view isRequired = " is required";
    if (required && message.ends_with(isRequired)) {
        return trFormat("{1} is required", {std::string_view(message).substr(0, message.size() - isRequired.size())});
    }
    return message;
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
                              catalogued("TEXT"), catalogued("REQUIRED"), catalogued("Excludes")}) {
        formatter->label(label, tr(label));
    }
}

void writeOutput(const std::string& bytes) { std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size())); }

}  // namespace tarnwick::tools
