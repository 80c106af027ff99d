// KResourceFile: one open file of the resource system, as KResource hands it
// out. Three kinds: a loose file on disk (KResourceFileDirect), an entry of a
// tar archive read straight from the archive file (KResourceFileTar) and an
// entry of a zip archive inflated whole into memory (KResourceFileZip).
// Positions are int32; every sum behind them is taken in 64 bits, and a seek
// whose target does not fit is refused rather than wrapped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "engine/core/KObjectBase.h"

class KResourceFile : public KObjectListable {
public:
    KResourceFile() = default;
    KResourceFile(const KResourceFile &) = delete;
    KResourceFile &operator=(const KResourceFile &) = delete;

    // origin: 0 from the start, 1 from the current position, 2 from the end.
    virtual int32_t seek(int32_t origin, int32_t offset) = 0;
    virtual int32_t tell(int32_t *position) = 0;
    // K_RES_OK when readSome gave the whole count, else K_RES_READ_ERROR.
    virtual int32_t readExact(void *buffer, size_t count);
    // The number of bytes read.
    virtual size_t readSome(void *buffer, size_t count) = 0;

protected:
    // Moves an in-archive position (tar and zip entries): no limits against
    // the entry's size, but the result has to fit an int32.
    static int32_t movePosition(int32_t *position, int64_t size, int32_t origin, int32_t offset);
    // The position after a request of `count` bytes, held at the int32 limit.
    static int32_t advancedPosition(int32_t position, size_t count);
    // A read that starts before an entry's data (a negative position) gets
    // zeros for that part: fills them, moves `out` past them, takes them off
    // `wanted`, and sets `from` to the data's first byte.
    static void fillBeforeData(unsigned char *&out, size_t &wanted, int64_t &from);
};

// A loose file on disk; closes its standard file when destroyed.
class KResourceFileDirect : public KResourceFile {
public:
    explicit KResourceFileDirect(FILE *openFile) : file(openFile) {}
    ~KResourceFileDirect() override;

    int32_t seek(int32_t origin, int32_t offset) override;
    int32_t tell(int32_t *position) override;
    size_t readSome(void *buffer, size_t count) override;

private:
    FILE *file;
};
