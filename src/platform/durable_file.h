#pragma once
// Replacing a small file so that a crash, a power cut or a full disk at any
// moment leaves either the old contents or the new ones, never a mix, an empty
// file or nothing: the text goes to "<path>.tmp", which is written, flushed and
// checked, synced to the disk and closed (a failed close counts: some file
// systems report a full disk only there); only then is it renamed over the
// file and the directory synced, so the rename itself survives a power cut
// (in a browser the data dir is then copied to its storage, storage_sync.h).
// On any failure the temp file is removed and the old file is left untouched.
#include <string>

namespace tc {

// "" when the new text is on disk, otherwise what went wrong (naming the file).
std::string writeFileDurably(const std::string& path, const std::string& text);

}  // namespace tc
