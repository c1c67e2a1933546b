// Whether the pieces the application shell stands on are in the tree.
// FIXME: remove once the forms, the desktop, the control base, the host
// window pieces and the data store have all landed; until then the shell's
// own sources build to nothing and the programs say they are not ready.
#pragma once

#if __has_include("controls/base/XDesktop.h") && __has_include("controls/base/XForm.h") && \
    __has_include("controls/base/MouseCursor.h") && __has_include("controls/base/ControlLinks.h") && __has_include("platform/MainWindow.h") && \
    __has_include("platform/XSoundRegistry.h") && __has_include("platform/XFrameTimer.h") && \
    __has_include("platform/AnimationLibrary.h") && __has_include("platform/GlyphSet.h") && \
    __has_include("core/XOptions.h") && __has_include("core/XRankedList.h") && \
    __has_include("controls/XCustomListView.h") && __has_include("controls/ControlSupport.h")
#define QM_SHELL_READY 1
#else
#define QM_SHELL_READY 0
#endif
