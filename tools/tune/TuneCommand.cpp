/*
 * Runs quadwave-tune. Run parses the arguments into TuneArguments and calls Build or Dump. Each
 * failure is one line on `err` plus an exit status: kBadStatus for command-line mistakes and for
 * outputs that would replace an input, kBadInput for texts, modules or outputs that fail. Build
 * reads the text through TuneReader, lays it out with ModuleWriter and writes it through an
 * OutputFile that knows the inputs. Dump goes the other way, through ModuleReader and TuneWriter,
 * and hands the text to the `print` callback.
 */
#include "tools/tune/TuneCommand.h"

#include <optional>

#include "library/CommandLine.h"
#include "library/Printable.h"
#include "library/WholeFile.h"
#include "tools/InputLimit.h"
#include "tools/OutputFile.h"
#include "tools/tune/ModuleReader.h"
#include "tools/tune/ModuleWriter.h"
#include "tools/tune/TuneError.h"
#include "tools/tune/TuneReader.h"
#include "tools/tune/TuneText.h"
#include "tools/tune/TuneWriter.h"

namespace {

const char kUsage[] =
    "usage: quadwave-tune build SOURCE -o OUT.mod [--layout kvxa|v2|v3] [--strict] | quadwave-tune dump MODULE";
const char kAbout[] =
    "build writes the module file OUT.mod from the tune text SOURCE; dump prints the module file MODULE\n"
    "as tune text on standard output. The text is described in docs/tune-format.md.";

constexpr int kBadInput = 1;  // exit status for a text, module or output that fails

enum OptionId { kOutput, kLayout, kStrict };

// Shared by argument parsing, --help and the mistake lines.
const CommandLine kCommandLine("quadwave-tune", kUsage, kAbout,
                               {
                                   {kOutput, nullptr, 'o', "OUT.mod", "build: the module file to write"},
                                   {kLayout, "layout", 0, "kvxa|v2|v3",
                                    "build: the layout to write, instead of the text's layout line"},
                                   {kStrict, "strict", 0, nullptr,
                                    "build: take every warning about the text as a mistake"},
                               });

// What the command line asks for.
struct TuneArguments {
    std::string command;                // "build" or "dump"
    std::string input;                  // the tune text to build or the module to dump
    std::string output;                 // -o
    std::optional<TuneLayout> layout;   // --layout; none: as the text says
    bool strict = false;                // --strict: warnings are mistakes
};

// The layout named on the command line; false for any other word, "" included.
bool LayoutNamed(const std::string& name, TuneLayout& layout) {
    // Only lower-case names are accepted, so "V3" is refused.
    if (name == "kvxa") layout = TuneLayout::Kvxa;
    else if (name == "v2") layout = TuneLayout::V2;
    else if (name == "v3") layout = TuneLayout::V3;
    else return false;
    return true;
}

CommandLine::Outcome ParseArguments(const std::vector<std::string>& args, TuneArguments& arguments,
                                    std::string& error) {
    // Parse expects an argv with the program's name first; the pointers point into `args`, which
    // lasts through the parse.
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
                // outputGiven is set even for an empty name, so an empty -o gets its own message
                // rather than "no output file".
                if (arguments.output.empty()) return "-o needs a file name";
                return "";
            }
            if (id == kStrict) {
                arguments.strict = true;
                return "";
            }
            TuneLayout layout;
            if (!LayoutNamed(value, layout)) return "unknown layout \"" + std::string(value) + "\" (kvxa, v2 or v3)";
            arguments.layout = layout;
            return "";
        },
        operands, error);
    if (outcome != CommandLine::Outcome::Run) return outcome;

    // The first problem found wins: "build" alone gives "no tune text to build", and "dump a b"
    // gives "more than one file to dump".
    if (operands.empty()) error = "no command (build or dump)";
    else if (operands[0] != "build" && operands[0] != "dump") error = "unknown command " + operands[0];
    else if (operands.size() == 1) error = operands[0] == "build" ? "no tune text to build" : "no module to dump";
    else if (operands.size() > 2) error = "more than one file to " + operands[0];
    else if (operands[0] == "build" && !outputGiven) error = "no output file (-o)";
    else if (operands[0] == "dump" && (outputGiven || arguments.layout || arguments.strict))
        error = "dump takes no -o, --layout or --strict";
    if (!error.empty()) return CommandLine::Outcome::Bad;
    arguments.command = operands[0];
    arguments.input = operands[1];
    return CommandLine::Outcome::Run;
}

// Prints one line and gives the exit status to return.
int Fail(std::ostream& err, const std::string& message, int status) {
    err << message << '\n';
    return status;
}

