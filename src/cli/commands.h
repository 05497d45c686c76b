#pragma once
// Sub-commands of moonrig-cli register themselves here; main() dispatches on
// the first argument. Each command returns the process exit status:
// 0 success, 2 bad usage or bad input (with a message on stderr).
#include <string>
#include <vector>

namespace moonrig::cli {

struct Command {
    const char* name;
    const char* summary;
    int (*run)(const std::vector<std::string>& args);
};

std::vector<Command>& registry();

struct Register {
    explicit Register(Command c) { registry().push_back(c); }
};

// Thrown by argument parsing; main() prints the message and exits with 2.
struct UsageError {
    std::string message;
};

}  // namespace moonrig::cli
