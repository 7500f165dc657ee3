#pragma once
#include <functional>
#include <string>
#include <vector>

// One option of a command line: how it is spelt, whether it takes a value, and the
// line --help gives it.
struct CommandOption {
    int id;                // what the caller's handler is given for it
    const char* longName;  // "blocks" for --blocks; null when it has a letter only
    char letter;           // 'o' for -o; 0 when it has a long name only
    const char* value;     // the value's name in the help ("N"); null when it takes none
    std::string help;      // what it does, in a few words; "\n" starts another line
};

// The command lines of Quadwave's programs, in one style: GNU getopt_long (options
// and operands in any order, --name=value, "--" ends the options), -h and --help
// on every program, and a mistake reported in one line with the usage:
//   quadwave-render: --volume 65: not a volume 0..64; usage: quadwave-render ...
class CommandLine {
public:
    // Takes the option's value (null for an option without one); returns "" when it
    // is good, else what is wrong in a few words.
    using Handler = std::function<std::string(int id, const char* value)>;

    enum class Outcome { Run, Help, Bad };

    // `usage` is the synopsis ("usage: quadwave-render [--blocks N] MODULE"), `about`
    // a sentence or two on what the program does.
    CommandLine(std::string program, std::string usage, std::string about, std::vector<CommandOption> options);

    // Reads argv[1..argc-1]: every option goes to `take` in command-line order, the
    // operands to `operands`. Stops at -h or --help (Help) or at the first mistake
    // (Bad, with `error` set); argv itself is left as it is.
    Outcome Parse(int argc, const char* const* argv, const Handler& take, std::vector<std::string>& operands,
                  std::string& error) const;

    // The --help text: the usage, what the program does, every option; for stdout.
    std::string Help() const;
    // The one line, with its newline, that reports `error` with the usage, control
    // bytes shown as \xNN (library/Printable.h); for stderr.
    std::string Mistake(const std::string& error) const;

    // Prints `text` (the help, a version line) on standard output and gives the exit
    // status: 0, or 1 after one line on stderr when it cannot be written whole (a
    // full disk, a closed descriptor), so that a script never takes a lost answer
    // for one given.
    int Answer(const std::string& text) const;

    static constexpr int kBadStatus = 2;  // exit status after a mistake in the command line
    static constexpr int kCannotAnswer = 1;  // exit status when the answer cannot be written

private:
    std::string program;                // name the messages begin with
    std::string usage;                  // the synopsis line, beginning "usage: "
    std::string about;                  // what the program does
    std::vector<CommandOption> options; // the program's own, then -h/--help
};
