// INT 10h, the BIOS video service: cursor position and shape, and scrolling
// a block of text cells.
#include "platform/video/video_interrupt.h"

#include "platform/video/text_output.h"
#include "text_state.h"

namespace platform {

void VideoInterrupt(Registers& regs) {
  switch (regs.ah()) {
    case 0x01:
      CurrentTextState().cursor_shape = regs.cx;
      break;
    case 0x02:  // set cursor position: DH row, DL column, 0-based
      if (regs.dh() < kTextRows && regs.dl() < kTextColumns) {
        SetTextPosition(static_cast<int16_t>(regs.dh() + 1), static_cast<int16_t>(regs.dl() + 1));
      }
      break;
    case 0x03: {  // read cursor position and shape
      const TextState& s = CurrentTextState();
      regs.dx = static_cast<uint16_t>((s.row - 1) << 8 | (s.column - 1));
      regs.cx = s.cursor_shape;
      break;
    }
    case 0x06:
    case 0x07:
      ScrollTextBlock(regs.ah() == 0x06 ? ScrollDirection::kUp : ScrollDirection::kDown, regs.al(),
                      regs.ch(), regs.cl(), regs.dh(), regs.dl(), regs.bh());
      break;
    default:
      regs.flags |= kCarryFlag;
      break;
  }
}

}  // namespace platform
