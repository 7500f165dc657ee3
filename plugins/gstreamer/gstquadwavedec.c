/*
 * Decodes a Quadwave tune through libquadwave's C API as a GStreamer non-stream audio decoder. The
 * base class gathers the tune's bytes from the sink pad, and load_from_buffer opens a qw_tune from
 * them with the element's mode and rate, then applies its separation, volume and repeats. decode
 * then pulls 20 ms blocks of interleaved native-endian 16-bit stereo until the library renders no
 * frames. seek, tell and the duration convert between library frames and clock time at the tune's
 * own rate. The properties live in the element: hi-fi and rate are read only when a tune is
 * opened, while separation, repeats and volume also reach a tune that is already open.
 */
#include "gstquadwavedec.h"

#include <gst/tag/tag.h>

GST_DEBUG_CATEGORY_STATIC(quadwave_dec_debug);
#define GST_CAT_DEFAULT quadwave_dec_debug

enum { PROP_0, PROP_HIFI, PROP_RATE, PROP_SEPARATION, PROP_REPEATS, PROP_VOLUME };

enum {
    DEFAULT_SEPARATION = 100, /* the console's hard left and right */
    /* 50 blocks a second gives 960 frames a block at 48000 Hz, 882 at 44100 and 441 at 22050. */
    BLOCK_FRAMES_PER_SECOND = 50 /* the replay moves on in 20 ms blocks; so does the output */
};

static GstStaticPadTemplate sink_template =
    GST_STATIC_PAD_TEMPLATE("sink", GST_PAD_SINK, GST_PAD_ALWAYS, GST_STATIC_CAPS(GST_QUADWAVE_CAPS));

/* The three rates are the exact mixer's 22050 and the two hi-fi rates; the output is always two
   channels. */
static GstStaticPadTemplate src_template = GST_STATIC_PAD_TEMPLATE(
    "src", GST_PAD_SRC, GST_PAD_ALWAYS,
    GST_STATIC_CAPS("audio/x-raw, format = (string) " GST_AUDIO_NE(S16) ", layout = (string) interleaved, "
                    "rate = (int) { 22050, 44100, 48000 }, channels = (int) 2"));

G_DEFINE_TYPE(GstQuadwaveDec, gst_quadwave_dec, GST_TYPE_NONSTREAM_AUDIO_DECODER)

static GstClockTime frames_to_time(const GstQuadwaveDec *self, guint64 frames) {
    /* Scales frames to nanoseconds without overflowing frames × GST_SECOND: 66150 frames at 44100
       Hz is 1.5 s. Callers must have an open tune, as it reads the tune's rate. */
    return gst_util_uint64_scale(frames, GST_SECOND, qw_rate(self->tune));
}

static gboolean gst_quadwave_dec_load_from_buffer(GstNonstreamAudioDecoder *dec, GstBuffer *source_data,
                                                  G_GNUC_UNUSED guint initial_subsong,
                                                  G_GNUC_UNUSED GstNonstreamAudioSubsongMode initial_subsong_mode,
                                                  GstClockTime *initial_position,
                                                  GstNonstreamAudioOutputMode *initial_output_mode,
                                                  gint *initial_num_loops) {
    GstQuadwaveDec *self = GST_QUADWAVE_DEC(dec);
    GstMapInfo map;
    char why[160];
    if (!gst_buffer_map(source_data, &map, GST_MAP_READ)) {
        GST_ELEMENT_ERROR(self, RESOURCE, READ, ("Could not read the tune's bytes"), (NULL));
        return FALSE;
    }
    /* Hi-fi plays at the rate property's value; otherwise the library's exact rate is used and the
       rate property is ignored. */
    const unsigned rate = self->hifi ? self->rate : QW_RATE_EXACT;
    qw_close(self->tune); /* an element brought back to READY loads anew */
    self->tune = qw_open(map.data, map.size, rate, why, sizeof why);
    /* The mapping is released whether or not the open succeeded, so neither path below has to
       unmap. */
    gst_buffer_unmap(source_data, &map);
    if (self->tune == NULL) {
        /* `why` holds the library's reason for refusing the bytes, at most 160 bytes with its
           terminator. */
        GST_ELEMENT_ERROR(self, STREAM, DECODE, ("%s", why), (NULL));
        return FALSE;
    }
    /* If any setting is refused, the opened tune stays in self->tune; the next load or finalize
       closes it. */
    if (qw_set_separation(self->tune, self->separation) != QW_OK || qw_set_volume(self->tune, self->volume) != QW_OK ||
        qw_set_repeats(self->tune, self->repeats) != QW_OK) {
        GST_ELEMENT_ERROR(self, STREAM, DECODE, ("%s", qw_error(self->tune)), (NULL));
        return FALSE;
    }
    /* The library plays the repeats itself, on a clock that never goes back. */
    *initial_position = 0;
    *initial_output_mode = GST_NONSTREAM_AUDIO_OUTPUT_MODE_STEADY;
    *initial_num_loops = self->repeats;
    /* The output format follows the opened tune's rate, so turning hi-fi off gives 22050 Hz
       whatever the rate property says. */
    return gst_nonstream_audio_decoder_set_output_format_simple(dec, qw_rate(self->tune), GST_AUDIO_FORMAT_S16, 2);
}

