#pragma once
// BinkFile: the record of one movie file the asset manager knows, taken from its pool in
// TextureHandleManager (CreateBinkFile). The movie code reads the path, copies the value when the
// movie loads and keeps its own state in the I/O size and the two flags.
#include "Code/Helpers/HashGuid.h"

#include <cstdint>
#include <string>

namespace vel
{

struct BinkFile
{
    // The defaults again; the pool calls it when the record is freed.
    void Reset();

    HashGuid mName;
    std::string mPath;  // the full path of the movie file
    float mValue = 1.0f;
    uint32_t mIoSize = 0;  // the I/O buffer size the movie code asks for; 0 takes its default
    bool mFirstFlag = false;
    bool mSecondFlag = true;
    int32_t mPoolIndex = -1;
};

}  // namespace vel
