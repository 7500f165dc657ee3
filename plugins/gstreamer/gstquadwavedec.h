/* quadwavedec: a GStreamer decoder of Quadwave tunes, a client of libquadwave. It
 * takes the whole file (GstNonstreamAudioDecoder gathers it), opens it with
 * qw_open and renders interleaved stereo S16 frames: hi-fi at 48000 or 44100 Hz
 * by default, or the console's exact 22050 Hz stream. It reports the song's
 * length, seeks in time, and tags the title and the layout. */
#ifndef QUADWAVE_GSTQUADWAVEDEC_H
#define QUADWAVE_GSTQUADWAVEDEC_H

#include <gst/audio/gstnonstreamaudiodecoder.h>
#include <quadwave/quadwave.h>

G_BEGIN_DECLS

#define GST_TYPE_QUADWAVE_DEC (gst_quadwave_dec_get_type())
#define GST_QUADWAVE_DEC(obj) (G_TYPE_CHECK_INSTANCE_CAST((obj), GST_TYPE_QUADWAVE_DEC, GstQuadwaveDec))

typedef struct _GstQuadwaveDec GstQuadwaveDec;
typedef struct _GstQuadwaveDecClass GstQuadwaveDecClass;

struct _GstQuadwaveDec {
    GstNonstreamAudioDecoder parent;
    qw_tune *tune;      /* the open tune, NULL until loaded */
    gboolean hifi;      /* hi-fi (TRUE) or the exact 22050 Hz mixer */
    guint rate;         /* frames a second in hi-fi: 48000 or 44100 */
    gint separation;    /* per cent of each side's own voices, 0..100 */
    gint repeats;       /* more passes after the first, -1 for ever */
    gint volume;        /* master volume, 0..64 */
};

struct _GstQuadwaveDecClass {
    GstNonstreamAudioDecoderClass parent_class;
};

GType gst_quadwave_dec_get_type(void);

/* The caps of the sink pad and of the typefinder. */
#define GST_QUADWAVE_CAPS "audio/x-quadwave-module"

G_END_DECLS

#endif
