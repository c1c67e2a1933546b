/*
 * Gives four of the picture groups empty bodies that write nothing.
 */
#include "tools/gen-pictures/Theme.h"
namespace gen {
void MakeControlPictures(const std::string&) {}
void MakeFormPictures(const std::string&) {}
void MakeGamePictures(const std::string&) {}
void MakeHelpPages(const std::string&) {}
}
