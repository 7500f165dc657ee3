/* The GStreamer plugin "quadwave": the decoder element quadwavedec and the
 * typefinder that lets decodebin, playbin and every player built on them open
 * Quadwave tunes by themselves. */
#include <gst/gst.h>

#include "gstquadwavedec.h"
#include "gstquadwavetypefind.h"

static gboolean plugin_init(GstPlugin *plugin) {
    return gst_quadwave_typefind_register(plugin) &&
           gst_element_register(plugin, "quadwavedec", GST_RANK_PRIMARY, GST_TYPE_QUADWAVE_DEC);
}

GST_PLUGIN_DEFINE(GST_VERSION_MAJOR, GST_VERSION_MINOR, quadwave, "Quadwave tune decoder and typefinder", plugin_init,
                  QW_PLUGIN_VERSION, "MIT/X11", "quadwave", "Quadwave")
