/* gst_seek SECONDS PIPELINE...: runs a GStreamer pipeline (gst-launch-1.0's
 * syntax) as a player does when the listener jumps: prerolled, sought to SECONDS
 * with a flushing, accurate seek, then played to its end. Says why on stderr and
 * returns 1 when any of it fails. */
#include <gst/gst.h>
#include <stdio.h>
#include <stdlib.h>

static int fail(const char *what) {
    fprintf(stderr, "gst_seek: %s\n", what);
    return 1;
}

/* Waits for the end of the stream; 0 there, 1 on an error. */
static int wait_for_end(GstElement *pipeline) {
    GstBus *bus = gst_element_get_bus(pipeline);
    GstMessage *message =
        gst_bus_timed_pop_filtered(bus, 60 * GST_SECOND, GST_MESSAGE_EOS | GST_MESSAGE_ERROR);
    int status = 1;
    if (message == NULL) {
        fail("no end of stream within a minute");
    } else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        GError *error = NULL;
        gst_message_parse_error(message, &error, NULL);
        fail(error->message);
        g_error_free(error);
    } else {
        status = 0;
    }
    if (message != NULL) gst_message_unref(message);
    gst_object_unref(bus);
    return status;
}

int main(int argc, char **argv) {
    gst_init(&argc, &argv);
    if (argc < 3) return fail("usage: gst_seek SECONDS PIPELINE...");
    const double seconds = atof(argv[1]);
    GError *error = NULL;
    GstElement *pipeline = gst_parse_launchv((const gchar **)&argv[2], &error);
    if (pipeline == NULL) return fail(error->message);
    if (gst_element_set_state(pipeline, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE ||
        gst_element_get_state(pipeline, NULL, NULL, 30 * GST_SECOND) != GST_STATE_CHANGE_SUCCESS) {
        return fail("the pipeline does not preroll");
    }
    if (!gst_element_seek_simple(pipeline, GST_FORMAT_TIME, GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE,
                                 (gint64)(seconds * GST_SECOND))) {
        return fail("the seek was refused");
    }
    gst_element_get_state(pipeline, NULL, NULL, 30 * GST_SECOND);
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    const int status = wait_for_end(pipeline);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return status;
}
