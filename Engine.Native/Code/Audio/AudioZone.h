#pragma once
// An audio profiler zone over the rest of the enclosing scope.
#include "Code/Debug/ProfileZone.h"

#define VEL_AUDIO_ZONE(variable, name) \
    ::vel::ProfileZone variable;       \
    ::vel::ProfileZone::BeginAudio(variable, (name), __FILE__, __LINE__)
