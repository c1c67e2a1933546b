# Random runner input: pointer moves, presses, releases and keys from frame
# 2 to n, one event every 1 to 3 frames.
#   awk -v n=FRAMES -v seed=SEED -f tools/random-input.awk
BEGIN {
  srand(seed)
  for (f = 2; f < n; f += 1 + int(rand() * 3)) {
    r = rand()
    if (r < 0.5) printf "%d move %d %d\n", f, int(rand() * 800), int(rand() * 600)
    else if (r < 0.7) printf "%d press left\n", f
    else if (r < 0.9) printf "%d release left\n", f
    else if (r < 0.95) printf "%d keydown %d\n", f, 1 + int(rand() * 210)
    else printf "%d keyup %d\n", f, 1 + int(rand() * 210)
  }
}
