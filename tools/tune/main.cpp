/*
 * Hands the arguments after the program name to TuneCommand::Run, whose result becomes the exit
 * status.
 */
#include <iostream>

#include "library/StandardStreams.h"
#include "tools/tune/TuneCommand.h"

int main(int argc, char** argv) {
    OpenMissingStandardStreams();
    return TuneCommand::Run(std::vector<std::string>(argv + 1, argv + argc), TuneCommand::PrintToStandardOutput,
                            std::cerr);
}
