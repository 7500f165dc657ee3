#include "tools/tune/TuneCommand.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "tools/FileBytes.h"
#include "tools/tune/ModuleReader.h"
#include "tools/tune/ModuleWriter.h"
#include "tools/tune/TuneError.h"
#include "tools/tune/TuneReader.h"
#include "tools/tune/TuneWriter.h"

namespace {

const char kUsage[] =
    "usage: quadwave-tune build SOURCE -o OUT.mod [--layout kvxa|v2|v3] | quadwave-tune dump MODULE";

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

int Build(const std::vector<std::string>& args, std::ostream& err) {
    std::string source, output, layout;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "-o" && i + 1 < args.size()) output = args[++i];
        else if (args[i] == "--layout" && i + 1 < args.size()) layout = args[++i];
        else if (source.empty() && !args[i].empty() && args[i][0] != '-') source = args[i];
        else return Fail(err, kUsage, 2);
    }
    if (source.empty() || output.empty()) return Fail(err, kUsage, 2);
    if (!layout.empty() && layout != "kvxa" && layout != "v2" && layout != "v3")
        return Fail(err, "quadwave-tune: unknown layout \"" + layout + "\" (kvxa, v2 or v3)", 2);

    std::vector<uint8_t> text;
    std::string why;
    if (!ReadFileBytes(source, text, why)) return Fail(err, "quadwave-tune: " + source + ": cannot read: " + why, 1);
    try {
        Tune tune = TuneReader(Directory(source)).Read(std::string(text.begin(), text.end()));
        if (layout == "kvxa") tune.layout = TuneLayout::Kvxa;
        if (layout == "v2") tune.layout = TuneLayout::V2;
        if (layout == "v3") tune.layout = TuneLayout::V3;
        std::vector<uint8_t> bytes = ModuleWriter::Write(tune);
        if (!WriteFile(output, bytes)) return Fail(err, "quadwave-tune: " + output + ": cannot write", 1);
    } catch (const TuneError& error) {
        std::string where = error.line > 0 ? source + ":" + std::to_string(error.line) : source;
        return Fail(err, where + ": " + error.what(), 1);
    }
    return 0;
}

int Dump(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 2) return Fail(err, kUsage, 2);
    const std::string& path = args[1];
    std::vector<uint8_t> bytes;
    std::string why;
    if (!ReadFileBytes(path, bytes, why)) return Fail(err, "quadwave-tune: " + path + ": cannot read: " + why, 1);
    try {
        out << TuneWriter::Write(ModuleReader::Read(bytes));
    } catch (const TuneError& error) {
        return Fail(err, "quadwave-tune: " + path + ": " + error.what(), 1);
    }
    return 0;
}

}  // namespace

int TuneCommand::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (!args.empty() && args[0] == "build") return Build(args, err);
    if (!args.empty() && args[0] == "dump") return Dump(args, out, err);
    return Fail(err, kUsage, 2);
}
