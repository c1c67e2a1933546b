// The data tree's one look: a night-blue ground, gold for what matters,
// teal for what answers the pointer, light steel for the framework's own
// chrome. Every generator draws from these.
#pragma once

#include "tools/gen-common/GenCommon.h"

#include <string>

namespace gen {

namespace theme {

constexpr std::uint32_t kNight = Rgb(10, 14, 32);
constexpr std::uint32_t kDeep = Rgb(22, 34, 70);
constexpr std::uint32_t kDusk = Rgb(58, 46, 110);
constexpr std::uint32_t kTeal = Rgb(40, 176, 186);
constexpr std::uint32_t kTealLight = Rgb(150, 240, 240);
constexpr std::uint32_t kGold = Rgb(240, 186, 64);
constexpr std::uint32_t kGoldLight = Rgb(255, 236, 160);
constexpr std::uint32_t kGoldDark = Rgb(140, 86, 18);
constexpr std::uint32_t kInk = Rgb(14, 12, 10); // outlines: dark, never the key
constexpr std::uint32_t kSteel = Rgb(200, 208, 218);
constexpr std::uint32_t kSteelDark = Rgb(120, 132, 150);
constexpr std::uint32_t kPanel = Rgb(28, 40, 78);

// The six sphere colours, the four diamond and collector colours.
std::uint32_t SphereColour(int n);  // 1..6
std::uint32_t DiamondColour(int n); // 1..4

// A face for pictures with text ("DejaVuSans-Bold.ttf" etc.).
constexpr const char* kTitleFace = "DejaVuSansCondensed-Bold.ttf";
constexpr const char* kTextFace = "DejaVuSans.ttf";
constexpr const char* kBoldFace = "DejaVuSans-Bold.ttf";

} // namespace theme

// Each group writes its files below the tree folder.
void MakeFills(const std::string& out);
void MakeCursors(const std::string& out);
void MakeIntro(const std::string& out);
void MakeDesktops(const std::string& out);
void MakeWindowIcon(const std::string& out);
void MakeControlPictures(const std::string& out);
void MakeFormPictures(const std::string& out);
void MakeGamePictures(const std::string& out);
void MakeHelpPages(const std::string& out);

} // namespace gen
