#pragma once
// BinkFile: the record of one movie file the asset manager knows, taken from its pool in
// TextureHandleManager (CreateBinkFile). The movie code reads the path, copies the scale when the
// movie loads and keeps its own state in the I/O size, the opened-from-disk flag and the cache
// number; the stream cache keeps copies of it. Its special members are defined beside the stream
// cache (Code/Helpers/BinkStreamCache.cpp).
#include "Code/Helpers/HashGuid.h"

#include <cstdint>
#include <string>

namespace vel
{

struct BinkFile
{
    BinkFile();
    BinkFile(const BinkFile& other);
    BinkFile& operator=(const BinkFile& other);
    ~BinkFile();

    // The defaults again; the pool calls it when the record is freed.
    void Reset();

    HashGuid mName;
    std::string mPath;  // the full path of the movie file
    float mScale = 1.0f;
    uint32_t mIoSize = 0;  // the I/O buffer size the movie code asks for; 0 takes its default
    bool mOpenedFromDisk = false;
    uint8_t mCacheNumber = 1;  // set by a preload; only cache 0 exists
    int32_t mPoolIndex = -1;
};

}  // namespace vel