std::string Directory(const std::string& path) {
    size_t slash = path.find_last_of('/');
    // "songs/a.tune" gives "songs", "/a.tune" gives "/" and "a.tune" gives "."; the result is the
    // folder handed to TuneReader.
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

// The one line that refuses an output that would overwrite an input, or "".
std::string Overwriting(const std::string& output, const std::vector<std::string>& inputs, const char* what) {
    // Overwrites gives the input the output would replace, or null when there is none.
    const std::string* input = OutputFile::Overwrites(output, inputs);
    if (input == nullptr) return "";
    return "quadwave-tune: " + OutputFile::Shown(output) + ": is " + what + " " + OutputFile::Shown(*input) +
           "; name another output";
}

int Build(const TuneArguments& arguments, std::ostream& err) {
    const std::string& output = arguments.output;
    const std::string source = Printable(arguments.input);
    // Checked before the text is read, so a refusal touches no file.
    std::string refusal = Overwriting(output, {arguments.input}, "the tune text");
    if (!refusal.empty()) return Fail(err, refusal, CommandLine::kBadStatus);
    TuneText text;
    std::string why;
    if (!text.Open(arguments.input, kMaxInputBytes, why))
        return Fail(err, "quadwave-tune: " + source + ": cannot read: " + why, kBadInput);
    // With --strict a warning throws, and the catch below turns it into a failure, so no module is
    // written.
    const TuneReader::Warn warn = [&](int line, const std::string& what) {
        if (arguments.strict) throw TuneError(line, what + " (a mistake with --strict)");
        err << source << ":" << line << ": warning: " << Printable(what) << '\n';
    };
    std::vector<uint8_t> bytes;
    std::vector<std::string> wavFiles;
    try {
        TuneReader reader(Directory(arguments.input), warn);
        Tune tune = reader.Read(text);
        wavFiles.assign(reader.WavFiles().begin(), reader.WavFiles().end());
        // The WAV names are known only once the text has been read, so this second check has to
        // wait until here.
        refusal = Overwriting(output, wavFiles, "the WAV file");
        if (!refusal.empty()) return Fail(err, refusal, CommandLine::kBadStatus);
        // --layout replaces the text's layout after reading, so ModuleWriter may now refuse what
        // the chosen layout cannot hold.
        if (arguments.layout) tune.layout = *arguments.layout;
        bytes = ModuleWriter::Write(tune);
    } catch (const TuneError& error) {
        std::string where = error.line > 0 ? source + ":" + std::to_string(error.line) : source;
        return Fail(err, where + ": " + error.what(), kBadInput);
    }
    // The output's name is looked at again just before it is replaced: a link may
    // have been re-pointed at an input while the text was read.
    OutputFile out;
    struct stat opened;
    // Inputs that can no longer be looked up are skipped.
    if (text.OpenedFile(opened)) out.Protect(opened);
    for (const std::string& wav : wavFiles) {
        if (stat(wav.c_str(), &opened) == 0) out.Protect(opened);
    }
    if (out.Open(output, why)) {
        out.Write(bytes.data(), bytes.size());
        if (out.Finish(why)) return 0;
    }
    return Fail(err, "quadwave-tune: " + OutputFile::Shown(output) + ": cannot write: " + why, kBadInput);
}

int Dump(const TuneArguments& arguments, const TuneCommand::Print& print, std::ostream& err) {
    const std::string& path = arguments.input;
    std::vector<uint8_t> bytes;
    std::string why;
    if (!ReadWholeFile(path, kMaxInputBytes, bytes, why))
        return Fail(err, "quadwave-tune: " + Printable(path) + ": cannot read: " + why, kBadInput);
    std::string text;
    try {
        // The whole text is made before anything is printed, so a refused module prints nothing.
        text = TuneWriter::Write(ModuleReader::Read(bytes));
    } catch (const TuneError& error) {
        return Fail(err, "quadwave-tune: " + Printable(path) + ": " + error.what(), kBadInput);
    }
    // The module's path is passed along, so printing refuses a standard output that leads to the
    // module itself.
    why = print(text, {path});
    if (!why.empty()) return Fail(err, "quadwave-tune: standard output: " + why, kBadInput);
    return 0;
}

}  // namespace

int TuneCommand::Run(const std::vector<std::string>& args, const Print& print, std::ostream& err) {
    TuneArguments arguments;
    std::string error;
    switch (ParseArguments(args, arguments, error)) {
        case CommandLine::Outcome::Help:
            // The help text also goes through print, with no inputs to guard.
            error = print(kCommandLine.Help(), {});
            if (!error.empty()) return Fail(err, "quadwave-tune: standard output: " + error, kBadInput);
            return 0;
        case CommandLine::Outcome::Bad:
            err << kCommandLine.Mistake(error);
            return CommandLine::kBadStatus;
        case CommandLine::Outcome::Run:
            break;
    }
    // Only "build" or "dump" reach here, since ParseArguments refuses any other command.
    return arguments.command == "build" ? Build(arguments, err) : Dump(arguments, print, err);
}

std::string TuneCommand::PrintToStandardOutput(const std::string& text, const std::vector<std::string>& inputs) {
    // "-" names standard output for OutputFile; the returned line carries no prefix, which the
    // callers add.
    if (const std::string* input = OutputFile::Overwrites("-", inputs)) {
        return "is " + OutputFile::Shown(*input) + ", the file it reads";
    }
    OutputFile out;
    std::string why;
    if (out.Open("-", why)) {
        out.Write(text.data(), text.size());
        if (out.Finish(why)) return "";
    }
    return "cannot write: " + why;
}
