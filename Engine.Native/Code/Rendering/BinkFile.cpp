/*
 * Puts a record back by assigning a default-constructed one over it.
 */
#include "Code/Rendering/BinkFile.h"

namespace vel
{

void BinkFile::Reset()
{
    *this = BinkFile();
}

}  // namespace vel
