/*
 * Both functions use the shared counter besides the header function they call.
 */
#include "BindingsFixture.h"

namespace vel::test
{

int LibraryTwice(int value)
{
    ++SharedCount();
    return Twice(value);
}

int LibrarySides(const BindingsShape& shape)
{
    return shape.Sides() + SharedCount();
}

}  // namespace vel::test
