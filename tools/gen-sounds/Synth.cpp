/*
 * Renders mono voices into float buffers and mixes them into a track. Pitched voices read
 * one-cycle wave tables through a running phase, except the plucked string, which recirculates a
 * short ring of noise; an envelope or a built-in decay shapes the loudness. A track first gathers
 * voices, then may be given an echo, and is scaled last, because adding and echoing can push
 * samples beyond the wanted peak.
 */
#include "tools/gen-sounds/Synth.h"

#include "tools/gen-common/GenCommon.h"

#include <algorithm>
#include <cmath>

namespace gen {

namespace {

constexpr double kTau = 6.283185307179586;

// Loudness at time t of a note held for length seconds. The release multiplies the curve instead
// of replacing it, so a note that ends during its decay fades without a jump. With attack 0.01,
// decay 0.25 and sustain 0.5, t = 0.135 is halfway down the decay and gives 0.75.
double Level(const Envelope& env, double t, double length)
{
    double level;
    if (t < env.attack)
        level = t / env.attack;
    else if (t < env.attack + env.decay)
        level = 1.0 - (1.0 - env.sustain) * (t - env.attack) / env.decay;
    else
        level = env.sustain;
    if (t > length)
        level *= std::max(0.0, 1.0 - (t - length) / env.release);
    return level;
}

constexpr int kTableSize = 4096;

// One cycle of each wave; saw and square are soft-edged (a few harmonics
// only), so nothing aliases harshly.
struct WaveTables {
    // Indexed by the value of Wave, so the rows filled below must keep the order of that enum.
    float table[4][kTableSize];
    WaveTables()
    {
        for (int i = 0; i < kTableSize; ++i) {
            double p = double(i) / kTableSize;
            double saw = 0, square = 0;
            for (int k = 1; k <= 6; ++k)
                saw += std::sin(kTau * p * k) / k;
            for (int k = 1; k <= 7; k += 2)
                square += std::sin(kTau * p * k) / k;
            table[0][i] = float(std::sin(kTau * p));
            table[1][i] = float(4.0 * std::abs(p - 0.5) - 1.0);
            // The six harmonics peak near 1.62 and the four of the square near 0.93; the factors
            // bring both below 1.
            table[2][i] = float(saw * 0.6);
            table[3][i] = float(square * 0.9);
        }
    }
};

double Shape(Wave wave, double phase)
{
    // Built on the first call. Initialisation of a static local is thread-safe, which matters
    // because the music and the effects are rendered on two threads.
    static const WaveTables tables;
    double p = phase - std::floor(phase);
    // The mask needs a power-of-two table size. It sends index 4096, reached if p rounds up to 1,
    // back to 0.
    return tables.table[int(wave)][int(p * kTableSize) & (kTableSize - 1)];
}

} // namespace

Samples Tone(double freq, double seconds, int rate, Wave wave, const Envelope& env)
{
    return Glide(freq, freq, seconds, rate, wave, env);
}

Samples Glide(double f0, double f1, double seconds, int rate, Wave wave, const Envelope& env)
{
    std::size_t n = std::size_t((seconds + env.release) * rate);
    Samples out(n);
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double t = double(i) / rate;
        // Equal times give equal ratios: halfway from 300 to 900 Hz it stands at about 520, not
        // 600. Both ends must be above zero. The min holds f1 through the release.
        double f = f0 * std::pow(f1 / f0, std::min(1.0, t / seconds));
        // Summing the phase step by step keeps the wave continuous while the frequency moves.
        phase += f / rate;
        out[i] = float(Shape(wave, phase) * Level(env, t, seconds));
    }
    return out;
}

Samples Bell(double freq, double seconds, int rate)
{
    struct Partial {
        double ratio, gain, decay;
    };
    const Partial partials[] = {
        {1.0, 1.0, 1.0}, {2.0, 0.5, 0.6}, {2.76, 0.35, 0.4}, {4.07, 0.2, 0.25}, {5.4, 0.12, 0.15},
    };
    std::size_t n = std::size_t(seconds * rate);
    Samples out(n, 0.0f);
    // The fundamental has a time constant of 0.3 * seconds, so it ends at exp(-3.33), about 3.6%
    // of its start; higher partials die sooner.
    for (const Partial& p : partials) {
        // The decay as a per-sample factor instead of an exp per sample.
        double level = p.gain, fall = std::exp(-1.0 / (rate * seconds * 0.3 * p.decay));
        double phase = 0, step = freq * p.ratio / rate;
        for (std::size_t i = 0; i < n; ++i) {
            out[i] += float(level * Shape(Wave::Sine, phase));
            phase += step;
            level *= fall;
        }
    }
    // A 2 ms ramp avoids a click at the start. The gains add up to 2.17, so 0.45 keeps the sum
    // below 1.
    for (std::size_t i = 0; i < n; ++i)
        out[i] = float(out[i] * std::min(1.0, double(i) / rate / 0.002) * 0.45);
    return out;
}