static gboolean gst_quadwave_dec_seek(GstNonstreamAudioDecoder *dec, GstClockTime *new_position) {
    GstQuadwaveDec *self = GST_QUADWAVE_DEC(dec);
    if (self->tune == NULL) return FALSE;
    /* Clock time to frames, rounding down: 1.5 s at 44100 Hz is frame 66150. */
    const guint64 frame = gst_util_uint64_scale(*new_position, qw_rate(self->tune), GST_SECOND);
    if (qw_seek(self->tune, frame) != QW_OK) {
        GST_WARNING_OBJECT(self, "seek to frame %" G_GUINT64_FORMAT ": %s", frame, qw_error(self->tune));
        return FALSE;
    }
    *new_position = frames_to_time(self, qw_position(self->tune));
    return TRUE;
}

static GstClockTime gst_quadwave_dec_tell(GstNonstreamAudioDecoder *dec) {
    GstQuadwaveDec *self = GST_QUADWAVE_DEC(dec);
    /* No position exists until a tune has been loaded. */
    return self->tune == NULL ? GST_CLOCK_TIME_NONE : frames_to_time(self, qw_position(self->tune));
}

static GstTagList *gst_quadwave_dec_get_main_tags(GstNonstreamAudioDecoder *dec) {
    GstQuadwaveDec *self = GST_QUADWAVE_DEC(dec);
    if (self->tune == NULL) return NULL;
    gchar *codec = g_strdup_printf("Quadwave module (%s layout)", qw_layout_name(qw_layout(self->tune)));
    GstTagList *tags = gst_tag_list_new(GST_TAG_AUDIO_CODEC, codec, GST_TAG_CONTAINER_FORMAT, "Quadwave module", NULL);
    g_free(codec);
    const char *title = qw_title(self->tune);
    if (title[0] != '\0') gst_tag_list_add(tags, GST_TAG_MERGE_REPLACE, GST_TAG_TITLE, title, NULL);
    return tags;
}

static GstClockTime gst_quadwave_dec_get_subsong_duration(GstNonstreamAudioDecoder *dec, G_GNUC_UNUSED guint subsong) {
    GstQuadwaveDec *self = GST_QUADWAVE_DEC(dec);
    /* The library's duration, converted from frames; there is only one subsong, so the index is
       ignored. */
    return self->tune == NULL ? GST_CLOCK_TIME_NONE : frames_to_time(self, qw_duration(self->tune));
}

static gboolean gst_quadwave_dec_set_num_loops(GstNonstreamAudioDecoder *dec, gint num_loops) {
    GstQuadwaveDec *self = GST_QUADWAVE_DEC(dec);
    /* Counts below QW_REPEATS_FOREVER are refused, matching the lower bound of the repeats
       property. */
    if (num_loops < QW_REPEATS_FOREVER) return FALSE;
    /* With no tune open, the count is only stored for the next load; if the library refuses it,
       the stored value stays as it was. */
    if (self->tune != NULL && qw_set_repeats(self->tune, num_loops) != QW_OK) return FALSE;
    self->repeats = num_loops;
    return TRUE;
}

static gint gst_quadwave_dec_get_num_loops(GstNonstreamAudioDecoder *dec) { return GST_QUADWAVE_DEC(dec)->repeats; }

static guint gst_quadwave_dec_get_supported_output_modes(G_GNUC_UNUSED GstNonstreamAudioDecoder *dec) {
    /* Only the steady mode bit is set, because the library plays the repeats itself. */
    return 1u << GST_NONSTREAM_AUDIO_OUTPUT_MODE_STEADY;
}

