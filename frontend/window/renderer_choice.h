#pragma once
// Which of SDL's renderers the window uses. A GL that Mesa runs on the
// processor (llvmpipe, softpipe, swrast) takes a tenth of a second to start,
// some hundred megabytes and several times the processor time of SDL's own
// software renderer, which draws this one small picture just as well.
#include <string_view>

namespace frontend {

// True when `gl_renderer` (the GL_RENDERER string) names a GL that renders
// on the processor.
bool IsSoftwareGl(std::string_view gl_renderer);

// True when the machine may have a GPU that GL can use: a DRM device or the
// NVIDIA driver's device, and software GL not forced through the environment.
// Without one every GL is a software GL, and trying it would cost its start.
bool MayHaveGpu();

}  // namespace frontend
