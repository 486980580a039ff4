#pragma once
// A library and a program of the binding check's own tests (cmake/VelCheckBindings.sh): both
// compile the inline functions below, so the library's calls of them bind to the program's copies
// unless the library was linked to bind them inside itself. The counter and the shape's type
// information and virtual table are data, which the library and the program share either way.
namespace vel::test
{

// Out of line wherever it is compiled, so that the library calls it.
[[gnu::noinline]] inline int Twice(int value)
{
    return value * 2;
}

inline int& SharedCount()
{
    static int count = 0;
    return count;
}

struct BindingsShape
{
    virtual ~BindingsShape() = default;
    virtual int Sides() const { return 3; }
};

// The library's own functions, which call the ones above.
int LibraryTwice(int value);
int LibrarySides(const BindingsShape& shape);

}  // namespace vel::test
