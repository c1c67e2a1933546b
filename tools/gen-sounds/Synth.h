// A small synthesiser for the tree's sounds: mono voices rendered into
// buffers, then mixed into a track with pan and gain. Everything is
// computed from fixed parameters and seeds, so output never varies.
#pragma once

#include <cstdint>
#include <vector>

namespace gen {

using Samples = std::vector<float>;

struct Envelope {
    double attack = 0.005; // seconds to full level
    double decay = 0.1;    // seconds from full to sustain
    double sustain = 0.6;  // level held
    double release = 0.1;  // seconds to silence after the note ends
};

enum class Wave { Sine, Triangle, Saw, Square };

// A note of the given length (the release follows it).
Samples Tone(double freq, double seconds, int rate, Wave wave, const Envelope& env);
// A struck bell: inharmonic partials, each dying at its own speed.
Samples Bell(double freq, double seconds, int rate);
// A plucked string (Karplus-Strong), seeded.
Samples Pluck(double freq, double seconds, int rate, std::uint32_t seed);
// A tone gliding from f0 to f1 (exponentially) with the envelope.
Samples Glide(double f0, double f1, double seconds, int rate, Wave wave, const Envelope& env);
// Noise shaped by the envelope, one-pole low-passed at cutoff Hz.
Samples Noise(double seconds, int rate, double cutoff, const Envelope& env, std::uint32_t seed);

void LowPass(Samples& s, int rate, double cutoff);

// Equal-tempered frequency of a MIDI note number (69 = A 440).
double Note(int midi);

// Interleaved stereo (or mono) mix buffer.
class Track {
public:
    Track(double seconds, int rate, int channels);

    int Rate() const { return rate; }
    int Channels() const { return channels; }
    std::size_t Frames() const { return data.size() / channels; }
    // Adds a voice at time t (seconds); pan -1 left .. 1 right. With wrap,
    // what runs past the end continues at the start (for loops).
    void Add(double t, const Samples& voice, double gain, double pan = 0, bool wrap = false);
    // A feedback echo; with wrap the echoes of the end land at the start.
    void Echo(double delay, double feedback, double wet, bool wrap);
    // Scales so the loudest sample is peak; a short fade at both ends
    // unless the track loops.
    void Finish(double peak, bool loops);
    const std::vector<float>& Data() const { return data; }

private:
    int rate;
    int channels;
    std::vector<float> data;
};

} // namespace gen
