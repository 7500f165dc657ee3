#pragma once
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// The quadwave-tune command line:
//   build SOURCE -o OUT.mod [--layout kvxa|v2|v3] [--strict]   tune text to module file
//   dump MODULE                                                module file to tune text
//   --help                                                     usage and options
// Warnings and mistakes go to `err`, one line each; the result is the exit status (0,
// 1 for a bad input or an output that cannot be written, 2 for a bad command line or
// an OUT that would overwrite an input). `build` writes OUT only when it succeeds.
class TuneCommand {
public:
    // Where the text of a run's standard output goes (a dump or the help), whole:
    // "" once it is written, else why not, in a few words. `inputs` are the files
    // the run read, which the output must not overwrite.
    using Print = std::function<std::string(const std::string& text, const std::vector<std::string>& inputs)>;

    static int Run(const std::vector<std::string>& args, const Print& print, std::ostream& err);

    // The tool's own Print: the process's standard output, written through
    // OutputFile, every write and the close checked.
    static std::string PrintToStandardOutput(const std::string& text, const std::vector<std::string>& inputs);
};
