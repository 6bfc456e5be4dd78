#!/usr/bin/env bash
# The X server that the window checks start keeps what its clients left on
# it when the last one goes: a server that reset then would drop a client
# that connects during the reset, and the checks' brief polls (xwininfo,
# import) would make one of them fail now and then.
#   check_x_server.sh
source "$(dirname "$0")/common.sh"
need_tool Xvfb xprop
make_scratch
if start_x_server; then
  DISPLAY=$x_display xprop -root -f SCRVIEW_KEPT 8s -set SCRVIEW_KEPT yes ||
    fail "xprop could not set a property"
  # The server has seen the client go before the next one comes.
  sleep 0.3
  kept=$(DISPLAY=$x_display xprop -root SCRVIEW_KEPT 2>&1)
  [ "$kept" = 'SCRVIEW_KEPT(STRING) = "yes"' ] ||
    fail "the X server forgot its state when its last client left: $kept"
else
  fail "no X server: $(cat "$scratch/xvfb.err")"
fi
stop_x_server
finish
