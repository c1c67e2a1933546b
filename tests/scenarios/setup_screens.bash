# Shared by the setup-screen scenarios (sourced after runner.bash): the
# clicks that open the options menu and one of its items, at 800 by 600.

# click FRAME X Y: a left click at (X, Y) over frames FRAME .. FRAME+4.
click() {
  printf '%d move %d %d\n%d press left\n%d release left\n' "$1" "$2" "$3" $(($1 + 2)) $(($1 + 4))
}

# key FRAME CODE: the key pressed and released two frames later.
key() {
  printf '%d keydown %d\n%d keyup %d\n' "$1" "$2" $(($1 + 2)) "$2"
}

# open_setup ITEM_Y [X MAIN_Y]: OPTIONS from the main menu at frame 60,
# then the options item at height ITEM_Y at frame 130; X is the lists'
# centre and MAIN_Y the main menu's OPTIONS item (400 and 191 at 800 by
# 600). The setup screen's panels are in place by frame 180.
open_setup() {
  click 60 "${2:-400}" "${3:-191}"
  click 130 "${2:-400}" "$1"
}

# The option's value in an options file: option_value FILE KEY.
option_value() {
  local key="${2//\\/\\\\}"
  sed -n "s|.*Name=\"$key\" Value=\"\([^\"]*\)\".*|\1|p" "$1"
}
