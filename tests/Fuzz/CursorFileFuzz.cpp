// Fuzzes the cursor file reader: the input is the whole of a ".cur" file. Whatever the bytes, the
// reader either refuses them or gives an image within the size limits whose pixels fill it and
// whose hot spot lies on it.
#include "Linux/Code/CursorFile.h"

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vel;
    CursorImage image;
    if (!ReadCursorFile(data, size, image))
    {
        fuzz::Check(image.mPixels.empty() && image.mWidth == 0, "a refused file leaves the image alone");
        return 0;
    }
    fuzz::Check(image.mWidth >= 1 && image.mWidth <= kMaxCursorSide, "the width is within the limit");
    fuzz::Check(image.mHeight >= 1 && image.mHeight <= kMaxCursorSide, "the height is within the limit");
    fuzz::Check(image.mPixels.size() == static_cast<size_t>(image.mWidth) * image.mHeight * 4, "pixels fill it");
    fuzz::Check(image.mHotX >= 0 && image.mHotX < image.mWidth && image.mHotY >= 0 && image.mHotY < image.mHeight,
                "the hot spot lies on the image");
    return 0;
}
