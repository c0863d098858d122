#pragma once
// The files the game keeps in its data dir (preferences, the consent answer),
// written and read safely.
//
// Replacing a small file so that a crash, a power cut or a full disk at any
// moment leaves either the old contents or the new ones, never a mix, an empty
// file or nothing: the text goes to "<path>.tmp", which is written, flushed and
// checked, synced to the disk and closed (a failed close counts: some file
// systems report a full disk only there); only then is it renamed over the
// file and the directory synced, so the rename itself survives a power cut
// (in a browser the data dir is then copied to its storage, storage_sync.h).
// On any failure the temp file is removed and the old file is left untouched.
// A path that is a symlink is written through: the file it points at is
// replaced (beside it), and the link stays.
//
// Reading a file from outside the program (these, and the game's data files):
// only a regular file, or a symlink to one, is read, so a FIFO or a device in
// its place never blocks the start, and a directory is not taken for an empty
// file. Every outcome says what is true.
#include <cstddef>
#include <cstdint>
#include <string>

namespace tc {

// "" when the new text is on disk, otherwise what went wrong (naming the file).
std::string writeFileDurably(const std::string& path, const std::string& text);

// The file a path names once its symlinks are followed (the path itself when
// it is none, or when a link cannot be read); a dangling link gives the file
// it would make.
std::string followLinks(const std::string& path);

struct FileText {
  enum Status {
    Read,      // text holds the whole file
    Missing,   // no such file (nor a link to one)
    NotAFile,  // a directory, a FIFO, a device or a socket: nothing was read
    TooLarge,  // over the size asked for: nothing was read
    Failed,    // the file is there but cannot be opened or read (permissions, I/O)
  };
  Status status = Missing;
  std::string text;
  // Unless Read: why, as a phrase to follow the file's name ("Permission
  // denied", "is a directory, not a file", "is 2097152 bytes, over ...").
  std::string why;
  std::uintmax_t size = 0;  // the file's size, when it is a file
};

// Reads a whole file of at most maxBytes.
FileText readFileText(const std::string& path, std::uintmax_t maxBytes = UINTMAX_MAX);

// Opens a regular file (or a link to one) for reading without ever blocking:
// its descriptor, or -1 with `out` saying why. Its size is in out.size.
int openRegularFile(const std::string& path, FileText& out);

}  // namespace tc
