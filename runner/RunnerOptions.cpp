/*
 * Turns the runner's argument list into a RunnerOptions in one pass from left to right. Each
 * argument is matched against the known names, and two lambdas fetch and check the value that
 * follows it. The first bad argument ends the pass with its reason in `error`; what was stored up
 * to then stays in `out`, so the result is of use only after true. An option given twice keeps its
 * last value, except --shot, which adds to the list.
 */
#include "runner/RunnerOptions.h"

#include <charconv>

namespace {

// Accepts the text only when all of it is one decimal int. from_chars stops at the first foreign
// character, so "12x" fails on ptr == end, and a number too large for int fails through ec. A
// minus sign passes, a plus sign or leading blank does not. After "12x" `out` already holds 12, so
// only the return value counts.
bool ToInt(const std::string& text, int& out)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

} // namespace

bool ParseRunnerOptions(const std::vector<std::string>& args, RunnerOptions& out, std::string& error)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves `i` onto the value, so the loop goes on behind it. `arg` stays bound to the
        // option's name, which the error texts need. The next argument is taken as it is, even
        // when it starts with "--".
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string text;
        auto positive = [&](int& into, const char* what) {
            if (!value(text))
                return false;
            if (!ToInt(text, into) || into < 1) {
                error = arg + " wants a positive " + what + ", not \"" + text + "\"";
                return false;
            }
            return true;
        };
        if (arg == "--window") {
            out.window = true;
        } else if (arg == "--real-time") {
            out.real_time = true;
        } else if (arg == "--stats") {
            out.stats = true;
        } else if (arg == "--check-repaint") {
            out.check_repaint = true;
        } else if (arg == "--check-repaint-every") {
            if (!positive(out.check_repaint_every, "number"))
                return false;
            // Giving an interval also turns the checks on, without a separate --check-repaint.
            out.check_repaint = true;
        } else if (arg == "--trace-carets") {
            out.trace_carets = true;
        } else if (arg == "--root") {
            if (!value(out.root))
                return false;
        } else if (arg == "--input") {
            if (!value(out.input_file))
                return false;
        } else if (arg == "--trace") {
            if (!value(out.trace_file))
                return false;
        } else if (arg == "--audio-log") {
            if (!value(out.audio_log_file))
                return false;
        } else if (arg == "--frame-log") {
            if (!value(out.frame_log_file))
                return false;
        } else if (arg == "--frames") {
            if (!positive(out.frames, "number"))
                return false;
        } else if (arg == "--stats-from") {
            if (!positive(out.stats_from, "frame number"))
                return false;
            out.stats = true;
        } else if (arg == "--device") {
            if (!value(text))
                return false;
            if (!ToInt(text, out.device) || out.device < 1 || out.device > 3) {
                error = "--device wants 1, 2 or 3, not \"" + text + "\"";
                return false;
            }
        } else if (arg == "--shot") {
            if (!value(text))
                return false;
            std::size_t colon = text.find(':');
            int frame = 0;
            // The first colon divides the text, so the path may contain others: "12:out/a:b.bmp"
            // gives frame 12 and "out/a:b.bmp".
            if (colon == std::string::npos || !ToInt(text.substr(0, colon), frame) || frame < 1 ||
                colon + 1 >= text.size()) {
                error = "--shot wants FRAME:PATH, not \"" + text + "\"";
                return false;
            }
            out.shots.emplace_back(frame, text.substr(colon + 1));
        } else if (arg == "--shot-area") {
            if (!value(text))
                return false;
            int* fields[] = {&out.shot_area.x, &out.shot_area.y, &out.shot_area.width, &out.shot_area.height};
            std::size_t start = 0;
            bool good = true;
            // The first three fields end at a comma, the last at the end of the text.
            // "10,20,300,200" is cut at 2, 5 and 9 into 10, 20, 300 and 200. A fifth number stays
            // in the last field and makes ToInt fail. X and Y may be 0, but width and height start
            // at 1, since width 0 stands for the whole frame.
            for (std::size_t n = 0; n < 4 && good; ++n) {
                const std::size_t end = n < 3 ? text.find(',', start) : text.size();
                good = end != std::string::npos && ToInt(text.substr(start, end - start), *fields[n]) &&
                       *fields[n] >= (n < 2 ? 0 : 1);
                start = end + 1;
            }
            if (!good) {
                error = "--shot-area wants X,Y,WIDTH,HEIGHT, not \"" + text + "\"";
                return false;
            }
        } else {
            error = "unknown option \"" + arg + "\"";
            return false;
        }
    }
    return true;
}

std::string RunnerUsage()
{
    return "usage: quellmark-run [--root DIR] [--frames N] [--device 1|2|3] [--window] [--real-time]\n"
           "                     [--input FILE] [--shot FRAME:PATH]... [--shot-area X,Y,W,H] [--trace FILE]\n"
           "                     [--audio-log FILE] [--stats] [--stats-from FRAME]\n"
           "                     [--check-repaint] [--check-repaint-every N] [--trace-carets] [--frame-log FILE]\n";
}
