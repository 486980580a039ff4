#pragma once
// The vertex inputs a GLSL vertex stage declares, read from its source text. GPU layer sources
// only.
//
// A file-scope statement whose qualifiers include `in` is an input; it must read exactly
// `layout(location = N) in TYPE NAME` with a scalar or vector TYPE of float, int or uint
// components. Comments, preprocessor lines and everything inside braces (blocks, functions) are
// skipped.
#include "Platform/Gpu/GpuShader.h"

#include <string>
#include <string_view>
#include <vector>

namespace vel
{

// The inputs in location order; false, with the offending statement in `error`, when an input
// does not follow the form or two share a location.
bool ReadGlslVertexInputs(std::string_view source, std::vector<GpuVertexInput>& inputs, std::string& error);

}  // namespace vel
