#include "runner/RunnerOptions.h"

#include <charconv>

namespace {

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
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--window") {
            out.window = true;
        } else if (arg == "--real-time") {
            out.real_time = true;
        } else if (arg == "--stats") {
            out.stats = true;
        } else if (arg == "--check-repaint") {
            out.check_repaint = true;
        } else if (arg == "--check-repaint-every") {
            if (!value(text))
                return false;
            if (!ToInt(text, out.check_repaint_every) || out.check_repaint_every < 1) {
                error = "--check-repaint-every wants a positive number, not \"" + text + "\"";
                return false;
            }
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
            if (!value(text))
                return false;
            if (!ToInt(text, out.frames) || out.frames < 1) {
                error = "--frames wants a positive number, not \"" + text + "\"";
                return false;
            }
        } else if (arg == "--stats-from") {
            if (!value(text))
                return false;
            if (!ToInt(text, out.stats_from) || out.stats_from < 1) {
                error = "--stats-from wants a positive frame number, not \"" + text + "\"";
                return false;
            }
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
            if (colon == std::string::npos || !ToInt(text.substr(0, colon), frame) || frame < 1 ||
                colon + 1 >= text.size()) {
                error = "--shot wants FRAME:PATH, not \"" + text + "\"";
                return false;
            }
            out.shots.emplace_back(frame, text.substr(colon + 1));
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
           "                     [--input FILE] [--shot FRAME:PATH]... [--trace FILE]\n"
           "                     [--audio-log FILE] [--stats] [--stats-from FRAME]\n"
           "                     [--check-repaint] [--check-repaint-every N] [--trace-carets] [--frame-log FILE]\n";
}