static gboolean gst_quadwave_dec_decode(GstNonstreamAudioDecoder *dec, GstBuffer **buffer, guint *num_samples) {
    GstQuadwaveDec *self = GST_QUADWAVE_DEC(dec);
    if (self->tune == NULL) return FALSE;
    const size_t frames = qw_rate(self->tune) / BLOCK_FRAMES_PER_SECOND;
    const size_t frame_bytes = 2 * sizeof(int16_t);
    /* Four bytes a frame: a 48000 Hz block needs 3840 bytes. */
    GstBuffer *out = gst_nonstream_audio_decoder_allocate_output_buffer(dec, frames * frame_bytes);
    if (out == NULL) return FALSE;
    GstMapInfo map;
    if (!gst_buffer_map(out, &map, GST_MAP_WRITE)) {
        gst_buffer_unref(out);
        return FALSE;
    }
    /* The library may render fewer frames than asked for, near the end of the song. */
    const size_t got = qw_render_s16(self->tune, (int16_t *)map.data, frames);
    gst_buffer_unmap(out, &map);
    if (got == 0) { /* the end of the stream */
        gst_buffer_unref(out);
        return FALSE;
    }
    /* Trims the buffer to the frames actually rendered, so a short last block carries no stale
       bytes. */
    gst_buffer_set_size(out, got * frame_bytes);
    *buffer = out;
    *num_samples = got;
    return TRUE;
}

/* Volume and separation reach a playing tune at once; the mode and rate are
 * chosen when the tune is opened. */
static void gst_quadwave_dec_set_property(GObject *object, guint prop_id, const GValue *value, GParamSpec *pspec) {
    GstQuadwaveDec *self = GST_QUADWAVE_DEC(object);
    GstNonstreamAudioDecoder *dec = GST_NONSTREAM_AUDIO_DECODER(object);
    /* The lock keeps the stored value and the call that passes it to the tune together, as one
       step relative to other holders of the decoder's lock. */
    GST_NONSTREAM_AUDIO_DECODER_LOCK_MUTEX(dec);
    switch (prop_id) {
    /* Hi-fi and rate are only stored; they take effect when the next tune is loaded. */
    case PROP_HIFI: self->hifi = g_value_get_boolean(value); break;
    case PROP_RATE: self->rate = g_value_get_uint(value); break;
    case PROP_SEPARATION:
        self->separation = g_value_get_int(value);
        /* An open tune gets the new value at once; the library's result is not checked here. */
        if (self->tune != NULL) qw_set_separation(self->tune, self->separation);
        break;
    case PROP_REPEATS:
        self->repeats = g_value_get_int(value);
        if (self->tune != NULL) qw_set_repeats(self->tune, self->repeats);
        break;
    case PROP_VOLUME:
        self->volume = g_value_get_int(value);
        if (self->tune != NULL) qw_set_volume(self->tune, self->volume);
        break;
    default: G_OBJECT_WARN_INVALID_PROPERTY_ID(object, prop_id, pspec); break;
    }
    GST_NONSTREAM_AUDIO_DECODER_UNLOCK_MUTEX(dec);
}

static void gst_quadwave_dec_get_property(GObject *object, guint prop_id, GValue *value, GParamSpec *pspec) {
    GstQuadwaveDec *self = GST_QUADWAVE_DEC(object);
    GstNonstreamAudioDecoder *dec = GST_NONSTREAM_AUDIO_DECODER(object);
    /* Reads under the same lock as set_property, so it never sees a half-made change. */
    GST_NONSTREAM_AUDIO_DECODER_LOCK_MUTEX(dec);
    switch (prop_id) {
    case PROP_HIFI: g_value_set_boolean(value, self->hifi); break;
    case PROP_RATE: g_value_set_uint(value, self->rate); break;
    case PROP_SEPARATION: g_value_set_int(value, self->separation); break;
    case PROP_REPEATS: g_value_set_int(value, self->repeats); break;
    case PROP_VOLUME: g_value_set_int(value, self->volume); break;
    default: G_OBJECT_WARN_INVALID_PROPERTY_ID(object, prop_id, pspec); break;
    }
    GST_NONSTREAM_AUDIO_DECODER_UNLOCK_MUTEX(dec);
}

