#pragma once
#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The lines of a tune text, from a file or from memory, one at a time, and again
// from the first when the reader needs a second pass. Only a bounded chunk of a
// file and the line at hand are held, so that a text of any length costs memory
// for its longest line, and a mistake near its start is found before the rest is
// read.
class TuneText {
public:
    // The lines of `text`, which must outlive this object; nothing is copied.
    explicit TuneText(std::string_view text = {});
    ~TuneText();
    TuneText(const TuneText&) = delete;
    TuneText& operator=(const TuneText&) = delete;

    // Reads the lines of the regular file at `path` instead, if it holds at most
    // `limit` bytes (library/WholeFile.h). False, with the reason in `why`.
    bool Open(const std::string& path, size_t limit, std::string& why);

    // The next line, without its '\n'; false after the last. A last line without
    // '\n' is a line; an empty text has none. Throws TuneError(0, …) when the file
    // cannot be read on, or has grown beyond its limit.
    bool NextLine(std::string& line);

    // Starts again at the first line.
    void Rewind();

    // The status of the file opened (its descriptor's fstat), so that the file read
    // is known again however it is named later; false for a text in memory.
    bool OpenedFile(struct stat& info) const;

private:
    // Reads the file's next chunk; false at its end.
    bool Fill();

    int fd = -1;                   // the open file; -1 for a text in memory
    size_t limit = 0;              // most bytes the file may hold
    size_t bytesRead = 0;          // of the file since the first line
    std::vector<char> chunk;       // the file's bytes at hand
    std::string_view at;           // what is left of the chunk or of the text in memory
    std::string_view text;         // the whole text in memory
};
