/*
 * Maps each scroll-font cell, in rows of ten, to its character.
 */
#include "data/ScrollCharset.h"

const char ScrollCharset[61] =
    " !\"#*  '()"
    "  ,-. 0123"
    "456789:;  "
    " ? ABCDEFG"
    "HIJKLMNOPQ"
    "RSTUVWXYZ ";
