// The one player of frame animations. Animations are registered once by
// name (the resolved path of a folder of numbered pictures) and loaded on
// demand; a control plays one while its canvas names it and the control is
// attached. Every 25 ms the library's framework timer draws the next frame
// of each attached control into that control's canvas. Looping animations
// run until detached; one-shot ones detach their control when they end,
// or, on a canvas that holds its last frame, stop after one pass.
// All state is class-wide; the one library object is the timer target.
#pragma once

#include "core/XObject.h"

#include <cstdint>
#include <string>

class CanvasOwner;
class XAnimation;
class XCanvas;

class AnimationLibrary : public XObject {
public:
    AnimationLibrary();
    ~AnimationLibrary() override;

    void OnTimer() override;

    // The first registration of a name wins; false when not stored.
    static bool Add(std::string name, int32_t first, int32_t last);
    static bool LoadFrames(std::string name);
    // Loads every animation whose name contains the text and that has no
    // frames loaded; one kept per numbered variant only when its name also
    // holds "\<number>" (none for number -1).
    static void PreloadMatching(std::string text, int32_t number);
    // The same for names that begin with the prefix.
    static void PreloadByPrefix(std::string prefix, int32_t number);
    static void SetReleaseOnSwitch(std::string name, bool release);
    static void SetNumberedVariants(std::string name, bool numbered);
    static void ReleaseMarkedFrames();

    static void SetPlaying(std::string name, bool playing);
    static void SetLoop(std::string name, bool loop, int32_t pause);
    static void SetBackward(std::string name);
    // Resets no state that playback reads: nothing drawn changes.
    static void Rewind(std::string name);
    static XCanvas* GetFrame(std::string name, int32_t index);

    // A control attached once is stepped once per tick, however often it
    // is attached; the timer is (re)made inactive until StartTicking.
    static void Attach(CanvasOwner* control);
    // Removes every attachment of the control and sets its frame index to
    // 0; the control's destructor calls it.
    static void Detach(CanvasOwner* control);
    static void DetachAll();
    static void StartTicking();
    static void ResetControlFrame(CanvasOwner* control);

    static bool IsAttached(const CanvasOwner* control);
    static XAnimation* Find(const std::string& name);

    static constexpr int32_t kFrameStep = 25;
};
