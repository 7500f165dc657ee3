#include "gstquadwavetypefind.h"

#include <quadwave/quadwave.h>

#include "gstquadwavedec.h"

enum {
    PROBE_BYTES = 30,          /* the title and the layout tag: all qw_probe reads */
    LARGEST_TUNE = 16 << 20    /* bytes: the largest file the player reads (a tune stays below 7 MiB) */
};

/* The tag alone is four bytes at offset 26 that text can hold, so the whole file
 * must also open; typefinding reads only what upstream already gives (a file in
 * pull mode: all of it). A stream of unknown length is not typed. */
static void quadwave_type_find(GstTypeFind *find, G_GNUC_UNUSED gpointer user_data) {
    const guint8 *head = gst_type_find_peek(find, 0, PROBE_BYTES);
    if (head == NULL || !qw_probe(head, PROBE_BYTES)) return;
    const guint64 length = gst_type_find_get_length(find);
    if (length < PROBE_BYTES || length > LARGEST_TUNE) return;
    const guint8 *whole = gst_type_find_peek(find, 0, (guint)length);
    if (whole == NULL) return;
    qw_tune *tune = qw_open(whole, (size_t)length, QW_RATE_EXACT, NULL, 0);
    if (tune == NULL) return;
    qw_close(tune);
    gst_type_find_suggest_empty_simple(find, GST_TYPE_FIND_MAXIMUM, GST_QUADWAVE_CAPS);
}

gboolean gst_quadwave_typefind_register(GstPlugin *plugin) {
    return gst_type_find_register(plugin, "audio/x-quadwave-module", GST_RANK_PRIMARY, quadwave_type_find, "mod",
                                  gst_caps_new_empty_simple(GST_QUADWAVE_CAPS), NULL, NULL);
}
