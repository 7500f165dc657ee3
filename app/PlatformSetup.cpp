/*
 * Builds the demo screen's setup from the tunes given on the command line and the platform's
 * choices.
 */
#include "app/PlatformSetup.h"

#include <cstdio>
#include <string>

#include "app/BundledTunes.h"
#include "app/Platform.h"
#include "library/StopSignals.h"
#include "module/Module.h"

bool StartsWithLayoutTag(const uint8_t* head, size_t size) { return Module::HasLayoutTag(head, uint32_t(size)); }

DemoSetup PlatformSetup(const TuneArguments& tunes, const char* program) {
    DemoSetup setup;
    if (!tunes.folder.empty()) {
        setup.folder = tunes.folder;
    } else if (kPlatform.installedTunes) {
        // This runs only when no folder was given and the platform has installed tunes; otherwise
        // the folder is left untouched.
        setup.folder = DefaultTuneFolder();
        // This is "" when either place exists.
        setup.foldersLooked = MissingTuneFolders();
    }
    setup.files = tunes.files;
    setup.tunesOnly = kPlatform.tunesOnly;
    setup.stop = [] { return StopSignal() != 0; };
    if (kPlatform.speaks) {
        // The prefix is captured by value, so say stays usable after this returns; a platform that
        // does not speak leaves say unset.
        const std::string prefix = std::string(program) + ": ";
        setup.say = [prefix](const std::string& line) { std::fprintf(stderr, "%s%s\n", prefix.c_str(), line.c_str()); };
    }
    return setup;
}
