#pragma once
#include <ostream>
#include <string>
#include <vector>

// The quadwave-tune command line:
//   build SOURCE -o OUT.mod [--layout kvxa|v2|v3]   tune text to module file
//   dump MODULE                                     module file to tune text on `out`
//   --help                                          usage and options on `out`
// Mistakes go to `err` as one line; the result is the exit status (0, 1 for a bad
// input, 2 for a bad command line). `build` writes OUT only when it succeeds.
class TuneCommand {
public:
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};
