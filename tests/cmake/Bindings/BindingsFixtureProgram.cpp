/*
 * Calls Twice directly and through the library, and returns the sum.
 */
#include "BindingsFixture.h"

int main(int argc, char**)
{
    const vel::test::BindingsShape shape;
    ++vel::test::SharedCount();
    return vel::test::Twice(argc) + vel::test::LibraryTwice(argc) + vel::test::LibrarySides(shape);
}
