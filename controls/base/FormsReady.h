// Whether the pieces the forms stand on (the control base and the standard
// controls) are in the tree.
// FIXME: remove once the control base and the standard controls have
// landed; until then the forms' sources and tests build to nothing.
#pragma once

#if __has_include("controls/base/XControl.h") && __has_include("controls/base/XCustomForm.h") && \
    __has_include("controls/base/ControlLinks.h") && __has_include("controls/StandardControls.h") && \
    __has_include("controls/ControlSupport.h")
#define QM_FORMS_READY 1
#else
#define QM_FORMS_READY 0
#endif