Samples Pluck(double freq, double seconds, int rate, std::uint32_t seed)
{
    Random random(seed);
    // The ring length sets the pitch and is a whole number of samples: 440 Hz at 44100 gives 100,
    // which sounds at 441 Hz.
    std::size_t period = std::max<std::size_t>(2, std::size_t(rate / freq));
    std::vector<double> ring(period);
    for (double& v : ring)
        v = random.Unit() * 2 - 1;
    std::size_t n = std::size_t(seconds * rate);
    Samples out(n);
    double previous = 0;
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t k = i % period;
        double v = ring[k];
        // Averaging with the next sample dulls the string a little on each round, and 0.996 makes
        // it die away.
        ring[k] = 0.996 * 0.5 * (v + ring[(k + 1) % period]);
        // A touch of low-pass takes the edge off the attack.
        previous = previous * 0.35 + v * 0.65;
        // The last 256 samples ramp down. Writing i + 256 > n avoids an unsigned underflow for
        // buffers shorter than that.
        double fade = i + 256 > n ? double(n - i) / 256 : 1.0;
        out[i] = float(previous * fade);
    }
    return out;
}

Samples Noise(double seconds, int rate, double cutoff, const Envelope& env, std::uint32_t seed)
{
    Random random(seed);
    std::size_t n = std::size_t((seconds + env.release) * rate);
    Samples out(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = float((random.Unit() * 2 - 1) * Level(env, double(i) / rate, seconds));
    LowPass(out, rate, cutoff);
    return out;
}

void LowPass(Samples& s, int rate, double cutoff)
{
    // Share of the gap to the input closed per sample: 900 Hz at 44100 gives about 0.12.
    double a = 1.0 - std::exp(-kTau * cutoff / rate);
    double y = 0;
    for (float& v : s) {
        y += a * (v - y);
        v = float(y);
    }
}

double Note(int midi)
{
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

Track::Track(double seconds, int rate_, int channels_)
    : rate(rate_), channels(channels_), data(std::size_t(seconds * rate_) * channels_, 0.0f)
{}

void Track::Add(double t, const Samples& voice, double gain, double pan, bool wrap)
{
    std::size_t frames = Frames();
    std::size_t start = std::size_t(t * rate);
    // Equal-power pan: the squares of both gains add up to gain squared. At pan 0.5 they are 0.5
    // and 0.87 of gain. Mono ignores pan.
    double left = gain * std::sqrt((1 - pan) / 2), right = gain * std::sqrt((1 + pan) / 2);
    for (std::size_t i = 0; i < voice.size(); ++i) {
        std::size_t f = start + i;
        if (f >= frames) {
            if (!wrap)
                break;
            f %= frames;
        }
        if (channels == 1) {
            data[f] += float(voice[i] * gain);
        } else {
            data[f * 2] += float(voice[i] * left);
            data[f * 2 + 1] += float(voice[i] * right);
        }
    }
}

void Track::Echo(double delay, double feedback, double wet, bool wrap)
{
    std::size_t frames = Frames();
    std::size_t d = std::size_t(delay * rate);
    // A zero delay would read the cell being written, and one as long as the track would reach
    // outside it.
    if (d == 0 || d >= frames)
        return;
    std::vector<float> echo(data.size(), 0.0f);
    // Two passes over a loop let the tail of the end feed the start.
    int passes = wrap ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (std::size_t f = 0; f < frames; ++f) {
            std::size_t from;
            if (f >= d)
                from = f - d;
            else if (wrap)
                from = f + frames - d;
            else
                continue;
            for (int c = 0; c < channels; ++c) {
                // Stereo echoes cross over, which widens the sound.
                int other = channels == 2 ? 1 - c : c;
                // Each repeat feeds the next, so feedback 0.32 gives 0.32, then 0.10. The second
                // pass overwrites the first and uses it only as history for the opening frames.
                echo[f * channels + c] =
                    float((data[from * channels + other] + echo[from * channels + other]) * feedback);
            }
        }
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] += float(echo[i] * wet);
}

void Track::Finish(double peak, bool loops)
{
    float loudest = 0;
    for (float v : data)
        loudest = std::max(loudest, std::abs(v));
    // A silent track is left alone, as the scaling would divide by zero.
    if (loudest > 0)
        for (float& v : data)
            v = float(v * peak / loudest);
    if (loops)
        return;
    // The fade covers 10 ms, or a quarter of a very short track, and runs backwards from the last
    // frame, which is multiplied by 0. A loop has returned above, since a fade would leave a dip
    // at its seam.
    std::size_t frames = Frames(), fade = std::min<std::size_t>(frames / 4, std::size_t(rate / 100));
    for (std::size_t f = 0; f < fade; ++f)
        for (int c = 0; c < channels; ++c) {
            double k = double(f) / fade;
            data[(frames - 1 - f) * channels + c] = float(data[(frames - 1 - f) * channels + c] * k);
        }
}

} // namespace gen
