// KAtomicFile: replaces a file's contents all at once. The bytes go to a
// temporary file in the target's folder; every write is checked, the file is
// flushed to disk, then renamed over the target. A reader (or a crash) sees
// either the old file or the new one, never a truncated mix. Used for every
// file that holds the player's progress.
#pragma once

#include <sys/types.h>

#include <cstddef>

class KAtomicFile {
public:
    // True when the target now holds exactly the bytes, in a file of mode
    // 0600. On failure the target is as it was, no temporary file is left
    // behind and errno tells why.
    static bool write(const char *path, const void *data, size_t size);

    // Removes the temporary files a write cut short (a kill, a power cut)
    // left in the folder: regular files named as this class names them
    // (".tmp-<process>-<number>") whose process is no longer running, or is
    // this one (its writes are over when they return). Nothing else is
    // touched. Returns how many were removed.
    static int removeLeftovers(const char *folder);

    // Replaces the low-level write call (tests simulate a full disk); null
    // restores the system's write.
    using WriteFunction = ssize_t (*)(int fd, const void *data, size_t size);
    static void setWriteFunction(WriteFunction function);
};
