/* The typefinder of Quadwave tunes: a file whose layout tag qw_probe knows and
 * that qw_open then opens is audio/x-quadwave-module, whatever its name. */
#ifndef QUADWAVE_GSTQUADWAVETYPEFIND_H
#define QUADWAVE_GSTQUADWAVETYPEFIND_H

#include <gst/gst.h>

G_BEGIN_DECLS

gboolean gst_quadwave_typefind_register(GstPlugin *plugin);

G_END_DECLS

#endif
