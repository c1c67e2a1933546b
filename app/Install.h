// What both programs install before they run: the graphic device factory
// and the program's answers to the lower layers' upward calls
// (QuellmarkCalls; each call, its caller and who fills it are listed in
// platform/UpwardCalls.h).
#pragma once

void InstallQuellmark();
