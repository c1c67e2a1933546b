/*
 * Renders a 38.4 second stereo loop by adding synthesised notes to one Track. Pad and bass sound
 * in every bar, the arpeggio joins at the third, drums and melody at the fifth; pad, bass and
 * arpeggio take their notes from four chords that keep coming round. Each voice is added with wrap
 * on, so a tail running past the last bar sounds over the first. Echo and the final scaling work
 * on the whole mix, so they come after the last note.
 */
#include "tools/gen-sounds/Sounds.h"

namespace gen {

namespace {

constexpr double kBeat = 0.6; // 100 beats a minute
constexpr double kBar = 4 * kBeat;
constexpr int kBars = 16;

struct Chord {
    int root;     // bass note
    int tones[3]; // pad and arpeggio notes
};

// vi - IV - I - V in C major, once every four bars.
const Chord kChords[4] = {
    {45, {57, 60, 64}}, // A minor
    {41, {53, 57, 60}}, // F major
    {48, {55, 60, 64}}, // C major
    {43, {55, 59, 62}}, // G major
};

struct MelodyNote {
    double beat; // from the start of the loop
    int midi;
    double beats;
};

// Enters at bar 5; three four-bar phrases.
const MelodyNote kMelody[] = {
    {16, 76, 1.5},   {17.5, 74, 0.5}, {18, 72, 2},   {20, 69, 3},     {23, 72, 1},     {24, 74, 1.5},
    {25.5, 72, 0.5}, {26, 69, 2},     {28, 67, 4},   {32, 79, 1.5},   {33.5, 76, 0.5}, {34, 74, 2},
    {36, 72, 2},     {38, 76, 2},     {40, 74, 1.5}, {41.5, 72, 0.5}, {42, 74, 2},     {44, 71, 4},
    {48, 76, 1.5},   {49.5, 74, 0.5}, {50, 72, 2},   {52, 69, 2},     {54, 72, 1},     {55, 74, 1},
    {56, 72, 1.5},   {57.5, 71, 0.5}, {58, 72, 1},   {59, 67, 1},     {60, 69, 4},
};

void Pad(Track& track, int bar, const Chord& chord)
{
    // A note holds for 2.2 s and its release takes 0.9 s more, so each chord hangs 0.7 s into the
    // next bar and the changes blur.
    Envelope env{0.5, 0.6, 0.7, 0.9};
    for (int i = 0; i < 3; ++i) {
        Samples note = Tone(Note(chord.tones[i]), kBar - 0.2, kRate, Wave::Saw, env);
        LowPass(note, kRate, 900);
        // The three notes sit at -0.5, 0 and 0.5; the twins below take the mirrored places, so
        // each outer note sounds from both sides.
        track.Add(bar * kBar, note, 0.10, (i - 1) * 0.5, true);
        // A slightly detuned twin makes the pad breathe.
        Samples twin = Tone(Note(chord.tones[i]) * 1.004, kBar - 0.2, kRate, Wave::Triangle, env);
        track.Add(bar * kBar, twin, 0.07, (1 - i) * 0.5, true);
    }
}

void Bass(Track& track, int bar, const Chord& chord)
{
    struct Hit {
        double beat;
        int offset;
        double beats;
    };
    // Offsets are semitones above the root: 12 the octave, 7 the fifth. On A minor the hits are
    // 45, 57, 45 and 52.
    const Hit hits[] = {{0, 0, 1.2}, {1.5, 12, 0.4}, {2, 0, 1.2}, {3.5, 7, 0.4}};
    Envelope env{0.01, 0.25, 0.5, 0.12};
    for (const Hit& h : hits) {
        Samples note = Tone(Note(chord.root + h.offset), h.beats * kBeat, kRate, Wave::Triangle, env);
        LowPass(note, kRate, 600);
        track.Add(bar * kBar + h.beat * kBeat, note, 0.42, 0, true);
    }
}

void Arpeggio(Track& track, int bar, const Chord& chord)
{
    const int order[8] = {0, 1, 2, 3, 4, 3, 2, 1};
    for (int i = 0; i < 8; ++i) {
        int k = order[i];
        // k climbs past the chord into the next octave: on A minor k = 4 gives tones[1] + 12 + 12
        // = 84.
        int midi = chord.tones[k % 3] + 12 * (k / 3) + 12;
        Samples note = Pluck(Note(midi), 0.9, kRate, std::uint32_t(bar * 8 + i + 1));
        track.Add(bar * kBar + i * kBeat / 2, note, 0.16, i % 2 ? 0.45 : -0.45, true);
    }
}

void Drums(Track& track, int bar)
{
    Envelope kick_env{0.002, 0.2, 0.0, 0.05};
    Samples kick = Glide(140, 42, 0.22, kRate, Wave::Sine, kick_env);
    Envelope hat_env{0.001, 0.04, 0.0, 0.02};
    for (int beat = 0; beat < 4; ++beat) {
        if (beat % 2 == 0)
            track.Add(bar * kBar + beat * kBeat, kick, 0.55, 0, true);
        Samples hat = Noise(0.05, kRate, 9000, hat_env, std::uint32_t(bar * 4 + beat + 77));
        // Subtracting a low-passed copy makes a high-pass filter, which leaves the hiss of the
        // noise.
        Samples low = hat;
        LowPass(low, kRate, 3000);
        for (std::size_t i = 0; i < hat.size(); ++i)
            hat[i] -= low[i];
        track.Add(bar * kBar + (beat + 0.5) * kBeat, hat, 0.35, 0.3, true);
    }
}

} // namespace

Track MakeMusic()
{
    Track track(kBars * kBar, kRate, 2);
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& chord = kChords[bar % 4];
        Pad(track, bar, chord);
        Bass(track, bar, chord);
        if (bar >= 2)
            Arpeggio(track, bar, chord);
        if (bar >= 4)
            Drums(track, bar);
    }
    for (const MelodyNote& m : kMelody) {
        // The extra 1.2 s lets the bell ring on. The last note starts at 36 s and runs 3.6 s, so
        // its final 1.2 s wrap to the start.
        Samples note = Bell(Note(m.midi), m.beats * kBeat + 1.2, kRate);
        track.Add(m.beat * kBeat, note, 0.34, 0.1, true);
    }
    track.Echo(kBeat * 0.75, 0.32, 0.35, true);
    track.Finish(0.8, true);
    return track;
}

} // namespace gen
