#pragma once
// The emulated PC as a program of the system's own reaches it: one header
// for the whole platform.
#include "platform/bios.h"                // memory, ports, keyboard poll, clock, tone
#include "platform/cpu/cpu.h"             // the processor
#include "platform/display_adapter.h"     // the adapter as the bus sees it
#include "platform/dos/dos.h"             // the file layer and the command tail
#include "platform/errors.h"              // runtime errors and the program's end
#include "platform/far_ptr.h"             // segment:offset addresses
#include "platform/host.h"                // where the PC meets the outside
#include "platform/kamenicky.h"           // the code page
#include "platform/machine.h"             // the machine, Boot()
#include "platform/registers.h"           // the register record, Interrupt()
#include "platform/rounding.h"            // reals to integers, ties to even
#include "platform/video/screen_image.h"  // the screen as the host shows it
#include "platform/video/text_output.h"   // the adapter's own text output
#include "platform/video/vga.h"           // the adapter's planes and registers
#include "platform/video/vga_ports.h"     // the adapter's ports and register numbers
#include "platform/video/video.h"         // display modes and drawing services
