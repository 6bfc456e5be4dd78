#include "renderer_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace frontend {
namespace {

TEST(RendererChoiceTest, TellsASoftwareGlByItsRendererString) {
  struct Row {
    std::string gl_renderer;
    bool software;
  };
  const std::vector<Row> rows = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa DRI swrast", true},
      {"Software Rasterizer", true},
      {"LLVMPIPE", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"virgl", false},
      {"", false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(IsSoftwareGl(row.gl_renderer), row.software) << "GL_RENDERER: " << row.gl_renderer;
  }
}

}  // namespace
}  // namespace frontend
