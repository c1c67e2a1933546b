#include "tools/gen-sounds/Sounds.h"

namespace gen {

namespace {

// A sphere taken or collapsing: a bright wooden knock, two partials.
Track Ball()
{
    Track t(0.45, kRate, 1);
    Envelope env{0.002, 0.12, 0.0, 0.05};
    t.Add(0, Tone(Note(79), 0.15, kRate, Wave::Sine, env), 0.8);
    t.Add(0, Tone(Note(79) * 2.76, 0.06, kRate, Wave::Sine, env), 0.3);
    t.Add(0.07, Tone(Note(84), 0.18, kRate, Wave::Sine, env), 0.6);
    t.Finish(0.8, false);
    return t;
}

// A bubble: two quick rising bloops.
Track Bubble()
{
    Track t(0.5, kRate, 1);
    Envelope env{0.004, 0.1, 0.2, 0.05};
    t.Add(0, Glide(300, 900, 0.12, kRate, Wave::Sine, env), 0.8);
    t.Add(0.14, Glide(420, 1300, 0.1, kRate, Wave::Sine, env), 0.6);
    t.Finish(0.75, false);
    return t;
}

// A diamond delivered: a quick rising sparkle of bells.
Track DiamondComplete()
{
    Track t(1.4, kRate, 1);
    const int notes[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i)
        t.Add(i * 0.07, Bell(Note(notes[i]), 1.0, kRate), 0.6);
    t.Echo(0.11, 0.3, 0.4, false);
    t.Finish(0.8, false);
    return t;
}

// The level done: a short fanfare ending on a held major chord.
Track LevelComplete()
{
    Track t(2.4, kRate, 1);
    Envelope brass{0.02, 0.15, 0.7, 0.25};
    const int run[] = {60, 64, 67};
    for (int i = 0; i < 3; ++i) {
        Samples n = Tone(Note(run[i]), 0.14, kRate, Wave::Saw, brass);
        LowPass(n, kRate, 2500);
        t.Add(i * 0.16, n, 0.5);
    }
    for (int m : {72, 76, 79, 84}) {
        Samples n = Tone(Note(m), 1.1, kRate, Wave::Saw, Envelope{0.03, 0.3, 0.6, 0.6});
        LowPass(n, kRate, 2200);
        t.Add(0.48, n, 0.3);
        t.Add(0.48, Bell(Note(m), 1.6, kRate), 0.25);
    }
    t.Finish(0.8, false);
    return t;
}

// Time out or game over: a falling, fading line.
Track Over()
{
    Track t(2.0, kRate, 1);
    const int notes[] = {67, 63, 60, 55};
    Envelope env{0.02, 0.2, 0.6, 0.3};
    for (int i = 0; i < 4; ++i) {
        double len = i == 3 ? 0.9 : 0.25;
        Samples n = Tone(Note(notes[i]), len, kRate, Wave::Square, env);
        LowPass(n, kRate, 1400);
        t.Add(i * 0.3, n, 0.5);
    }
    t.Finish(0.55, false);
    return t;
}

// A stone landing: a low thump with gravel on top.
Track Stone()
{
    Track t(0.5, kRate, 1);
    Envelope thump{0.002, 0.25, 0.0, 0.05};
    t.Add(0, Glide(110, 45, 0.25, kRate, Wave::Sine, thump), 0.9);
    Envelope grit{0.001, 0.12, 0.0, 0.05};
    t.Add(0, Noise(0.12, kRate, 1800, grit, 5), 0.7);
    t.Add(0.04, Noise(0.06, kRate, 900, grit, 6), 0.4);
    t.Finish(0.85, false);
    return t;
}

// A teleport: a shimmering sweep up and back down.
Track Teleport()
{
    Track t(1.1, kRate, 1);
    Envelope env{0.05, 0.3, 0.6, 0.3};
    t.Add(0, Glide(220, 1760, 0.45, kRate, Wave::Triangle, env), 0.35);
    t.Add(0.02, Glide(330, 2640, 0.45, kRate, Wave::Sine, env), 0.25);
    t.Add(0.45, Glide(1760, 440, 0.3, kRate, Wave::Sine, Envelope{0.01, 0.2, 0.4, 0.2}), 0.25);
    t.Echo(0.06, 0.45, 0.5, false);
    t.Finish(0.75, false);
    return t;
}

} // namespace

const Effect kEffects[7] = {
    {"Ball", Ball},
    {"Bubble", Bubble},
    {"DiamondComplete", DiamondComplete},
    {"LevelComplete", LevelComplete},
    {"Over", Over},
    {"Stone", Stone},
    {"Teleport", Teleport},
};

} // namespace gen
