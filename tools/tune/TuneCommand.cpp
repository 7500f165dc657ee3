#include "tools/tune/TuneCommand.h"

#include <cstdio>
#include <fstream>
#include <optional>

#include "library/CommandLine.h"
#include "library/WholeFile.h"
#include "tools/InputLimit.h"
#include "tools/tune/ModuleReader.h"
#include "tools/tune/ModuleWriter.h"
#include "tools/tune/TuneError.h"
#include "tools/tune/TuneReader.h"
#include "tools/tune/TuneWriter.h"

namespace {

const char kUsage[] =
    "usage: quadwave-tune build SOURCE -o OUT.mod [--layout kvxa|v2|v3] | quadwave-tune dump MODULE";
const char kAbout[] =
    "build writes the module file OUT.mod from the tune text SOURCE; dump prints the module file MODULE\n"
    "as tune text on standard output. The text is described in docs/tune-format.md.";

enum OptionId { kOutput, kLayout };

const CommandLine kCommandLine("quadwave-tune", kUsage, kAbout,
                               {
                                   {kOutput, nullptr, 'o', "OUT.mod", "build: the module file to write"},
                                   {kLayout, "layout", 0, "kvxa|v2|v3",
                                    "build: the layout to write, instead of the text's layout line"},
                               });

// What the command line asks for.
struct TuneArguments {
    std::string command;                // "build" or "dump"
    std::string input;                  // the tune text to build or the module to dump
    std::string output;                 // -o
    std::optional<TuneLayout> layout;   // --layout; none: as the text says
};

// The layout named on the command line; false for any other word, "" included.
bool LayoutNamed(const std::string& name, TuneLayout& layout) {
    if (name == "kvxa") layout = TuneLayout::Kvxa;
    else if (name == "v2") layout = TuneLayout::V2;
    else if (name == "v3") layout = TuneLayout::V3;
    else return false;
    return true;
}

CommandLine::Outcome ParseArguments(const std::vector<std::string>& args, TuneArguments& arguments,
                                    std::string& error) {
    std::vector<const char*> argv = {"quadwave-tune"};
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    bool outputGiven = false;
    std::vector<std::string> operands;
    const CommandLine::Outcome outcome = kCommandLine.Parse(
        int(argv.size()), argv.data(),
        [&](int id, const char* value) -> std::string {
            if (id == kOutput) {
                arguments.output = value;
                outputGiven = true;
                if (arguments.output.empty()) return "-o needs a file name";
                return "";
            }
            TuneLayout layout;
            if (!LayoutNamed(value, layout)) return "unknown layout \"" + std::string(value) + "\" (kvxa, v2 or v3)";
            arguments.layout = layout;
            return "";
        },
        operands, error);
    if (outcome != CommandLine::Outcome::Run) return outcome;

    if (operands.empty()) error = "no command (build or dump)";
    else if (operands[0] != "build" && operands[0] != "dump") error = "unknown command " + operands[0];
    else if (operands.size() == 1) error = operands[0] == "build" ? "no tune text to build" : "no module to dump";
    else if (operands.size() > 2) error = "more than one file to " + operands[0];
    else if (operands[0] == "build" && !outputGiven) error = "no output file (-o)";
    else if (operands[0] == "dump" && (outputGiven || arguments.layout)) error = "dump takes no -o or --layout";
    if (!error.empty()) return CommandLine::Outcome::Bad;
    arguments.command = operands[0];
    arguments.input = operands[1];
    return CommandLine::Outcome::Run;
}

// Writes beside the target and renames, so a failed write leaves no half file.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out.flush()) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    std::remove(temporary.c_str());
    return false;
}

// Prints one line and gives the exit status to return.
int Fail(std::ostream& err, const std::string& message, int status) {
    err << message << '\n';
    return status;
}

std::string Directory(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

int Build(const TuneArguments& arguments, std::ostream& err) {
    const std::string& source = arguments.input;
    const std::string& output = arguments.output;
    std::vector<uint8_t> text;
    std::string why;
    if (!ReadWholeFile(source, kMaxInputBytes, text, why))
        return Fail(err, "quadwave-tune: " + source + ": cannot read: " + why, 1);
    try {
        Tune tune = TuneReader(Directory(source)).Read(std::string(text.begin(), text.end()));
        if (arguments.layout) tune.layout = *arguments.layout;
        std::vector<uint8_t> bytes = ModuleWriter::Write(tune);
        if (!WriteFile(output, bytes)) return Fail(err, "quadwave-tune: " + output + ": cannot write", 1);
    } catch (const TuneError& error) {
        std::string where = error.line > 0 ? source + ":" + std::to_string(error.line) : source;
        return Fail(err, where + ": " + error.what(), 1);
    }
    return 0;
}

int Dump(const TuneArguments& arguments, std::ostream& out, std::ostream& err) {
    const std::string& path = arguments.input;
    std::vector<uint8_t> bytes;
    std::string why;
    if (!ReadWholeFile(path, kMaxInputBytes, bytes, why))
        return Fail(err, "quadwave-tune: " + path + ": cannot read: " + why, 1);
    try {
        out << TuneWriter::Write(ModuleReader::Read(bytes));
    } catch (const TuneError& error) {
        return Fail(err, "quadwave-tune: " + path + ": " + error.what(), 1);
    }
    return 0;
}

}  // namespace

int TuneCommand::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    TuneArguments arguments;
    std::string error;
    switch (ParseArguments(args, arguments, error)) {
        case CommandLine::Outcome::Help:
            out << kCommandLine.Help();
            return 0;
        case CommandLine::Outcome::Bad:
            err << kCommandLine.Mistake(error);
            return CommandLine::kBadStatus;
        case CommandLine::Outcome::Run:
            break;
    }
    return arguments.command == "build" ? Build(arguments, err) : Dump(arguments, out, err);
}
