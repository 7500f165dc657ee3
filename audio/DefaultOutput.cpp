#include "audio/DefaultOutput.h"

#include "audio/AlsaOutput.h"
#include "audio/OssOutput.h"

AudioOutput* OpenDefaultOutput() {
    OssOutput* oss = new OssOutput();
    if (oss->Open()) return oss;
    delete oss;
    AlsaOutput* alsa = new AlsaOutput();
    if (alsa->Open()) return alsa;
    delete alsa;
    return nullptr;
}
