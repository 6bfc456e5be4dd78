#pragma once
// The DOS and machine services: directory listing, drives and current
// directory, the keyboard buffer, string and choice helpers, the instruction
// executor, font files.
#include "sluzby/ascii_case.h"
#include "sluzby/dir_list.h"
#include "sluzby/drives.h"
#include "sluzby/exec_instruction.h"
#include "sluzby/font_file.h"
#include "sluzby/key_buffer.h"
#include "sluzby/string_helpers.h"
#include "sluzby/trailing_blanks.h"