static void gst_quadwave_dec_finalize(GObject *object) {
    GstQuadwaveDec *self = GST_QUADWAVE_DEC(object);
    /* Closing here covers every path, including a load whose settings failed after the open. */
    qw_close(self->tune);
    self->tune = NULL;
    G_OBJECT_CLASS(gst_quadwave_dec_parent_class)->finalize(object);
}

static void gst_quadwave_dec_class_init(GstQuadwaveDecClass *klass) {
    GObjectClass *object_class = G_OBJECT_CLASS(klass);
    GstElementClass *element_class = GST_ELEMENT_CLASS(klass);
    GstNonstreamAudioDecoderClass *dec_class = GST_NONSTREAM_AUDIO_DECODER_CLASS(klass);
    /* Registers the debug category that GST_WARNING_OBJECT in seek writes to. */
    GST_DEBUG_CATEGORY_INIT(quadwave_dec_debug, "quadwavedec", 0, "Quadwave tune decoder");

    object_class->set_property = gst_quadwave_dec_set_property;
    object_class->get_property = gst_quadwave_dec_get_property;
    object_class->finalize = gst_quadwave_dec_finalize;
    /* Every property can be read and written, and its name and description strings are static. */
    const GParamFlags flags = G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS;
    g_object_class_install_property(
        object_class, PROP_HIFI,
        g_param_spec_boolean("hifi", "Hi-fi",
                             "Band-limited replay at the rate property's rate; off: the console's exact 22050 Hz "
                             "mixer, byte for byte (chosen when the tune is opened)",
                             TRUE, flags));
    g_object_class_install_property(
        object_class, PROP_RATE,
        g_param_spec_uint("rate", "Rate",
                          "Frames a second in hi-fi: 48000 or 44100 (chosen when the tune is opened)",
                          QW_RATE_EXACT, QW_RATE_HIFI, QW_RATE_HIFI, flags));
    g_object_class_install_property(
        object_class, PROP_SEPARATION,
        g_param_spec_int("separation", "Separation",
                         "Per cent of each side's own voices, the rest from the other side: 100 hard left and "
                         "right, 50 mono",
                         0, 100, DEFAULT_SEPARATION, flags));
    g_object_class_install_property(
        object_class, PROP_REPEATS,
        g_param_spec_int("repeats", "Repeats",
                         "How many more times the song plays after its first pass (-1 for ever); 0 plays it once "
                         "and ends the stream",
                         QW_REPEATS_FOREVER, G_MAXINT, 0, flags));
    g_object_class_install_property(
        object_class, PROP_VOLUME,
        g_param_spec_int("volume", "Volume", "The player's master volume, 0..64", 0, QW_VOLUME_MAX,
                         QW_VOLUME_DEFAULT, flags));

    gst_element_class_add_static_pad_template(element_class, &sink_template);
    gst_element_class_add_static_pad_template(element_class, &src_template);
    gst_element_class_set_static_metadata(element_class, "Quadwave tune decoder", "Codec/Decoder/Audio",
                                          "Plays Quadwave's four-voice tracker modules (KVXA, V.2 and V.3 layouts) "
                                          "through libquadwave",
                                          "Quadwave maintainers");

    /* The base class reads all of the upstream data into a single buffer before calling
       load_from_buffer. */
    dec_class->loads_from_sinkpad = TRUE;
    dec_class->load_from_buffer = gst_quadwave_dec_load_from_buffer;
    dec_class->seek = gst_quadwave_dec_seek;
    dec_class->tell = gst_quadwave_dec_tell;
    dec_class->get_main_tags = gst_quadwave_dec_get_main_tags;
    dec_class->get_subsong_duration = gst_quadwave_dec_get_subsong_duration;
    dec_class->set_num_loops = gst_quadwave_dec_set_num_loops;
    dec_class->get_num_loops = gst_quadwave_dec_get_num_loops;
    dec_class->get_supported_output_modes = gst_quadwave_dec_get_supported_output_modes;
    dec_class->decode = gst_quadwave_dec_decode;
}

/* These defaults match the ones in the property specs, so get_property reports them before any
   set. */
static void gst_quadwave_dec_init(GstQuadwaveDec *self) {
    self->tune = NULL;
    self->hifi = TRUE;
    self->rate = QW_RATE_HIFI;
    self->separation = DEFAULT_SEPARATION;
    self->repeats = 0;
    self->volume = QW_VOLUME_DEFAULT;
}
