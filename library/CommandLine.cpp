#include "library/CommandLine.h"

#include <getopt.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "library/Printable.h"

namespace {

constexpr int kHelpId = -1;        // the id of -h/--help, which Parse answers itself
constexpr int kLongOnlyVal = 256;  // getopt_long's code for the long-only option i: this plus i

// "-o OUT", "--blocks N", "-h, --help": the option as its help line shows it.
std::string Label(const CommandOption& option) {
    std::string label;
    if (option.letter != 0) label = std::string("-") + option.letter;
    if (option.letter != 0 && option.longName != nullptr) label += ", ";
    if (option.longName != nullptr) label += std::string("--") + option.longName;
    if (option.value != nullptr) label += std::string(" ") + option.value;
    return label;
}

// The option as the user spelt it: by its long name when written with two dashes.
std::string Written(const CommandOption& option, const char* arg) {
    const bool longForm = arg[0] == '-' && arg[1] == '-' && option.longName != nullptr;
    if (longForm || option.letter == 0) return std::string("--") + option.longName;
    return std::string("-") + option.letter;
}

// How many long options begin with what `arg` names ("--s" names both --seconds and
// --scope, which getopt_long cannot tell apart).
int Abbreviating(const std::vector<option>& longOptions, const char* arg) {
    const std::string name = std::string(arg).substr(2, std::string(arg).find('=') - 2);
    int count = 0;
    for (const option& o : longOptions) count += o.name != nullptr && std::string(o.name).rfind(name, 0) == 0;
    return count;
}

}  // namespace

CommandLine::CommandLine(std::string program, std::string usage, std::string about,
                         std::vector<CommandOption> options)
    : program(std::move(program)), usage(std::move(usage)), about(std::move(about)), options(std::move(options)) {
    this->options.push_back({kHelpId, "help", 'h', nullptr, "show this help and exit"});
}

CommandLine::Outcome CommandLine::Parse(int argc, const char* const* argv, const Handler& take,
                                        std::vector<std::string>& operands, std::string& error) const {
    // The leading ':' makes a missing value ':' rather than '?', so that it gets its
    // own message.
    std::string letters = ":";
    std::vector<option> longOptions;
    std::vector<int> codes;  // getopt_long's code for each of `options`
    for (size_t i = 0; i < options.size(); ++i) {
        const CommandOption& o = options[i];
        codes.push_back(o.letter != 0 ? o.letter : kLongOnlyVal + int(i));
        if (o.letter != 0) letters += std::string(1, o.letter) + (o.value != nullptr ? ":" : "");
        if (o.longName != nullptr) {
            longOptions.push_back({o.longName, o.value != nullptr ? required_argument : no_argument, nullptr, codes[i]});
        }
    }
    longOptions.push_back({nullptr, 0, nullptr, 0});
    auto optionOf = [&](int code) -> const CommandOption* {
        const auto at = std::find(codes.begin(), codes.end(), code);
        return at == codes.end() ? nullptr : &options[size_t(at - codes.begin())];
    };

    // getopt_long reorders the pointers it is given (operands to the end), never the
    // strings, so it works on a copy of them.
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) args.push_back(const_cast<char*>(argv[i]));
    args.push_back(nullptr);
    opterr = 0;  // its own messages would not be in this style
    optind = 0;  // start afresh, also after an earlier parse in this process
    for (;;) {
        const int code = getopt_long(argc, args.data(), letters.c_str(), longOptions.data(), nullptr);
        if (code == -1) break;
        const char* arg = args[optind - 1];  // where getopt_long met the mistake
        const CommandOption* option = optionOf(code == '?' || code == ':' ? optopt : code);
        if (code == ':') {
            error = Written(*option, arg) + " needs a value";
            return Outcome::Bad;
        }
        if (code == '?') {
            // A known option spelt with a value it does not take, or no option at all;
            // a letter inside a cluster ("-xo") is named by itself.
            const bool ambiguous = optopt == 0 && std::strncmp(arg, "--", 2) == 0 && Abbreviating(longOptions, arg) > 1;
            if (option != nullptr) error = std::string(arg) + ": " + Written(*option, arg) + " takes no value";
            else if (optopt != 0) error = std::string("unknown option -") + char(optopt);
            else if (ambiguous) error = std::string("ambiguous option ") + arg;
            else error = std::string("unknown option ") + arg;
            return Outcome::Bad;
        }
        if (option->id == kHelpId) return Outcome::Help;
        error = take(option->id, optarg);
        if (!error.empty()) return Outcome::Bad;
    }
    operands.assign(args.begin() + optind, args.begin() + argc);
    return Outcome::Run;
}

std::string CommandLine::Help() const {
    size_t width = 0;
    for (const CommandOption& option : options) width = std::max(width, Label(option).size());
    std::string text = usage + "\n" + about + "\n\n";
    const std::string indent(2 + width + 3, ' ');  // where every description starts
    for (const CommandOption& option : options) {
        const std::string label = Label(option);
        text += "  " + label + indent.substr(2 + label.size());
        for (char c : option.help) text += c == '\n' ? "\n" + indent : std::string(1, c);
        text += "\n";
    }
    return text;
}

// The error quotes what was typed, which may hold any byte.
std::string CommandLine::Mistake(const std::string& error) const {
    return program + ": " + Printable(error) + "; " + usage + "\n";
}

int CommandLine::Answer(const std::string& text) const {
    errno = 0;
    const bool written = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
    if (written) return 0;
    const int reason = errno != 0 ? errno : EIO;
    std::fprintf(stderr, "%s: standard output: cannot write: %s\n", program.c_str(), std::strerror(reason));
    return kCannotAnswer;
}
