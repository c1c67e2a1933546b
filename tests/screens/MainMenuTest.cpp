/*
 * Checks the main menu list's top with plain numbers and no program run: (768 - 300) / 2 = 234.
 */
#include "screens/MainScreen.h"

#include <gtest/gtest.h>

TEST(MainMenu, TheListIsCentredOnTheDisplayButNeverAbove125)
{
    EXPECT_EQ(MainMenuListTop(768, 300), 234);
    EXPECT_EQ(MainMenuListTop(600, 351), 125);
    EXPECT_EQ(MainMenuListTop(600, 350), 125) << "a half of 0 keeps 125";
    EXPECT_EQ(MainMenuListTop(600, 280), 160);
    EXPECT_EQ(MainMenuListTop(600, 500), 125);
}
