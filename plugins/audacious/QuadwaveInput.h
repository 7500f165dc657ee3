// The Audacious input plugin of Quadwave tunes, a client of libquadwave's C API:
// it knows a tune by its layout tag (and that the library opens it), whatever the
// file is called, gives the playlist its length and title, and plays it with
// seeking, hi-fi at 48000 or 44100 Hz by default or the console's exact 22050 Hz
// sound, as set in its preferences.
#ifndef QUADWAVE_QUADWAVEINPUT_H
#define QUADWAVE_QUADWAVEINPUT_H

#include <libaudcore/plugin.h>
#include <libaudcore/preferences.h>

class QuadwaveInput : public InputPlugin {
public:
    static const char kAbout[];
    static const char* const kExtensions[];
    static const PreferencesWidget kWidgets[];
    static const PluginPreferences kPreferences;
    static constexpr PluginInfo kInfo = {"Quadwave Tunes", nullptr, kAbout, &kPreferences, 0};

    // Asked before the other plugins that claim ".mod", so that a Quadwave tune of
    // that name plays here; a file of any other name is found by its tag.
    constexpr QuadwaveInput() : InputPlugin(kInfo, InputInfo().with_exts(kExtensions).with_priority(0)) {}

    bool init() override;
    bool is_our_file(const char* filename, VFSFile& file) override;
    bool read_tag(const char* filename, VFSFile& file, Tuple& tuple, Index<char>* image) override;
    bool play(const char* filename, VFSFile& file) override;
};

#endif
