#pragma once
// Support for the least forms of subsystems that are not built yet. Such a class has its owner's
// names and signatures but does only what its callers need to run honestly: a query answers
// "none", an action does nothing. Each of its calls goes through ReportLeastFormCall, which logs at
// debug level that the call did nothing and tells the class's one call recorder, a test seam
// through which tests observe the order and arguments of the calls. The stand-in bodies live in a
// file of their own beside the class, <Name>LeastForm.cpp (or .h), which also defines the recorder
// (scripts/least-forms lists them all); the subsystem's own build deletes that file and completes
// the class in place.
#include <functional>
#include <string>

namespace vel
{

struct Rectangle;

// Receives each call as text: the operation's name, and its arguments after a space.
using LeastFormCallRecorder = std::function<void(const std::string& call)>;

// Logs "<owner> is not built yet; <call> has no effect" and passes the call to the recorder when set.
void ReportLeastFormCall(const LeastFormCallRecorder& recorder, const char* owner, const std::string& call);
// A rectangle as a call's arguments: "<x> <y> <width> <height>".
std::string LeastFormArguments(const Rectangle& rect);

}  // namespace vel
