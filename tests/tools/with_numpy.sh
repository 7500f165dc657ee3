#!/bin/sh
# Runs a Python script with a python3 that has numpy (Debian's python3-numpy, which
# scripts/install-deps installs); skips (77) on a machine without one.
for python in python3 /usr/bin/python3; do
  if command -v "$python" >/dev/null 2>&1 && "$python" -c "import numpy" 2>/dev/null; then
    exec "$python" "$@"
  fi
done
echo "no python3 with numpy: skipped"
exit 77
