"""The command line that every generator in data/ shares.

A generator turns one editable source into one C++ file. Run as

    SCRIPT SOURCE OUT.cpp          writes OUT.cpp
    SCRIPT --check SOURCE OUT.cpp  fails if OUT.cpp differs from what SOURCE gives

it exits 0 on success, 1 with a one-line message on a bad source or a stale file,
and 2 on a bad command line.
"""
import sys


class SourceError(Exception):
    """A source that cannot be turned into C++; the message says where and why."""


def run(script, source_kind, render, args):
    """`render` maps a source path to the C++ text, raising SourceError or OSError."""
    check = args[:1] == ["--check"]
    if check:
        args = args[1:]
    if len(args) != 2:
        print("usage: %s [--check] %s OUT.cpp" % (script, source_kind), file=sys.stderr)
        return 2
    source_path, cpp_path = args
    try:
        text = render(source_path)
        if check:
            with open(cpp_path, encoding="ascii") as cpp:
                if cpp.read() != text:
                    print("%s: %s is not what %s gives" % (script, cpp_path, source_path), file=sys.stderr)
                    return 1
        else:
            with open(cpp_path, "w", encoding="ascii") as cpp:
                cpp.write(text)
    except (OSError, ValueError, SourceError) as error:
        print("%s: %s" % (script, error), file=sys.stderr)
        return 1
    return 0
